#include "files/textfunktionen.h"

#include <QtTest>

// The text helpers are called with one name and arguments of one shape each,
// so one table per family keeps the cases side by side.
class TstTextfunktionen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void positionen_data();
    void positionen();
    void startEnde_data();
    void startEnde();
    void teilString_data();
    void teilString();
    void textErsetzen_data();
    void textErsetzen();
    void zahlen_data();
    void zahlen();
    void fuellenUndPurge();
    void zeitstring();
};

// Which helper a row of the position table calls.
enum class Position { LastBackslash, Lastpos, Vorkommen };
Q_DECLARE_METATYPE(Position)

void TstTextfunktionen::positionen_data() {
    QTest::addColumn<Position>("funktion");
    QTest::addColumn<QString>("muster");
    QTest::addColumn<QString>("s");
    QTest::addColumn<int>("erwartet");

    QTest::newRow("LastBackslash") << Position::LastBackslash << ""
                                   << "C:\\a\\b.txt" << 5;
    QTest::newRow("LastBackslash ohne") << Position::LastBackslash << ""
                                        << "abc" << 0;
    QTest::newRow("lastpos") << Position::Lastpos << "ab"
                             << "abcab" << 4;
    QTest::newRow("lastpos Groß/klein zählt") << Position::Lastpos << "AB"
                                              << "abcab" << 0;
    QTest::newRow("lastpos leeres Muster") << Position::Lastpos << ""
                                           << "abc" << 0;
    QTest::newRow("Vorkommen überlappend") << Position::Vorkommen << "aa"
                                           << "aaaa" << 3;
    QTest::newRow("Vorkommen ohne Groß/klein") << Position::Vorkommen << "Ä"
                                               << "äÄä" << 3;
    QTest::newRow("Vorkommen leeres Muster") << Position::Vorkommen << ""
                                             << "abc" << 0;
    QTest::newRow("Vorkommen leerer Text") << Position::Vorkommen << "a"
                                           << "" << 0;
    QTest::newRow("Vorkommen Muster länger") << Position::Vorkommen << "abcd"
                                             << "abc" << 0;
}

void TstTextfunktionen::positionen() {
    QFETCH(Position, funktion);
    QFETCH(QString, muster);
    QFETCH(QString, s);
    QFETCH(int, erwartet);
    switch (funktion) {
    case Position::LastBackslash:
        QCOMPARE(LastBackslash(s), erwartet);
        break;
    case Position::Lastpos:
        QCOMPARE(lastpos(muster, s), erwartet);
        break;
    case Position::Vorkommen:
        QCOMPARE(Vorkommen(muster, s), erwartet);
        break;
    }
}

void TstTextfunktionen::startEnde_data() {
    QTest::addColumn<QString>("muster");
    QTest::addColumn<QString>("s");
    QTest::addColumn<bool>("startet");
    QTest::addColumn<bool>("endet");

    QTest::newRow("gleich") << "abc"
                            << "abc" << true << false; // equal does not end
    QTest::newRow("Ende") << "bc"
                          << "abc" << false << true;
    QTest::newRow("Anfang") << "ab"
                            << "abc" << true << false;
    QTest::newRow("leeres Muster") << ""
                                   << "abc" << false << true;
    QTest::newRow("Groß/klein zählt") << "AB"
                                      << "abc" << false << false;
    QTest::newRow("länger als s") << "abcd"
                                  << "abc" << false << false;
}

void TstTextfunktionen::startEnde() {
    QFETCH(QString, muster);
    QFETCH(QString, s);
    QFETCH(bool, startet);
    QFETCH(bool, endet);
    QCOMPARE(StringStartetMit(muster, s), startet);
    QCOMPARE(StringEndetMit(muster, s), endet);
}

