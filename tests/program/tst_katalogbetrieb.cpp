#include "catalog/katalogdateien.h"
#include "catalogdb/katalog.h"
#include "catalogdb/sqlite.h"
#include "program/engineanbindung.h"
#include "program/katalogbetrieb.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"
#include "support/vollerdatentraeger.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The catalog of a program run: opened by program life, reached by the
// backup through the state, closed at the end, and absent without harm.
class TstKatalogBetrieb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oeffnenMeldenSchliessen();
    void ohneArbeitsdateiKeinKatalog();
    void nameUndOrdnerErstBeimOeffnen();
    void datenbankordnerUmschalten_data();
    void datenbankordnerUmschalten();
    void zurueckZumProgrammordner();
    void vollerDatentraegerBehaeltDenKatalog();
    void zuruecksetzbar_data();
    void zuruecksetzbar();

private:
    std::unique_ptr<TestUmgebung> umgebung_;
};

void TstKatalogBetrieb::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    TEngineState& s = umgebung_->state();
    s.CatFolderEx = QStringLiteral("T:\\Kataloge");
    s.Einstellungen.CheckDBOption = false;
    EngineAnbinden(s);
}

void TstKatalogBetrieb::cleanup() {
    umgebung_.reset();
}

void TstKatalogBetrieb::oeffnenMeldenSchliessen() {
    TEngineState& s = umgebung_->state();
    QVERIFY(QDir().mkpath(umgebung_->root() + QStringLiteral("/Kataloge")));
    QVERIFY(KatalogOeffnen(s));
    umgebung_->drives().writeFile(QStringLiteral("T:\\Z\\a.txt"), "a");
    s.Katalog->JobBeginnt(QDateTime::currentDateTime());
    s.Katalog->DateiKopiert(QStringLiteral("T:\\Z\\a.txt"));
    QVERIFY(s.Katalog->KenntDatei(QStringLiteral("T:\\Z\\"), QStringLiteral("a.txt")));

    // Handed out in the middle of a job: nothing is left pending.
    TKatalog* k = OffenerKatalog(s);
    QVERIFY(k);
    QVERIFY(!k->Base().inTransaktion());
    QCOMPARE(k->AnzahlDatensaetzeErmitteln(), 1);

    KatalogSchliessen(s);
    QVERIFY(!k->Base().offen());
    QVERIFY(!s.Katalog->KenntDatei(QStringLiteral("T:\\Z\\"), QStringLiteral("a.txt")));
}

void TstKatalogBetrieb::ohneArbeitsdateiKeinKatalog() {
    TEngineState& s = umgebung_->state();
    // The catalog folder is missing: the working file cannot be made.
    QVERIFY(!KatalogOeffnen(s));
    QVERIFY(
        geloggt(s, QStringLiteral("Katalog nicht verfügbar; die Sicherung läuft ohne Katalog.")));
    umgebung_->drives().writeFile(QStringLiteral("T:\\Z\\a.txt"), "a");
    s.Katalog->DateiKopiert(QStringLiteral("T:\\Z\\a.txt"));
    s.Katalog->OrdnerGetilgt(QStringLiteral("T:\\Z\\"), false);
    s.Katalog->JobEndet();
    QVERIFY(!s.Katalog->KenntDatei(QStringLiteral("T:\\Z\\"), QStringLiteral("a.txt")));
    QVERIFY(!QFile::exists(umgebung_->root() + QStringLiteral("/Kataloge")));
}

