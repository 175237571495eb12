#include "catalog/fehlerreaktion.h"
#include "core/enginestate.h"
#include "joblang/anfrage.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"

#include <QtTest>

#include <memory>

using Answer = platform::DialogPort::Answer;

class TstFehlerreaktion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { umgebung_ = std::make_unique<TestUmgebung>(); }
    void cleanup() { umgebung_.reset(); }
    void reaktionAufFehler_data();
    void reaktionAufFehler();

private:
    std::unique_ptr<TestUmgebung> umgebung_;
};

void TstFehlerreaktion::reaktionAufFehler_data() {
    QTest::addColumn<int>("politik"); // TFehlerreaktion
    QTest::addColumn<int>("vorher");
    QTest::addColumn<bool>("more");
    QTest::addColumn<int>("antwort"); // -1: no question expected
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QString>("logzeile");
    const int keine = -1;
    const int A = int(TFehlerreaktion::Abbrechen);
    const int F = int(TFehlerreaktion::Anfragen);
    const int W = int(TFehlerreaktion::Fortsetzen);
    QTest::newRow("Abbrechen") << A << 0 << true << keine << true
                               << "Abbruch eingeleitet wegen Fehler";
    QTest::newRow("Fortsetzen") << W << 0 << true << keine << false << "";
    QTest::newRow("Fortsetzen ueber Maximum")
        << W << 6 << true << keine << true << "Fehlermaximum 6 überschritten. Abbruch eingeleitet.";
    QTest::newRow("Anfragen Ja") << F << 0 << true << int(Answer::Yes) << true
                                 << "Anwender wählt in ReaktionAufFehler Abbruch";
    QTest::newRow("Anfragen Nein") << F << 0 << true << int(Answer::No) << false << "";
    QTest::newRow("Anfragen letzte Datei") << F << 0 << false << keine << true << "";
}

void TstFehlerreaktion::reaktionAufFehler() {
    QFETCH(int, politik);
    QFETCH(int, vorher);
    QFETCH(bool, more);
    QFETCH(int, antwort);
    QFETCH(bool, stop);
    QFETCH(QString, logzeile);
    TEngineState& s = umgebung_->state();
    FehlerreaktionSetzen(s, TFehlerreaktion(politik));
    s.Einstellungen.FehlerMaximum = 6;
    if (antwort >= 0)
        umgebung_->dialog().answer(Answer(antwort));
    int anzahl = vorher;
    bool gestoppt = false;
    ReaktionAufFehler(s, anzahl, more, gestoppt, QStringLiteral("a.txt nicht kopiert"));
    QCOMPARE(anzahl, vorher + 1);
    QCOMPARE(gestoppt, stop);
    QCOMPARE(umgebung_->dialog().pendingAnswers(), 0);
    if (antwort >= 0)
        QCOMPARE(umgebung_->dialog().questions.first().text,
                 QStringLiteral("Fehlschlag mit\r\n\r\n\"a.txt nicht kopiert\".\r\n\r\nWeitere "
                                "Ausführung abbrechen?"));
    if (vorher >= 6)
        QCOMPARE(umgebung_->dialog().texts(),
                 QStringList(QStringLiteral("Das Fehlermaximum 6 wurde überschritten.\r\nDeswegen "
                                            "wird die weitere Ausführung abgebrochen.")));
    if (!logzeile.isEmpty())
        QVERIFY(geloggt(s, logzeile));
}

QTEST_GUILESS_MAIN(TstFehlerreaktion)
#include "tst_fehlerreaktion.moc"
