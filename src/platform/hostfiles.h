#pragma once

// Low-level helpers on host paths for the file stand-ins (attributes, find,
// operations, streams). Private to src/platform: nothing outside includes it.

#include "ergebnis.h"
#include "hostmapping.h"
#include "winpath.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

namespace platform::host {

// Where the Windows attributes and times live that the host has no place for.
inline constexpr char kDosAttribXattr[] = "user.DOSATTRIB";
inline constexpr char kCreationXattr[] = "user.SiHofCTime";
// The last-write time at which the archive bit was cleared; see attributesOf().
inline constexpr char kArchiveStampXattr[] = "user.SiHofAClear";
inline constexpr char kUserPrefix[] = "user.";

// The Windows path as bytes for the system calls; false with
// ERROR_PATH_NOT_FOUND when no drive holds it.
bool resolve(const QString& windowsPath, QByteArray* hostPath);

// Sets lastError and returns false, so "return fail(errno);" reads naturally.
bool fail(int errnoValue);
bool failWith(int windowsCode, int errnoValue = 0);
// For an error on a path: ENOENT/ENOTDIR become ERROR_NOT_READY when the
// drive's own folder is gone (a medium not connected), ERROR_PATH_NOT_FOUND
// when the containing folder is missing, else ERROR_FILE_NOT_FOUND.
// drive nullptr: a host path outside every drive, never "not ready".
Fehler fehlerAmPfad(int errnoValue, const QByteArray& hostPath, const Drive* drive);
// The same through lastError; an empty windowsPath stands for no drive.
bool failOnPath(int errnoValue, const QByteArray& hostPath, const QString& windowsPath);
// True when the drive's host folder does not exist (or there is no drive).
bool driveFolderMissing(const Drive* drive);
bool driveFolderMissing(const QString& windowsPath);

// Why a WinPath could not be used (it did not resolve).
inline Fehler notResolved(const WinPath& path) {
    return {path.error(), 0};
}

// For the calls that still report through lastError: hands a failure on
// there and returns ok().
template <typename T> bool toLastError(const Ergebnis<T>& result) {
    if (!result.ok())
        setLastError(result.code(), result.errnoValue());
    return result.ok();
}

// Extended attributes. The functions return 0 or the errno value.
// follow = false works on a symbolic link itself (l* calls).
int listXattrs(const char* path, bool follow, QList<QByteArray>* names);
int listXattrs(int fd, QList<QByteArray>* names);
int getXattr(const char* path, const char* name, bool follow, QByteArray* value);
int getXattr(int fd, const char* name, QByteArray* value);
int setXattr(const char* path, const char* name, const QByteArray& value);
int setXattr(int fd, const char* name, const QByteArray& value);
int removeXattr(const char* path, const char* name);

// The text forms of the stored values (see hostfiles.cpp for the formats).
bool parseDosAttrib(const QByteArray& value, quint32* bits);
QByteArray formatDosAttrib(quint32 bits);
bool parseTimestamp(const QByteArray& value, timespec* time);
QByteArray formatTimestamp(const timespec& time);

QDateTime toDateTime(const timespec& time);
// Milliseconds of a valid QDateTime as a timespec.
timespec toTimespec(const QDateTime& time);
bool sameTime(const timespec& a, const timespec& b);

struct Status {
    mode_t mode = 0;
    qint64 size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    timespec access{};
    timespec write{};
    timespec change{};
    timespec birth{};
    bool hasBirth = false;
    uid_t owner = 0;
    gid_t group = 0;
};
// statx relative to dirFd (AT_FDCWD for absolute paths); 0 or errno.
int statPath(int dirFd, const char* path, bool follow, Status* status);
// statx of an open file; 0 or errno.
int statFd(int fd, Status* status);

// What the extended attributes hold about attributes and creation time.
struct Stored {
    bool hasDos = false;
    quint32 dos = 0;
    bool hasCreation = false;
    timespec creation{};
    bool hasArchiveStamp = false;
    timespec archiveStamp{};
    // Another user attribute: a named stream, which readStream reads.
    bool hasStreams = false;
};
// One llistxattr for a file without extended attributes (the usual case on
// Linux), a getxattr per stored value otherwise. A value that cannot be read
// or parsed counts as absent. Returns 0 or the errno of llistxattr.
// withCreation false leaves the creation time unread (hasCreation false).
int readStored(const char* path, bool follow, Stored* stored, bool withCreation = true);

// The Windows attribute bits of an entry (dotName: its name starts with ".").
quint32 attributesOf(const Status& status, bool dotName, const Stored& stored);
// Creation time: stored, else birth, else last write.
timespec creationOf(const Status& status, const Stored& stored);

// The one writer of the user's files (see saveFile in fileoperations.h) on
// a host path; executable adds the execute bits wherever reading is allowed.
Ergebnis<void> saveFile(const QByteArray& hostPath, QByteArrayView bytes, bool executable = false);

// Last path component of a Windows or host path ("" for a drive root).
QString lastComponent(const QString& path);

} // namespace platform::host
