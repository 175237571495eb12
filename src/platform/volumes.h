#pragma once

#include "ergebnis.h"
#include "winpath.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace platform {

struct Drive;

struct VolumeInformation {
    bool ok = false;
    QString label;
    QString fileSystemName;
    quint32 serialNumber = 0;
};

// GetVolumeInformation for the drive holding the Windows path ("C:\", "\\srv\share\").
VolumeInformation getVolumeInformation(const QString& windowsPath);
// The same for the drive of a resolved path, reporting through the result,
// not through lastError; an invalid path fails with its own error.
Ergebnis<VolumeInformation> getVolumeInformation(const WinPath& path);

// SetVolumeLabel without root rights: writes the label into the marker file
// at the volume's root; reading a label prefers that file.
bool setVolumeLabel(const QString& windowsRoot, const QString& label);
inline constexpr const char* kVolumeLabelFile = ".SiHof-Datentraeger";

// Whether a drive's medium is there. A fixed drive, and an entry whose
// folder is the medium (DriveTable), is ready when its folder exists. A
// removable, remote or CD drive is ready only when its folder is a mount
// point of its own (another device than its parent) or holds the label
// marker; an empty mount folder is a drive without its medium. With
// checkLabel, a label the table names must be one of the medium's (the
// marker's or that of the mounted file system); another medium gives
// ERROR_WRONG_DISK. Not ready:
// ERROR_NOT_READY. Nothing may be read, written or deleted on a drive that
// is not ready.
Ergebnis<void> mediumState(const Drive& drive, bool checkLabel = true);
// The same for the drive of a Windows path; a path no drive table entry
// holds (a share without mount) is left to the file calls to judge.
Ergebnis<void> mediumState(const QString& windowsPath);

// GetDriveType of "X:" or a network root; DRIVE_NO_ROOT_DIR when not in the table
// or when the host folder is missing.
int getDriveType(const QString& windowsPath);

// The file lies on a fixed drive in a local disk file system (ext4, xfs,
// btrfs, ...): a memory map of it cannot lose its medium or its network
// while mapped.
bool onLocalFixedDisk(const WinPath& file);

// GetDiskFreeSpaceEx: bytes free for the caller and in all.
bool getDiskFreeSpace(const QString& windowsPath, qint64* freeBytes, qint64* totalBytes);

// "A:" .. "Z:" roots of the drive table, in letter order, followed by shares.
QStringList logicalDrives();

// The volume keeps user extended attributes (named streams): known from the
// file system name or probed once per volume.
bool streamsPossible(const QString& windowsPath);

// The probe behind streamsPossible for a host folder: sets and removes a user.*
// attribute on a file of its own, created exclusively there and deleted again.
// False also when no probe file can be created (missing or read-only folder).
bool probeUserAttributes(const QString& hostFolder);

// What GetVolumeInformation needs of a volume, for a drive's host folder: it
// is a folder that can be read, and the file system answers. May block for
// as long as a dead mount does.
bool hostFolderAnswers(const QString& hostFolder);

} // namespace platform
