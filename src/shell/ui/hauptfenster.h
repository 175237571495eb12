#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QTime>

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
    QLabel* jobslisteUeberschrift() const { return jobslisteUeberschrift_; }
    QLabel* sicherungsartFenster() const { return sicherungsartFenster_; }
    QLabel* katalogFenster() const { return katalogFenster_; }
    QLabel* meldefeld() const { return meldefeld_; }
    TMausKnopf* startButton() const { return startButton_; }
    TMausKnopf* stoppButton() const { return stoppButton_; }
    TMausKnopf* endeButton() const { return endeButton_; }
    TMausKnopf* neuButton() const { return neuButton_; }
    TMausKnopf* ladenButton() const { return ladenButton_; }
    TMausKnopf* speichernButton() const { return speichernButton_; }
    QLabel* zaehlfenster(int t) const { return zaehlfenster_[t]; }
    QLabel* wechselListeUeberschrift() const { return wechselUeberschrift_; }
    QPlainTextEdit* auftragsMemo() const { return auftragsmemo_; }
    QPlainTextEdit* ergebnisMemo() const { return ergebnismemo_; }
    QMenu* zuletztMenu() const { return zuletztMenu_; }
    QPushButton* laufwerkeButton() const { return laufwerkeButton_; }
    TDauerbetriebLeiste* dauerbetriebLeiste() const { return dauerbetriebLeiste_; }

    // The widgets the menus hang on.
    QLabel* torturmBild() const { return torturmBild_; }
    TMausKnopf* jobsButton() const { return jobsButton_; }
    TMausKnopf* sButton() const { return sButton_; }
    TMausKnopf* dokButton() const { return dokButton_; }
    TMausKnopf* konsoleButton() const { return konsoleButton_; }
    QGroupBox* kommandobox() const { return gruppen_[kKommandoBox]; }
    QSystemTrayIcon* torturmIcon() const { return torturmIcon_; }
    // The eight group boxes, in the order of their captions in kGruppentitel.
    QGroupBox* gruppe(int i) const { return gruppen_[i]; }
    static constexpr int kGruppen = 8;
    static const char* const kGruppentitel[kGruppen];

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
    QWidget* linkeSpalteAufbauen();
    QWidget* rechteSpalteAufbauen();
    void torturmAufbauen();
    void tabfolgeSetzen();
    void verbinden();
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

    QGroupBox* gruppen_[kGruppen] = {};
    QLabel* torturmBild_ = nullptr;
    QLabel* katalogFenster_ = nullptr;
    QLabel* jobslisteUeberschrift_ = nullptr;
    QPlainTextEdit* jobsMemo_ = nullptr;
    QLabel* jobsStatusZeile_ = nullptr;
    QPlainTextEdit* ergebnismemo_ = nullptr;
    QPlainTextEdit* auftragsmemo_ = nullptr;
    QLabel* wechselUeberschrift_ = nullptr;
    QLabel* zaehlfenster_[4] = {nullptr, nullptr, nullptr, nullptr};
    int markierteZeile_ = -1;
    int positionsZeile_ = -1; // the line positionZeigen judged last
    QLabel* jobsfenster_ = nullptr;
    QLabel* sicherungsartFenster_ = nullptr;
    QLabel* dsdNameText_ = nullptr;
    QLabel* statusLampe_ = nullptr;
    QLabel* meldelampe_ = nullptr;
    QLabel* meldefeld_ = nullptr;
    QListWidget* meldungenbox_ = nullptr;
    TMausKnopf* neuButton_ = nullptr;
    TMausKnopf* ladenButton_ = nullptr;
    TMausKnopf* speichernButton_ = nullptr;
    TMausKnopf* jobsButton_ = nullptr;
    TMausKnopf* sButton_ = nullptr;
    TMausKnopf* dokButton_ = nullptr;
    TMausKnopf* konsoleButton_ = nullptr;
    TMausKnopf* startButton_ = nullptr;
    TMausKnopf* stoppButton_ = nullptr;
    TMausKnopf* endeButton_ = nullptr;
    QPushButton* laufwerkeButton_ = nullptr;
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
