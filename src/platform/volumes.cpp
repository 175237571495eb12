#include "volumes.h"

#include "drivetable.h"
#include "hostfiles.h"
#include "lasterror.h"
#include "pathmapping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// An empty path means the drive of the current folder, as GetDriveType(NULL) does.
const Drive* driveOf(const QString& windowsPath) {
    const QString path = windowsPath.isEmpty() ? toWindowsPath(QDir::currentPath()) : windowsPath;
    return driveTable().find(path);
}

// A gone host folder is a drive without a medium; ERROR_SUCCESS when ready.
Fehler hostFolderState(const Drive& drive) {
    struct stat st {};
    const QByteArray host = QFile::encodeName(drive.hostFolder);
    if (::stat(host.constData(), &st) != 0) {
        const int e = errno;
        return {e == ENOENT || e == ENOTDIR ? ERROR_NOT_READY : ERROR_ACCESS_DENIED, e};
    }
    if (!S_ISDIR(st.st_mode))
        return {ERROR_NOT_READY, ENOTDIR};
    if (::access(host.constData(), R_OK | X_OK) != 0)
        return fehlerAusErrno(errno);
    return {};
}

QString labelMarkerPath(const Drive& drive) {
    return drive.hostFolder + (drive.hostFolder == QLatin1String("/") ? "" : "/") +
           QString::fromLatin1(kVolumeLabelFile);
}

// The marker's first line. A present but empty marker is a cleared label and
// still hides the system label.
QString markerLabel(const Drive& drive, bool* present) {
    // Only a regular file is read: opening a FIFO under the marker's name
    // would wait for a writer, and every drive check with it.
    struct stat st;
    const QString path = labelMarkerPath(drive);
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        *present = false;
        return {};
    }
    QFile f(path);
    *present = f.open(QIODevice::ReadOnly);
    if (!*present)
        return {};
    QString line = QString::fromUtf8(f.readLine());
    if (line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    return line.trimmed();
}

// The file system of the mount that holds the folder, as the kernel names it.
QString mountedFileSystem(const QString& hostFolder) {
    QString path = QFileInfo(hostFolder).canonicalFilePath();
    if (path.isEmpty())
        path = hostFolder;
    QString best;
    qsizetype bestLength = -1;
    for (const MountEntry& m : DriveTable::systemMounts()) {
        const QString& mp = m.mountPoint;
        const bool holds =
            mp == QLatin1String("/") || path == mp || path.startsWith(mp + QLatin1Char('/'));
        // ">=": a later mount on the same place hides the earlier one.
        if (holds && mp.size() >= bestLength) {
            best = m.fileSystem;
            bestLength = mp.size();
        }
    }
    return best;
}

QString fileSystemOfMagic(unsigned long magic) {
    switch (magic) {
    case 0xEF53:
        return QStringLiteral("ext4");
    case 0x9123683E:
        return QStringLiteral("btrfs");
    case 0x58465342:
        return QStringLiteral("xfs");
    case 0x01021994:
        return QStringLiteral("tmpfs");
    case 0xF2F52010:
        return QStringLiteral("f2fs");
    case 0x2FC12FC1:
        return QStringLiteral("zfs");
    case 0x4D44:
        return QStringLiteral("vfat");
    case 0x2011BAB0:
        return QStringLiteral("exfat");
    case 0x5346544E:
        return QStringLiteral("ntfs");
    case 0x6969:
        return QStringLiteral("nfs");
    case 0xFF534D42:
        return QStringLiteral("cifs");
    case 0xFE534D42:
        return QStringLiteral("smb3");
    case 0x794C7630:
        return QStringLiteral("overlay");
    case 0x65735546:
        return QStringLiteral("fuse");
    case 0x9660:
        return QStringLiteral("iso9660");
    case 0x15013346:
        return QStringLiteral("udf");
    case 0x73717368:
        return QStringLiteral("squashfs");
    default:
        return {};
    }
}

QString actualFileSystem(const QString& hostFolder) {
    QString name = mountedFileSystem(hostFolder);
    if (!name.isEmpty())
        return name;
    struct statfs sf {};
    if (::statfs(QFile::encodeName(hostFolder).constData(), &sf) == 0)
        name = fileSystemOfMagic(static_cast<unsigned long>(sf.f_type));
    return name;
}

quint32 volumeSerial(const QString& hostFolder) {
    const QByteArray host = QFile::encodeName(hostFolder);
    quint64 id = 0;
    struct statvfs sv {};
    if (::statvfs(host.constData(), &sv) == 0)
        id = static_cast<quint64>(sv.f_fsid);
    if (id == 0) {
        struct stat st {};
        if (::stat(host.constData(), &st) == 0)
            id = static_cast<quint64>(st.st_dev);
    }
    return static_cast<quint32>(id ^ (id >> 32));
}

enum class Streams { Yes, No, Unknown };

