#include "qtdialogport.h"

#include "platform/germanformat.h"
#include "platform/pathmapping.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>

namespace platform {

namespace {

QMessageBox::Icon boxIcon(DialogPort::Icon icon) {
    switch (icon) {
    case DialogPort::Icon::Warning:
        return QMessageBox::Warning;
    case DialogPort::Icon::Error:
        return QMessageBox::Critical;
    case DialogPort::Icon::Question:
        return QMessageBox::Question;
    case DialogPort::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

// Dialogs start in the host folder of a Windows path; a missing one starts
// in the nearest existing parent.
QString hostStart(const QString& windowsPath) {
    QString host = windowsPath.isEmpty() ? QString() : toHostPath(windowsPath);
    if (host.isEmpty())
        return {};
    QFileInfo info(host);
    while (!info.exists() && info.path() != info.filePath()) {
        if (info.dir().exists())
            return info.absolutePath() + u'/' + info.fileName();
        info = QFileInfo(info.path());
    }
    return host;
}

QString windowsResult(const QString& host) {
    const QString w = toWindowsPath(host);
    return w.isEmpty() ? host : w;
}

} // namespace

QtDialogPort::QtDialogPort(ParentProvider parentProvider) : parentProvider_(parentProvider) {}

QWidget* QtDialogPort::parent() const {
    return parentProvider_ ? parentProvider_() : QApplication::activeWindow();
}

void QtDialogPort::message(const QString& caption, const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parent());
    box.exec();
}

void QtDialogPort::timedMessage(const QString& caption, const QString& text, int timeoutSeconds) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent());
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    QTimer countdown;
    int left = timeoutSeconds;
    if (timeoutSeconds > 0) {
        // The button shows the seconds left and presses itself at zero.
        auto show = [&] { ok->setText(QStringLiteral("OK (%1)").arg(left)); };
        show();
        QObject::connect(&countdown, &QTimer::timeout, &box, [&] {
            if (--left <= 0)
                ok->click();
            else
                show();
        });
        countdown.start(1000);
    }
    box.exec();
}

DialogPort::Answer QtDialogPort::yesNo(const QString& caption, const QString& text,
                                       Answer defaultAnswer, int timeoutSeconds) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent());
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    QPushButton* preferred = defaultAnswer == Answer::Yes ? yes : no;
    box.setDefaultButton(preferred);
    box.setEscapeButton(no);
    QTimer countdown;
    int left = timeoutSeconds;
    const QString label = preferred->text();
    if (timeoutSeconds > 0) {
        // The default button shows the seconds left and is pressed at zero.
        auto show = [&] { preferred->setText(QStringLiteral("%1 (%2)").arg(label).arg(left)); };
        show();
        QObject::connect(&countdown, &QTimer::timeout, &box, [&] {
            if (--left <= 0)
                preferred->click();
            else
                show();
        });
        countdown.start(1000);
    }
    box.exec();
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

DialogPort::Answer QtDialogPort::yesNoCancel(const QString& caption, const QString& text,
                                             Answer defaultAnswer) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent());
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(defaultAnswer == Answer::Yes  ? yes
                         : defaultAnswer == Answer::No ? no
                                                       : cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (box.clickedButton() == no)
        return Answer::No;
    return Answer::Cancel;
}

namespace {

bool eingabe(QWidget* parent, const QString& caption, const QString& prompt, QString* value,
             QLineEdit::EchoMode echo) {
    QInputDialog dialog(parent);
    dialog.setTextEchoMode(echo);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(*value);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *value = dialog.textValue();
    return true;
}

} // namespace

bool QtDialogPort::inputBox(const QString& caption, const QString& prompt, QString* value) {
    return eingabe(parent(), caption, prompt, value, QLineEdit::Normal);
}

bool QtDialogPort::passwordBox(const QString& caption, const QString& prompt, QString* value) {
    return eingabe(parent(), caption, prompt, value, QLineEdit::Password);
}

QString QtDialogPort::qtFilter(const QString& windowsFilter) {
    const QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ');
        // Qt reads the patterns from the last parentheses of a description.
        const bool showsPatterns = parts[i].endsWith(QStringLiteral("(") + patterns + u')');
        filters << (showsPatterns ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// Qt's default size clips the German column titles ("Änderungsdatum") and
// long file names.
void dateidialogEinrichten(QFileDialog& dialog) {
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(880, 520);
}

} // namespace

bool QtDialogPort::openFile(const QString& title, const QString& filter, const QString&,
                            QString* path) {
    QFileDialog dialog(parent(), title, hostStart(*path), qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dateidialogEinrichten(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *path = windowsResult(dialog.selectedFiles().first());
    return true;
}

bool QtDialogPort::saveFile(const QString& title, const QString& filter,
                            const QString& defaultExtension, QString* path, Overwrite overwrite) {
    QFileDialog dialog(parent(), title, hostStart(*path), qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, overwrite == Overwrite::CallerAsks);
    dateidialogEinrichten(dialog);
    dialog.setDefaultSuffix(defaultExtension.startsWith(u'.') ? defaultExtension.mid(1)
                                                              : defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    *path = windowsResult(dialog.selectedFiles().first());
    return true;
}

bool QtDialogPort::chooseFolder(const QString& caption, bool allowCreate, QString* folder) {
    QFileDialog dialog(parent(), caption, hostStart(*folder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // The Qt dialog offers "create folder" unless it is read-only.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, !allowCreate);
    dateidialogEinrichten(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    QString result = windowsResult(dialog.selectedFiles().first());
    if (!result.endsWith(u'\\'))
        result += u'\\';
    *folder = result;
    return true;
}

bool installGermanQtTranslations(QTranslator* translator) {
    return translator->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QCoreApplication::installTranslator(translator);
}

void installDesktopBeep() {
    setBeepHandler([] { QApplication::beep(); });
}

} // namespace platform
