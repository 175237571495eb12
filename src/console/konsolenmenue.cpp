#include "console/konsolenmenue.h"

#include "catalog/aufnahme.h"
#include "catalog/katalogdateien.h"
#include "catalogdb/katalog.h"
#include "core/enginestate.h"
#include "joblang/volumesliste.h"
#include "platform/dialogport.h"
#include "platform/fileattributes.h"
#include "platform/germanformat.h"
#include "platform/specialfolders.h"
#include "platform/textfiles.h"

namespace {

using B = TKonsolenBefehl;
using L = TMenuelage;

// The clipboard menu's "Abbrechen" leaves a trace in the log, the save menu's
// does nothing.
constexpr int kAbbruchZwischenablage = 1;

TMenueeintrag eintrag(const QString& text, B befehl, TMenueregel aktiv = nullptr, int wert = 0) {
    TMenueeintrag e;
    e.text = text;
    e.befehl = befehl;
    e.aktiv = aktiv;
    e.wert = wert;
    return e;
}

TMenueeintrag trenner() {
    return {};
}

TMenueeintrag untermenue(const QString& text, QList<TMenueeintrag> unter,
                         TMenueregel aktiv = nullptr) {
    TMenueeintrag e;
    e.text = text;
    e.aktiv = aktiv;
    e.unter = std::move(unter);
    return e;
}

TMenueeintrag sichtbarWenn(TMenueeintrag e, TMenueregel sichtbar) {
    e.sichtbar = sichtbar;
    return e;
}

TMenueeintrag hilfe(TKonsolenmenue menue, const QString& text = QStringLiteral("Hilfe")) {
    return eintrag(text, B::Hilfe, nullptr, int(menue));
}

// A command whose part of the program the console cannot reach yet keeps its
// place in the menu, switched off.
bool nieAktiv(const L&) {
    return false;
}

bool hatSpalte(const L& l, const QString& spalte) {
    return l.spalten.contains(spalte, Qt::CaseInsensitive);
}
bool zeileHatHash(const L& l) {
    return hatSpalte(l, QStringLiteral("Hash")) && !l.zeilenHash.isEmpty();
}
bool beideListen(const L& l) {
    return l.hauptlisteHatZeilen && l.nebenlisteHatZeilen;
}
bool hauptliste(const L& l) {
    return l.hauptlisteHatZeilen;
}
bool nebenliste(const L& l) {
    return l.nebenlisteHatZeilen;
}
bool letzteSuche(const L& l) {
    return !l.letzteSuche.isEmpty();
}
bool vorletzteSuche(const L& l) {
    return !l.vorletzteSuche.isEmpty();
}
bool katalogBenannt(const L& l) {
    return !l.katalogDateiname.isEmpty();
}
bool datentraegeransicht(const L& l) {
    return l.ansicht == TAnsicht::Datentraeger;
}
bool dateiansicht(const L& l) {
    return l.ansicht != TAnsicht::Datentraeger;
}
bool hatZeilen(const L& l) {
    return l.zeilen > 0;
}

QList<TMenueeintrag> doubletten() {
    return {
        eintrag(QStringLiteral("Name gleich"), B::DoublettenName),
        eintrag(QStringLiteral("Name und Größe gleich"), B::DoublettenNameGroesse,
                [](const L& l) { return hatSpalte(l, QStringLiteral("Größe")); }),
        eintrag(QStringLiteral("Name Größe Datum gleich"), B::DoublettenNameGroesseDatum,
                [](const L& l) {
                    return hatSpalte(l, QStringLiteral("Größe")) &&
                           hatSpalte(l, QStringLiteral("DDatum"));
                }),
        eintrag(QStringLiteral("Hash gleich"), B::DoublettenHash, zeileHatHash),
    };
}

QList<TMenueeintrag> suchmenue() {
    return {
        eintrag(QStringLiteral("&RetroSuche"), B::RetroSuche, letzteSuche),
        trenner(),
        eintrag(QStringLiteral("&Letzten Suchbefehl anzeigen"), B::LetztenAnzeigen, letzteSuche),
        eintrag(QStringLiteral("Letzten Suchbefehl wiederholen"), B::LetztenWiederholen,
                letzteSuche),
        trenner(),
        eintrag(QStringLiteral("Vorletzten Suchbefehl anzeigen"), B::VorletztenAnzeigen,
                vorletzteSuche),
        eintrag(QStringLiteral("Vorletzten Suchbefehl wiederholen"), B::VorletztenWiederholen,
                vorletzteSuche),
        trenner(),
        eintrag(QStringLiteral("Zu &selten vorhanden"), B::ZuSelten),
        eintrag(QStringLiteral("Zu &oft vorhanden"), B::ZuOft),
        eintrag(QStringLiteral("Zu oft vorhanden - Hash&version"), B::ZuOftHash, zeileHatHash),
        trenner(),
        eintrag(QStringLiteral("Alle Zeilen auswählen"), B::AlleZeilen),
        trenner(),
        eintrag(QStringLiteral("Nur in der &Hauptliste"), B::NurHauptliste, beideListen),
        eintrag(QStringLiteral("Nur in der &Nebenliste"), B::NurNebenliste, beideListen),
        eintrag(QStringLiteral("In Hauptliste &und Nebenliste"), B::HauptUndNebenliste,
                beideListen),
        trenner(),
        eintrag(QStringLiteral("Datenträger-&Übersicht Hauptliste"), B::UebersichtHauptliste,
                hauptliste),
        eintrag(QStringLiteral("Datenträger-Übersicht Nebenliste"), B::UebersichtNebenliste,
                nebenliste),
        eintrag(QStringLiteral("Sonder&auftrag"), B::Sonderauftrag,
                [](const L& l) { return l.sonderauftragVorhanden; }),
        trenner(),
        eintrag(QStringLiteral("Ordner-Übersich&t"), B::OrdnerUebersicht),
        eintrag(QStringLiteral("&Präsenzprüfung"), B::Praesenzpruefung),
        trenner(),
        eintrag(QStringLiteral("Gleiche Dateien mit verschiedenen Namen"),
                B::GleicheDateienVerschiedeneNamen),
        eintrag(QStringLiteral("Verschiedene Dateien mit gleichem Namen"),
                B::VerschiedeneDateienGleicheNamen),
        trenner(),
        untermenue(QStringLiteral("Doubletten suchen"), doubletten()),
        hilfe(TKonsolenmenue::Suche, QStringLiteral("&Hilfe")),
    };
}

// One of the five areas the user chooses the folders of.
TMenueeintrag bereich(const QString& text, int nummer) {
    TMenueeintrag e =
        eintrag(text, B::Bereich, nullptr, int(TAufnahmebereich::Arbeitsbereich) + nummer);
    static constexpr TMenueregel regeln[] = {
        [](const L& l) { return l.bereichVorhanden[0]; },
        [](const L& l) { return l.bereichVorhanden[1]; },
        [](const L& l) { return l.bereichVorhanden[2]; },
        [](const L& l) { return l.bereichVorhanden[3]; },
        [](const L& l) { return l.bereichVorhanden[4]; },
    };
    e.aktiv = regeln[nummer];
    return e;
}

TMenueeintrag schalter(const QString& text, B befehl, TMenueregel abgehakt) {
    TMenueeintrag e = eintrag(text, befehl);
    e.abgehakt = abgehakt;
    return e;
}

QList<TMenueeintrag> aufnahmemenue() {
    const auto fest = [](const QString& text, TAufnahmebereich ort) {
        return eintrag(text, B::Bereich, nullptr, int(ort));
    };
    using O = TAufnahmebereich;
    return {
        untermenue(
            QStringLiteral("Bereich wählen"),
            {
                fest(QStringLiteral("Nutzerbereich"), O::Nutzerbereich),
                fest(QStringLiteral("Gemeinschaftsbereich"), O::Gemeinschaftsbereich),
                trenner(),
                fest(QStringLiteral("Private Dokumente"), O::PrivateDokumente),
                fest(QStringLiteral("Gemeinsame Dokumente"), O::GemeinsameDokumente),
                trenner(),
                fest(QStringLiteral("Private Anwendungsdaten"), O::PrivateAnwendungsdaten),
                fest(QStringLiteral("Gemeinsame Anwendungsdaten"), O::GemeinsameAnwendungsdaten),
                trenner(),
                fest(QStringLiteral("Gemeinsame Bilder"), O::GemeinsameBilder),
                fest(QStringLiteral("Gemeinsame Musik"), O::GemeinsameMusik),
                fest(QStringLiteral("Gemeinsame Videos"), O::GemeinsameVideos),
                trenner(),
                bereich(QStringLiteral("&Arbeitsbereich"), 0),
                bereich(QStringLiteral("&Sicherungsbereich"), 1),
                bereich(QStringLiteral("Archi&vbereich"), 2),
                bereich(QStringLiteral("&Demobereich"), 3),
                bereich(QStringLiteral("&Testbereich"), 4),
            }),
        eintrag(QStringLiteral("Bere&ichsverwaltung"), B::Bereichsverwaltung, nieAktiv),
        trenner(),
        eintrag(QStringLiteral("Mit &Hash aufnehmen"), B::MitHash),
        eintrag(QStringLiteral("Mit Hashdatei a&ufnehmen"), B::MitHashdatei),
        trenner(),
        eintrag(QStringLiteral("In Ne&benliste aufnehmen"), B::InNebenliste),
        eintrag(QStringLiteral("A&ktualisieren"), B::Aktualisieren),
        trenner(),
        untermenue(
            QStringLiteral("Einstellungen"),
            {
                schalter(QStringLiteral("Sysdateien auslassen"), B::SysdateienAuslassen,
                         [](const L& l) { return l.skipSysfiles; }),
                schalter(QStringLiteral("Hiddendateien auslassen"), B::HiddendateienAuslassen,
                         [](const L& l) { return l.skipHiddenFiles; }),
                schalter(QStringLiteral("EinzelOrdnerOption"), B::EinzelOrdnerOption,
                         [](const L& l) { return l.einzelOrdnerOption; }),
            }),
        trenner(),
        hilfe(TKonsolenmenue::Aufnahme),
    };
}

QList<TMenueeintrag> loeschmenue() {
    return {
        eintrag(QStringLiteral("Datenträger aus &Hauptliste entfernen"),
                B::DatentraegerAusHauptliste, hauptliste),
        eintrag(QStringLiteral("Datenträger aus &Nebenliste entfernen"),
                B::DatentraegerAusNebenliste, nebenliste),
        trenner(),
        eintrag(QStringLiteral("&Alle Listen leeren"), B::AlleListenLeeren, hauptliste),
        eintrag(QStringLiteral("N&ebenliste leeren"), B::NebenlisteLeeren, nebenliste),
    };
}

QList<TMenueeintrag> speichermenue() {
    return {
        eintrag(QStringLiteral("Speichern"), B::Speichern, [](const L& l) { return l.modified; }),
        eintrag(QStringLiteral("Speichern als"), B::SpeichernAls),
        trenner(),
        eintrag(QStringLiteral("Komprimierte Kopie speichern"), B::KomprimierteKopie),
        eintrag(QStringLiteral("Unkomrimierte Kopie speichern"), B::UnkomprimierteKopie),
        trenner(),
        eintrag(QStringLiteral("Abbrechen"), B::Abbrechen),
        trenner(),
        hilfe(TKonsolenmenue::Speichern),
    };
}

TMenueeintrag sortierung(const QString& text, const QString& schluessel, bool datentraeger) {
    TMenueeintrag e = eintrag(text, datentraeger ? B::DSortieren : B::Sortieren);
    e.schluessel = schluessel;
    e.sichtbar = datentraeger ? datentraegeransicht : dateiansicht;
    return e;
}

QList<TMenueeintrag> sortiermenue() {
    TMenueeintrag hand = sichtbarWenn(
        eintrag(QStringLiteral("... mit Handeingabe"), B::SortierenHandeingabe), dateiansicht);
    return {
        sortierung(QStringLiteral("... nach Namen, Datum, Größe"),
                   QStringLiteral("Name, DDatum, Größe"), false),
        sortierung(QStringLiteral("... nach Namen, Zugriff, Datum"),
                   QStringLiteral("Name, ZDatum, DDatum"), false),
        sortierung(QStringLiteral("... nach Datum, Namen, Größe"),
                   QStringLiteral("DDatum, Name, Größe"), false),
        sortierung(QStringLiteral("... nach Zugriff, Namen, Datum"),
                   QStringLiteral("ZDatum, Name, DDatum"), false),
        sortierung(QStringLiteral("... nach Schlagwörtern, Namen, Ordner"),
                   QStringLiteral("Schlagwörter, Name, Ordner"), false),
        sortierung(QStringLiteral("... nach Größe, Namen, Ordner"),
                   QStringLiteral("Größe, Name, Ordner"), false),
        hand,
        sortierung(QStringLiteral("... nach Datenträger, VDatum, Größe"),
                   QStringLiteral("Datenträger, AufnahmeDatum, Größe"), true),
        sortierung(QStringLiteral("... nach VDatum, Datenträger, Größe "),
                   QStringLiteral("AufnahmeDatum, Datenträger, Größe"), true),
        sortierung(QStringLiteral("... nach TDatum, Datenträger, Größe"),
                   QStringLiteral("TDatum, Datenträger, Größe"), true),
        sortierung(QStringLiteral("... nach Frei, Datenträger, VDatum"),
                   QStringLiteral("Frei, Datenträger, AufnahmeDatum"), true),
        sortierung(QStringLiteral("... nach Belegt, Datenträger, VDatum"),
                   QStringLiteral("Belegt, Datenträger, AufnahmeDatum"), true),
        sortierung(QStringLiteral("... nach Größe, Datenträger, VDatum"),
                   QStringLiteral("Größe, Datenträger, AufnahmeDatum"), true),
    };
}

QList<TMenueeintrag> schlagwortmenue() {
    const auto sw = [](const QString& text, int selektor, TMenueregel aktiv) {
        return eintrag(text, B::Schlagwoerter, aktiv, selektor);
    };
    return {
        sw(QStringLiteral("Einrichten"), 1, hatZeilen),
        sw(QStringLiteral("Ändern"), 2, hatZeilen),
        sw(QStringLiteral("Entfernen"), 3, hatZeilen),
        sw(QStringLiteral("Alle durchgehen"), 4, hatZeilen),
        sw(QStringLiteral("Pfad hinzufügen"), 9, nullptr),
        sw(QStringLiteral("Zeichen hinzufügen"), 5, hatZeilen),
        sw(QStringLiteral("Zeichen ersetzen"), 6, nullptr),
        sw(QStringLiteral("Zeichern entfernen"), 7, hatZeilen),
    };
}

QList<TMenueeintrag> attributmenue() {
    QList<TMenueeintrag> liste;
    int selektor = 1;
    for (const QChar a : {u'A', u'H', u'R', u'S'})
        for (const char* art : {"einschalten", "ausschalten", "umschalten"})
            liste << eintrag(a + QStringLiteral("-Attribut ") + QLatin1String(art), B::Attribut,
                             nullptr, selektor++);
    return liste;
}

QList<TMenueeintrag> ausgabemenue() {
    TMenueeintrag datei =
        untermenue(QStringLiteral("Datei ..."),
                   {
                       eintrag(QStringLiteral("... öffnen/ausführen"), B::DateiOeffnen,
                               [](const L& l) { return l.ausgewaehlt <= 1 && l.zeilen > 0; }),
                       eintrag(QStringLiteral("... kopieren"), B::Dateijob, nullptr, 0),
                       eintrag(QStringLiteral("... sichern"), B::Dateijob, nullptr, 1),
                       eintrag(QStringLiteral("... verschieben"), B::Dateijob, nullptr, 2),
                       eintrag(QStringLiteral("... justieren"), B::Justieren),
                       eintrag(QStringLiteral("... löschen"), B::DateienLoeschen),
                       eintrag(QStringLiteral("... übertragen"), B::Uebertragen),
                   });
    datei.beschriftung = [](const L& l) {
        return l.ausgewaehlt > 1 ? QStringLiteral("Dateien...") : QStringLiteral("Datei...");
    };
    datei.sichtbar = dateiansicht;

    const TMenueregel ohneHash = [](const L& l) {
        return l.ausgewaehlt > 1 || l.zeilenHash.isEmpty();
    };
    const TMenueregel mitHash = [](const L& l) {
        return l.ausgewaehlt > 1 || !l.zeilenHash.isEmpty();
    };
    TMenueeintrag details =
        untermenue(QStringLiteral("Details"),
                   {
                       eintrag(QStringLiteral("Hash setzen"), B::Hashjob, ohneHash, 4),
                       eintrag(QStringLiteral("Hash ergänzen"), B::Hashjob, ohneHash, 5),
                       eintrag(QStringLiteral("Hash prüfen"), B::Hashjob, mitHash, 6),
                       eintrag(QStringLiteral("Hash löschen"), B::Hashjob, mitHash, 7),
                       trenner(),
                       eintrag(QStringLiteral("Ordner öffnen"), B::OrdnerOeffnen,
                               [](const L& l) { return l.ordnerGezeigt; }),
                       eintrag(QStringLiteral("Ordner-Inhalt"), B::OrdnerInhalt),
                       eintrag(QStringLiteral("Ordner-Inhalt mit Unterordnern"),
                               B::OrdnerInhaltMitUnterordnern),
                       eintrag(QStringLiteral("Datenträger-Belegung"), B::DatentraegerBelegung),
                   });

    TMenueeintrag praezis = eintrag(QStringLiteral("PräzisOption einschalten"), B::PraezisOption);
    praezis.beschriftung = [](const L& l) {
        return l.praezisOption ? QStringLiteral("PräzisOption ausschalten")
                               : QStringLiteral("PräzisOption einschalten");
    };

    return {
        datei,
        untermenue(QStringLiteral("Sortieren ..."), sortiermenue(),
                   [](const L& l) { return l.zeilen > 1 && l.spalten.size() > 1; }),
        sichtbarWenn(details, dateiansicht),
        trenner(),
        // The windows for saving and exporting lists are not part of the
        // console yet.
        sichtbarWenn(
            eintrag(QStringLiteral("Liste der Funde speichern"), B::FundeSpeichern, nieAktiv),
            dateiansicht),
        sichtbarWenn(
            eintrag(QStringLiteral("Liste der Funde exportieren"), B::FundeExportieren, nieAktiv),
            dateiansicht),
        sichtbarWenn(
            eintrag(QStringLiteral("Hauptliste exportieren"), B::HauptlisteExportieren, nieAktiv),
            dateiansicht),
        trenner(),
        sichtbarWenn(untermenue(QStringLiteral("Schlagwörter"), schlagwortmenue()), dateiansicht),
        sichtbarWenn(eintrag(QStringLiteral("Erneut aufnehmen"), B::ErneutAufnehmen),
                     datentraegeransicht),
        sichtbarWenn(untermenue(QStringLiteral("Attribute"), attributmenue()), dateiansicht),
        praezis,
        trenner(),
        sichtbarWenn(untermenue(QStringLiteral("Doubletten suchen"), doubletten()), dateiansicht),
        trenner(),
        hilfe(TKonsolenmenue::Ausgabe),
        eintrag(QStringLiteral("Schließen"), B::Schliessen),
    };
}

QList<TMenueeintrag> spaltenmenue() {
    return {
        eintrag(QStringLiteral("Spaltenbreiten &zurücksetzen"), B::SpaltenZuruecksetzen),
        eintrag(QStringLiteral("Spaltenbreiten ver&kleinern"), B::SpaltenVerkleinern),
        eintrag(QStringLiteral("Spaltenbreiten ver&größern"), B::SpaltenVergroessern),
        eintrag(QStringLiteral("Spaltenbreiten &optimieren"), B::SpaltenOptimieren),
        trenner(),
        hilfe(TKonsolenmenue::Spalten),
    };
}

QList<TMenueeintrag> toolsmenue() {
    TMenueeintrag logwert = eintrag(QStringLiteral("Log-Mindestwert"), B::LogMindestwert);
    logwert.beschriftung = [](const L& l) {
        return QStringLiteral("Log-Mindestwert (") + QString::number(l.logMindestwert) +
               QStringLiteral(") ändern");
    };
    TMenueeintrag saver = eintrag(QStringLiteral("&Saver"), B::Saver);
    saver.beschriftung = [](const L& l) {
        return l.saverOffen ? QStringLiteral("Saver schließen") : QStringLiteral("Saver öffnen");
    };
    return {
        logwert,
        trenner(),
        // Import window, area manager and Dabbler are not part of the
        // console yet.
        eintrag(QStringLiteral("CSV-Datei &importieren"), B::CsvImportieren, nieAktiv),
        eintrag(QStringLiteral("Einpflegen"), B::Einpflegen),
        trenner(),
        eintrag(QStringLiteral("Nebenliste löschen"), B::NebenlisteLoeschen, nebenliste),
        eintrag(QStringLiteral("&Offline-Liste löschen"), B::OfflineListeLoeschen,
                [](const L& l) { return l.offlineAnzahl > 0; }),
        untermenue(
            QStringLiteral("Database ..."),
            {
                eintrag(QStringLiteral("pflegen"), B::DatenbankPflegen, katalogBenannt),
                eintrag(QStringLiteral("reparieren"), B::DatenbankReparieren, katalogBenannt),
            },
            katalogBenannt),
        trenner(),
        eintrag(QStringLiteral("&Bereiche verwalten"), B::BereicheVerwalten, nieAktiv),
        eintrag(QStringLiteral("&Dabbler"), B::Dabbler, nieAktiv),
        saver,
        eintrag(QStringLiteral("Observer"), B::Observer,
                [](const L& l) { return l.konsoleSichtbar; }),
        trenner(),
        eintrag(QStringLiteral("Hashwerte sichern"), B::HashwerteSichern),
        eintrag(QStringLiteral("Hashwerte wiederherstellen"), B::HashwerteWiederherstellen),
        trenner(),
        eintrag(QStringLiteral("&Cann"), B::Cann),
        eintrag(QStringLiteral("&UnCann"), B::UnCann),
        trenner(),
        hilfe(TKonsolenmenue::Tools),
    };
}

QList<TMenueeintrag> zwischenablagemenue() {
    const TMenueregel text = [](const L& l) { return l.zwischenablageText; };
    return {
        eintrag(QStringLiteral("Zwischenablage zeigen"), B::ZwischenablageZeigen, text),
        eintrag(QStringLiteral("Zwischenablage löschen"), B::ZwischenablageLoeschen, text),
        eintrag(QStringLiteral("Logmarke setzen"), B::Logmarke),
        trenner(),
        eintrag(QStringLiteral("Abbrechen"), B::Abbrechen, nullptr, kAbbruchZwischenablage),
    };
}

QList<TMenuepunkt> auswerten(const QList<TMenueeintrag>& eintraege, const L& lage) {
    QList<TMenuepunkt> punkte;
    punkte.reserve(eintraege.size());
    for (const TMenueeintrag& e : eintraege) {
        TMenuepunkt p;
        p.befehl = e.befehl;
        p.trenner = e.text.isEmpty() && e.unter.isEmpty();
        p.text = e.beschriftung ? e.beschriftung(lage) : e.text;
        p.aktiv = !lage.beschaeftigt && (!e.aktiv || e.aktiv(lage));
        p.sichtbar = !e.sichtbar || e.sichtbar(lage);
        p.abhakbar = e.abgehakt != nullptr;
        p.abgehakt = e.abgehakt && e.abgehakt(lage);
        p.wert = e.wert;
        p.schluessel = e.schluessel;
        p.unter = auswerten(e.unter, lage);
        punkte << p;
    }
    return punkte;
}

bool existiert(const QString& pfad) {
    const QString p = pfad.trimmed();
    return !p.isEmpty() && platform::getFileAttributes(p) != platform::INVALID_FILE_ATTRIBUTES;
}

} // namespace

