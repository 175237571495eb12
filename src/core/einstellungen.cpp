#include "core/einstellungen.h"

#include <limits>
#include <vector>

namespace {

using E = TEinstellungen;
using A = TEinstellungsart;
using V = TTextvorgabe;

TEinstellungsschluessel schalter(const char16_t* key, bool E::*feld, bool vorgabe) {
    return {key, feld, A::Schalter, vorgabe};
}
TEinstellungsschluessel logSchalter(const char16_t* key, bool TLog::*feld, bool vorgabe) {
    return {key, feld, A::Schalter, vorgabe};
}
TEinstellungsschluessel box(A art, const char16_t* komponente, const char16_t* key, bool E::*feld,
                            bool vorgabe) {
    TEinstellungsschluessel k{key, feld, art, vorgabe};
    k.Komponente = komponente;
    // The option code and the error policy are the control file's: the
    // settings only give them a start.
    k.Optionen = art != A::Ablaufschalter;
    k.Geschrieben = art == A::Ablaufschalter;
    return k;
}
TEinstellungsschluessel bereichSetzen(TEinstellungsschluessel k, int minimum, int maximum) {
    k.Minimum = minimum;
    k.Maximum = maximum;
    return k;
}
TEinstellungsschluessel zahl(A art, const char16_t* key, int E::*feld, int vorgabe, int minimum,
                             int maximum) {
    return bereichSetzen({key, feld, art, vorgabe}, minimum, maximum);
}
TEinstellungsschluessel logZahl(A art, const char16_t* key, int TLog::*feld, int vorgabe,
                                int minimum, int maximum) {
    return bereichSetzen({key, feld, art, vorgabe}, minimum, maximum);
}
TEinstellungsschluessel ersatzZahl(A art, const char16_t* key, int E::*feld, int vorgabe,
                                   int ersatz, int minimum, int maximum) {
    TEinstellungsschluessel k = zahl(art, key, feld, vorgabe, minimum, maximum);
    k.Ersatz = ersatz;
    return k;
}
TEinstellungsschluessel ohneVorzeichen(const char16_t* key, unsigned E::*feld, int vorgabe,
                                       int maximum) {
    return bereichSetzen({key, feld, A::StrengeZahlOhneVorzeichen, vorgabe}, 0, maximum);
}

constexpr int kGross = std::numeric_limits<int>::max();
constexpr int kMinute = 60 * 1000; // ms
constexpr int kTag = 24 * 60 * 60; // s
TEinstellungsschluessel text(A art, const char16_t* key, QString E::*feld, V vorgabe = V::Keine) {
    return {key, feld, art, 0, vorgabe};
}
TEinstellungsschluessel bereich(const char16_t* key, QString E::*feld) {
    TEinstellungsschluessel k{key, feld, A::Bereich};
    k.Geschrieben = false;
    return k;
}
TEinstellungsschluessel liste(A art, const char16_t* prefix, QStringList E::*feld, int von,
                              int bis) {
    TEinstellungsschluessel k{prefix, feld, art};
    k.Von = von;
    k.Bis = bis;
    return k;
}
TEinstellungsschluessel nurGelesen(TEinstellungsschluessel k) {
    k.Geschrieben = false;
    return k;
}
// Read with the option boxes.
TEinstellungsschluessel optionen(TEinstellungsschluessel k, bool geschrieben) {
    k.Optionen = true;
    k.Geschrieben = geschrieben;
    return k;
}

std::vector<TEinstellungsschluessel> tabelle() {
    return {
        // The folders first: the defaults of later keys are made from them.
        text(A::Ordner, u"LogFolder", &E::LogFolder, V::Schluessel),
        text(A::Ordner, u"DsdFolder", &E::DsdFolder, V::Schluessel),
        text(A::Ordner, u"CatFolder", &E::CatFolder, V::Schluessel),
        text(A::Ordner, u"DocFolder", &E::DocFolder, V::MyDirSchluessel),
        text(A::Ordner, u"CsvFolder", &E::CsvFolder, V::MyDir),
        text(A::Ordner, u"SaverFolder", &E::SaverFolder, V::MyDirSchluessel),
        text(A::Ordner, u"DBFolder", &E::DBFolder, V::CatFolderEx),
        bereich(u"Arbeitsordnername", &E::ArbeitsOrdnerName),
        bereich(u"Ablageordnername", &E::AblageOrdnerName),
        bereich(u"Sicherungsordnername", &E::SichOrdnerName),
        bereich(u"Archivordnername", &E::ArchivOrdnerName),
        bereich(u"DemoFolderName", &E::DemoFolderName),
        bereich(u"Testordnername", &E::TestOrdnerName),
        text(A::Ordner, u"JobImportInitialdir", &E::JobImportInitialdir),
        text(A::Ordner, u"DropboxOrdnerName", &E::DropboxOrdnerName),

        // Read only: the run never writes them back.
        nurGelesen(liste(A::Liste, u"SubScript", &E::SubScripts, 0, 12)),

        // The nine boxes of the Cockpit's run options, read before
        // everything else that depends on them.
        box(A::Ablaufschalter, u"EACheckbox", u"EAOption", &E::EAOption, false),
        box(A::Ablaufschalter, u"HilfeCheckbox", u"HilfeOption", &E::HilfeOption, true),
        box(A::Ablaufschalter, u"PlusTonCheckbox", u"PlusTonOption", &E::PlusTonOption, true),
        box(A::Ablaufschalter, u"ZwischenstoppCheckbox", u"ZwischenstoppOption",
            &E::ZwischenstoppOption, false),
        box(A::Ablaufschalter, u"AutoSaveCheckbox", u"AutoSaveOption", &E::AutoSaveOption, true),
        box(A::Ablaufschalter, u"FarbwechselCheckbox", u"FarbwechselOption", &E::FarbwechselOption,
            true),
        box(A::Ablaufschalter, u"PräzisCheckbox", u"PräzisOption", &E::PraezisOption, false),
        box(A::Ablaufschalter, u"SchreibschutzBeachtenCheckbox", u"SchreibschutzBeachtenOption",
            &E::SchreibschutzBeachtenOption, true),
        box(A::Ablaufschalter, u"PapierkorbCheckbox", u"PapierkorbOption", &E::PapierkorbOption,
            true),

        {u"DsdName", std::monostate{}, A::Steuerdatei},
        liste(A::ZuletztListe, u"Dsd-", &E::DsdZuletzt, 1, 12),

        schalter(u"AusführlichSOption", &E::AusfuehrlichSOption, false),
        schalter(u"AusführlichJOption", &E::AusfuehrlichJOption, false),
        schalter(u"AuftragslisteSpeichern", &E::AuftragslisteSpeichern, false),
        schalter(u"TexteSammelnOption", &E::TexteSammelnOption, false),
        schalter(u"AutoClose", &E::AutoClose, false),
        schalter(u"SchnellOption", &E::SchnellOption, false),
        schalter(u"GemeinschaftsOption", &E::GemeinschaftsOption, false),
        schalter(u"UnterstützungsOption", &E::UnterstuetzungsOption, false),
        schalter(u"FixCreationDateOption", &E::FixCreationDateOption, true),
        schalter(u"ServiceFlag", &E::ServiceFlag, false),
        logSchalter(u"LogLayoutEvents", &TLog::LogLayoutEvents, false),
        schalter(u"AutoSaveAllOption", &E::AutoSaveAllOption, false),
        schalter(u"QuickAnbietenOption", &E::QuickAnbietenOption, true),
        schalter(u"ExecutablesOption", &E::ExecutablesOption, false),
        schalter(u"ExklusivOption", &E::ExklusivOption, true),
        schalter(u"NamenIncOption", &E::NamenIncOption, false),
        schalter(u"NamenExOption", &E::NamenExOption, false),
        schalter(u"OrdnerIncOption", &E::OrdnerIncOption, false),
        schalter(u"OrdnerExOption", &E::OrdnerExOption, false),
        schalter(u"DatenträgerIncOption", &E::DatentraegerIncOption, false),
        schalter(u"DatenträgerExOption", &E::DatentraegerExOption, false),
        schalter(u"RechnerIncOption", &E::RechnerIncOption, false),
        schalter(u"RechnerExOption", &E::RechnerExOption, false),
        schalter(u"SchlagwörterIncOption", &E::SchlagwoerterIncOption, true),
        schalter(u"SchlagwörterExOption", &E::SchlagwoerterExOption, true),
        schalter(u"AuffrischOption", &E::AuffrischOption, true),
        schalter(u"EinzelOrdnerOption", &E::EinzelOrdnerOption, false),
        schalter(u"HiddenOption", &E::HiddenOption, false),
        schalter(u"SysOption", &E::SysOption, false),
        schalter(u"SkipSysfiles", &E::SkipSysfiles, false),
        schalter(u"SkipHiddenfiles", &E::SkipHiddenFiles, false),
        schalter(u"QuickMinimumOption", &E::QuickMinimumOption, true),
        logSchalter(u"LogBlockFlag", &TLog::LogBlockFlag, false),
        logSchalter(u"TestFlag", &TLog::TestFlag, false),
        schalter(u"CheckDBOption", &E::CheckDBOption, true),
        schalter(u"SkipEmptiesOption", &E::SkipEmptiesOption, false),
        schalter(u"UseWaveFiles", &E::UseWaveFiles, false),
        schalter(u"UseHash", &E::UseHash, false),
        schalter(u"UseHashFile", &E::UseHashFile, true),
        {u"Betamodus", &E::Betamodus, A::NurGeschrieben, false},

        zahl(A::Zahl, u"ObserverMinutes", &E::ObserverMinutes, 15, 1, 24 * 60),
        zahl(A::Zahl, u"AnzahlDatensätze", &E::AnzahlDatensaetze, 0, 0, kGross),
        zahl(A::Zahl, u"Transaktionstrigger", &E::Transaktionstrigger, 100000, 1, kGross),
        // A character code: 0 would put NUL into the export.
        zahl(A::Zahl, u"Trennzeichen", &E::Trennzeichen, 9, 1, 255),
        // The levels SetLogLevel accepts.
        logZahl(A::Zahl, u"LogMindestWert", &TLog::LogMindestWert, 50, 1, 100),
        zahl(A::Zahl, u"Savermodus", &E::Savermodus, 0, 0, 255),
        zahl(A::Zahl, u"AutoSaveSleepTime", &E::AutoSaveSleepTime, 5000, 0, kMinute),
        // What the job lines allow ("Delta 0" ... "Delta 16").
        zahl(A::Zahl, u"Delta", &E::Delta, 1, 0, 16),
        // Three hexadecimal digits, as they are written.
        zahl(A::HexZahl, u"AttributesForDirs", &E::AttributesForDirs, 0x033, 0, 0xFFF),
        zahl(A::HexZahl, u"AttributesForFiles", &E::AttributesForFiles, 0x027, 0, 0xFFF),
        zahl(A::Zahl, u"AuftragsLimit", &E::AuftragsLimit, 0, 0, kGross),
        zahl(A::Zahl, u"LoeschGrenze", &E::LoeschGrenze, 1000, 0, kGross),
        logZahl(A::StrengeZahl, u"MaxLogs", &TLog::MaxLogs, 16, 1, 100),
        logZahl(A::StrengeZahl, u"MaxMegabytes", &TLog::MaxMegabytes, 18, 1, 100000),
        zahl(A::StrengeZahl, u"AnzeigeMinimum", &E::AnzeigeMinimum, 2, 0, 1000),
        zahl(A::StrengeZahl, u"SoundParameter", &E::SoundParameter, 0, 0, 255),
        // The pause before the process ends: an unattended run must end.
        ohneVorzeichen(u"Wartezeit", &E::Wartezeit, 500, kMinute),
        // The SQL window's first file; no current example.
        ersatzZahl(A::ZahlBehalten, u"SqlNummer", &E::SqlNummer, 0, 1, 0, 9999),
        ersatzZahl(A::ZahlBehalten, u"BeispielNummer", &E::BeispielNummer, 0, 0, 0, 9999),

        text(A::Text, u"MultiZielOrdner", &E::MultiZielOrdner),
        text(A::Text, u"AutoMixQuelle", &E::AutoMixQuelle),
        text(A::Text, u"AutoMixZiel", &E::AutoMixZiel),
        text(A::Text, u"GlobalsuchString", &E::GlobalsuchString),
        text(A::Text, u"SqlFile", &E::SqlFile),
        text(A::Text, u"LetzterStatusbericht", &E::LetzterStatusbericht),
        text(A::Text, u"NachnamenErgänzung", &E::NachnamenErgaenzung),
        text(A::Text, u"SichernOrdner", &E::SichernOrdner),
        text(A::Text, u"VereinenOrdner", &E::VereinenOrdner),
        // Stays empty in the run (nothing is saved automatically) but offers
        // the user the usual editors in the file.
        text(A::Text, u"AutoSaveApps", &E::AutoSaveApps, V::AutoSaveApps),
        text(A::TextMitVorgabe, u"SchlagwörterSuchordner", &E::SchlagwoerterSuchordner, V::MyDir),
        text(A::TextMitVorgabe, u"Aufnahmeordner", &E::Aufnahmeordner, V::PersoenlicherOrdner),
        text(A::TextMitVorgabe, u"ExportDateiSave", &E::ExportDateiSave, V::ExportDatei),
        text(A::TextMitVorgabe, u"FoldersList", &E::FoldersList, V::FoldersList),
        {u"Suche", &E::Suchfelder, A::Suchfelder},
        text(A::TextMitVorgabe, u"Katalogdatei", &E::Katalogdatei, V::Katalogdatei),
        text(A::TextMitVorgabe, u"Technikerkennwort", &E::Technikerkennwort, V::Technikerkennwort),

        // The twelve option-code bits, bit 0 first, and the error policy.
        box(A::Optionsschalter, u"ZielErgänzCheckbox", u"ZielErgänzOption", &E::ZielErgaenzOption,
            true),
        box(A::Optionsschalter, u"ZielErsetzCheckbox", u"ZielErsetzOption", &E::ZielErsetzOption,
            true),
        box(A::Optionsschalter, u"QuellErgänzCheckbox", u"QuellErgänzOption",
            &E::QuellErgaenzOption, false),
        box(A::Optionsschalter, u"QuellErsetzCheckbox", u"QuellErsetzOption", &E::QuellErsetzOption,
            false),
        box(A::Optionsschalter, u"QuellLöschCheckbox", u"QuellLöschOption", &E::QuellLoeschOption,
            false),
        box(A::Optionsschalter, u"WaisenCheckbox", u"WaisenOption", &E::WaisenOption, false),
        box(A::Optionsschalter, u"FestzielCheckbox", u"FestzielOption", &E::FestzielOption, false),
        box(A::Optionsschalter, u"UnterordnerCheckbox", u"UnterordnerOption", &E::UnterordnerOption,
            true),
        box(A::Optionsschalter, u"SammelnCheckbox", u"SammelnOption", &E::SammelnOption, false),
        box(A::Optionsschalter, u"UnlockCheckbox", u"UnlockOption", &E::UnlockOption, false),
        box(A::Optionsschalter, u"LeereLöschenCheckbox", u"LeereLöschenOption",
            &E::LeereLoeschenOption, false),
        box(A::Optionsschalter, u"SammelOrdnerCheckbox", u"SammelOrdnerOption",
            &E::SammelOrdnerOption, false),
        box(A::Fehlerschalter, u"AbbrechenCheckbox", u"AbbrechenOption", &E::AbbrechenOption,
            false),
        box(A::Fehlerschalter, u"AnfragenCheckbox", u"AnfragenOption", &E::AnfragenOption, true),
        box(A::Fehlerschalter, u"FortsetzenCheckbox", u"FortsetzenOption", &E::FortsetzenOption,
            false),
        // What the job line "Fehlermaximum" allows.
        optionen(zahl(A::Zahl, u"FehlerMaximum", &E::FehlerMaximum, 6, 0, 4096), false),
        optionen(zahl(A::Zahl, u"IconByte", &E::IconByte, 0, 0, 255), false),
        optionen(
            ersatzZahl(A::ZahlMitErsatz, u"RepeaterSeconds", &E::RepeaterSeconds, 300, 50, 0, kTag),
            true),

        {u"LetzteNutzung", std::monostate{}, A::Zeitstempel},
    };
}

} // namespace

QString TEinstellungen::TechnikerkennwortVorgabe() {
    return QStringLiteral("aa2342c4be1deae19faad41bceae42ff31889318fe797110e21f0ce29cc827bf,"
                          "e74867274cc209564137e9189a70511039dd677b6ab9c211a32068af8d47575a");
}

bool IstZahlenart(TEinstellungsart art) {
    switch (art) {
    case A::Zahl:
    case A::HexZahl:
    case A::StrengeZahl:
    case A::StrengeZahlOhneVorzeichen:
    case A::ZahlMitErsatz:
    case A::ZahlBehalten:
        return true;
    default:
        return false;
    }
}

std::span<const TEinstellungsschluessel> Einstellungsschluessel() {
    static const std::vector<TEinstellungsschluessel> t = tabelle();
    return t;
}

QString SuchfeldSchluessel(int slot, int feld) {
    return QStringLiteral("Suche%1_%2").arg(slot).arg(feld, 2, 10, QLatin1Char('0'));
}
