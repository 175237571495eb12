#include "fileattributes.h"

#include "hostfiles.h"
#include "lasterror.h"
#include "pathmapping.h"
#include "volumes.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

using namespace host;

namespace {

constexpr quint32 kStoredBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY |
                                FILE_ATTRIBUTE_ARCHIVE;

// The entry itself, following a link to its target; a dangling link is still
// an entry (a plain file without content), so it is not taken for missing.
int statEntry(const QByteArray& host, Status* status, bool* followed) {
    *followed = true;
    int e = statPath(AT_FDCWD, host.constData(), true, status);
    if (e == ENOENT && statPath(AT_FDCWD, host.constData(), false, status) == 0 &&
        S_ISLNK(status->mode)) {
        *followed = false;
        e = 0;
    }
    return e;
}

// Windows path given: the volume decides about streams. Host path only: the
// drive holding it decides, and a path outside every drive is asked directly.
bool xattrsKept(const QString& windowsPath) {
    return windowsPath.isEmpty() || streamsPossible(windowsPath);
}

quint32 attributesAt(const QByteArray& host, const QString& name, const QString& windowsPath) {
    Status status;
    bool followed = true;
    if (const int e = statEntry(host, &status, &followed); e != 0) {
        failOnPath(e, host, windowsPath);
        return INVALID_FILE_ATTRIBUTES;
    }
    Stored stored;
    if (followed && xattrsKept(windowsPath))
        readStored(host.constData(), true, &stored);
    return attributesOf(status, name.startsWith(u'.'), stored);
}

bool timesAt(const QByteArray& host, const QString& windowsPath, FileTimes* times) {
    Status status;
    bool followed = true;
    if (const int e = statEntry(host, &status, &followed); e != 0)
        return failOnPath(e, host, windowsPath);
    Stored stored;
    if (followed && xattrsKept(windowsPath))
        readStored(host.constData(), true, &stored);
    times->creation = toDateTime(creationOf(status, stored));
    times->lastAccess = toDateTime(status.access);
    times->lastWrite = toDateTime(status.write);
    times->change = toDateTime(status.change);
    return true;
}

} // namespace

quint32 getFileAttributes(const QString& windowsPath) {
    QByteArray host;
    if (!resolve(windowsPath, &host))
        return INVALID_FILE_ATTRIBUTES;
    return attributesAt(host, lastComponent(windowsPath), windowsPath);
}

quint32 hostFileAttributes(const QString& hostPath) {
    return attributesAt(encode(hostPath), lastComponent(hostPath), toWindowsPath(hostPath));
}

// R on a file is the owner's write bit, so every Linux program sees it. R on
// a folder is only stored: on Windows it does not stop anyone from creating
// files inside, on Linux a folder without write bits would, and a backup that
// carries folder attributes must not lock itself out of its destination.
//
// On a volume without extended attributes (FAT, exFAT) S, A and a stored H
// are silently not kept and the call still succeeds: such volumes show every
// file with A set, which costs at most an extra copy, never a missed one.
// A name starting with "." stays hidden whatever is asked.
bool setFileAttributes(const QString& windowsPath, quint32 attributes) {
    QByteArray host;
    if (!resolve(windowsPath, &host))
        return false;
    Status status;
    if (const int e = statPath(AT_FDCWD, host.constData(), true, &status); e != 0)
        return failOnPath(e, host, windowsPath);
    const bool folder = S_ISDIR(status.mode);

    if (!folder) {
        const mode_t mode = status.mode & 07777;
        mode_t wanted = mode;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            wanted &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
        else
            wanted |= S_IWUSR;
        if (wanted != mode && ::chmod(host.constData(), wanted) != 0)
            return fail(errno);
    }

    if (!streamsPossible(windowsPath))
        return true;
    Stored stored;
    if (const int e = readStored(host.constData(), true, &stored); e != 0) {
        if (e == ENOTSUP)
            return true; // the file system keeps no extended attributes after all: as on FAT
        return fail(e);
    }

    const bool dotName = lastComponent(windowsPath).startsWith(u'.');
    quint32 wanted =
        attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    if (folder)
        wanted |= (attributes & FILE_ATTRIBUTE_READONLY) | FILE_ATTRIBUTE_DIRECTORY;
    // Bits we do not manage (Samba's, for instance) stay as they were.
    if (stored.hasDos)
        wanted |= stored.dos & ~kStoredBits;

    const bool hiddenNeedsStore = (wanted & FILE_ATTRIBUTE_HIDDEN) && !dotName;
    const bool archiveNeedsStore =
        folder ? (wanted & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE)) != 0
               : !(wanted & FILE_ATTRIBUTE_ARCHIVE);
    if (!stored.hasDos && !hiddenNeedsStore && !archiveNeedsStore &&
        !(wanted & FILE_ATTRIBUTE_SYSTEM))
        return true; // the absent attribute already says this

    const bool clearsArchive = !folder && !(wanted & FILE_ATTRIBUTE_ARCHIVE);
    if (clearsArchive && !(stored.hasArchiveStamp && sameTime(stored.archiveStamp, status.write))) {
        // Noted before the bit is cleared, so a failure in between never hides a change.
        if (const int e =
                setXattr(host.constData(), kArchiveStampXattr, formatTimestamp(status.write));
            e != 0)
            return fail(e);
    }
    if (!stored.hasDos || stored.dos != wanted) {
        if (const int e = setXattr(host.constData(), kDosAttribXattr, formatDosAttrib(wanted));
            e != 0)
            return fail(e);
    }
    if (!clearsArchive && stored.hasArchiveStamp)
        removeXattr(host.constData(), kArchiveStampXattr); // left over, it changes nothing
    return true;
}

