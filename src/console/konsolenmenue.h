#pragma once

#include "console/dateioeffnen.h"
#include "console/konsole.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The console's pop-up menus as tables: each entry's caption, the command it
// runs and when it is enabled, visible or ticked, decided over a plain
// description of the situation the console is in. The windows build their
// menus from these tables.

enum class TKonsolenmenue {
    Suche,
    Aufnahme,
    Loeschen,
    Speichern,
    Ausgabe,
    Spalten,
    Tools,
    Zwischenablage
};

enum class TKonsolenBefehl {
    Keiner, // a separator or a submenu
    // search
    RetroSuche,
    LetztenAnzeigen,
    LetztenWiederholen,
    VorletztenAnzeigen,
    VorletztenWiederholen,
    ZuSelten,
    ZuOft,
    ZuOftHash,
    AlleZeilen,
    NurHauptliste,
    NurNebenliste,
    HauptUndNebenliste,
    UebersichtHauptliste,
    UebersichtNebenliste,
    Sonderauftrag,
    OrdnerUebersicht,
    Praesenzpruefung,
    GleicheDateienVerschiedeneNamen,
    VerschiedeneDateienGleicheNamen,
    DoublettenName,
    DoublettenNameGroesse,
    DoublettenNameGroesseDatum,
    DoublettenHash,
    // intake; wert of Bereich: the place (TAufnahmebereich)
    Bereich,
    Bereichsverwaltung,
    MitHash,
    MitHashdatei,
    InNebenliste,
    Aktualisieren,
    SysdateienAuslassen,
    HiddendateienAuslassen,
    EinzelOrdnerOption,
    // delete
    DatentraegerAusHauptliste,
    DatentraegerAusNebenliste,
    AlleListenLeeren,
    NebenlisteLeeren,
    // save
    Speichern,
    SpeichernAls,
    KomprimierteKopie,
    UnkomprimierteKopie,
    // grid; wert: the job code, keyword or attribute selector
    DateiOeffnen,
    Dateijob,
    Justieren,
    DateienLoeschen,
    Uebertragen,
    Sortieren,  // schluessel
    DSortieren, // schluessel
    SortierenHandeingabe,
    Hashjob,
    OrdnerOeffnen,
    OrdnerInhalt,
    OrdnerInhaltMitUnterordnern,
    DatentraegerBelegung,
    FundeSpeichern,
    FundeExportieren,
    HauptlisteExportieren,
    Schlagwoerter,
    ErneutAufnehmen,
    Attribut,
    PraezisOption,
    // column widths
    SpaltenZuruecksetzen,
    SpaltenVerkleinern,
    SpaltenVergroessern,
    SpaltenOptimieren,
    // tools
    LogMindestwert,
    CsvImportieren,
    Einpflegen,
    NebenlisteLoeschen,
    OfflineListeLoeschen,
    DatenbankPflegen,
    DatenbankReparieren,
    BereicheVerwalten,
    Dabbler,
    Saver,
    Observer,
    HashwerteSichern,
    HashwerteWiederherstellen,
    Cann,
    UnCann,
    // clipboard of the work-box fields
    ZwischenablageZeigen,
    ZwischenablageLoeschen,
    Logmarke,
    // every menu
    Hilfe, // wert: the menu
    Abbrechen,
    Schliessen,
    // the button "Test"
    Test,
};

// Everything the enabling rules look at. The console fills it when a menu
// opens; the grid's part (selection, current row) comes from the window.
struct TMenuelage {
    bool beschaeftigt = false;
    bool volumesListeOk = true; // no two media share a label
    bool hauptlisteHatZeilen = false;
    bool nebenlisteHatZeilen = false;
    TAnsicht ansicht = TAnsicht::Hauptliste;
    qint64 zeilen = 0;   // rows of the shown dataset
    QStringList spalten; // columns of the shown dataset
    int ausgewaehlt = 0; // selected rows of the grid
    QString zeilenHash;  // Hash of the current row, trimmed
    bool ordnerGezeigt = false;
    // Volume, folder and name of the current row as the work box shows them.
    QString zeilenDatentraeger;
    QString zeilenOrdner;
    QString zeilenName;
    QString letzteSuche;
    QString vorletzteSuche;
    bool sonderauftragVorhanden = false;
    bool modified = false;
    QString katalogDateiname;
    qsizetype offlineAnzahl = 0;
    bool konsoleSichtbar = true;
    bool saverOffen = false;
    bool praezisOption = false;
    bool skipSysfiles = false;
    bool skipHiddenFiles = false;
    bool einzelOrdnerOption = false;
    // Arbeits-, Sicherungs-, Archiv-, Demo- and Testbereich can be taken in.
    std::array<bool, 5> bereichVorhanden{};
    int logMindestwert = 50;
    bool zwischenablageText = false;
};

