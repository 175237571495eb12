#include "console/suchausdruck.h"
#include "console/ui/konsolenfenster.h"
#include "console/ui/konsolenmenues.h"
#include "console/ui/konsolenverbund.h"
#include "console/ui/suchfenster.h"
#include "support/logpruefung.h"
#include "support/oeffnerattrappe.h"
#include "support/piepzaehler.h"
#include "support/testkatalog.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

using B = TKonsolenBefehl;
using M = TKonsolenmenue;

// The console as the program builds it, driven through its buttons and
// menus on the offscreen platform. With SICHERHOF_BILDER set to a folder,
// the steps leave pictures there.
class TstKonsolenverbund : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void sucheAusDemSuchfenster();
    void beschaeftigtIstEinZustand();
    void katalogdateienFrischenDieAnsichtAuf();
    void datentraegerEntfernenFrischtBeideAuf();
    void menueFreigabe_data();
    void menueFreigabe();
    void globaleSucheUndUebersicht();
    void dateiAusDemRasterOeffnen();
    void feldfarbeFolgtMyColor();

private:
    void bild(QWidget& w, const QString& name);
    void zeile(TListe liste, const QString& name, qint64 groesse,
               const QString& datentraeger = QStringLiteral("DATEN"));
    // Opens the console in place of a main window.
    TKonsole& oeffnen();
    // Fills the menu as its button would and returns the entry of that text,
    // searched through the submenus.
    QAction* eintrag(M menue, const QString& text);
    void waehlen(M menue, const QString& text);
    QString zelle(int zeile, int spalte);

    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
    std::unique_ptr<QWidget> hauptfenster_;
    std::unique_ptr<TKonsole> konsole_;
    TKonsolenverbund* verbund_ = nullptr;
    TOeffnerAttrappe oeffner_;
};

void TstKonsolenverbund::bild(QWidget& w, const QString& name) {
    const QString ordner = qEnvironmentVariable("SICHERHOF_BILDER");
    // The labels a busy spell emptied take their room back on the next
    // layout pass, as they do on screen.
    QCoreApplication::processEvents();
    if (!ordner.isEmpty())
        w.grab().save(ordner + QStringLiteral("/verbund-") + name + QStringLiteral(".png"));
}

void TstKonsolenverbund::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    katalog_ = testkatalog(*umgebung_);
    QVERIFY(katalog_);
    katalog_->KatalogDateiname = QStringLiteral("T:\\Kataloge\\Grundkatalog.shzip");
    oeffner_ = TOeffnerAttrappe();
    hauptfenster_ = std::make_unique<QWidget>();
    hauptfenster_->setGeometry(40, 50, 900, 650);
    konsole_.reset(KonsoleAufbauen(*katalog_, nullptr, oeffner_));
    verbund_ = TKonsolenverbund::von(*konsole_);
    QVERIFY(verbund_);
}

void TstKonsolenverbund::cleanup() {
    konsole_.reset();
    hauptfenster_.reset();
    katalog_.reset();
    umgebung_.reset();
}

// A file row in T:\Ordner\.
void TstKonsolenverbund::zeile(TListe liste, const QString& name, qint64 groesse,
                               const QString& datentraeger) {
    TDateizeile z;
    z.Name = name;
    z.Groesse = groesse;
    z.Datentraeger = datentraeger;
    z.Ordner = QStringLiteral("T:\\Ordner\\");
    z.DDatum = QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58));
    z.Rechner = QStringLiteral("RECHNER");
    QVERIFY(katalog_->DateizeileSchreiben(liste, z).ok());
}

TKonsole& TstKonsolenverbund::oeffnen() {
    hauptfenster_->show();
    [&] { QVERIFY(KonsoleOeffnen(*konsole_, *hauptfenster_)); }();
    // The test drive has no label: the list opening found is set aside, so
    // that files on T: count as online.
    umgebung_->state().VolumesListe = {QStringLiteral("DATEN=t:\\")};
    return *konsole_;
}

