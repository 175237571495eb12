#include "platform/environment.h"
#include "platform/volumes.h"
#include "support/baum.h"
#include "support/envguard.h"
#include "support/programmumgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <unistd.h>

// The real program where a batch pass must not lose what it was to keep:
// a drive without its medium, deletions into a trash that is not there yet,
// a stop by a signal.

namespace {

void dateien(Programm& programm, const QString& ordner, int anzahl, const QByteArray& inhalt) {
    for (int i = 0; i < anzahl; ++i)
        programm.drives().writeFile(ordner + QStringLiteral("\\Datei%1.txt").arg(i),
                                    inhalt + QByteArray::number(i));
}

void steuerdatei(Programm& programm, const QByteArray& zeilen) {
    programm.drives().writeFile(QStringLiteral("T:\\DsdFolder\\Woche.dsd"), zeilen);
}

} // namespace

class TestProgrammschutz : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void laufwerkOhneMedium_data();
    void laufwerkOhneMedium();
    void leereQuelleLoeschtNichts();
    void loeschgrenzeUnbeaufsichtigt();
    void papierkorbOhneDatenordner();
    void signalBeendetGeordnet_data();
    void signalBeendetGeordnet();
};

void TestProgrammschutz::laufwerkOhneMedium_data() {
    QTest::addColumn<QByteArray>("jobs");
    QTest::addColumn<QByteArray>("marke"); // label marker on G:; null: none (stick not mounted)
    QTest::addColumn<int>("status");

    const QByteArray spiegeln("spiegeln\r\nG:\\ > T:\\Z\\\r\n");
    const QByteArray verlagern("verlagern\r\nT:\\Q\\ > G:\\Archiv\\\r\n");
    QTest::newRow("Spiegeln vom leeren Einhaengeordner") << spiegeln << QByteArray() << 3;
    QTest::newRow("Spiegeln von einem anderen Stick") << spiegeln << QByteArray("ANDERS\n") << 3;
    QTest::newRow("Verlagern auf den leeren Einhaengeordner") << verlagern << QByteArray() << 3;
    QTest::newRow("Verlagern auf einen anderen Stick") << verlagern << QByteArray("ANDERS\n") << 3;
    QTest::newRow("Spiegeln vom richtigen Stick") << spiegeln << QByteArray("STICK\n") << 0;
}

// A removable drive whose folder is there but holds no medium (or another
// one) is not ready: nothing of the other side is deleted, nothing is
// written into the bare mount folder.
void TestProgrammschutz::laufwerkOhneMedium() {
    QFETCH(QByteArray, jobs);
    QFETCH(QByteArray, marke);
    QFETCH(int, status);

    Programm programm;
    const QString stick = programm.drives().add('G', QStringLiteral("STICK"), QString(),
                                                QStringLiteral("wechselbar"));
    programm.drives().apply();
    if (!marke.isNull()) {
        QFile f(stick + u'/' + QString::fromLatin1(platform::kVolumeLabelFile));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(marke);
        f.close();
        dateien(programm, QStringLiteral("G:\\Fotos"), 3, "stick");
    }
    dateien(programm, QStringLiteral("T:\\Q"), 5, "quelle");
    dateien(programm, QStringLiteral("T:\\Z"), 5, "sicherung");
    steuerdatei(programm, jobs);
    const Baum quelle = lesenBaum(programm.wurzel() + QStringLiteral("/Q"));
    const Baum ziel = lesenBaum(programm.wurzel() + QStringLiteral("/Z"));
    const Baum aufStick = lesenBaum(stick);

    QCOMPARE(programm.durchlaufen(), status);
    QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Q")), quelle);
    if (status == 0) {
        Baum gespiegelt = aufStick;
        gespiegelt.remove(QString::fromLatin1(platform::kVolumeLabelFile));
        QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Z")), gespiegelt);
        return;
    }
    QVERIFY2(programm.logText().contains(QStringLiteral("nicht bereit")),
             qPrintable(programm.log()));
    QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Z")), ziel);
    QCOMPARE(lesenBaum(stick), aufStick);
}

// A stick whose table entry waives the medium check, found empty: the
// mirror deletes nothing, says why and fails.
void TestProgrammschutz::leereQuelleLoeschtNichts() {
    Programm programm;
    programm.drives().add('G', QStringLiteral("STICK"), QString(),
                          QStringLiteral("wechselbar|ordner"));
    programm.drives().apply();
    dateien(programm, QStringLiteral("T:\\Z"), 5, "sicherung");
    steuerdatei(programm, "spiegeln\r\nG:\\ > T:\\Z\\\r\n");
    const Baum ziel = lesenBaum(programm.wurzel() + QStringLiteral("/Z"));
    QCOMPARE(programm.durchlaufen(), 3);
    QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Z")), ziel);
    QVERIFY2(
        programm.logText().contains(QStringLiteral("Quelle G:\\ ist leer: Spiegeln w\u00FCrde das "
                                                   "ganze Ziel l\u00F6schen; "
                                                   "nichts gel\u00F6scht")),
        qPrintable(programm.log()));
}

