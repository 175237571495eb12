#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class TDauerbetrieb;
class TEngineState;
class TTaktdialog;

// The main window's controls of continuous operation in one row: the
// button "Dauerbetrieb", the button "Takt" and the repeat field. It also
// follows the window's minimising (background mode).
class TDauerbetriebLeiste : public QWidget {
    Q_OBJECT
public:
    // The state must be connected (EngineAnbinden) before.
    TDauerbetriebLeiste(TEngineState& state, QWidget* parent = nullptr);

    QPushButton* dauerBetriebButton() const { return dauerButton_; }
    QPushButton* taktButton() const { return taktButton_; }
    QLabel* repeatFenster() const { return repeatFenster_; }
    TTaktdialog* taktDialog();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void repeatZeigen(const QString& text, bool markiert);

    TEngineState& state_;
    TDauerbetrieb* dauerbetrieb_ = nullptr;
    QPushButton* dauerButton_ = nullptr;
    QPushButton* taktButton_ = nullptr;
    QLabel* repeatFenster_ = nullptr;
    TTaktdialog* taktdialog_ = nullptr;
    QWidget* beobachtet_ = nullptr;
};
