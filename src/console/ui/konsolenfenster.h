#pragma once

#include "console/ausgabemodell.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class TKatalog;
namespace Ui {
class TKonsole;
}

// The catalog's window: the main list or the last result in one grid, the
// current row's details in the work box, every catalog command on a button.
// It replaces the main window while it is open. The menus of its buttons
// are hung on them from outside (KonsoleAufbauen, konsolenverbund.h); this
// class keeps the display, the busy state and the grid's handling.
class TKonsole : public QWidget {
    Q_OBJECT
public:
    explicit TKonsole(TKatalog& katalog, QWidget* parent = nullptr);
    ~TKonsole() override;

    TKatalog& Katalog() { return katalog_; }
    TAusgabeModell& Hauptliste() { return hauptliste_; }
    TAusgabeModell& Query() { return query_; }
    // The dataset the grid shows.
    TAusgabeModell& Gezeigt() { return showingQuery_ ? query_ : hauptliste_; }

    QTableView* ausgabeGrid() const { return grid_; }
    QPushButton* suchenButton() const { return suchenButton_; }
    QPushButton* aufnehmenButton() const { return aufnehmenButton_; }
    QPushButton* loeschenButton() const { return loeschenButton_; }
    QPushButton* speichernButton() const { return speichernButton_; }
    QPushButton* toolsButton() const { return toolsButton_; }
    QPushButton* sqlButton() const { return sqlButton_; }
    QPushButton* dokButton() const { return dokButton_; }
    QPushButton* stoppButton() const { return stoppButton_; }
    QPushButton* testButton() const { return testButton_; }
    QPushButton* logButton() const { return logButton_; }
    QPushButton* neuButton() const { return neuButton_; }
    QPushButton* ladenButton() const { return ladenButton_; }
    QPushButton* schliessenButton() const { return schliessenButton_; }
    QPushButton* umschaltButton() const { return umschaltButton_; }
    QPushButton* schmalerButton() const { return schmalerButton_; }
    QPushButton* uebersichtButton() const { return uebersichtButton_; }
    QPushButton* breiterButton() const { return breiterButton_; }
    QLineEdit* katalognameFeld() const { return katalogname_; }
    QLineEdit* katalogdatumFeld() const { return katalogdatum_; }
    QLineEdit* eintraegeFeld() const { return eintraege_; }
    QLineEdit* fundeFeld() const { return funde_; }
    QLabel* statusFeld() const { return status_; }
    QLabel* schlagwortSignal() const { return signal_; }
    // Name, Ordner, Rechner, Schlagwörter, Größe, DDatum, Datenträger,
    // ADatum, EDatum, ZDatum.
    static constexpr int kArbeitsfelder = 10;
    QLineEdit* arbeitsfeld(int i) const { return felder_[i]; }
    QGroupBox* ausgabebox() const { return ausgabebox_; }
    QGroupBox* kommandoleiste() const { return kommandoleiste_; }
    QGroupBox* arbeitsbox() const { return arbeitsbox_; }
    QGroupBox* kommandobox() const { return kommandobox_; }

    // Display switching.
    void ShowKatalog();
    // Runs sql as the result and switches automatically: the result when
    // it has rows, else the main list.
    SqlErgebnis<void> ShowQuery(const QString& sql);
    // Shows the result already read.
    void ShowQuery();
    void AusgabeAutomatischUmschalten();
    // The switch button: refused while busy; refreshes the newly shown
    // rows when NeedRefresh is set.
    void UmschaltButtonClick();
    bool ShowingQuery() const { return showingQuery_; }
    // The main list read anew (after loading, "Neu", intake); false when
    // that failed, logged.
    bool UpdateKatalogausgabe();
    // Name, date and count fields from the catalog.
    void KatalogfelderZeigen();
    // A command on the catalog files, busy meanwhile; the views read anew
    // afterwards. With zeilenErsetzt the last result is dropped once the
    // command changed the catalog (not after a cancelled dialog).
    void KatalogKommando(const std::function<void(TKatalog&)>& kommando, bool zeilenErsetzt);

    // The busy state.
    void DisableControls(bool enableStopButton, bool partly = false);
    void EnableControls(bool umschalten = false);
    // Keyword input: everything but the keyword field disabled, its text
    // kept in SchlagwoerterSave; the keyword editor ends it.
    void SetToBusy();
    QString SchlagwoerterSave;
    // Busy while "Schließen" is disabled.
    bool Busy() const;

    void SetStatusWait();
    void SetStatusReady();
    void SetStatus(const QString& text, const QColor& farbe = Qt::black);
    void SetStatus(qint64 zahl, const QColor& farbe = Qt::black);
    void StatusZaehlen();
    int StatusCounter = 0;

    // Sizes exact or in KB/MB/GB; the grid stays on its row.
    void PraezisUmschalten();
    void SetGridColors();
    bool Monochrom = false; // the main window's monochrome setting

