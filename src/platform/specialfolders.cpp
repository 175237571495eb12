#include "specialfolders.h"

#include "pathmapping.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {

QString standard(QStandardPaths::StandardLocation location) {
    // Qt reads the XDG user folders (user-dirs.dirs) for these locations.
    return QDir::cleanPath(QStandardPaths::writableLocation(location));
}

} // namespace

QString specialFolderHost(int csidl) {
    switch (csidl) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return standard(QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL:
        return standard(QStandardPaths::DocumentsLocation);
    case CSIDL_MYMUSIC:
        return standard(QStandardPaths::MusicLocation);
    case CSIDL_MYVIDEO:
        return standard(QStandardPaths::MoviesLocation);
    case CSIDL_MYPICTURES:
        return standard(QStandardPaths::PicturesLocation);
    case CSIDL_STARTUP:
        // The freedesktop autostart folder starts the .desktop launchers put there.
        return standard(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
    case CSIDL_APPDATA:
        // Roaming settings: the user's configuration folder.
        return standard(QStandardPaths::GenericConfigLocation);
    case CSIDL_LOCAL_APPDATA:
        return standard(QStandardPaths::GenericDataLocation);
    case CSIDL_COMMON_APPDATA:
        // Machine-wide data that programs change at run time, as under ProgramData;
        // /usr/share holds only what the package installed.
        return QStringLiteral("/var/lib");
    case CSIDL_WINDOWS:
        // The system's own programs and libraries.
        return QStringLiteral("/usr");
    case CSIDL_PROGRAM_FILES:
        // One folder per separately installed program, like "Program Files".
        return QStringLiteral("/opt");
    case CSIDL_PROFILE:
        return QDir::cleanPath(QDir::homePath());
    case CSIDL_TEMPLATES:
        return standard(QStandardPaths::TemplatesLocation);
    case CSIDL_SYSTEM:
        // The system's own commands, as System32 holds them on Windows.
        return QStringLiteral("/usr/bin");
    case CSIDL_PROGRAM_FILES_COMMON:
        // Data that several installed programs share, like "Common Files".
        return QStringLiteral("/usr/share");
    case CSIDL_COMMON_DOCUMENTS:
    case CSIDL_COMMON_MUSIC:
    case CSIDL_COMMON_PICTURES:
    case CSIDL_COMMON_VIDEO:
        // The desktop's folder for sharing documents with other users
        // (XDG_PUBLICSHARE_DIR); Linux has no machine-wide folders for
        // documents, pictures, music or videos.
        return standard(QStandardPaths::PublicShareLocation);
    default:
        return {};
    }
}

QString specialFolder(int csidl) {
    const QString host = specialFolderHost(csidl);
    if (host.isEmpty())
        return {};
    QString windows = toWindowsPath(host);
    if (windows.isEmpty())
        return {};
    if (!windows.endsWith(u'\\'))
        windows += u'\\';
    return windows;
}

} // namespace platform
