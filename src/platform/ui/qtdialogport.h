#pragma once

#include "platform/dialogport.h"

class QWidget;

class QTranslator;

namespace platform {

// The dialog port of the windows: German buttons, timed questions that answer
// themselves, file dialogs that speak Windows paths to the logic.
class QtDialogPort : public DialogPort {
public:
    // parentProvider: the window the dialogs belong to (may return nullptr).
    using ParentProvider = QWidget* (*)();
    explicit QtDialogPort(ParentProvider parentProvider = nullptr);

    void message(const QString& caption, const QString& text, Icon icon) override;
    void timedMessage(const QString& caption, const QString& text, int timeoutSeconds) override;
    Answer yesNo(const QString& caption, const QString& text, Answer defaultAnswer,
                 int timeoutSeconds) override;
    Answer yesNoCancel(const QString& caption, const QString& text, Answer defaultAnswer) override;
    bool inputBox(const QString& caption, const QString& prompt, QString* value) override;
    bool passwordBox(const QString& caption, const QString& prompt, QString* value) override;
    bool openFile(const QString& title, const QString& filter, const QString& defaultExtension,
                  QString* path) override;
    bool saveFile(const QString& title, const QString& filter, const QString& defaultExtension,
                  QString* path, Overwrite overwrite) override;
    bool chooseFolder(const QString& caption, bool allowCreate, QString* folder) override;

    // "Text (*.txt)|*.txt|Alle|*.*" -> "Text (*.txt) (*.txt);;Alle (*.*)"
    static QString qtFilter(const QString& windowsFilter);

private:
    QWidget* parent() const;
    ParentProvider parentProvider_;
};

// MessageBeep through the desktop; installs itself with setBeepHandler.
void installDesktopBeep();

// Qt's own dialogs and buttons in German, from the translations Qt ships
// (Debian: qt6-translations-l10n); the translator must outlive the
// application's windows. False when they are not installed.
bool installGermanQtTranslations(QTranslator* translator);

} // namespace platform
