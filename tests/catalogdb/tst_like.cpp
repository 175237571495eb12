#include "catalogdb/like.h"
#include "catalogdb/sqlite.h"
#include "support/testdrives.h"

#include <QtTest>

#include <memory>

// The catalog's LIKE as the statements of the search window meet it: through
// SQL, on a connection that has it registered, once in the plain form of a
// user function and once in the form the catalog registers.
class TstLike : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase_data();
    void init();
    void cleanup();
    void muster_data();
    void muster();
    void musterJeZeile();
    void nullTrifftNie();
    void escapeMussEinZeichenSein();

private:
    std::unique_ptr<TestDrives> drives_;
    std::unique_ptr<TSqlVerbindung> db_;
};

void TstLike::initTestCase_data() {
    QTest::addColumn<bool>("roh");
    QTest::newRow("LikeFunktion") << false;
    QTest::newRow("LikeRoh") << true;
}

void TstLike::init() {
    QFETCH_GLOBAL(bool, roh);
    drives_ = std::make_unique<TestDrives>();
    drives_->add(u'T');
    drives_->apply();
    db_ = std::make_unique<TSqlVerbindung>();
    QVERIFY(db_->oeffnen(platform::WinPath::fromWindows(QStringLiteral("T:\\Like.sqlite"))).ok());
    for (const int n : {2, 3})
        QVERIFY(roh ? db_->rohfunktionRegistrieren(QStringLiteral("like"), n, LikeRoh).ok()
                    : db_->funktionRegistrieren(QStringLiteral("like"), n, LikeFunktion).ok());
}

void TstLike::cleanup() {
    db_.reset();
    drives_.reset();
}

void TstLike::muster_data() {
    QTest::addColumn<QString>("muster");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("escape"); // empty: no ESCAPE clause
    QTest::addColumn<bool>("treffer");

    const QString ohne;
    const QString bs = QStringLiteral("\\");
    QTest::newRow("gleich ohne Gross/Klein") << "abc"
                                             << "ABC" << ohne << true;
    QTest::newRow("gleich gemischt") << "abc"
                                     << "Abc" << ohne << true;
    QTest::newRow("ungleich") << "abc"
                              << "abcd" << ohne << false;
    QTest::newRow("Umlaut am Anfang") << "ä%"
                                      << "Äpfel" << ohne << true;
    QTest::newRow("Prozent allein") << "%"
                                    << "" << ohne << true;
    QTest::newRow("Endung") << "%.TXT"
                            << "brief.txt" << ohne << true;
    QTest::newRow("Endung falsch") << "%.txt"
                                   << "brief.txt.bak" << ohne << false;
    QTest::newRow("Anfang") << "brief%"
                            << "Brief an Anna" << ohne << true;
    QTest::newRow("innen") << "b%f"
                           << "brief" << ohne << true;
    QTest::newRow("innen ueberlappend") << "ab%bc"
                                        << "abc" << ohne << true;
    QTest::newRow("innen zu kurz") << "ab%cd"
                                   << "abd" << ohne << false;
    QTest::newRow("enthalten") << "%rie%"
                               << "brief" << ohne << true;
    QTest::newRow("nicht enthalten") << "%xy%"
                                     << "brief" << ohne << false;
    QTest::newRow("ganzes Wort") << "% urlaub %"
                                 << " Ferien Urlaub 2019 " << ohne << true;
    QTest::newRow("kein ganzes Wort") << "% urlaub %"
                                      << " Urlaubsfotos " << ohne << false;
    QTest::newRow("zwei Prozent trifft nichts") << "%%"
                                                << "abc" << ohne << false;
    QTest::newRow("zwei Prozent auch leer nicht") << "%%"
                                                  << "" << ohne << false;
    QTest::newRow("a%b%c") << "a%b%c"
                           << "abc" << ohne << false;
    QTest::newRow("drei Prozent") << "%a%b%"
                                  << "ab" << ohne << false;
    QTest::newRow("Unterstrich") << "a_c"
                                 << "abc" << ohne << true;
    QTest::newRow("Unterstrich Laenge") << "a_c"
                                        << "abbc" << ohne << false;
    QTest::newRow("Unterstrich mit Prozent woertlich") << "a_%"
                                                       << "abc" << ohne << false;
    QTest::newRow("100% ohne Escape") << "100%"
                                      << "1000" << ohne << true;
    QTest::newRow("USB_1 ohne Escape") << "USB_1"
                                       << "USBX1" << ohne << true;
    QTest::newRow("100% mit Escape") << "100\\%"
                                     << "100%" << bs << true;
    QTest::newRow("100% mit Escape nicht 1000") << "100\\%"
                                                << "1000" << bs << false;
    QTest::newRow("USB_1 mit Escape") << "USB\\_1"
                                      << "usb_1" << bs << true;
    QTest::newRow("USB_1 mit Escape nicht USBX1") << "USB\\_1"
                                                  << "USBX1" << bs << false;
    QTest::newRow("Prozent im Text gesucht") << "%\\%%"
                                             << "50% Rabatt" << bs << true;
    QTest::newRow("Prozent im Text fehlt") << "%\\%%"
                                           << "50 Rabatt" << bs << false;
    QTest::newRow("Escape verdoppelt") << "a\\\\b"
                                       << "a\\b" << bs << true;
    QTest::newRow("anderes Escape") << "100!%"
                                    << "100%"
                                    << "!" << true;
    QTest::newRow("Escape ohne Wirkung bleibt Platzhalter") << "a_c"
                                                            << "abc" << bs << true;
    QTest::newRow("ASCII-Muster, Umlaut im Wert") << "%RGER"
                                                  << "Ärger" << ohne << true;
    QTest::newRow("ASCII-Muster, Umlaut im Wert enthalten") << "%ÄR%"
                                                            << "Mit Ärger" << ohne << true;
    QTest::newRow("Umlaut nicht gleich") << "%a%"
                                         << "Ä" << ohne << false;
}

