#include "backup/zielbenennung.h"
#include "core/enginestate.h"

#include <QTemporaryFile>
#include <QtTest>

class TstZielbenennung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sourceBaseTrennen_data();
    void sourceBaseTrennen();
    void expandDestibase_data();
    void expandDestibase();
    void expandDestibaseMitWertenDesLaufs();
};

void TstZielbenennung::sourceBaseTrennen_data() {
    QTest::addColumn<QString>("quelle");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("maske");
    QTest::addColumn<QString>("fehler");

    QTest::newRow("Ordner") << "C:\\Daten"
                            << "C:\\Daten"
                            << "\\*.*"
                            << "";
    QTest::newRow("Laufwerk") << "C:"
                              << "C:"
                              << "\\*.*"
                              << "";
    QTest::newRow("Maske") << "C:\\Daten\\*.TXT"
                           << "C:\\Daten"
                           << "\\*.txt"
                           << "";
    QTest::newRow("Fragezeichen") << "C:\\Daten\\Bericht??.Doc"
                                  << "C:\\Daten"
                                  << "\\bericht??.doc"
                                  << "";
    QTest::newRow("Maske an der Wurzel") << "C:\\*.*"
                                         << "C:"
                                         << "\\*.*"
                                         << "";
    QTest::newRow("Umlaute") << "C:\\Ä\\ÜBER*.TXT"
                             << "C:\\Ä"
                             << "\\über*.txt"
                             << "";
    QTest::newRow("ohne Backslash") << "*.txt"
                                    << "*.txt"
                                    << "\\*.*"
                                    << "";
    QTest::newRow("Stern im Ordner") << "C:\\Da*\\x.txt"
                                     << "C:\\Da*\\x.txt"
                                     << "\\*.*"
                                     << "Falsche Quellangabe \"C:\\Da*\\x.txt\"";
    QTest::newRow("Fragezeichen im Ordner") << "C:\\D?\\*.txt"
                                            << "C:\\D?\\*.txt"
                                            << "\\*.*"
                                            << "Falsche Quellangabe \"C:\\D?\\*.txt\"";
    QTest::newRow("lange Maske") << "C:\\a\\*" + QString(300, u'b') << "C:\\a"
                                 << "\\*" + QString(253, u'b') << "";
}

void TstZielbenennung::sourceBaseTrennen() {
    QFETCH(QString, quelle);
    QFETCH(QString, base);
    QFETCH(QString, maske);
    QFETCH(QString, fehler);
    QString b = quelle, m = QStringLiteral("alt"), f = QStringLiteral("alt");
    SourceBaseTrennen(b, m, f);
    QCOMPARE(b, base);
    QCOMPARE(m, maske);
    QCOMPARE(f, fehler);
}