QAction* TstKonsolenverbund::eintrag(M menue, const QString& text) {
    TKonsolenmenues& menues = verbund_->Bedienung().menues();
    if (!menues.fuellen(menue))
        return nullptr;
    QList<QMenu*> offen{menues.menue(menue)};
    while (!offen.isEmpty()) {
        for (QAction* a : offen.takeFirst()->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                offen << a->menu();
        }
    }
    return nullptr;
}

void TstKonsolenverbund::waehlen(M menue, const QString& text) {
    QAction* a = eintrag(menue, text);
    QVERIFY2(a, qPrintable(text));
    QVERIFY2(a->isEnabled(), qPrintable(text));
    a->trigger();
}

QString TstKonsolenverbund::zelle(int zeile, int spalte) {
    return konsole_->ausgabeGrid()->model()->index(zeile, spalte).data().toString();
}

void TstKonsolenverbund::sucheAusDemSuchfenster() {
    for (const char* name : {"brief", "rechnung", "bild"})
        zeile(TListe::Hauptliste, QString::fromLatin1(name), 2048);
    TKonsole& k = oeffnen();
    const Piepzaehler piep;
    const auto farbe = [&](int z) {
        return k.ausgabeGrid()->model()->index(z, 1).data(TAusgabeModell::kFarbrolle).toUInt();
    };

    TSuchfenster& fenster = verbund_->Suchfenster();
    k.suchenButton()->click();
    QVERIFY(fenster.isVisible());
    fenster.edit(1)->setText(QStringLiteral("*brief,rechnung"));
    bild(fenster, QStringLiteral("suchfenster"));
    fenster.knopf(QStringLiteral("StartenButton"))->click();
    QVERIFY(!fenster.isVisible());

    QVERIFY(k.ShowingQuery());
    QVERIFY(verbund_->Logik().ZeigtFunde());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 2);
    QCOMPARE(k.ausgabeGrid()->toolTip(), QStringLiteral("Ausgabe von Suchergebnissen"));
    QCOMPARE(k.umschaltButton()->text(), QStringLiteral("Umschalten zur Hauptliste"));
    QVERIFY(k.umschaltButton()->isEnabled());
    QCOMPARE(farbe(0), 0xFFDFFFu);
    QCOMPARE(k.fundeFeld()->text(), QStringLiteral("2"));
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("Bereit"));
    QCOMPARE(verbund_->Logik().LetzteSuche, fenster.anweisung());
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Standardsuche. Funde: 2")));
    QCOMPARE(piep.anzahl(), 0);
    bild(k, QStringLiteral("funde"));

    // The switch goes both ways and the logic follows it.
    k.umschaltButton()->click();
    QVERIFY(!k.ShowingQuery());
    QVERIFY(!verbund_->Logik().ZeigtFunde());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 3);
    QCOMPARE(farbe(0), 0xFFFFDFu);
    k.umschaltButton()->click();
    QVERIFY(k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 2);

    // Nothing found: the main list, one beep, no switch back to the old rows.
    k.suchenButton()->click();
    fenster.edit(1)->setText(QStringLiteral("gibtsnicht"));
    fenster.knopf(QStringLiteral("StartenButton"))->click();
    QCOMPARE(piep.anzahl(), 1);
    QVERIFY(!k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->toolTip(), QStringLiteral("Ausgabe des aktuellen Katalogs"));
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 3);
    QVERIFY(!k.umschaltButton()->isEnabled());
    QCOMPARE(k.umschaltButton()->text(), QStringLiteral(" Umschalten zu den Funden"));
    QVERIFY(!geloggt(umgebung_->state(), QStringLiteral("Standardsuche. Funde: 0")));

    // "Abbrechen" runs nothing; the search history has both searches.
    k.suchenButton()->click();
    fenster.knopf(QStringLiteral("AbbrechenButton"))->click();
    QCOMPARE(piep.anzahl(), 1);
    QVERIFY(verbund_->Logik().VorletzteSuche.contains(QStringLiteral("rechnung")));

    // The inverted search of the empty one finds everything again.
    waehlen(M::Suche, QStringLiteral("&RetroSuche"));
    QVERIFY(k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 3);

    // Closed and opened again: the main list, the result one switch away,
    // read from the connection opened anew.
    if (katalog_->ModifiedFlag())
        umgebung_->dialog().answer(platform::DialogPort::Answer::No);
    k.schliessenButton()->click();
    QVERIFY(!k.isVisible());
    oeffnen();
    QVERIFY(!k.ShowingQuery());
    QVERIFY(!verbund_->Logik().ZeigtFunde());
    QVERIFY(k.umschaltButton()->isEnabled());
    k.umschaltButton()->click();
    QVERIFY(k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 3);
    QCOMPARE(zelle(2, 0).trimmed(), QStringLiteral("bild"));
}

