#pragma once

// The path mapping as text. Private to src/platform: outside it a path is
// resolved as a WinPath, and the functions that need a host path take one.

#include "winpath.h"

#include <QString>

namespace platform {

// Windows path -> host path. "C:\Daten\a.txt" -> "<host folder of C:>/Daten/a.txt".
// The letter may be upper or lower case, "/" counts as "\", "." is dropped and
// ".." never climbs above the drive's root. A blind destination (three leading
// backslashes), an unknown drive or a relative path gives an empty result.
QString toHostPath(const QString& windowsPath);

// isBlindDestination, toWindowsPath and hostArgumentToWindows are declared
// in winpath.h: code outside the platform layer uses them.

} // namespace platform
