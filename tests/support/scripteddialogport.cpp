#include "scripteddialogport.h"

#include "platform/fileattributes.h"

#include <QTest>

using Answer = platform::DialogPort::Answer;

void ScriptedDialogPort::answer(Answer a) {
    queue_.append({Queued::Button, a, {}});
}
void ScriptedDialogPort::answerTimeout() {
    queue_.append({Queued::Timeout, Answer::Yes, {}});
}
void ScriptedDialogPort::answerText(const QString& text) {
    queue_.append({Queued::Text, Answer::Yes, text});
}
void ScriptedDialogPort::answerCancelled() {
    queue_.append({Queued::Cancelled, Answer::Cancel, {}});
}

QStringList ScriptedDialogPort::texts() const {
    QStringList result;
    for (const Question& q : questions)
        result << q.text;
    return result;
}

ScriptedDialogPort::Queued ScriptedDialogPort::take(Kind kind, const QString& caption,
                                                    const QString& text) {
    questions.append({kind, caption, text});
    if (queue_.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("Unerwartete Frage \"%1\": %2").arg(caption, text)),
                     __FILE__, __LINE__);
        return {Queued::Cancelled, Answer::Cancel, {}};
    }
    return queue_.takeFirst();
}

void ScriptedDialogPort::message(const QString& caption, const QString& text, Icon) {
    questions.append({Kind::Message, caption, text});
}

void ScriptedDialogPort::timedMessage(const QString& caption, const QString& text,
                                      int timeoutSeconds) {
    questions.append({Kind::Message, caption, text, timeoutSeconds});
}

Answer ScriptedDialogPort::yesNo(const QString& caption, const QString& text, Answer defaultAnswer,
                                 int timeoutSeconds) {
    const Queued q = take(Kind::YesNo, caption, text);
    questions.last().timeoutSeconds = timeoutSeconds;
    questions.last().defaultAnswer = defaultAnswer;
    if (q.type == Queued::Timeout) {
        if (timeoutSeconds <= 0)
            QTest::qFail("Zeitablauf für eine Frage ohne Zeitlimit", __FILE__, __LINE__);
        return defaultAnswer;
    }
    if (q.type != Queued::Button || q.button == Answer::Cancel)
        return Answer::No;
    return q.button;
}

Answer ScriptedDialogPort::yesNoCancel(const QString& caption, const QString& text,
                                       Answer defaultAnswer) {
    const Queued q = take(Kind::YesNoCancel, caption, text);
    questions.last().defaultAnswer = defaultAnswer;
    return q.type == Queued::Button ? q.button : Answer::Cancel;
}

bool ScriptedDialogPort::takeText(Kind kind, const QString& caption, const QString& text,
                                  QString* value) {
    const Queued q = take(kind, caption, text);
    questions.last().given = *value;
    if (q.type != Queued::Text)
        return false;
    *value = q.text;
    return true;
}

bool ScriptedDialogPort::inputBox(const QString& caption, const QString& prompt, QString* value) {
    return takeText(Kind::Input, caption, prompt, value);
}

bool ScriptedDialogPort::openFile(const QString& title, const QString& filter, const QString&,
                                  QString* path) {
    return takeText(Kind::OpenFile, title, filter, path);
}

bool ScriptedDialogPort::saveFile(const QString& title, const QString& filter, const QString&,
                                  QString* path, Overwrite overwrite) {
    if (!takeText(Kind::SaveFile, title, filter, path))
        return false;
    if (overwrite == Overwrite::CallerAsks ||
        platform::pathState(*path) != platform::PathState::Exists)
        return true;
    return yesNo(title, QString::fromLatin1(kUeberschreiben).arg(*path), Answer::No, 0) ==
           Answer::Yes;
}

bool ScriptedDialogPort::chooseFolder(const QString& caption, bool, QString* folder) {
    return takeText(Kind::ChooseFolder, caption, QString(), folder);
}

ScopedDialogPort::ScopedDialogPort(platform::DialogPort* port)
    : previous_(&platform::dialogPort()) {
    platform::setDialogPort(port);
}

ScopedDialogPort::~ScopedDialogPort() {
    platform::setDialogPort(previous_);
}
