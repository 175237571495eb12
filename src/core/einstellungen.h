#pragma once

#include "core/log.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <span>
#include <type_traits>
#include <variant>

// Everything the settings file keeps, in one object the engine state holds
// (TEngineState::Einstellungen). The job lines change some of these during a
// pass (option code, error maximum, masks); what they hold at the end is
// what the file keeps. Fields keep the names the rest of the program knows
// them by.
struct TEinstellungen {
    // --- folders and areas ---
    // Windows form. The bare names (LogFolder, DsdFolder, CatFolder,
    // DocFolder) are relative to MyDir unless they are full paths
    // (ImProgrammordner); the others end with "\" unless noted.
    QString LogFolder;
    QString DsdFolder;
    QString CatFolder;
    QString DocFolder;
    QString CsvFolder;
    QString SaverFolder;
    QString DBFolder;            // absolute; no trailing "\"
    QString JobImportInitialdir; // no trailing "\"
    QString DropboxOrdnerName;   // empty when none was found
    QString ArbeitsOrdnerName;
    QString AblageOrdnerName;
    QString SichOrdnerName;
    QString ArchivOrdnerName;
    QString DemoFolderName;
    QString TestOrdnerName;

    // --- program life and control file ---
    int RepeaterSeconds = 300;
    unsigned Wartezeit = 2000;
    QStringList DsdZuletzt; // recent list, newest first, at most 12

    // --- options ---
    // The job lines change them during a pass.
    int FehlerMaximum = 6;
    bool HiddenOption = false;
    bool SysOption = false;
    int AttributesForDirs = 0x033;
    int AttributesForFiles = 0x027;

    // --- settings ---
    int Delta = 1;
    // The Cockpit's check boxes, each under the key it is stored as; the
    // settings reader finds them by component name (inidatei.h, SchalterFeld).
    // A box and the engine flag of the same name are one field here.
    bool EAOption = false;
    bool HilfeOption = true;
    bool PlusTonOption = true;
    bool ZwischenstoppOption = false;
    bool AutoSaveOption = true;
    bool FarbwechselOption = true;
    bool PraezisOption = false;
    bool SchreibschutzBeachtenOption = true;
    bool PapierkorbOption = true;
    // The boxes of the twelve option-code bits and of the error policy.
    bool ZielErgaenzOption = true;
    bool ZielErsetzOption = true;
    bool QuellErgaenzOption = false;
    bool QuellErsetzOption = false;
    bool QuellLoeschOption = false;
    bool WaisenOption = false;
    bool FestzielOption = false;
    bool UnterordnerOption = true;
    bool SammelnOption = false;
    bool UnlockOption = false;
    bool LeereLoeschenOption = false;
    bool SammelOrdnerOption = false;
    bool AbbrechenOption = false;
    bool AnfragenOption = true;
    bool FortsetzenOption = false;
    int AuftragsLimit = 0;
    // Orphan deletions of one job beyond this many, and more than half of
    // the destination's files, wait for the user's yes; unattended the job
    // fails instead.
    int LoeschGrenze = 1000;
    int IconByte = 0;
    bool SchnellOption = false;
    bool GemeinschaftsOption = false;
    bool UnterstuetzungsOption = false;
    bool FixCreationDateOption = true;
    bool Betamodus = false;
    bool ServiceFlag = false;
    bool AutoSaveAllOption = false;
    bool QuickAnbietenOption = true;
    bool QuickMinimumOption = true;
    bool ExecutablesOption = false;
    bool ExklusivOption = true;
    bool AuffrischOption = true;
    bool EinzelOrdnerOption = false;
    bool SkipSysfiles = false;
    bool SkipHiddenFiles = false;
    bool CheckDBOption = true;
    bool SkipEmptiesOption = false;
    bool UseWaveFiles = false;
    int SoundParameter = 3;
    int AnzeigeMinimum = 2;
    QString AutoSaveApps; // the writer stores the standard classes while empty
    int AutoSaveSleepTime = 5000;
    QString NachnamenErgaenzung;
    QString Nachnamen; // the fixed extensions followed by NachnamenErgänzung
    QString FoldersList;
    QStringList SubScripts; // "SubScript00" ... "SubScript12", the retrieval coding list
    // Values of windows that come later (console, search, SQL window, saver,
    // job assistant, examples, status report). They are read and written here
    // so a run never loses what the user's file holds; the windows take them
    // from here and put them back.
    bool AusfuehrlichSOption = false;
    bool AusfuehrlichJOption = false;
    bool AuftragslisteSpeichern = false;
    bool TexteSammelnOption = false;
    bool AutoClose = false;
    bool NamenIncOption = false;
    bool NamenExOption = false;
    bool OrdnerIncOption = false;
    bool OrdnerExOption = false;
    bool DatentraegerIncOption = false;
    bool DatentraegerExOption = false;
    bool RechnerIncOption = false;
    bool RechnerExOption = false;
    bool SchlagwoerterIncOption = true;
    bool SchlagwoerterExOption = true;
    bool UseHash = false;
    bool UseHashFile = true;
    int ObserverMinutes = 15;
    int AnzahlDatensaetze = 0;
    QString Katalogdatei;
    QString SchlagwoerterSuchordner;
    QString Aufnahmeordner;
    QString MultiZielOrdner;
    QString AutoMixQuelle;
    QString AutoMixZiel;
    int Transaktionstrigger = 100000;
    int Trennzeichen = 9;
    QString ExportDateiSave;
    QString GlobalsuchString;
    // The five stored searches of 27 fields each, by key ("Suche0_01" ...
    // "Suche4_27"): one map instead of 135 fields nothing here interprets.
    QMap<QString, QString> Suchfelder;
    QString SqlFile;
    int SqlNummer = 1;
    int BeispielNummer = 1;
    QString LetzterStatusbericht;
    int Savermodus = 0;
    QString SichernOrdner;
    QString VereinenOrdner;
    // The technician menu's passwords, as SHA-256 digests in hexadecimal,
    // separated by ",": the file never holds a password itself.
    QString Technikerkennwort = TechnikerkennwortVorgabe();
    static QString TechnikerkennwortVorgabe();
};

