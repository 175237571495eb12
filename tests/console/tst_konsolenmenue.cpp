#include "catalog/aufnahme.h"
#include "console/konsolenmenue.h"
#include "platform/pathmapping.h"
#include "platform/specialfolders.h"
#include "platform/textfiles.h"
#include "support/logpruefung.h"
#include "support/oeffnerattrappe.h"
#include "support/piepzaehler.h"
#include "support/testkatalog.h"

#include <QtTest>

#include <memory>

using B = TKonsolenBefehl;
using M = TKonsolenmenue;
using Answer = platform::DialogPort::Answer;

namespace {

TDateizeile zeile(const QString& name, const QString& hash = {}) {
    TDateizeile z;
    z.Name = name;
    z.Groesse = 10;
    z.Datentraeger = QStringLiteral("Daten");
    z.Ordner = QStringLiteral("C:\\Daten\\");
    z.Hash = hash;
    return z;
}

// The catalogs the enabling rules are tried on.
enum class Fuellung { Leer, NurHauptliste, HauptUndNebenliste };

} // namespace

Q_DECLARE_METATYPE(TKonsolenmenue)
Q_DECLARE_METATYPE(TKonsolenBefehl)

class TstKonsolenmenue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void listenregeln_data();
    void listenregeln();
    void datentraegeransichtZeigtIhreEintraege();
    void zeilenregeln();
    void beschaeftigtSchaltetAllesAus();
    void nichtGebautesStehtAbgeschaltet();
    void jedeHilfeZeigtIhreBox();
    void vergleicheUndUebersichten();
    void zeilenbefehleNehmenDenEchtenPfad();
    void bereichAufnehmen();
    void datentraegerEntfernen();
    void sonderauftrag();
    void listenLeeren_data();
    void listenLeeren();
    void nebenlisteBleibtGanzBeiFehler();
    void logMindestwert();
    void offlineListe();
    void testroutine();

private:
    void fuellen(Fuellung f);
    TMenuepunkt punkt(M menue, B befehl, int wert = 0);
    std::unique_ptr<Piepzaehler> piep_;
    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
    std::unique_ptr<TKonsolenLogik> logik_;
};

void TstKonsolenmenue::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    katalog_ = testkatalog(*umgebung_);
    QVERIFY(katalog_);
    logik_ = std::make_unique<TKonsolenLogik>(*katalog_);
    piep_ = std::make_unique<Piepzaehler>();
}

void TstKonsolenmenue::cleanup() {
    piep_.reset();
    logik_.reset();
    katalog_.reset();
    umgebung_.reset();
}

void TstKonsolenmenue::fuellen(Fuellung f) {
    if (f != Fuellung::Leer) {
        QVERIFY(
            katalog_->DateizeileSchreiben(TListe::Hauptliste, zeile(QStringLiteral("a.txt"))).ok());
        QVERIFY(katalog_
                    ->DateizeileSchreiben(TListe::Hauptliste,
                                          zeile(QStringLiteral("b.txt"), QStringLiteral("h")))
                    .ok());
    }
    if (f == Fuellung::HauptUndNebenliste)
        QVERIFY(
            katalog_->DateizeileSchreiben(TListe::Nebenliste, zeile(QStringLiteral("b.txt"))).ok());
    katalog_->AnzahlDatensaetzeErmitteln();
}

TMenuepunkt TstKonsolenmenue::punkt(M menue, B befehl, int wert) {
    const QList<TMenuepunkt> punkte = MenueAuswerten(menue, MenuelageErmitteln(*logik_, menue));
    const TMenuepunkt* p = MenuepunktSuchen(punkte, befehl, wert);
    if (p)
        return *p;
    TMenuepunkt fehlt;
    fehlt.text = QStringLiteral("fehlt");
    return fehlt;
}

