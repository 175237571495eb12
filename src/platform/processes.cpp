#include "processes.h"

#include "eventpump.h"
#include "lasterror.h"
#include "pathmapping.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

namespace platform {

namespace {

// Windows paths become host paths; plain program names are left for the PATH search.
QString hostFormOf(const QString& pathOrName) {
    if (pathOrName.size() >= 2 && pathOrName.at(1) == u':')
        return toHostPath(pathOrName);
    if (pathOrName.startsWith(QLatin1String("\\\\")))
        return toHostPath(pathOrName);
    return pathOrName;
}

ProgramResult waitFor(QProcess& process, int timeoutMs) {
    ProgramResult result;
    if (!process.waitForStarted()) {
        result.errorText = QStringLiteral("Das Programm \"%1\" ließ sich nicht starten: %2")
                               .arg(process.program(), process.errorString());
        setLastError(ERROR_FILE_NOT_FOUND);
        return result;
    }
    result.started = true;
    QElapsedTimer clock;
    clock.start();
    // Wait in short steps so the windows stay responsive meanwhile.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        processPendingMessagesNow();
        if (timeoutMs >= 0 && clock.elapsed() >= timeoutMs)
            return result;
    }
    result.finished = true;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

} // namespace

bool openWithDesktop(const QString& windowsPathOrUrl) {
    QString target = windowsPathOrUrl;
    if (!QUrl(target).scheme().isEmpty() && target.contains(QLatin1String("://"))) {
        // a web address or file URL stays as it is
    } else {
        target = hostFormOf(windowsPathOrUrl);
        if (target.isEmpty() || !QFileInfo::exists(target)) {
            setLastError(ERROR_FILE_NOT_FOUND);
            return false;
        }
    }
    return QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

ProgramResult startProgramAndWait(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder, int timeoutMs) {
    QProcess process;
    const QString host = hostFormOf(program);
    if (host.isEmpty()) {
        ProgramResult result;
        result.errorText = QStringLiteral("Das Programm \"%1\" wurde nicht gefunden.").arg(program);
        setLastError(ERROR_PATH_NOT_FOUND);
        return result;
    }
    process.setProgram(host);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(hostFormOf(workingFolder));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    return waitFor(process, timeoutMs);
}

bool startProgramDetached(const QString& program, const QStringList& arguments,
                          const QString& workingFolder) {
    const QString host = hostFormOf(program);
    if (host.isEmpty())
        return false;
    return QProcess::startDetached(host, arguments,
                                   workingFolder.isEmpty() ? QString() : hostFormOf(workingFolder));
}

ProgramResult openInEditorAndWait(const QString& windowsPath) {
    const QString file = hostFormOf(windowsPath);
    QStringList command;
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (!command.isEmpty())
            break;
    }
    if (command.isEmpty()) {
        for (const char* editor : {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad",
                                   "xed", "pluma", "featherpad", "leafpad"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromLatin1(editor));
            if (!found.isEmpty()) {
                command << found;
                break;
            }
        }
    }
    if (command.isEmpty()) {
        ProgramResult result;
        result.errorText = QStringLiteral("Es wurde kein Texteditor gefunden.");
        return result;
    }
    const QString program = command.takeFirst();
    QProcess process;
    process.setProgram(program);
    process.setArguments(command << file);
    process.start();
    return waitFor(process, -1);
}

std::optional<ProgramFile> programFile(const QString& windowsOrHostPath) {
    const bool windowsForm = windowsOrHostPath.size() >= 2 && windowsOrHostPath.at(1) == u':';
    const QString host = windowsForm ? toHostPath(windowsOrHostPath) : windowsOrHostPath;
    const QFileInfo file(host);
    if (host.isEmpty() || !file.isFile())
        return std::nullopt;
    return ProgramFile{file.absoluteFilePath(), file.absolutePath()};
}

bool hasExecuteBit(const WinPath& path) {
    struct stat status {};
    return path.isValid() && ::stat(path.host().constData(), &status) == 0 &&
           S_ISREG(status.st_mode) && (status.st_mode & 0111) != 0;
}

} // namespace platform
