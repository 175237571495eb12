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

bool isDotName(const QString& path) {
    return lastComponent(path).startsWith(u'.');
}

// The last segment of the normal form, without cutting it out.
bool isDotName(const WinPath& path) {
    const QString& w = path.windows();
    return !path.isRoot() && w[w.lastIndexOf(u'\\') + 1] == u'.';
}

// Why an entry could not be looked at, and whether that makes it missing. A
// drive whose folder is gone is a medium not connected, not an empty one.
Ergebnis<PathState> unseen(int e, const QByteArray& host, const Drive* drive) {
    const Fehler fehler = fehlerAmPfad(e, host, drive);
    const bool missing = (e == ENOENT || e == ENOTDIR) && fehler.code != ERROR_NOT_READY;
    return {fehler, missing ? PathState::Missing : PathState::Unknown};
}

// where: the path's drive and volume; nullptr for a host path outside every
// drive, whose extended attributes are asked for directly.
//
// The entry itself first, so a link is known as one; only a link costs a
// second statx, for its target. A dangling link is still an entry (a plain
// file without content), so it is not taken for missing.
Ergebnis<Dateistatus> examine(const QByteArray& host, const WinPath* where, bool dotName,
                              bool withCreation, bool followLink = true) {
    const Drive* drive = where ? where->drive() : nullptr;
    Dateistatus d;
    Status status;
    if (const int e = statPath(AT_FDCWD, host.constData(), false, &status); e != 0) {
        const Ergebnis<PathState> state = unseen(e, host, drive);
        d.state = state.value();
        return {state.fehler(), d};
    }
    d.state = PathState::Exists;
    d.isLink = S_ISLNK(status.mode);
    if (d.isLink && !followLink) {
        // As a listing shows it: the link's own size and times.
        d.size = status.size;
        d.attributes = attributesOf(status, dotName, Stored{}) | FILE_ATTRIBUTE_REPARSE_POINT;
        if (withCreation)
            d.times.creation = toDateTime(creationOf(status, Stored{}));
        d.times.lastAccess = toDateTime(status.access);
        d.times.lastWrite = toDateTime(status.write);
        d.times.change = toDateTime(status.change);
        return d;
    }
    bool followed = true;
    if (d.isLink) {
        Status target;
        const int e = statPath(AT_FDCWD, host.constData(), true, &target);
        if (e == 0)
            status = target;
        else if (e == ENOENT)
            followed = false;
        else
            return {fehlerAmPfad(e, host, drive), d};
    }
    Stored stored;
    if (followed && (!where || where->streamsPossible()) &&
        readStored(host.constData(), true, &stored, withCreation) == 0)
        d.hasStreams = stored.hasStreams;
    d.isFolder = S_ISDIR(status.mode);
    d.size = d.isFolder || !followed ? 0 : status.size;
    d.attributes = attributesOf(status, dotName, stored);
    if (withCreation)
        d.times.creation = toDateTime(creationOf(status, stored));
    d.times.lastAccess = toDateTime(status.access);
    d.times.lastWrite = toDateTime(status.write);
    d.times.change = toDateTime(status.change);
    return d;
}

// The drive of a host path, when one holds it.
WinPath windowsOfHost(const QString& hostPath) {
    return WinPath::fromWindows(toWindowsPath(hostPath));
}

Ergebnis<Dateistatus> examineWritten(const QString& windowsPath, bool withCreation) {
    const WinPath path = WinPath::fromWindows(windowsPath);
    if (!path.isValid())
        return notResolved(path);
    // The name as written: a path ending in "." or ".." has always counted as a dot name.
    return examine(path.host(), &path, isDotName(windowsPath), withCreation);
}

Ergebnis<Dateistatus> examineHost(const QString& hostPath, bool withCreation) {
    const WinPath where = windowsOfHost(hostPath);
    return examine(encode(hostPath), where.isValid() ? &where : nullptr, isDotName(hostPath),
                   withCreation);
}

Ergebnis<void> setAttributesAt(const WinPath& path, bool dotName, quint32 attributes);

} // namespace

Ergebnis<Dateistatus> dateistatus(const WinPath& path, bool mitErstellzeit) {
    if (!path.isValid())
        return notResolved(path);
    return examine(path.host(), &path, isDotName(path), mitErstellzeit);
}

Ergebnis<Dateistatus> eintragsstatus(const WinPath& path, bool mitErstellzeit) {
    if (!path.isValid())
        return notResolved(path);
    return examine(path.host(), &path, isDotName(path), mitErstellzeit, false);
}

Ergebnis<quint32> getFileAttributes(const WinPath& path) {
    const Ergebnis<Dateistatus> status = dateistatus(path, false);
    if (!status.ok())
        return {status.fehler(), INVALID_FILE_ATTRIBUTES};
    return status.value().attributes;
}

quint32 getFileAttributes(const QString& windowsPath) {
    const Ergebnis<Dateistatus> status = examineWritten(windowsPath, false);
    toLastError(status);
    return status.value().attributes;
}

quint32 hostFileAttributes(const QString& hostPath) {
    const Ergebnis<Dateistatus> status = examineHost(hostPath, false);
    toLastError(status);
    return status.value().attributes;
}

Ergebnis<void> setFileAttributes(const WinPath& path, quint32 attributes) {
    return setAttributesAt(path, isDotName(path), attributes);
}

bool setFileAttributes(const QString& windowsPath, quint32 attributes) {
    return toLastError(
        setAttributesAt(WinPath::fromWindows(windowsPath), isDotName(windowsPath), attributes));
}

