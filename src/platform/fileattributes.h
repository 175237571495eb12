#pragma once

#include "attributebits.h"
#include "ergebnis.h"
#include "winpath.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace platform {

// GetFileAttributes of a Windows path: R from the owner's write bit, H from a
// leading "." or the stored bit, S, A and stored H from user.DOSATTRIB ("0x.."),
// A when the attribute is absent. A file written since its A was cleared here
// has A again (user.SiHofAClear notes the last-write time of the clearing).
// Folders: D, and R or A only when stored. FILE_ATTRIBUTE_NORMAL when no bit
// is set. A link is followed; a dangling one counts as a plain file.
// INVALID_FILE_ATTRIBUTES when the path cannot be examined (lastError tells
// missing from the rest: ERROR_NOT_READY for a drive whose folder is gone).
quint32 getFileAttributes(const QString& windowsPath);
// SetFileAttributes: R changes the owner's write bit (and the group's and
// others' where they had it; clearing R gives the owner's back), the rest goes
// into user.DOSATTRIB. R of a folder is only stored, never taken from the
// folder's mode. On a volume without extended attributes S, A and a stored H
// are silently not kept (every file there shows A). A "." name stays hidden.
// A symbolic link is left as it is (and what it points to too): success.
bool setFileAttributes(const QString& windowsPath, quint32 attributes);

// Same rules on a host path, for code that already enumerates host folders.
quint32 hostFileAttributes(const QString& hostPath);

enum class PathState { Exists, Missing, Unknown };
// Tells a missing path from one that cannot be examined (no permission,
// I/O error, dead mount, a drive whose folder is gone, an unknown drive):
// only "Missing" may lead to a copy back or a deletion. A link counts as
// existing even when its target is gone.
PathState pathState(const QString& windowsPath);

struct FileTimes {
    QDateTime creation; // user.SiHofCTime, else birth time, else last write
    QDateTime lastAccess;
    QDateTime lastWrite;
    QDateTime change; // status change time, read only
};

// All times are UTC with milliseconds (the host keeps nanoseconds; the stored
// creation time keeps them too).
bool getFileTimes(const QString& windowsPath, FileTimes* times);
// SetFileTime: an invalid QDateTime leaves that time alone. The creation
// time goes into user.SiHofCTime (silently not kept on a volume without
// extended attributes). Changing the last-write time does not set A.
bool setFileTimes(const QString& windowsPath, const QDateTime& creation,
                  const QDateTime& lastAccess, const QDateTime& lastWrite);
bool hostFileTimes(const QString& hostPath, FileTimes* times);

// What one look at an entry tells, as getFileAttributes, getFileTimes and
// pathState would tell it one call each.
struct Dateistatus {
    PathState state = PathState::Unknown;
    qint64 size = 0; // 0 for folders and dangling links
    FileTimes times; // creation stays invalid when it was not asked for
    quint32 attributes = INVALID_FILE_ATTRIBUTES;
    bool isFolder = false; // a link to a folder too
    bool isLink = false;   // the entry itself is a symbolic link
    // Whether the file (a link's target) has named streams, where its
    // extended attributes were listed; unknown otherwise.
    std::optional<bool> hasStreams;
};

// The calls above on a resolved path. They report through the result, not
// through lastError. An invalid path fails with its own error.

// One statx for anything but a link, and the read of the stored attributes.
// ok() only for an entry that exists and could be examined. A failure's
// state tells Missing (the only state that may lead to a copy back or a
// deletion) from Unknown, by pathState's rules; a link whose target cannot
// be examined for another reason than being gone fails with state Exists.
// mitErstellzeit false spares reading the stored creation time.
Ergebnis<Dateistatus> dateistatus(const WinPath& path, bool mitErstellzeit = true);
// The same for the entry as a listing shows it: a symbolic link is looked
// at as itself (its own size and times, FILE_ATTRIBUTE_REPARSE_POINT), never
// followed. For code that compares with findFilesForScan.
Ergebnis<Dateistatus> eintragsstatus(const WinPath& path, bool mitErstellzeit = true);
// Fails with INVALID_FILE_ATTRIBUTES as its value.
Ergebnis<quint32> getFileAttributes(const WinPath& path);
Ergebnis<void> setFileAttributes(const WinPath& path, quint32 attributes);
// ok() only for Exists: a missing path fails (ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND) with the value Missing, one that cannot be examined
// with the value Unknown.
Ergebnis<PathState> pathState(const WinPath& path);
Ergebnis<FileTimes> getFileTimes(const WinPath& path);
Ergebnis<void> setFileTimes(const WinPath& path, const QDateTime& creation,
                            const QDateTime& lastAccess, const QDateTime& lastWrite);

} // namespace platform