using TMenueregel = bool (*)(const TMenuelage&);
using TMenuetext = QString (*)(const TMenuelage&);

// One line of a menu table. A line without caption and submenu is a separator.
struct TMenueeintrag {
    QString text;
    TKonsolenBefehl befehl = TKonsolenBefehl::Keiner;
    TMenueregel aktiv = nullptr;       // null: always
    TMenueregel sichtbar = nullptr;    // null: always
    TMenueregel abgehakt = nullptr;    // null: no check mark
    TMenuetext beschriftung = nullptr; // a caption that follows the situation
    int wert = 0;
    QString schluessel;
    QList<TMenueeintrag> unter;
};

// An entry as the situation makes it.
struct TMenuepunkt {
    QString text;
    TKonsolenBefehl befehl = TKonsolenBefehl::Keiner;
    bool trenner = false;
    bool aktiv = true;
    bool sichtbar = true;
    bool abhakbar = false;
    bool abgehakt = false;
    int wert = 0;
    QString schluessel;
    QList<TMenuepunkt> unter;
};

const QList<TMenueeintrag>& Menuetabelle(TKonsolenmenue menue);
// While the console is busy every entry is off.
QList<TMenuepunkt> MenueAuswerten(TKonsolenmenue menue, const TMenuelage& lage);
// The entry of a command, searched through the submenus; null when absent.
const TMenuepunkt* MenuepunktSuchen(const QList<TMenuepunkt>& punkte, TKonsolenBefehl befehl,
                                    int wert = 0);

// False for a command whose part of the program is not there yet (the
// comparisons of the side list, export and import, the actions on selected
// files, the keyword editor, the saver and its feed, the area manager, the
// Dabbler): its entry keeps its place in the console's menus, switched off.
bool BefehlVorhanden(TKonsolenBefehl befehl);

// The situation as the catalog and the console's logic know it when that
// menu opens; whether a list has rows is asked with a one-row query, never
// by counting. The volume list is checked (and refilled) for the search and
// the intake menu and refilled for Tools.
TMenuelage MenuelageErmitteln(TKonsolenLogik& logik, TKonsolenmenue menue);
// No menu opens while the console is busy; the search and the intake menu
// not while two media share a label.
bool MenueOeffnet(TKonsolenmenue menue, const TMenuelage& lage);

// Title and text of a menu's help box; the menus without one give nothing.
struct THilfetext {
    QString titel;
    QString text;
};
std::optional<THilfetext> Hilfetext(TKonsolenmenue menue);

// What running a command gave: erledigt false when it belongs to a part of
// the program the console hands it on to; ausgabe when the grid must follow.
struct TBefehlsausgang {
    bool erledigt = false;
    std::optional<TAusfuehrEntscheidung> ausgabe;
};
// Runs the commands the console's logic holds itself; the row commands
// take the current row from the situation.
TBefehlsausgang BefehlAusfuehren(TKonsolenLogik& logik, const TMenuepunkt& punkt,
                                 const TMenuelage& lage = {},
                                 TDateiOeffner& oeffner = desktopOeffner());
// "Details" > "Ordner öffnen": the row's folder with the desktop's handler.
bool OrdnerOeffnen(TEngineState& state, const TMenuelage& lage, TDateiOeffner& oeffner);

// "Log-Mindestwert": asks until a value 1-100 or cancel.
void LogMindestwertAendern(TEngineState& state);
// "&Offline-Liste löschen": asks before emptying the list.
void OfflineListeLoeschen(TKatalog& katalog);
// The button "Test": every special folder number with its folder into
// Test.txt in the program folder.
bool Testroutine(TEngineState& state);