Streams streamsByName(const QString& fileSystem) {
    const QString fs = fileSystem.trimmed().toLower();
    static const QSet<QString> without = {
        QStringLiteral("fat32"), QStringLiteral("exfat"),   QStringLiteral("vfat"),
        QStringLiteral("fat"),   QStringLiteral("msdos"),   QStringLiteral("fat16"),
        QStringLiteral("fat12"), QStringLiteral("iso9660"), QStringLiteral("udf"),
    };
    static const QSet<QString> with = {
        QStringLiteral("ext2"),  QStringLiteral("ext3"),  QStringLiteral("ext4"),
        QStringLiteral("xfs"),   QStringLiteral("btrfs"), QStringLiteral("f2fs"),
        QStringLiteral("tmpfs"), QStringLiteral("zfs"),   QStringLiteral("ntfs"),
    };
    if (without.contains(fs))
        return Streams::No;
    if (with.contains(fs))
        return Streams::Yes;
    return Streams::Unknown;
}

// Sets and removes a user attribute on a file of our own, created exclusively
// under a name nobody else uses, so no user file is ever touched. Unknown when
// the probe file could not be made, so the question is asked again later.
Streams probeStreams(const QString& hostFolder) {
    const QString base = hostFolder + (hostFolder == QLatin1String("/") ? "" : "/") +
                         QStringLiteral(".SiHof-Probe-%1-").arg(::getpid());
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QByteArray name =
            QFile::encodeName(base + QString::number(QRandomGenerator::global()->generate64(), 16));
        const int fd =
            ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno == EROFS ? Streams::No : Streams::Unknown;
        }
        const char value = '1';
        const bool ok = ::fsetxattr(fd, "user.SiHofProbe", &value, 1, 0) == 0;
        ::close(fd);
        ::unlink(name.constData());
        return ok ? Streams::Yes : Streams::No;
    }
    return Streams::Unknown;
}

} // namespace

bool probeUserAttributes(const QString& hostFolder) {
    return probeStreams(hostFolder) == Streams::Yes;
}

namespace {

bool needsMedium(const Drive& drive) {
    return !drive.folderIsMedium && (drive.type == DRIVE_REMOVABLE || drive.type == DRIVE_REMOTE ||
                                     drive.type == DRIVE_CDROM);
}

// A mount point of its own: another device than the parent, or the root.
bool isOwnMount(const QString& hostFolder) {
    const QByteArray here = QFile::encodeName(hostFolder);
    const QByteArray parent = QFile::encodeName(hostFolder + QStringLiteral("/.."));
    struct stat self {};
    struct stat above {};
    if (::stat(here.constData(), &self) != 0 || ::stat(parent.constData(), &above) != 0)
        return false;
    return self.st_dev != above.st_dev || self.st_ino == above.st_ino;
}

// The label the system gives the volume mounted on the folder.
QString systemLabelOfMount(const QString& hostFolder) {
    QList<MountEntry> here;
    for (const MountEntry& m : DriveTable::systemMounts())
        if (QDir::cleanPath(m.mountPoint) == hostFolder)
            here = {m}; // the last mount on a place is the one seen
    if (here.isEmpty())
        return {};
    return DriveTable::deviceFacts(here).labels.value(here.first().source);
}

} // namespace

Ergebnis<void> mediumState(const Drive& drive, bool checkLabel) {
    if (const Fehler f = hostFolderState(drive); f.code != ERROR_SUCCESS)
        return f;
    if (!needsMedium(drive))
        return {};
    bool hasMarker = false;
    const QString marker = markerLabel(drive, &hasMarker);
    const bool mounted = isOwnMount(drive.hostFolder);
    if (!hasMarker && !mounted)
        return Fehler{ERROR_NOT_READY, ENOMEDIUM};
    if (!checkLabel || drive.label.isEmpty())
        return {};
    // The medium may carry two labels: the one set through the marker and
    // the one of its file system. A drive found in the mounts names the
    // latter even when the marker says otherwise.
    if (hasMarker && marker.compare(drive.label, Qt::CaseInsensitive) == 0)
        return {};
    if (mounted &&
        systemLabelOfMount(drive.hostFolder).compare(drive.label, Qt::CaseInsensitive) == 0)
        return {};
    return Fehler{ERROR_WRONG_DISK, ENOMEDIUM};
}

Ergebnis<void> mediumState(const QString& windowsPath) {
    const Drive* drive = driveTable().find(windowsPath);
    if (!drive)
        return {};
    return mediumState(*drive);
}

namespace {

Ergebnis<VolumeInformation> volumeInformation(const Drive& drive) {
    if (const Ergebnis<void> m = mediumState(drive); !m.ok())
        return m.fehler();
    VolumeInformation info;
    bool hasMarker = false;
    const QString marker = markerLabel(drive, &hasMarker);
    info.label = hasMarker ? marker : drive.label;
    info.fileSystemName =
        drive.fileSystem.isEmpty() ? actualFileSystem(drive.hostFolder) : drive.fileSystem;
    info.serialNumber = volumeSerial(drive.hostFolder);
    info.ok = true;
    return info;
}

} // namespace