PathState pathState(const QString& windowsPath) {
    QByteArray host;
    if (!resolve(windowsPath, &host))
        return PathState::Unknown;
    struct stat st;
    if (::lstat(host.constData(), &st) == 0)
        return PathState::Exists;
    const int e = errno;
    if (e == ENOENT || e == ENOTDIR) {
        // A drive whose folder is gone is a medium not connected, not an empty one.
        failOnPath(e, host, windowsPath);
        return lastError().code == ERROR_NOT_READY ? PathState::Unknown : PathState::Missing;
    }
    fail(e);
    return PathState::Unknown;
}

bool getFileTimes(const QString& windowsPath, FileTimes* times) {
    QByteArray host;
    if (!resolve(windowsPath, &host))
        return false;
    return timesAt(host, windowsPath, times);
}

bool hostFileTimes(const QString& hostPath, FileTimes* times) {
    return timesAt(encode(hostPath), toWindowsPath(hostPath), times);
}

// On a volume without extended attributes the creation time is silently not
// kept (the file system's own birth time cannot be set from user space).
bool setFileTimes(const QString& windowsPath, const QDateTime& creation,
                  const QDateTime& lastAccess, const QDateTime& lastWrite) {
    QByteArray host;
    if (!resolve(windowsPath, &host))
        return false;
    Status before;
    if (const int e = statPath(AT_FDCWD, host.constData(), true, &before); e != 0)
        return failOnPath(e, host, windowsPath);

    if (lastAccess.isValid() || lastWrite.isValid()) {
        timespec ts[2];
        ts[0].tv_sec = ts[1].tv_sec = 0;
        ts[0].tv_nsec = ts[1].tv_nsec = UTIME_OMIT;
        if (lastAccess.isValid())
            ts[0] = toTimespec(lastAccess);
        if (lastWrite.isValid())
            ts[1] = toTimespec(lastWrite);
        if (::utimensat(AT_FDCWD, host.constData(), ts, 0) != 0)
            return fail(errno);
    }

    if (!streamsPossible(windowsPath))
        return true;
    if (creation.isValid()) {
        if (const int e =
                setXattr(host.constData(), kCreationXattr, formatTimestamp(toTimespec(creation)));
            e != 0)
            return fail(e);
    }
    if (lastWrite.isValid()) {
        // SetFileTime does not make a file archive-worthy on Windows: move the
        // note along when it matched the old time. The file system may round
        // the time, so the note takes what it kept.
        Stored stored;
        Status after;
        if (readStored(host.constData(), true, &stored) == 0 && stored.hasArchiveStamp &&
            sameTime(stored.archiveStamp, before.write) &&
            statPath(AT_FDCWD, host.constData(), true, &after) == 0)
            setXattr(host.constData(), kArchiveStampXattr, formatTimestamp(after.write));
    }
    return true;
}

} // namespace platform
