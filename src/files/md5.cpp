#include "files/md5.h"

#include "core/enginestate.h"
#include "platform/eventpump.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"

#include <openssl/evp.h>

#include <memory>

namespace {

constexpr size_t kBlock = 4 * 1024 * 1024;

struct EvpFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Evp = std::unique_ptr<EVP_MD_CTX, EvpFree>;

Evp neuerKontext() {
    Evp ctx(EVP_MD_CTX_new());
    if (ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        ctx.reset();
    return ctx;
}

std::optional<QString> abschliessen(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int laenge = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &laenge) != 1)
        return std::nullopt;
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(digest), int(laenge)).toHex().toUpper());
}

} // namespace

QString MD5Text(const QByteArray& daten) {
    Evp ctx = neuerKontext();
    if (!ctx || EVP_DigestUpdate(ctx.get(), daten.constData(), size_t(daten.size())) != 1)
        return {};
    return abschliessen(ctx.get()).value_or(QString());
}

std::optional<QString> MD5(TEngineState& state, const QString& dateipfad) {
    const auto nichtLesbar = [&](const QString& grund) {
        state.Log.ToLog(QStringLiteral("Funktion MD5: Datei ") + dateipfad +
                        QStringLiteral(" nicht lesbar; ") + grund);
        return std::nullopt;
    };
    const platform::WinPath ort = platform::WinPath::fromWindows(dateipfad);
    Evp ctx = neuerKontext();
    const auto lesen = [&]() -> platform::Ergebnis<platform::BlockRead> {
        if (!ctx)
            return platform::BlockRead::Stopped;
        return platform::readInBlocks(ort, kBlock, [&](QByteArrayView block) {
            if (EVP_DigestUpdate(ctx.get(), block.data(), size_t(block.size())) != 1)
                return false;
            platform::processPendingMessages();
            return true;
        });
    };
    const platform::Ergebnis<platform::BlockRead> gelesen = lesen();
    // Whether the file is there at all is asked only when it could not be
    // read: an intake with hashes reads thousands that are.
    if (!gelesen.ok()) {
        const platform::Ergebnis<platform::PathState> zustand = platform::pathState(ort);
        if (zustand.value() == platform::PathState::Missing) {
            state.Log.ToLog(QStringLiteral("Funktion MD5: Datei ") + dateipfad +
                            QStringLiteral(" nicht gefunden"));
            return std::nullopt;
        }
        if (zustand.value() == platform::PathState::Unknown)
            return nichtLesbar(zustand.message());
        return nichtLesbar(gelesen.message());
    }
    switch (gelesen.value()) {
    case platform::BlockRead::Stopped:
        return nichtLesbar(QStringLiteral("MD5 nicht verfügbar"));
    case platform::BlockRead::ChangedMeanwhile:
        // Nothing keeps other programs from writing while we read (Windows
        // denies them), so a change in between is caught afterwards.
        return nichtLesbar(QStringLiteral("während des Lesens verändert"));
    case platform::BlockRead::Complete:
        break;
    }
    const std::optional<QString> digest = abschliessen(ctx.get());
    if (!digest)
        return nichtLesbar(QStringLiteral("MD5 nicht verfügbar"));
    return digest;
}