// The catalog is made before the settings and folders are read: its name
// and working file come with the opening, the name goes back into the
// settings only once it came from there, and the working file opened again
// after the console closed it is the same.
void TstKatalogBetrieb::nameUndOrdnerErstBeimOeffnen() {
    TEngineState& s = umgebung_->state();
    QSignalSpy gewechselt(&s, &TEngineState::katalogGewechselt);
    const QString gelesen = QStringLiteral("T:\\Kataloge\\Mein Katalog.shzip");
    s.Einstellungen.Katalogdatei = gelesen;
    KatalognameMerken(s);
    QCOMPARE(s.Einstellungen.Katalogdatei, gelesen);
    QCOMPARE(AktuelleKatalogdatei(s), QString());

    s.CatFolderEx = QStringLiteral("T:\\Spaeter");
    QVERIFY(QDir().mkpath(umgebung_->root() + QStringLiteral("/Spaeter")));
    QVERIFY(KatalogOeffnen(s));
    QCOMPARE(gewechselt.size(), 1);
    TKatalog* k = OffenerKatalog(s);
    QCOMPARE(k->KatalogDateiname, gelesen);
    QCOMPARE(k->KatalogDateinameSave, gelesen);
    QCOMPARE(KatalogAnzeigename(k->KatalogDateiname), QStringLiteral("Mein Katalog"));
    QVERIFY(k->ZExecute(QStringLiteral("INSERT INTO Files (Name) VALUES ('a')")).ok());

    KatalogSchliessen(s);
    QCOMPARE(KatalogBereit(s), k);
    QCOMPARE(k->DatabaseFilename().windows(), QStringLiteral("T:\\Spaeter\\Database.sqlite"));
    QCOMPARE(k->AnzahlDatensaetzeErmitteln(), 1);

    k->KatalogDateiname = QStringLiteral("T:\\Kataloge\\Anderer.sqlite");
    KatalognameMerken(s);
    QCOMPARE(s.Einstellungen.Katalogdatei, k->KatalogDateiname);
    QCOMPARE(DatenbankordnerUmschalten(s, QStringLiteral("T:\\Neu")), TOrdnerwechsel::Umgeschaltet);
    QCOMPARE(gewechselt.size(), 2);
}

