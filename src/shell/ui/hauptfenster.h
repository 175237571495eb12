#pragma once

#include <QMainWindow>

class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QPlainTextEdit;
class QTimer;
class TEngineState;
class TDauerbetriebLeiste;
class THauptmenues;
class TLaufwerkefenster;
class TMausKnopf;

// The main window. It shows the engine state and forwards the user's
// commands to the logic; it holds no state of its own beyond the widgets.
class THauptfenster : public QMainWindow {
    Q_OBJECT
public:
    THauptfenster(TEngineState& state, const QStringList& arguments, QWidget* parent = nullptr);

    // The start timer: Initialize runs about 2.4 s after the window appears.
    void startTimerEinschalten(int intervallMs = 2400);

    // What tests and the user see.
    QPlainTextEdit* jobsMemo() const { return jobsMemo_; }
    QListWidget* meldungenbox() const { return meldungenbox_; }
    QLabel* dsdNameText() const { return dsdNameText_; }
    QLabel* statusLampe() const { return statusLampe_; }
    QLabel* meldelampe() const { return meldelampe_; }
    QLabel* jobsfenster() const { return jobsfenster_; }
    QLabel* jobsStatusZeile() const { return jobsStatusZeile_; }
    QLabel* sicherungsartFenster() const { return sicherungsartFenster_; }
    TMausKnopf* startButton() const { return startButton_; }
    TMausKnopf* stoppButton() const { return stoppButton_; }
    QLabel* zaehlfenster(int t) const { return zaehlfenster_[t]; }
    QLabel* wechselListeUeberschrift() const { return wechselUeberschrift_; }
    QPlainTextEdit* auftragsMemo() const { return auftragsmemo_; }
    QPlainTextEdit* ergebnisMemo() const { return ergebnismemo_; }
    QMenu* zuletztMenu() const { return zuletztMenu_; }
    QPushButton* laufwerkeButton() const { return laufwerkeButton_; }
    QPushButton* jobsButton() const { return jobsButton_; }
    QPushButton* sButton() const { return sButton_; }
    QPushButton* dokButton() const { return dokButton_; }
    QPushButton* konsoleButton() const { return konsoleButton_; }
    QGroupBox* kommandobox() const { return kommandobox_; }
    THauptmenues* menues() const { return menues_; }

    void FarbeSetzen(bool purge);
    void SetJobsfenster(int n, int m);
    void TitelSetzen();

Q_SIGNALS:
    void kommandoMenueGewuenscht(QPoint globalPos);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aufbauen();
    void verbinden();
    void jobslisteAnzeigen();
    void memoGeaendert();
    void dsdNameAnzeigen(const QString& name);
    void zuletztMenuFuellen();
    void steuerelementeSetzen(bool aktiv);
    void sicherungsartZeigen();
    void laufenderJobZeigen(int zeile, int jobnummer);
    void unterlisteZeigen(bool auftragsliste);
    void listenAuffrischen();
    void anzeigeNachziehen();
    void serviceboxVorlaeufig();

    TEngineState& state_;
    QStringList arguments_;
    QTimer* startTimer_ = nullptr;
    // Counters and lists change with every file: the window follows at most
    // every kAnzeigeIntervallMs, so a pass never waits for drawing.
    static constexpr int kAnzeigeIntervallMs = 100;
    QTimer* anzeigeTimer_ = nullptr;
    bool zaehlerOffen_[4] = {false, false, false, false};
    bool listenOffen_ = false;
    // What a list memo shows: how many lines, and its first and last line.
    // The lists only grow while a job runs, so mostly the new tail is
    // appended instead of setting the whole text again.
    struct TGezeigt {
        qsizetype anzahl = 0;
        QString erste;
        QString letzte;
    };
    TGezeigt gezeigteAuftraege_;
    TGezeigt gezeigteErgebnisse_;
    bool memoWirdGesetzt_ = false;

    QPlainTextEdit* jobsMemo_ = nullptr;
    QLabel* jobsStatusZeile_ = nullptr;
    QPlainTextEdit* ergebnismemo_ = nullptr;
    QPlainTextEdit* auftragsmemo_ = nullptr;
    QLabel* wechselUeberschrift_ = nullptr;
    QLabel* zaehlfenster_[4] = {nullptr, nullptr, nullptr, nullptr};
    int markierteZeile_ = -1;
    QLabel* jobsfenster_ = nullptr;
    QLabel* sicherungsartFenster_ = nullptr;
    QLabel* dsdNameText_ = nullptr;
    QLabel* statusLampe_ = nullptr;
    QLabel* meldelampe_ = nullptr;
    QListWidget* meldungenbox_ = nullptr;
    TMausKnopf* neuButton_ = nullptr;
    TMausKnopf* ladenButton_ = nullptr;
    TMausKnopf* speichernButton_ = nullptr;
    TMausKnopf* startButton_ = nullptr;
    TMausKnopf* stoppButton_ = nullptr;
    TMausKnopf* endeButton_ = nullptr;
    QPushButton* laufwerkeButton_ = nullptr;
    TLaufwerkefenster* laufwerkeFenster_ = nullptr;
    QMenu* zuletztMenu_ = nullptr;
    TDauerbetriebLeiste* dauerbetriebLeiste_ = nullptr;
    QPushButton* jobsButton_ = nullptr;
    QPushButton* sButton_ = nullptr;
    QPushButton* dokButton_ = nullptr;
    QPushButton* konsoleButton_ = nullptr;
    QGroupBox* kommandobox_ = nullptr;
    THauptmenues* menues_ = nullptr;
};
