#include "hostfiles.h"

#include "attributebits.h"
#include "drivetable.h"
#include "lasterror.h"
#include "pathmapping.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

namespace platform::host {

namespace {

// Most values we read are a few bytes; a stack buffer spares the size query.
constexpr size_t kSmallValue = 256;

template <typename Get> int readGrowing(Get get, QByteArray* out) {
    char small[kSmallValue];
    ssize_t n = get(small, sizeof small);
    if (n >= 0) {
        *out = QByteArray(small, n);
        return 0;
    }
    // The value may grow between the size query and the read: ask again then.
    for (int attempt = 0; attempt < 8 && errno == ERANGE; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return errno;
        out->resize(size);
        n = get(out->data(), size);
        if (n >= 0) {
            out->resize(n);
            return 0;
        }
    }
    return errno;
}

QList<QByteArray> splitNames(const QByteArray& list) {
    QList<QByteArray> names;
    for (const QByteArray& name : list.split('\0'))
        if (!name.isEmpty())
            names << name;
    return names;
}

quint32 readLe(const QByteArray& v, qsizetype at, int bytes) {
    quint32 x = 0;
    for (int i = bytes - 1; i >= 0; --i)
        x = (x << 8) | quint8(v[at + i]);
    return x;
}

} // namespace

bool resolve(const QString& windowsPath, QByteArray* hostPath) {
    Mapping mapping;
    if (!mapWindowsPath(windowsPath, &mapping))
        return failWith(ERROR_PATH_NOT_FOUND);
    *hostPath = encode(mapping.host);
    return true;
}

bool fail(int errnoValue) {
    setLastErrorFromErrno(errnoValue);
    return false;
}

bool failWith(int windowsCode, int errnoValue) {
    setLastError(windowsCode, errnoValue);
    return false;
}

bool driveFolderMissing(const Drive* drive) {
    if (!drive)
        return true;
    struct stat st;
    return ::stat(encode(drive->hostFolder).constData(), &st) != 0 || !S_ISDIR(st.st_mode);
}

bool driveFolderMissing(const QString& windowsPath) {
    return driveFolderMissing(driveTable().find(windowsPath));
}

namespace {

// True when folder lies in the drive's own folder (or is it): then the drive
// is there whenever the folder is.
bool inDriveFolder(const QByteArray& folder, const Drive& drive) {
    const QByteArray root = encode(drive.hostFolder);
    if (root == "/")
        return true;
    return folder.startsWith(root) && (folder.size() == root.size() || folder[root.size()] == '/');
}

} // namespace

// The usual case, a file not there in a folder that is, costs one stat.
Fehler fehlerAmPfad(int e, const QByteArray& hostPath, const Drive* drive) {
    if (e != ENOENT && e != ENOTDIR)
        return fehlerAusErrno(e);
    const qsizetype slash = hostPath.lastIndexOf('/');
    const QByteArray parent = slash > 0 ? hostPath.left(slash) : QByteArray("/");
    struct stat st;
    const bool parentThere = ::stat(parent.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    if (drive && !(parentThere && inDriveFolder(parent, *drive)) && driveFolderMissing(drive))
        return {ERROR_NOT_READY, e};
    if (e == ENOTDIR || !parentThere)
        return {ERROR_PATH_NOT_FOUND, e};
    return {ERROR_FILE_NOT_FOUND, e};
}

bool failOnPath(int e, const QByteArray& hostPath, const QString& windowsPath) {
    const Drive* drive = windowsPath.isEmpty() ? nullptr : driveTable().find(windowsPath);
    if (!windowsPath.isEmpty() && !drive && (e == ENOENT || e == ENOTDIR))
        return failWith(ERROR_NOT_READY, e); // no drive holds it: none is ready
    const Fehler f = fehlerAmPfad(e, hostPath, drive);
    return failWith(f.code, f.errnoValue);
}

int listXattrs(const char* path, bool follow, QList<QByteArray>* names) {
    QByteArray list;
    const int e = readGrowing(
        [&](char* buf, size_t size) {
            return follow ? ::listxattr(path, buf, size) : ::llistxattr(path, buf, size);
        },
        &list);
    if (e == 0)
        *names = splitNames(list);
    return e;
}

int listXattrs(int fd, QList<QByteArray>* names) {
    QByteArray list;
    const int e =
        readGrowing([&](char* buf, size_t size) { return ::flistxattr(fd, buf, size); }, &list);
    if (e == 0)
        *names = splitNames(list);
    return e;
}

int getXattr(const char* path, const char* name, bool follow, QByteArray* value) {
    return readGrowing(
        [&](char* buf, size_t size) {
            return follow ? ::getxattr(path, name, buf, size) : ::lgetxattr(path, name, buf, size);
        },
        value);
}

int getXattr(int fd, const char* name, QByteArray* value) {
    return readGrowing([&](char* buf, size_t size) { return ::fgetxattr(fd, name, buf, size); },
                       value);
}

int setXattr(const char* path, const char* name, const QByteArray& value) {
    return ::setxattr(path, name, value.constData(), size_t(value.size()), 0) == 0 ? 0 : errno;
}

int setXattr(int fd, const char* name, const QByteArray& value) {
    return ::fsetxattr(fd, name, value.constData(), size_t(value.size()), 0) == 0 ? 0 : errno;
}

int removeXattr(const char* path, const char* name) {
    return ::removexattr(path, name) == 0 ? 0 : errno;
}

// user.DOSATTRIB comes in three shapes:
//  - "0x20" as text, without a terminating NUL (Wine, older Samba);
//  - the same text with a NUL;
//  - newer Samba's NDR blob: the text with its NUL, then a little-endian
//    uint16 version and a version-dependent record. The text is normally
//    filled in; only when it is empty do we read the attribute word of the
//    record (versions 1-3 and 0xFFFF: attrib first; 4 and 5: valid_flags,
//    then attrib, valid when bit 0 of valid_flags is set).
// We always write the first shape.
bool parseDosAttrib(const QByteArray& value, quint32* bits) {
    const qsizetype nul = value.indexOf('\0');
    const QByteArray text = (nul < 0 ? value : value.left(nul)).trimmed();
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        bool ok = false;
        const uint x = text.mid(2).toUInt(&ok, 16);
        if (ok) {
            *bits = x;
            return true;
        }
        return false;
    }
    if (!text.isEmpty() || nul < 0)
        return false;
    const qsizetype at = nul + 1;
    if (value.size() < at + 2)
        return false;
    const quint32 version = readLe(value, at, 2);
    if ((version >= 1 && version <= 3) || version == 0xFFFF) {
        if (value.size() < at + 6)
            return false;
        *bits = readLe(value, at + 2, 4);
        return true;
    }
    if (version == 4 || version == 5) {
        if (value.size() < at + 10 || !(readLe(value, at + 2, 4) & 1))
            return false;
        *bits = readLe(value, at + 6, 4);
        return true;
    }
    return false;
}

QByteArray formatDosAttrib(quint32 bits) {
    return "0x" + QByteArray::number(bits, 16);
}

// user.SiHofCTime and user.SiHofAClear hold a time as text:
// "<seconds since 1970-01-01 UTC>.<nanoseconds, 9 digits>", e.g.
// "1700000000.123456789". Seconds are signed and the fraction always counts
// forwards, so 1969-12-31 23:59:59.25 is "-1.250000000". Text keeps full
// nanoseconds, has no byte order and reads well in getfattr. A fraction with
// fewer digits is accepted as decimal places.
bool parseTimestamp(const QByteArray& value, timespec* time) {
    QByteArray v = value;
    if (v.endsWith('\0'))
        v.chop(1);
    const qsizetype dot = v.indexOf('.');
    const QByteArray secText = dot < 0 ? v : v.left(dot);
    const QByteArray fracText = dot < 0 ? QByteArray() : v.mid(dot + 1);
    if (secText.isEmpty() || (dot >= 0 && (fracText.isEmpty() || fracText.size() > 9)))
        return false;
    bool ok = false;
    const qint64 seconds = secText.toLongLong(&ok);
    if (!ok)
        return false;
    long nanos = 0;
    for (char c : fracText) {
        if (c < '0' || c > '9')
            return false;
        nanos = nanos * 10 + (c - '0');
    }
    for (qsizetype i = fracText.size(); i < 9; ++i)
        nanos *= 10;
    time->tv_sec = time_t(seconds);
    time->tv_nsec = nanos;
    return true;
}

QByteArray formatTimestamp(const timespec& time) {
    return QByteArray::number(qint64(time.tv_sec)) + '.' +
           QByteArray::number(qint64(time.tv_nsec)).rightJustified(9, '0');
}

QDateTime toDateTime(const timespec& time) {
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000,
                                          Qt::UTC);
}