void TstKonsolenverbund::beschaeftigtIstEinZustand() {
    zeile(TListe::Hauptliste, QStringLiteral("a"), 1);
    zeile(TListe::Hauptliste, QStringLiteral("b"), 2);
    TKonsole& k = oeffnen();
    TKonsolenLogik& logik = verbund_->Logik();
    waehlen(M::Suche, QStringLiteral("Alle Zeilen auswählen"));
    QVERIFY(k.ShowingQuery());

    // The logic busy: the window is, with the stop button usable, and the
    // switch is refused.
    logik.DisableControls(true);
    QVERIFY(k.Busy());
    QVERIFY(k.stoppButton()->isEnabled());
    QVERIFY(!k.suchenButton()->isEnabled());
    QCOMPARE(logik.Umschalten().ansicht, TAnsicht::Funde);
    QVERIFY(k.ShowingQuery());
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("In UmschaltButtonClick Zugriff geblockt")));
    k.stoppButton()->click();
    QVERIFY(logik.Stopflag);
    QVERIFY(!k.stoppButton()->isEnabled());
    QVERIFY(k.Busy());
    logik.EnableControls();
    QVERIFY(!k.Busy());
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("Bereit"));

    // The window busy on its own (keyword input): the logic is too, and no
    // menu opens.
    k.SetToBusy();
    QVERIFY(logik.Beschaeftigt());
    QVERIFY(!verbund_->Bedienung().menues().zeigen(M::Suche, QPoint()));
    QCOMPARE(logik.Umschalten().ansicht, TAnsicht::Funde);
    k.EnableControls();
    QVERIFY(!logik.Beschaeftigt());
    k.umschaltButton()->click();
    QVERIFY(!k.ShowingQuery());
}

