#include "core/enginestate.h"
#include "core/programmversion.h"
#include "joblang/jobzeilen.h"
#include "joblang/kennung.h"
#include "joblang/umschaltzeilen.h"
#include "support/logpruefung.h"
#include "support/testdrives.h"

#include <QTest>

// The job lines "specfrom" and "specis" on a small fixture: folders on T:
// holding the file the program reads the value from.
class TstKennung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holen_data();
    void holen();
    void setzen_data();
    void setzen();
    void fehlerGehenAnDieFehlerpolitik();
};

void TstKennung::holen_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("wert"); // "=alt": the old value stays
    QTest::addColumn<QString>("logzeile");
    QTest::newRow("ordner") << "T:\\gut\\" << true << "Woche 12"
                            << "Specifyer gesetzt auf Woche 12";
    QTest::newRow("programm") << " * " << true << FileVersion() << "";
    QTest::newRow("datei ohne version") << "T:\\gut\\SicherhofSpec.txt" << false << ""
                                        << "GetSpec: Datei T:\\gut\\SicherhofSpec.txt hat keine "
                                           "Versionsangabe";
    QTest::newRow("datei fehlt") << "T:\\fehlt.exe" << false << ""
                                 << "GetSpec: Datei T:\\fehlt.exe nicht gefunden";
    QTest::newRow("ordner ohne datei") << "T:\\leer\\" << false << ""
                                       << "GetSpec: Datei SicherhofSpec.txt nicht gefunden";
    QTest::newRow("leere datei") << "T:\\nichts\\" << false << "=alt"
                                 << "GetSpec: Specifyer aus T:\\nichts\\SicherhofSpec.txt nicht "
                                    "setzbar";
    // The value becomes part of destination paths.
    QTest::newRow("übergeordneter ordner") << "T:\\punkte\\" << false << "=alt"
                                           << "GetSpec: Specifyer aus "
                                              "T:\\punkte\\SicherhofSpec.txt nicht setzbar";
    QTest::newRow("pfadtrenner") << "T:\\pfad\\" << false << "=alt"
                                 << "";
    QTest::newRow("doppelpunkt") << "T:\\laufwerk\\" << false << "=alt"
                                 << "";
    QTest::newRow("ohne argument") << "  " << false << "=alt"
                                   << "Argument bei SpecFrom fehlt";
}

void TstKennung::holen() {
    QFETCH(QString, argument);
    QFETCH(bool, ok);
    QFETCH(QString, wert);
    QFETCH(QString, logzeile);
    TestDrives d;
    d.add('T');
    d.apply();
    const struct {
        const char* pfad;
        QByteArray inhalt;
    } dateien[] = {
        {"T:\\gut\\SicherhofSpec.txt", "  Woche 12 \r\nzweite Zeile\r\n"},
        {"T:\\nichts\\SicherhofSpec.txt", ""},
        {"T:\\punkte\\SicherhofSpec.txt", "..\r\n"},
        {"T:\\pfad\\SicherhofSpec.txt", "a\\b\r\n"},
        {"T:\\laufwerk\\SicherhofSpec.txt", "c:x\r\n"},
        {"T:\\leer\\andere.txt", "x"},
    };
    for (const auto& f : dateien)
        QVERIFY(!d.writeFile(QString::fromUtf8(f.pfad), f.inhalt).isEmpty());

    TEngineState state;
    state.Log.SetLogLevel(10);
    state.Specifyer = QStringLiteral("alt");
    QCOMPARE(SpecifyerHolen(state, argument), ok);
    QCOMPARE(state.Specifyer, wert == u"=alt" ? QStringLiteral("alt") : wert);
    if (!logzeile.isEmpty())
        QVERIFY2(geloggt(state, logzeile), qPrintable(state.Log.Sitzungslog.join(u'\n')));
}

void TstKennung::setzen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("logzeile");
    QTest::newRow("text") << " Büro 2 " << true << "Büro 2"
                          << "Specifyer gesetzt auf Büro 2";
    QTest::newRow("leer setzt zurück") << "" << true << ""
                                       << "Specifyer wurde zurückgesetzt";
    for (const char* falsch : {".", "..", "a\\b", "a/b", "c:", "a*", "wer?", "x|y", "\"z\"", "<a>"})
        QTest::addRow("falsch %s", falsch) << falsch << false << "alt"
                                           << "Falsches Argument bei SpecIs";
    QTest::newRow("steuerzeichen") << "a\tb" << false << "alt"
                                   << "Falsches Argument bei SpecIs";
    QTest::newRow("punkte im namen") << "v1.2..3" << true << "v1.2..3"
                                     << "";
}

void TstKennung::setzen() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, wert);
    QFETCH(QString, logzeile);
    TEngineState state;
    state.Log.SetLogLevel(10);
    state.Specifyer = QStringLiteral("alt");
    QCOMPARE(SpecifyerSetzen(state, text), ok);
    QCOMPARE(state.Specifyer, wert);
    if (!logzeile.isEmpty())
        QVERIFY(geloggt(state, logzeile));
}

void TstKennung::fehlerGehenAnDieFehlerpolitik() {
    TEngineState state;
    state.Batchmode = true;
    for (const QString& zeile : {QStringLiteral("si a/b"), QStringLiteral("sf x:\\nirgends\\")}) {
        const TJobZeilenart art = FJobZeilenart(state, zeile.trimmed());
        QVERIFY(OptionszeileAusfuehren(state, zeile, art, 1));
    }
    QCOMPARE(state.FehlerAnzahl, 2u);
    QVERIFY(geloggt(state, QStringLiteral("Abbruch. Ursache: Fehler mit SpecIs.")));
    QVERIFY(geloggt(state, QStringLiteral("Abbruch. Ursache: Fehler mit SpecFrom.")));

    QVERIFY(OptionszeileAusfuehren(state, QStringLiteral("SpecIs Urlaub"),
                                   FJobZeilenart(state, QStringLiteral("specis urlaub")), 2));
    QCOMPARE(state.Specifyer, QStringLiteral("Urlaub"));
    QCOMPARE(state.FehlerAnzahl, 2u);
}

QTEST_GUILESS_MAIN(TstKennung)
#include "tst_kennung.moc"