void TstTextfunktionen::teilString_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("trenner");
    QTest::addColumn<QString>("teil");
    QTest::addColumn<QString>("rest");

    QTest::newRow("erster Trenner") << "a;b;c"
                                    << ";"
                                    << "a"
                                    << "b;c";
    QTest::newRow("mehrzeichiger Trenner") << "a;;b"
                                           << ";;"
                                           << "a"
                                           << "b";
    QTest::newRow("ohne Trenner") << "abc"
                                  << ";"
                                  << "abc"
                                  << "";
    QTest::newRow("leer") << ""
                          << ";"
                          << ""
                          << "";
    QTest::newRow("Trenner vorn") << ";b"
                                  << ";"
                                  << ""
                                  << "b";
}

void TstTextfunktionen::teilString() {
    QFETCH(QString, s);
    QFETCH(QString, trenner);
    QFETCH(QString, teil);
    QFETCH(QString, rest);
    QString a = s;
    QCOMPARE(FTeilString(a, trenner), teil);
    QCOMPARE(a, rest);
    QString b = s;
    QCOMPARE(StringTeil(b, trenner), teil);
    QCOMPARE(b, rest);
}

void TstTextfunktionen::textErsetzen_data() {
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("jede Schreibweise") << ":ar:x\\:AR:y"
                                       << ":Ar:"
                                       << "d:\\a\\"
                                       << "d:\\a\\x\\d:\\a\\y";
    QTest::newRow("leerer Wert") << "a:V:b"
                                 << ":v:"
                                 << ""
                                 << "ab";
    QTest::newRow("leerer Text") << ""
                                 << ":v:"
                                 << "x"
                                 << "";
    QTest::newRow("ohne Token") << "abc"
                                << ":v:"
                                << "x"
                                << "abc";
    // A value holding its own token is inserted once; the replacement ends.
    QTest::newRow("Wert enthält Token") << ":v:-:v:"
                                        << ":v:"
                                        << "[:V:]"
                                        << "[:V:]-[:V:]";
    QTest::newRow("Wert ist Token") << ":v:"
                                    << ":v:"
                                    << ":v:"
                                    << ":v:";
}

void TstTextfunktionen::textErsetzen() {
    QFETCH(QString, s);
    QFETCH(QString, token);
    QFETCH(QString, wert);
    QFETCH(QString, erwartet);
    TextErsetzen(s, token, wert);
    QCOMPARE(s, erwartet);
}

void TstTextfunktionen::zahlen_data() {
    QTest::addColumn<qint64>("zahl");
    QTest::addColumn<QString>("text");

    QTest::newRow("Millionen") << qint64(1234567) << "1.234.567";
    QTest::newRow("klein") << qint64(12) << "12";
    QTest::newRow("negativ") << qint64(-1234) << "-1.234";
    QTest::newRow("über 32 Bit") << qint64(4294967297) << "4.294.967.297";
}

void TstTextfunktionen::zahlen() {
    QFETCH(qint64, zahl);
    QFETCH(QString, text);
    QCOMPARE(IntToStrEx(zahl), text);
    QCOMPARE(Int64ToStrEx(zahl), text);
    QCOMPARE(StrToIntDefEx(text, -7), zahl);
    QCOMPARE(StrToIntDefEx(QStringLiteral("12a"), -7), qint64(-7));
}

void TstTextfunktionen::fuellenUndPurge() {
    QString s = QStringLiteral("7");
    FillString(s, u'0', 3);
    QCOMPARE(s, QStringLiteral("007"));
    FillString(s, u'0', 2);
    QCOMPARE(s, QStringLiteral("007"));
    QString p = QStringLiteral("1.234.567");
    Purge(p, u'.');
    QCOMPARE(p, QStringLiteral("1234567"));
}

void TstTextfunktionen::zeitstring() {
    const QDateTime t(QDate(2026, 3, 5), QTime(7, 8, 9, 45));
    QCOMPARE(Zeitstring(t, false), QStringLiteral("260305-0708-09045"));
    QCOMPARE(Zeitstring(t, true), QStringLiteral("260305070809045"));
}

QTEST_GUILESS_MAIN(TstTextfunktionen)
#include "tst_textfunktionen.moc"
