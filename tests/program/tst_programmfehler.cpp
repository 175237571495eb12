#include "platform/environment.h"
#include "platform/fileoperations.h"
#include "support/programmumgebung.h"
#include "support/vollerdatentraeger.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

#include <signal.h>
#include <sys/resource.h>

// The real program meeting faults from outside during a batch pass: killed
// at some moment, or a disk that takes no more. Whatever happens, no file of
// the user's is lost or left half written under its own name.

namespace {

using Baum = QMap<QString, QByteArray>; // path below the folder -> content

Baum lesenBaum(const QString& ordner, QStringList* reste = nullptr) {
    Baum baum;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        if (platform::isTemporaryCopyName(it.fileName())) {
            if (reste)
                *reste << pfad;
            continue;
        }
        QFile f(pfad);
        baum[QDir(ordner).relativeFilePath(pfad)] =
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return baum;
}

int zaehlen(const QString& ordner) {
    int n = 0;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

} // namespace

class TestProgrammfehler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedAndRunAgain_data() {
        QTest::addColumn<quint32>("seed");
        // Each seed gives other contents and another moment, counted in
        // files already copied (0: right after the start).
        for (const quint32 seed : {0u, 17u, 90210u})
            QTest::newRow(qPrintable(QStringLiteral("Saat %1").arg(seed))) << seed;
    }

    // 1,000 files in ten folders, a few of them large enough for a kill to
    // meet a copy under way.
    void killedAndRunAgain() {
        QFETCH(quint32, seed);
        QRandomGenerator zufall(seed);
        Programm programm;
        const QString quelle = programm.wurzel() + QStringLiteral("/Q");
        const QString ziel = programm.wurzel() + QStringLiteral("/Z");
        for (int i = 0; i < 1000; ++i) {
            const qsizetype groesse = i % 50 == 7 ? 512 * 1024 : zufall.bounded(4096);
            QByteArray inhalt(groesse, Qt::Uninitialized);
            for (char& c : inhalt)
                c = char(zufall.bounded(256));
            const QString pfad = QStringLiteral("T:\\Q\\Ordner%1\\Datei%2.bin").arg(i % 10).arg(i);
            QVERIFY(!programm.drives().writeFile(pfad, inhalt).isEmpty());
        }
        // A destination copy from an earlier pass, older than its source.
        QVERIFY(!programm.drives().writeFile("T:\\Z\\Ordner7\\Datei7.bin", "alt").isEmpty());
        QFile alt(ziel + QStringLiteral("/Ordner7/Datei7.bin"));
        QVERIFY(alt.open(QIODevice::ReadWrite));
        QVERIFY(alt.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                QFileDevice::FileModificationTime));
        alt.close();
        const Baum vorher = lesenBaum(quelle);
        QCOMPARE(vorher.size(), 1000);

        const int moment = seed == 0 ? 0 : int(zufall.bounded(1000));
        {
            QProcess p;
            programm.starten(p);
            QVERIFY(p.waitForStarted(30000));
            while (p.state() == QProcess::Running && (moment == 0 || zaehlen(ziel) < moment))
                if (moment == 0 || p.waitForFinished(1))
                    break;
            if (p.state() == QProcess::Running)
                ::kill(pid_t(p.processId()), SIGKILL);
            QVERIFY(p.waitForFinished(30000));
        }
        // Whatever the kill met: no destination under a real name differs
        // from its source, except the untouched old copy.
        for (const auto& [pfad, inhalt] : lesenBaum(ziel).asKeyValueRange())
            QVERIFY2(inhalt == vorher.value(pfad) ||
                         (pfad == QStringLiteral("Ordner7/Datei7.bin") && inhalt == "alt"),
                     qPrintable(pfad));

