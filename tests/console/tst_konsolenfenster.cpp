#include "console/ui/konsolenfenster.h"
#include "platform/volumes.h"
#include "support/logpruefung.h"
#include "support/testkatalog.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

// The console driven as a user would, on the offscreen platform, over a
// small catalog. With SICHERHOF_BILDER set to a folder, the steps leave
// pictures there.
class TstKonsolenfenster : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oeffnenUndSchliessen();
    void fundeRosaUndUmschalten();
    void beschaeftigtVerweigertUmschalten();
    void datentraegerUebersichtOhneDateifelder();
    void mausauswahlUeberlebtLoeschen();
    void neuZeigtDenLeerenKatalog();
    void spaltenbreiten();
    void statusSub();
    void cursorSchreibtNichtInDieDatei_data();
    void cursorSchreibtNichtInDieDatei();

private:
    void bild(QWidget& w, const QString& name);
    void zeilen(int anzahl);
    void zeileKlicken(TKonsole& k, int zeile, Qt::KeyboardModifiers tasten = {});
    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
};

void TstKonsolenfenster::bild(QWidget& w, const QString& name) {
    const QString ordner = qEnvironmentVariable("SICHERHOF_BILDER");
    if (!ordner.isEmpty())
        w.grab().save(ordner + QStringLiteral("/konsole-") + name + QStringLiteral(".png"));
}

void TstKonsolenfenster::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    katalog_ = testkatalog(*umgebung_);
    QVERIFY(katalog_);
    katalog_->KatalogDateiname = QStringLiteral("T:\\Kataloge\\Grundkatalog.shzip");
}

void TstKonsolenfenster::cleanup() {
    katalog_.reset();
    umgebung_.reset();
}

// Files "datei00" ... of 1536 * (n + 1) bytes in T:\Ordner\ on volume DATEN,
// and the volume's row in Disks.
void TstKonsolenfenster::zeilen(int anzahl) {
    for (int i = 0; i < anzahl; ++i) {
        TDateizeile z;
        z.Name = QStringLiteral("datei%1").arg(i, 2, 10, QLatin1Char('0'));
        z.Groesse = 1536 * (i + 1);
        z.Datentraeger = QStringLiteral("DATEN");
        z.Ordner = QStringLiteral("T:\\Ordner\\");
        z.DDatum = QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58));
        z.Rechner = QStringLiteral("RECHNER");
        QVERIFY(katalog_->DateizeileSchreiben(TListe::Hauptliste, z).ok());
    }
    QVERIFY(katalog_->Base()
                .ausfuehren(QStringLiteral(
                    "INSERT INTO Disks VALUES (' DATEN ', ' T:\\', 3221225472, 1073741824, "
                    "2147483648, 'V', '2019-12-31 23:59:58')"))
                .ok());
}

void TstKonsolenfenster::zeileKlicken(TKonsole& k, int zeile, Qt::KeyboardModifiers tasten) {
    const QRect r = k.ausgabeGrid()->visualRect(k.ausgabeGrid()->model()->index(zeile, 1));
    QTest::mouseClick(k.ausgabeGrid()->viewport(), Qt::LeftButton, tasten, r.center());
}

