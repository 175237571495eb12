#include "backup/versionen.h"

#include "core/enginestate.h"
#include "files/dateihilfen.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"

namespace {

constexpr int kMaxNamensnummer = 99999;
constexpr int kMaxAusweichordner = 9999;

} // namespace

QString Namenskorrektur(TEngineState& state, const QString& pfad) {
    const qsizetype trenner = pfad.lastIndexOf(u'\\');
    const QString ordner = pfad.left(trenner + 1);
    const QString name = pfad.mid(trenner + 1);
    const qsizetype punkt = name.lastIndexOf(u'.');
    const QString stamm = ordner + (punkt > 0 ? name.left(punkt) : name);
    const QString erweiterung = punkt > 0 ? name.mid(punkt) : QString();

    for (int n = 0; n <= kMaxNamensnummer; ++n) {
        const QString kandidat =
            n == 0 ? pfad : stamm + QStringLiteral(" (°%1)").arg(n) + erweiterung;
        switch (DFZustand(state, kandidat)) {
        case platform::PathState::Missing:
            return kandidat;
        case platform::PathState::Unknown:
            state.Log.ToLog(QStringLiteral("Namenskorrektur: Kann nicht feststellen, ob \"") +
                            kandidat + QStringLiteral("\" frei ist"));
            return {};
        case platform::PathState::Exists:
            break;
        }
    }
    return {};
}

QString AusweichordnerErmitteln(TEngineState& state, const QString& pfad) {
    const qsizetype trenner = pfad.lastIndexOf(u'\\');
    const QString ordner = pfad.left(trenner + 1);
    const QString name = pfad.mid(trenner + 1);

    for (int i = 1; i <= kMaxAusweichordner; ++i) {
        const QString f = ordner + QStringLiteral("[BAK-%1]").arg(i, 4, 10, QLatin1Char('0'));
        const QString kandidat = f + u'\\' + name;
        switch (DFZustand(state, f)) {
        case platform::PathState::Unknown:
            return {};
        case platform::PathState::Missing:
            if (!platform::createDirectories(f)) {
                state.Log.ToLog(QStringLiteral("Kann Ordner ") + f +
                                QStringLiteral(" nicht anlegen"));
                return {};
            }
            return kandidat;
        case platform::PathState::Exists:
            break;
        }
        // A file of that name is no fallback folder: the next number is.
        const quint32 attribute = platform::getFileAttributes(f);
        if (attribute == platform::INVALID_FILE_ATTRIBUTES ||
            !(attribute & platform::FILE_ATTRIBUTE_DIRECTORY))
            continue;
        switch (DFZustand(state, kandidat)) {
        case platform::PathState::Missing:
            return kandidat;
        case platform::PathState::Unknown:
            return {};
        case platform::PathState::Exists:
            break;
        }
    }
    state.Log.ShowMessageEx(QStringLiteral("Sicherhof"),
                            QStringLiteral("Mehr als 9999 Ausweichordner. Abbruch"));
    state.StopFlag = true;
    state.Dauerbetrieb->DauerbetriebAusschalten();
    return {};
}