const QList<TMenueeintrag>& Menuetabelle(TKonsolenmenue menue) {
    static const QList<TMenueeintrag> tabellen[] = {
        suchmenue(),    aufnahmemenue(), loeschmenue(), speichermenue(),
        ausgabemenue(), spaltenmenue(),  toolsmenue(),  zwischenablagemenue(),
    };
    return tabellen[int(menue)];
}

QList<TMenuepunkt> MenueAuswerten(TKonsolenmenue menue, const TMenuelage& lage) {
    return auswerten(Menuetabelle(menue), lage);
}

const TMenuepunkt* MenuepunktSuchen(const QList<TMenuepunkt>& punkte, TKonsolenBefehl befehl,
                                    int wert) {
    for (const TMenuepunkt& p : punkte) {
        if (!p.trenner && p.unter.isEmpty() && p.befehl == befehl && p.wert == wert)
            return &p;
        if (const TMenuepunkt* u = MenuepunktSuchen(p.unter, befehl, wert))
            return u;
    }
    return nullptr;
}

bool MenueOeffnet(TKonsolenmenue menue, const TMenuelage& lage) {
    if (lage.beschaeftigt)
        return false;
    return lage.volumesListeOk ||
           (menue != TKonsolenmenue::Suche && menue != TKonsolenmenue::Aufnahme);
}