void TstKonsolenfenster::oeffnenUndSchliessen() {
    zeilen(3);
    QWidget hauptfenster;
    hauptfenster.setGeometry(40, 50, 900, 650);
    hauptfenster.show();
    TKonsole k(*katalog_);
    // While the console shows it, a working file on a local disk is read
    // through a memory map; closed, the map goes.
    const auto abbildung = [&] {
        return katalog_->TExecute(QStringLiteral("PRAGMA mmap_size")).value().value(0).value(0);
    };
    QCOMPARE(abbildung().toLongLong(), 0);
    QVERIFY(KonsoleOeffnen(k, hauptfenster));
    QCOMPARE(abbildung().toLongLong() > 0,
             platform::onLocalFixedDisk(katalog_->DatabaseFilename()));
    QVERIFY(k.isVisible());
    QVERIFY(!hauptfenster.isVisible());
    QCOMPARE(k.geometry(), hauptfenster.geometry());
    QCOMPARE(k.windowTitle(), QStringLiteral("Sicherhof-Konsole"));
    QCOMPARE(k.katalognameFeld()->text(), QStringLiteral("Grundkatalog"));
    QCOMPARE(k.eintraegeFeld()->text(), QStringLiteral("3"));
    QCOMPARE(k.fundeFeld()->text(), QString());
    QCOMPARE(k.ausgabeGrid()->toolTip(), QStringLiteral("Ausgabe des aktuellen Katalogs"));
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 3);
    QVERIFY(!k.umschaltButton()->isEnabled());
    QVERIFY(!k.stoppButton()->isEnabled());
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("Bereit"));
    // The work box shows the first row, sizes and dates in display form.
    QCOMPARE(k.arbeitsfeld(0)->text(), QStringLiteral(" datei00 "));
    QCOMPARE(k.arbeitsfeld(4)->text(), QStringLiteral("1,5 KB "));
    QCOMPARE(k.arbeitsfeld(5)->text(), QStringLiteral("31.12.2019 23:59:58"));
    const QPushButton* knoepfe[] = {k.testButton(),   k.logButton(),        k.neuButton(),
                                    k.ladenButton(),  k.speichernButton(),  k.aufnehmenButton(),
                                    k.suchenButton(), k.loeschenButton(),   k.toolsButton(),
                                    k.stoppButton(),  k.schliessenButton(), k.sqlButton(),
                                    k.dokButton()};
    QStringList texte;
    for (const QPushButton* b : knoepfe)
        texte << b->text();
    QCOMPARE(texte, (QStringList{"Test", "Lo&g", "Ne&u", "&Laden", "&Speichern...", "&Aufnehmen...",
                                 "Such&en...", "L&öschen...", "&Tools", "St&opp", "Schließe&n",
                                 "S&QL", "&Dok..."}));
    QVERIFY(k.dokButton()->isDefault());

    // The navigator walks the rows; a click on the status field reads the
    // volume list anew.
    const QList<QToolButton*> navigator = k.findChildren<QToolButton*>();
    QCOMPARE(navigator.size(), 4);
    navigator[3]->click();
    QCOMPARE(k.ausgabeGrid()->currentIndex().row(), 2);
    QCOMPARE(k.arbeitsfeld(0)->text(), QStringLiteral(" datei02 "));
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("DBNavigatorclick; nbLast: True")));
    navigator[1]->click();
    QCOMPARE(k.ausgabeGrid()->currentIndex().row(), 1);
    navigator[0]->click();
    QCOMPARE(k.ausgabeGrid()->currentIndex().row(), 0);
    QTest::mouseClick(k.statusFeld(), Qt::LeftButton);
    QVERIFY(
        geloggt(umgebung_->state(), QStringLiteral("Liste der Datenträger wurde aktualisiert")));

    // Exact sizes and back, on the same row.
    k.ausgabeGrid()->setCurrentIndex(k.ausgabeGrid()->model()->index(2, 1));
    k.PraezisUmschalten();
    QVERIFY(umgebung_->state().Einstellungen.PraezisOption);
    QCOMPARE(k.arbeitsfeld(4)->text(), QStringLiteral("4.608"));
    QCOMPARE(k.ausgabeGrid()->currentIndex().row(), 2);
    k.PraezisUmschalten();
    QCOMPARE(k.arbeitsfeld(4)->text(), QStringLiteral("4,5 KB "));
    k.ausgabeGrid()->setCurrentIndex(k.ausgabeGrid()->model()->index(0, 1));
    bild(k, QStringLiteral("hauptliste"));

    // A click on a name field shows its text with both lengths; on the
    // catalog name, both file names.
    QTest::mouseClick(k.arbeitsfeld(0), Qt::LeftButton);
    QTest::mouseClick(k.katalognameFeld(), Qt::LeftButton);
    QCOMPARE(umgebung_->dialog().texts(),
             (QStringList{" datei00 \r\n\r\n (9/7)",
                          "Katalog:\r\nT:\\Kataloge\\Grundkatalog.shzip\r\n\r\nDatabase:\r\n"
                          "T:\\Kataloge\\Database.sqlite"}));

    // The title bar cannot close it; "Schließen" can, and the main window
    // comes back where the console was.
    QVERIFY(!k.close());
    QVERIFY(k.isVisible());
    k.move(70, 80);
    k.schliessenButton()->click();
    QVERIFY(!k.isVisible());
    QVERIFY(hauptfenster.isVisible());
    QCOMPARE(hauptfenster.pos(), k.pos());
    if (!katalog_->Base().offen())
        QVERIFY(katalog_->CreateConnection().ok());
    QCOMPARE(abbildung().toLongLong(), 0);
}

