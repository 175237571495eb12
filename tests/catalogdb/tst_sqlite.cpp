#include "catalogdb/like.h"
#include "catalogdb/sqlite.h"
#include "support/testdrives.h"

#include <QtTest>
#include <sqlite3.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

class TstSqlite : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void parameterWerdenGebundenNichtEingefuegt();
    void fehlerKommenAlsWert();
    void transaktionRolltZurueckOhneBestaetigung();
    void transaktionBestaetigt();
    void transaktionWartetAufFremdeSperre_data();
    void transaktionWartetAufFremdeSperre();
    void benutzerfunktionUndFehler();
    void doppelteAnfuehrungszeichenSindText();
    void rueckrollJournal();
    void unerreichbarerPfad();
    void wiederholteAnweisungOhneAltlasten();
    void gemerkteZeilenzahlBisZurAenderung();
    void schemaRuftNurHarmlosesAuf_data();
    void schemaRuftNurHarmlosesAuf();

private:
    int zeilen(const QString& sql);
    std::unique_ptr<TestDrives> drives_;
    std::unique_ptr<TSqlVerbindung> db_;
};

void TstSqlite::init() {
    drives_ = std::make_unique<TestDrives>();
    drives_->add(u'T');
    drives_->apply();
    db_ = std::make_unique<TSqlVerbindung>();
    const SqlErgebnis<void> e =
        db_->oeffnen(platform::WinPath::fromWindows(QStringLiteral("T:\\Test.sqlite")));
    QVERIFY2(e.ok(), qPrintable(e.message()));
    QVERIFY(db_->ausfuehren(QStringLiteral("CREATE TABLE t (Name Text, Groesse NUMERIC)")).ok());
}

void TstSqlite::cleanup() {
    db_.reset();
    drives_.reset();
}

int TstSqlite::zeilen(const QString& sql) {
    SqlErgebnis<TSqlAnweisung> a = db_->vorbereiten(sql);
    if (!a.ok())
        return -1;
    int n = 0;
    for (;;) {
        const SqlErgebnis<bool> s = a.value().schritt();
        if (!s.ok())
            return -1;
        if (!s.value())
            return n;
        ++n;
    }
}

void TstSqlite::parameterWerdenGebundenNichtEingefuegt() {
    SqlErgebnis<TSqlAnweisung> einfuegen =
        db_->vorbereiten(QStringLiteral("INSERT INTO t VALUES (:Name, :Groesse)"));
    QVERIFY(einfuegen.ok());
    // A name that would break out of a pasted literal stays a value.
    const QString boese = QStringLiteral("x'); DROP TABLE t; --");
    QVERIFY(einfuegen.value().binden(QStringLiteral("Name"), boese).ok());
    QVERIFY(einfuegen.value().binden(QStringLiteral("Groesse"), QStringLiteral("1234")).ok());
    QVERIFY(einfuegen.value().ausfuehren().ok());
    einfuegen.value().zuruecksetzen();
    // A file name may begin with a byte order mark; it reads back with it.
    const QString mitMarke = QString(QChar(0xFEFF)) + QStringLiteral("Größe ä");
    QVERIFY(einfuegen.value().binden(QStringLiteral("Name"), mitMarke).ok());
    QVERIFY(einfuegen.value().ausfuehren().ok());

    SqlErgebnis<TSqlAnweisung> lesen = db_->vorbereiten(
        QStringLiteral("SELECT Name, Groesse, typeof(Groesse) FROM t ORDER BY rowid"));
    QVERIFY(lesen.ok());
    TSqlAnweisung& a = lesen.value();
    QVERIFY(a.schritt().value());
    QCOMPARE(a.text(0), boese);
    // Decimal text takes the column's numeric affinity.
    QCOMPARE(a.zahl(1), 1234);
    QCOMPARE(a.text(2), QStringLiteral("integer"));
    QVERIFY(a.schritt().value());
    QCOMPARE(a.text(0), mitMarke);
    QCOMPARE(a.wert(0).toString(), mitMarke);
    QVERIFY(a.istNull(1)); // bindings were cleared
    QCOMPARE(a.text(1), QString());
    QVERIFY(!a.schritt().value());
}