void TstKonsolenverbund::katalogdateienFrischenDieAnsichtAuf() {
    ScriptedDialogPort& dialog = umgebung_->dialog();
    for (const char* name : {"eins", "zwei", "drei"})
        zeile(TListe::Hauptliste, QString::fromLatin1(name), 10);
    TKonsole& k = oeffnen();
    TKonsolenLogik& logik = verbund_->Logik();

    // "Speichern als" from the menu: the new name is shown at once.
    dialog.answerText(QStringLiteral("T:\\Kataloge\\Voll.shzip"));
    waehlen(M::Speichern, QStringLiteral("Speichern als"));
    QCOMPARE(k.katalognameFeld()->text(), QStringLiteral("Voll"));
    QVERIFY(!k.Busy());

    // A new catalog while results are shown: its empty main list, the old
    // result gone, the search history kept.
    waehlen(M::Suche, QStringLiteral("Alle Zeilen auswählen"));
    QVERIFY(k.ShowingQuery());
    dialog.answerCancelled();
    k.neuButton()->click();
    QVERIFY(k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 3);
    dialog.answerText(QStringLiteral("T:\\Kataloge\\Leer.shzip"));
    k.neuButton()->click();
    QCOMPARE(k.katalognameFeld()->text(), QStringLiteral("Leer"));
    QVERIFY(!k.ShowingQuery());
    QVERIFY(!logik.ZeigtFunde());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 0);
    QVERIFY(!k.umschaltButton()->isEnabled());
    QVERIFY(!k.suchenButton()->isEnabled());
    QCOMPARE(logik.LetzteSuche, QStringLiteral("Select * FROM Files"));
    QCOMPARE(logik.Umschalten().ansicht, TAnsicht::Hauptliste);

    // Loading brings the saved rows (the empty one is saved first). The
    // search menu read the volume list anew.
    umgebung_->state().VolumesListe = {QStringLiteral("DATEN=t:\\")};
    dialog.answerText(QStringLiteral("T:\\Kataloge\\Voll.shzip"));
    k.ladenButton()->click();
    QCOMPARE(k.katalognameFeld()->text(), QStringLiteral("Voll"));
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 3);
    QCOMPARE(k.eintraegeFeld()->text(), QStringLiteral("3"));
    QVERIFY(k.suchenButton()->isEnabled());
    QVERIFY(QFile::exists(umgebung_->root() + QStringLiteral("/Kataloge/Leer.shzip")));

    // Emptying every list from the delete menu.
    dialog.answer(platform::DialogPort::Answer::Yes);
    waehlen(M::Loeschen, QStringLiteral("&Alle Listen leeren"));
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 0);
    QCOMPARE(k.eintraegeFeld()->text(), QStringLiteral("0"));

    // Deleting the catalog: no name, nothing to delete any more.
    dialog.answer(platform::DialogPort::Answer::Yes);
    k.loeschenButton()->click();
    QCOMPARE(k.katalognameFeld()->text(), QString());
    QVERIFY(!k.loeschenButton()->isEnabled());
    QVERIFY(!QFile::exists(umgebung_->root() + QStringLiteral("/Kataloge/Voll.shzip")));
    QCOMPARE(dialog.pendingAnswers(), 0);

    // Open-or-create by name: a missing file starts an empty catalog of it.
    verbund_->KatalogOeffnenOderAnlegen(QStringLiteral("T:\\Kataloge\\Test.shzip"));
    QCOMPARE(k.katalognameFeld()->text(), QStringLiteral("Test"));
    QVERIFY(!k.Busy());
}

void TstKonsolenverbund::datentraegerEntfernenFrischtBeideAuf() {
    zeile(TListe::Hauptliste, QStringLiteral("weg1"), 1, QStringLiteral("ALT"));
    zeile(TListe::Hauptliste, QStringLiteral("weg2"), 2, QStringLiteral("ALT"));
    zeile(TListe::Hauptliste, QStringLiteral("bleibt"), 3, QStringLiteral("NEU"));
    TKonsole& k = oeffnen();
    waehlen(M::Suche, QStringLiteral("Alle Zeilen auswählen"));
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 3);
    k.umschaltButton()->click();
    QCOMPARE(k.arbeitsfeld(6)->text().trimmed(), QStringLiteral("ALT"));

    // The volume of the current row leaves the main list; the result kept
    // is read anew when it is shown again.
    umgebung_->dialog().answer(platform::DialogPort::Answer::Yes);
    waehlen(M::Loeschen, QStringLiteral("Datenträger aus &Hauptliste entfernen"));
    QVERIFY(!k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 1);
    QCOMPARE(k.eintraegeFeld()->text(), QStringLiteral("1"));
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("Bereit"));
    QVERIFY(!k.Busy());
    k.umschaltButton()->click();
    QVERIFY(k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 1);
    QCOMPARE(zelle(0, 0).trimmed(), QStringLiteral("bleibt"));
}

void TstKonsolenverbund::menueFreigabe_data() {
    QTest::addColumn<bool>("haupt");
    QTest::addColumn<bool>("neben");
    QTest::newRow("leer") << false << false;
    QTest::newRow("nur Hauptliste") << true << false;
    QTest::newRow("beide Listen") << true << true;
}