void TstKonsolenfenster::fundeRosaUndUmschalten() {
    zeilen(4);
    QWidget hauptfenster;
    TKonsole k(*katalog_);
    QVERIFY(KonsoleOeffnen(k, hauptfenster));
    const auto farbe = [&](int zeile) {
        return k.ausgabeGrid()->model()->index(zeile, 1).data(TAusgabeModell::kFarbrolle).toUInt();
    };
    QCOMPARE(farbe(0), 0xFFFFDFu);
    QCOMPARE(farbe(1), 0xFFFFAFu);

    QVERIFY(k.ShowQuery(QStringLiteral("SELECT * FROM Files WHERE Größe > 3000")).ok());
    QVERIFY(k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 3);
    QCOMPARE(k.fundeFeld()->text(), QStringLiteral("3"));
    QCOMPARE(k.ausgabeGrid()->toolTip(), QStringLiteral("Ausgabe von Suchergebnissen"));
    QVERIFY(k.umschaltButton()->isEnabled());
    QCOMPARE(k.umschaltButton()->text(), QStringLiteral("Umschalten zur Hauptliste"));
    QCOMPARE(farbe(0), 0xFFDFFFu);
    QCOMPARE(farbe(1), 0xFFEFFFu);
    QCOMPARE(k.arbeitsfeld(0)->text(), QStringLiteral(" datei01 "));
    bild(k, QStringLiteral("funde"));

    k.umschaltButton()->click();
    QVERIFY(!k.ShowingQuery());
    QCOMPARE(k.umschaltButton()->text(), QStringLiteral(" Umschalten zu den Funden"));
    QCOMPARE(farbe(0), 0xFFFFDFu);
    k.umschaltButton()->click();
    QVERIFY(k.ShowingQuery());

    // Nothing found: the main list is shown and cannot be switched away.
    QVERIFY(k.ShowQuery(QStringLiteral("SELECT * FROM Files WHERE Größe > 99999")).ok());
    QVERIFY(!k.ShowingQuery());
    QVERIFY(!k.umschaltButton()->isEnabled());
    QCOMPARE(k.fundeFeld()->text(), QStringLiteral("0"));
    // A statement that changes rows shows them changed in the main list.
    QVERIFY(
        k.ShowQuery(QStringLiteral("UPDATE Files SET Größe = 1 WHERE Name = ' datei00 '")).ok());
    QCOMPARE(k.ausgabeGrid()->model()->index(0, 1).data().toString(), QStringLiteral("1 Bytes"));
    // Without the colour change both kinds of rows are alike.
    umgebung_->state().Einstellungen.FarbwechselOption = false;
    k.SetGridColors();
    QCOMPARE(farbe(1), 0xFFFFDFu);
}

void TstKonsolenfenster::beschaeftigtVerweigertUmschalten() {
    zeilen(2);
    QWidget hauptfenster;
    TKonsole k(*katalog_);
    QVERIFY(KonsoleOeffnen(k, hauptfenster));
    QVERIFY(k.ShowQuery(QStringLiteral("SELECT * FROM Files")).ok());
    k.DisableControls(true, true);
    k.SetStatusWait();
    QVERIFY(k.Busy());
    QVERIFY(k.stoppButton()->isEnabled());
    QVERIFY(!k.umschaltButton()->isEnabled());
    QVERIFY(!k.suchenButton()->isEnabled());
    QVERIFY(!k.arbeitsfeld(0)->isEnabled());
    QVERIFY(k.ausgabeGrid()->isEnabled()); // partly: grid and navigator stay
    QCOMPARE(k.arbeitsbox()->title(), QString());
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("Bitte warten"));
    bild(k, QStringLiteral("beschaeftigt"));

    k.UmschaltButtonClick();
    QVERIFY(k.ShowingQuery());
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("In UmschaltButtonClick Zugriff geblockt")));
    // A mouse click on the grid is ignored while busy.
    zeileKlicken(k, 1, Qt::ControlModifier);
    QCOMPARE(k.Query().AnzahlGewaehlt(), 0);
    k.DisableControls(false);
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Controls are already disabled")));

    k.EnableControls();
    QVERIFY(!k.Busy());
    QVERIFY(!k.stoppButton()->isEnabled());
    QVERIFY(k.umschaltButton()->isEnabled());
    QVERIFY(k.suchenButton()->isEnabled());
    QCOMPARE(k.arbeitsbox()->title(), QStringLiteral(" Arbeitsbox..."));
    QCOMPARE(k.ausgabebox()->title(), QStringLiteral(" Ausgabebox"));
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("Bereit"));
    k.UmschaltButtonClick();
    QVERIFY(!k.ShowingQuery());

    // Keyword input leaves only the keyword field open.
    k.SetToBusy();
    QVERIFY(k.Busy());
    QVERIFY(k.arbeitsfeld(3)->isEnabled());
    QVERIFY(!k.arbeitsfeld(3)->isReadOnly());
    QVERIFY(!k.arbeitsfeld(0)->isEnabled());
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("Schlagwörter-Eingabemodus"));
    QCOMPARE(k.statusFeld()->toolTip(), QStringLiteral("Beenden mit Eingabetaste oder Escape"));
    k.EnableControls();
    QVERIFY(k.arbeitsfeld(3)->isReadOnly());
    QCOMPARE(k.statusFeld()->toolTip(),
             QStringLiteral("Betriebszustand und Zählerstände ausgeben"));

    // Without a catalog name there is nothing to save, take in or search.
    katalog_->KatalogDateiname.clear();
    k.DisableControls(false);
    k.EnableControls();
    QVERIFY(!k.speichernButton()->isEnabled());
    QVERIFY(!k.aufnehmenButton()->isEnabled());
    QVERIFY(!k.suchenButton()->isEnabled());
}

