#include "pathmapping.h"

#include "drivetable.h"
#include "hostmapping.h"
#include "lasterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace platform {

namespace {

// The ASCII codes a Windows name cannot hold ("/" never comes in a name).
constexpr std::array<bool, 128> kReservedAscii = [] {
    std::array<bool, 128> table{};
    for (int c = 0; c < 32; ++c)
        table[c] = true;
    for (const char c : {'\\', ':', '*', '?', '"', '<', '>', '|'})
        table[uchar(c)] = true;
    return table;
}();

bool standsForByte(char16_t c, uchar* byte) {
    if (c > kReservedCharBase && c < kReservedCharBase + 0x80 &&
        kReservedAscii[c - kReservedCharBase]) {
        *byte = uchar(c - kReservedCharBase);
        return true;
    }
    if (c >= kRawByteBase + 0x80 && c < kRawByteBase + 0x100) {
        *byte = uchar(c - kRawByteBase);
        return true;
    }
    return false;
}

// The length of the well-formed UTF-8 sequence at p (whose first byte is
// not ASCII) and its code point; 0 for anything else: a stray continuation
// byte, a cut sequence, an overlong form, a surrogate, beyond U+10FFFF.
int utf8Sequence(const uchar* p, const uchar* end, char32_t* code) {
    const uchar lead = p[0];
    int length;
    char32_t c;
    char32_t least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (p[i] & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *code = c;
    return length;
}

} // namespace

QString windowsName(QByteArrayView hostName) {
    const uchar* p = reinterpret_cast<const uchar*>(hostName.data());
    const qsizetype n = hostName.size();
    qsizetype i = 0;
    while (i < n && p[i] < 0x80 && !kReservedAscii[p[i]])
        ++i;
    if (i == n)
        return QString::fromLatin1(hostName.data(), n);
    QString out;
    out.reserve(n);
    out.append(QLatin1StringView(hostName.data(), i));
    const uchar* end = p + n;
    while (i < n) {
        const uchar b = p[i];
        if (b < 0x80) {
            out.append(QChar(kReservedAscii[b] ? char16_t(kReservedCharBase + b) : char16_t(b)));
            ++i;
            continue;
        }
        char32_t code = 0;
        const int length = utf8Sequence(p + i, end, &code);
        if (length == 0) {
            out.append(QChar(char16_t(kRawByteBase + b)));
            ++i;
            continue;
        }
        if (code >= kReservedCharBase && code < kRawByteBase + 0x100) {
            // Taken literally it would read back as a byte of its own.
            for (int k = 0; k < length; ++k)
                out.append(QChar(char16_t(kRawByteBase + p[i + k])));
        } else if (code >= 0x10000) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(char16_t(code)));
        }
        i += length;
    }
    return out;
}

QByteArray hostName(QStringView windowsName) {
    const char16_t* c = windowsName.utf16();
    const qsizetype n = windowsName.size();
    qsizetype i = 0;
    while (i < n && (c[i] < kReservedCharBase || c[i] >= kRawByteBase + 0x100))
        ++i;
    if (i == n)
        return windowsName.toUtf8();
    QByteArray out = windowsName.left(i).toUtf8();
    qsizetype start = i;
    for (; i < n; ++i) {
        uchar byte = 0;
        if (!standsForByte(c[i], &byte))
            continue;
        out += windowsName.sliced(start, i - start).toUtf8();
        out += char(byte);
        start = i + 1;
    }
    out += windowsName.sliced(start).toUtf8();
    return out;
}

namespace host {

QByteArray encode(const QString& hostPath) {
    return hostName(hostPath);
}

} // namespace host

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
    // As text the host's own characters, not the ones that stand for them.
    return QFile::decodeName(host::encode(mapping.host));
}

namespace {

enum class Namensform { Abgebildet, Wortlaut };

// Names of real files take their lossless Windows form; a path the user typed
// keeps its characters as typed, so that "*" and "?" stay wildcards.
QString windowsPathOf(const QString& hostPath, Namensform form) {
    if (!hostPath.startsWith(u'/'))
        return notFound();
    const QString path =
        hostPathUnder(QStringLiteral("/"), normalisedSegments(hostPath.split(u'/')));
    const Drive* drive = driveTable().findByHostPath(path);
    if (!drive)
        return notFound();
    const QString hostRest = drive->hostFolder == QLatin1String("/")
                                 ? path.mid(1)
                                 : path.mid(drive->hostFolder.size() + 1);
    QString rest =
        form == Namensform::Abgebildet ? windowsName(QFile::encodeName(hostRest)) : hostRest;
    rest.replace(u'/', u'\\');
    return drive->root + u'\\' + rest;
}

} // namespace

QString toWindowsPath(const QString& hostPath) {
    return windowsPathOf(hostPath, Namensform::Abgebildet);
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
    QString windows = windowsPathOf(host, Namensform::Wortlaut);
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
    return path.isValid() ? QFile::decodeName(path.host()) : QString();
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