namespace {

// The catalog folder's working file open with two rows of the current catalog.
TKatalog* katalogMitZweiZeilen(TestUmgebung& u) {
    TEngineState& s = u.state();
    if (!QDir().mkpath(u.root() + QStringLiteral("/Kataloge")) || !KatalogOeffnen(s))
        return nullptr;
    TKatalog* k = OffenerKatalog(s);
    k->ZExecute(QStringLiteral("INSERT INTO Files (Name) VALUES ('a'), ('b')"));
    return k;
}

QByteArray inhalt(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names of the files the switch set aside in the folder.
QStringList beiseite(const QString& ordner) {
    return QDir(ordner).entryList({QStringLiteral("Database-*.sqlite")}, QDir::Files);
}

} // namespace

void TstKatalogBetrieb::datenbankordnerUmschalten_data() {
    QTest::addColumn<QString>("ordner");  // as the user chose it
    QTest::addColumn<QString>("vorfund"); // "", "katalog" (five rows) or "fremd"
    QTest::addColumn<int>("ergebnis");
    QTest::addColumn<int>("zeilen"); // rows the open catalog shows afterwards
    QTest::addColumn<QString>("dbFolder");
    QTest::addColumn<QString>("meldung"); // the one message box, if any

    const int um = int(TOrdnerwechsel::Umgeschaltet);
    const int fehl = int(TOrdnerwechsel::Fehlgeschlagen);
    QTest::newRow("leerer Ordner") << "T:\\Neu\\Tief"
                                   << "" << um << 2 << "T:\\Neu\\Tief"
                                   << "";
    QTest::newRow("Ordner mit Katalog") << "T:\\Neu"
                                        << "katalog" << um << 5 << "T:\\Neu"
                                        << "";
    QTest::newRow("Ordner mit fremder Datei") << "T:\\Neu\\"
                                              << "fremd" << um << 2 << "T:\\Neu"
                                              << "";
    QTest::newRow("aktiver Ordner") << "T:\\Kataloge\\"
                                    << "" << int(TOrdnerwechsel::BereitsAktiv) << 2 << ""
                                    << "";
    QTest::newRow("nicht anlegbar") << "T:\\Blockiert\\Neu"
                                    << "" << fehl << 2 << ""
                                    << "Ordner T:\\Blockiert\\Neu\r\nkann nicht angelegt werden.";
    // Sound to the check, but too old to be brought up to date.
    QTest::newRow("Katalog nicht zu oeffnen")
        << "T:\\Neu"
        << "veraltet" << fehl << 2 << ""
        << "Der Katalog in T:\\Neu kann nicht geöffnet werden; es bleibt bei T:\\Kataloge.";
}

void TstKatalogBetrieb::datenbankordnerUmschalten() {
    QFETCH(QString, ordner);
    QFETCH(QString, vorfund);
    QFETCH(int, ergebnis);
    QFETCH(int, zeilen);
    QFETCH(QString, dbFolder);
    QFETCH(QString, meldung);
    TEngineState& s = umgebung_->state();
    s.Log.TestFlag = true;
    TKatalog* k = katalogMitZweiZeilen(*umgebung_);
    QVERIFY(k);
    const QString alt = umgebung_->root() + QStringLiteral("/Kataloge/Database.sqlite");
    // A file where the folder would have to be.
    umgebung_->drives().writeFile(QStringLiteral("T:\\Blockiert"), "x");
    const QByteArray fremd("Notizen, keine Datenbank\n");
    if (vorfund == QLatin1String("katalog") || vorfund == QLatin1String("veraltet")) {
        QVERIFY(QDir().mkpath(umgebung_->root() + QStringLiteral("/Neu")));
        TSqlVerbindung db;
        QVERIFY(
            db.oeffnen(platform::WinPath::fromWindows(QStringLiteral("T:\\Neu\\Database.sqlite")))
                .ok());
        QVERIFY(db.ausfuehren(QString::fromUtf8(vorfund == QLatin1String("veraltet")
                                                    ? "CREATE TABLE Files (Name Text)"
                                                    : "CREATE TABLE Files (Name Text, Datenträger "
                                                      "Text, Ordner Text, Hash Text)"))
                    .ok());
        QVERIFY(
            db.ausfuehren(QStringLiteral(
                              "INSERT INTO Files (Name) VALUES ('1'), ('2'), ('3'), ('4'), ('5')"))
                .ok());
        db.schliessen();
    } else if (vorfund == QLatin1String("fremd")) {
        umgebung_->drives().writeFile(QStringLiteral("T:\\Neu\\Database.sqlite"), fremd);
    }
    const QString vorgefunden = umgebung_->root() + QStringLiteral("/Neu/Database.sqlite");
    const QByteArray vorher = inhalt(vorgefunden);

    const int fehl = int(TOrdnerwechsel::Fehlgeschlagen);
    QCOMPARE(int(DatenbankordnerUmschalten(s, ordner)), ergebnis);

    QCOMPARE(s.Einstellungen.DBFolder, dbFolder);
    QVERIFY(k->Base().offen());
    QCOMPARE(k->AnzahlDatensaetzeErmitteln(), zeilen);
    // The old folder keeps its catalog whatever happened.
    QVERIFY(!inhalt(alt).isEmpty());
    QCOMPARE(geloggt(s, QStringLiteral("DBFolderButtonClick: Gewählter Ordner bereits aktiv")),
             ergebnis == int(TOrdnerwechsel::BereitsAktiv));
    QCOMPARE(geloggt(s, QStringLiteral("DBFolder umgeschaltet auf ") + dbFolder),
             ergebnis == int(TOrdnerwechsel::Umgeschaltet));
    QCOMPARE(umgebung_->dialog().texts(), meldung.isEmpty() ? QStringList() : QStringList{meldung});
    if (ergebnis == fehl) {
        QCOMPARE(umgebung_->dialog().questions.value(0).caption, QStringLiteral("Fehler"));
        QCOMPARE(k->DatabaseFilename().windows(), QStringLiteral("T:\\Kataloge\\Database.sqlite"));
        // What was found in the new folder is left as it was.
        QCOMPARE(inhalt(vorgefunden), vorher);
        return;
    }
    if (ergebnis != int(TOrdnerwechsel::Umgeschaltet))
        return;
    QCOMPARE(k->DatabaseFilename().windows(), dbFolder + QStringLiteral("\\Database.sqlite"));
    const QString neuerOrdner =
        umgebung_->root() + QStringLiteral("/") + dbFolder.mid(3).replace(u'\\', u'/');
    const QStringList weg = beiseite(neuerOrdner);
    if (vorfund == QLatin1String("fremd")) {
        QCOMPARE(weg.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^Database-\\d{8}-\\d{6}\\.sqlite$"))
                    .match(weg.first())
                    .hasMatch());
        QCOMPARE(inhalt(neuerOrdner + u'/' + weg.first()), fremd);
    } else {
        QVERIFY(weg.isEmpty());
    }
}

void TstKatalogBetrieb::zurueckZumProgrammordner() {
    TEngineState& s = umgebung_->state();
    TKatalog* k = katalogMitZweiZeilen(*umgebung_);
    QVERIFY(k);
    QCOMPARE(DatenbankordnerUmschalten(s, QStringLiteral("T:\\Neu")), TOrdnerwechsel::Umgeschaltet);
    k->ZExecute(QStringLiteral("INSERT INTO Files (Name) VALUES ('c')"));

    QCOMPARE(DatenbankordnerZuruecksetzen(s), TOrdnerwechsel::Umgeschaltet);
    QCOMPARE(s.Einstellungen.DBFolder, QStringLiteral("T:\\Kataloge"));
    QVERIFY(geloggt(s, QStringLiteral("Form01.DBFolderEx umgeschaltet auf T:\\Kataloge")));
    // The catalog folder's own catalog is sound: it is used, and the rows of
    // the other folder stay there.
    QCOMPARE(k->AnzahlDatensaetzeErmitteln(), 2);
    QVERIFY(beiseite(umgebung_->root() + QStringLiteral("/Kataloge")).isEmpty());
    QCOMPARE(DatenbankordnerZuruecksetzen(s), TOrdnerwechsel::BereitsAktiv);
}

void TstKatalogBetrieb::vollerDatentraegerBehaeltDenKatalog() {
    TEngineState& s = umgebung_->state();
    TKatalog* k = katalogMitZweiZeilen(*umgebung_);
    QVERIFY(k);
    const QString voll = umgebung_->root() + QStringLiteral("/Voll");
    QVERIFY(QDir().mkpath(voll));
    VollerDatentraeger datentraeger(voll);
    QString grund;
    if (!datentraeger.fuellen(&grund))
        QSKIP(qPrintable(grund));

    QCOMPARE(DatenbankordnerUmschalten(s, QStringLiteral("T:\\Voll")),
             TOrdnerwechsel::Fehlgeschlagen);
    QCOMPARE(s.Einstellungen.DBFolder, QString());
    QCOMPARE(
        umgebung_->dialog().texts(),
        QStringList{QStringLiteral(
            "Der Katalog in T:\\Voll kann nicht geöffnet werden; es bleibt bei T:\\Kataloge.")});
    QCOMPARE(k->DatabaseFilename().windows(), QStringLiteral("T:\\Kataloge\\Database.sqlite"));
    QVERIFY(k->Base().offen());
    QCOMPARE(k->AnzahlDatensaetzeErmitteln(), 2);
}

void TstKatalogBetrieb::zuruecksetzbar_data() {
    QTest::addColumn<QString>("dbFolder");
    QTest::addColumn<bool>("erwartet");
    QTest::newRow("Programmordner") << "C:\\Prog\\CatFolder" << false;
    QTest::newRow("mit Schlusszeichen") << "C:\\Prog\\CatFolder\\" << false;
    QTest::newRow("anderer Ordner") << "D:\\Kataloge" << true;
    QTest::newRow("andere Schreibung") << "C:\\Prog\\catfolder" << true;
}

void TstKatalogBetrieb::zuruecksetzbar() {
    QFETCH(QString, dbFolder);
    QFETCH(bool, erwartet);
    QCOMPARE(DatenbankordnerZuruecksetzbar(dbFolder, QStringLiteral("C:\\Prog\\CatFolder")),
             erwartet);
}

QTEST_GUILESS_MAIN(TstKatalogBetrieb)
#include "tst_katalogbetrieb.moc"