void TstKonsolenfenster::datentraegerUebersichtOhneDateifelder() {
    zeilen(2);
    QWidget hauptfenster;
    TKonsole k(*katalog_);
    QVERIFY(KonsoleOeffnen(k, hauptfenster));
    QCOMPARE(k.arbeitsfeld(2)->text(), QStringLiteral(" RECHNER "));
    QVERIFY(k.ShowQuery(QStringLiteral("SELECT * FROM Disks")).ok());
    QVERIFY(k.ShowingQuery());
    // Name, Rechner, keywords and the file dates are no columns of Disks.
    for (int i : {0, 2, 3, 5, 7, 8, 9})
        QVERIFY2(k.arbeitsfeld(i)->text().isEmpty(), qPrintable(QString::number(i)));
    QCOMPARE(k.arbeitsfeld(6)->text(), QStringLiteral(" DATEN "));
    QCOMPARE(k.arbeitsfeld(4)->text(), QStringLiteral("3,0 GB "));
    // Its fifth column is Frei: no file to open with the middle button.
    const QRect r = k.ausgabeGrid()->visualRect(k.ausgabeGrid()->model()->index(0, 0));
    QSignalSpy oeffnen(&k, &TKonsole::dateiOeffnenAngefordert);
    QTest::mouseClick(k.ausgabeGrid()->viewport(), Qt::MiddleButton, {}, r.center());
    QCOMPARE(oeffnen.count(), 0);
    QVERIFY(geloggt(umgebung_->state(),
                    QStringLiteral("MittenKlick in diese Zeilenart nicht zulässig")));
    bild(k, QStringLiteral("datentraeger"));
}

// Rows chosen with the mouse, others deleted behind the grid, the grid
// refreshed: the walk still gives the rows the user chose.
void TstKonsolenfenster::mausauswahlUeberlebtLoeschen() {
    zeilen(6);
    QWidget hauptfenster;
    TKonsole k(*katalog_);
    QVERIFY(KonsoleOeffnen(k, hauptfenster));
    zeileKlicken(k, 1, Qt::ControlModifier);
    zeileKlicken(k, 3);
    zeileKlicken(k, 5, Qt::ShiftModifier);
    QCOMPARE(k.Hauptliste().AnzahlGewaehlt(), 4);
    zeileKlicken(k, 4, Qt::ControlModifier);
    bild(k, QStringLiteral("auswahl"));
    QVERIFY(katalog_->Base()
                .ausfuehren(
                    QStringLiteral("DELETE FROM Files WHERE Name IN (' datei00 ', ' datei02 ')"))
                .ok());
    k.NeedRefresh = true;
    QVERIFY(k.ShowQuery(QStringLiteral("SELECT * FROM Files")).ok());
    k.UmschaltButtonClick(); // back to the main list, read anew
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 4);
    QStringList namen;
    TRowRecord r;
    for (bool first = true; k.GetString(r, first, true); first = false)
        namen << r.Nam().toString();
    QCOMPARE(namen, (QStringList{"datei01", "datei03", "datei05"}));
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("4"));

    // Esc clears, Ctrl+A takes every row.
    QTest::keyClick(k.ausgabeGrid(), Qt::Key_Escape);
    QCOMPARE(k.Hauptliste().AnzahlGewaehlt(), 0);
    QTest::keyClick(k.ausgabeGrid(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(k.Hauptliste().AnzahlGewaehlt(), 4);
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("SelectedRows: 4")));
}

