#pragma once

#include "kennzeil/kennzeil.h"
#include "kennzeil/kennzeillog.h"
#include "keywords/kennzeilstrom.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The keyword tool's window: shows the keywords of one file in a text field
// and writes them back on "&OK" when they were changed.
class TKennzeilfenster : public QMainWindow {
    Q_OBJECT
public:
    // argument: the file from the command line in Windows form, empty for
    // none. logOrdner: the host folders the log may go to, first that takes
    // it; empty for beside the program, else the user's state folder.
    explicit TKennzeilfenster(const QString& argument, const QStringList& logOrdner = {},
                              QWidget* parent = nullptr);
    ~TKennzeilfenster() override;

    QLineEdit* ordnerEdit() const { return ordnerEdit_; }
    QLineEdit* dateiEdit() const { return dateiEdit_; }
    QLabel* staticText() const { return staticText_; }
    QPlainTextEdit* memo() const { return memo_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* waehlenButton() const { return waehlenButton_; }
    QPushButton* hilfeButton() const { return hilfeButton_; }
    QMenu* kontextmenue() const { return kontextmenue_; }
    QString logdatei() const { return log_.Pfad(); }
    // The program's exit status: 1 when the file named at the start could not
    // be loaded or the last write failed, else 0 (also when closed unsaved).
    int exitStatus() const { return exitStatus_; }

    bool AdsLaden(const QString& path);
    void OkButtonClick();
    void WaehlenButtonClick();
    void HilfeButtonClick();

Q_SIGNALS:
    // The tool ends (after "&OK" or a failed start); the window closes.
    void programmEnde();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(const QStringList& logOrdner);
    void FormActivate();
    void EinsRoutine();
    void NullRoutine();
    void ProgrammBeenden();
    void KontextmenueVorbereiten();
    void Anzeigen(const TKennzeilDatei& datei);

    QString argument_;
    bool aktiviert_ = false;
    QString MemoSave;
    int exitStatus_ = 0;
    TKennzeilLog log_;
    TKennzeilStrom strom_{log_};

    QLineEdit* ordnerEdit_ = nullptr;
    QLineEdit* dateiEdit_ = nullptr;
    QLabel* staticText_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* waehlenButton_ = nullptr;
    QPushButton* hilfeButton_ = nullptr;
    QMenu* kontextmenue_ = nullptr;
    QAction* speichernAktion_ = nullptr;
    QAction* loeschenAktion_ = nullptr;
};
