#pragma once

#include "ergebnis.h"
#include "winpath.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform {

// An alternate data stream "path:name" is the extended attribute user.<name>.
// Names are looked up without regard to case, so a stream written by another
// system under another spelling is found and replaced, not doubled.

// False with ERROR_FILE_NOT_FOUND when the file has no such stream.
bool readStream(const QString& windowsPath, const QString& streamName, QByteArray* content);
bool writeStream(const QString& windowsPath, const QString& streamName, const QByteArray& content);
// True when the stream is gone afterwards (also when there was none).
bool deleteStream(const QString& windowsPath, const QString& streamName);
// The stream names, without the attributes that live in extended attributes
// too (user.DOSATTRIB, user.SiHofCTime, user.SiHofAClear).
QStringList listStreams(const QString& windowsPath);

// The calls above on a resolved path. They report through the result, not
// through lastError; an invalid path fails with its own error. A volume
// without streams lists none and deletes any (ok), reads none
// (ERROR_FILE_NOT_FOUND) and writes none (ERROR_NOT_SUPPORTED).
Ergebnis<QByteArray> readStream(const WinPath& path, const QString& streamName);
Ergebnis<void> writeStream(const WinPath& path, const QString& streamName,
                           const QByteArray& content);
Ergebnis<void> deleteStream(const WinPath& path, const QString& streamName);
Ergebnis<QStringList> listStreams(const WinPath& path);

} // namespace platform
