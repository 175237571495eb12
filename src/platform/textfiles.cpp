#include "textfiles.h"

#include "fileoperations.h"
#include "hostfiles.h"
#include "lasterror.h"
#include "pathmapping.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned ones map to the C1
// control of the same number, as the system's own conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int cp1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

bool hasNonAscii(const QByteArray& bytes) {
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return true;
    return false;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int follow = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            follow = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + follow >= n)
            return false;
        for (int k = 1; k <= follow; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += follow + 1;
    }
    return true;
}

} // namespace

bool fitsWindows1252(const QString& text) {
    for (QChar c : text)
        if (cp1252Byte(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray toWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = cp1252Byte(c.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return out;
}

QStringList splitLines(const QString& text, bool* endsWithLineBreak) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (endsWithLineBreak)
        *endsWithLineBreak = start == n;
    if (start < n)
        lines << text.mid(start);
    return lines;
}

TextFileContent decodeText(const QByteArray& bytes) {
    TextFileContent content;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        content.encoding = TextEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        content.encoding = TextEncoding::Utf16LE;
        QStringDecoder d(QStringDecoder::Utf16LE);
        text = d.decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        content.encoding = TextEncoding::Utf16BE;
        QStringDecoder d(QStringDecoder::Utf16BE);
        text = d.decode(bytes.mid(2));
    } else if (hasNonAscii(bytes) && isValidUtf8(bytes)) {
        content.encoding = TextEncoding::Utf8;
        text = QString::fromUtf8(bytes);
    } else {
        content.encoding = TextEncoding::Windows1252;
        text = fromWindows1252(bytes);
    }
    // A doubled byte-order mark (an editor adding its own to a file that had
    // one) would otherwise lose one more mark on every load and save, and
    // the first job line would carry an invisible character.
    qsizetype marken = 0;
    while (marken < text.size() && text.at(marken) == QChar(0xFEFF))
        ++marken;
    text.remove(0, marken);
    content.lines = splitLines(text, &content.endsWithLineBreak);
    return content;
}

QByteArray encodeText(const TextFileContent& content) {
    QString text = content.lines.join(QStringLiteral("\r\n"));
    if (content.endsWithLineBreak && !content.lines.isEmpty())
        text += QStringLiteral("\r\n");
    switch (content.encoding) {
    case TextEncoding::Windows1252:
        if (fitsWindows1252(text))
            return toWindows1252(text);
        return text.toUtf8();
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE: {
        QStringEncoder e(QStringEncoder::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(e.encode(text));
    }
    case TextEncoding::Utf16BE: {
        QStringEncoder e(QStringEncoder::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(e.encode(text));
    }
    }
    return {};
}

namespace {

// Only a regular file is read: opening a FIFO waits for a writer, a device
// may never end (/dev/zero) and a folder has no text. O_NONBLOCK keeps the
// open itself from waiting when a FIFO took the file's place after the check.
Ergebnis<TextFileContent> readHost(const QByteArray& hostPath) {
    struct stat st {};
    if (::stat(hostPath.constData(), &st) != 0)
        return fehlerAusErrno(errno);
    if (!S_ISREG(st.st_mode))
        return Fehler{ERROR_ACCESS_DENIED, S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    const int fd = ::open(hostPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return fehlerAusErrno(errno);
    QByteArray bytes;
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else
        bytes.reserve(qsizetype(st.st_size));
    char block[65536];
    while (error == 0) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno != EINTR)
                error = errno;
            continue;
        }
        bytes.append(block, n);
    }
    ::close(fd);
    if (error != 0)
        return error == EINVAL ? Fehler{ERROR_ACCESS_DENIED, EINVAL} : fehlerAusErrno(error);
    return decodeText(bytes);
}

// QSaveFile is not used: on a full disk its commit reported success and
// renamed an empty file over the old one.
Ergebnis<void> writeHost(const QString& hostPath, const TextFileContent& content) {
    return host::saveFile(host::encode(hostPath), encodeText(content));
}

bool toContent(const Ergebnis<TextFileContent>& result, TextFileContent* content) {
    if (!host::toLastError(result))
        return false;
    *content = result.value();
    return true;
}

} // namespace

Ergebnis<TextFileContent> readTextFile(const WinPath& path) {
    if (!path.isValid())
        return host::notResolved(path);
    return readHost(path.host());
}

bool readTextFileHost(const QString& hostPath, TextFileContent* content) {
    return toContent(readHost(host::encode(hostPath)), content);
}

bool readTextFile(const QString& windowsPath, TextFileContent* content) {
    return toContent(readTextFile(WinPath::fromWindows(windowsPath)), content);
}

Ergebnis<void> writeTextFile(const WinPath& path, const TextFileContent& content) {
    return saveFile(path, encodeText(content));
}

bool writeTextFileHost(const QString& hostPath, const TextFileContent& content) {
    return host::toLastError(writeHost(hostPath, content));
}

bool writeTextFile(const QString& windowsPath, const TextFileContent& content) {
    return host::toLastError(writeTextFile(WinPath::fromWindows(windowsPath), content));
}

} // namespace platform