void TstKonsolenmenue::listenregeln_data() {
    QTest::addColumn<TKonsolenmenue>("menue");
    QTest::addColumn<TKonsolenBefehl>("befehl");
    QTest::addColumn<bool>("leer");
    QTest::addColumn<bool>("nurHaupt");
    QTest::addColumn<bool>("beide");

    QTest::newRow("nurInDerHauptliste") << M::Suche << B::NurHauptliste << false << false << true;
    QTest::newRow("hauptUndNeben") << M::Suche << B::HauptUndNebenliste << false << false << true;
    QTest::newRow("uebersichtHaupt")
        << M::Suche << B::UebersichtHauptliste << false << true << true;
    QTest::newRow("uebersichtNeben")
        << M::Suche << B::UebersichtNebenliste << false << false << true;
    QTest::newRow("zuSelten") << M::Suche << B::ZuSelten << true << true << true;
    QTest::newRow("dtAusHaupt") << M::Loeschen << B::DatentraegerAusHauptliste << false << true
                                << true;
    QTest::newRow("dtAusNeben") << M::Loeschen << B::DatentraegerAusNebenliste << false << false
                                << true;
    QTest::newRow("alleListenLeeren")
        << M::Loeschen << B::AlleListenLeeren << false << true << true;
    QTest::newRow("nebenlisteLeeren")
        << M::Loeschen << B::NebenlisteLeeren << false << false << true;
    QTest::newRow("nebenlisteLoeschen")
        << M::Tools << B::NebenlisteLoeschen << false << false << true;
    // Sorting needs more than one row in the grid.
    QTest::newRow("sortieren") << M::Ausgabe << B::Sortieren << false << true << true;
}

void TstKonsolenmenue::listenregeln() {
    QFETCH(TKonsolenmenue, menue);
    QFETCH(TKonsolenBefehl, befehl);
    QFETCH(bool, leer);
    QFETCH(bool, nurHaupt);
    QFETCH(bool, beide);

    const auto aktiv = [&] {
        if (befehl == B::Sortieren) {
            const QList<TMenuepunkt> p = MenueAuswerten(menue, MenuelageErmitteln(*logik_, menue));
            for (const TMenuepunkt& e : p)
                if (e.text == QStringLiteral("Sortieren ..."))
                    return e.aktiv;
            return false;
        }
        return punkt(menue, befehl).aktiv;
    };
    QCOMPARE(aktiv(), leer);
    fuellen(Fuellung::NurHauptliste);
    QCOMPARE(aktiv(), nurHaupt);
    fuellen(Fuellung::HauptUndNebenliste);
    QCOMPARE(aktiv(), beide);
}

namespace {

const TMenuepunkt* mitText(const QList<TMenuepunkt>& punkte, const QString& text) {
    for (const TMenuepunkt& p : punkte) {
        if (p.text == text)
            return &p;
        if (const TMenuepunkt* u = mitText(p.unter, text))
            return u;
    }
    return nullptr;
}

QList<const TMenuepunkt*> alle(const QList<TMenuepunkt>& punkte) {
    QList<const TMenuepunkt*> liste;
    for (const TMenuepunkt& p : punkte) {
        liste << &p;
        liste << alle(p.unter);
    }
    return liste;
}

} // namespace

void TstKonsolenmenue::datentraegeransichtZeigtIhreEintraege() {
    fuellen(Fuellung::NurHauptliste);
    for (const char* dt : {"' A '", "' B '"})
        QVERIFY(katalog_
                    ->ZExecute(QStringLiteral("INSERT INTO Disks VALUES (%1, ' C:\\ ', 9, 4, 5, "
                                              "'Fest', '2024-05-01 12:00:00')")
                                   .arg(QLatin1String(dt)))
                    .ok());
    for (bool datentraeger : {true, false}) {
        if (datentraeger)
            logik_->FesteSuche(QStringLiteral("SELECT * FROM Disks"), true, true);
        else
            logik_->Umschalten();
        const QList<TMenuepunkt> p =
            MenueAuswerten(M::Ausgabe, MenuelageErmitteln(*logik_, M::Ausgabe));
        QCOMPARE(mitText(p, QStringLiteral("Datei..."))->sichtbar, !datentraeger);
        QCOMPARE(mitText(p, QStringLiteral("Details"))->sichtbar, !datentraeger);
        QCOMPARE(mitText(p, QStringLiteral("Schlagwörter"))->sichtbar, !datentraeger);
        QCOMPARE(mitText(p, QStringLiteral("Erneut aufnehmen"))->sichtbar, datentraeger);
        const TMenuepunkt* sortieren = mitText(p, QStringLiteral("Sortieren ..."));
        QVERIFY(sortieren->aktiv);
        for (const TMenuepunkt& s : sortieren->unter)
            QCOMPARE(s.sichtbar, (s.befehl == B::DSortieren) == datentraeger);
        const TMenuepunkt* frei = mitText(p, QStringLiteral("... nach Frei, Datenträger, VDatum"));
        QCOMPARE(frei->schluessel, QStringLiteral("Frei, Datenträger, AufnahmeDatum"));
        if (datentraeger) {
            const auto a = BefehlAusfuehren(*logik_, *frei);
            QVERIFY(a.erledigt && a.ausgabe);
            QCOMPARE(
                a.ausgabe->anweisung,
                QStringLiteral("SELECT * FROM Disks ORDER BY Frei, Datenträger, AufnahmeDatum"));
            QCOMPARE(a.ausgabe->zeilen, qint64(2));
        }
    }
}