    // Column widths.
    void AufUebersichtSchalten();
    void SpaltenbreitenAendern(int delta);
    void SpaltenbreitenOptimieren();
    void SpalteAnpassen(int spalte);
    void AdjustColumns();

    // Walks the selected rows; with show the status shows the row's number.
    bool GetString(TRowRecord& record, bool first, bool show = false);

    // The console's part of the status report.
    void StatusSub(const QString& comment, bool skip);

    // The keyword signal for the current row, as it is now: green when the
    // file's volume is mounted, keeps streams and the file is writable.
    void NameMemoChange();
    bool SchlagwortSignalGruen() const { return signalGruen_; }

    bool NeedRefresh = false;
    bool SuppressClosing = true;
    bool DisksModus = false;
    int AlteGridbreiteKatalog = 0;
    int AlteGridbreiteQuery = 0;

Q_SIGNALS:
    // KonsoleOeffnen showed the window with the main list read anew.
    void geoeffnet();
    // "Schließe&n": the window is closed, the main window takes over.
    void geschlossen();
    // The busy state came or went (DisableControls, EnableControls).
    void beschaeftigtGeaendert(bool beschaeftigt);
    // "Ne&u", "&Laden" or "L&öschen..." replaced every row: the last result
    // means nothing any more.
    void katalogGewechselt();
    // A click on the keyword field while the signal is green: the keyword
    // walk over the selected files, which makes its own write probe.
    void schlagwortWalkAngefordert();
    // Double click on the grid.
    void schlagwortEditorAngefordert();
    // Middle button on a file row while the work box shows a folder.
    void dateiOeffnenAngefordert(int zeile);
    // Middle button on "Such&en..." and a click on the bar beside the buttons.
    void volumeUebersichtAngefordert();
    void globaleSucheAngefordert();
    void logfensterUmschalten(bool zeigen);
    void testAngefordert();
    // Double click on the work box, press on the command box frame.
    void showSubAngefordert();
    void turmsymbolAngefordert();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aufbauen();
    void verbinden();
    void binden(TAusgabeModell& modell);
    void ConnectControls();
    void arbeitsboxFuellen();
    void navigieren(int ziel);
    void feldMelden(QLineEdit* feld);
    void statusFeldClick();
    int& alteGridbreite();
    int gridbreite() const;
    QList<int> breitesteTexte(int nurSpalte, int rand);
    void gridMaus(QMouseEvent* e);
    bool gridTaste(QKeyEvent* e);
    void texteFaerben(const QColor& farbe);
    void beschriftungen(bool leer);

    std::unique_ptr<Ui::TKonsole> ui_;
    TKatalog& katalog_;
    TAusgabeModell hauptliste_;
    TAusgabeModell query_;
    bool showingQuery_ = false;
    bool adjustAusstehend_ = false;
    bool signalGruen_ = false;
    int ankerZeile_ = -1;

    QGroupBox* ausgabebox_ = nullptr;
    QGroupBox* kommandoleiste_ = nullptr;
    QGroupBox* arbeitsbox_ = nullptr;
    QGroupBox* kommandobox_ = nullptr;
    QLineEdit* katalogname_ = nullptr;
    QLineEdit* katalogdatum_ = nullptr;
    QLineEdit* eintraege_ = nullptr;
    QLineEdit* funde_ = nullptr;
    QList<QLabel*> ausgabeLabels_;
    QPushButton* schmalerButton_ = nullptr;
    QPushButton* uebersichtButton_ = nullptr;
    QPushButton* breiterButton_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* umschaltButton_ = nullptr;
    QPushButton* testButton_ = nullptr;
    QPushButton* logButton_ = nullptr;
    QWidget* navigator_ = nullptr;
    QToolButton* navigatorKnopf_[4] = {nullptr, nullptr, nullptr, nullptr};
    QPushButton* neuButton_ = nullptr;
    QPushButton* ladenButton_ = nullptr;
    QPushButton* speichernButton_ = nullptr;
    QPushButton* aufnehmenButton_ = nullptr;
    QPushButton* suchenButton_ = nullptr;
    QLabel* labels_[kArbeitsfelder] = {};
    QLineEdit* felder_[kArbeitsfelder] = {};
    QLabel* status_ = nullptr;
    QLabel* signal_ = nullptr;
    QPushButton* loeschenButton_ = nullptr;
    QPushButton* toolsButton_ = nullptr;
    QPushButton* stoppButton_ = nullptr;
    QPushButton* schliessenButton_ = nullptr;
    QPushButton* sqlButton_ = nullptr;
    QPushButton* dokButton_ = nullptr;
};

// Opens the console in the main window's place: checks the volume list,
// counts the rows, takes over position, size and window state, reads the
// main list anew and, when that worked, shows the console and hides the
// main window. "Schließe&n" hands position, size and state back and shows
// the main window again. False when the main list could not be read.
bool KonsoleOeffnen(TKonsole& konsole, QWidget& hauptfenster);