bool BefehlVorhanden(TKonsolenBefehl befehl) {
    switch (befehl) {
    case B::ZuSelten:
    case B::ZuOft:
    case B::Praesenzpruefung:
    case B::DoublettenName:
    case B::DoublettenNameGroesse:
    case B::DoublettenNameGroesseDatum:
    case B::DoublettenHash:
    case B::OrdnerInhalt:
    case B::OrdnerInhaltMitUnterordnern:
    case B::DatentraegerBelegung:
    case B::Observer:
    case B::FundeSpeichern:
    case B::FundeExportieren:
    case B::HauptlisteExportieren:
    case B::CsvImportieren:
    case B::Dateijob:
    case B::Justieren:
    case B::DateienLoeschen:
    case B::Uebertragen:
    case B::Hashjob:
    case B::HashwerteSichern:
    case B::HashwerteWiederherstellen:
    case B::Schlagwoerter:
    case B::Attribut:
    case B::Cann:
    case B::UnCann:
    case B::Einpflegen:
    case B::Saver:
    case B::Bereichsverwaltung:
    case B::BereicheVerwalten:
    case B::Dabbler:
        return false;
    default:
        return true;
    }
}

TMenuelage MenuelageErmitteln(TKonsolenLogik& logik, TKonsolenmenue menue) {
    TKatalog& katalog = logik.Katalog();
    TEngineState& state = katalog.State();
    const TEinstellungen& e = state.Einstellungen;
    TMenuelage l;
    l.beschaeftigt = logik.Beschaeftigt();
    if (menue == TKonsolenmenue::Suche || menue == TKonsolenmenue::Aufnahme)
        l.volumesListeOk = FVolumesListeOk(state);
    else if (menue == TKonsolenmenue::Tools)
        VolumesListeFuellen(state);
    l.hauptlisteHatZeilen = !katalog.TableIsEmpty(QStringLiteral("Files"));
    l.nebenlisteHatZeilen = !katalog.TableIsEmpty(QStringLiteral("ZFiles"));
    l.ansicht = logik.Ansicht();
    if (logik.ZeigtFunde()) {
        l.zeilen = logik.Ergebniszeilen();
        l.spalten = logik.Ergebnisspalten();
    } else {
        l.zeilen = l.hauptlisteHatZeilen ? katalog.AnzahlDatensaetze : 0;
        l.spalten = {QStringLiteral("Name"),        QStringLiteral("Größe"),
                     QStringLiteral("Datenträger"), QStringLiteral("Ordner"),
                     QStringLiteral("DDatum"),      QStringLiteral("EDatum"),
                     QStringLiteral("ZDatum"),      QStringLiteral("ADatum"),
                     QStringLiteral("Rechner"),     QStringLiteral("Schlagwörter"),
                     QStringLiteral("Attribs"),     QStringLiteral("Hash")};
    }
    l.letzteSuche = logik.LetzteSuche;
    l.vorletzteSuche = logik.VorletzteSuche;
    l.sonderauftragVorhanden = existiert(Sonderauftragsdatei(state.MyDir));
    l.modified = katalog.ModifiedFlag();
    l.katalogDateiname = katalog.KatalogDateiname;
    l.offlineAnzahl = katalog.OfflineListe.size();
    l.praezisOption = e.PraezisOption;
    l.skipSysfiles = e.SkipSysfiles;
    l.skipHiddenFiles = e.SkipHiddenFiles;
    l.einzelOrdnerOption = e.EinzelOrdnerOption;
    const TAufnahme aufnahme(state, katalog);
    for (int i = 0; i < int(l.bereichVorhanden.size()); ++i)
        l.bereichVorhanden[i] =
            aufnahme.BereichVerfuegbar(TAufnahmebereich(int(TAufnahmebereich::Arbeitsbereich) + i));
    l.logMindestwert = state.Log.LogMindestWert;
    return l;
}

