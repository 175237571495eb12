#pragma once

#include <QString>

namespace platform {

// The one way the program's logic asks the user something. The windows
// implement it with Qt dialogs (QtDialogPort), tests with a scripted double.
// Paths going in and coming out are in Windows form.
class DialogPort {
public:
    enum class Answer { Yes, No, Cancel };
    enum class Icon { Information, Warning, Error, Question };

    virtual ~DialogPort() = default;

    virtual void message(const QString& caption, const QString& text,
                         Icon icon = Icon::Information) = 0;

    // A message that closes itself after timeoutSeconds when nobody confirms
    // it first, so a pass the user walked away from still ends.
    virtual void timedMessage(const QString& caption, const QString& text, int timeoutSeconds) {
        Q_UNUSED(timeoutSeconds);
        message(caption, text);
    }

    // Yes/No. With timeoutSeconds > 0 the question answers itself with
    // defaultAnswer when nobody clicks in time (unattended runs never block).
    virtual Answer yesNo(const QString& caption, const QString& text,
                         Answer defaultAnswer = Answer::Yes, int timeoutSeconds = 0) = 0;

    virtual Answer yesNoCancel(const QString& caption, const QString& text,
                               Answer defaultAnswer = Answer::Yes) = 0;

    // InputBox: false when cancelled; value holds the default going in.
    virtual bool inputBox(const QString& caption, const QString& prompt, QString* value) = 0;
    // As inputBox, but the typed text is hidden on the screen. A port that
    // cannot hide it asks as inputBox does.
    virtual bool passwordBox(const QString& caption, const QString& prompt, QString* value) {
        return inputBox(caption, prompt, value);
    }

    // Open and save dialogs. filter in Windows form: "Steuerungsdateien (*.dsd)|*.dsd|Alle|*.*".
    // path holds the initial file or folder going in and the choice coming out.
    virtual bool openFile(const QString& title, const QString& filter,
                          const QString& defaultExtension, QString* path) = 0;
    // Who asks before an existing file is chosen to be replaced: the save
    // dialog, or the caller in its own words right after it (then the
    // dialog does not, so the user is asked once).
    enum class Overwrite { DialogAsks, CallerAsks };
    virtual bool saveFile(const QString& title, const QString& filter,
                          const QString& defaultExtension, QString* path, Overwrite overwrite) = 0;

    // Folder chooser; allowCreate shows a "create folder" button.
    virtual bool chooseFolder(const QString& caption, bool allowCreate, QString* folder) = 0;
};

// The port the logic uses; the program installs its own at start, tests theirs.
DialogPort& dialogPort();
void setDialogPort(DialogPort* port);
// Without anybody at a screen (no display, a test that installed nothing):
// messages go to the error output, questions take their default answer.
DialogPort& unattendedDialogPort();

} // namespace platform
