#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QTime>

#include <memory>

namespace Ui {
class THauptfenster;
}

class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QPlainTextEdit;
class QSystemTrayIcon;
class QTimer;
class TEngineState;
class TKatalog;
class TKonsole;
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
    ~THauptfenster() override;

    // The start timer: Initialize runs about 2.4 s after the window appears.
    void startTimerEinschalten(int intervallMs = 2400);

    // What tests and the user see.
    QPlainTextEdit* jobsMemo() const;
    QListWidget* meldungenbox() const;
    QLabel* dsdNameText() const;
    QLabel* statusLampe() const;
    QLabel* meldelampe() const;
    QLabel* jobsfenster() const;
    QLabel* jobsStatusZeile() const;
    QLabel* jobslisteUeberschrift() const;
    QLabel* sicherungsartFenster() const;
    QLabel* katalogFenster() const;
    QLabel* meldefeld() const;
    TMausKnopf* startButton() const;
    TMausKnopf* stoppButton() const;
    TMausKnopf* endeButton() const;
    TMausKnopf* neuButton() const;
    TMausKnopf* ladenButton() const;
    TMausKnopf* speichernButton() const;
    QLabel* zaehlfenster(int t) const { return zaehlfenster_[t]; }
    QLabel* wechselListeUeberschrift() const;
    QPlainTextEdit* auftragsMemo() const;
    QPlainTextEdit* ergebnisMemo() const;
    QMenu* zuletztMenu() const { return zuletztMenu_; }
    QPushButton* laufwerkeButton() const;
    TDauerbetriebLeiste* dauerbetriebLeiste() const { return dauerbetriebLeiste_; }

    // The widgets the menus hang on.
    QLabel* torturmBild() const;
    TMausKnopf* jobsButton() const;
    TMausKnopf* sButton() const;
    TMausKnopf* dokButton() const;
    TMausKnopf* konsoleButton() const;
    QGroupBox* kommandobox() const { return gruppen_[kKommandoBox]; }
    QSystemTrayIcon* torturmIcon() const { return torturmIcon_; }
    // The eight group boxes, in the order of the enum below; their captions
    // are the form's.
    QGroupBox* gruppe(int i) const { return gruppen_[i]; }
    static constexpr int kGruppen = 8;

    // The catalog shows its name here; blank while none is open.
    void setKatalogName(const QString& name);
    // The display name of the run's catalog, read anew.
    void KatalognamenSetzen();

    // "&Konsole": the catalog's console takes the window's place.
    void KonsoleButtonClick();
    // The console was closed: the window takes its place again.
    void ZurueckZumHauptschirm();
    // The console, made on first use and kept; null until then.
    TKonsole* konsole() const { return konsole_; }
    THauptmenues* menues() const { return menues_; }

    void FarbeSetzen(bool purge);
    void SetJobsfenster(int n, int m);
    void TitelSetzen();
    void TorturmIconMeldung(const QString& text, bool ok);
    // The text of the balloon last shown at the tower (empty: none yet).
    QString TorturmIconText() const { return torturmIconText_; }
    void TorturmClick(const QPoint& globalPos);
    void TorturmIconMouseDown(Qt::MouseButton knopf);
    void DisableControls(const QString& text = {}, bool force = false);
    void EnableControls(const QString& text = {}, bool force = false);
    void WaitBlinkOn();
    void WaitBlinkOff();
    bool WartenBlinkt() const;
    void SetUnterstuetzung(bool aktiv);
    void MeldungenAufraeumen();
    void Begruessung(const QTime& jetzt = QTime::currentTime());
    static QString BegruessungsText(const QTime& jetzt);
    void SetImageHint();
    void ImageClick();
    QString SystemInfoText() const;
    // Whether the command box shows its hints (off while the window is locked).
    bool KommandoHinweise() const { return kommandoHinweise_; }

Q_SIGNALS:
    // The command menu is wanted at this place: a click on the tower symbol
    // or on the command box.
    void kommandoMenueGewuenscht(QPoint globalPos);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum TGruppe {
        kKatalog,
        kJobs,
        kSicherungsart,
        kAuftraege,
        kSteuerungsdatei,
        kServicebox,
        kKommandoBox,
        kMeldungbox
    };
    void aufbauen();
    void meldefeldVorbereiten();
    void torturmAufbauen();
    void zustandVerbinden();
    void bedienungVerbinden();
    void jobslisteAnzeigen();
    void memoGeaendert();
    // The cursor's line and job under the editor. A line is judged whole,
    // so only a move to another line or a changed list judges again (the
    // running job's marker moves the cursor within its line for every job).
    void positionZeigen(bool listeGeaendert);
    void dsdNameAnzeigen(const QString& name);
    void zuletztMenuFuellen();
    void sicherungsartZeigen();
    void laufenderJobZeigen(int zeile, int jobnummer);
    void unterlisteZeigen(bool auftragsliste);
    void listenAuffrischen();
    void anzeigeNachziehen();
    void torturmZeigen(bool sichtbar);
    void torturmFaerben(const QColor& innen);
    void eingabefarbeAnwenden(quint32 farbe);
    void pausenanzeigeFaerben(const QColor& schrift);
    void stoppSetzen();
    void fokusRetten(const QList<QWidget*>& gesperrt);
    void warteBlinken();
    // The run's catalog with its connection open, or null after telling the
    // user that there is none.
    TKatalog* katalogBereit();
    TKonsole* konsoleHolen(TKatalog& katalog);
    void katalogHakenSetzen();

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

    std::unique_ptr<Ui::THauptfenster> ui_;
    // The form's group boxes by TGruppe and their captions, which come back
    // when the window is unlocked.
    QGroupBox* gruppen_[kGruppen] = {};
    QString gruppentitel_[kGruppen];
    QLabel* zaehlfenster_[4] = {nullptr, nullptr, nullptr, nullptr};
    int markierteZeile_ = -1;
    int positionsZeile_ = -1; // the line positionZeigen judged last
    TLaufwerkefenster* laufwerkeFenster_ = nullptr;
    QMenu* zuletztMenu_ = nullptr;
    TDauerbetriebLeiste* dauerbetriebLeiste_ = nullptr;

    QSystemTrayIcon* torturmIcon_ = nullptr;
    bool keinInfobereichGemeldet_ = false;
    QString torturmIconText_;
    bool kommandoHinweise_ = true;
    // "Bitte warten" blinks red and black while a long operation runs.
    static constexpr int kBlinkIntervallMs = 250;
    QTimer* blinkTimer_ = nullptr;
    bool blinkRot_ = true;
    THauptmenues* menues_ = nullptr;
    TKonsole* konsole_ = nullptr;
};
