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

QString textVorgabe(const TEngineState& state, const TEinstellungsschluessel& k) {
    const TEinstellungen& e = state.Einstellungen;
    switch (k.Textvorgabe) {
    case TTextvorgabe::Keine:
        return {};
    case TTextvorgabe::Schluessel:
        return schluessel(k.Schluessel);
    case TTextvorgabe::MyDir:
        return state.MyDir;
    case TTextvorgabe::MyDirSchluessel:
        return state.MyDir + schluessel(k.Schluessel) + u'\\';
    case TTextvorgabe::CatFolderEx:
        return state.CatFolderEx;
    case TTextvorgabe::PersoenlicherOrdner:
        return Ordnername(platform::CSIDL_PERSONAL);
    case TTextvorgabe::ExportDatei:
        return state.MyDir + QStringLiteral("SiHofExport.csv");
    case TTextvorgabe::Katalogdatei:
        return e.CatFolder.isEmpty()
                   ? state.MyDir + QStringLiteral("Grundkatalog.shzip")
                   : ImProgrammordner(state, e.CatFolder) + QStringLiteral("\\Grundkatalog.shzip");
    case TTextvorgabe::AutoSaveApps:
        return kAutoSaveAppsVorgabe;
    case TTextvorgabe::FoldersList:
        return kFoldersListVorgabe;
    case TTextvorgabe::Technikerkennwort:
        return TEinstellungen::TechnikerkennwortVorgabe();
    }
    return {};
}

bool istSchalter(TEinstellungsart art) {
    return art == TEinstellungsart::Ablaufschalter || art == TEinstellungsart::Optionsschalter ||
           art == TEinstellungsart::Fehlerschalter;
}

const TEinstellungsschluessel* schalterSchluessel(const QString& checkbox) {
    for (const TEinstellungsschluessel& k : Einstellungsschluessel())
        if (istSchalter(k.Art) && checkbox == schluessel(k.Komponente))
            return &k;
    return nullptr;
}

QString zahlText(const TEinstellungsschluessel& k, int v) {
    return k.Art == TEinstellungsart::HexZahl
               ? u'$' + QString::number(uint(v), 16).toUpper().rightJustified(3, QLatin1Char('0'))
               : QString::number(v);
}

// A number outside the key's range becomes the nearer end of it, said in
// the log in the form the file uses.
void begrenzen(TEngineState& state, const TEinstellungsschluessel& k, const QString& name,
               int& feld) {
    const int begrenzt = std::clamp(feld, k.Minimum, k.Maximum);
    if (begrenzt == feld)
        return;
    state.Log.ToLog(QStringLiteral("Wert %1 für \"%2\" außerhalb von %3 bis %4. Benutze %5.")
                        .arg(zahlText(k, feld), name, zahlText(k, k.Minimum),
                             zahlText(k, k.Maximum), zahlText(k, begrenzt)));
    feld = begrenzt;
}