void TstKonsolenmenue::zeilenregeln() {
    struct Fall {
        const char* name;
        int ausgewaehlt;
        const char* hash;
        bool hashspalte;
        bool zuOftHash;
        bool hashSetzen;
        bool hashPruefen;
        bool oeffnen;
        const char* datei;
    };
    const Fall faelle[] = {
        {"eineOhneHash", 1, "", true, false, true, false, true, "Datei..."},
        {"eineMitHash", 1, "abc", true, true, false, true, true, "Datei..."},
        {"ohneHashspalte", 1, "abc", false, false, false, true, true, "Datei..."},
        {"mehrereOhneHash", 3, "", true, false, true, true, false, "Dateien..."},
    };
    for (const Fall& f : faelle) {
        TMenuelage l;
        l.ansicht = TAnsicht::Funde;
        l.zeilen = 5;
        l.spalten = {QStringLiteral("Name"), QStringLiteral("Größe")};
        if (f.hashspalte)
            l.spalten << QStringLiteral("Hash");
        l.ausgewaehlt = f.ausgewaehlt;
        l.zeilenHash = QString::fromLatin1(f.hash);
        const QList<TMenuepunkt> suche = MenueAuswerten(M::Suche, l);
        const QList<TMenuepunkt> raster = MenueAuswerten(M::Ausgabe, l);
        QVERIFY2(MenuepunktSuchen(suche, B::ZuOftHash)->aktiv == f.zuOftHash, f.name);
        QVERIFY2(MenuepunktSuchen(suche, B::DoublettenHash)->aktiv == f.zuOftHash, f.name);
        QVERIFY2(MenuepunktSuchen(raster, B::DoublettenHash)->aktiv == f.zuOftHash, f.name);
        QVERIFY2(MenuepunktSuchen(raster, B::Hashjob, 4)->aktiv == f.hashSetzen, f.name);
        QVERIFY2(MenuepunktSuchen(raster, B::Hashjob, 6)->aktiv == f.hashPruefen, f.name);
        QVERIFY2(MenuepunktSuchen(raster, B::DateiOeffnen)->aktiv == f.oeffnen, f.name);
        QVERIFY2(mitText(raster, QString::fromLatin1(f.datei)), f.name);
        // Without DDatum the third duplicate search has nothing to compare.
        QVERIFY2(!MenuepunktSuchen(suche, B::DoublettenNameGroesseDatum)->aktiv, f.name);
        QVERIFY2(MenuepunktSuchen(suche, B::DoublettenNameGroesse)->aktiv, f.name);
    }
}

