#include "catalogdb/katalog.h"
#include "platform/fileattributes.h"
#include "platform/germanformat.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <sqlite3.h>

#include <memory>

class TstKatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void arbeitsdatei();
    void aeltererKatalogWirdAufgefrischt();
    void keineDatenbankBleibtUnberuehrt();
    void misslungeneAuffrischungAendertNichts();
    void modifiedUeberlebtNeustart();
    void unterbrochenerDurchgangPrueftDieDatei_data();
    void unterbrochenerDurchgangPrueftDieDatei();
    void leerUndZaehlen();
    void programmVergleichIstWoertlich();
    void katalogDatum();

private:
    QString host(const QString& windowsPfad) const;
    QStringList tabellen(TSqlVerbindung& db, const QString& art);
    std::unique_ptr<TestUmgebung> umgebung_;
};

void TstKatalog::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    TEngineState& s = umgebung_->state();
    s.CatFolderEx = QStringLiteral("T:\\Kataloge");
    s.Einstellungen.Katalogdatei = QStringLiteral("T:\\Kataloge\\Grundkatalog.shzip");
    QVERIFY(QDir().mkpath(host(s.CatFolderEx)));
}

void TstKatalog::cleanup() {
    umgebung_.reset();
}

QString TstKatalog::host(const QString& windowsPfad) const {
    return umgebung_->root() + u'/' + windowsPfad.mid(3).replace(u'\\', u'/');
}

QStringList TstKatalog::tabellen(TSqlVerbindung& db, const QString& art) {
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = :art ORDER BY name"));
    if (!a.ok() || !a.value().binden(QStringLiteral("art"), art).ok())
        return {QStringLiteral("Fehler")};
    QStringList namen;
    while (a.value().schritt().value())
        namen << a.value().text(0);
    return namen;
}

void TstKatalog::arbeitsdatei() {
    TEngineState& s = umgebung_->state();
    QCOMPARE(TKatalog::DatabaseFilenameErmitteln(s).windows(),
             QStringLiteral("T:\\Kataloge\\Database.sqlite"));
    s.Einstellungen.DBFolder = QStringLiteral("T:\\DB");
    QCOMPARE(TKatalog::DatabaseFilenameErmitteln(s).windows(),
             QStringLiteral("T:\\DB\\Database.sqlite"));
    s.Einstellungen.DBFolder.clear();
    TKatalog k(s);
    QVERIFY(k.CreateConnection().ok());
    QVERIFY(QFile::exists(host(QStringLiteral("T:\\Kataloge\\Database.sqlite"))));
    QVERIFY(geloggt(s, QStringLiteral("SQLite Client Library Version: ") +
                           TSqlVerbindung::bibliotheksversion()));
}

