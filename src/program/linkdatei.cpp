#include "program/linkdatei.h"

#include "core/enginestate.h"
#include "platform/desktoplauncher.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/specialfolders.h"
#include "platform/winpath.h"

namespace {

QString dateiStamm(const QString& path) {
    QString name = path.mid(path.lastIndexOf(u'\\') + 1);
    const qsizetype punkt = name.lastIndexOf(u'.');
    return punkt < 0 ? name : name.left(punkt);
}

QString ohneErweiterung(const QString& path) {
    const qsizetype punkt = path.lastIndexOf(u'.');
    return punkt > path.lastIndexOf(u'\\') ? path.left(punkt) : path;
}

bool existiert(const QString& path) {
    return platform::getFileAttributes(path) != platform::INVALID_FILE_ATTRIBUTES;
}

} // namespace

QString LinkArgumente(const QString& dsdName, int index) {
    QString argumente = ohneErweiterung(dsdName) + QStringLiteral(".dsd");
    switch (index) {
    case 2:
        return argumente + QStringLiteral(" /B");
    case 3:
        return argumente + QStringLiteral(" /b");
    case 4:
        return argumente + QStringLiteral(" /A");
    case 5:
    case 8:
        return argumente + QStringLiteral(" /a");
    case 6:
        return argumente + QStringLiteral(" /D");
    case 7:
        return argumente + QStringLiteral(" /d");
    default:
        return argumente;
    }
}

bool LinkdateiErzeugen(TEngineState& state, const QString& dsdName, int index, int folderindex,
                       bool namenErweitern) {
    const QString ordner = platform::specialFolderHost(folderindex);
    if (ordner.isEmpty())
        return false;
    QString name = QStringLiteral("SiHof");
    if (namenErweitern)
        name += u'-' + dateiStamm(dsdName);
    // The launcher carries host paths: the desktop starts it without our drive table.
    const QString argumente = LinkArgumente(dsdName, index);
    const qsizetype strich = argumente.indexOf(QStringLiteral(" /"));
    QStringList args;
    const QString datei = strich < 0 ? argumente : argumente.left(strich);
    const QString hostDatei = platform::hostPathText(platform::WinPath::fromWindows(datei));
    args << (hostDatei.isEmpty() ? datei : hostDatei);
    if (strich >= 0)
        args << argumente.mid(strich + 1);
    platform::LauncherSpec eintrag;
    eintrag.name = QStringLiteral("Sicherhof ") + dateiStamm(dsdName);
    eintrag.program = state.ProgrammDatei;
    eintrag.arguments = args;
    eintrag.comment = QStringLiteral("Sicherhof mit ") + dsdName;
    const bool ok = platform::writeDesktopLauncher(ordner, name, eintrag);
    state.Log.ToLogN(40, QStringLiteral("Linkdatei: %1/%2.desktop").arg(ordner, name));
    return ok;
}

void SessionLinkLoeschen(TEngineState& state) {
    const QString ordner = platform::specialFolder(platform::CSIDL_DESKTOPDIRECTORY);
    if (ordner.isEmpty())
        return;
    const QString datei =
        ordner + QStringLiteral("SiHof-") + dateiStamm(state.DsdName) + QStringLiteral(".desktop");
    if (existiert(datei))
        platform::deleteFile(datei);
}