void TstKonsolenmenue::beschaeftigtSchaltetAllesAus() {
    TMenuelage l;
    l.hauptlisteHatZeilen = l.nebenlisteHatZeilen = true;
    l.beschaeftigt = true;
    for (M m : {M::Suche, M::Aufnahme, M::Loeschen, M::Speichern, M::Ausgabe, M::Spalten, M::Tools,
                M::Zwischenablage}) {
        QVERIFY(!MenueOeffnet(m, l));
        for (const TMenuepunkt* p : alle(MenueAuswerten(m, l)))
            QVERIFY2(!p->aktiv || p->trenner, qPrintable(p->text));
    }
    l.beschaeftigt = false;
    l.volumesListeOk = false;
    QVERIFY(!MenueOeffnet(M::Suche, l));
    QVERIFY(!MenueOeffnet(M::Aufnahme, l));
    QVERIFY(MenueOeffnet(M::Loeschen, l));
    QVERIFY(MenueOeffnet(M::Tools, l));
}

void TstKonsolenmenue::nichtGebautesStehtAbgeschaltet() {
    TMenuelage l;
    l.hauptlisteHatZeilen = l.nebenlisteHatZeilen = true;
    l.zeilen = 5;
    l.ansicht = TAnsicht::Funde;
    l.spalten = {QStringLiteral("Name"), QStringLiteral("Hash")};
    l.katalogDateiname = QStringLiteral("T:\\Kataloge\\Grundkatalog.shzip");
    const std::pair<M, B> nichtGebaut[] = {
        {M::Aufnahme, B::Bereichsverwaltung},
        {M::Tools, B::BereicheVerwalten},
        {M::Tools, B::Dabbler},
        {M::Tools, B::CsvImportieren},
        {M::Ausgabe, B::FundeSpeichern},
        {M::Ausgabe, B::FundeExportieren},
        {M::Ausgabe, B::HauptlisteExportieren},
    };
    for (const auto& [menue, befehl] : nichtGebaut) {
        const TMenuepunkt* p = MenuepunktSuchen(MenueAuswerten(menue, l), befehl);
        QVERIFY(p);
        QVERIFY2(p->sichtbar && !p->aktiv, qPrintable(p->text));
    }
    // Their neighbours are on.
    QVERIFY(MenuepunktSuchen(MenueAuswerten(M::Tools, l), B::DatenbankPflegen)->aktiv);
    QVERIFY(MenuepunktSuchen(MenueAuswerten(M::Tools, l), B::Einpflegen)->aktiv);
}

void TstKonsolenmenue::jedeHilfeZeigtIhreBox() {
    QStringList titel;
    for (M m : {M::Suche, M::Aufnahme, M::Loeschen, M::Speichern, M::Ausgabe, M::Spalten, M::Tools,
                M::Zwischenablage}) {
        const TMenuepunkt* p = MenuepunktSuchen(MenueAuswerten(m, {}), B::Hilfe, int(m));
        if (!p)
            continue;
        QVERIFY(BefehlAusfuehren(*logik_, *p).erledigt);
    }
    for (const ScriptedDialogPort::Question& q : umgebung_->dialog().questions)
        titel << q.caption;
    QCOMPARE(titel,
             QStringList({QStringLiteral("Hilfe zu \"Suche\""), QStringLiteral("Hilfe zu Aufnahme"),
                          QStringLiteral("Hilfe zu \"Speichern\""),
                          QStringLiteral("Hilfe zur Ausgabetabelle"),
                          QStringLiteral("Hilfe zur Spalteneinstellung"),
                          QStringLiteral("Hilfe zum Toolsmenü")}));
    QVERIFY(umgebung_->dialog().questions.at(3).text.startsWith(
        QStringLiteral("Die Ausgabetabelle zeigt entweder den Inhalt\r\ndes aktuellen Katalogs")));
}