void TstKatalog::aeltererKatalogWirdAufgefrischt() {
    const platform::WinPath datei = TKatalog::DatabaseFilenameErmitteln(umgebung_->state());
    {
        // A catalog as an older version left it.
        TSqlVerbindung alt;
        QVERIFY(alt.oeffnen(datei).ok());
        const QString spalten = QStringLiteral(
            "(Name Text, Größe NUMERIC, Datenträger Text, Ordner Text, DDatum Text, EDatum Text, "
            "ZDatum Text, ADatum Text, Rechner Text, Schlagwörter Text, Attribs Text, Hash Text)");
        for (const QString& sql : {
                 QStringLiteral("CREATE TABLE Files ") + spalten,
                 QStringLiteral("CREATE TABLE Found ") + spalten,
                 QStringLiteral("CREATE TABLE TextTable (Zeile Text)"),
                 QStringLiteral("CREATE TABLE LastSql (Statement Text)"),
                 QStringLiteral("CREATE TABLE StatusTable (Modified Text)"),
                 QStringLiteral("CREATE TABLE Disks (Datenträger Text, Ordner Text, Größe NUMERIC, "
                                "Belegt NUMERIC, Frei NUMERIC, Art Text, Aufnahmedatum Text)"),
                 QStringLiteral("INSERT INTO Files VALUES (' a.txt ', 10, ' USB ', ' E:\\ ', "
                                "'2019-01-01 10:00:00', '', '', '', ' pc ', ' Urlaub ', 'A', '')"),
                 QStringLiteral("INSERT INTO Files VALUES (' b.txt ', 20, ' USB ', ' E:\\x\\ ', "
                                "'', '', '', '', ' pc ', '', 'RA', 'ff')"),
                 // The place index of older versions, without the name.
                 QStringLiteral("CREATE INDEX Files_Ort ON Files (Datenträger, Ordner)"),
                 QStringLiteral("INSERT INTO Found SELECT * FROM Files"),
                 QStringLiteral("INSERT INTO TextTable VALUES ('alt')"),
                 QStringLiteral("INSERT INTO LastSql VALUES ('SELECT 1')"),
                 QStringLiteral("INSERT INTO StatusTable VALUES ('an')"),
                 QStringLiteral("INSERT INTO Disks VALUES (' USB ', ' E:\\', 100, 60, 40, 'V', "
                                "'2019-01-01 10:00:00')"),
             })
            QVERIFY2(alt.ausfuehren(sql).ok(), qPrintable(sql));
    }

    TKatalog k(umgebung_->state());
    for (int mal = 0; mal < 2; ++mal) { // a second opening changes nothing
        QVERIFY(k.CreateConnection(datei).ok());
        QCOMPARE(tabellen(k.Base(), QStringLiteral("table")),
                 QStringList({"DiskHist", "Disks", "Files", "FoundTable", "LastSQLTable",
                              "StatusTable", "VmList", "ZDisks", "ZFiles"}));
        QCOMPARE(
            tabellen(k.Base(), QStringLiteral("index")),
            QStringList({"Files_Hash", "Files_Name", "Files_Platz", "ZFiles_Name", "ZFiles_Ort"}));
        const SqlErgebnis<TZeilen> files = k.TExecute(
            QStringLiteral("SELECT Name, Größe, Ordner, Schlagwörter, Attribs FROM Files "
                           "ORDER BY rowid"));
        QVERIFY(files.ok());
        QCOMPARE(files.value(), TZeilen({{" a.txt ", 10, " E:\\ ", " Urlaub ", "A"},
                                         {" b.txt ", 20, " E:\\x\\ ", "", "RA"}}));
        QCOMPARE(k.TExecute(QStringLiteral("SELECT Belegt FROM Disks")).value(), TZeilen({{60}}));
        QVERIFY(k.ModifiedFlag());
        QCOMPARE(k.AnzahlDatensaetzeErmitteln(), 2);
        // The mark of a pass has a column of its own: the row older
        // versions read and write stays as it was.
        QCOMPARE(k.TExecute(QStringLiteral("SELECT * FROM StatusTable")).value(),
                 TZeilen({{"an", QVariant()}}));
    }
}

