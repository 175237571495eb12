#pragma once

#include "console/suchausdruck.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TSuchfenster;
}
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class TEngineState;

// The search window: criteria instead of SQL. It opens with the working set
// of the settings and puts it back however it closes; "Starten" hands the
// console the statement to run.
class TSuchfenster : public QDialog {
    Q_OBJECT
public:
    explicit TSuchfenster(TEngineState& state, QWidget* parent = nullptr);
    ~TSuchfenster() override;

    // The controls as one set, and the other way round.
    TSuchfelder felder() const;
    void setFelder(const TSuchfelder& f);

    // After "Starten": the condition and order, and the whole statement.
    const TSuchbefehl& befehl() const { return befehl_; }
    const QString& anweisung() const { return anweisung_; }

    // The help text of the form shown.
    QString hilfetext() const;

    // The controls by the names they are known by, for whoever drives the
    // window (tests, the console).
    QLineEdit* edit(int nummer) const;        // 1..11
    QCheckBox* attributbox(int nummer) const; // 1..10
    QPushButton* knopf(const QString& name) const;
    QCheckBox* box(const QString& name) const;

    void StartenButtonClick();
    void LoeschenButtonClick();
    void HilfeButtonClick();
    void EditfelderLaden(int slot);
    void EditfelderSpeichern(int slot);

    void done(int r) override;

Q_SIGNALS:
    // "Starten" built a statement; the window closes with OK after it.
    void sucheGestartet(const QString& anweisung);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void formAnwenden();
    void abrufknoepfeSetzen();
    bool tasteVerarbeiten(QKeyEvent* event);

    TEngineState& state_;
    std::unique_ptr<Ui::TSuchfenster> ui_;
    QButtonGroup* hash_;
    QButtonGroup* sortierung_;
    QButtonGroup* datum_;
    TSuchbefehl befehl_;
    QString anweisung_;
};
