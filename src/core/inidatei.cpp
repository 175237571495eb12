#include "core/inidatei.h"

#include "core/dsdname.h"
#include "core/enginestate.h"
#include "core/ordner.h"
#include "core/programmversion.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/germanformat.h"
#include "platform/specialfolders.h"
#include "platform/textfiles.h"

#include <algorithm>
#include <climits>

namespace {

const QString kAutoSaveAppsVorgabe = QStringLiteral(
    "SALFRAME OpusApp WordPadClass Notepad wksMainFrameWp XLMAIN Afx: MovieMakerWndClass "
    "COOL2000 Notepad++");

const QString kNachnamenFest =
    QStringLiteral(".txt .doc .docx .rtf .pdf .odt .html .htm .xls .xml .dbf .odx .wav .mpg .mp3 "
                   ".au .eml .url .xxx.avi .wmf .wmv .bmp .jpg .gif .tif  .png .log.ico ");

// The catalog folders whose files feed the hash table, in the catalog's
// stored form and closed for the SQL "IN (" that precedes it.
const QString kFoldersListVorgabe = QStringLiteral(
    "' C:\\Entwicklung\\Sicherhof\\ ', ' C:\\Entwicklung\\Sicherhof\\Kern\\ ', "
    "' C:\\Entwicklung\\Sicherhof\\Plattform\\ ', ' C:\\Entwicklung\\Sicherhof\\Katalog\\ ', "
    "' C:\\Entwicklung\\Sicherhof\\Oberflaeche\\ ')");

const QStringList kSubScriptVorgaben = {QStringLiteral("2"), QStringLiteral("Erase m:?\\"),
                                        QStringLiteral("Erase n:?\\"),
                                        QStringLiteral("Erase x:?\\")};
constexpr int kSubScripts = 13;
constexpr int kDsdZuletzt = 12;
constexpr int kSuchSlots = 5;
constexpr int kSuchFelder = 27;

QString zweistellig(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString anAus(bool b) {
    return b ? QStringLiteral("an") : QStringLiteral("aus");
}

QString zeile(const QString& schluessel, const QString& wert) {
    return schluessel + u'=' + wert;
}

bool existiert(const QString& windowsPath) {
    return platform::getFileAttributes(windowsPath) != platform::INVALID_FILE_ATTRIBUTES;
}

QString dateiname(const QString& pfad) {
    return pfad.mid(pfad.lastIndexOf(u'\\') + 1);
}

QString ordnerVon(const QString& pfad) {
    return pfad.left(pfad.lastIndexOf(u'\\') + 1);
}

QString suchSchluessel(int slot, int feld) {
    return QStringLiteral("Suche%1_%2").arg(slot).arg(zweistellig(feld));
}

// Plain on/off keys. Default-off keys are on only for exactly "an",
// default-on keys off only for exactly "aus": a typo never flips a setting.
struct TSchaltwert {
    const char16_t* schluessel;
    bool& (*feld)(TEngineState&);
    bool vorgabe;
};

#define SCHALTWERT(key, ausdruck, vorgabe)                                                         \
    TSchaltwert {                                                                                  \
        u"" key, [](TEngineState& s) -> bool& { return ausdruck; }, vorgabe                        \
    }

const TSchaltwert kSchaltwerte[] = {
    SCHALTWERT("AusführlichSOption", s.AusfuehrlichSOption, false),
    SCHALTWERT("AusführlichJOption", s.AusfuehrlichJOption, false),
    SCHALTWERT("AuftragslisteSpeichern", s.AuftragslisteSpeichern, false),
    SCHALTWERT("TexteSammelnOption", s.TexteSammelnOption, false),
    SCHALTWERT("AutoClose", s.AutoClose, false),
    SCHALTWERT("SchnellOption", s.SchnellOption, false),
    SCHALTWERT("GemeinschaftsOption", s.GemeinschaftsOption, false),
    SCHALTWERT("UnterstützungsOption", s.UnterstuetzungsOption, false),
    SCHALTWERT("FixCreationDateOption", s.FixCreationDateOption, true),
    SCHALTWERT("ServiceFlag", s.ServiceFlag, false),
    SCHALTWERT("LogLayoutEvents", s.Log.LogLayoutEvents, false),
    SCHALTWERT("AutoSaveAllOption", s.AutoSaveAllOption, false),
    SCHALTWERT("QuickAnbietenOption", s.QuickAnbietenOption, true),
    SCHALTWERT("ExecutablesOption", s.ExecutablesOption, false),
    SCHALTWERT("ExklusivOption", s.ExklusivOption, true),
    SCHALTWERT("NamenIncOption", s.NamenIncOption, false),
    SCHALTWERT("NamenExOption", s.NamenExOption, false),
    SCHALTWERT("OrdnerIncOption", s.OrdnerIncOption, false),
    SCHALTWERT("OrdnerExOption", s.OrdnerExOption, false),
    SCHALTWERT("DatenträgerIncOption", s.DatentraegerIncOption, false),
    SCHALTWERT("DatenträgerExOption", s.DatentraegerExOption, false),
    SCHALTWERT("RechnerIncOption", s.RechnerIncOption, false),
    SCHALTWERT("RechnerExOption", s.RechnerExOption, false),
    SCHALTWERT("SchlagwörterIncOption", s.SchlagwoerterIncOption, true),
    SCHALTWERT("SchlagwörterExOption", s.SchlagwoerterExOption, true),
    SCHALTWERT("AuffrischOption", s.AuffrischOption, true),
    SCHALTWERT("EinzelOrdnerOption", s.EinzelOrdnerOption, false),
    SCHALTWERT("HiddenOption", s.HiddenOption, false),
    SCHALTWERT("SysOption", s.SysOption, false),
    SCHALTWERT("SkipSysfiles", s.SkipSysfiles, false),
    SCHALTWERT("SkipHiddenfiles", s.SkipHiddenFiles, false),
    SCHALTWERT("QuickMinimumOption", s.QuickMinimumOption, true),
    SCHALTWERT("LogBlockFlag", s.Log.LogBlockFlag, false),
    SCHALTWERT("TestFlag", s.Log.TestFlag, false),
    SCHALTWERT("CheckDBOption", s.CheckDBOption, true),
    SCHALTWERT("SkipEmptiesOption", s.SkipEmptiesOption, false),
    SCHALTWERT("UseWaveFiles", s.UseWaveFiles, false),
    SCHALTWERT("UseHash", s.UseHash, false),
    SCHALTWERT("UseHashFile", s.UseHashFile, true),
};

// Integer keys that fall back to their default when missing or not a number.
struct TZahlwert {
    const char16_t* schluessel;
    int& (*feld)(TEngineState&);
    int vorgabe;
    bool hex; // written as "$" and three hexadecimal digits
};

#define ZAHLWERT(key, ausdruck, vorgabe, hex)                                                      \
    TZahlwert {                                                                                    \
        u"" key, [](TEngineState& s) -> int& { return ausdruck; }, vorgabe, hex                    \
    }

const TZahlwert kZahlwerte[] = {
    ZAHLWERT("ObserverMinutes", s.ObserverMinutes, 15, false),
    ZAHLWERT("AnzahlDatensätze", s.AnzahlDatensaetze, 0, false),
    ZAHLWERT("Transaktionstrigger", s.Transaktionstrigger, 100000, false),
    ZAHLWERT("Trennzeichen", s.Trennzeichen, 9, false),
    ZAHLWERT("LogMindestWert", s.Log.LogMindestWert, 50, false),
    ZAHLWERT("Savermodus", s.Savermodus, 0, false),
    ZAHLWERT("AutoSaveSleepTime", s.AutoSaveSleepTime, 5000, false),
    ZAHLWERT("Delta", s.Delta, 1, false),
    ZAHLWERT("AttributesForDirs", s.AttributesForDirs, 0x033, true),
    ZAHLWERT("AttributesForFiles", s.AttributesForFiles, 0x027, true),
    ZAHLWERT("AuftragsLimit", s.AuftragsLimit, 0, false),
};

// Integer keys the program has always converted without a fallback. Text
// that is no number must not end the start, so it gives the default too,
// with a log line that names it.
const TZahlwert kStrengeZahlwerte[] = {
    ZAHLWERT("MaxLogs", s.Log.MaxLogs, 16, false),
    ZAHLWERT("MaxMegabytes", s.Log.MaxMegabytes, 18, false),
    ZAHLWERT("AnzeigeMinimum", s.AnzeigeMinimum, 2, false),
    ZAHLWERT("SoundParameter", s.SoundParameter, 0, false),
};

// Text keys that keep whatever the user's file holds, missing ones empty.
struct TTextwert {
    const char16_t* schluessel;
    QString& (*feld)(TEngineState&);
};

#define TEXTWERT(key, ausdruck)                                                                    \
    TTextwert {                                                                                    \
        u"" key, [](TEngineState& s) -> QString& { return ausdruck; }                              \
    }

const TTextwert kTextwerte[] = {
    TEXTWERT("MultiZielOrdner", s.MultiZielOrdner),
    TEXTWERT("AutoMixQuelle", s.AutoMixQuelle),
    TEXTWERT("AutoMixZiel", s.AutoMixZiel),
    TEXTWERT("GlobalsuchString", s.GlobalsuchString),
    TEXTWERT("SqlFile", s.SqlFile),
    TEXTWERT("LetzterStatusbericht", s.LetzterStatusbericht),
    TEXTWERT("NachnamenErgänzung", s.NachnamenErgaenzung),
    TEXTWERT("SichernOrdner", s.SichernOrdner),
    TEXTWERT("VereinenOrdner", s.VereinenOrdner),
};

#undef SCHALTWERT
#undef ZAHLWERT
#undef TEXTWERT

// The nine boxes of the Cockpit's run options, read before everything else
// that depends on them.
constexpr int kAblaufSchalter = 9;

QString schluessel(const char16_t* s) {
    return QString::fromUtf16(s);
}

void strengeZahlLesen(TEngineState& state, const QStringList& liste, const QString& name, int& feld,
                      int vorgabe) {
    const QString text = IniWert(liste, name);
    if (text.isEmpty()) {
        feld = vorgabe;
        return;
    }
    if (!IniZahl(text, &feld)) {
        feld = vorgabe;
        state.Log.ToLog(QStringLiteral("Falscher Wert \"%1\" für \"%2\" in Liste. Benutze "
                                       "Defaultwert %3.")
                            .arg(text, name)
                            .arg(vorgabe));
    }
}

void nachVorgabe(const QStringList& liste, const QString& name, QString& feld,
                 const QString& vorgabe) {
    feld = IniWert(liste, name);
    if (feld.isEmpty())
        feld = vorgabe;
}

} // namespace

const QList<TSchalter>& CockpitSchalter() {
    static const QList<TSchalter> schalter = {
        // Run options, in the order they are read.
        {QStringLiteral("EACheckbox"), &TEngineState::EAOption, false},
        {QStringLiteral("HilfeCheckbox"), &TEngineState::HilfeOption, true},
        {QStringLiteral("PlusTonCheckbox"), &TEngineState::PlusTonOption, true},
        {QStringLiteral("ZwischenstoppCheckbox"), &TEngineState::ZwischenstoppOption, false},
        {QStringLiteral("AutoSaveCheckbox"), &TEngineState::AutoSaveOption, true},
        {QStringLiteral("FarbwechselCheckbox"), &TEngineState::FarbwechselOption, true},
        {QStringLiteral("PräzisCheckbox"), &TEngineState::PraezisOption, false},
        {QStringLiteral("SchreibschutzBeachtenCheckbox"),
         &TEngineState::SchreibschutzBeachtenOption, true},
        {QStringLiteral("PapierkorbCheckbox"), &TEngineState::PapierkorbOption, true},
        // The twelve option-code bits, bit 0 first.
        {QStringLiteral("ZielErgänzCheckbox"), &TEngineState::ZielErgaenzOption, true},
        {QStringLiteral("ZielErsetzCheckbox"), &TEngineState::ZielErsetzOption, true},
        {QStringLiteral("QuellErgänzCheckbox"), &TEngineState::QuellErgaenzOption, false},
        {QStringLiteral("QuellErsetzCheckbox"), &TEngineState::QuellErsetzOption, false},
        {QStringLiteral("QuellLöschCheckbox"), &TEngineState::QuellLoeschOption, false},
        {QStringLiteral("WaisenCheckbox"), &TEngineState::WaisenOption, false},
        {QStringLiteral("FestzielCheckbox"), &TEngineState::FestzielOption, false},
        {QStringLiteral("UnterordnerCheckbox"), &TEngineState::UnterordnerOption, true},
        {QStringLiteral("SammelnCheckbox"), &TEngineState::SammelnOption, false},
        {QStringLiteral("UnlockCheckbox"), &TEngineState::UnlockOption, false},
        {QStringLiteral("LeereLöschenCheckbox"), &TEngineState::LeereLoeschenOption, false},
        {QStringLiteral("SammelOrdnerCheckbox"), &TEngineState::SammelOrdnerOption, false},
        // The error policy.
        {QStringLiteral("AbbrechenCheckbox"), &TEngineState::AbbrechenOption, false},
        {QStringLiteral("AnfragenCheckbox"), &TEngineState::AnfragenOption, true},
        {QStringLiteral("FortsetzenCheckbox"), &TEngineState::FortsetzenOption, false},
    };
    return schalter;
}

bool* SchalterFeld(TEngineState& state, const QString& checkbox) {
    for (const TSchalter& s : CockpitSchalter())
        if (s.Name == checkbox)
            return &(state.*s.Feld);
    return nullptr;
}

QString OptionenNameKonvertieren(const QString& s) {
    const qsizetype stelle = s.indexOf(QStringLiteral("Checkbox"));
    return stelle < 0 ? s : s.left(stelle) + QStringLiteral("Option");
}

void SetIntegerValue(const QString& s, const QStringList& liste, int& i, int ersatzwert) {
    if (!IniZahl(IniWert(liste, s), &i))
        i = ersatzwert;
}

void SchalterLesen(TEngineState& state, const QString& checkbox, const QStringList& liste,
                   bool vorgabe, bool melden) {
    bool* feld = SchalterFeld(state, checkbox);
    if (!feld) {
        state.Log.ToLog(QStringLiteral("No Checkbox"));
        return;
    }
    QString name = checkbox;
    QString wert = IniWert(liste, name);
    if (wert.isEmpty()) {
        name = OptionenNameKonvertieren(checkbox);
        wert = IniWert(liste, name);
    }
    if (wert.isEmpty()) {
        *feld = vorgabe;
        if (melden)
            state.Log.ToLog(QStringLiteral("Name \"") + name +
                            QStringLiteral("\" nicht in Liste gefunden. Benutze Defaultwert ") +
                            (vorgabe ? QStringLiteral("True.") : QStringLiteral("False.")));
        return;
    }
    if (wert == QLatin1String("true") || wert == QLatin1String("an"))
        *feld = true;
    else if (wert == QLatin1String("false") || wert == QLatin1String("aus"))
        *feld = false;
    else
        state.tell(QStringLiteral("Falscher Wert für \"") + name + QStringLiteral("\" in Liste"));
}

void SchalterSchreiben(TEngineState& state, const QString& checkbox, QStringList& liste) {
    const bool* feld = SchalterFeld(state, checkbox);
    if (!feld) {
        state.Log.ToLog(QStringLiteral("No Checkbox"));
        return;
    }
    liste << zeile(OptionenNameKonvertieren(checkbox), anAus(*feld));
}

void ListToOptions(TEngineState& state, const QStringList& liste, bool show) {
    const QList<TSchalter>& schalter = CockpitSchalter();
    for (int i = kAblaufSchalter; i < schalter.size(); ++i) {
        const bool fehlerpolitik = i >= schalter.size() - 3;
        SchalterLesen(state, schalter[i].Name, liste, schalter[i].Vorgabe, show && !fehlerpolitik);
    }
    SetIntegerValue(QStringLiteral("FehlerMaximum"), liste, state.FehlerMaximum, 6);
    SetIntegerValue(QStringLiteral("IconByte"), liste, state.IconByte, 0);
    const QString repeater = IniWert(liste, QStringLiteral("RepeaterSeconds"));
    if (repeater.isEmpty())
        state.RepeaterSeconds = 300;
    else if (!IniZahl(repeater, &state.RepeaterSeconds))
        state.RepeaterSeconds = 50;
}

void EinstellungenLesen(TEngineState& state, const QStringList& liste, bool gefunden) {
    if (state.EinstellungenWerdenGelesen)
        return;
    state.EinstellungenWerdenGelesen = true;

    OrdnerEinstellungenLesen(state, liste, gefunden);

    state.SubScripts.clear();
    for (int i = 0; i < kSubScripts; ++i) {
        QString wert = IniWert(liste, QStringLiteral("SubScript") + zweistellig(i));
        if (wert.isEmpty() && i < kSubScriptVorgaben.size())
            wert = kSubScriptVorgaben[i];
        state.SubScripts << wert;
    }

    const QList<TSchalter>& schalter = CockpitSchalter();
    for (int i = 0; i < kAblaufSchalter; ++i)
        SchalterLesen(state, schalter[i].Name, liste, schalter[i].Vorgabe, gefunden);

    state.DsdName = IniWert(liste, QStringLiteral("DsdName"));
    if (state.DsdName.isEmpty())
        state.DsdName = state.DsdFolderEx + u'\\' + state.Stammname + QStringLiteral(".dsd");
    state.DsdZuletzt.clear();
    for (int i = 1; i <= kDsdZuletzt; ++i)
        state.DsdZuletzt << IniWert(liste, QStringLiteral("Dsd-") + zweistellig(i));
    while (!state.DsdZuletzt.isEmpty() && state.DsdZuletzt.last().isEmpty())
        state.DsdZuletzt.removeLast();

    for (const TSchaltwert& s : kSchaltwerte) {
        const QString wert = IniWert(liste, schluessel(s.schluessel));
        s.feld(state) = s.vorgabe ? wert != QLatin1String("aus") : wert == QLatin1String("an");
    }
    // A beta mode must be switched on anew in every run.
    state.Betamodus = false;

    for (const TZahlwert& z : kZahlwerte)
        SetIntegerValue(schluessel(z.schluessel), liste, z.feld(state), z.vorgabe);
    for (const TZahlwert& z : kStrengeZahlwerte)
        strengeZahlLesen(state, liste, schluessel(z.schluessel), z.feld(state), z.vorgabe);
    int wartezeit = 0;
    strengeZahlLesen(state, liste, QStringLiteral("Wartezeit"), wartezeit, 500);
    state.Wartezeit = wartezeit < 0 ? 500u : unsigned(wartezeit);
    state.Log.LogMindestWertEff = state.Log.LogMindestWert;

    // Both keep their value when the key is missing; text that is no number
    // sets the SQL window's first file and no current example.
    const QString sqlNummer = IniWert(liste, QStringLiteral("SqlNummer"));
    if (!sqlNummer.isEmpty() && !IniZahl(sqlNummer, &state.SqlNummer))
        state.SqlNummer = 1;
    const QString beispiel = IniWert(liste, QStringLiteral("Beispielnummer"));
    if (!beispiel.isEmpty() && !IniZahl(beispiel, &state.BeispielNummer))
        state.BeispielNummer = 0;

    for (const TTextwert& t : kTextwerte)
        t.feld(state) = IniWert(liste, schluessel(t.schluessel));
    state.AutoSaveApps = IniWert(liste, QStringLiteral("AutoSaveApps"));
    state.Nachnamen = kNachnamenFest + state.NachnamenErgaenzung;
    nachVorgabe(liste, QStringLiteral("SchlagwörterSuchordner"), state.SchlagwoerterSuchordner,
                state.MyDir);
    nachVorgabe(liste, QStringLiteral("Aufnahmeordner"), state.Aufnahmeordner,
                Ordnername(platform::CSIDL_PERSONAL));
    nachVorgabe(liste, QStringLiteral("ExportDateiSave"), state.ExportDateiSave,
                state.MyDir + QStringLiteral("SiHofExport.csv"));
    nachVorgabe(liste, QStringLiteral("FoldersList"), state.FoldersList, kFoldersListVorgabe);
    state.Suchfelder.clear();
    for (int slot = 0; slot < kSuchSlots; ++slot)
        for (int feld = 1; feld <= kSuchFelder; ++feld) {
            const QString k = suchSchluessel(slot, feld);
            state.Suchfelder.insert(k, IniWert(liste, k));
        }

    state.Log.LogdateiVorname =
        state.LogFolderEx + u'\\' + state.StammnameEx + QStringLiteral("-Log");
    nachVorgabe(liste, QStringLiteral("Katalogdatei"), state.Katalogdatei,
                state.CatFolder.isEmpty()
                    ? state.MyDir + QStringLiteral("Grundkatalog.shzip")
                    : state.MyDir + state.CatFolder + QStringLiteral("\\Grundkatalog.shzip"));

    ListToOptions(state, liste, false);
    state.EinstellungenWerdenGelesen = false;
}

void EinstellungenSchreiben(TEngineState& state, QStringList& liste) {
    QString dsd = state.DsdName;
    if (dateiname(dsd).trimmed().toLower() == QLatin1String("automatisch.dsd"))
        dsd = state.AlterDsdName.isEmpty() ? ordnerVon(dsd) + QStringLiteral("Sicherhof.dsd")
                                           : state.AlterDsdName;
    // An unsaved new file is no file: the next start takes the default name.
    if (dateiname(dsd).trimmed().toLower() == QLatin1String("neu.dsd"))
        dsd.clear();
    liste << zeile(QStringLiteral("DsdName"), dsd);
    for (int i = 1; i <= kDsdZuletzt; ++i)
        liste << zeile(QStringLiteral("Dsd-") + zweistellig(i), state.DsdZuletzt.value(i - 1));

    auto oder = [](const QString& wert, const QString& ersatz) {
        return wert.isEmpty() ? ersatz : wert;
    };
    liste << zeile(QStringLiteral("LogFolder"), oder(state.LogFolder, QStringLiteral("LogFolder")))
          << zeile(QStringLiteral("DsdFolder"), oder(state.DsdFolder, QStringLiteral("DsdFolder")))
          << zeile(QStringLiteral("CatFolder"), oder(state.CatFolder, QStringLiteral("CatFolder")))
          << zeile(QStringLiteral("DocFolder"),
                   oder(state.DocFolder, state.MyDir + QStringLiteral("DocFolder\\")))
          << zeile(QStringLiteral("SaverFolder"),
                   oder(state.SaverFolder, state.MyDir + QStringLiteral("SaverFolder\\")))
          << zeile(QStringLiteral("CsvFolder"), oder(state.CsvFolder, state.MyDir))
          << zeile(QStringLiteral("DBFolder"), oder(state.DBFolder, state.CatFolderEx))
          << zeile(QStringLiteral("DropboxOrdnerName"), state.DropboxOrdnerName)
          << zeile(QStringLiteral("JobImportInitialdir"), state.JobImportInitialdir);

    const QList<TSchalter>& schalter = CockpitSchalter();
    for (int i = 0; i < kAblaufSchalter; ++i)
        SchalterSchreiben(state, schalter[i].Name, liste);

    liste << zeile(QStringLiteral("RepeaterSeconds"), QString::number(state.RepeaterSeconds));
    for (const TSchaltwert& s : kSchaltwerte)
        liste << zeile(schluessel(s.schluessel), anAus(s.feld(state)));
    liste << zeile(QStringLiteral("Betamodus"), anAus(state.Betamodus));

    for (const TZahlwert& z : kZahlwerte) {
        const int v = z.feld(state);
        liste << zeile(
            schluessel(z.schluessel),
            z.hex
                ? u'$' + QString::number(uint(v), 16).toUpper().rightJustified(3, QLatin1Char('0'))
                : QString::number(v));
    }
    for (const TZahlwert& z : kStrengeZahlwerte)
        liste << zeile(schluessel(z.schluessel), QString::number(z.feld(state)));
    liste << zeile(QStringLiteral("Wartezeit"), QString::number(state.Wartezeit))
          << zeile(QStringLiteral("SqlNummer"), QString::number(state.SqlNummer))
          << zeile(QStringLiteral("BeispielNummer"), QString::number(state.BeispielNummer));

    for (const TTextwert& t : kTextwerte)
        liste << zeile(schluessel(t.schluessel), t.feld(state));
    // Stays empty in the run (nothing is saved automatically) but offers the
    // user the usual editors in the file.
    liste << zeile(QStringLiteral("AutoSaveApps"),
                   state.AutoSaveApps.isEmpty() ? kAutoSaveAppsVorgabe : state.AutoSaveApps)
          << zeile(QStringLiteral("SchlagwörterSuchordner"), state.SchlagwoerterSuchordner)
          << zeile(QStringLiteral("Aufnahmeordner"), state.Aufnahmeordner)
          << zeile(QStringLiteral("ExportDateiSave"), state.ExportDateiSave)
          << zeile(QStringLiteral("FoldersList"), state.FoldersList)
          << zeile(QStringLiteral("Katalogdatei"), state.Katalogdatei);
    for (int slot = 0; slot < kSuchSlots; ++slot)
        for (int feld = 1; feld <= kSuchFelder; ++feld) {
            const QString k = suchSchluessel(slot, feld);
            liste << zeile(k, state.Suchfelder.value(k));
        }

    liste << zeile(QStringLiteral("LetzteNutzung"), platform::formatDateTimeC(state.Log.jetzt()));
}

QString IniDateiname(const TEngineState& state) {
    return state.IniFolder + state.StammnameEx + u'_' + state.Maschinenname +
           QStringLiteral(".ini");
}

QString IniDateinameErsatz(const TEngineState& state) {
    return state.IniFolder + state.StammnameEx + QStringLiteral(".ini");
}

bool IniDateiLesen(TEngineState& state) {
    state.Inibotschaft.clear();
    state.IniFoundFlag = false;
    platform::createDirectories(state.IniFolder);
    const QString datei = IniDateiname(state);
    QString quelle;
    if (existiert(datei))
        quelle = datei;
    else if (existiert(IniDateinameErsatz(state)))
        quelle = IniDateinameErsatz(state);

    platform::TextFileContent inhalt;
    bool ok = true;
    if (!quelle.isEmpty() && !platform::readTextFile(quelle, &inhalt)) {
        // Defaults would overwrite what the user has: stop before anything is written.
        ok = false;
        state.Inibotschaft = QStringLiteral("Die Ini-Datei \"") + quelle +
                             QStringLiteral("\" kann nicht gelesen werden.\rSicherhof muss "
                                            "abgebrochen werden.");
    }
    const QStringList& liste = inhalt.lines;
    if (ok) {
        state.IniFoundFlag = !liste.join(QString()).trimmed().isEmpty();
        EinstellungenLesen(state, liste, state.IniFoundFlag);
        QString name = state.DsdName;
        DsdnameErgaenzen(state, name);
        state.setDsdName(name);
        // Writing the file back as it was read proves, before anything
        // else is written, that the program folder takes the program's files.
        if (!platform::writeTextFile(datei, inhalt)) {
            ok = false;
            state.Inibotschaft = QStringLiteral("Kein Schreibrecht im Ordner \"") + state.MyDir +
                                 QStringLiteral("\" -\rSicherhof muss abgebrochen werden.");
        } else {
            OrdnerAnlegen(state);
        }
    }

    state.Log.GerahmteZeile(QStringLiteral("Sicherhof-Logdatei. Erzeugt: ") +
                            platform::formatDateTimeC(state.Log.jetzt()) + u'/' + FileVersion());
    if (!ok) {
        state.Log.ToLog(QStringLiteral("Fehler beim Einlesen der Ini-Datei. Abbruch."));
        state.Log.ShowMessageEx(QStringLiteral("Fehler"),
                                QStringLiteral("Die Ini-Datei ist beschädigt.\r\nSicherhof wird "
                                               "abgebrochen."));
        return false;
    }
    if (liste.isEmpty()) {
        state.Log.ToLog(QStringLiteral("Keine Ini-Datei angetroffen"));
    } else {
        state.Log.ToLog(QStringLiteral("Ini-Datei eingelesen:"));
        for (const QString& z : liste)
            state.Log.ToLog(QStringLiteral("| ") + z);
        state.Log.ToLog(QStringLiteral(" "));
    }
    return true;
}

bool IniDateiSchreiben(TEngineState& state) {
    if (state.KeinInidateiSchreiben)
        return true;
    const QString datei = IniDateiname(state);
    platform::TextFileContent inhalt;
    // A file the user keeps in UTF-8 stays UTF-8.
    platform::TextFileContent alt;
    if (existiert(datei) && platform::readTextFile(datei, &alt))
        inhalt.encoding = alt.encoding;
    QStringList liste;
    EinstellungenSchreiben(state, liste);
    inhalt.lines = IniListeSortieren(liste);
    // No deletion first: the new file replaces the old one only once it is
    // complete, so a full disk never costs the user their settings.
    platform::createDirectories(state.IniFolder);
    if (!platform::writeTextFile(datei, inhalt)) {
        state.Log.ToLog(QStringLiteral("Ini-Datei \"") + datei +
                        QStringLiteral("\" konnte nicht geschrieben werden"));
        return false;
    }
    return true;
}
