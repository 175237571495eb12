#include "pathmapping.h"

#include "drivetable.h"
#include "hostmapping.h"
#include "lasterror.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Drops empty and "." segments; ".." removes the previous one and stops at the root.
QStringList normalisedSegments(const QStringList& parts) {
    QStringList out;
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out << part;
    }
    return out;
}

QString hostPathUnder(const QString& folder, const QStringList& segments) {
    if (segments.isEmpty())
        return folder;
    return (folder == QLatin1String("/") ? QString() : folder) + u'/' + segments.join(u'/');
}

QString notFound() {
    setLastError(ERROR_PATH_NOT_FOUND);
    return {};
}

} // namespace

bool isBlindDestination(const QString& windowsPath) {
    if (windowsPath.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i)
        if (windowsPath[i] != u'\\' && windowsPath[i] != u'/')
            return false;
    return true;
}

namespace {

// "X:\a\b" with plain segments (no "/", no empty, "." or ".." segment),
// the form nearly every call brings: mapped without splitting.
bool plainDrivePath(const QString& p) {
    if (p.size() < 3 || p[1] != u':' || p[2] != u'\\' || !isAsciiLetter(p[0]))
        return false;
    const QChar* c = p.constData();
    const qsizetype n = p.size();
    qsizetype segmentStart = 3;
    for (qsizetype i = 3; i <= n; ++i) {
        if (i < n && c[i] != u'\\') {
            if (c[i] == u'/')
                return false;
            continue;
        }
        const qsizetype length = i - segmentStart;
        if (length == 0) {
            if (i != n || n != 3)
                return false; // "X:\\" inside, or a trailing "\"
        } else if (c[segmentStart] == u'.' &&
                   (length == 1 || (length == 2 && c[segmentStart + 1] == u'.'))) {
            return false;
        }
        segmentStart = i + 1;
    }
    return true;
}

} // namespace

namespace host {

bool mapWindowsPath(const QString& windowsPath, Mapping* out) {
    if (isBlindDestination(windowsPath))
        return false;
    if (plainDrivePath(windowsPath)) {
        const Drive* drive = driveTable().find(windowsPath);
        if (!drive)
            return false;
        out->drive = drive;
        out->windows = windowsPath;
        out->rootLength = 3;
        if (windowsPath.size() == 3) {
            out->host = drive->hostFolder;
            return true;
        }
        const bool atRoot = drive->hostFolder == QLatin1String("/");
        QString host;
        host.reserve(drive->hostFolder.size() + windowsPath.size());
        if (!atRoot)
            host += drive->hostFolder;
        host += QStringView(windowsPath).mid(2);
        for (qsizetype i = atRoot ? 0 : drive->hostFolder.size(); i < host.size(); ++i)
            if (host[i] == u'\\')
                host[i] = u'/';
        out->host = std::move(host);
        return true;
    }
    QString p = windowsPath;
    p.replace(u'/', u'\\');
    if (p.startsWith(QLatin1String("\\\\?\\UNC\\"), Qt::CaseInsensitive))
        p = QStringLiteral("\\\\") + p.mid(8);
    else if (p.startsWith(QLatin1String("\\\\?\\")))
        p = p.mid(4);

    QString root;
    QStringList rest;
    if (p.startsWith(QLatin1String("\\\\"))) {
        const QStringList parts = p.mid(2).split(u'\\');
        if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty())
            return false;
        root = QStringLiteral("\\\\") + parts[0] + u'\\' + parts[1];
        rest = parts.mid(2);
    } else if (p.size() >= 2 && isAsciiLetter(p[0]) && p[1] == u':' &&
               (p.size() == 2 || p[2] == u'\\')) {
        root = p.left(2);
        rest = p.mid(2).split(u'\\');
    } else {
        return false; // relative, or "C:x" relative to a drive's current folder
    }
    const Drive* drive = driveTable().find(p);
    if (!drive)
        return false;
    const QStringList segments = normalisedSegments(rest);
    out->drive = drive;
    out->host = hostPathUnder(drive->hostFolder, segments);
    out->windows = root + u'\\' + segments.join(u'\\');
    out->rootLength = root.size() + 1;
    return true;
}

} // namespace host

