#include "findfiles.h"

#include "hostfiles.h"
#include "lasterror.h"
#include "pathmapping.h"
#include "volumes.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace host;

namespace {

// FindFirstFile hands its mask to the file system in the DOS flavour of
// wildcards, and so do we:
//   "?"                 any one character except ".", or nothing at a "." or
//                       at the end of the name ("file?.txt" finds "file.txt")
//   "*" before "."      anything up to the last "." of the name
//   "." before "?", "*" or at the end: a "." or the end of the name
//                       ("*.*" finds "Makefile", "*." finds names without extension)
//   other "*"           anything
class MaskMatcher {
public:
    explicit MaskMatcher(const QString& mask) {
        if (mask == QLatin1String("*") || mask == QLatin1String("*.*")) {
            all_ = true;
            return;
        }
        const QString m = mask.toCaseFolded();
        for (qsizetype i = 0; i < m.size(); ++i) {
            const QChar c = m[i];
            const QChar next = i + 1 < m.size() ? m[i + 1] : QChar();
            if (c == u'?')
                expr_.push_back({Kind::AnyOne, c});
            else if (c == u'*')
                expr_.push_back({next == u'.' ? Kind::UpToLastDot : Kind::Any, c});
            else if (c == u'.' && (next == u'?' || next == u'*' || next.isNull()))
                expr_.push_back({Kind::DotOrEnd, c});
            else
                expr_.push_back({Kind::Literal, c});
        }
    }

    bool matches(const QString& rawName) const {
        if (all_)
            return true;
        const QString name = rawName.toCaseFolded();
        const qsizetype length = name.size();
        const qsizetype lastDot = name.lastIndexOf(u'.');
        const qsizetype n = expr_.size();
        QVarLengthArray<char, 64> current(n + 1), next(n + 1);
        std::fill(current.begin(), current.end(), 0);
        current[0] = 1;
        closure(current, name, 0);
        for (qsizetype i = 0; i < length; ++i) {
            const QChar c = name[i];
            std::fill(next.begin(), next.end(), 0);
            bool any = false;
            for (qsizetype e = 0; e < n; ++e) {
                if (!current[e])
                    continue;
                const Element& x = expr_[e];
                qsizetype to = -1;
                switch (x.kind) {
                case Kind::Any:
                    to = e;
                    break;
                case Kind::UpToLastDot:
                    if (!(c == u'.' && i == lastDot))
                        to = e;
                    break;
                case Kind::AnyOne:
                    if (c != u'.')
                        to = e + 1;
                    break;
                case Kind::DotOrEnd:
                    if (c == u'.')
                        to = e + 1;
                    break;
                case Kind::Literal:
                    if (c == x.c)
                        to = e + 1;
                    break;
                }
                if (to >= 0) {
                    next[to] = 1;
                    any = true;
                }
            }
            if (!any)
                return false;
            std::swap(current, next);
            closure(current, name, i + 1);
        }
        return current[n] != 0;
    }

private:
    enum class Kind : char { Literal, Any, UpToLastDot, AnyOne, DotOrEnd };
    struct Element {
        Kind kind;
        QChar c;
    };

    // The elements that may match nothing at this place of the name.
    void closure(QVarLengthArray<char, 64>& states, const QString& name, qsizetype at) const {
        const bool atEnd = at == name.size();
        const bool atDot = !atEnd && name[at] == u'.';
        for (qsizetype e = 0; e < expr_.size(); ++e) {
            if (!states[e])
                continue;
            switch (expr_[e].kind) {
            case Kind::Any:
            case Kind::UpToLastDot:
                states[e + 1] = 1;
                break;
            case Kind::AnyOne:
                if (atEnd || atDot)
                    states[e + 1] = 1;
                break;
            case Kind::DotOrEnd:
                if (atEnd)
                    states[e + 1] = 1;
                break;
            case Kind::Literal:
                break;
            }
        }
    }

    QList<Element> expr_;
    bool all_ = false;
};

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

bool isDotOrDotDot(const char* n) {
    return n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'));
}

} // namespace

bool nameMatchesMask(const QString& name, const QString& mask) {
    return MaskMatcher(mask).matches(name);
}