namespace {

// R on a file is the owner's write bit, so every Linux program sees it. R on
// a folder is only stored: on Windows it does not stop anyone from creating
// files inside, on Linux a folder without write bits would, and a backup that
// carries folder attributes must not lock itself out of its destination.
//
// On a volume without extended attributes (FAT, exFAT) S, A and a stored H
// are silently not kept and the call still succeeds: such volumes show every
// file with A set, which costs at most an extra copy, never a missed one.
// A name starting with "." stays hidden whatever is asked.
Ergebnis<void> setAttributesAt(const WinPath& path, bool dotName, quint32 attributes) {
    if (!path.isValid())
        return notResolved(path);
    const QByteArray& host = path.host();
    Status status;
    if (const int e = statPath(AT_FDCWD, host.constData(), false, &status); e != 0)
        return fehlerAmPfad(e, host, path.drive());
    // A link has no attributes of its own here, and what it points to is
    // not this entry: a backup never changes a file through a link.
    if (S_ISLNK(status.mode))
        return {};
    const bool folder = S_ISDIR(status.mode);

    if (!folder) {
        const mode_t mode = status.mode & 07777;
        mode_t wanted = mode;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            wanted &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
        else
            wanted |= S_IWUSR;
        if (wanted != mode && ::chmod(host.constData(), wanted) != 0)
            return fehlerAusErrno(errno);
    }

    if (!path.streamsPossible())
        return {};
    Stored stored;
    if (const int e = readStored(host.constData(), true, &stored); e != 0) {
        if (e == ENOTSUP)
            return {}; // the file system keeps no extended attributes after all: as on FAT
        return fehlerAusErrno(e);
    }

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
        return {}; // the absent attribute already says this

    const bool clearsArchive = !folder && !(wanted & FILE_ATTRIBUTE_ARCHIVE);
    if (clearsArchive && !(stored.hasArchiveStamp && sameTime(stored.archiveStamp, status.write))) {
        // Noted before the bit is cleared, so a failure in between never hides a change.
        if (const int e =
                setXattr(host.constData(), kArchiveStampXattr, formatTimestamp(status.write));
            e != 0)
            return fehlerAusErrno(e);
    }
    if (!stored.hasDos || stored.dos != wanted) {
        if (const int e = setXattr(host.constData(), kDosAttribXattr, formatDosAttrib(wanted));
            e != 0)
            return fehlerAusErrno(e);
    }
    if (!clearsArchive && stored.hasArchiveStamp)
        removeXattr(host.constData(), kArchiveStampXattr); // left over, it changes nothing
    return {};
}

} // namespace

Ergebnis<PathState> pathState(const WinPath& path) {
    if (!path.isValid())
        return {notResolved(path), PathState::Unknown};
    struct stat st;
    if (::lstat(path.host().constData(), &st) == 0)
        return PathState::Exists;
    return unseen(errno, path.host(), path.drive());
}

PathState pathState(const QString& windowsPath) {
    const Ergebnis<PathState> state = pathState(WinPath::fromWindows(windowsPath));
    toLastError(state);
    return state.value();
}

Ergebnis<FileTimes> getFileTimes(const WinPath& path) {
    const Ergebnis<Dateistatus> status = dateistatus(path, true);
    if (!status.ok())
        return status.fehler();
    return status.value().times;
}

bool getFileTimes(const QString& windowsPath, FileTimes* times) {
    const Ergebnis<Dateistatus> status = examineWritten(windowsPath, true);
    if (!toLastError(status))
        return false;
    *times = status.value().times;
    return true;
}

bool hostFileTimes(const QString& hostPath, FileTimes* times) {
    const Ergebnis<Dateistatus> status = examineHost(hostPath, true);
    if (!toLastError(status))
        return false;
    *times = status.value().times;
    return true;
}

// On a volume without extended attributes the creation time is silently not
// kept (the file system's own birth time cannot be set from user space).
Ergebnis<void> setFileTimes(const WinPath& path, const QDateTime& creation,
                            const QDateTime& lastAccess, const QDateTime& lastWrite) {
    if (!path.isValid())
        return notResolved(path);
    const QByteArray& host = path.host();
    Status before;
    if (const int e = statPath(AT_FDCWD, host.constData(), true, &before); e != 0)
        return fehlerAmPfad(e, host, path.drive());

    if (lastAccess.isValid() || lastWrite.isValid()) {
        timespec ts[2];
        ts[0].tv_sec = ts[1].tv_sec = 0;
        ts[0].tv_nsec = ts[1].tv_nsec = UTIME_OMIT;
        if (lastAccess.isValid())
            ts[0] = toTimespec(lastAccess);
        if (lastWrite.isValid())
            ts[1] = toTimespec(lastWrite);
        if (::utimensat(AT_FDCWD, host.constData(), ts, 0) != 0)
            return fehlerAusErrno(errno);
    }

    if (!path.streamsPossible())
        return {};
    if (creation.isValid()) {
        if (const int e =
                setXattr(host.constData(), kCreationXattr, formatTimestamp(toTimespec(creation)));
            e != 0)
            return fehlerAusErrno(e);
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
    return {};
}

bool setFileTimes(const QString& windowsPath, const QDateTime& creation,
                  const QDateTime& lastAccess, const QDateTime& lastWrite) {
    return toLastError(
        setFileTimes(WinPath::fromWindows(windowsPath), creation, lastAccess, lastWrite));
}

} // namespace platform
