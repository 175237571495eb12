#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct LauncherSpec {
    QString name;          // shown name
    QString program;       // host path of the program
    QStringList arguments; // passed as written
    QString workingFolder; // host path, may be empty
    QString comment;
    QString icon;
};

// Writes "<folder>/<baseName>.desktop" (the stand-in of a shell link
// "<baseName>.lnk"): atomically, executable, arguments quoted as the
// freedesktop format asks. folder is a host path.
bool writeDesktopLauncher(const QString& hostFolder, const QString& baseName,
                          const LauncherSpec& eintrag);
QString desktopExecLine(const QString& program, const QStringList& arguments);

} // namespace platform
