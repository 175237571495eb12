#pragma once

#include <QString>

namespace platform {

// Windows path -> host path. "C:\Daten\a.txt" -> "<host folder of C:>/Daten/a.txt".
// The letter may be upper or lower case, "/" counts as "\", "." is dropped and
// ".." never climbs above the drive's root. A blind destination (three leading
// backslashes), an unknown drive or a relative path gives an empty result.
QString toHostPath(const QString& windowsPath);

// Host path -> Windows path through the drive whose host folder is the longest
// prefix. Empty when no drive holds the path.
QString toWindowsPath(const QString& hostPath);

// A command-line argument or dialog result that is a host path ("/home/x",
// "./a/b", an existing relative file name with "/") in its Windows form;
// anything else comes back unchanged.
QString hostArgumentToWindows(const QString& argument);

// True for "\\\..." (counted but never written).
bool isBlindDestination(const QString& windowsPath);

} // namespace platform
