#include "namedstreams.h"

#include "hostfiles.h"
#include "lasterror.h"
#include "volumes.h"

#include <cerrno>
#include <cstring>

namespace platform {

using namespace host;

namespace {

// Where attributes and the creation time live: they are not streams.
bool isAttributeStorage(const QByteArray& xattrName) {
    return xattrName == kDosAttribXattr || xattrName == kCreationXattr ||
           xattrName == kArchiveStampXattr;
}

bool validName(const QString& name) {
    if (name.isEmpty() || name.contains(u':') || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QChar(u'\0')))
        return false;
    for (const char* storage : {kDosAttribXattr, kCreationXattr, kArchiveStampXattr})
        if (name.compare(QLatin1String(storage + std::strlen(kUserPrefix)), Qt::CaseInsensitive) ==
            0)
            return false;
    return true;
}

QString streamNameOf(const QByteArray& xattrName) {
    if (!xattrName.startsWith(kUserPrefix) || isAttributeStorage(xattrName))
        return QString();
    return QString::fromUtf8(xattrName.mid(qsizetype(std::strlen(kUserPrefix))));
}

// Every spelling of the stream on the file, the exact one first.
Ergebnis<QList<QByteArray>> spellingsOf(const WinPath& path, const QString& streamName) {
    QList<QByteArray> names;
    if (const int e = listXattrs(path.host().constData(), true, &names); e != 0)
        return fehlerAmPfad(e, path.host(), path.drive());
    QList<QByteArray> spellings;
    for (const QByteArray& n : names) {
        const QString s = streamNameOf(n);
        if (s.isEmpty() || s.compare(streamName, Qt::CaseInsensitive) != 0)
            continue;
        if (s == streamName)
            spellings.prepend(n);
        else
            spellings.append(n);
    }
    return spellings;
}

} // namespace

Ergebnis<QByteArray> readStream(const WinPath& path, const QString& streamName) {
    if (!path.isValid())
        return notResolved(path);
    if (!validName(streamName))
        return Fehler{ERROR_INVALID_NAME};
    if (!path.streamsPossible())
        return Fehler{ERROR_FILE_NOT_FOUND};
    const Ergebnis<QList<QByteArray>> spellings = spellingsOf(path, streamName);
    if (!spellings.ok())
        return spellings.fehler();
    if (spellings.value().isEmpty())
        return Fehler{ERROR_FILE_NOT_FOUND};
    QByteArray content;
    if (const int e = getXattr(path.host().constData(), spellings.value().first().constData(), true,
                               &content);
        e != 0)
        return e == ENODATA ? Fehler{ERROR_FILE_NOT_FOUND, e} : fehlerAusErrno(e);
    return content;
}

bool readStream(const QString& windowsPath, const QString& streamName, QByteArray* content) {
    const Ergebnis<QByteArray> result = readStream(WinPath::fromWindows(windowsPath), streamName);
    if (!toLastError(result))
        return false;
    *content = result.value();
    return true;
}

// As on NTFS, writing "datei:abc" to a file that has "ABC" writes into "ABC":
// the spelling that is there stays. One setxattr replaces the value as a
// whole, so a failed write leaves the old content.
Ergebnis<void> writeStream(const WinPath& path, const QString& streamName,
                           const QByteArray& content) {
    if (!path.isValid())
        return notResolved(path);
    if (!validName(streamName))
        return Fehler{ERROR_INVALID_NAME};
    if (!path.streamsPossible())
        return Fehler{ERROR_NOT_SUPPORTED};
    const Ergebnis<QList<QByteArray>> found = spellingsOf(path, streamName);
    if (!found.ok())
        return found.fehler();
    const QList<QByteArray>& spellings = found.value();
    const QByteArray& host = path.host();
    const QByteArray target =
        spellings.isEmpty() ? kUserPrefix + streamName.toUtf8() : spellings.first();
    if (const int e = setXattr(host.constData(), target.constData(), content); e != 0)
        return fehlerAusErrno(e);
    // A second spelling would make reads depend on listing order.
    for (qsizetype i = 1; i < spellings.size(); ++i)
        if (const int e = removeXattr(host.constData(), spellings[i].constData());
            e != 0 && e != ENODATA)
            return fehlerAusErrno(e);
    return {};
}

bool writeStream(const QString& windowsPath, const QString& streamName, const QByteArray& content) {
    return toLastError(writeStream(WinPath::fromWindows(windowsPath), streamName, content));
}

Ergebnis<void> deleteStream(const WinPath& path, const QString& streamName) {
    if (!path.isValid())
        return notResolved(path);
    if (!validName(streamName))
        return Fehler{ERROR_INVALID_NAME};
    if (!path.streamsPossible())
        return {}; // such a volume holds no streams
    const Ergebnis<QList<QByteArray>> spellings = spellingsOf(path, streamName);
    if (!spellings.ok())
        return spellings.fehler();
    for (const QByteArray& n : spellings.value())
        if (const int e = removeXattr(path.host().constData(), n.constData());
            e != 0 && e != ENODATA)
            return fehlerAusErrno(e);
    return {};
}

bool deleteStream(const QString& windowsPath, const QString& streamName) {
    return toLastError(deleteStream(WinPath::fromWindows(windowsPath), streamName));
}

Ergebnis<QStringList> listStreams(const WinPath& path) {
    if (!path.isValid())
        return notResolved(path);
    if (!path.streamsPossible())
        return QStringList();
    QList<QByteArray> names;
    if (const int e = listXattrs(path.host().constData(), true, &names); e != 0)
        return fehlerAmPfad(e, path.host(), path.drive());
    QStringList streams;
    for (const QByteArray& n : names)
        if (const QString s = streamNameOf(n); !s.isEmpty())
            streams << s;
    return streams;
}

QStringList listStreams(const QString& windowsPath) {
    const Ergebnis<QStringList> result = listStreams(WinPath::fromWindows(windowsPath));
    toLastError(result);
    return result.value();
}

} // namespace platform