void TstKonsolenmenue::vergleicheUndUebersichten() {
    fuellen(Fuellung::HauptUndNebenliste);
    QVERIFY(katalog_->DateizeileSchreiben(TListe::Nebenliste, zeile(QStringLiteral("z.txt"))).ok());
    QVERIFY(katalog_
                ->ZExecute(QStringLiteral("INSERT INTO Disks VALUES (' Daten ', ' C:\\ ', 9, 4, "
                                          "5, 'Fest', '2024-05-01 12:00:00')"))
                .ok());
    struct Fall {
        B befehl;
        qint64 zeilen;
        TAnsicht ansicht;
        bool disks;
        bool historie;
    };
    const Fall faelle[] = {
        // Compared with the side list, the rows are still the main list's.
        {B::NurHauptliste, 1, TAnsicht::Funde, false, false},
        {B::NurNebenliste, 1, TAnsicht::Nebenliste, false, false},
        {B::HauptUndNebenliste, 1, TAnsicht::Funde, false, false},
        {B::UebersichtHauptliste, 1, TAnsicht::Datentraeger, true, true},
        {B::UebersichtNebenliste, 0, TAnsicht::Hauptliste, true, true},
        {B::OrdnerUebersicht, 1, TAnsicht::Funde, false, true},
        {B::GleicheDateienVerschiedeneNamen, 0, TAnsicht::Hauptliste, false, false},
        {B::AlleZeilen, 2, TAnsicht::Funde, false, true},
    };
    for (const Fall& f : faelle) {
        logik_->LetzteSuche.clear();
        TMenuepunkt p;
        p.befehl = f.befehl;
        const TBefehlsausgang a = BefehlAusfuehren(*logik_, p);
        const QByteArray nummer = QByteArray::number(int(f.befehl));
        const char* name = nummer.constData();
        QVERIFY2(a.erledigt && a.ausgabe, name);
        QVERIFY2(!a.ausgabe->fehler, qPrintable(a.ausgabe->anweisung));
        QVERIFY2(a.ausgabe->zeilen == f.zeilen, name);
        QVERIFY2(a.ausgabe->ansicht == f.ansicht, name);
        QVERIFY2(logik_->DisksModus == f.disks, name);
        QVERIFY2(logik_->LetzteSuche.isEmpty() != f.historie, name);
        QCOMPARE(logik_->Status(), QStringLiteral("Bereit"));
    }
}

void TstKonsolenmenue::zeilenbefehleNehmenDenEchtenPfad() {
    TestDrives& d = umgebung_->drives();
    d.addEntry(QStringLiteral("\\\\nas\\foto=") + d.hostRoot(u'T') + QStringLiteral("/foto"));
    d.apply();
    umgebung_->state().ZielBereitWartezeitMs = 5000;
    umgebung_->state().Einstellungen.Nachnamen = QStringLiteral(".txt ");
    QVERIFY(!d.writeFile(QStringLiteral("\\\\nas\\foto\\2019\\Bild.txt"), "x").isEmpty());
    TMenuelage lage;
    lage.zeilenDatentraeger = QStringLiteral(" \\\\nas\\foto ");
    lage.zeilenOrdner = QStringLiteral(" \\2019\\ ");
    lage.zeilenName = QStringLiteral(" Bild.txt ");
    TOeffnerAttrappe oeffner;
    TMenuepunkt p;
    p.befehl = B::DateiOeffnen;
    QVERIFY(BefehlAusfuehren(*logik_, p, lage, oeffner).erledigt);
    p.befehl = B::OrdnerOeffnen;
    QVERIFY(BefehlAusfuehren(*logik_, p, lage, oeffner).erledigt);
    QCOMPARE(oeffner.geoeffnet, QStringList({QStringLiteral("\\\\nas\\foto\\2019\\Bild.txt"),
                                             QStringLiteral("\\\\nas\\foto\\2019")}));

    oeffner.ergebnis = 31;
    QVERIFY(!OrdnerOeffnen(umgebung_->state(), lage, oeffner));
    QVERIFY(
        geloggt(umgebung_->state(),
                QStringLiteral("Dokument \"\\\\nas\\foto\\2019\" konnte nicht geöffnet werden")));
    QCOMPARE(umgebung_->dialog().texts(),
             QStringList(QStringLiteral("Fehler bei Dokumentausgabe. Bitte prüfen Sie, ob die "
                                        "Datei\r\nexistiert und der PDF-Reader oder Editor "
                                        "korrekt installiert sind.")));
}

