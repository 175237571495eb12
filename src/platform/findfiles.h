#pragma once

#include "fileattributes.h"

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
// Symbolic links to folders are listed as plain entries without the directory
// bit and are never entered; FIFOs, sockets and devices are skipped.
// A symbolic link to a file is listed with the file's data. The result is
// sorted by name without regard to case, as NTFS lists a folder.
// Returns false when the folder cannot be read, also when reading breaks off
// midway (lastError says why); an empty result with true means the folder
// holds nothing that matches.
bool findFiles(const QString& windowsPattern, quint32 attributeMask, QList<FindData>* result);

// Mask matching of one file name as FindFirstFile does it (case-insensitive).
bool nameMatchesMask(const QString& name, const QString& mask);

} // namespace platform