namespace {

// The order NTFS lists a folder in: without regard to case, ties broken by
// the exact name. ASCII letters are compared directly; the rest as Qt folds
// case.
bool nameBefore(const QString& a, const QString& b) {
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t p = x[i], q = y[i];
        if (p == q)
            continue;
        if (p >= 0x80 || q >= 0x80) {
            const int c = QString::compare(a.mid(i), b.mid(i), Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        }
        if (p >= u'A' && p <= u'Z')
            p += 32;
        if (q >= u'A' && q <= u'Z')
            q += 32;
        if (p != q)
            return p < q;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

// This runs over every file of a backup, so per entry it costs one statx and,
// where extended attributes are read, one llistxattr (a getxattr more only
// for the few files that carry stored attributes); names that do not match
// the mask cost nothing but readdir. The result is sorted by name without
// regard to case, as NTFS lists a folder, so logs and reports come out the
// same on every run.
//
// allAttributes false: the extended attributes of an entry are read only
// where its mask leaves hidden or system entries out, the one thing they
// decide here.
Ergebnis<QList<FindData>> listFolder(const WinPath& folder, const QString& mask, quint32 fileMask,
                                     quint32 folderMask, bool allAttributes) {
    if (mask.isEmpty())
        return Fehler{ERROR_FILE_NOT_FOUND};
    if (!folder.isValid())
        return notResolved(folder);
    QByteArray path = folder.host();
    const int dirFd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) // a missing folder is ERROR_PATH_NOT_FOUND, as the pattern's folder
        return fehlerAmPfad(errno, path + "/" + encode(mask), folder.drive());
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(dirFd));
    if (!dir) {
        const int e = errno;
        ::close(dirFd);
        return fehlerAusErrno(e);
    }

    const MaskMatcher matcher(mask);
    bool xattrs = folder.streamsPossible();
    if (!path.endsWith('/'))
        path += '/';
    const qsizetype prefix = path.size();
    constexpr quint32 kFiltered =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
    constexpr quint32 kStored = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const bool storedForFiles = allAttributes || (fileMask & kStored) != kStored;
    const bool storedForFolders = allAttributes || (folderMask & kStored) != kStored;

    QList<FindData> found;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) {
            // A listing cut short must not pass for a complete one: a mirror
            // would delete what it did not see.
            if (errno != 0)
                return fehlerAusErrno(errno);
            break;
        }
        const char* raw = entry->d_name;
        if (isDotOrDotDot(raw))
            continue;
        switch (entry->d_type) {
        case DT_FIFO:
        case DT_SOCK:
        case DT_CHR:
        case DT_BLK:
            continue;
        default:
            break;
        }
        const QString name = windowsName(raw);
        if (!matcher.matches(name))
            continue;

        Status status;
        if (const int e = statPath(dirFd, raw, false, &status); e != 0) {
            if (e == ENOENT)
                continue; // deleted since readdir
            return fehlerAusErrno(e);
        }
        // A link is an entry of its own, dangling or not: its target is never
        // looked at, so no loop and no place outside the tree is reached.
        const bool link = S_ISLNK(status.mode);
        if (!link && !S_ISREG(status.mode) && !S_ISDIR(status.mode))
            continue;

        const bool isFolder = S_ISDIR(status.mode);
        Stored stored;
        if (xattrs && !link && (isFolder ? storedForFolders : storedForFiles)) {
            path.truncate(prefix);
            path += raw;
            if (readStored(path.constData(), false, &stored, allAttributes) == ENOTSUP)
                xattrs = false; // the volume keeps none after all: spare the rest the call
        }
        const quint32 attributes = attributesOf(status, raw[0] == '.', stored) |
                                   (link ? quint32(FILE_ATTRIBUTE_REPARSE_POINT) : 0u);
        if ((attributes & kFiltered) & ~(isFolder ? folderMask : fileMask))
            continue;

        FindData data;
        data.name = name;
        data.attributes = attributes;
        data.size = isFolder ? 0 : status.size;
        data.creation = toDateTime(creationOf(status, stored));
        data.lastAccess = toDateTime(status.access);
        data.lastWrite = toDateTime(status.write);
        found.push_back(std::move(data));
    }

    std::sort(found.begin(), found.end(),
              [](const FindData& a, const FindData& b) { return nameBefore(a.name, b.name); });
    return found;
}

// "C:\Daten\*.txt": the folder up to the last separator, the mask after it.
bool listPattern(const QString& windowsPattern, quint32 fileMask, quint32 folderMask,
                 QList<FindData>* result, bool allAttributes) {
    result->clear();
    const qsizetype sep =
        std::max(windowsPattern.lastIndexOf(u'\\'), windowsPattern.lastIndexOf(u'/'));
    if (sep < 0)
        return failWith(ERROR_PATH_NOT_FOUND);
    Ergebnis<QList<FindData>> found =
        listFolder(WinPath::fromWindows(windowsPattern.left(sep + 1)), windowsPattern.mid(sep + 1),
                   fileMask, folderMask, allAttributes);
    if (!toLastError(found))
        return false;
    *result = std::move(found.value());
    return true;
}

} // namespace

bool findFiles(const QString& windowsPattern, quint32 attributeMask, QList<FindData>* result) {
    return listPattern(windowsPattern, attributeMask, attributeMask, result, true);
}

bool findFilesForScan(const QString& windowsPattern, quint32 fileMask, quint32 folderMask,
                      QList<FindData>* result) {
    return listPattern(windowsPattern, fileMask, folderMask, result, false);
}

Ergebnis<QList<FindData>> findFilesForScan(const WinPath& folder, const QString& mask,
                                           quint32 fileMask, quint32 folderMask) {
    return listFolder(folder, mask, fileMask, folderMask, false);
}

} // namespace platform