void TstKonsolenmenue::bereichAufnehmen() {
    TEngineState& s = umgebung_->state();
    umgebung_->drives().add(u'E', QStringLiteral("ARBEIT"));
    umgebung_->drives().apply();
    QVERIFY(!umgebung_->drives().writeFile(QStringLiteral("E:\\Arbeit\\brief.txt"), "x").isEmpty());
    s.Einstellungen.ArbeitsOrdnerName = QStringLiteral("E:\\Arbeit\\");
    s.Einstellungen.TestOrdnerName = QStringLiteral("E:\\Test\\");
    const TMenuepunkt arbeit =
        punkt(M::Aufnahme, B::Bereich, int(TAufnahmebereich::Arbeitsbereich));
    QCOMPARE(arbeit.text, QStringLiteral("&Arbeitsbereich"));
    QVERIFY(arbeit.aktiv);
    QVERIFY(!punkt(M::Aufnahme, B::Bereich, int(TAufnahmebereich::Testbereich)).aktiv);
    QCOMPARE(punkt(M::Aufnahme, B::Bereich, int(TAufnahmebereich::GemeinsameMusik)).text,
             QStringLiteral("Gemeinsame Musik"));

    logik_->FesteSuche(QStringLiteral("SELECT * FROM Disks"), true, true);
    const TBefehlsausgang a = BefehlAusfuehren(*logik_, arbeit);
    QVERIFY(a.erledigt && a.ausgabe);
    QCOMPARE(a.ausgabe->ansicht, TAnsicht::Hauptliste);
    QCOMPARE(katalog_->AnzahlDatensaetze, 1);
    QVERIFY(!logik_->Beschaeftigt());

    // The stop button reaches a running intake through the state.
    logik_->StoppButtonClick();
    QVERIFY(s.StopFlag);
}

void TstKonsolenmenue::datentraegerEntfernen() {
    fuellen(Fuellung::HauptUndNebenliste);
    TMenuelage lage = MenuelageErmitteln(*logik_, M::Loeschen);
    lage.zeilenDatentraeger = QStringLiteral(" Daten ");
    const TMenuepunkt* p =
        MenuepunktSuchen(MenueAuswerten(M::Loeschen, lage), B::DatentraegerAusHauptliste);
    QVERIFY(p && p->aktiv);
    umgebung_->dialog().answer(Answer::Yes);
    const TBefehlsausgang a = BefehlAusfuehren(*logik_, *p, lage);
    QVERIFY(a.erledigt && a.ausgabe);
    QVERIFY(umgebung_->dialog().questions.first().text.startsWith(
        QStringLiteral("Wirklich alle Einträge zu\r\n\r\n\"Daten\"")));
    QVERIFY(katalog_->TableIsEmpty(QStringLiteral("Files")));
    QVERIFY(!katalog_->TableIsEmpty(QStringLiteral("ZFiles")));
    QCOMPARE(katalog_->AnzahlDatensaetze, 0);
    QCOMPARE(a.ausgabe->ansicht, TAnsicht::Hauptliste);
}

void TstKonsolenmenue::sonderauftrag() {
    fuellen(Fuellung::NurHauptliste);
    TEngineState& s = umgebung_->state();
    ScriptedDialogPort& d = umgebung_->dialog();
    TMenuepunkt p = punkt(M::Suche, B::Sonderauftrag);
    QVERIFY(!p.aktiv);
    BefehlAusfuehren(*logik_, p);
    QCOMPARE(d.questions.size(), 1);
    QCOMPARE(d.questions.first().caption, QStringLiteral("Warnung"));
    QCOMPARE(d.questions.first().text, QStringLiteral("SonderAuftragAngebot: Datei \"") + s.MyDir +
                                           QStringLiteral("SqlFolder\\Sonderauftrag.sql\" fehlt."));

    // A statement over several lines.
    platform::TextFileContent auftrag;
    auftrag.lines = {QStringLiteral("SELECT * FROM Files"), QStringLiteral("WHERE Hash <> ''")};
    QVERIFY(QDir().mkpath(platform::toHostPath(s.MyDir + QStringLiteral("SqlFolder"))));
    QVERIFY(
        platform::writeTextFile(s.MyDir + QStringLiteral("SqlFolder\\Sonderauftrag.sql"), auftrag));
    p = punkt(M::Suche, B::Sonderauftrag);
    QVERIFY(p.aktiv);
    const TBefehlsausgang a = BefehlAusfuehren(*logik_, p);
    QVERIFY(a.ausgabe);
    QCOMPARE(a.ausgabe->zeilen, qint64(1));
    QCOMPARE(a.ausgabe->ansicht, TAnsicht::Funde);
}