// How a key is read and written. "Missing" is a missing key or an empty
// value; what a key does not name is never a reason to stop the start.
enum class TEinstellungsart : quint8 {
    // Read by OrdnerEinstellungenLesen (core/ordner.cpp), not here: their
    // defaults come from the program folder, the "...Ex" folders and the
    // Dropbox search follow from them, and most of them count only when a
    // file with content was found. Written as they are, or as the default
    // while empty.
    Ordner,
    // As Ordner, but never written: an area set in the file lasts one run.
    Bereich,
    // Not a field of TEinstellungen: the control file of the run
    // (TEngineState::DsdName, with its change signal). Missing: the default
    // control file; an automatic or unsaved new control file is written as
    // the one before it or as nothing.
    Steuerdatei,
    // Numbered keys, one a list entry (Von ... Bis, two digits). SubScripts:
    // the first entries have defaults; DsdZuletzt: the empty ones at the end go.
    Liste,
    ZuletztListe,
    // "Suche<slot>_<field>" for five slots of 27 fields, missing ones empty.
    Suchfelder,
    // on/off. Default off: on only for exactly "an"; default on: off only
    // for exactly "aus". A typo never flips a setting.
    Schalter,
    // Written only: every start begins with the default (a beta mode must
    // be switched on anew in every run).
    NurGeschrieben,
    // A Cockpit box (Komponente names it): "an" or "true", "aus" or "false",
    // anything else is reported and keeps the field; missing gives the
    // default. The box's component name counts as a key before the stored
    // one. Ablaufschalter report a missing key when a file was found,
    // Optionsschalter only on the Cockpit's import, Fehlerschalter never.
    // Only the Ablaufschalter are written: the option code and the error
    // policy belong to the control file, the settings only give them a start.
    Ablaufschalter,
    Optionsschalter,
    Fehlerschalter,
    // Missing or not a number: the default. HexZahl is written as "$" and
    // three hexadecimal digits.
    Zahl,
    HexZahl,
    // Converted without a fallback once: text that is no number gives the
    // default too, with a log line that names it. StrengeZahlOhneVorzeichen
    // also gives the default for a negative value.
    StrengeZahl,
    StrengeZahlOhneVorzeichen,
    // Missing: the default; not a number: Ersatz.
    ZahlMitErsatz,
    // Missing: keeps its value; not a number: Ersatz.
    ZahlBehalten,
    // As in the file, missing empty; written as the default while empty.
    Text,
    // Missing: the default; written as it is.
    TextMitVorgabe,
    // Not read; written as the moment of writing.
    Zeitstempel,
};

