#pragma once

// How a Windows path finds its host path and its drive's abilities. Private
// to src/platform; the path value, the path mapping and the file helpers
// share it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {
struct Drive;
}

namespace platform::host {

// Where a Windows path leads: its drive, the host path, and the path itself
// in normal form: "\" only, no empty, "." or ".." segment, a "\" at the end
// of a drive's root and nowhere else; the letter and share as written.
struct Mapping {
    const Drive* drive = nullptr;
    QString host;
    QString windows;
    qsizetype rootLength = 0; // of "C:\" or "\\srv\share\" at the start of windows
};
// toHostPath's rules, without touching lastError: false for a blind
// destination, an unknown drive or a relative path.
bool mapWindowsPath(const QString& windowsPath, Mapping* out);

// The host path as the system calls take it: UTF-8, the characters that
// stand for host bytes (see pathmapping.h) back as their bytes.
QByteArray encode(const QString& hostPath);

// The volume keeps user extended attributes (see streamsPossible); nullopt
// while that cannot be told (its folder missing, no probe file possible).
std::optional<bool> streamsOnDrive(const Drive& drive);

} // namespace platform::host