Ergebnis<VolumeInformation> getVolumeInformation(const WinPath& path) {
    if (!path.isValid())
        return host::notResolved(path);
    return volumeInformation(*path.drive());
}

VolumeInformation getVolumeInformation(const QString& windowsPath) {
    const Drive* drive = driveOf(windowsPath);
    if (!drive) {
        setLastError(ERROR_PATH_NOT_FOUND);
        return {};
    }
    const Ergebnis<VolumeInformation> info = volumeInformation(*drive);
    host::toLastError(info);
    return info.value();
}

bool setVolumeLabel(const QString& windowsRoot, const QString& label) {
    const Drive* drive = driveOf(windowsRoot);
    if (!drive) {
        setLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // A label goes onto a medium, never into an empty mount folder.
    if (const Ergebnis<void> m = mediumState(*drive, false); !m.ok()) {
        setLastError(m.code(), m.errnoValue());
        return false;
    }
    return host::toLastError(
        host::saveFile(host::encode(labelMarkerPath(*drive)), label.trimmed().toUtf8() + '\n'));
}

int getDriveType(const QString& windowsPath) {
    const Drive* drive = driveOf(windowsPath);
    if (!drive || !QFileInfo(drive->hostFolder).isDir())
        return DRIVE_NO_ROOT_DIR;
    return drive->type;
}

bool onLocalFixedDisk(const WinPath& file) {
    if (!file.isValid() || getDriveType(file.windows()) != DRIVE_FIXED)
        return false;
    static const QSet<QString> lokal{QStringLiteral("ext2"),  QStringLiteral("ext3"),
                                     QStringLiteral("ext4"),  QStringLiteral("xfs"),
                                     QStringLiteral("btrfs"), QStringLiteral("f2fs"),
                                     QStringLiteral("zfs"),   QStringLiteral("tmpfs")};
    return lokal.contains(actualFileSystem(QFileInfo(QFile::decodeName(file.host())).path()));
}

bool getDiskFreeSpace(const QString& windowsPath, qint64* freeBytes, qint64* totalBytes) {
    const QString host = toHostPath(windowsPath);
    if (host.isEmpty())
        return false;
    struct statvfs sv {};
    if (::statvfs(QFile::encodeName(host).constData(), &sv) != 0) {
        setLastErrorFromErrno(errno);
        return false;
    }
    const quint64 unit = sv.f_frsize != 0 ? sv.f_frsize : sv.f_bsize;
    if (freeBytes)
        *freeBytes = static_cast<qint64>(static_cast<quint64>(sv.f_bavail) * unit);
    if (totalBytes)
        *totalBytes = static_cast<qint64>(static_cast<quint64>(sv.f_blocks) * unit);
    return true;
}

QStringList logicalDrives() {
    QStringList letters;
    QStringList shares;
    for (const Drive& d : driveTable().drives)
        (d.root.startsWith(QLatin1String("\\\\")) ? shares : letters) << d.root;
    std::sort(letters.begin(), letters.end());
    return letters + shares;
}

std::optional<bool> host::streamsOnDrive(const Drive& drive) {
    // The answer by the file system's name, for the drive asked last: every
    // copy asks twice.
    thread_local bool asked = false;
    thread_local QString lastFileSystem;
    thread_local Streams lastByName = Streams::Unknown;
    if (!asked || drive.fileSystem != lastFileSystem) {
        asked = true;
        lastFileSystem = drive.fileSystem;
        lastByName = streamsByName(drive.fileSystem);
    }
    Streams known = lastByName;
    if (known != Streams::Unknown)
        return known == Streams::Yes;

    // Asked for every file a backup touches: the answer once found is kept
    // per drive, looked up before anything touches the disk.
    static QMutex mutex;
    static QHash<QString, bool> probed;
    const QString key = drive.root.toUpper() + u'|' + drive.hostFolder;
    {
        QMutexLocker lock(&mutex);
        const auto it = probed.constFind(key);
        if (it != probed.cend())
            return *it;
    }
    if (!QFileInfo(drive.hostFolder).isDir())
        return std::nullopt;
    known = streamsByName(actualFileSystem(drive.hostFolder));
    if (known == Streams::Unknown)
        known = probeStreams(drive.hostFolder);
    if (known == Streams::Unknown)
        return std::nullopt; // asked again once the medium is back or writable
    QMutexLocker lock(&mutex);
    probed.insert(key, known == Streams::Yes);
    return known == Streams::Yes;
}

bool streamsPossible(const QString& windowsPath) {
    const Drive* drive = driveOf(windowsPath);
    return drive && host::streamsOnDrive(*drive).value_or(false);
}

bool hostFolderAnswers(const QString& hostFolder) {
    if (hostFolder.isEmpty())
        return false;
    const QByteArray h = QFile::encodeName(hostFolder);
    struct stat st {};
    struct statvfs sv {};
    return ::stat(h.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           ::access(h.constData(), R_OK | X_OK) == 0 && ::statvfs(h.constData(), &sv) == 0;
}

} // namespace platform