std::optional<THilfetext> Hilfetext(TKonsolenmenue menue) {
    switch (menue) {
    case TKonsolenmenue::Ausgabe:
        return THilfetext{
            QStringLiteral("Hilfe zur Ausgabetabelle"),
            QStringLiteral(
                "Die Ausgabetabelle zeigt entweder den Inhalt\r\ndes aktuellen Katalogs oder das "
                "jüngste Such-\r\nergebnis an. Umgeschaltet wird selbsttätig.\r\n\r\nSie können "
                "jedoch jederzeit durch Anklicken von\r\n\"Umschalten zur Hauptliste\" oder, nach "
                "einer erfolg-\r\nreichen Suche, durch Anklicken von \"Umschalten\r\nzu den "
                "Funden\" die Darstellung wechseln.")};
    case TKonsolenmenue::Aufnahme:
        return THilfetext{
            QStringLiteral("Hilfe zu Aufnahme"),
            QStringLiteral(
                "Durch Berühren von \"Einzelbereich aufnehmen\"\r\nmit dem Cursor öffnen Sie ein "
                "Untermenü, über\r\ndas Sie die Aufnahme voreingestellter Ordner\r\nin die "
                "Hauptliste auslösen.\r\n\r\nDie ersten neun Angebote sind durch\r\ndas "
                "Betriebssystem festgelegt.\r\n\r\nDie Ordner für den Arbeitsbereich, "
                "den\r\nSicherungsbereich, den Archivbereich,\r\nden Demobereich und den "
                "Testbereich können\r\nSie dagegen über die Bereichsverwaltung\r\nfrei "
                "wählen.\r\n\r\n\"Mit Hash aufnehmen\" löst eine Aufnahme aus,\r\nbei der die "
                "Hashwerte der Hashdatei entnommen\r\noder, wenn dort nicht vorhanden, neu "
                "errechnet\r\nwerden.\r\n\r\n\"Mit Hashdatei aufnehmen\" benutzt "
                "dagegen\r\nausschließlich Hashwerte aus der Hashdatei.\r\n\r\n\"In Nebenliste "
                "aufnehmen\" trägt die auf-\r\ngenommenen Dateien in die Nebenliste statt "
                "\r\nin die Hauptliste ein.\r\n\r\nÜber \"Aktualisieren\" werden Ihnen "
                "alle\r\nDatenträger zur Neuaufnahme angeboten, die\r\nbereits in der Hauptliste "
                "verzeichnet sind.\r\n\r\nMit \"Einstellungen\" können Sie die "
                "Sys-Option,\r\ndie Hidden-Option und die EinzelOrdner-Option\r\nsetzen und "
                "rücksetzen. Mehr dazu im Handbuch.")};
    case TKonsolenmenue::Suche:
        return THilfetext{
            QStringLiteral("Hilfe zu \"Suche\""),
            QStringLiteral(
                "Über dieses Menu starten Sie spezielle\r\nSuchoperationen. Die Retrosuche "
                "wieder-\r\nholt den letzten Suchvorgang mit umge-\r\nkehrten Auswahlkriterien. "
                "Gefunden wer-\r\nden genau jede Dateien, die beim jüngsten\r\nSuchvorgang nicht "
                "erfasst wurden.\r\n\r\nMit \"Zu selten vorhanden\" und \"Zu oft\r\nvorhanden\" "
                "selekieren Sie Dateien nach\r\nder Häufigkeit Ihres Vorkommens.\r\n\r\nDie "
                "Datenträger-Übersicht listet alle\r\nDatenträger in der Haupt- und der "
                "Nebenliste\r\nauf. Duch Anklicken von Ordner-\r\nÜbersicht erstellen Sie ein "
                "Verzeichnis\r\naller im Katalog verzeichneten Ordner.\r\n\r\n\"Präsenzprüfung\" "
                "testet, ob eine bestimmte\r\nDatei im aktuellen Katalog erfasst "
                "ist.\r\nVerglichen "
                "werden Name und Größe. Beim\r\nNamensvergleich wird zwischen Groß- "
                "und\r\nKleinschreibung unterschieden.\r\n\r\nAnklicken mit der mittleren "
                "Maustaste ist\r\neine weitere Möglichkeit zum Abrufen der\r\nDatenträger-"
                "Übersicht.\r\n\r\nInformationen zu den übrigen Angeboten\r\ndieses Menüs finden "
                "Sie im Handbuch\r\nunter \"Das Kontextmenü des Suche-Buttons\".")};
    case TKonsolenmenue::Speichern:
        return THilfetext{
            QStringLiteral("Hilfe zu \"Speichern\""),
            QStringLiteral(
                "Durch Anklicken von \"Speichern\" wird der\r\naktuelle Katalog unter seinem "
                "augenblick-\r\nlichen Namen abgespeichert. Dieses Angebot\r\nist nur dann aktiv, "
                "wenn der aktuelle Katalog\r\nseit der letzten Speicherung verändert "
                "wurde.\r\n\r\nÜber \"Speichern als\" speichern Sie den ak-\r\ntuellen Katalog "
                "unter einem anderen Namen\r\nin einem frei wählbaren Ordner. Der neue\r\nName "
                "wird zum Namen des aktuellen Katalogs.\r\n\r\nBeim Anklicken von \"Unkomprimierte "
                "Kopie speichern\" \r\nwird eine SQLite-Datei erzeugt und der aktuelle\r\nKatalog "
                "behält seinen Namen.\r\n\r\nBeim Anklicken von \"Komprimierte Kopie speichern\" "
                "\r\nwird eine SHZIP-Datei erzeugt und der aktuelle\r\nKatalog behält seinen "
                "Namen.")};
    case TKonsolenmenue::Tools:
        return THilfetext{
            QStringLiteral("Hilfe zum Toolsmenü"),
            QStringLiteral(
                "Der \"Log-Mindestwert\" bestimmt die Ausführlichkeit der "
                "Prokollierung.\r\n\r\nDurch \"CSV-Datei importieren\" erweitern Sie den "
                "Katalog.\r\n\"Einpflegen\" automatisiert das Aufnehmen von Daten in "
                "Archive.\r\n\r\n\"Nebenliste löschen\" entfernt den Inhalt der "
                "Nebenliste.\r\n\"Offline-Liste löschen\" beschleunigt die Anmeldung von "
                "Freigaben.\r\n\r\nPer \"Database\" komprimieren und reparieren Sie die "
                "Database-Datei.\r\n\"Bereiche verwalten\" öffnet die "
                "Bereichsverwaltung.\r\n\r\n\"Dabbler\" und \"Saver\" sind Zusatzwerkzeuge zur "
                "Dateiverwaltung.\r\n\r\nDer \"Observer\" meldet Änderungen an Dateien innerhalb "
                "von Ihnen\r\nfestgelegter Zeitfenster.\r\n\r\n\"Hashwerte sichern\" und "
                "\"Hashwerte wiederherstellen\" dient zur\r\nVerwaltung von Hashwerten.\r\n\r\nMit "
                "\"Cann\" speichern Sie Schlagwörter vor dem Kopieren in eine\r\nnicht "
                "NTFS-kompatible Umgebung ab, und mit \"UnCann\" stellen Sie\r\nSchlagwörter nach "
                "dem Zurückholen in eine NTFS-kompatible Umgebung\r\nwieder her.")};
    case TKonsolenmenue::Spalten:
        return THilfetext{
            QStringLiteral("Hilfe zur Spalteneinstellung"),
            QStringLiteral(
                "Mit den Angeboten in diesem Menü verändern\r\nSie die Breite der Spalten in der "
                "Ausgabetafel.\r\n\r\nFür eine besonders übersichtliche Darstellung\r\nwählen Sie "
                "bitte \"Spaltenbreiten zurücksetzen.\"\r\n\r\nZur automatischen Anpassung an "
                "Feldinhalte ist\r\ndas Angebot \"Spaltenbreiten optimieren\" oft die \r\nbeste "
                "Wahl.")};
    case TKonsolenmenue::Loeschen:
    case TKonsolenmenue::Zwischenablage:
        break;
    }
    return std::nullopt;
}

