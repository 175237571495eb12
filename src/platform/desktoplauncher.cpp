#include "desktoplauncher.h"

#include "hostfiles.h"
#include "lasterror.h"

#include <QDir>
#include <QFile>

namespace platform {

namespace {

// Values of type string escape backslashes and line breaks.
QString escapeValue(const QString& value) {
    QString out;
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// An Exec argument is quoted when it holds a reserved character; inside the
// quotes ", `, $ and \ take a backslash. "%" is doubled everywhere, since a
// single one would start a field code.
QString quoteArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (QChar c : argument)
        if (reserved.contains(c))
            needsQuotes = true;
    QString out;
    for (QChar c : argument) {
        if (c == u'%') {
            out += QLatin1String("%%");
            continue;
        }
        if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            out += u'\\';
        out += c;
    }
    return needsQuotes ? u'"' + out + u'"' : out;
}

} // namespace

QString desktopExecLine(const QString& program, const QStringList& arguments) {
    QStringList parts{quoteArgument(program)};
    for (const QString& a : arguments)
        parts << quoteArgument(a);
    return escapeValue(parts.join(u' '));
}

bool writeDesktopLauncher(const QString& hostFolder, const QString& baseName,
                          const LauncherSpec& eintrag) {
    if (!QDir().mkpath(hostFolder)) {
        setLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + escapeValue(eintrag.name) + u'\n';
    if (!eintrag.comment.isEmpty())
        text += QStringLiteral("Comment=") + escapeValue(eintrag.comment) + u'\n';
    text += QStringLiteral("Exec=") + desktopExecLine(eintrag.program, eintrag.arguments) + u'\n';
    if (!eintrag.workingFolder.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(eintrag.workingFolder) + u'\n';
    if (!eintrag.icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeValue(eintrag.icon) + u'\n';
    text += QStringLiteral("Terminal=false\n");

    // Desktops start only launchers that are marked executable.
    const QString path = hostFolder + u'/' + baseName + QStringLiteral(".desktop");
    return host::toLastError(host::saveFile(host::encode(path), text.toUtf8(), true));
}

} // namespace platform
