#pragma once

#include "winpath.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// ShellExecute "open": a document, folder or web address with the desktop's
// handler (xdg-open), not waited for.
bool openWithDesktop(const QString& windowsPathOrUrl);

struct ProgramResult {
    bool started = false;
    bool finished = false; // false when the wait timed out
    int exitCode = -1;
    QString errorText; // German, empty when started
};

// Starts a program without a shell, the arguments passed as written, and
// waits (timeoutMs < 0: without limit). Paths may be in Windows or host form.
ProgramResult startProgramAndWait(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder = {}, int timeoutMs = -1);
bool startProgramDetached(const QString& program, const QStringList& arguments,
                          const QString& workingFolder = {});

// Opens a file in an outside text editor and waits: $VISUAL, $EDITOR, else a
// known desktop editor.
ProgramResult openInEditorAndWait(const QString& windowsPath);

// A program file named in Windows form ("C:\...") or as a host path: its
// absolute host path and folder, as startProgramAndWait takes them; nothing
// when it is no file.
struct ProgramFile {
    QString path;
    QString folder;
};
std::optional<ProgramFile> programFile(const QString& windowsOrHostPath);

// A file the system would start as a program: a regular file (a link's
// target) with an execute bit for anybody.
bool hasExecuteBit(const WinPath& path);

} // namespace platform