// One key of the table; melden: a missing Cockpit box is logged.
void schluesselLesen(TEngineState& state, const TEinstellungsschluessel& k,
                     const QStringList& liste, bool melden) {
    TEinstellungen& e = state.Einstellungen;
    const QString name = schluessel(k.Schluessel);
    switch (k.Art) {
    case TEinstellungsart::Ordner:
    case TEinstellungsart::Bereich:
    case TEinstellungsart::Zeitstempel:
        return;
    case TEinstellungsart::Steuerdatei:
        state.DsdName = IniPfadwert(liste, name);
        if (state.DsdName.isEmpty())
            state.DsdName = state.DsdFolderEx + u'\\' + state.Stammname + QStringLiteral(".dsd");
        return;
    case TEinstellungsart::Liste: {
        QStringList& l = *Einstellungsfeld<QStringList>(k, e, state.Log);
        l.clear();
        for (int i = k.Von; i <= k.Bis; ++i) {
            QString wert = IniWert(liste, name + zweistellig(i));
            if (wert.isEmpty() && i - k.Von < kSubScriptVorgaben.size())
                wert = kSubScriptVorgaben[i - k.Von];
            l << wert;
        }
        return;
    }
    case TEinstellungsart::ZuletztListe: {
        QStringList& l = *Einstellungsfeld<QStringList>(k, e, state.Log);
        l.clear();
        for (int i = k.Von; i <= k.Bis; ++i)
            l << IniWert(liste, name + zweistellig(i));
        while (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return;
    }
    case TEinstellungsart::Suchfelder: {
        QMap<QString, QString>& m = *Einstellungsfeld<QMap<QString, QString>>(k, e, state.Log);
        m.clear();
        for (int slot = 0; slot < kSuchSlots; ++slot)
            for (int feld = 1; feld <= kSuchFelder; ++feld) {
                const QString s = SuchfeldSchluessel(slot, feld);
                m.insert(s, IniWert(liste, s));
            }
        return;
    }
    case TEinstellungsart::Schalter: {
        const QString wert = IniWert(liste, name);
        *Einstellungsfeld<bool>(k, e, state.Log) =
            k.Vorgabe ? wert != QLatin1String("aus") : wert == QLatin1String("an");
        return;
    }
    case TEinstellungsart::NurGeschrieben:
        *Einstellungsfeld<bool>(k, e, state.Log) = k.Vorgabe != 0;
        return;
    case TEinstellungsart::Ablaufschalter:
    case TEinstellungsart::Optionsschalter:
    case TEinstellungsart::Fehlerschalter:
        SchalterLesen(state, schluessel(k.Komponente), liste, k.Vorgabe != 0, melden);
        return;
    case TEinstellungsart::Zahl:
    case TEinstellungsart::HexZahl: {
        int& feld = *Einstellungsfeld<int>(k, e, state.Log);
        SetIntegerValue(name, liste, feld, k.Vorgabe);
        begrenzen(state, k, name, feld);
        return;
    }
    case TEinstellungsart::StrengeZahl: {
        int& feld = *Einstellungsfeld<int>(k, e, state.Log);
        strengeZahlLesen(state, liste, name, feld, k.Vorgabe);
        begrenzen(state, k, name, feld);
        return;
    }
    case TEinstellungsart::StrengeZahlOhneVorzeichen: {
        int wert = 0;
        strengeZahlLesen(state, liste, name, wert, k.Vorgabe);
        if (wert < 0)
            wert = k.Vorgabe;
        begrenzen(state, k, name, wert);
        *Einstellungsfeld<unsigned>(k, e, state.Log) = unsigned(wert);
        return;
    }
    case TEinstellungsart::ZahlMitErsatz: {
        int& feld = *Einstellungsfeld<int>(k, e, state.Log);
        const QString wert = IniWert(liste, name);
        if (wert.isEmpty())
            feld = k.Vorgabe;
        else if (!IniZahl(wert, &feld))
            feld = k.Ersatz;
        begrenzen(state, k, name, feld);
        return;
    }
    case TEinstellungsart::ZahlBehalten: {
        int& feld = *Einstellungsfeld<int>(k, e, state.Log);
        const QString wert = IniWert(liste, name);
        if (!wert.isEmpty() && !IniZahl(wert, &feld))
            feld = k.Ersatz;
        begrenzen(state, k, name, feld);
        return;
    }
    case TEinstellungsart::Text:
        *Einstellungsfeld<QString>(k, e, state.Log) = IniWert(liste, name);
        return;
    case TEinstellungsart::TextMitVorgabe: {
        QString& feld = *Einstellungsfeld<QString>(k, e, state.Log);
        feld = IniWert(liste, name);
        if (feld.isEmpty())
            feld = textVorgabe(state, k);
        return;
    }
    }
}

void schluesselSchreiben(TEngineState& state, const TEinstellungsschluessel& k,
                         QStringList& liste) {
    TEinstellungen& e = state.Einstellungen;
    const QString name = schluessel(k.Schluessel);
    switch (k.Art) {
    case TEinstellungsart::Bereich:
        return;
    case TEinstellungsart::Steuerdatei: {
        QString dsd = state.DsdName;
        if (dateiname(dsd).trimmed().toLower() == QLatin1String("automatisch.dsd"))
            dsd = state.AlterDsdName.isEmpty() ? ordnerVon(dsd) + QStringLiteral("Sicherhof.dsd")
                                               : state.AlterDsdName;
        // An unsaved new file is no file: the next start takes the default name.
        if (dateiname(dsd).trimmed().toLower() == QLatin1String("neu.dsd"))
            dsd.clear();
        liste << zeile(name, dsd);
        return;
    }
    case TEinstellungsart::Liste:
    case TEinstellungsart::ZuletztListe: {
        const QStringList& l = *Einstellungsfeld<QStringList>(k, e, state.Log);
        for (int i = k.Von; i <= k.Bis; ++i)
            liste << zeile(name + zweistellig(i), l.value(i - k.Von));
        return;
    }
    case TEinstellungsart::Suchfelder: {
        const QMap<QString, QString>& m =
            *Einstellungsfeld<QMap<QString, QString>>(k, e, state.Log);
        for (int slot = 0; slot < kSuchSlots; ++slot)
            for (int feld = 1; feld <= kSuchFelder; ++feld) {
                const QString s = SuchfeldSchluessel(slot, feld);
                liste << zeile(s, m.value(s));
            }
        return;
    }
    case TEinstellungsart::Schalter:
    case TEinstellungsart::NurGeschrieben:
    case TEinstellungsart::Ablaufschalter:
    case TEinstellungsart::Optionsschalter:
    case TEinstellungsart::Fehlerschalter:
        liste << zeile(name, anAus(*Einstellungsfeld<bool>(k, e, state.Log)));
        return;
    case TEinstellungsart::Zahl:
    case TEinstellungsart::HexZahl:
    case TEinstellungsart::StrengeZahl:
    case TEinstellungsart::ZahlMitErsatz:
    case TEinstellungsart::ZahlBehalten:
        liste << zeile(name, zahlText(k, *Einstellungsfeld<int>(k, e, state.Log)));
        return;
    case TEinstellungsart::StrengeZahlOhneVorzeichen:
        liste << zeile(name, QString::number(*Einstellungsfeld<unsigned>(k, e, state.Log)));
        return;
    case TEinstellungsart::Ordner:
    case TEinstellungsart::Text: {
        const QString& wert = *Einstellungsfeld<QString>(k, e, state.Log);
        liste << zeile(name, wert.isEmpty() ? textVorgabe(state, k) : wert);
        return;
    }
    case TEinstellungsart::TextMitVorgabe:
        liste << zeile(name, *Einstellungsfeld<QString>(k, e, state.Log));
        return;
    case TEinstellungsart::Zeitstempel:
        liste << zeile(name, platform::formatDateTimeC(state.Log.jetzt()));
        return;
    }
}

} // namespace