void TstSqlite::fehlerKommenAlsWert() {
    const SqlErgebnis<TSqlAnweisung> falsch = db_->vorbereiten(QStringLiteral("SELEC * FROM t"));
    QVERIFY(!falsch.ok());
    QVERIFY(falsch.message().contains(QStringLiteral("syntax error")));
    const SqlErgebnis<void> fehlt = db_->ausfuehren(QStringLiteral("SELECT * FROM fehlt"));
    QVERIFY(!fehlt.ok());
    QVERIFY(fehlt.message().contains(QStringLiteral("fehlt")));

    SqlErgebnis<TSqlAnweisung> a = db_->vorbereiten(QStringLiteral("SELECT :a"));
    QVERIFY(a.ok());
    const SqlErgebnis<void> unbekannt = a.value().binden(QStringLiteral("b"), 1);
    QVERIFY(!unbekannt.ok());
    QVERIFY(unbekannt.message().contains(QStringLiteral(":b")));
}

void TstSqlite::transaktionRolltZurueckOhneBestaetigung() {
    QVERIFY(db_->ausfuehren(QStringLiteral("INSERT INTO t VALUES ('alt', 1)")).ok());
    {
        TSqlTransaktion t(*db_);
        QVERIFY(t.beginn().ok());
        QVERIFY(db_->ausfuehren(QStringLiteral("DELETE FROM t")).ok());
        QVERIFY(db_->ausfuehren(QStringLiteral("INSERT INTO t VALUES ('neu', 2)")).ok());
        // The operation fails half way and returns without confirming.
        QVERIFY(!db_->ausfuehren(QStringLiteral("INSERT INTO fehlt VALUES (1)")).ok());
    }
    QVERIFY(!db_->inTransaktion());
    QCOMPARE(zeilen(QStringLiteral("SELECT * FROM t WHERE Name = 'alt'")), 1);
    QCOMPARE(zeilen(QStringLiteral("SELECT * FROM t")), 1);
}

void TstSqlite::transaktionBestaetigt() {
    {
        TSqlTransaktion t(*db_);
        QVERIFY(db_->ausfuehren(QStringLiteral("INSERT INTO t VALUES ('neu', 2)")).ok());
        QVERIFY(t.bestaetigen().ok());
        QVERIFY(!t.bestaetigen().ok());
    }
    QCOMPARE(zeilen(QStringLiteral("SELECT * FROM t")), 1);
    // A nested begin fails and its guard leaves the outer transaction alone.
    TSqlTransaktion aussen(*db_);
    {
        TSqlTransaktion innen(*db_);
        QVERIFY(!innen.beginn().ok());
    }
    QVERIFY(db_->inTransaktion());
}

// Another connection (another program) writes to the file: a transaction
// that reads before it writes waits for the lock at its start, where SQLite
// can wait; only a lock held past the wait is an error, and it says so.
void TstSqlite::transaktionWartetAufFremdeSperre_data() {
    QTest::addColumn<int>("wartezeitMs");
    QTest::addColumn<bool>("gelingt");
    QTest::newRow("die Sperre endet beim Warten") << TSqlVerbindung::kSperrwartezeitMs << true;
    QTest::newRow("die Sperre bleibt länger") << 20 << false;
}

void TstSqlite::transaktionWartetAufFremdeSperre() {
    QFETCH(int, wartezeitMs);
    QFETCH(bool, gelingt);
    db_->setSperrwartezeit(wartezeitMs);
    std::promise<bool> gesperrt;
    std::promise<void> weiter;
    std::thread fremd([&] {
        TSqlVerbindung andere;
        bool ok =
            andere.oeffnen(platform::WinPath::fromWindows(QStringLiteral("T:\\Test.sqlite"))).ok();
        {
            TSqlTransaktion t(andere);
            ok = ok && t.beginn().ok() &&
                 andere.ausfuehren(QStringLiteral("INSERT INTO t VALUES ('fremd', 1)")).ok();
            gesperrt.set_value(ok);
            weiter.get_future().wait();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            t.bestaetigen();
        }
    });
    const bool haelt = gesperrt.get_future().get();
    weiter.set_value();
    SqlErgebnis<void> e;
    {
        TSqlTransaktion t(*db_);
        e = t.beginn();
        if (e.ok() && zeilen(QStringLiteral("SELECT * FROM t")) < 0)
            e = SqlFehler{SQLITE_ERROR, QStringLiteral("SELECT")};
        if (e.ok())
            e = db_->ausfuehren(QStringLiteral("INSERT INTO t VALUES ('eigen', 2)"));
        if (e.ok())
            e = t.bestaetigen();
    }
    fremd.join();
    QVERIFY(haelt);
    QCOMPARE(e.ok(), gelingt);
    if (!gelingt) {
        QCOMPARE(e.message(), QStringLiteral("database is locked"));
        QVERIFY(BeendetTransaktion(e.fehler()));
    }
    QCOMPARE(zeilen(QStringLiteral("SELECT * FROM t")), gelingt ? 2 : 1);
}