void TstKonsolenmenue::listenLeeren_data() {
    QTest::addColumn<TKonsolenmenue>("menue");
    QTest::addColumn<TKonsolenBefehl>("befehl");
    QTest::addColumn<bool>("fragt");
    QTest::addColumn<bool>("ja");
    QTest::addColumn<bool>("hauptlisteBleibt");
    QTest::addColumn<bool>("nebenlisteBleibt");

    QTest::newRow("toolsOhneFrage")
        << M::Tools << B::NebenlisteLoeschen << false << false << true << false;
    QTest::newRow("nebenlisteNein")
        << M::Loeschen << B::NebenlisteLeeren << true << false << true << true;
    QTest::newRow("nebenlisteJa") << M::Loeschen << B::NebenlisteLeeren << true << true << true
                                  << false;
    QTest::newRow("alleNein") << M::Loeschen << B::AlleListenLeeren << true << false << true
                              << true;
    QTest::newRow("alleJa") << M::Loeschen << B::AlleListenLeeren << true << true << false << false;
}

void TstKonsolenmenue::listenLeeren() {
    QFETCH(TKonsolenmenue, menue);
    QFETCH(TKonsolenBefehl, befehl);
    QFETCH(bool, fragt);
    QFETCH(bool, ja);
    QFETCH(bool, hauptlisteBleibt);
    QFETCH(bool, nebenlisteBleibt);

    fuellen(Fuellung::HauptUndNebenliste);
    QVERIFY(katalog_
                ->ZExecute(QStringLiteral("INSERT INTO ZDisks VALUES (' Daten ', ' C:\\ ', 9, 4, "
                                          "5, 'Fest', '2024-05-01 12:00:00')"))
                .ok());
    katalog_->KatalogDateiname = QStringLiteral("T:\\Kataloge\\Grundkatalog.shzip");
    katalog_->setModifiedFlag(false);
    logik_->FesteSuche(QStringLiteral("SELECT * FROM ZFiles"), true, false);
    ScriptedDialogPort& d = umgebung_->dialog();
    if (fragt)
        d.answer(ja ? Answer::Yes : Answer::No);

    const TMenuepunkt p = punkt(menue, befehl);
    QVERIFY(p.aktiv);
    const TBefehlsausgang a = BefehlAusfuehren(*logik_, p);
    QVERIFY(a.erledigt);
    QCOMPARE(d.questions.size(), fragt ? 1 : 0);
    if (fragt)
        QCOMPARE(d.questions.first().text,
                 (befehl == B::AlleListenLeeren ? QStringLiteral("Alle Listen")
                                                : QStringLiteral("Nebenliste")) +
                     QStringLiteral(" im Katalog \"Grundkatalog.shzip\",\r\nOrdner "
                                    "\"T:\\Kataloge\\\" \r\n\r\nwirklich leeren?"));
    QCOMPARE(katalog_->TableIsEmpty(QStringLiteral("Files")), !hauptlisteBleibt);
    QCOMPARE(katalog_->TableIsEmpty(QStringLiteral("ZFiles")), !nebenlisteBleibt);
    QCOMPARE(katalog_->TableIsEmpty(QStringLiteral("ZDisks")), !nebenlisteBleibt);
    const bool geleert = !(hauptlisteBleibt && nebenlisteBleibt);
    QCOMPARE(katalog_->ModifiedFlag(), geleert);
    if (geleert) {
        QCOMPARE(a.ausgabe->ansicht, TAnsicht::Hauptliste);
        QVERIFY(!a.ausgabe->umschaltenAktiv);
        QCOMPARE(katalog_->AnzahlDatensaetze, hauptlisteBleibt ? 2 : 0);
    }
}

