#pragma once

#include <QString>

namespace platform {

// The CSIDL numbers the program asks for.
enum Csidl : int {
    CSIDL_DESKTOP = 0x0000,
    CSIDL_PERSONAL = 0x0005, // documents
    CSIDL_STARTUP = 0x0007,
    CSIDL_MYMUSIC = 0x000d,
    CSIDL_MYVIDEO = 0x000e,
    CSIDL_DESKTOPDIRECTORY = 0x0010,
    CSIDL_TEMPLATES = 0x0015,
    CSIDL_APPDATA = 0x001a,
    CSIDL_LOCAL_APPDATA = 0x001c,
    CSIDL_COMMON_APPDATA = 0x0023,
    CSIDL_WINDOWS = 0x0024,
    CSIDL_SYSTEM = 0x0025,
    CSIDL_PROGRAM_FILES = 0x0026,
    CSIDL_MYPICTURES = 0x0027,
    CSIDL_PROFILE = 0x0028,
    CSIDL_PROGRAM_FILES_COMMON = 0x002b,
    CSIDL_COMMON_DOCUMENTS = 0x002e,
    CSIDL_COMMON_MUSIC = 0x0035,
    CSIDL_COMMON_PICTURES = 0x0036,
    CSIDL_COMMON_VIDEO = 0x0037,
};

// The special folder in Windows form with a trailing backslash, or empty when
// no drive holds it. The host folder comes from QStandardPaths and the XDG
// user folders; the startup folder is ~/.config/autostart.
QString specialFolder(int csidl);
QString specialFolderHost(int csidl);

} // namespace platform