void TstKonsolenfenster::neuZeigtDenLeerenKatalog() {
    zeilen(3);
    QWidget hauptfenster;
    TKonsole k(*katalog_);
    QVERIFY(KonsoleOeffnen(k, hauptfenster));
    QVERIFY(k.ShowQuery(QStringLiteral("SELECT * FROM Files")).ok());
    umgebung_->dialog().answerText(QStringLiteral("T:\\Kataloge\\Neu.shzip"));
    k.neuButton()->click();
    QVERIFY(!k.ShowingQuery());
    QCOMPARE(k.ausgabeGrid()->model()->rowCount(), 0);
    QCOMPARE(k.katalognameFeld()->text(), QStringLiteral("Neu"));
    QCOMPARE(k.eintraegeFeld()->text(), QStringLiteral("0"));
    QCOMPARE(k.fundeFeld()->text(), QString());
    QVERIFY(!k.umschaltButton()->isEnabled());
    QVERIFY(!k.suchenButton()->isEnabled());
    QVERIFY(k.arbeitsfeld(0)->text().isEmpty());
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("Bereit"));
}

void TstKonsolenfenster::spaltenbreiten() {
    zeilen(3);
    QWidget hauptfenster;
    hauptfenster.resize(700, 500);
    TKonsole k(*katalog_);
    QVERIFY(KonsoleOeffnen(k, hauptfenster));
    QTableView* grid = k.ausgabeGrid();
    const auto breiten = [&] {
        QList<int> b;
        for (int i = 0; i < grid->model()->columnCount(); ++i)
            b << grid->columnWidth(i);
        return b;
    };
    const auto summe = [&] {
        int n = 0;
        for (int b : breiten())
            n += b;
        return n;
    };
    const int n = grid->model()->columnCount();
    QCOMPARE(breiten(), QList<int>(n, (grid->width() - 42) / n));

    // The columns follow the window once its resize is over.
    k.resize(1200, 694);
    QTRY_COMPARE(k.AlteGridbreiteKatalog, grid->width());
    QVERIFY2(qAbs(summe() - (grid->width() - 43)) <= n, qPrintable(QString::number(summe())));

    k.schmalerButton()->click();
    const QList<int> vorher = breiten();
    k.breiterButton()->click();
    k.breiterButton()->click();
    for (int i = 0; i < n; ++i)
        QCOMPARE(breiten()[i], vorher[i] + 2);

    // A title click fits the column to its widest text; optimising fits all.
    const int ordner = k.Hauptliste().Spalte(QStringLiteral("Ordner"));
    grid->setColumnWidth(ordner, 30);
    const auto titelMitte = [&](int spalte) {
        return QPoint(grid->horizontalHeader()->sectionViewportPosition(spalte) +
                          grid->columnWidth(spalte) / 2,
                      5);
    };
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, titelMitte(ordner));
    const QFontMetrics fm(grid->font());
    QCOMPARE(grid->columnWidth(ordner), fm.horizontalAdvance(QStringLiteral("T:\\Ordner\\")) + 8);
    // The name column also fits its check box.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {}, titelMitte(0));
    QVERIFY(grid->columnWidth(0) > fm.horizontalAdvance(QStringLiteral("datei02")) + 8 + 10);
    k.SpaltenbreitenOptimieren();
    QCOMPARE(grid->columnWidth(k.Hauptliste().Spalte(QStringLiteral("Größe"))),
             std::max(fm.horizontalAdvance(QStringLiteral("4,5 KB")),
                      QFontMetrics(grid->horizontalHeader()->font())
                          .horizontalAdvance(QStringLiteral("Größe"))) +
                 10);
    bild(k, QStringLiteral("spalten"));
}

