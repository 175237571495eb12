#include "keywords/deskriptoren.h"

#include "keywords/enginemelder.h"
#include "keywords/schlagwortstrom.h"

#include "core/enginestate.h"
#include "core/fragen.h"
#include "platform/dialogport.h"
#include "platform/eventpump.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/findfiles.h"
#include "platform/textfiles.h"

namespace {

struct Umstellung {
    TEngineState& state;
    TSchlagwortStrom strom;
    bool loeschen;
};

void deskriptorUmstellen(Umstellung& u, const QString& deskriptor, quint32 attribute) {
    const QString datei = deskriptor.left(deskriptor.size() - 4);
    if (!TSchlagwortStrom::DFExists(datei))
        return; // writing the stream would have to create an empty file of that name
    platform::TextFileContent inhalt;
    if (!platform::readTextFile(deskriptor, &inhalt)) {
        u.state.Log.ToLog(QStringLiteral("ToVersionEleven: ") + deskriptor +
                          QStringLiteral(" nicht lesbar"));
        return;
    }
    if (!u.strom.WriteADSLogged(datei, inhalt.lines.join(QStringLiteral("\r\n"))) || !u.loeschen)
        return;
    const bool schreibgeschuetzt = attribute & platform::FILE_ATTRIBUTE_READONLY;
    if (schreibgeschuetzt)
        platform::setFileAttributes(deskriptor,
                                    attribute & ~quint32(platform::FILE_ATTRIBUTE_READONLY));
    if (!platform::deleteFile(deskriptor) && schreibgeschuetzt)
        platform::setFileAttributes(deskriptor, attribute);
}

void ordnerUmstellen(Umstellung& u, const QString& ordner) {
    QList<platform::FindData> eintraege;
    platform::findFiles(ordner + u'*',
                        platform::FILE_ATTRIBUTE_HIDDEN | platform::FILE_ATTRIBUTE_SYSTEM |
                            platform::FILE_ATTRIBUTE_DIRECTORY,
                        &eintraege);
    for (const platform::FindData& e : eintraege) {
        // A bare ".dsc" names no file: its "file" would be the folder.
        if (!(e.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) && e.name.size() > 4 &&
            e.name.right(4).toLower() == QLatin1String(".dsc"))
            deskriptorUmstellen(u, ordner + e.name, e.attributes);
        platform::processPendingMessages();
    }
    for (const platform::FindData& e : eintraege) {
        if ((e.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) && !e.name.startsWith(u'.'))
            ordnerUmstellen(u, ordner + e.name + u'\\');
        platform::processPendingMessages();
    }
}

} // namespace

void ToVersionEleven(TEngineState& state, const std::function<bool(bool)>& logfensterZeigen) {
    state.Log.EnteringN(10, QStringLiteral("ToVersionEleven"));
    bool warSichtbar = false;
    bool gezeigt = false;
    QString ordner;
    if (platform::dialogPort().chooseFolder(
            QStringLiteral("Bitte wählen Sie den Datenträger oder Ordner aus, den Sie auf das "
                           "neue ADS-Schlagwörter-Format umstellen möchten"),
            false, &ordner) &&
        !ordner.isEmpty()) {
        const bool hidden = state.Einstellungen.HiddenOption;
        const bool sys = state.Einstellungen.SysOption;
        state.Einstellungen.HiddenOption = true;
        state.Einstellungen.SysOption = true;
        const bool behalten =
            JaNeinFrage(state, QStringLiteral("Bestätigung"),
                        QStringLiteral("Sollen die nach der Umstellung unnötigen\r\n"
                                       "Deskriptor-Dateien erhalten bleiben?"),
                        platform::DialogPort::Answer::Yes) == platform::DialogPort::Answer::Yes;
        if (logfensterZeigen) {
            warSichtbar = logfensterZeigen(true);
            gezeigt = true;
        }
        TEngineMelder melder(state);
        Umstellung u{state, TSchlagwortStrom(melder), !behalten};
        ordnerUmstellen(u, ordner.endsWith(u'\\') ? ordner : ordner + u'\\');
        state.Log.ToLog(QStringLiteral("Habe ") + ordner + QStringLiteral(" konvertiert."));
        state.Einstellungen.HiddenOption = hidden;
        state.Einstellungen.SysOption = sys;
    }
    if (gezeigt)
        logfensterZeigen(warSichtbar);
    state.Log.LeavingN(10, QStringLiteral("ToVersionEleven"));
}