// More orphans than the default limit of 1,000 and than half the
// destination: an unattended run deletes none of them and fails, naming
// the count.
void TestProgrammschutz::loeschgrenzeUnbeaufsichtigt() {
    Programm programm;
    dateien(programm, QStringLiteral("T:\\Q"), 50, "gleich");
    dateien(programm, QStringLiteral("T:\\Z"), 1100, "gleich");
    steuerdatei(programm, "spiegeln\r\nT:\\Q\\ > T:\\Z\\\r\n");
    QCOMPARE(programm.durchlaufen(), 3);
    QCOMPARE(anzahlDateien(programm.wurzel() + QStringLiteral("/Z")), 1100);
    QVERIFY2(programm.logText().contains(QStringLiteral(
                 "1.050 von 1.100 Dateien im Ziel T:\\Z\\ w\u00E4ren zu l\u00F6schen; ohne "
                 "Best\u00E4tigung nichts gel\u00F6scht")),
             qPrintable(programm.log()));
}

// The mirror's orphans go into the user's trash, made where missing; the
// folder the program runs in gets nothing.
void TestProgrammschutz::papierkorbOhneDatenordner() {
    Programm programm;
    const QString daten = programm.wurzel() + QStringLiteral("/fehlt/daten");
    EnvGuard xdg("XDG_DATA_HOME", daten);
    QTemporaryDir arbeit;
    dateien(programm, QStringLiteral("T:\\Q"), 3, "quelle");
    dateien(programm, QStringLiteral("T:\\Z"), 3, "quelle");
    programm.drives().writeFile(QStringLiteral("T:\\Z\\waise.txt"), "waise");
    steuerdatei(programm, "spiegeln\r\nT:\\Q\\ > T:\\Z\\\r\n");
    const QByteArray ort = QFile::encodeName(arbeit.path());
    QCOMPARE(
        programm.durchlaufen([ort] { [[maybe_unused]] const int r = ::chdir(ort.constData()); }),
        0);
    QCOMPARE(QDir(arbeit.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!QFile::exists(programm.wurzel() + QStringLiteral("/Z/waise.txt")));
    QFile imPapierkorb(daten + QStringLiteral("/Trash/files/waise.txt"));
    QVERIFY2(imPapierkorb.open(QIODevice::ReadOnly), qPrintable(programm.log()));
    QCOMPARE(imPapierkorb.readAll(), QByteArray("waise"));
}

void TestProgrammschutz::signalBeendetGeordnet_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// A stop by systemd or a shutdown is the stop button: the pass ends at the
// next file, the log is written, the lock is lifted, the status is 3, and
// the next unattended run completes the backup.
void TestProgrammschutz::signalBeendetGeordnet() {
    QFETCH(int, signal);
    Programm programm;
    const QByteArray gross(4 * 1024 * 1024, 'g');
    for (int i = 0; i < 3000; ++i)
        programm.drives().writeFile(QStringLiteral("T:\\Q\\O%1\\D%2.bin").arg(i % 20).arg(i),
                                    i % 100 == 0 ? gross : QByteArray::number(i));
    const QString ziel = programm.wurzel() + QStringLiteral("/Z");
    {
        QProcess p;
        programm.starten(p);
        QVERIFY(p.waitForStarted(30000));
        // Once copying has begun.
        while (p.state() == QProcess::Running && anzahlDateien(ziel) < 20)
            p.waitForFinished(20);
        QVERIFY2(p.state() == QProcess::Running, "der Durchgang war zu schnell vorbei");
        ::kill(pid_t(p.processId()), signal);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 3);
    }
    QVERIFY2(anzahlDateien(ziel) < 3000, "der Durchgang lief trotz Signal zu Ende");
    // The whole log: the signal, the stop at the next order and the orderly end.
    const QString log = programm.logText();
    const char* signalname = signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
    for (const QString& zeile :
         {QStringLiteral("Signal %1 empfangen: Sicherhof wird beendet").arg(signalname),
          QStringLiteral("Abbruch bei Auftrag "), QStringLiteral("Nach ProgrammBeenden"),
          QStringLiteral("Aufzeichnung beendet: ")})
        QVERIFY2(log.contains(zeile), qPrintable(zeile + u'\n' + programm.log()));
    QVERIFY(!QFile::exists(programm.wurzel() + QStringLiteral("/Sicherhof.Lock")));

    QVERIFY2(programm.durchlaufen() == 0, qPrintable(programm.log()));
    QVERIFY(!programm.logText().contains(QStringLiteral("Verwaiste Sperre")));
    QCOMPARE(lesenBaum(ziel), lesenBaum(programm.wurzel() + QStringLiteral("/Q")));
}

QTEST_GUILESS_MAIN(TestProgrammschutz)
#include "tst_programmschutz.moc"