timespec toTimespec(const QDateTime& time) {
    const qint64 ms = time.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    qint64 rest = ms % 1000;
    if (rest < 0) {
        --seconds;
        rest += 1000;
    }
    timespec t{};
    t.tv_sec = time_t(seconds);
    t.tv_nsec = long(rest * 1000000);
    return t;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

namespace {

int statxInto(int dirFd, const char* path, int flags, Status* status) {
    struct statx sx;
    if (::statx(dirFd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return errno;
    auto ts = [](const statx_timestamp& t) {
        timespec r{};
        r.tv_sec = time_t(t.tv_sec);
        r.tv_nsec = long(t.tv_nsec);
        return r;
    };
    status->mode = sx.stx_mode;
    status->size = qint64(sx.stx_size);
    status->device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    status->inode = ino_t(sx.stx_ino);
    status->access = ts(sx.stx_atime);
    status->write = ts(sx.stx_mtime);
    status->change = ts(sx.stx_ctime);
    status->hasBirth = (sx.stx_mask & STATX_BTIME) != 0;
    status->birth = status->hasBirth ? ts(sx.stx_btime) : timespec{};
    status->owner = sx.stx_uid;
    status->group = sx.stx_gid;
    return 0;
}

} // namespace

int statPath(int dirFd, const char* path, bool follow, Status* status) {
    return statxInto(dirFd, path, follow ? 0 : AT_SYMLINK_NOFOLLOW, status);
}

int statFd(int fd, Status* status) {
    return statxInto(fd, "", AT_EMPTY_PATH, status);
}

int readStored(const char* path, bool follow, Stored* stored, bool withCreation) {
    *stored = Stored{};
    char small[1024];
    ssize_t n =
        follow ? ::listxattr(path, small, sizeof small) : ::llistxattr(path, small, sizeof small);
    QByteArray large;
    const char* list = small;
    if (n < 0) {
        if (errno != ERANGE)
            return errno;
        QList<QByteArray> names;
        if (const int e = listXattrs(path, follow, &names); e != 0)
            return e;
        large = names.join('\0') + '\0';
        list = large.constData();
        n = large.size();
    }
    for (ssize_t at = 0; at < n;) {
        const char* name = list + at;
        at += ssize_t(std::strlen(name)) + 1;
        QByteArray value;
        if (std::strcmp(name, kDosAttribXattr) == 0) {
            stored->hasDos =
                getXattr(path, name, follow, &value) == 0 && parseDosAttrib(value, &stored->dos);
        } else if (withCreation && std::strcmp(name, kCreationXattr) == 0) {
            stored->hasCreation = getXattr(path, name, follow, &value) == 0 &&
                                  parseTimestamp(value, &stored->creation);
        } else if (std::strcmp(name, kArchiveStampXattr) == 0) {
            stored->hasArchiveStamp = getXattr(path, name, follow, &value) == 0 &&
                                      parseTimestamp(value, &stored->archiveStamp);
        } else if (std::strncmp(name, kUserPrefix, sizeof kUserPrefix - 1) == 0 &&
                   std::strcmp(name, kCreationXattr) != 0) {
            stored->hasStreams = true;
        }
    }
    return 0;
}

// The archive bit: Windows sets it on every write; Linux programs never touch
// user.DOSATTRIB. So when we clear A we also note the last-write time in
// user.SiHofAClear, and a file whose last-write time moved since counts as
// archive-worthy again. Without the note (Wine, Samba) the stored bit is
// taken as it is. A file without user.DOSATTRIB has A set; folders get A
// only when it is stored, as on Windows.
quint32 attributesOf(const Status& status, bool dotName, const Stored& stored) {
    const bool folder = S_ISDIR(status.mode);
    quint32 bits = 0;
    if (folder)
        bits |= FILE_ATTRIBUTE_DIRECTORY;
    if (!(status.mode & S_IWUSR))
        bits |= FILE_ATTRIBUTE_READONLY;
    if (dotName)
        bits |= FILE_ATTRIBUTE_HIDDEN;
    if (stored.hasDos) {
        bits |= stored.dos & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if (folder) {
            // A folder's R lives only in the attribute: see setFileAttributes.
            bits |= stored.dos & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
        } else if ((stored.dos & FILE_ATTRIBUTE_ARCHIVE) ||
                   (stored.hasArchiveStamp && !sameTime(stored.archiveStamp, status.write))) {
            bits |= FILE_ATTRIBUTE_ARCHIVE;
        }
    } else if (!folder) {
        bits |= FILE_ATTRIBUTE_ARCHIVE;
    }
    return bits == 0 ? quint32(FILE_ATTRIBUTE_NORMAL) : bits;
}

timespec creationOf(const Status& status, const Stored& stored) {
    if (stored.hasCreation)
        return stored.creation;
    return status.hasBirth ? status.birth : status.write;
}

QString lastComponent(const QString& path) {
    qsizetype end = path.size();
    while (end > 0 && (path[end - 1] == u'\\' || path[end - 1] == u'/'))
        --end;
    qsizetype start = end;
    while (start > 0 && path[start - 1] != u'\\' && path[start - 1] != u'/')
        --start;
    const QString name = path.mid(start, end - start);
    if (start == 0 && name.size() == 2 && name[1] == u':')
        return QString(); // "C:" is a drive, not a name
    return name;
}

} // namespace platform::host
