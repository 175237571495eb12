#pragma once

#include "ergebnis.h"
#include "winpath.h"

#include <QByteArrayView>
#include <QString>

#include <functional>

namespace platform {

// Everything here takes Windows paths and sets lastError on failure.

// CopyFile for regular files and symbolic links. A link is copied as a link
// with its target text unchanged and its own times, never followed; a
// destination that keeps no links (FAT) refuses it with ERROR_NOT_SUPPORTED.
// A regular file keeps its holes (a sparse file stays sparse). The copy is
// written unnamed or under a temporary name in the destination folder, gets
// the source's times, mode and every user.* extended attribute, and takes the
// destination's name only when complete. A failed
// copy leaves neither a partial destination nor the temporary file, and an
// existing destination stays as it was. As CopyFile, it fails with
// ERROR_ACCESS_DENIED on a read-only destination and with ERROR_FILE_EXISTS on
// an existing one when failIfExists. On a volume without extended attributes
// the copy goes without them. A file-size limit (RLIMIT_FSIZE) makes the copy
// fail with ERROR_FILE_TOO_LARGE instead of ending the process.
// durable: the copy is flushed to disk before it is renamed (for moves, where
// the source is deleted afterwards).
// keepCreationTime: the copy gets the source's creation time, which CopyFile
// itself does not carry (as RestoreCreationDate does after a copy).
bool copyFile(const QString& source, const QString& destination, bool failIfExists,
              bool durable = false, bool keepCreationTime = false);

// MoveFile: never replaces an existing destination (ERROR_ALREADY_EXISTS).
// Across volumes: copy (durable), then delete the source; a symbolic link is
// moved as a link, a folder not at all.
bool moveFile(const QString& source, const QString& destination);

// DeleteFile: fails on a read-only file, as on Windows.
bool deleteFile(const QString& path);

// The recycle bin: the user's freedesktop trash ($XDG_DATA_HOME/Trash, else
// ~/.local/share/Trash, created when missing) when the file is on its
// volume, else the volume's own (.Trash/<uid> or .Trash-<uid> at the top of
// its mount). Only ever a rename into files/ with its info/ entry: when that
// cannot be done the deletion fails and the file stays where it was.
bool moveToTrash(const QString& path);

// RemoveDirectory: the folder must be empty.
bool removeDirectory(const QString& path);

// CreateDirectory with every missing parent; true when the folder exists
// afterwards. Fails with ERROR_NOT_READY when the drive's own folder is
// missing (a medium not connected) instead of creating it.
bool createDirectories(const QString& path);

// Deletes a folder with everything in it, read-only files too (or moves it to
// the trash). Never follows a symbolic link: a link is removed as a link.
// Never enters another mount inside the tree, and refuses a drive's root.
// Goes on past a failure and reports the first one.
bool deleteTree(const QString& path, bool toTrash);

// Flushes the file system that holds the path (syncfs), at the end of a backup job.
bool syncVolume(const QString& path);

// copyFile writes unnamed where the file system allows it (the copy gets its
// name when complete) and otherwise into ".<name>.SiHof-XXXXXX" next to the
// destination; a replacement passes through that name for a moment before
// it is renamed over the old file. Only a crash leaves such a file behind;
// this tells those leftovers from the user's files.
bool isTemporaryCopyName(const QString& name);

// Removes such a leftover, read-only or not: only a regular file whose name
// isTemporaryCopyName accepts (ERROR_ACCESS_DENIED for anything else), so a
// user's file can never be taken for one.
Ergebnis<void> removeTemporaryCopy(const WinPath& path);
// Which file a path names and how it was: the inode on its device, the size
// and the last write to the nanosecond. Two equal identities are the same
// file, unchanged (as far as a file system tells without reading it).
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 writeSeconds = 0;
    long writeNanoseconds = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// The identity of what the path names now (a link followed when follow).
Ergebnis<FileIdentity> fileIdentity(const WinPath& path, bool follow = true);

// The calls above on resolved paths. They report through the result, not
// through lastError; an invalid path fails with its own error.
// copiedSource: the source as the copy found it when it opened the file,
// for a move that deletes the source only while it is still that file.
Ergebnis<void> copyFile(const WinPath& source, const WinPath& destination, bool failIfExists,
                        bool durable = false, bool keepCreationTime = false,
                        FileIdentity* copiedSource = nullptr);
Ergebnis<void> moveFile(const WinPath& source, const WinPath& destination);
Ergebnis<void> deleteFile(const WinPath& path);
Ergebnis<void> createDirectories(const WinPath& path);
Ergebnis<void> moveToTrash(const WinPath& path);
Ergebnis<void> deleteTree(const WinPath& path, bool toTrash);

// The target text of a symbolic link, byte for byte; fails for anything else.
Ergebnis<QByteArray> linkTarget(const WinPath& path);

// Saves a file of the user's: the bytes go into a temporary file in the same
// folder, every write checked, flushed to disk (fsync) and closed with its
// result checked; only then is it renamed over the old file, whose mode
// (and owner, where allowed) it takes. Any failure removes the temporary
// file and keeps the old one. A link is followed; a folder, FIFO or device
// under the name is refused. A file-size limit fails with
// ERROR_FILE_TOO_LARGE instead of ending the process.
Ergebnis<void> saveFile(const WinPath& path, QByteArrayView bytes);

// Appends to an existing regular file (a log, which grows line by line and
// needs no temporary file). Every byte is written unless a write fails; the
// value tells how many reached the file, on failure too, so the caller can
// go on from there. durable: flushed to disk (fdatasync) before it returns.
// A file-size limit fails with ERROR_FILE_TOO_LARGE instead of ending the
// process.
Ergebnis<qint64> appendToFile(const WinPath& path, QByteArrayView bytes, bool durable);

// The size of a regular file (a link followed); fails for anything else.
Ergebnis<qint64> fileSize(const WinPath& path);

// Reads a regular file from start to end in blocks of blockSize bytes and
// hands each to block; block returns false to stop (Stopped). Nothing keeps
// other programs from writing meanwhile (Windows would deny them), so a
// change of size or last-write time while it was read is told afterwards
// (ChangedMeanwhile). Fails when the file cannot be opened or read, and for
// a folder (ERROR_ACCESS_DENIED from EISDIR) or another kind of entry.
enum class BlockRead { Complete, Stopped, ChangedMeanwhile };
Ergebnis<BlockRead> readInBlocks(const WinPath& path, qsizetype blockSize,
                                 const std::function<bool(QByteArrayView)>& block);

// Whether two regular files hold the same bytes, read side by side (links
// followed); fails when either cannot be opened or read.
Ergebnis<bool> sameContent(const WinPath& a, const WinPath& b);

// Makes a folder with its missing parents and gives it the mode (and,
// where allowed, the owner) of model, a folder elsewhere. A folder already
// there is left as it is.
Ergebnis<void> createFolderAs(const WinPath& folder, const WinPath& model);

// Flushes one file's content and metadata to disk (fsync).
Ergebnis<void> flushFile(const WinPath& path);

// Whether new files can be made in the folder: a file named prefix, a
// random part and ".Flag" is created (never one that exists) and removed.
bool folderAcceptsNewFiles(const WinPath& folder, const QString& prefix);

} // namespace platform
