#pragma once

#include <QDialog>

class QButtonGroup;
class QPushButton;
class TEngineState;

// The cycle-time dialog of continuous operation: the pause between the end
// of one pass and the start of the next. Created once, so a pause beyond
// its items keeps the selection it had.
class TTaktdialog : public QDialog {
    Q_OBJECT
public:
    explicit TTaktdialog(TEngineState& state, QWidget* parent = nullptr);

    int ausgewaehlt() const; // index into kTaktzeiten, -1 when none
    void auswaehlen(int index);
    QPushButton* weiterButton() const { return weiter_; }

private:
    void weiterClick();

    TEngineState& state_;
    QButtonGroup* gruppe_ = nullptr;
    QPushButton* weiter_ = nullptr;
};

// The button "T&akt": preselects the item for RepeaterSeconds, shows the
// dialog and then the pause. A running countdown keeps its time; the new
// pause counts from the end of the next pass.
void TaktButtonClick(TEngineState& state, TTaktdialog& dialog);