        // A lock left by the killed session is a crash's leftover: the next
        // unattended start lifts it, names it in the log and runs.
        const QString sperre = programm.wurzel() + QStringLiteral("/Sicherhof.Lock");
        const bool verwaist = QFile::exists(sperre);
        const int status = programm.durchlaufen();
        QVERIFY2(status == 0, qPrintable(QString::number(status) + u' ' + programm.log()));
        if (verwaist)
            QVERIFY2(programm.logText().contains(QStringLiteral("Verwaiste Sperre von ")),
                     qPrintable(programm.log()));
        QVERIFY(!QFile::exists(sperre));
        QCOMPARE(lesenBaum(quelle), vorher);
        QStringList reste;
        const Baum nachher = lesenBaum(ziel, &reste);
        QCOMPARE(nachher.keys(), vorher.keys());
        for (const auto& [pfad, inhalt] : vorher.asKeyValueRange())
            QVERIFY2(nachher.value(pfad) == inhalt, qPrintable(pfad));
        // Copies are written unnamed: a kill while one is written leaves
        // nothing; only the moment between naming the replacement and
        // renaming it could leave its temporary file.
        for (const QString& rest : std::as_const(reste))
            QVERIFY2(QFileInfo(rest).fileName().startsWith(QStringLiteral(".Datei7.bin.SiHof-")),
                     qPrintable(rest));
    }

    // A file-size limit, as a full disk or a quota, while the pass copies:
    // the large copy fails, the old destination stays, the pass says so.
    void fileSizeLimitDuringPass() {
        Programm programm;
        const QByteArray gross(256 * 1024, 'g');
        QVERIFY(!programm.drives().writeFile("T:\\Q\\gross.bin", gross).isEmpty());
        QVERIFY(!programm.drives().writeFile("T:\\Q\\klein.txt", "klein").isEmpty());
        QVERIFY(!programm.drives().writeFile("T:\\Z\\gross.bin", "alt").isEmpty());
        QFile alt(programm.wurzel() + QStringLiteral("/Z/gross.bin"));
        QVERIFY(alt.open(QIODevice::ReadWrite));
        QVERIFY(alt.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                QFileDevice::FileModificationTime));
        alt.close();

        const int status = programm.durchlaufen([] {
            const rlimit grenze{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &grenze);
        });
        QVERIFY2(status == 3, qPrintable(programm.log()));
        QStringList reste;
        const Baum ziel = lesenBaum(programm.wurzel() + QStringLiteral("/Z"), &reste);
        QCOMPARE(ziel.value(QStringLiteral("gross.bin")), QByteArray("alt"));
        QCOMPARE(reste, QStringList());
        QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Q")).value("gross.bin"), gross);

        // Room again: the next pass completes the backup.
        QVERIFY2(programm.durchlaufen() == 0, qPrintable(programm.log()));
        QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Z")),
                 lesenBaum(programm.wurzel() + QStringLiteral("/Q")));
    }

    // A settings value beyond what the job lines allow is clamped: with a
    // time tolerance of 99999 units every changed file looked unchanged and
    // the run ended "ohne Fehler" without copying anything.
    void settingsValueOutOfRange() {
        Programm programm;
        const QString ini =
            QStringLiteral("T:\\IniFolder\\Sicherhof_%1.ini").arg(platform::userName());
        QVERIFY(!programm.drives().writeFile(ini, "Wartezeit=0\r\nDelta=99999\r\n").isEmpty());
        QVERIFY(!programm.drives().writeFile("T:\\Q\\a.txt", "neu").isEmpty());
        QVERIFY(!programm.drives().writeFile("T:\\Z\\a.txt", "alt").isEmpty());
        QFile alt(programm.wurzel() + QStringLiteral("/Z/a.txt"));
        QVERIFY(alt.open(QIODevice::ReadWrite));
        QVERIFY(alt.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                QFileDevice::FileModificationTime));
        alt.close();

        QVERIFY2(programm.durchlaufen() == 0, qPrintable(programm.log()));
        QVERIFY2(programm.logText().contains(QStringLiteral(
                     "Wert 99999 für \"Delta\" außerhalb von 0 bis 16. Benutze 16.")),
                 qPrintable(programm.log()));
        QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Z")).value("a.txt"),
                 QByteArray("neu"));
    }

    // The control file lies on a disk that is full when the pass ends; a
    // line of it ("cl") marked it changed, so the end of the pass saves it.
    // The save fails: the file keeps every byte, no temporary file stays,
    // the log says so and never that it was saved, and the run fails.
    void controlFileSaveOnFullDisk() {
        Programm programm;
        const QString ordner = programm.wurzel() + QStringLiteral("/DsdFolder");
        QVERIFY(QFile::remove(ordner + QStringLiteral("/Woche.dsd")));
        VollerDatentraeger platte(ordner);
        // Blank lines make it larger than a file-size limit without making
        // the log so (the log leaves them out).
        QByteArray steuerdatei = "cl\r\nT:\\Q\\ > T:\\Z\\\r\n";
        while (steuerdatei.size() < VollerDatentraeger::kGroesse)
            steuerdatei += "\r\n";
        {
            QFile f(ordner + QStringLiteral("/Woche.dsd"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(steuerdatei), steuerdatei.size());
        }
        QVERIFY(!programm.drives().writeFile("T:\\Q\\a.txt", "a").isEmpty());
        const bool tmpfs = platte.art() == VollerDatentraeger::Art::Tmpfs;
        QString grund;
        if (tmpfs && !platte.fuellen(&grund))
            QSKIP(qPrintable(grund));
        const QStringList vorher = QDir(ordner).entryList(QDir::Files | QDir::Hidden);

        const int status =
            programm.durchlaufen(tmpfs ? std::function<void()>{}
                                       : std::function<void()>{&VollerDatentraeger::grenzeImKind});
        const QString log = programm.logText();
        QVERIFY2(
            log.contains(QStringLiteral("Fehler beim Abspeichern von T:\\DsdFolder\\Woche.dsd")),
            qPrintable(programm.log()));
        QVERIFY2(!log.contains(QStringLiteral("abgespeichert")), qPrintable(programm.log()));
        QCOMPARE(status, 3);
        QFile f(ordner + QStringLiteral("/Woche.dsd"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), steuerdatei);
        QCOMPARE(QDir(ordner).entryList(QDir::Files | QDir::Hidden), vorher);
        // The pass itself was done.
        QVERIFY(QFile::exists(programm.wurzel() + QStringLiteral("/Z/a.txt")));
    }
};

QTEST_GUILESS_MAIN(TestProgrammfehler)
#include "tst_programmfehler.moc"