void LogMindestwertAendern(TEngineState& state) {
    TLog& log = state.Log;
    for (;;) {
        QString wert = QString::number(log.LogMindestWert);
        if (!platform::dialogPort().inputBox(
                QStringLiteral("Log-Mindestwert"),
                QStringLiteral("Bitte Wert (1..100) eingeben oder bestätigen: "), &wert))
            return;
        bool zahl = false;
        const int n = wert.trimmed().toInt(&zahl);
        if (zahl && n >= 1 && n <= 100) {
            log.LogMindestWert = n;
            log.LogMindestWertEff = n;
            log.ToLog(QStringLiteral("Log-Mindestwert geändert in ") + QString::number(n));
            return;
        }
        platform::beep();
    }
}

void OfflineListeLoeschen(TKatalog& katalog) {
    const QString anzahl = QString::number(katalog.OfflineListe.size());
    katalog.State().Log.ToLog(QStringLiteral("Einträge in der Offline-Liste: ") + anzahl);
    if (katalog.OfflineListe.isEmpty())
        return;
    if (platform::dialogPort().yesNo(
            QStringLiteral("Sicherhof"),
            QStringLiteral("Offline-Freigaben: ") + anzahl + QStringLiteral("\r\n\r\n") +
                QStringLiteral("Möchten Sie die Liste zurücksetzen?"),
            platform::DialogPort::Answer::No) == platform::DialogPort::Answer::Yes)
        katalog.OfflineListe.clear();
}