void TstKonsolenverbund::menueFreigabe() {
    QFETCH(bool, haupt);
    QFETCH(bool, neben);
    if (haupt)
        zeile(TListe::Hauptliste, QStringLiteral("haupt"), 1);
    if (neben)
        zeile(TListe::Nebenliste, QStringLiteral("neben"), 1);
    TKonsole& k = oeffnen();
    QCOMPARE(k.suchenButton()->isEnabled(), haupt);
    QVERIFY(k.aufnehmenButton()->isEnabled());
    QVERIFY(!k.sqlButton()->isEnabled());

    struct Fall {
        M menue;
        const char* text;
        bool aktiv;
    };
    const Fall faelle[] = {
        {M::Suche, "Alle Zeilen auswählen", true},
        {M::Suche, "Nur in der &Hauptliste", haupt && neben},
        {M::Suche, "In Hauptliste &und Nebenliste", haupt && neben},
        {M::Suche, "Datenträger-&Übersicht Hauptliste", haupt},
        {M::Suche, "Datenträger-Übersicht Nebenliste", neben},
        {M::Suche, "&RetroSuche", false},
        {M::Loeschen, "Datenträger aus &Hauptliste entfernen", haupt},
        {M::Loeschen, "N&ebenliste leeren", neben},
        {M::Tools, "Nebenliste löschen", neben},
        {M::Tools, "&Offline-Liste löschen", false},
        {M::Tools, "pflegen", true},
        {M::Ausgabe, "... öffnen/ausführen", haupt},
        {M::Spalten, "Spaltenbreiten &optimieren", true},
        // Parts of the program not there yet: in place, switched off.
        {M::Suche, "Zu &oft vorhanden", false},
        {M::Suche, "Name gleich", false},
        {M::Suche, "Doubletten suchen", false},
        {M::Ausgabe, "Details", true},
        {M::Ausgabe, "... kopieren", false},
        {M::Ausgabe, "Hauptliste exportieren", false},
        {M::Ausgabe, "Einrichten", false},
        {M::Tools, "Einpflegen", false},
        {M::Tools, "&Cann", false},
        {M::Aufnahme, "Bere&ichsverwaltung", false},
    };
    for (const Fall& f : faelle) {
        const QAction* a = eintrag(f.menue, QString::fromUtf8(f.text));
        QVERIFY2(a, f.text);
        QVERIFY2(a->isEnabled() == f.aktiv, f.text);
    }
    if (neben) {
        TKonsolenmenues& menues = verbund_->Bedienung().menues();
        for (const auto& [menue, name] :
             {std::pair{M::Suche, "menue-suche"}, std::pair{M::Ausgabe, "menue-ausgabe"},
              std::pair{M::Tools, "menue-tools"}}) {
            QVERIFY(menues.fuellen(menue));
            bild(*menues.menue(menue), QString::fromLatin1(name));
        }
    }
}

