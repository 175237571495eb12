#include "files/md5.h"

#include "core/enginestate.h"
#include "platform/eventpump.h"
#include "platform/fileattributes.h"
#include "platform/lasterror.h"
#include "platform/pathmapping.h"

#include <QFile>

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kBlock = 4 * 1024 * 1024;

struct EvpFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Evp = std::unique_ptr<EVP_MD_CTX, EvpFree>;

struct FdClose {
    int fd;
    ~FdClose() {
        if (fd >= 0)
            ::close(fd);
    }
};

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

bool gleicherStand(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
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
    const platform::PathState zustand = platform::pathState(dateipfad);
    if (zustand == platform::PathState::Missing) {
        state.Log.ToLog(QStringLiteral("Funktion MD5: Datei ") + dateipfad +
                        QStringLiteral(" nicht gefunden"));
        return std::nullopt;
    }
    if (zustand == platform::PathState::Unknown)
        return nichtLesbar(platform::lastError().message);

    const QString host = platform::toHostPath(dateipfad);
    FdClose datei{::open(QFile::encodeName(host).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
    if (datei.fd < 0) {
        platform::setLastErrorFromErrno(errno);
        return nichtLesbar(platform::lastError().message);
    }
    struct stat vorher {};
    if (::fstat(datei.fd, &vorher) != 0 || !S_ISREG(vorher.st_mode)) {
        platform::setLastErrorFromErrno(S_ISDIR(vorher.st_mode) ? EISDIR : errno);
        return nichtLesbar(platform::lastError().message);
    }
    Evp ctx = neuerKontext();
    if (!ctx)
        return nichtLesbar(QStringLiteral("MD5 nicht verfügbar"));

    std::vector<char> puffer(kBlock);
    for (;;) {
        const ssize_t n = ::read(datei.fd, puffer.data(), puffer.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            platform::setLastErrorFromErrno(errno);
            return nichtLesbar(platform::lastError().message);
        }
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), puffer.data(), size_t(n)) != 1)
            return nichtLesbar(QStringLiteral("MD5 nicht verfügbar"));
        platform::processPendingMessages();
    }
    // Nothing keeps other programs from writing while we read (Windows denies
    // them), so a change in between is caught afterwards.
    struct stat nachher {};
    if (::fstat(datei.fd, &nachher) != 0 || !gleicherStand(vorher, nachher))
        return nichtLesbar(QStringLiteral("während des Lesens verändert"));
    const std::optional<QString> digest = abschliessen(ctx.get());
    if (!digest)
        return nichtLesbar(QStringLiteral("MD5 nicht verfügbar"));
    return digest;
}