bool Testroutine(TEngineState& state) {
    platform::TextFileContent inhalt;
    for (int csidl = 0; csidl <= 4096; ++csidl) {
        const QString ordner = platform::specialFolder(csidl);
        if (csidl % 100 == 0)
            state.Log.ToLog(QString::number(csidl) + QStringLiteral("   ") + ordner);
        inhalt.lines << QString::number(csidl) + QStringLiteral("   ") + ordner;
    }
    return platform::writeTextFile(state.MyDir + QStringLiteral("Test.txt"), inhalt);
}

bool OrdnerOeffnen(TEngineState& state, const TMenuelage& lage, TDateiOeffner& oeffner) {
    QString ordner = Zeilenpfad(lage.zeilenDatentraeger, lage.zeilenOrdner, QString());
    if (ordner.endsWith(u'\\'))
        ordner.chop(1);
    if (oeffner.oeffnen(platform::WinPath::fromWindows(ordner)) > 32)
        return true;
    state.Log.ToLog(QStringLiteral("Dokument \"") + ordner +
                    QStringLiteral("\" konnte nicht geöffnet werden"));
    platform::dialogPort().message(
        QStringLiteral("Sicherhof"),
        QStringLiteral("Fehler bei Dokumentausgabe. Bitte prüfen Sie, ob die Datei\r\nexistiert "
                       "und der PDF-Reader oder Editor korrekt installiert sind."),
        platform::DialogPort::Icon::Error);
    return false;
}

