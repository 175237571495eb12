#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace platform {

// GetDriveType's numbers.
enum DriveType : int {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

// One drive letter (or one network share "\\server\share") and the host
// folder it stands for.
struct Drive {
    QString root;       // "C:" or "\\server\share", as written in Windows paths
    QString hostFolder; // absolute host folder without trailing "/" ("/" for the root)
    QString label;      // system label; the marker file at the root wins (volumes.h)
    QString fileSystem; // "ext4", "FAT32", ...
    int type = DRIVE_FIXED;
    // The entry says its folder itself is the medium (a test tree, a bind
    // mount): a removable, remote or CD drive is then ready whenever its
    // folder exists, as a fixed one is.
    bool folderIsMedium = false;
};

// Where the table came from: the first of these that has entries.
enum class DriveTableSource { Environment, ConfigFile, Mounts };

// One line of the kernel's mount table.
struct MountEntry {
    QString source;     // "/dev/sdb1", "//srv/share", "srv:/export"
    QString mountPoint; // escapes (\040) decoded
    QString fileSystem; // "ext4", "cifs", "fuse.sshfs", ...
};

// What the system knows about the devices behind mounts; tests pass fixed answers.
struct DeviceFacts {
    QHash<QString, QString> labels; // mount source -> label (/dev/disk/by-label)
    QSet<QString> removable;        // mount sources on a disk the kernel calls removable
};

// The table that maps Windows drive roots to host folders, built once per
// process from SICHERHOF_LAUFWERKE, else Laufwerke.txt in the configuration
// folder, else the mounts. Entries:
//   X=<host folder>[|<label>[|<file system>[|<type>[|ordner]]]]
// with type fest, wechselbar, netz or cdrom; "\\server\share=<host folder>"
// maps a network share. A removable, remote or CD drive is ready only while
// its medium is there: its folder is a mount point of its own or holds the
// label marker (volumes.h), and a label named here is the medium's. The
// fifth field "ordner" waives that for an entry whose folder is the medium
// itself (test trees, bind mounts on the same file system).
struct DriveTable {
    QList<Drive> drives;
    QStringList problems; // one German line per malformed entry, for the log
    // cifs/nfs mounts by their "\\server\share": where a UNC path goes when no
    // entry names its share. Filled from the mounts whatever the table's source.
    QList<Drive> mountedShares;
    DriveTableSource source = DriveTableSource::Mounts;
    QString sourceFile; // the configuration file's host path, for ConfigFile

    // Builds the table from the sources above, first one that has entries.
    static DriveTable fromSystem();
    // Parses entries separated by ";" or line breaks; malformed ones land in problems.
    static DriveTable fromEntries(const QString& text);
    static DriveTable fromMounts();
    // The drives of a mount table: C: is "/", the other real mounts get D:, E:, ...
    // in mount point order.
    static DriveTable fromMountEntries(const QList<MountEntry>& mounts, const DeviceFacts& facts);

    // Reads /proc/self/mountinfo or /proc/mounts text (the form is recognised).
    static QList<MountEntry> parseMountTable(const QString& text);
    static QList<MountEntry> systemMounts();
    static DeviceFacts deviceFacts(const QList<MountEntry>& mounts);
    // "\\server\share" of a cifs mount of //server/share or an nfs mount of
    // server:/share; empty for anything else.
    static QString shareOfMount(const MountEntry& mount);

    // "C:", "c", "c:\" and "\\srv\share\x" find their drive; nullptr otherwise.
    // A share without an entry falls back to mountedShares.
    const Drive* find(const QString& windowsPath) const;
    // The drive whose host folder is the longest prefix of hostPath.
    const Drive* findByHostPath(const QString& hostPath) const;
};

// The process-wide table. Built on first use; problems are reported once
// through the hook below (the log sets it), else on stderr.
const DriveTable& driveTable();
// Tests and the settings dialog change the environment and build anew.
void reloadDriveTable();
using DriveProblemReporter = void (*)(const QString& line);
void setDriveProblemReporter(DriveProblemReporter reporter);

} // namespace platform
