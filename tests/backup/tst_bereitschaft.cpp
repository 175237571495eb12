#include "backup/bereitschaft.h"
#include "core/enginestate.h"
#include "support/haengendeprobe.h"
#include "support/logpruefung.h"
#include "support/testdrives.h"

#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

TDatentraegerprobe haengend(const std::shared_ptr<THaengendeProbe>& p) {
    return [p](const QString&) { return p->haengen(); };
}

bool wartezeileDa(const TEngineState& state) {
    for (const QString& m : state.Log.Meldungen)
        if (m.contains(QStringLiteral("Warte auf Speichermedium")))
            return true;
    return false;
}

} // namespace

class TstBereitschaft : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDrives> drives_;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { drives_.reset(); }
    void quelleBereit_data();
    void quelleBereit();
    void zielBereit_data();
    void zielBereit();
    void haengendeProbeEndetNachGrenze();
    void stoppknopfBeendetWarten();
};

void TstBereitschaft::initTestCase() {
    drives_ = std::make_unique<TestDrives>();
    drives_->add('T');
    drives_->add('F', QStringLiteral("STICK"), QStringLiteral("FAT32"),
                 QStringLiteral("wechselbar|ordner"));
    drives_->addMissing('M');
    // A stick's mount folder with nothing mounted, with a file in it all the same.
    drives_->add('G', QStringLiteral("STICK"), {}, QStringLiteral("wechselbar"));
    drives_->apply();
    drives_->writeFile(QStringLiteral("G:\\Daten\\a.txt"), "a");
    drives_->writeFile(QStringLiteral("T:\\Daten\\a.txt"), "a");
    drives_->writeFile(QStringLiteral("T:\\Daten\\Unter\\b.txt"), "b");
}

void TstBereitschaft::quelleBereit_data() {
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("erwartet");

    QTest::newRow("Ordner") << "T:\\Daten"
                            << "" << true;
    QTest::newRow("Laufwerk") << "T:"
                              << "" << true;
    QTest::newRow("Ordner fehlt") << "T:\\Fehlt"
                                  << "" << false;
    QTest::newRow("Laufwerk fehlt") << "M:\\Daten"
                                    << "" << false;
    QTest::newRow("Datei") << "T:\\Daten\\"
                           << "a.txt" << true;
    QTest::newRow("Datei fehlt") << "T:\\Daten\\"
                                 << "x.txt" << false;
    QTest::newRow("Name ist ein Ordner") << "T:\\Daten\\"
                                         << "Unter" << false;
    QTest::newRow("Stick ohne Datentraeger") << "G:\\Daten"
                                             << "" << false;
    QTest::newRow("Datei auf Stick ohne Datentraeger") << "G:\\Daten\\"
                                                       << "a.txt" << false;
}

void TstBereitschaft::quelleBereit() {
    QFETCH(QString, ordner);
    QFETCH(QString, name);
    QFETCH(bool, erwartet);
    TEngineState state;
    QCOMPARE(QuelleBereit(state, ordner, name), erwartet);
    QCOMPARE(geloggt(state, QStringLiteral("Quelle \"") + ordner + name +
                                QStringLiteral("\" nicht bereit")),
             !erwartet);
}

void TstBereitschaft::zielBereit_data() {
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<bool>("erwartet");
    QTest::addColumn<bool>("geprueft"); // the volume was probed at all
    QTest::addColumn<QString>("logzeile");

    QTest::newRow("vorhanden") << "T:\\Sicherung" << true << true
                               << "SiHofThread: DiskResult:= True";
    QTest::newRow("Ordner fehlt noch") << "F:\\Neu\\Ordner" << true << true << "";
    QTest::newRow("Laufwerk fehlt")
        << "M:\\Sicherung" << false << true << "SiHofThread: DiskResult:= False";
    QTest::newRow("unbekanntes Laufwerk")
        << "Q:\\Sicherung" << false << true << "SiHofThread: DiskResult:= False";
    QTest::newRow("Stick ohne Datentraeger")
        << "G:\\Sicherung" << false << true
        << "Datenträger von \"G:\\Sicherung\" nicht bereit; Das Gerät ist nicht bereit.";
    QTest::newRow("Blindziel") << "\\\\" << true << false << "";
    // The label was not found when the line was replaced: no blind destination.
    QTest::newRow("Datenträger fehlt")
        << "\\\\\\SICHERUNG\\Woche" << false << false
        << "Datenträger \"SICHERUNG\" nicht gefunden; Ziel \"\\\\\\SICHERUNG\\Woche\" nicht bereit";
    QTest::newRow("Datenträger fehlt, Wurzel") << "\\\\\\SICHERUNG" << false << false << "";
}

void TstBereitschaft::zielBereit() {
    QFETCH(QString, ziel);
    QFETCH(bool, erwartet);
    QFETCH(bool, geprueft);
    QFETCH(QString, logzeile);
    TEngineState state;
    state.Log.Meldungen << QStringLiteral(" davor");

    QCOMPARE(ZielBereit(state, ziel), erwartet);
    if (!logzeile.isEmpty())
        QVERIFY2(geloggt(state, logzeile), qPrintable(state.Log.Sitzungslog.join('\n')));
    QCOMPARE(geloggt(state, QStringLiteral("GetDiskName: ") + ziel), geprueft);
    // Every probe here answers at once: no line may claim it timed out.
    QVERIFY(!geloggt(state, QStringLiteral("antwortet nicht; Wartezeit abgelaufen")));
    QCOMPARE(state.Log.Meldungen, QStringList{QStringLiteral(" davor")});
}

// A dead network mount: the probe never answers, the job does not wait for it.
void TstBereitschaft::haengendeProbeEndetNachGrenze() {
    auto probe = std::make_shared<THaengendeProbe>();
    TEngineState state;
    state.ZielBereitWartezeitMs = 200;

    QVERIFY(!ZielBereit(state, QStringLiteral("T:\\Sicherung"), haengend(probe)));
    QVERIFY(!probe->beendet); // returned while the probe still hangs
    QCOMPARE(probe->aufrufe.load(), 1);
    QVERIFY(geloggt(
        state,
        QStringLiteral("Speichermedium T:\\Sicherung antwortet nicht; Wartezeit abgelaufen")));
    QVERIFY(!wartezeileDa(state));
    probe->freigeben();
    QTRY_VERIFY(probe->beendet); // it ends on its own and reports into nothing
}

void TstBereitschaft::stoppknopfBeendetWarten() {
    auto probe = std::make_shared<THaengendeProbe>();
    TEngineState state;
    state.ZielBereitWartezeitMs = 30 * 1000; // only a broken stop button waits this long
    // The stop button is pressed while the wait processes window messages.
    QTimer knopf;
    knopf.setInterval(0);
    connect(&knopf, &QTimer::timeout, this, [&] {
        if (wartezeileDa(state)) {
            state.LoopStopFlag = true;
            knopf.stop();
        }
    });
    knopf.start();

    QVERIFY(!ZielBereit(state, QStringLiteral("T:\\Sicherung"), haengend(probe)));
    QVERIFY(state.LoopStopFlag);
    QVERIFY(!probe->beendet);
    QVERIFY(geloggt(state, QStringLiteral("Warten auf Speichermedium T:\\Sicherung abgebrochen")));
    QVERIFY(!wartezeileDa(state));
    probe->freigeben();
    QTRY_VERIFY(probe->beendet);
}

QTEST_GUILESS_MAIN(TstBereitschaft)
#include "tst_bereitschaft.moc"