// A volume marker row of an older catalog whose free space is out of date
// is offered for an update and rewritten on "yes".
void TstKonsolenfenster::statusSub() {
    zeilen(1);
    QVERIFY(katalog_->Base()
                .ausfuehren(
                    QStringLiteral("INSERT INTO Files (Name, Ordner, Datenträger, Attribs) VALUES "
                                   "(' * Datenträger DATEN ', ' T:\\ ', ' DATEN ', '12345')"))
                .ok());
    QWidget hauptfenster;
    TKonsole k(*katalog_);
    QVERIFY(KonsoleOeffnen(k, hauptfenster));
    umgebung_->dialog().answer(platform::DialogPort::Answer::Yes);
    k.StatusSub(QStringLiteral("Prüfung"), false);
    const TEngineState& s = umgebung_->state();
    for (const char* zeile :
         {"---------- StatusSub", "Comment: Prüfung", "DBGrid connected with Datasource1 (TTable)",
          "TTable.Recordcount:         2", "Anzahl der DT-Zeilen:      1",
          "OrdnerListe.Count:         1", "Aktualisiere Datenträgerzeile für T:\\",
          "---------- Ende StatusSub"})
        QVERIFY2(geloggt(s, QString::fromUtf8(zeile)), zeile);
    QVERIFY(umgebung_->dialog().texts().contains(
        QStringLiteral("Datenträgerzeile für Ordner T:\\ aktualisieren?")));
    const SqlErgebnis<TZeilen> disks =
        katalog_->TExecute(QStringLiteral("SELECT Art FROM Disks WHERE Datenträger = ' DATEN '"));
    QVERIFY(disks.ok());
    QCOMPARE(disks.value().size(), 1);
    QCOMPARE(disks.value().first().value(0).toString(), QStringLiteral("*"));
    QVERIFY(!k.Busy());
    QCOMPARE(k.statusFeld()->text(), QStringLiteral("Bereit"));
}

void TstKonsolenfenster::cursorSchreibtNichtInDieDatei_data() {
    QTest::addColumn<bool>("schreibgeschuetzt");
    QTest::addColumn<bool>("datentraegerBekannt");
    QTest::newRow("beschreibbar") << false << true;
    QTest::newRow("schreibgeschützt") << true << true;
    QTest::newRow("Datenträger fehlt") << false << false;
}

// The keyword signal follows the cursor by looking only: the file, its
// attributes and streams stay untouched (its change time says so).
void TstKonsolenfenster::cursorSchreibtNichtInDieDatei() {
    QFETCH(bool, schreibgeschuetzt);
    QFETCH(bool, datentraegerBekannt);
    zeilen(2);
    TEngineState& s = umgebung_->state();
    const QString datei = umgebung_->drives().writeFile(QStringLiteral("T:\\Ordner\\datei01"), "x");
    umgebung_->drives().writeFile(QStringLiteral("T:\\Ordner\\datei00"), "x");
    if (schreibgeschuetzt)
        QVERIFY(QFile::setPermissions(datei, QFile::ReadOwner));
    struct stat vorher {};
    QCOMPARE(stat(datei.toLocal8Bit().constData(), &vorher), 0);

    QWidget hauptfenster;
    TKonsole k(*katalog_);
    QVERIFY(KonsoleOeffnen(k, hauptfenster));
    // The test drive has no label: the list the console found is set aside.
    s.VolumesListe.clear();
    if (datentraegerBekannt)
        s.VolumesListe << QStringLiteral("DATEN=t:\\");
    QTest::qWait(20); // a later change time would show
    zeileKlicken(k, 1);
    QCOMPARE(k.arbeitsfeld(0)->text(), QStringLiteral(" datei01 "));

    struct stat nachher {};
    QCOMPARE(stat(datei.toLocal8Bit().constData(), &nachher), 0);
    QCOMPARE(nachher.st_ctim.tv_sec, vorher.st_ctim.tv_sec);
    QCOMPARE(nachher.st_ctim.tv_nsec, vorher.st_ctim.tv_nsec);
    const bool gruen = datentraegerBekannt && !schreibgeschuetzt &&
                       platform::streamsPossible(QStringLiteral("T:\\Ordner\\datei01"));
    QCOMPARE(k.SchlagwortSignalGruen(), gruen);
    QCOMPARE(k.schlagwortSignal()->toolTip(),
             gruen ? QStringLiteral("Schlagwortbearbeitung ist möglich")
                   : QStringLiteral("Schlagwortbearbeitung nicht möglich"));
    if (!datentraegerBekannt)
        QVERIFY(geloggt(s, QStringLiteral("Datenträger nicht in  Volumesliste")));
    // A click on the signal starts the keyword walk only when it is green.
    QSignalSpy walk(&k, &TKonsole::schlagwortWalkAngefordert);
    QTest::mouseClick(k.schlagwortSignal(), Qt::LeftButton);
    QCOMPARE(walk.count(), gruen ? 1 : 0);
    QFile::setPermissions(datei, QFile::ReadOwner | QFile::WriteOwner);
}

QTEST_MAIN(TstKonsolenfenster)
#include "tst_konsolenfenster.moc"