void TstKatalog::keineDatenbankBleibtUnberuehrt() {
    const platform::WinPath datei = TKatalog::DatabaseFilenameErmitteln(umgebung_->state());
    const QByteArray inhalt(4096, 'x');
    QFile f(host(datei.windows()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();

    TKatalog k(umgebung_->state());
    const SqlErgebnis<void> e = k.CreateConnection(datei);
    QVERIFY(!e.ok());
    QVERIFY(!k.Base().offen());
    QVERIFY(geloggt(umgebung_->state(),
                    QStringLiteral("Katalog T:\\Kataloge\\Database.sqlite nicht geöffnet: ") +
                        e.message()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), inhalt);
}

void TstKatalog::misslungeneAuffrischungAendertNichts() {
    const platform::WinPath datei = TKatalog::DatabaseFilenameErmitteln(umgebung_->state());
    {
        // An old table name taken by a view: its DROP TABLE fails half way
        // through the schema.
        TSqlVerbindung alt;
        QVERIFY(alt.oeffnen(datei).ok());
        QVERIFY(alt.ausfuehren(QStringLiteral("CREATE TABLE Files (Name Text)")).ok());
        QVERIFY(alt.ausfuehren(QStringLiteral("INSERT INTO Files VALUES (' a.txt ')")).ok());
        QVERIFY(alt.ausfuehren(QStringLiteral("CREATE TABLE Found (Name Text)")).ok());
        QVERIFY(
            alt.ausfuehren(QStringLiteral("CREATE VIEW TextTable AS SELECT * FROM Files")).ok());
    }
    TKatalog k(umgebung_->state());
    QVERIFY(!k.CreateConnection(datei).ok());
    TSqlVerbindung danach;
    QVERIFY(danach.oeffnen(datei).ok());
    QCOMPARE(tabellen(danach, QStringLiteral("table")), QStringList({"Files", "Found"}));
    QCOMPARE(tabellen(danach, QStringLiteral("index")), QStringList());
    SqlErgebnis<TSqlAnweisung> a = danach.vorbereiten(QStringLiteral("SELECT Name FROM Files"));
    QVERIFY(a.ok() && a.value().schritt().value());
    QCOMPARE(a.value().text(0), QStringLiteral(" a.txt "));
}

void TstKatalog::modifiedUeberlebtNeustart() {
    TEngineState& s = umgebung_->state();
    {
        TKatalog k(s);
        QVERIFY(k.CreateConnection().ok());
        QVERIFY(!k.ModifiedFlag());
        k.setModifiedFlag(true);
    }
    TKatalog k(s);
    QVERIFY(k.CreateConnection().ok());
    QVERIFY(k.ModifiedFlag());
    QCOMPARE(k.TExecute(QStringLiteral("SELECT Modified FROM StatusTable")).value(),
             TZeilen({{"an"}}));
    k.setModifiedFlag(false);
    QCOMPARE(k.TExecute(QStringLiteral("SELECT Modified FROM StatusTable")).value(),
             TZeilen({{"aus"}}));
    QVERIFY(!k.GetModified());

    // Without a connection the state cannot be kept, and says so.
    k.Schliessen();
    QVERIFY(!k.PutModified().ok());
    QVERIFY(geloggt(s, QStringLiteral("\" in PutModified")));
}

namespace {

// Statements on a raw connection, which may write the schema by hand.
bool roh(const platform::WinPath& datei, std::initializer_list<const char*> anweisungen) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(datei.host().constData(), &db) == SQLITE_OK;
    for (const char* sql : anweisungen)
        ok = ok && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// A row the index Files_Hash never got: the index is taken out of the
// schema, a row written, and the index put back as it was.
bool indexVerderben(const platform::WinPath& datei) {
    return roh(datei, {"PRAGMA writable_schema = ON",
                       "CREATE TABLE Gemerkt AS SELECT * FROM sqlite_master WHERE name = "
                       "'Files_Hash'",
                       "DELETE FROM sqlite_master WHERE name = 'Files_Hash'"}) &&
           roh(datei, {"INSERT INTO Files (Name, Hash) VALUES (' d ', 'h4')",
                       "PRAGMA writable_schema = ON",
                       "INSERT INTO sqlite_master SELECT * FROM Gemerkt"}) &&
           roh(datei, {"DROP TABLE Gemerkt"});
}

// The first row of Files gets a row id above the next one's: a fault in
// the table itself.
bool tabelleVerderben(const platform::WinPath& datei) {
    TSqlVerbindung db;
    if (!db.oeffnen(datei).ok())
        return false;
    const qint64 seite = db.zahlLesen(QStringLiteral("PRAGMA page_size")).value();
    const qint64 wurzel =
        db.zahlLesen(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Files'"))
            .value();
    db.schliessen();
    QFile f(QFile::decodeName(datei.host()));
    if (wurzel < 2 || !f.open(QIODevice::ReadWrite))
        return false;
    const qint64 anfang = (wurzel - 1) * seite;
    f.seek(anfang);
    const QByteArray kopf = f.read(12);
    // A leaf page of a table; its first cell: payload length, then row id.
    qint64 zelle = anfang + ((uchar(kopf[8]) << 8) | uchar(kopf[9]));
    f.seek(zelle);
    while (f.read(1).at(0) & 0x80)
        ++zelle;
    f.seek(zelle + 1);
    return kopf.at(0) == 0x0d && f.write("\x7f", 1) == 1;
}

QString integritaet(const platform::WinPath& datei) {
    TSqlVerbindung db;
    if (!db.oeffnen(datei).ok())
        return QStringLiteral("nicht zu öffnen");
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(QStringLiteral("PRAGMA integrity_check"));
    return a.ok() && a.value().schritt().value() ? a.value().text(0) : QStringLiteral("Fehler");
}

} // namespace

void TstKatalog::unterbrochenerDurchgangPrueftDieDatei_data() {
    QTest::addColumn<QString>("schaden");
    QTest::addColumn<bool>("marke");
    QTest::addColumn<bool>("oeffnet");
    QTest::addColumn<QString>("log");
    QTest::addColumn<QString>("danach"); // the integrity check's first finding
    const QString neu = QStringLiteral("Index Files_Hash war beschädigt und wurde neu aufgebaut");
    QTest::newRow("heil") << "keiner" << true << true << QString() << "ok";
    QTest::newRow("Index ohne Zeile") << "Index" << true << true << neu << "ok";
    QTest::newRow("Tabelle beschaedigt")
        << "Tabelle" << true << false
        << "nicht geöffnet: Die Datenbank ist beschädigt und bleibt unverändert: *** in database "
           "main *** On tree page 2 cell 0: Rowid 127 out of order"
        << QString();
    // Only a pass broken off is a reason to look: a clean end leaves nothing to fear.
    QTest::newRow("Index ohne Zeile, sauber beendet")
        << "Index" << false << true << QString() << "row 4 missing from index Files_Hash";
}

// After a pass broken off (its mark still in the file) the catalog is
// checked before anything is written to it: an index that lost entries is
// built anew, a fault in the rows leaves the file untouched and the catalog
// closed, as a file that is no catalog at all.
void TstKatalog::unterbrochenerDurchgangPrueftDieDatei() {
    QFETCH(QString, schaden);
    QFETCH(bool, marke);
    QFETCH(bool, oeffnet);
    QFETCH(QString, log);
    QFETCH(QString, danach);
    TEngineState& s = umgebung_->state();
    const platform::WinPath datei = TKatalog::DatabaseFilenameErmitteln(s);
    {
        TKatalog k(s);
        QVERIFY(k.CreateConnection().ok());
        QVERIFY(k.ZExecute(QStringLiteral("INSERT INTO Files (Name, Hash) VALUES (' a ', 'h1'), "
                                          "(' b ', 'h2'), (' c ', 'h3')"))
                    .ok());
        QVERIFY(k.setDurchgangOffen(marke).ok());
    }
    if (schaden == QLatin1String("Index"))
        QVERIFY(indexVerderben(datei));
    else if (schaden == QLatin1String("Tabelle"))
        QVERIFY(tabelleVerderben(datei));
    QFile f(QFile::decodeName(datei.host()));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray vorher = f.readAll();
    f.close();

    TKatalog k(s);
    const SqlErgebnis<void> e = k.CreateConnection();
    QCOMPARE(e.ok(), oeffnet);
    QCOMPARE(k.Base().offen(), oeffnet);
    QCOMPARE(geloggt(s, QStringLiteral("der letzte Durchgang wurde nicht beendet; die Datei "
                                       "wird geprüft")),
             marke);
    if (!log.isEmpty())
        QVERIFY2(geloggt(s, log), qPrintable(s.Log.Sitzungslog.join(u'\n')));
    QVERIFY(!geloggt(s, QStringLiteral("neu aufgebaut")) || schaden == QLatin1String("Index"));
    if (oeffnet) {
        k.Schliessen();
        QCOMPARE(integritaet(datei), danach);
    } else {
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), vorher);
    }
}

void TstKatalog::leerUndZaehlen() {
    TEngineState& s = umgebung_->state();
    TKatalog k(s);
    QVERIFY(k.CreateConnection().ok());
    QVERIFY(k.TableIsEmpty(QStringLiteral("Files")));
    QCOMPARE(k.AnzahlDatensaetzeErmitteln(), 0);
    TDateizeile z;
    z.Name = QStringLiteral("a.txt");
    z.Ordner = QStringLiteral("E:\\");
    z.Groesse = 1LL << 40;
    QVERIFY(k.DateizeileSchreiben(TListe::Hauptliste, z).ok());
    QVERIFY(k.DateizeileSchreiben(TListe::Nebenliste, z).ok());
    QVERIFY(!k.TableIsEmpty(QStringLiteral("Files")));
    QVERIFY(!k.TableIsEmpty(QStringLiteral("ZFiles")));
    QVERIFY(k.TableIsEmpty(QStringLiteral("FoundTable")));
    QCOMPARE(k.AnzahlDatensaetzeErmitteln(), 1);
    QCOMPARE(k.TExecute(QStringLiteral("SELECT Größe, typeof(Größe) FROM Files")).value(),
             TZeilen({{1LL << 40, "integer"}}));

    QVERIFY(!k.TableIsEmpty(QStringLiteral("Fehlt")));
    QVERIFY(geloggt(s, QStringLiteral("Exception in TableIsEmpty with argument Fehlt")));
    QVERIFY(k.ZExecute(QStringLiteral("DROP TABLE Files")).ok());
    QCOMPARE(k.AnzahlDatensaetzeErmitteln(), 0);
    QVERIFY(geloggt(s, QStringLiteral("Exception in AnzahldatensätzeErmitteln: \"no such table: "
                                      "Files\"")));
}

void TstKatalog::programmVergleichIstWoertlich() {
    TKatalog k(umgebung_->state());
    QVERIFY(k.CreateConnection().ok());
    TDateizeile z;
    z.Ordner = QStringLiteral("\\\\nas\\foto\\2019");
    for (const char* name : {"USBX1", "1000"}) {
        z.Name = QString::fromLatin1(name);
        QVERIFY(k.DateizeileSchreiben(TListe::Hauptliste, z).ok());
    }
    // A user's pattern would take them ...
    QCOMPARE(k.TExecute(QStringLiteral("SELECT COUNT(*) FROM Files WHERE Name LIKE ' USB_1 ' OR "
                                       "Name LIKE ' 100%'"))
                 .value(),
             TZeilen({{2}}));
    // ... the program's own question does not.
    const QString ordner = QStringLiteral("\\\\nas\\foto\\2019\\");
    QCOMPARE(k.DateiBekannt(TListe::Hauptliste, ordner, QStringLiteral("USB_1")).value(), false);
    QCOMPARE(k.DateiBekannt(TListe::Hauptliste, ordner, QStringLiteral("100%")).value(), false);
    QCOMPARE(k.DateiBekannt(TListe::Hauptliste, ordner, QStringLiteral("USBX1")).value(), true);
    QCOMPARE(k.DateiBekannt(TListe::Nebenliste, ordner, QStringLiteral("USBX1")).value(), false);
}

void TstKatalog::katalogDatum() {
    TEngineState& s = umgebung_->state();
    TKatalog k(s);
    QCOMPARE(k.KatalogDatumErmitteln(), QStringLiteral("---"));
    const auto setzen = [&](const QString& windowsPfad, const QDateTime& zeit) {
        QFile f(host(windowsPfad));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.setFileTime(zeit, QFileDevice::FileModificationTime));
    };
    const QDateTime arbeit(QDate(2020, 3, 4), QTime(5, 6, 7));
    setzen(QStringLiteral("T:\\Kataloge\\Database.sqlite"), arbeit);
    QCOMPARE(k.KatalogDatumErmitteln(), platform::formatDateTimeC(arbeit));
    const QDateTime katalog(QDate(2021, 8, 9), QTime(10, 11, 12));
    setzen(QStringLiteral("T:\\Kataloge\\Grundkatalog.shzip"), katalog);
    QCOMPARE(k.KatalogDatumErmitteln(), QStringLiteral("09.08.2021 10:11:12"));
}

QTEST_GUILESS_MAIN(TstKatalog)
#include "tst_katalog.moc"