void TstLike::muster() {
    QFETCH(QString, muster);
    QFETCH(QString, wert);
    QFETCH(QString, escape);
    QFETCH(bool, treffer);
    const QString sql = escape.isEmpty() ? QStringLiteral("SELECT :wert LIKE :muster")
                                         : QStringLiteral("SELECT :wert LIKE :muster ESCAPE :e");
    SqlErgebnis<TSqlAnweisung> a = db_->vorbereiten(sql);
    QVERIFY(a.ok());
    QVERIFY(a.value().binden(QStringLiteral("wert"), wert).ok());
    QVERIFY(a.value().binden(QStringLiteral("muster"), muster).ok());
    if (!escape.isEmpty())
        QVERIFY(a.value().binden(QStringLiteral("e"), escape).ok());
    const SqlErgebnis<bool> s = a.value().schritt();
    QVERIFY2(s.ok(), qPrintable(s.message()));
    QCOMPARE(a.value().zahl(0) != 0, treffer);
    // The C++ side that the catalog code calls agrees with the statement.
    QCOMPARE(LikeTrifft(muster, wert, escape.isEmpty() ? std::nullopt : std::optional(escape[0])),
             treffer);
}

// A pattern that changes from row to row is read anew for each, and a number
// is compared as its text.
void TstLike::musterJeZeile() {
    QVERIFY(db_->ausfuehren(QStringLiteral("CREATE TABLE t (Wert, Muster Text)")).ok());
    QVERIFY(db_->ausfuehren(QStringLiteral("INSERT INTO t VALUES ('Brief.txt', '%.TXT'), "
                                           "('Brief.txt', '%.doc'), ('Rechnung', 'rech%'), "
                                           "('Rechnung', 'brief%'), (1234, '%23%'), "
                                           "(1234, '%32%'), ('Äpfel', 'ä%'), ('Äpfel', 'a%')"))
                .ok());
    SqlErgebnis<TSqlAnweisung> a = db_->vorbereiten(
        QStringLiteral("SELECT group_concat(rowid) FROM t WHERE Wert LIKE Muster"));
    QVERIFY(a.ok());
    QVERIFY(a.value().schritt().value());
    QCOMPARE(a.value().text(0), QStringLiteral("1,3,5,7"));
}

void TstLike::nullTrifftNie() {
    QVERIFY(db_->ausfuehren(QStringLiteral("CREATE TABLE t (Name Text)")).ok());
    QVERIFY(db_->ausfuehren(QStringLiteral("INSERT INTO t VALUES ('a'), (NULL), ('')")).ok());
    const auto anzahl = [&](const QString& sql) {
        SqlErgebnis<TSqlAnweisung> a = db_->vorbereiten(sql);
        return a.ok() && a.value().schritt().value() ? a.value().zahl(0) : -1;
    };
    QCOMPARE(anzahl(QStringLiteral("SELECT COUNT(*) FROM t WHERE Name LIKE '%'")), 2);
    QCOMPARE(anzahl(QStringLiteral("SELECT COUNT(*) FROM t WHERE Name NOT LIKE 'a'")), 1);
    QCOMPARE(anzahl(QStringLiteral("SELECT COUNT(*) FROM t WHERE Name LIKE '%' ESCAPE '!'")), 2);
    QCOMPARE(anzahl(QStringLiteral("SELECT COUNT(*) FROM t WHERE 'a' LIKE NULL")), 0);
}

void TstLike::escapeMussEinZeichenSein() {
    const SqlErgebnis<void> e = db_->ausfuehren(QStringLiteral("SELECT 'a' LIKE 'a' ESCAPE '!!'"));
    QVERIFY(!e.ok());
    QVERIFY(e.message().contains(QStringLiteral("ESCAPE")));
}

QTEST_GUILESS_MAIN(TstLike)
#include "tst_like.moc"