void TstSqlite::benutzerfunktionUndFehler() {
    QVERIFY(db_->funktionRegistrieren(QStringLiteral("verdoppeln"), 1,
                                      [](const QList<QVariant>& a) -> SqlErgebnis<QVariant> {
                                          if (a[0].isNull())
                                              return SqlFehler{1, QStringLiteral("kein Wert")};
                                          return QVariant(a[0].toString().repeated(2));
                                      })
                .ok());
    SqlErgebnis<TSqlAnweisung> a = db_->vorbereiten(QStringLiteral("SELECT verdoppeln(:x)"));
    QVERIFY(a.ok());
    QVERIFY(a.value().binden(QStringLiteral("x"), QStringLiteral("ab")).ok());
    QVERIFY(a.value().schritt().value());
    QCOMPARE(a.value().text(0), QStringLiteral("abab"));
    a.value().zuruecksetzen();
    const SqlErgebnis<bool> s = a.value().schritt();
    QVERIFY(!s.ok());
    QCOMPARE(s.message(), QStringLiteral("kein Wert"));
}

void TstSqlite::doppelteAnfuehrungszeichenSindText() {
    QVERIFY(db_->ausfuehren(QStringLiteral("INSERT INTO t VALUES (\" a \", 1)")).ok());
    QCOMPARE(zeilen(QStringLiteral("SELECT * FROM t WHERE Name = \" a \"")), 1);
}