void TstZielbenennung::expandDestibase_data() {
    QTest::addColumn<QDateTime>("zeit");
    QTest::addColumn<QString>("specifyer");
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<QString>("erwartet");

    const QDateTime nikolaus(QDate(2026, 12, 5), QTime(7, 44, 13));
    const struct {
        const char* name;
        const char* ziel;
        const char* erwartet;
    } muster[] = {
        {"******", "D:\\Sich\\******", "D:\\Sich\\Zeitpunkt 2026\\12\\05\\07\\44"},
        {"*****", "D:\\Sich\\*****", "D:\\Sich\\Zeitpunkt 2026\\12\\05\\07"},
        {"****", "D:\\Sich\\****", "D:\\Sich\\Datum 2026\\12\\05"},
        {"***", "D:\\Sich\\***", "D:\\Sich\\Monat 12 (2026)"},
        {"**", "D:\\Sich\\**", "D:\\Sich\\Jahr 2026"},
        {"*", "D:\\Sich\\*", "D:\\Sich\\2026Kw49"},
        {"?7", "D:\\Sich\\?7", "D:\\Sich\\2024-02-29 2359"},
        {"?6", "D:\\Sich\\Build ?6", "D:\\Sich\\Build 815"},
        {"?5", "D:\\Sich\\?5", "D:\\Sich\\2026-12-05 07.44"},
        {"?4", "D:\\Sich\\?4", "D:\\Sich\\2026-12-05 07"},
        {"?3", "D:\\Sich\\?3", "D:\\Sich\\2026-12-05"},
        {"?2", "D:\\Sich\\?2", "D:\\Sich\\2026-12"},
        {"?1", "D:\\Sich\\?1", "D:\\Sich\\2026"},
        {"??????", "D:\\Sich\\??????", "D:\\Sich\\Zeitpunkt 2026 12 05 07 44"},
        {"?????", "D:\\Sich\\?????", "D:\\Sich\\Zeitpunkt 2026 12 05 07"},
        {"????", "D:\\Sich\\????", "D:\\Sich\\Datum 2026 12 05"},
        {"???", "D:\\Sich\\???", "D:\\Sich\\Monat 12 (26)"},
        {"??", "D:\\Sich\\??", "D:\\Sich\\Jahr 26"},
        {"? ohne Specifyer", "D:\\Sich\\?", "D:\\Sich\\DefSpec"},
        // one pattern per destination, the first in the order wins
        {"nur das erste Muster", "D:\\Sich\\** \\?", "D:\\Sich\\Jahr 2026 \\?"},
        {"Stern vor Fragezeichen", "D:\\?3\\*", "D:\\?3\\2026Kw49"},
        {"nur das erste Vorkommen", "D:\\**\\**", "D:\\Jahr 2026\\**"},
        {"ohne Muster", "D:\\Sicherung", "D:\\Sicherung"},
    };
    for (const auto& m : muster)
        QTest::newRow(m.name) << nikolaus << QString() << QString::fromUtf8(m.ziel)
                              << QString::fromUtf8(m.erwartet);

    QTest::newRow("? mit Specifyer") << nikolaus << "Woche"
                                     << "D:\\Sich\\?"
                                     << "D:\\Sich\\Woche";
    // The week has its ISO year: the days around New Year stay in one folder.
    const struct {
        const char* name;
        QDate tag;
        const char* woche;
    } wochen[] = {
        {"29.12.2025 ist Woche 1 von 2026", QDate(2025, 12, 29), "2026Kw01"},
        {"1.1.2026", QDate(2026, 1, 1), "2026Kw01"},
        {"31.12.2026 ist Woche 53", QDate(2026, 12, 31), "2026Kw53"},
        {"1.1.2027 ist Woche 53 von 2026", QDate(2027, 1, 1), "2026Kw53"},
        {"4.1.2027", QDate(2027, 1, 4), "2027Kw01"},
        {"1.1.2021 ist Woche 53 von 2020", QDate(2021, 1, 1), "2020Kw53"},
    };
    for (const auto& w : wochen)
        QTest::newRow(w.name) << QDateTime(w.tag, QTime(12, 0)) << QString() << "D:\\*"
                              << QStringLiteral("D:\\") + QString::fromLatin1(w.woche);
    QTest::newRow("Jahreswechsel Jahr")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59)) << QString() << "D:\\**"
        << "D:\\Jahr 2026";
    QTest::newRow("Jahreswechsel Zeitpunkt")
        << QDateTime(QDate(2027, 1, 1), QTime(0, 0)) << QString() << "D:\\******"
        << "D:\\Zeitpunkt 2027\\01\\01\\00\\00";
}

void TstZielbenennung::expandDestibase() {
    QFETCH(QDateTime, zeit);
    QFETCH(QString, specifyer);
    QFETCH(QString, ziel);
    QFETCH(QString, erwartet);
    TZielwerte werte;
    werte.zeitpunkt = zeit;
    werte.specifyer = specifyer;
    werte.programmDatum = QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58));
    werte.programmVersion = QStringLiteral("1.2.3.815");
    ExpandDestibase(ziel, werte);
    QCOMPARE(ziel, erwartet);
}

void TstZielbenennung::expandDestibaseMitWertenDesLaufs() {
    QTemporaryFile programm;
    QVERIFY(programm.open());
    const QDateTime geaendert(QDate(2025, 3, 4), QTime(5, 6, 7));
    QVERIFY(programm.setFileTime(geaendert, QFileDevice::FileModificationTime));
    TEngineState state;
    state.ProgrammDatei = programm.fileName();
    state.DurchgangStartzeit = QDateTime(QDate(2026, 12, 5), QTime(7, 44));

    QString ziel = QStringLiteral("D:\\Sich\\***");
    ExpandDestibase(state, ziel);
    QCOMPARE(ziel, QStringLiteral("D:\\Sich\\Monat 12 (2026)"));
    ziel = QStringLiteral("D:\\Sich\\?");
    ExpandDestibase(state, ziel);
    QCOMPARE(ziel, QStringLiteral("D:\\Sich\\DefSpec"));
    state.Specifyer = QStringLiteral("Abend");
    ziel = QStringLiteral("D:\\Sich\\?");
    ExpandDestibase(state, ziel);
    QCOMPARE(ziel, QStringLiteral("D:\\Sich\\Abend"));
    ziel = QStringLiteral("D:\\Sich\\?7");
    ExpandDestibase(state, ziel);
    QCOMPARE(ziel, QStringLiteral("D:\\Sich\\2025-03-04 0506"));
}

QTEST_GUILESS_MAIN(TstZielbenennung)
#include "tst_zielbenennung.moc"
