#pragma once

#include "ergebnis.h"
#include "fileattributes.h"
#include "winpath.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace platform {

struct FindData {
    QString name; // file name only
    quint32 attributes = 0;
    qint64 size = 0;      // 0 for folders
    QDateTime creation;   // UTC
    QDateTime lastAccess; // UTC
    QDateTime lastWrite;  // UTC
};

// FindFirstFile/FindNextFile with an attribute mask: "C:\Daten\*.txt" lists
// the entries of C:\Daten whose names match the mask ("*" and "?", "*.*"
// matches names without extension too). An entry is listed when its hidden,
// system and directory bits are all contained in attributeMask; entries
// without those bits are always listed. "." and ".." are never listed.
// A symbolic link is listed as itself with FILE_ATTRIBUTE_REPARSE_POINT,
// never with the directory bit, whatever it points to and whether its target
// exists: its size is the length of its target text, its times its own.
// FIFOs, sockets and devices are skipped. The result is
// sorted by name without regard to case, as NTFS lists a folder.
// Returns false when the folder cannot be read, also when reading breaks off
// midway (lastError says why); an empty result with true means the folder
// holds nothing that matches.
bool findFiles(const QString& windowsPattern, quint32 attributeMask, QList<FindData>* result);

// The listing of a backup's walk, with as few calls a file as can be: files
// are kept as findFiles keeps them with fileMask, folders as with
// folderMask. Extended attributes are read only for entries whose mask
// leaves hidden or system entries out, so FindData::attributes holds R, D
// and the hidden bit of a dot name, and stored bits only where they were
// needed; FindData::creation is the birth or last-write time (a copy keeps
// the creation time in an attribute that would cost a call a file).
bool findFilesForScan(const QString& windowsPattern, quint32 fileMask, quint32 folderMask,
                      QList<FindData>* result);

// The same for the entries of a resolved folder whose names match mask; it
// reports through the result, not through lastError.
Ergebnis<QList<FindData>> findFilesForScan(const WinPath& folder, const QString& mask,
                                           quint32 fileMask, quint32 folderMask);

// Mask matching of one file name as FindFirstFile does it (case-insensitive).
bool nameMatchesMask(const QString& name, const QString& mask);

} // namespace platform
