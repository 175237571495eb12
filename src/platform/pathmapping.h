#pragma once

// The path mapping as text. Private to src/platform: outside it a path is
// resolved as a WinPath, and the functions that need a host path take one.

#include "winpath.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

// Host names and their Windows form. A Linux name may hold any byte but "/"
// and NUL; a Windows name may not, and the program's paths are Windows paths.
// So a host name is shown in a form that maps back to exactly its bytes:
//
//   U+F000 + code   a character a Windows name cannot hold: the control
//                   characters 1..31 and \ : * ? " < > |
//   U+F100 + byte   a byte (0x80..0xFF) outside any valid UTF-8 sequence, and
//                   each byte of a character that itself lies in
//                   U+F000..U+F1FF, so a name that holds such a character
//                   comes back unchanged too
//
// Everything else is the name's own UTF-8. Back to the host the two ranges
// give their bytes; any other character in them (only typed by hand) stands
// for itself. Plain ASCII names cost one pass over their bytes.
inline constexpr char16_t kReservedCharBase = 0xF000;
inline constexpr char16_t kRawByteBase = 0xF100;

// A host name (or a host path: "/" stays "/") in its Windows form.
QString windowsName(QByteArrayView hostName);
// The host bytes of a Windows-form name or path.
QByteArray hostName(QStringView windowsName);

// Windows path -> host path. "C:\Daten\a.txt" -> "<host folder of C:>/Daten/a.txt".
// The letter may be upper or lower case, "/" counts as "\", "." is dropped and
// ".." never climbs above the drive's root. A blind destination (three leading
// backslashes), an unknown drive or a relative path gives an empty result.
QString toHostPath(const QString& windowsPath);

// isBlindDestination, toWindowsPath and hostArgumentToWindows are declared
// in winpath.h: code outside the platform layer uses them.

} // namespace platform