// Text defaults that depend on where the program runs.
enum class TTextvorgabe : quint8 {
    Keine,
    Schluessel,          // the key itself ("LogFolder")
    MyDir,               // the program folder
    MyDirSchluessel,     // MyDir + key + "\"
    CatFolderEx,         // the catalog folder, absolute
    PersoenlicherOrdner, // the user's documents
    ExportDatei,         // MyDir + "SiHofExport.csv"
    Katalogdatei,        // "Grundkatalog.shzip" in the catalog folder
    AutoSaveApps,        // the usual editors' window classes
    FoldersList,         // the catalog folders that feed the hash table
    Technikerkennwort,   // the digests of the passwords service staff know
};

// A key's field. Most are fields of TEinstellungen; the log's own switches
// and limits stay on TLog, which checks them on every line and knows only
// its session, not the engine state.
using TEinstellungsfeld =
    std::variant<std::monostate, bool TEinstellungen::*, int TEinstellungen::*,
                 unsigned TEinstellungen::*, QString TEinstellungen::*,
                 QStringList TEinstellungen::*, QMap<QString, QString> TEinstellungen::*,
                 bool TLog::*, int TLog::*>;

// One key of the settings file.
struct TEinstellungsschluessel {
    const char16_t* Schluessel; // as stored, umlauts included; the prefix of numbered keys
    TEinstellungsfeld Feld;
    TEinstellungsart Art;
    int Vorgabe = 0; // on/off (0, 1) and integers
    TTextvorgabe Textvorgabe = TTextvorgabe::Keine;
    bool Geschrieben = true;
    const char16_t* Komponente = nullptr; // a Cockpit box's component name
    int Ersatz = 0;                       // ZahlMitErsatz, ZahlBehalten
    int Von = 0;                          // numbered keys
    int Bis = 0;
    // Numbers: what the program can work with. A value read outside is set
    // to the nearer end, with a log line (a wait of days at the end of a run,
    // a tolerance the job lines refuse, that made every file look unchanged).
    int Minimum = 0;
    int Maximum = 0;
    // Also read by ListToOptions, the Cockpit's settings import. These come
    // last: the settings reader takes them after all others.
    bool Optionen = false;
};

// The kinds that hold a number (and have a range).
bool IstZahlenart(TEinstellungsart art);

// The stored searches: slot 0 is the search window's working set, 1..4 its
// store buttons; each slot keeps 27 fields under "Suche<slot>_<field>"
// ("Suche2_07").
constexpr int kSuchSlots = 5;
constexpr int kSuchFelder = 27;
QString SuchfeldSchluessel(int slot, int feld);

// Every key of the settings file, in the order the settings reader takes them.
std::span<const TEinstellungsschluessel> Einstellungsschluessel();

// The field a key names, nullptr when it is not of type T (or no field).
template <class T>
T* Einstellungsfeld(const TEinstellungsschluessel& k, TEinstellungen& e, TLog& log) {
    if (const auto* p = std::get_if<T TEinstellungen::*>(&k.Feld))
        return &(e.**p);
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>)
        if (const auto* p = std::get_if<T TLog::*>(&k.Feld))
            return &(log.**p);
    return nullptr;
}
