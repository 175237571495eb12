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
bool spellingsOf(const QByteArray& host, const QString& windowsPath, const QString& streamName,
                 QList<QByteArray>* spellings) {
    QList<QByteArray> names;
    if (const int e = listXattrs(host.constData(), true, &names); e != 0)
        return failOnPath(e, host, windowsPath);
    spellings->clear();
    for (const QByteArray& n : names) {
        const QString s = streamNameOf(n);
        if (s.isEmpty() || s.compare(streamName, Qt::CaseInsensitive) != 0)
            continue;
        if (s == streamName)
            spellings->prepend(n);
        else
            spellings->append(n);
    }
    return true;
}

} // namespace

bool readStream(const QString& windowsPath, const QString& streamName, QByteArray* content) {
    QByteArray host;
    if (!resolve(windowsPath, &host))
        return false;
    if (!validName(streamName))
        return failWith(ERROR_INVALID_NAME);
    if (!streamsPossible(windowsPath))
        return failWith(ERROR_FILE_NOT_FOUND);
    QList<QByteArray> spellings;
    if (!spellingsOf(host, windowsPath, streamName, &spellings))
        return false;
    if (spellings.isEmpty())
        return failWith(ERROR_FILE_NOT_FOUND);
    if (const int e = getXattr(host.constData(), spellings.first().constData(), true, content);
        e != 0)
        return e == ENODATA ? failWith(ERROR_FILE_NOT_FOUND, e) : fail(e);
    return true;
}

// As on NTFS, writing "datei:abc" to a file that has "ABC" writes into "ABC":
// the spelling that is there stays. One setxattr replaces the value as a
// whole, so a failed write leaves the old content.
bool writeStream(const QString& windowsPath, const QString& streamName, const QByteArray& content) {
    QByteArray host;
    if (!resolve(windowsPath, &host))
        return false;
    if (!validName(streamName))
        return failWith(ERROR_INVALID_NAME);
    if (!streamsPossible(windowsPath))
        return failWith(ERROR_NOT_SUPPORTED);
    QList<QByteArray> spellings;
    if (!spellingsOf(host, windowsPath, streamName, &spellings))
        return false;
    const QByteArray target =
        spellings.isEmpty() ? kUserPrefix + streamName.toUtf8() : spellings.first();
    if (const int e = setXattr(host.constData(), target.constData(), content); e != 0)
        return fail(e);
    // A second spelling would make reads depend on listing order.
    for (qsizetype i = 1; i < spellings.size(); ++i)
        if (const int e = removeXattr(host.constData(), spellings[i].constData());
            e != 0 && e != ENODATA)
            return fail(e);
    return true;
}

bool deleteStream(const QString& windowsPath, const QString& streamName) {
    QByteArray host;
    if (!resolve(windowsPath, &host))
        return false;
    if (!validName(streamName))
        return failWith(ERROR_INVALID_NAME);
    if (!streamsPossible(windowsPath))
        return true; // such a volume holds no streams
    QList<QByteArray> spellings;
    if (!spellingsOf(host, windowsPath, streamName, &spellings))
        return false;
    for (const QByteArray& n : spellings)
        if (const int e = removeXattr(host.constData(), n.constData()); e != 0 && e != ENODATA)
            return fail(e);
    return true;
}

QStringList listStreams(const QString& windowsPath) {
    QByteArray host;
    if (!resolve(windowsPath, &host) || !streamsPossible(windowsPath))
        return {};
    QList<QByteArray> names;
    if (const int e = listXattrs(host.constData(), true, &names); e != 0) {
        failOnPath(e, host, windowsPath);
        return {};
    }
    QStringList streams;
    for (const QByteArray& n : names)
        if (const QString s = streamNameOf(n); !s.isEmpty())
            streams << s;
    return streams;
}

} // namespace platform
