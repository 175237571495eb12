#include "dialogport.h"

#include <QDebug>

namespace platform {

namespace {

// Without a window (a test or a tool that installed nothing) questions take
// their default and messages go to the error output, so nothing blocks.
class UnattendedDialogPort : public DialogPort {
public:
    void message(const QString& caption, const QString& text, Icon) override {
        qInfo().noquote() << caption << ":" << text;
    }
    Answer yesNo(const QString& caption, const QString& text, Answer defaultAnswer, int) override {
        qInfo().noquote() << caption << ":" << text;
        return defaultAnswer;
    }
    Answer yesNoCancel(const QString& caption, const QString& text, Answer) override {
        qInfo().noquote() << caption << ":" << text;
        return Answer::Cancel;
    }
    bool inputBox(const QString&, const QString&, QString*) override { return false; }
    bool openFile(const QString&, const QString&, const QString&, QString*) override {
        return false;
    }
    bool saveFile(const QString&, const QString&, const QString&, QString*, Overwrite) override {
        return false;
    }
    bool chooseFolder(const QString&, bool, QString*) override { return false; }
};

UnattendedDialogPort gUnattended;
DialogPort* gPort = &gUnattended;

} // namespace

DialogPort& dialogPort() {
    return *gPort;
}

DialogPort& unattendedDialogPort() {
    return gUnattended;
}

void setDialogPort(DialogPort* port) {
    gPort = port ? port : &gUnattended;
}

} // namespace platform
