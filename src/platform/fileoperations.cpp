#include "fileoperations.h"

#include "drivetable.h"
#include "folderprotection.h"
#include "hostfiles.h"
#include "lasterror.h"
#include "volumes.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

using namespace host;

namespace {

// Windows' ERROR_NOT_SAME_DEVICE: MoveFile cannot carry a folder to another volume.
constexpr int kErrorNotSameDevice = 17;

constexpr char kTempMarker[] = ".SiHof-";
constexpr int kTempRandomLength = 6;

// SIGXFSZ can only come while a file-size limit is set.
bool fileSizeLimited() {
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// A write beyond RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the
// process. A backup that meets a file-size limit must report that one file
// and go on, so the signal is blocked in the copying thread for the duration
// of the copy (the write then fails with EFBIG) and a pending one is taken
// off before the old mask returns. Blocking per thread instead of ignoring
// the signal for the whole process keeps the disposition of the process as
// it was and never hands an ignored SIGXFSZ down to programs we start.
class FileSizeSignalGuard {
public:
    FileSizeSignalGuard() {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, SIGXFSZ);
        active_ = ::pthread_sigmask(SIG_BLOCK, &only, &previous_) == 0 &&
                  !sigismember(&previous_, SIGXFSZ);
    }
    ~FileSizeSignalGuard() {
        if (!active_)
            return;
        sigset_t pending;
        if (::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ)) {
            sigset_t only;
            sigemptyset(&only);
            sigaddset(&only, SIGXFSZ);
            const timespec noWait{};
            while (::sigtimedwait(&only, nullptr, &noWait) == SIGXFSZ) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    FileSizeSignalGuard(const FileSizeSignalGuard&) = delete;
    FileSizeSignalGuard& operator=(const FileSizeSignalGuard&) = delete;

private:
    sigset_t previous_;
    bool active_ = false;
};

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash > 0 ? path.left(slash) : QByteArray("/");
}

QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray temporaryNameFor(QByteArray name) {
    const qsizetype extra = 1 + qsizetype(sizeof kTempMarker) - 1 + kTempRandomLength;
    if (name.size() + extra > NAME_MAX) {
        qsizetype keep = NAME_MAX - extra;
        while (keep > 0 && (quint8(name[keep]) & 0xC0) == 0x80)
            --keep; // never cut a UTF-8 sequence
        name.truncate(keep);
    }
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray random(kTempRandomLength, '\0');
    for (char& c : random)
        c = kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)];
    return '.' + name + kTempMarker + random;
}

bool copyRangeUnusable(int e) {
    return e == EXDEV || e == ENOSYS || e == EOPNOTSUPP || e == EINVAL || e == EBADF;
}

// 0 or errno. copy_file_range lets the file system share or copy extents
// itself; read/write takes over where it cannot (other file systems, older
// kernels, pseudo files that report no data through it).
int copyData(int in, int out, qint64 expectedSize) {
    bool useRange = true;
    qint64 copied = 0;
    while (useRange) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n > 0) {
            copied += n;
            // What the source held when it was opened, as its times say:
            // asking on for the end would cost a call for every small file.
            if (copied == expectedSize)
                return 0;
        } else if (n == 0) {
            if (copied > 0 || expectedSize == 0)
                return 0;
            useRange = false;
        } else if (errno == EINTR) {
            continue;
        } else if (copyRangeUnusable(errno)) {
            useRange = false;
        } else {
            return errno;
        }
    }
    constexpr size_t kBlock = size_t(1) << 20;
    const std::unique_ptr<char[]> buffer(new char[kBlock]);
    for (;;) {
        const ssize_t got = ::read(in, buffer.get(), kBlock);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.get() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

// A file with holes (fewer blocks than its size needs): only its data
// segments are copied, each to the same offset, so the holes stay holes
// and a mostly empty disk image does not fill the backup. 0 or errno;
// EOPNOTSUPP when the file system cannot tell its holes (nothing written
// then, the caller copies the plain way).
int copySparse(int in, int out, qint64 size) {
    off_t at = 0;
    while (at < size) {
        const off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break; // a hole up to the end
            if (at == 0 && (errno == EINVAL || errno == EOPNOTSUPP))
                return EOPNOTSUPP;
            return errno;
        }
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0)
            return errno;
        off_t from = data;
        off_t to = data;
        bool useRange = true;
        while (from < hole) {
            if (useRange) {
                const ssize_t n = ::copy_file_range(in, &from, out, &to, size_t(hole - from), 0);
                if (n > 0)
                    continue;
                if (n == 0)
                    break; // cut short meanwhile
                if (errno == EINTR)
                    continue;
                if (!copyRangeUnusable(errno))
                    return errno;
                useRange = false;
            }
            char buffer[65536];
            const ssize_t got =
                ::pread(in, buffer, size_t(std::min<off_t>(hole - from, sizeof buffer)), from);
            if (got == 0)
                break;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            for (ssize_t done = 0; done < got;) {
                const ssize_t put = ::pwrite(out, buffer + done, size_t(got - done), to);
                if (put < 0) {
                    if (errno == EINTR)
                        continue;
                    return errno;
                }
                done += put;
                to += put;
            }
            from += got;
        }
        at = hole;
    }
    return ::ftruncate(out, size) == 0 ? 0 : errno;
}