void TstKonsolenmenue::nebenlisteBleibtGanzBeiFehler() {
    fuellen(Fuellung::HauptUndNebenliste);
    katalog_->setModifiedFlag(false);
    // The second table cannot be emptied: the first keeps its rows.
    QVERIFY(katalog_->ZExecute(QStringLiteral("DROP TABLE ZDisks")).ok());
    TMenuepunkt p;
    p.befehl = B::NebenlisteLoeschen;
    BefehlAusfuehren(*logik_, p);
    QVERIFY(!katalog_->TableIsEmpty(QStringLiteral("ZFiles")));
    QVERIFY(!katalog_->ModifiedFlag());
    QCOMPARE(umgebung_->dialog().questions.size(), 1);
    QCOMPARE(umgebung_->dialog().questions.first().caption, QStringLiteral("Exception"));
    QVERIFY(!logik_->Beschaeftigt());
}

void TstKonsolenmenue::logMindestwert() {
    TEngineState& s = umgebung_->state();
    ScriptedDialogPort& d = umgebung_->dialog();
    s.Log.LogMindestWert = 50;
    QCOMPARE(punkt(M::Tools, B::LogMindestwert).text,
             QStringLiteral("Log-Mindestwert (50) ändern"));
    d.answerText(QStringLiteral("0"));
    d.answerText(QStringLiteral("zehn"));
    d.answerText(QStringLiteral("30"));
    QVERIFY(BefehlAusfuehren(*logik_, punkt(M::Tools, B::LogMindestwert)).erledigt);
    QCOMPARE(piep_->anzahl(), 2);
    QCOMPARE(s.Log.LogMindestWert, 30);
    QCOMPARE(s.Log.LogMindestWertEff, 30);
    QVERIFY(geloggt(s, QStringLiteral("Log-Mindestwert geändert in 30")));
    QCOMPARE(d.questions.first().caption, QStringLiteral("Log-Mindestwert"));
    QCOMPARE(d.questions.first().text,
             QStringLiteral("Bitte Wert (1..100) eingeben oder bestätigen: "));

    d.answerCancelled();
    LogMindestwertAendern(s);
    QCOMPARE(s.Log.LogMindestWert, 30);
    QCOMPARE(punkt(M::Tools, B::LogMindestwert).text,
             QStringLiteral("Log-Mindestwert (30) ändern"));
}

void TstKonsolenmenue::offlineListe() {
    ScriptedDialogPort& d = umgebung_->dialog();
    QVERIFY(!punkt(M::Tools, B::OfflineListeLoeschen).aktiv);
    katalog_->OfflineListe = {QStringLiteral("\\\\nas\\foto")};
    const TMenuepunkt p = punkt(M::Tools, B::OfflineListeLoeschen);
    QVERIFY(p.aktiv);
    d.answer(Answer::No);
    BefehlAusfuehren(*logik_, p);
    QCOMPARE(katalog_->OfflineListe.size(), 1);
    QCOMPARE(d.questions.first().text,
             QStringLiteral("Offline-Freigaben: 1\r\n\r\nMöchten Sie die Liste zurücksetzen?"));
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Einträge in der Offline-Liste: 1")));
    d.answer(Answer::Yes);
    BefehlAusfuehren(*logik_, p);
    QVERIFY(katalog_->OfflineListe.isEmpty());
    QVERIFY(!punkt(M::Tools, B::OfflineListeLoeschen).aktiv);
}

void TstKonsolenmenue::testroutine() {
    TEngineState& s = umgebung_->state();
    TMenuepunkt test;
    test.befehl = B::Test;
    QVERIFY(BefehlAusfuehren(*logik_, test).erledigt);
    platform::TextFileContent inhalt;
    QVERIFY(platform::readTextFile(s.MyDir + QStringLiteral("Test.txt"), &inhalt));
    QCOMPARE(inhalt.lines.size(), 4097);
    QCOMPARE(inhalt.lines.at(5), QStringLiteral("5   ") + platform::specialFolder(5));
    QCOMPARE(inhalt.lines.last().left(7), QStringLiteral("4096   "));
}

QTEST_GUILESS_MAIN(TstKonsolenmenue)
#include "tst_konsolenmenue.moc"