namespace {

// The intake commands and the removal of the current row's volume: busy with
// the stop button on meanwhile, the main list shown afterwards.
TAusfuehrEntscheidung Aufnahmebefehl(TKonsolenLogik& logik, const TMenuepunkt& punkt,
                                     const TMenuelage& lage) {
    TKatalog& katalog = logik.Katalog();
    TAufnahme aufnahme(katalog.State(), katalog);
    logik.DisableControls(true);
    switch (punkt.befehl) {
    case B::Bereich:
        aufnahme.BereichAufnehmen(TAufnahmebereich(punkt.wert));
        break;
    case B::MitHash:
        aufnahme.AufnehmenButtonClick(TAufnahmebefehl::MitHash);
        break;
    case B::MitHashdatei:
        aufnahme.AufnehmenButtonClick(TAufnahmebefehl::MitHashdatei);
        break;
    case B::InNebenliste:
        aufnahme.AufnehmenButtonClick(TAufnahmebefehl::InNebenliste);
        break;
    case B::Aktualisieren:
        aufnahme.Aktualisieren();
        break;
    case B::DatentraegerAusHauptliste:
        aufnahme.EntfernenRoutineSub(TListe::Hauptliste, lage.zeilenDatentraeger);
        break;
    case B::DatentraegerAusNebenliste:
        aufnahme.EntfernenRoutineSub(TListe::Nebenliste, lage.zeilenDatentraeger);
        break;
    default:
        // A volume overview of the side list takes its place in again there.
        aufnahme.ErneutAufnehmen(
            lage.zeilenDatentraeger, lage.zeilenOrdner,
            lage.ansicht == TAnsicht::Datentraeger &&
                    logik.Anweisung().contains(QStringLiteral("ZDisks"), Qt::CaseInsensitive)
                ? TListe::Nebenliste
                : TListe::Hauptliste);
        break;
    }
    logik.EnableControls();
    return logik.HauptlisteZeigen();
}

} // namespace