void TstKonsolenverbund::globaleSucheUndUebersicht() {
    zeile(TListe::Hauptliste, QStringLiteral("Urlaub"), 1);
    zeile(TListe::Hauptliste, QStringLiteral("Arbeit"), 2);
    QVERIFY(katalog_->Base()
                .ausfuehren(QStringLiteral(
                    "INSERT INTO Disks VALUES (' DATEN ', ' T:\\', 3221225472, 1073741824, "
                    "2147483648, 'V', '2019-12-31 23:59:58')"))
                .ok());
    TKonsole& k = oeffnen();
    TKonsolenLogik& logik = verbund_->Logik();
    ScriptedDialogPort& dialog = umgebung_->dialog();

    // A right click on a button of the bar is the button's, not the bar's.
    QTest::mousePress(k.neuButton(), Qt::RightButton);
    QCOMPARE(dialog.questions.size(), 0);

    umgebung_->state().Einstellungen.GlobalsuchString = QStringLiteral("vorher");
    dialog.answerText(QStringLiteral("URLAUB"));
    QTest::mousePress(k.kommandoleiste(), Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(dialog.questions.size(), 1);
    QCOMPARE(dialog.questions.first().caption, QStringLiteral("Globalsuche"));
    QCOMPARE(dialog.questions.first().given, QStringLiteral("vorher"));
    QCOMPARE(umgebung_->state().Einstellungen.GlobalsuchString, QStringLiteral("URLAUB"));
    QVERIFY(k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 1);
    QCOMPARE(logik.LetzteSuche, Globalsuchanweisung(QStringLiteral("URLAUB")));
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Globalsuche. Funde: 1")));

    // Nothing found leaves the history alone.
    const Piepzaehler piep;
    dialog.answerText(QStringLiteral("ferien"));
    QTest::mousePress(k.kommandoleiste(), Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!k.ShowingQuery());
    QCOMPARE(piep.anzahl(), 1);
    QCOMPARE(logik.LetzteSuche, Globalsuchanweisung(QStringLiteral("URLAUB")));
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Globalsuche: Nichts gefunden")));

    // The middle button on "Such&en...": the volume overview, sorted by the
    // volume keys from the grid menu.
    QTest::mousePress(k.suchenButton(), Qt::MiddleButton);
    QVERIFY(k.ShowingQuery());
    QVERIFY(k.DisksModus);
    QCOMPARE(logik.Ansicht(), TAnsicht::Datentraeger);
    QCOMPARE(zelle(0, 0).trimmed(), QStringLiteral("DATEN"));
    QVERIFY(!eintrag(M::Ausgabe, QStringLiteral("... nach Namen, Datum, Größe"))->isVisible());
    waehlen(M::Ausgabe, QStringLiteral("... nach Frei, Datenträger, VDatum"));
    QCOMPARE(logik.LetzteSuche,
             QStringLiteral("SELECT * FROM Disks ORDER BY Frei, Datenträger, AufnahmeDatum"));
    QVERIFY(k.ShowingQuery());
    bild(k, QStringLiteral("datentraeger"));
}

void TstKonsolenverbund::dateiAusDemRasterOeffnen() {
    QVERIFY(QDir().mkpath(umgebung_->root() + QStringLiteral("/Ordner")));
    QFile datei(umgebung_->root() + QStringLiteral("/Ordner/brief.txt"));
    QVERIFY(datei.open(QIODevice::WriteOnly));
    datei.close();
    umgebung_->state().Einstellungen.Nachnamen = QStringLiteral(".txt ");
    zeile(TListe::Hauptliste, QStringLiteral("brief.txt"), 0);
    zeile(TListe::Hauptliste, QStringLiteral("weg.txt"), 0);
    TKonsole& k = oeffnen();

    waehlen(M::Ausgabe, QStringLiteral("... öffnen/ausführen"));
    QCOMPARE(oeffner_.geoeffnet, QStringList{QStringLiteral("T:\\Ordner\\brief.txt")});
    QVERIFY(!k.Busy());

    // The middle button opens the row under it; a file not online beeps.
    const Piepzaehler piep;
    const QRect zweite = k.ausgabeGrid()->visualRect(k.ausgabeGrid()->model()->index(1, 1));
    QTest::mousePress(k.ausgabeGrid()->viewport(), Qt::MiddleButton, {}, zweite.center());
    QCOMPARE(oeffner_.geoeffnet.size(), 1);
    QCOMPARE(piep.anzahl(), 1);
    QVERIFY(umgebung_->dialog().texts().last().contains(QStringLiteral("weg.txt")));
    QVERIFY(!k.Busy());
}

void TstKonsolenverbund::feldfarbeFolgtMyColor() {
    TKonsole& k = oeffnen();
    const auto grund = [](const QWidget* w) { return w->palette().color(QPalette::Base); };
    QCOMPARE(grund(k.arbeitsfeld(0)), QColor(0xDF, 0xFF, 0xFF));
    umgebung_->state().setMyColor(0x204060);
    for (const QWidget* w :
         {static_cast<QWidget*>(k.arbeitsfeld(0)), static_cast<QWidget*>(k.arbeitsfeld(9)),
          static_cast<QWidget*>(k.eintraegeFeld()),
          static_cast<QWidget*>(verbund_->Suchfenster().edit(1)),
          static_cast<QWidget*>(verbund_->Suchfenster().edit(11))})
        QCOMPARE(grund(w), QColor(0x20, 0x40, 0x60));
    // The grid keeps its row colours.
    QCOMPARE(k.ausgabeGrid()->palette().color(QPalette::Base),
             hauptfenster_->palette().color(QPalette::Base));
}

QTEST_MAIN(TstKonsolenverbund)
#include "tst_konsolenverbund.moc"