// Every user.* attribute: the keyword stream, the stored attributes and the
// creation time. A destination that keeps none takes the file without them,
// as a FAT volume takes a file from NTFS.
int copyUserXattrs(int in, int out, bool* creationCarried) {
    QList<QByteArray> names;
    if (const int e = listXattrs(in, &names); e != 0)
        return e == ENOTSUP ? 0 : e;
    for (const QByteArray& name : names) {
        if (!name.startsWith(kUserPrefix))
            continue;
        if (name == kCreationXattr)
            *creationCarried = true;
        QByteArray value;
        if (const int e = getXattr(in, name.constData(), &value); e != 0) {
            if (e == ENODATA)
                continue; // removed meanwhile
            return e;
        }
        if (const int e = setXattr(out, name.constData(), value); e != 0)
            return e == ENOTSUP ? 0 : e;
    }
    return 0;
}

// Renames without ever replacing: renameat2 where the file system has it,
// else a hard link (which fails on an existing name), else a check right
// before the rename (FAT, which has neither).
int renameNoReplace(int fromDir, const char* from, int toDir, const char* to, bool folder) {
    if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    if (!folder) {
        if (::linkat(fromDir, from, toDir, to, 0) == 0) {
            ::unlinkat(fromDir, from, 0);
            return 0;
        }
        if (errno != EPERM && errno != ENOTSUP && errno != EMLINK)
            return errno;
    }
    struct stat st;
    if (::fstatat(toDir, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    if (errno != ENOENT)
        return errno;
    return ::renameat(fromDir, from, toDir, to) == 0 ? 0 : errno;
}

// The finished copy takes its name; a failure leaves no temporary behind.
// 0 or errno.
int renameFromTemporary(int dir, const QByteArray& temp, const QByteArray& name,
                        bool failIfExists) {
    int error = 0;
    if (failIfExists)
        error = renameNoReplace(dir, temp.constData(), dir, name.constData(), false);
    else if (::renameat(dir, temp.constData(), dir, name.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlinkat(dir, temp.constData(), 0);
    return error;
}

int openSource(const QByteArray& path) {
    // O_NONBLOCK: a FIFO swapped in after the check must not hang the backup.
    // O_NOATIME: a backup should not make every file look freshly read.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int fd = ::open(path.constData(), flags | O_NOATIME);
    if (fd >= 0 || errno != EPERM)
        return fd;
    return ::open(path.constData(), flags);
}

bool isMountRoot(const struct statx& sx) {
    return (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) &&
           (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT);
}

// Empties the folder dirFd (taken over). Never follows a link and never
// enters another mount: what lies behind them is not part of the tree.
// Goes on past failures and keeps the first one.
void removeContents(int dirFd, dev_t device, int* firstError) {
    auto note = [&](int e) {
        if (*firstError == 0)
            *firstError = e;
    };
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        note(errno);
        ::close(dirFd);
        return;
    }
    const int fd = ::dirfd(dir);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                note(errno);
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        struct statx sx;
        if (::statx(fd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO, &sx) != 0) {
            if (errno != ENOENT)
                note(errno);
            continue;
        }
        if (S_ISDIR(sx.stx_mode)) {
            if (makedev(sx.stx_dev_major, sx.stx_dev_minor) != device || isMountRoot(sx)) {
                note(EBUSY);
                continue;
            }
            const int sub = ::openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (sub < 0) {
                note(errno);
                continue;
            }
            removeContents(sub, device, firstError);
            if (::unlinkat(fd, name, AT_REMOVEDIR) != 0)
                note(errno);
        } else if (::unlinkat(fd, name, 0) != 0 && errno != ENOENT) {
            note(errno);
        }
    }
    ::closedir(dir);
}

// Removes the entry at path (a link as a link) unless refuse, shown what
// is there, gives the reason not to.
template <typename Refuse> Ergebnis<void> unlinkUnless(const WinPath& path, Refuse refuse) {
    if (!path.isValid())
        return notResolved(path);
    const QByteArray& host = path.host();
    struct stat st;
    if (::lstat(host.constData(), &st) != 0)
        return fehlerAmPfad(errno, host, path.drive());
    if (const std::optional<Fehler> nein = refuse(st))
        return *nein;
    if (::unlink(host.constData()) != 0)
        return fehlerAmPfad(errno, host, path.drive());
    return {};
}

// mkdir -p with mode 0700 for what it creates; 0 or errno.
int makeFolders(const QByteArray& path) {
    struct stat st;
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QByteArray parent = parentOf(path);
    if (parent != path)
        if (const int e = makeFolders(parent); e != 0)
            return e;
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return 0;
}

// The user's own trash: $XDG_DATA_HOME/Trash, else ~/.local/share/Trash.
// Never a relative folder: that would put deleted files into whatever
// folder the program happens to run in.
QByteArray homeTrash() {
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (!data.startsWith('/')) {
        QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/'))
            return {};
        data = home + "/.local/share";
    }
    return data + "/Trash";
}

// A trash folder usable for the file at dev: its files/ and info/ are there
// (made when missing) and on that device. 0 or errno.
int prepareTrash(const QByteArray& trash, dev_t dev) {
    for (const char* sub : {"/files", "/info"})
        if (const int e = makeFolders(trash + sub); e != 0)
            return e;
    struct stat st;
    if (::lstat((trash + "/files").constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return st.st_dev == dev ? 0 : EXDEV;
}

// The top folder of the mount that holds the folder (resolved).
QByteArray topFolderOf(const QByteArray& folder, dev_t dev) {
    QByteArray top = folder;
    while (top != "/") {
        const QByteArray up = parentOf(top);
        struct stat st;
        if (::stat(up.constData(), &st) != 0 || st.st_dev != dev)
            break;
        top = up;
    }
    return top;
}

// The volume's trash by the freedesktop rules: $top/.Trash/$uid when
// $top/.Trash is a real folder with the sticky bit, else $top/.Trash-$uid.
QByteArray volumeTrash(const QByteArray& top) {
    const QByteArray base = top == "/" ? QByteArray() : top;
    const QByteArray uid = QByteArray::number(::getuid());
    struct stat st;
    const QByteArray shared = base + "/.Trash";
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX))
        return shared + '/' + uid;
    return base + "/.Trash-" + uid;
}

QByteArray trashInfo(const QByteArray& pathText) {
    return "[Trash Info]\nPath=" + pathText.toPercentEncoding("/") + "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
           '\n';
}

// Claims a name in the trash: its info file, created exclusively. 0 or errno.
int claimTrashName(const QByteArray& trash, const QByteArray& name, const QByteArray& info,
                   QByteArray* claimed) {
    for (int n = 1; n < 10000; ++n) {
        const QByteArray candidate = n == 1 ? name : name + '.' + QByteArray::number(n);
        const QByteArray infoPath = trash + "/info/" + candidate + ".trashinfo";
        Fd fd(::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (::write(fd.get(), info.constData(), size_t(info.size())) != info.size() ||
            ::close(fd.release()) != 0) {
            const int e = errno != 0 ? errno : EIO;
            ::unlink(infoPath.constData());
            return e;
        }
        *claimed = candidate;
        return 0;
    }
    return EEXIST;
}

// Moves the entry into the freedesktop trash of the user (when it is on
// that volume) or of its volume. Only a rename: a file is never copied into
// a trash elsewhere, and a move that cannot be made fails, leaving the file
// where it was.
Ergebnis<void> trash(const WinPath& path) {
    const QByteArray& host = path.host();
    struct stat st;
    if (::lstat(host.constData(), &st) != 0)
        return fehlerAmPfad(errno, host, path.drive());
    char resolved[PATH_MAX];
    if (!::realpath(parentOf(host).constData(), resolved))
        return fehlerAusErrno(errno);
    const QByteArray folder(resolved);
    const QByteArray name = nameOf(host);
    const QByteArray full = (folder == "/" ? QByteArray() : folder) + '/' + name;

    QByteArray trash = homeTrash();
    QByteArray pathText = full;
    int e = trash.isEmpty() ? ENOENT : prepareTrash(trash, st.st_dev);
    if (e != 0) {
        const QByteArray top = topFolderOf(folder, st.st_dev);
        trash = volumeTrash(top);
        e = prepareTrash(trash, st.st_dev);
        pathText = full.mid(top == "/" ? 1 : top.size() + 1);
    }
    if (e != 0)
        return fehlerAusErrno(e);
    QByteArray claimed;
    if (const int c = claimTrashName(trash, name, trashInfo(pathText), &claimed); c != 0)
        return fehlerAusErrno(c);
    const QByteArray target = trash + "/files/" + claimed;
    const int moved = renameNoReplace(AT_FDCWD, host.constData(), AT_FDCWD, target.constData(),
                                      S_ISDIR(st.st_mode));
    if (moved != 0) {
        ::unlink((trash + "/info/" + claimed + ".trashinfo").constData());
        return fehlerAmPfad(moved, host, path.drive());
    }
    return {};
}

} // namespace

namespace {

// Unnamed files get their name through /proc/self/fd.
bool procFdUsable() {
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}

// Creates ".<name>.SiHof-XXXXXX" exclusively; 0 or errno.
int createTemporary(int dir, const QByteArray& name, QByteArray* temp, Fd* out) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = temporaryNameFor(name);
        out->reset(::openat(dir, temp->constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
        if (out->get() >= 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Gives the unnamed file fd its name in dir. A file of that name (known
// before: replacing; or appeared since) is refused (EEXIST) or, when
// replacing is allowed, replaced through a temporary name. 0 or errno.
int nameUnnamed(int fd, int dir, const QByteArray& name, bool failIfExists, bool replacing) {
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (!replacing) {
        if (::linkat(AT_FDCWD, self, dir, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST || failIfExists)
            return errno;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temp = temporaryNameFor(name);
        if (::linkat(AT_FDCWD, self, dir, temp.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (::renameat(dir, temp.constData(), dir, name.constData()) != 0) {
            const int e = errno;
            ::unlinkat(dir, temp.constData(), 0);
            return e;
        }
        return 0;
    }
    return EEXIST;
}

} // namespace

namespace {

// FAT and its kin keep no symbolic links; a kernel that has them mounted
// refuses with EPERM, a test drive says so by its file system's name.
bool keepsNoLinks(const Drive* drive) {
    static const QStringList without = {QStringLiteral("fat"),   QStringLiteral("fat12"),
                                        QStringLiteral("fat16"), QStringLiteral("fat32"),
                                        QStringLiteral("vfat"),  QStringLiteral("exfat"),
                                        QStringLiteral("msdos")};
    return drive && without.contains(drive->fileSystem.trimmed().toLower());
}

// 0 or errno; target gets the link's text byte for byte.
int readLinkText(const char* path, QByteArray* target) {
    QByteArray text(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path, text.data(), size_t(text.size()));
        if (n < 0)
            return errno;
        if (n < text.size()) {
            text.truncate(n);
            *target = text;
            return 0;
        }
        text.resize(text.size() * 2);
    }
}

// A link is copied as a link, its target text unchanged, as "cp -a" does:
// what it points to is none of the backup's business (it may be outside the
// source, missing, or the link's own folder). Made under a temporary name
// and renamed, like a file.
Ergebnis<void> copyLink(const WinPath& source, const WinPath& destination, bool failIfExists,
                        const struct stat& src) {
    const QByteArray& from = source.host();
    const QByteArray& to = destination.host();
    if (keepsNoLinks(destination.drive()))
        return Fehler{ERROR_NOT_SUPPORTED, EPERM};
    QByteArray target;
    if (const int e = readLinkText(from.constData(), &target); e != 0)
        return fehlerAmPfad(e, from, source.drive());
    if (!failIfExists) {
        struct stat old;
        if (::lstat(to.constData(), &old) == 0) {
            if (S_ISDIR(old.st_mode))
                return Fehler{ERROR_ACCESS_DENIED, EISDIR};
            if (old.st_dev == src.st_dev && old.st_ino == src.st_ino)
                return Fehler{ERROR_SHARING_VIOLATION, 0};
            if (S_ISREG(old.st_mode) && !(old.st_mode & S_IWUSR))
                return Fehler{ERROR_ACCESS_DENIED, EACCES};
        } else if (errno != ENOENT) {
            return fehlerAmPfad(errno, to, destination.drive());
        }
    }
    const QByteArray folder = parentOf(to);
    const QByteArray name = nameOf(to);
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return fehlerAmPfad(errno, to, destination.drive());
    QByteArray temp;
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        temp = temporaryNameFor(name);
        error = ::symlinkat(target.constData(), dir.get(), temp.constData()) == 0 ? 0 : errno;
    }
    if (error == EPERM || error == ENOTSUP)
        return Fehler{ERROR_NOT_SUPPORTED, error};
    if (error != 0)
        return fehlerAusErrno(error);
    const timespec times[2] = {src.st_atim, src.st_mtim};
    if (::utimensat(dir.get(), temp.constData(), times, AT_SYMLINK_NOFOLLOW) != 0) {
        error = errno;
        ::unlinkat(dir.get(), temp.constData(), 0);
    } else {
        error = renameFromTemporary(dir.get(), temp, name, failIfExists);
    }
    if (error != 0)
        return error == EEXIST ? Fehler{ERROR_FILE_EXISTS, EEXIST} : fehlerAusErrno(error);
    return {};
}

} // namespace

Ergebnis<QByteArray> linkTarget(const WinPath& path) {
    if (!path.isValid())
        return notResolved(path);
    QByteArray target;
    if (const int e = readLinkText(path.host().constData(), &target); e != 0)
        return fehlerAmPfad(e, path.host(), path.drive());
    return target;
}

bool isTemporaryCopyName(const QString& name) {
    const qsizetype tail = qsizetype(sizeof kTempMarker) - 1 + kTempRandomLength;
    if (!name.startsWith(u'.') || name.size() < 2 + tail)
        return false;
    if (!QStringView(name).sliced(name.size() - tail).startsWith(QLatin1String(kTempMarker)))
        return false;
    for (QChar c : QStringView(name).last(kTempRandomLength))
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    return true;
}

Ergebnis<void> removeTemporaryCopy(const WinPath& path) {
    // Unlike DeleteFile, the read-only bit does not protect it: the copy
    // takes its source's mode before it is named.
    return unlinkUnless(path, [&](const struct stat& st) -> std::optional<Fehler> {
        if (!S_ISREG(st.st_mode) || !isTemporaryCopyName(path.name()))
            return Fehler{ERROR_ACCESS_DENIED, EPERM};
        return std::nullopt;
    });
}

namespace {

FileIdentity identityOf(const Status& st) {
    FileIdentity id;
    id.device = quint64(st.device);
    id.inode = quint64(st.inode);
    id.size = st.size;
    id.writeSeconds = qint64(st.write.tv_sec);
    id.writeNanoseconds = long(st.write.tv_nsec);
    return id;
}

} // namespace

Ergebnis<FileIdentity> fileIdentity(const WinPath& path, bool follow) {
    if (!path.isValid())
        return notResolved(path);
    Status st;
    if (const int e = statPath(AT_FDCWD, path.host().constData(), follow, &st); e != 0)
        return fehlerAmPfad(e, path.host(), path.drive());
    return identityOf(st);
}

Ergebnis<void> copyFile(const WinPath& source, const WinPath& destination, bool failIfExists,
                        bool durable, bool keepCreationTime, FileIdentity* copiedSource) {
    if (!source.isValid())
        return notResolved(source);
    if (!destination.isValid())
        return notResolved(destination);
    const QByteArray& from = source.host();
    const QByteArray& to = destination.host();

    struct stat src;
    if (::lstat(from.constData(), &src) != 0)
        return fehlerAmPfad(errno, from, source.drive());
    if (S_ISLNK(src.st_mode))
        return copyLink(source, destination, failIfExists, src);
    // Checked before opening: opening a FIFO waits for a writer, opening a
    // device may act on it.
    if (!S_ISREG(src.st_mode))
        return Fehler{ERROR_ACCESS_DENIED, S_ISDIR(src.st_mode) ? EISDIR : EINVAL};

    // What would be replaced is looked at only when replacing is allowed: a
    // copy that must not replace is refused by the rename at the end, which
    // cannot miss a file that appears meanwhile.
    bool targetThere = false;
    if (!failIfExists) {
        struct stat old;
        if (::lstat(to.constData(), &old) == 0) {
            targetThere = true;
            if (S_ISDIR(old.st_mode))
                return Fehler{ERROR_ACCESS_DENIED, EISDIR};
            if (old.st_dev == src.st_dev && old.st_ino == src.st_ino)
                return Fehler{ERROR_SHARING_VIOLATION, 0}; // onto itself, as Windows refuses
            // As CopyFile: a read-only destination is not replaced. (A hidden
            // one is, unlike CopyFile: every dot-file is hidden here and could
            // never be backed up again.)
            if (S_ISREG(old.st_mode) && !(old.st_mode & S_IWUSR))
                return Fehler{ERROR_ACCESS_DENIED, EACCES};
        } else if (errno != ENOENT) {
            return fehlerAmPfad(errno, to, destination.drive());
        }
    }

    Fd in(openSource(from));
    if (in.get() < 0)
        return fehlerAmPfad(errno, from, source.drive());
    Status opened;
    if (const int e = statFd(in.get(), &opened); e != 0)
        return fehlerAusErrno(e);
    if (!S_ISREG(opened.mode))
        return Fehler{ERROR_ACCESS_DENIED, EINVAL};
    if (copiedSource)
        *copiedSource = identityOf(opened);

    const QByteArray folder = parentOf(to);
    const QByteArray name = nameOf(to);
    Fd dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) // a missing folder is ERROR_PATH_NOT_FOUND, as CopyFile says
        return fehlerAmPfad(errno, to, destination.drive());

    // The copy is written unnamed and gets its name only when complete: a
    // crash while it is written leaves nothing behind. A new file's name
    // costs one call; a replacement is linked under a temporary name just
    // before it is renamed over the old file.
    QByteArray temp;
    Fd out;
    bool unnamed = false;
    if (procFdUsable()) {
        out.reset(::openat(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        unnamed = out.get() >= 0;
    }
    if (!unnamed) {
        const int e = createTemporary(dir.get(), name, &temp, &out);
        if (e != 0)
            return fehlerAusErrno(e);
    }

    int error = 0;
    {
        std::optional<FileSizeSignalGuard> guard;
        if (fileSizeLimited())
            guard.emplace();
        // Sparse: fewer 512-byte blocks than the size needs.
        const bool sparse = qint64(src.st_blocks) * 512 < opened.size;
        error = sparse ? copySparse(in.get(), out.get(), opened.size) : EOPNOTSUPP;
        if (error == EOPNOTSUPP)
            error = copyData(in.get(), out.get(), opened.size);
    }
    const bool destinationStreams = destination.streamsPossible();
    bool creationCarried = false;
    if (error == 0 && destinationStreams && source.streamsPossible())
        error = copyUserXattrs(in.get(), out.get(), &creationCarried);
    if (error == 0 && keepCreationTime && destinationStreams && !creationCarried) {
        const timespec creation = opened.hasBirth ? opened.birth : opened.write;
        if (const int e = setXattr(out.get(), kCreationXattr, formatTimestamp(creation));
            e != 0 && e != ENOTSUP)
            error = e;
    }
    if (error == 0) {
        // Owner first: chown clears set-id bits the mode then restores. Only
        // root may give a file away; FAT keeps no owner, which is no failure.
        // Asked once: a process never becomes root, and one that gave root up
        // later only sees fchown fail, which is ignored anyway.
        static const bool root = ::geteuid() == 0;
        if (root) {
            [[maybe_unused]] const int owned = ::fchown(out.get(), opened.owner, opened.group);
        }
        // Attributes last, so a read-only source does not lock the copy
        // against its own extended attributes; FAT refuses modes it cannot keep.
        if (::fchmod(out.get(), opened.mode & 07777) != 0 && errno != EPERM && errno != ENOTSUP)
            error = errno;
    }
    if (error == 0) {
        const timespec times[2] = {opened.access, opened.write};
        if (::futimens(out.get(), times) != 0)
            error = errno;
    }
    if (error == 0 && durable && ::fsync(out.get()) != 0)
        error = errno;
    if (unnamed) {
        if (error == 0)
            error = nameUnnamed(out.get(), dir.get(), name, failIfExists, targetThere);
        // Local file systems only (NFS has no unnamed files): close reports nothing late.
        out.reset();
        if (error == EEXIST)
            return Fehler{ERROR_FILE_EXISTS, EEXIST};
        if (error != 0)
            return fehlerAusErrno(error);
        if (durable && ::fsync(dir.get()) != 0)
            return fehlerAusErrno(errno);
        return {};
    }
    // close reports delayed write errors of some file systems (NFS).
    if (::close(out.release()) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = renameFromTemporary(dir.get(), temp, name, failIfExists);
    else
        ::unlinkat(dir.get(), temp.constData(), 0);
    if (error != 0) {
        if (error == EEXIST)
            return Fehler{ERROR_FILE_EXISTS, EEXIST};
        return fehlerAusErrno(error);
    }
    // The new name must be on disk too before a caller deletes the source.
    if (durable && ::fsync(dir.get()) != 0)
        return fehlerAusErrno(errno);
    return {};
}

bool copyFile(const QString& source, const QString& destination, bool failIfExists, bool durable,
              bool keepCreationTime) {
    return toLastError(copyFile(WinPath::fromWindows(source), WinPath::fromWindows(destination),
                                failIfExists, durable, keepCreationTime));
}

Ergebnis<void> moveFile(const WinPath& source, const WinPath& destination) {
    if (!source.isValid())
        return notResolved(source);
    if (!destination.isValid())
        return notResolved(destination);
    const QByteArray& from = source.host();
    const QByteArray& to = destination.host();
    struct stat src;
    if (::lstat(from.constData(), &src) != 0)
        return fehlerAmPfad(errno, from, source.drive());

    const int e =
        renameNoReplace(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), S_ISDIR(src.st_mode));
    if (e == 0)
        return {};
    if (e == EEXIST)
        return Fehler{ERROR_ALREADY_EXISTS, e};
    if (e != EXDEV)
        return fehlerAmPfad(e, to, destination.drive());

    // Another volume: the source goes only once its copy is on disk.
    if (S_ISDIR(src.st_mode))
        return Fehler{kErrorNotSameDevice, EXDEV};
    if (S_ISLNK(src.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(from.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return fehlerAusErrno(errno);
        target.truncate(n);
        if (::symlink(target.constData(), to.constData()) != 0)
            return errno == EEXIST ? Fehler{ERROR_ALREADY_EXISTS, EEXIST} : fehlerAusErrno(errno);
    } else {
        const Ergebnis<void> copied = copyFile(source, destination, true, true);
        if (!copied.ok())
            return copied.code() == ERROR_FILE_EXISTS ? Fehler{ERROR_ALREADY_EXISTS, EEXIST}
                                                      : copied.fehler();
    }
    if (::unlink(from.constData()) != 0) {
        // Not moved after all: take the copy back so the caller sees one file, not two.
        const int failed = errno;
        ::unlink(to.constData());
        return fehlerAusErrno(failed);
    }
    return {};
}

bool moveFile(const QString& source, const QString& destination) {
    return toLastError(moveFile(WinPath::fromWindows(source), WinPath::fromWindows(destination)));
}

Ergebnis<void> deleteFile(const WinPath& path) {
    return unlinkUnless(path, [](const struct stat& st) -> std::optional<Fehler> {
        if (S_ISDIR(st.st_mode))
            return Fehler{ERROR_ACCESS_DENIED, EISDIR};
        if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
            return Fehler{ERROR_ACCESS_DENIED, EACCES};
        return std::nullopt;
    });
}

bool deleteFile(const QString& path) {
    return toLastError(deleteFile(WinPath::fromWindows(path)));
}

Ergebnis<void> moveToTrash(const WinPath& path) {
    if (!path.isValid())
        return notResolved(path);
    return trash(path);
}

bool moveToTrash(const QString& path) {
    return toLastError(moveToTrash(WinPath::fromWindows(path)));
}

bool removeDirectory(const QString& path) {
    QByteArray host;
    if (!resolve(path, &host))
        return false;
    if (::rmdir(host.constData()) != 0)
        return failOnPath(errno, host, path);
    return true;
}

Ergebnis<void> createDirectories(const WinPath& path) {
    if (!path.isValid())
        return notResolved(path);
    QByteArray host = path.host();
    // A medium that is not connected leaves its empty mount folder, or no
    // folder at all: creating one would send the backup to the system disk.
    if (driveFolderMissing(path.drive()))
        return Fehler{ERROR_NOT_READY, ENOENT};
    while (host.size() > 1 && host.endsWith('/'))
        host.chop(1);

    QList<qsizetype> missing;
    struct stat st;
    qsizetype end = host.size();
    while (end > 0 && ::stat(host.left(end).constData(), &st) != 0) {
        if (errno != ENOENT)
            return fehlerAmPfad(errno, host.left(end), path.drive());
        missing.prepend(end);
        end = host.lastIndexOf('/', end - 1);
    }
    if (end > 0 && !S_ISDIR(st.st_mode))
        return Fehler{ERROR_ALREADY_EXISTS, ENOTDIR};
    for (qsizetype cut : missing)
        if (::mkdir(host.left(cut).constData(), 0777) != 0 && errno != EEXIST)
            return fehlerAusErrno(errno);
    if (::stat(host.constData(), &st) != 0)
        return fehlerAusErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return Fehler{ERROR_ALREADY_EXISTS, EEXIST};
    return {};
}

bool createDirectories(const QString& path) {
    return toLastError(createDirectories(WinPath::fromWindows(path)));
}

Ergebnis<void> deleteTree(const WinPath& path, bool toTrash) {
    if (!path.isValid())
        return notResolved(path);
    if (isDriveFolder(path))
        return Fehler{ERROR_ACCESS_DENIED, EBUSY}; // never a whole drive
    if (toTrash)
        return trash(path);

    const QByteArray& host = path.host();
    struct stat st;
    if (::lstat(host.constData(), &st) != 0)
        return fehlerAmPfad(errno, host, path.drive());
    if (!S_ISDIR(st.st_mode)) {
        if (::unlink(host.constData()) != 0)
            return fehlerAusErrno(errno);
        return {};
    }
    const int fd = ::open(host.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fehlerAusErrno(errno);
    int firstError = 0;
    removeContents(fd, st.st_dev, &firstError);
    if (firstError != 0)
        return fehlerAusErrno(firstError);
    if (::rmdir(host.constData()) != 0)
        return fehlerAusErrno(errno);
    return {};
}

bool deleteTree(const QString& path, bool toTrash) {
    return toLastError(deleteTree(WinPath::fromWindows(path), toTrash));
}

bool syncVolume(const QString& path) {
    QByteArray host;
    if (!resolve(path, &host))
        return false;
    Fd fd(::open(host.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0)
        return failOnPath(errno, host, path);
    if (::syncfs(fd.get()) != 0)
        return fail(errno);
    return true;
}

Ergebnis<qint64> fileSize(const WinPath& path) {
    if (!path.isValid())
        return notResolved(path);
    struct stat st {};
    if (::stat(path.host().constData(), &st) != 0)
        return fehlerAmPfad(errno, path.host(), path.drive());
    if (!S_ISREG(st.st_mode))
        return Fehler{ERROR_ACCESS_DENIED, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    return qint64(st.st_size);
}

namespace {

bool sameContentState(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

} // namespace

Ergebnis<BlockRead> readInBlocks(const WinPath& path, qsizetype blockSize,
                                 const std::function<bool(QByteArrayView)>& block) {
    if (!path.isValid())
        return notResolved(path);
    Fd file(::open(path.host().constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return fehlerAusErrno(errno);
    struct stat before {};
    if (::fstat(file.get(), &before) != 0 || !S_ISREG(before.st_mode))
        return fehlerAusErrno(S_ISDIR(before.st_mode) ? EISDIR : errno);
    QByteArray buffer(blockSize, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fehlerAusErrno(errno);
        }
        if (n == 0)
            break;
        if (!block(QByteArrayView(buffer.constData(), n)))
            return BlockRead::Stopped;
    }
    struct stat after {};
    if (::fstat(file.get(), &after) != 0 || !sameContentState(before, after))
        return BlockRead::ChangedMeanwhile;
    return BlockRead::Complete;
}

namespace {

// Fills the buffer as far as the file goes: fewer bytes only at its end.
ssize_t readFull(int fd, char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

} // namespace

Ergebnis<bool> sameContent(const WinPath& a, const WinPath& b) {
    if (!a.isValid())
        return notResolved(a);
    if (!b.isValid())
        return notResolved(b);
    Fd fa(::open(a.host().constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fa.get() < 0)
        return fehlerAmPfad(errno, a.host(), a.drive());
    Fd fb(::open(b.host().constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fb.get() < 0)
        return fehlerAmPfad(errno, b.host(), b.drive());
    struct stat sa {};
    struct stat sb {};
    if (::fstat(fa.get(), &sa) != 0 || ::fstat(fb.get(), &sb) != 0)
        return fehlerAusErrno(errno);
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode))
        return fehlerAusErrno(EISDIR);
    if (sa.st_size != sb.st_size)
        return false;
    constexpr size_t kBlock = 1 << 20;
    QByteArray pa(kBlock, Qt::Uninitialized);
    QByteArray pb(kBlock, Qt::Uninitialized);
    for (;;) {
        const ssize_t na = readFull(fa.get(), pa.data(), kBlock);
        const ssize_t nb = readFull(fb.get(), pb.data(), kBlock);
        if (na < 0 || nb < 0)
            return fehlerAusErrno(errno);
        if (na != nb || std::memcmp(pa.constData(), pb.constData(), size_t(na)) != 0)
            return false;
        if (na == 0)
            return true;
    }
}

Ergebnis<void> createFolderAs(const WinPath& folder, const WinPath& model) {
    if (!model.isValid())
        return notResolved(model);
    struct stat vorbild {};
    if (::stat(model.host().constData(), &vorbild) != 0)
        return fehlerAmPfad(errno, model.host(), model.drive());
    if (!S_ISDIR(vorbild.st_mode))
        return fehlerAusErrno(ENOTDIR);
    if (folder.isRoot())
        return createDirectories(folder);
    if (const Ergebnis<void> eltern = createDirectories(folder.parent()); !eltern.ok())
        return eltern;
    QByteArray host = folder.host();
    while (host.size() > 1 && host.endsWith('/'))
        host.chop(1);
    // Made closed and opened up to the model's mode once it is ours.
    if (::mkdir(host.constData(), 0700) != 0)
        return errno == EEXIST ? createDirectories(folder) : fehlerAusErrno(errno);
    [[maybe_unused]] const int owned = ::chown(host.constData(), vorbild.st_uid, vorbild.st_gid);
    if (::chmod(host.constData(), vorbild.st_mode & 07777) != 0 && errno != EPERM)
        return fehlerAusErrno(errno);
    return {};
}

Ergebnis<void> flushFile(const WinPath& path) {
    if (!path.isValid())
        return notResolved(path);
    Fd file(::open(path.host().constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return fehlerAmPfad(errno, path.host(), path.drive());
    if (::fsync(file.get()) != 0)
        return fehlerAusErrno(errno);
    return {};
}

namespace {

// The mode a file created now gets: what the umask leaves of rw-rw-rw-.
// /proc tells the umask without changing it (umask() would, for a moment,
// for every thread).
mode_t newFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~mode_t(mask);
            }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// 0 or errno; a short write goes on where it stopped. written: how many
// bytes reached the file, also when a write failed.
int writeAll(int fd, QByteArrayView bytes, qint64* written = nullptr) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    int error = 0;
    while (left > 0) {
        const ssize_t put = ::write(fd, p, size_t(left));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            error = put < 0 ? errno : EIO;
            break;
        }
        p += put;
        left -= put;
    }
    if (written)
        *written = bytes.size() - left;
    return error;
}

} // namespace

namespace host {

Ergebnis<void> saveFile(const QByteArray& hostPath, QByteArrayView bytes, bool executable) {
    // A link is followed: the file it names is saved, the link stays.
    QByteArray path = hostPath;
    struct stat old {};
    int statError = ::lstat(path.constData(), &old) == 0 ? 0 : errno;
    if (statError == 0 && S_ISLNK(old.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.constData(), resolved) != nullptr) {
            path = resolved;
            statError = ::lstat(path.constData(), &old) == 0 ? 0 : errno;
        } else {
            statError = errno; // ENOENT for a dangling link: its own name gets the file
        }
    }
    if (statError != 0 && statError != ENOENT)
        return fehlerAusErrno(statError);
    const bool replacing = statError == 0;
    // A folder, a FIFO or a device under the name is no file to replace.
    if (replacing && !S_ISREG(old.st_mode))
        return Fehler{ERROR_ACCESS_DENIED, S_ISDIR(old.st_mode) ? EISDIR : EINVAL};

    const QByteArray name = nameOf(path);
    Fd dir(::open(parentOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return errno == ENOENT ? Fehler{ERROR_PATH_NOT_FOUND, ENOENT} : fehlerAusErrno(errno);
    QByteArray temp;
    Fd out;
    if (const int e = createTemporary(dir.get(), name, &temp, &out); e != 0)
        return fehlerAusErrno(e);

    int error = 0;
    {
        std::optional<FileSizeSignalGuard> guard;
        if (fileSizeLimited())
            guard.emplace();
        error = writeAll(out.get(), bytes);
    }
    if (error == 0) {
        mode_t mode = replacing ? old.st_mode & 07777 : newFileMode();
        if (executable)
            mode |= (mode & 0444) >> 2; // executable for whoever may read it
        if (::fchmod(out.get(), mode) != 0 && errno != EPERM && errno != ENOTSUP)
            error = errno;
    }
    if (error == 0 && replacing && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Only root may give a file away; anyone else keeps the file theirs.
        [[maybe_unused]] const int owned = ::fchown(out.get(), old.st_uid, old.st_gid);
    }
    // The data must be on disk before the name moves to it: a file system
    // that allocates late reports a full disk only here.
    if (error == 0 && ::fsync(out.get()) != 0)
        error = errno;
    if (::close(out.release()) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::renameat(dir.get(), temp.constData(), dir.get(), name.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(dir.get(), temp.constData(), 0);
        return fehlerAusErrno(error);
    }
    // The new name is in place; a failed flush of the folder loses it only
    // in a crash, and the old content is gone either way.
    [[maybe_unused]] const int synced = ::fsync(dir.get());
    return {};
}

} // namespace host

Ergebnis<void> saveFile(const WinPath& path, QByteArrayView bytes) {
    if (!path.isValid())
        return notResolved(path);
    const Ergebnis<void> saved = host::saveFile(path.host(), bytes);
    // A missing folder may be a medium that is not connected.
    if (!saved.ok() && saved.errnoValue() == ENOENT)
        return fehlerAmPfad(ENOENT, path.host(), path.drive());
    return saved;
}

Ergebnis<qint64> appendToFile(const WinPath& path, QByteArrayView bytes, bool durable) {
    if (!path.isValid())
        return {notResolved(path), 0};
    // O_NONBLOCK: a FIFO put in the file's place must not hold the open.
    Fd out(
        ::open(path.host().constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (out.get() < 0)
        return {fehlerAmPfad(errno, path.host(), path.drive()), 0};
    struct stat status {};
    if (::fstat(out.get(), &status) != 0)
        return {fehlerAusErrno(errno), 0};
    if (!S_ISREG(status.st_mode))
        return {Fehler{ERROR_ACCESS_DENIED, S_ISDIR(status.st_mode) ? EISDIR : EINVAL}, 0};
    qint64 written = 0;
    int error = 0;
    {
        std::optional<FileSizeSignalGuard> guard;
        if (fileSizeLimited())
            guard.emplace();
        error = writeAll(out.get(), bytes, &written);
    }
    if (error == 0 && durable && ::fdatasync(out.get()) != 0)
        error = errno;
    if (::close(out.release()) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return {fehlerAusErrno(error), written};
    return written;
}

bool folderAcceptsNewFiles(const WinPath& folder, const QString& prefix) {
    const QString host = hostPathText(folder);
    if (host.isEmpty())
        return false;
    const QString stem = host + (host.endsWith(u'/') ? "" : "/") + prefix;
    for (int attempt = 0; attempt < 8; ++attempt) {
        QFile probe(stem + QString::number(QRandomGenerator::global()->generate64(), 16) +
                    QStringLiteral(".Flag"));
        // NewOnly is O_CREAT|O_EXCL: a name that exists is never opened.
        if (probe.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            probe.close();
            probe.remove();
            return true;
        }
        if (!probe.exists())
            return false; // not a name clash: the folder refuses new files
    }
    return false;
}

} // namespace platform