bool* SchalterFeld(TEngineState& state, const QString& checkbox) {
    const TEinstellungsschluessel* k = schalterSchluessel(checkbox);
    return k ? Einstellungsfeld<bool>(*k, state.Einstellungen, state.Log) : nullptr;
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
    for (const TEinstellungsschluessel& k : Einstellungsschluessel())
        if (k.Optionen)
            schluesselLesen(state, k, liste, show && k.Art != TEinstellungsart::Fehlerschalter);
}

void EinstellungenLesen(TEngineState& state, const QStringList& liste, bool gefunden) {
    if (state.EinstellungenWerdenGelesen)
        return;
    state.EinstellungenWerdenGelesen = true;
    TEinstellungen& e = state.Einstellungen;

    OrdnerEinstellungenLesen(state, liste, gefunden);
    for (const TEinstellungsschluessel& k : Einstellungsschluessel())
        if (!k.Optionen)
            schluesselLesen(state, k, liste, gefunden);

    // What follows from the keys read.
    state.Log.LogMindestWertEff = state.Log.LogMindestWert;
    e.Nachnamen = kNachnamenFest + e.NachnamenErgaenzung;
    state.Log.LogdateiVorname =
        state.LogFolderEx + u'\\' + state.StammnameEx + QStringLiteral("-Log");

    ListToOptions(state, liste, false);
    state.EinstellungenWerdenGelesen = false;
    Q_EMIT state.einstellungenChanged();
}

void EinstellungenSchreiben(TEngineState& state, QStringList& liste) {
    for (const TEinstellungsschluessel& k : Einstellungsschluessel())
        if (k.Geschrieben)
            schluesselSchreiben(state, k, liste);
}

QString IniDateiname(const TEngineState& state) {
    return state.IniFolder + state.StammnameEx + u'_' + state.Maschinenname +
           QStringLiteral(".ini");
}

QString IniDateinameErsatz(const TEngineState& state) {
    return state.IniFolder + state.StammnameEx + QStringLiteral(".ini");
}

bool IniDateiLesen(TEngineState& state, QString* systemgrund) {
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
    // "Kein Schreibrecht" is also what a full disk gets: the system's own
    // words tell the two apart.
    auto grundMerken = [systemgrund](const auto& ergebnis) {
        if (systemgrund)
            *systemgrund = ergebnis.message();
    };
    if (!quelle.isEmpty()) {
        const auto gelesen = platform::readTextFile(platform::WinPath::fromWindows(quelle));
        if (gelesen.ok()) {
            inhalt = gelesen.value();
        } else {
            // Defaults would overwrite what the user has: stop before anything is written.
            ok = false;
            grundMerken(gelesen);
            state.Inibotschaft = QStringLiteral("Die Ini-Datei \"") + quelle +
                                 QStringLiteral("\" kann nicht gelesen werden.\rSicherhof muss "
                                                "abgebrochen werden.");
        }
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
        const auto geschrieben =
            platform::writeTextFile(platform::WinPath::fromWindows(datei), inhalt);
        if (!geschrieben.ok()) {
            ok = false;
            grundMerken(geschrieben);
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
