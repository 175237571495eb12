#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class TKatalog;
class TEngineState;

// What the console's grid shows. The main list is the table Files itself;
// every other kind is the result of the last statement.
enum class TAnsicht {
    Hauptliste,
    Funde,        // file rows of Files or FoundTable
    Nebenliste,   // file rows read from ZFiles
    Datentraeger, // a volume overview (Disks, ZDisks): its rows have a column Frei
};

// What the window does after a statement ran: with ansicht Hauptliste it
// shows the catalog (ShowKatalog), otherwise ShowQuery(anweisung) in the
// result colours.
struct TAusfuehrEntscheidung {
    TAnsicht ansicht = TAnsicht::Hauptliste;
    QString anweisung;
    QStringList spalten;
    qint64 zeilen = 0;
    bool fehler = false;
    QString meldung; // the error's message
    // Counts the statements run: a new number means new rows to read, the
    // same one only another view of rows already read.
    quint64 lauf = 0;
    // Rows of the catalog were changed by a command: the main list is stale.
    bool zeilenGeaendert = false;
    QString umschaltText; // caption of the switch button
    bool umschaltenAktiv = false;
};

// The special order's statement file: MyDir + "SqlFolder\Sonderauftrag.sql".
QString Sonderauftragsdatei(const QString& myDir);

// The caption of the switch button while the given view is shown.
QString Umschalttext(TAnsicht ansicht);

// The inverted search: NOT ( ... ) around the WHERE condition, or taken off
// again when it is there. A statement without WHERE gets one that selects no
// row, and loses it again on the next inversion. Keywords inside literals
// do not count.
QString RetroAnweisung(const QString& statement);
// The statement sorted by the keys: its own ORDER BY (outside literals)
// replaced, the rest kept.
QString SortierteAnweisung(const QString& statement, const QString& schluessel);

// The console's logic without its window: the shown statement and view, the
// search history, the busy state and the commands that compose statements.
// The window follows its signals and applies the decisions it returns.
class TKonsolenLogik : public QObject {
    Q_OBJECT
public:
    explicit TKonsolenLogik(TKatalog& katalog, QObject* parent = nullptr);

    TKatalog& Katalog() { return katalog_; }

    TAnsicht Ansicht() const { return ansicht_; }
    bool ZeigtFunde() const { return ansicht_ != TAnsicht::Hauptliste; }
    // The statement of the last result and what it gave.
    const QString& Anweisung() const { return ergebnis_.anweisung; }
    const QStringList& Ergebnisspalten() const { return ergebnis_.spalten; }
    qint64 Ergebniszeilen() const { return ergebnis_.zeilen; }

    QString LetzteSuche;
    QString VorletzteSuche;
    // A volume overview is shown: sorting offers the volume keys.
    bool DisksModus = false;
    bool Stopflag = false;

    // Busy state: the controls are off and the status reads "Bitte warten";
    // a second DisableControls changes nothing.
    bool Beschaeftigt() const { return beschaeftigt_; }
    bool StoppAktiv() const { return stoppAktiv_; }
    void DisableControls(bool enableStopButton = false);
    void EnableControls();
    const QString& Status() const { return status_; }
    void SetStatus(const QString& text);

    // Runs a statement and decides what the grid shows: rows -> the result,
    // none -> the main list and the "nothing found" signal.
    TAusfuehrEntscheidung SqlAusfuehrRoutine(const QString& statement);
    void PushSuche(const QString& statement);
    void Fundmeldung(bool nichtsGefunden);

    // The main list again, counted anew, after a command that changed it.
    TAusfuehrEntscheidung HauptlisteZeigen();
    // Another catalog was loaded, started or deleted: the last result means
    // nothing any more. The search history stays.
    TAusfuehrEntscheidung ErgebnisVerwerfen();

    // The switch button: main list <-> last result; refused while busy.
    TAusfuehrEntscheidung Umschalten();

    TAusfuehrEntscheidung RetroSuche();
    TAusfuehrEntscheidung SuchbefehlWiederholen(bool vorletzten);
    void SuchbefehlAnzeigen(bool vorletzten);
    TAusfuehrEntscheidung AlleZeilenAuswaehlen();
    // A comparison or overview of fixed text; mitHistorie records it.
    TAusfuehrEntscheidung FesteSuche(const QString& statement, bool mitHistorie, bool disks);

    // The statement kept in MyDir\SqlFolder\Sonderauftrag.sql; a warning
    // when the file is missing.
    TAusfuehrEntscheidung Sonderauftrag();
    // Empties the side list (ZFiles, ZDisks) or every table of the catalog;
    // with frage only after a Yes. The main list is shown afterwards.
    TAusfuehrEntscheidung ListenLeeren(bool alle, bool frage);

    TAusfuehrEntscheidung Sortiersuche(const QString& schluessel);
    TAusfuehrEntscheidung DSortiersuche(const QString& schluessel);
    // Asks for the keys; nothing happens on cancel or an empty answer.
    TAusfuehrEntscheidung SortiersucheHandeingabe();

    void StoppButtonClick();

Q_SIGNALS:
    void beschaeftigtGeaendert(bool beschaeftigt);
    void statusGeaendert(const QString& text);
    void ausgabeGeaendert(const TAusfuehrEntscheidung& entscheidung);

private:
    TAusfuehrEntscheidung entscheidung() const;
    TEngineState& state();

    TKatalog& katalog_;
    TAnsicht ansicht_ = TAnsicht::Hauptliste;
    TAusfuehrEntscheidung ergebnis_; // the last result, also while the main list is shown
    quint64 laeufe_ = 0;
    bool beschaeftigt_ = false;
    bool stoppAktiv_ = false;
    QString status_ = QStringLiteral("Bereit");
};