TBefehlsausgang BefehlAusfuehren(TKonsolenLogik& logik, const TMenuepunkt& punkt,
                                 const TMenuelage& lage, TDateiOeffner& oeffner) {
    TBefehlsausgang a;
    a.erledigt = true;
    TKatalog& katalog = logik.Katalog();
    TEngineState& state = katalog.State();
    switch (punkt.befehl) {
    case B::RetroSuche:
        a.ausgabe = logik.RetroSuche();
        break;
    case B::LetztenAnzeigen:
    case B::VorletztenAnzeigen:
        logik.SuchbefehlAnzeigen(punkt.befehl == B::VorletztenAnzeigen);
        break;
    case B::LetztenWiederholen:
    case B::VorletztenWiederholen:
        a.ausgabe = logik.SuchbefehlWiederholen(punkt.befehl == B::VorletztenWiederholen);
        break;
    case B::ZuOftHash:
        logik.SetStatus(QStringLiteral("Bereit"));
        break;
    case B::AlleZeilen:
        a.ausgabe = logik.AlleZeilenAuswaehlen();
        break;
    case B::NurHauptliste:
        a.ausgabe = logik.FesteSuche(
            QStringLiteral("SELECT * FROM Files WHERE Name NOT IN  (SELECT Name FROM ZFiles)"),
            false, false);
        break;
    case B::NurNebenliste:
        a.ausgabe = logik.FesteSuche(
            QStringLiteral("SELECT * FROM ZFiles WHERE Name NOT IN  (SELECT Name FROM Files)"),
            false, false);
        break;
    case B::HauptUndNebenliste:
        a.ausgabe = logik.FesteSuche(QStringLiteral("SELECT * FROM Files WHERE Name IN  (SELECT "
                                                    "Name FROM ZFiles) ORDER BY Name"),
                                     false, false);
        break;
    case B::UebersichtHauptliste:
        a.ausgabe = logik.FesteSuche(QStringLiteral("SELECT * FROM Disks"), true, true);
        break;
    case B::UebersichtNebenliste:
        a.ausgabe = logik.FesteSuche(QStringLiteral("SELECT * FROM ZDisks"), true, true);
        break;
    case B::OrdnerUebersicht:
        a.ausgabe = logik.FesteSuche(QStringLiteral("SELECT DISTINCT Ordner FROM Files \r\nWHERE "
                                                    "LENGTH (Ordner) > 4 \r\nORDER BY Ordner"),
                                     true, false);
        break;
    case B::GleicheDateienVerschiedeneNamen:
        a.ausgabe = logik.FesteSuche(
            QStringLiteral(" SELECT DISTINCT x.Name, x.Ordner, x.Datenträger, x.Hash, y.Name, "
                           "y.Ordner, y.Datenträger, y.Hash  FROM Files x, Files y  WHERE x.Name "
                           "<> y.Name AND  x.Hash =  y.Hash AND  x.Ordner <> y.Ordner AND  x.Hash "
                           "<> '' AND  y.Hash <> ''  GROUP BY x.Hash  ORDER BY x.Hash"),
            false, false);
        break;
    case B::VerschiedeneDateienGleicheNamen:
        a.ausgabe = logik.FesteSuche(
            QStringLiteral(" SELECT DISTINCT x.Name, x.Ordner, x.Datenträger, x.Hash, y.Name, "
                           "y.Ordner, y.Datenträger, y.Hash  FROM Files x, Files y  WHERE x.Name "
                           "= y.Name AND  x.Hash <>  y.Hash AND  x.Ordner <> y.Ordner AND  x.Hash "
                           "<> '' AND  y.Hash <> ''  GROUP BY x.Name  ORDER BY x.Hash"),
            false, false);
        break;
    case B::DateiOeffnen:
        ZeileOeffnen(logik, lage.zeilenDatentraeger, lage.zeilenOrdner, lage.zeilenName, oeffner);
        break;
    case B::OrdnerOeffnen:
        OrdnerOeffnen(state, lage, oeffner);
        break;
    case B::Bereich:
    case B::MitHash:
    case B::MitHashdatei:
    case B::InNebenliste:
    case B::Aktualisieren:
    case B::ErneutAufnehmen:
    case B::DatentraegerAusHauptliste:
    case B::DatentraegerAusNebenliste:
        a.ausgabe = Aufnahmebefehl(logik, punkt, lage);
        break;
    case B::Sonderauftrag:
        a.ausgabe = logik.Sonderauftrag();
        break;
    case B::NebenlisteLoeschen:
        a.ausgabe = logik.ListenLeeren(false, false);
        break;
    case B::NebenlisteLeeren:
        a.ausgabe = logik.ListenLeeren(false, true);
        break;
    case B::AlleListenLeeren:
        a.ausgabe = logik.ListenLeeren(true, true);
        break;
    case B::Speichern:
        SpeichernKommando(katalog, TSpeicherart::Speichern);
        break;
    case B::SpeichernAls:
        SpeichernKommando(katalog, TSpeicherart::SpeichernAls);
        break;
    case B::KomprimierteKopie:
        SpeichernKommando(katalog, TSpeicherart::KomprimierteKopie);
        break;
    case B::UnkomprimierteKopie:
        SpeichernKommando(katalog, TSpeicherart::UnkomprimierteKopie);
        break;
    case B::Sortieren:
        a.ausgabe = logik.Sortiersuche(punkt.schluessel);
        break;
    case B::DSortieren:
        a.ausgabe = logik.DSortiersuche(punkt.schluessel);
        break;
    case B::SortierenHandeingabe:
        a.ausgabe = logik.SortiersucheHandeingabe();
        break;
    case B::SysdateienAuslassen:
        state.Einstellungen.SkipSysfiles = !state.Einstellungen.SkipSysfiles;
        break;
    case B::HiddendateienAuslassen:
        state.Einstellungen.SkipHiddenFiles = !state.Einstellungen.SkipHiddenFiles;
        break;
    case B::EinzelOrdnerOption:
        state.Einstellungen.EinzelOrdnerOption = !state.Einstellungen.EinzelOrdnerOption;
        break;
    case B::LogMindestwert:
        LogMindestwertAendern(state);
        break;
    case B::OfflineListeLoeschen:
        OfflineListeLoeschen(katalog);
        break;
    case B::DatenbankPflegen:
        DatenbankPflegen(katalog);
        break;
    case B::DatenbankReparieren:
        DatenbankPruefen(katalog);
        break;
    case B::Logmarke:
        state.Log.ToLog(QStringLiteral("Logmarke gesetzt"));
        break;
    case B::Abbrechen:
        if (punkt.wert == kAbbruchZwischenablage)
            state.Log.ToLog(QStringLiteral("Abbruch MehrfachPopupmenu"));
        break;
    case B::Schliessen:
        break;
    case B::Hilfe:
        if (const auto h = Hilfetext(TKonsolenmenue(punkt.wert)))
            platform::dialogPort().message(h->titel, h->text);
        break;
    case B::Test:
        Testroutine(state);
        break;
    default:
        a.erledigt = false;
        break;
    }
    return a;
}