QString toHostPath(const QString& windowsPath) {
    host::Mapping mapping;
    if (!host::mapWindowsPath(windowsPath, &mapping))
        return notFound();
    return mapping.host;
}

QString toWindowsPath(const QString& hostPath) {
    if (!hostPath.startsWith(u'/'))
        return notFound();
    const QString path =
        hostPathUnder(QStringLiteral("/"), normalisedSegments(hostPath.split(u'/')));
    const Drive* drive = driveTable().findByHostPath(path);
    if (!drive)
        return notFound();
    QString rest = drive->hostFolder == QLatin1String("/") ? path.mid(1)
                                                           : path.mid(drive->hostFolder.size() + 1);
    rest.replace(u'/', u'\\');
    return drive->root + u'\\' + rest;
}

namespace {

// "~" and "~/..." are the user's home, as a shell reads them.
QString absoluteHostPath(const QString& text) {
    if (text == u'~' || text.startsWith(QLatin1String("~/")))
        return QDir::homePath() + text.mid(1);
    if (text.startsWith(u'/') && !text.startsWith(QLatin1String("//")))
        return text;
    return {};
}

} // namespace

WindowsForm windowsFormOfHostPath(const QString& text) {
    const QString host = absoluteHostPath(text);
    if (host.isEmpty())
        return {HostPathForm::NotHostPath, text};
    QString windows = toWindowsPath(host);
    if (windows.isEmpty())
        return {HostPathForm::OnNoDrive, text};
    if ((host.endsWith(u'/') || text == u'~') && !windows.endsWith(u'\\'))
        windows += u'\\';
    return {HostPathForm::Mapped, windows};
}

QString hostArgumentToWindows(const QString& argument) {
    const QString& a = argument;
    if (a.isEmpty() || a.startsWith(u'\\') ||
        (a.size() >= 2 && isAsciiLetter(a[0]) && a[1] == u':'))
        return a; // already a Windows path
    // "/B" and its kind are switches, not the host's top folders.
    if (a.startsWith(u'/') && !a.mid(1).contains(u'/') && !QFileInfo::exists(a))
        return a;
    QString host = a;
    // A relative name counts from the working folder when it leads somewhere
    // ("Woche.dsd" beside the shell); otherwise it is left to the program
    // (a bare control file name is looked for in its own folder).
    if (absoluteHostPath(a).isEmpty()) {
        if (!a.startsWith(QLatin1String("./")) && !a.startsWith(QLatin1String("../")) &&
            !QFileInfo::exists(a))
            return a;
        host = QDir::current().absoluteFilePath(a);
    }
    const WindowsForm form = windowsFormOfHostPath(host);
    return form.form == HostPathForm::Mapped ? form.path : a;
}

QString hostPathText(const WinPath& path) {
    return path.isValid() ? toHostPath(path.windows()) : QString();
}

QString resolvedHostPath(const WinPath& path) {
    if (!path.isValid())
        return {};
    QString teil = QDir::cleanPath(hostPathText(path));
    if (teil.isEmpty())
        return {};
    QString rest;
    while (true) {
        const QString canonical = QFileInfo(teil).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + rest);
        const qsizetype p = teil.lastIndexOf(u'/');
        if (p < 0)
            return QDir::cleanPath(teil + rest);
        rest = teil.mid(p) + rest;
        teil = p == 0 ? QStringLiteral("/") : teil.left(p);
    }
}

bool leadsToHostFile(const WinPath& path, const QString& hostFile) {
    const QString host = hostPathText(path);
    if (host.isEmpty())
        return false;
    const QString canonical = QFileInfo(host).canonicalFilePath();
    return canonical == QFileInfo(hostFile).canonicalFilePath();
}

} // namespace platform