void TstSqlite::rueckrollJournal() {
    // A file left in write-ahead mode by another program comes back to the
    // rollback journal.
    db_.reset();
    const QByteArray host = (drives_->hostRoot(u'T') + QStringLiteral("/Test.sqlite")).toUtf8();
    sqlite3* fremd = nullptr;
    QCOMPARE(sqlite3_open(host.constData(), &fremd), SQLITE_OK);
    QCOMPARE(sqlite3_exec(fremd, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(fremd);

    TSqlVerbindung db;
    QVERIFY(db.oeffnen(platform::WinPath::fromWindows(QStringLiteral("T:\\Test.sqlite"))).ok());
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(QStringLiteral("PRAGMA journal_mode"));
    QVERIFY(a.ok());
    QVERIFY(a.value().schritt().value());
    QCOMPARE(a.value().text(0), QStringLiteral("delete"));
}

void TstSqlite::unerreichbarerPfad() {
    TSqlVerbindung db;
    QVERIFY(!db.oeffnen(platform::WinPath::fromWindows(QStringLiteral("Q:\\x.sqlite"))).ok());
    QVERIFY(!db.offen());
    QVERIFY(!db.ausfuehren(QStringLiteral("SELECT 1")).ok());
}

// A statement is compiled once and run again: each run sees only its own
// values, a failed run leaves nothing behind, a kept statement or query
// blocks neither a schema change nor VACUUM, and a reopened connection runs
// the text on the new file.
void TstSqlite::wiederholteAnweisungOhneAltlasten() {
    const QString einfuegen = QStringLiteral("INSERT INTO t VALUES (:Name, :Groesse)");
    QVERIFY(db_->ausfuehren(einfuegen, {{QStringLiteral("Name"), QStringLiteral("a")},
                                        {QStringLiteral("Groesse"), 1}})
                .ok());
    QVERIFY(db_->ausfuehren(einfuegen, {{QStringLiteral("Name"), QStringLiteral("b")}}).ok());
    QCOMPARE(zeilen(QStringLiteral("SELECT * FROM t WHERE Name = 'b' AND Groesse IS NULL")), 1);

    QVERIFY(db_->ausfuehren(QStringLiteral("CREATE UNIQUE INDEX t_name ON t (Name)")).ok());
    QVERIFY(!db_->ausfuehren(einfuegen, {{QStringLiteral("Name"), QStringLiteral("a")}}).ok());
    QVERIFY(db_->ausfuehren(einfuegen, {{QStringLiteral("Name"), QStringLiteral("c")}}).ok());
    // A query left after its first row would keep the file locked.
    const QString suche = QStringLiteral("SELECT 1 FROM t WHERE Name >= :Name");
    QVERIFY(db_->liefertZeile(suche, {{QStringLiteral("Name"), QStringLiteral("a")}}).value());
    QVERIFY(!db_->liefertZeile(suche, {{QStringLiteral("Name"), QStringLiteral("z")}}).value());
    QVERIFY(db_->liefertZeile(suche, {{QStringLiteral("Name"), QStringLiteral("a")}}).value());
    QVERIFY(db_->ausfuehren(QStringLiteral("VACUUM")).ok());
    QCOMPARE(zeilen(QStringLiteral("SELECT * FROM t")), 3);

    QVERIFY(db_->oeffnen(platform::WinPath::fromWindows(QStringLiteral("T:\\Zwei.sqlite"))).ok());
    QVERIFY(db_->ausfuehren(QStringLiteral("CREATE TABLE t (Name Text, Groesse NUMERIC)")).ok());
    QVERIFY(db_->ausfuehren(einfuegen, {{QStringLiteral("Name"), QStringLiteral("d")}}).ok());
    QCOMPARE(zeilen(QStringLiteral("SELECT * FROM t")), 1);
}

// A count is kept for its statement only while no row of the file changes,
// by this connection or by another one.
void TstSqlite::gemerkteZeilenzahlBisZurAenderung() {
    const QString sql = QStringLiteral("SELECT * FROM t");
    QVERIFY(!db_->gemerkteZeilenzahl(sql));
    db_->zeilenzahlMerken(sql, 7);
    QCOMPARE(db_->gemerkteZeilenzahl(QStringLiteral(" SELECT * FROM t ;")),
             std::optional<qint64>(7));
    QVERIFY(!db_->gemerkteZeilenzahl(QStringLiteral("SELECT Name FROM t")));
    QVERIFY(db_->ausfuehren(QStringLiteral("INSERT INTO t VALUES ('a', 1)")).ok());
    QVERIFY(!db_->gemerkteZeilenzahl(sql));

    db_->zeilenzahlMerken(sql, 1);
    QCOMPARE(db_->gemerkteZeilenzahl(sql), std::optional<qint64>(1));
    TSqlVerbindung andere;
    QVERIFY(andere.oeffnen(platform::WinPath::fromWindows(QStringLiteral("T:\\Test.sqlite"))).ok());
    QVERIFY(andere.ausfuehren(QStringLiteral("DELETE FROM t")).ok());
    QVERIFY(!db_->gemerkteZeilenzahl(sql));

    db_->zeilenzahlMerken(sql, 0);
    db_->schliessen();
    QVERIFY(db_->oeffnen(platform::WinPath::fromWindows(QStringLiteral("T:\\Test.sqlite"))).ok());
    QVERIFY(!db_->gemerkteZeilenzahl(sql));
}

QTEST_GUILESS_MAIN(TstSqlite)
#include "tst_sqlite.moc"

void TstSqlite::schemaRuftNurHarmlosesAuf_data() {
    QTest::addColumn<QStringList>("anlegen");
    QTest::addColumn<QString>("probe");
    QTest::addColumn<QString>("fehler"); // empty: the probe runs
    QTest::newRow("Sicht mit Funktion mit Nebenwirkung")
        << QStringList{"CREATE VIEW v AS SELECT verdoppeln(Name) FROM t"} << "SELECT * FROM v"
        << "unsafe use of verdoppeln()";
    QTest::newRow("Trigger mit Funktion mit Nebenwirkung")
        << QStringList{"CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT verdoppeln(new.Name); "
                       "END"}
        << "INSERT INTO t VALUES ('a', 1)"
        << "unsafe use of verdoppeln()";
    QTest::newRow("Sicht mit like") << QStringList{"CREATE VIEW v AS SELECT Name FROM t WHERE "
                                                   "Name LIKE 'a%'"}
                                    << "SELECT * FROM v" << QString();
    QTest::newRow("Schema von Hand geschrieben")
        << QStringList{"PRAGMA writable_schema = ON"} << "UPDATE sqlite_master SET sql = sql"
        << "table sqlite_master may not be modified";
}

// A catalog file may come from anywhere: what its schema holds calls only
// functions without side effects, and no statement writes the schema itself.
void TstSqlite::schemaRuftNurHarmlosesAuf() {
    QFETCH(QStringList, anlegen);
    QFETCH(QString, probe);
    QFETCH(QString, fehler);
    QVERIFY(db_->funktionRegistrieren(
                   QStringLiteral("verdoppeln"), 1,
                   [](const QList<QVariant>& a) { return SqlErgebnis<QVariant>(a[0].toString()); })
                .ok());
    QVERIFY(db_->rohfunktionRegistrieren(QStringLiteral("like"), 2, LikeRoh).ok());
    for (const QString& sql : std::as_const(anlegen))
        QVERIFY2(db_->ausfuehren(sql).ok(), qPrintable(sql));
    const SqlErgebnis<void> e = db_->ausfuehren(probe);
    QCOMPARE(e.message(), fehler);
    QCOMPARE(e.ok(), fehler.isEmpty());
}
