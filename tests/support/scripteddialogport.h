#pragma once

#include "platform/dialogport.h"

#include <QList>
#include <QString>
#include <QVariant>

// A dialog port for tests: answers are queued beforehand, every question is
// recorded with its caption and text, and a question nobody queued an answer
// for fails the running test. Install it with ScopedDialogPort.
class ScriptedDialogPort : public platform::DialogPort {
public:
    enum class Kind { Message, YesNo, YesNoCancel, Input, OpenFile, SaveFile, ChooseFolder };

    struct Question {
        Kind kind;
        QString caption;
        QString text;
        int timeoutSeconds = 0;
        Answer defaultAnswer = Answer::Yes;
        QString given{}; // what an input box or file dialog was opened with
    };

    // Queue answers in the order the questions will come.
    void answer(Answer a);
    void answerTimeout(); // the self-answering question runs out: its default counts
    void answerText(const QString& text); // input box and file dialogs; accepted
    void answerCancelled();               // input box and file dialogs: cancelled

    QList<Question> questions;
    int pendingAnswers() const { return int(queue_.size()); }
    // The texts of all questions and messages, for assertions.
    QStringList texts() const;

    void message(const QString& caption, const QString& text, Icon icon) override;
    // Recorded as a message with its timeout; it needs no queued answer.
    void timedMessage(const QString& caption, const QString& text, int timeoutSeconds) override;
    Answer yesNo(const QString& caption, const QString& text, Answer defaultAnswer,
                 int timeoutSeconds) override;
    Answer yesNoCancel(const QString& caption, const QString& text, Answer defaultAnswer) override;
    bool inputBox(const QString& caption, const QString& prompt, QString* value) override;
    bool openFile(const QString& title, const QString& filter, const QString& defaultExtension,
                  QString* path) override;
    // A chosen file that exists is asked about as the save dialog asks
    // (caption the dialog's title, text kUeberschreiben with the path), and
    // that question takes a queued answer, unless the caller asks itself.
    bool saveFile(const QString& title, const QString& filter, const QString& defaultExtension,
                  QString* path, Overwrite overwrite) override;
    static constexpr char kUeberschreiben[] =
        "%1 existiert bereits.\nSoll die Datei ersetzt werden?";
    bool chooseFolder(const QString& caption, bool allowCreate, QString* folder) override;

private:
    struct Queued {
        enum { Button, Timeout, Text, Cancelled } type;
        Answer button = Answer::Yes;
        QString text;
    };
    Queued take(Kind kind, const QString& caption, const QString& text);
    bool takeText(Kind kind, const QString& caption, const QString& text, QString* value);
    QList<Queued> queue_;
};

// Installs a port for the lifetime of the object and puts the previous one back.
class ScopedDialogPort {
public:
    explicit ScopedDialogPort(platform::DialogPort* port);
    ~ScopedDialogPort();

private:
    platform::DialogPort* previous_;
};
