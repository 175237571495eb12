#include "platform/environment.h"
#include "support/testdrives.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

// The real program, started as a script or a timer would start it.
class TestProgrammstart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wrongOptionEndsWithStatusThree() {
        TestDrives drives;
        const QString root = drives.add('T');
        drives.apply();
        // Without a settings file the command line is ignored: give it one.
        const QString ini =
            QStringLiteral("T:\\IniFolder\\Sicherhof_%1.ini").arg(platform::userName());
        QVERIFY(!drives.writeFile(ini, "Wartezeit=0\r\n").isEmpty());

        QProcess programm;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("SICHERHOF_HOME"), root);
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
        umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        programm.setProcessEnvironment(umgebung);
        programm.start(QStringLiteral(SICHERHOF_PROGRAMM),
                       {QStringLiteral("Woche.dsd"), QStringLiteral("/X")});
        QVERIFY(programm.waitForFinished(120000));
        QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programm.exitCode(), 3);

        QFile log(root +
                  QStringLiteral("/LogFolder/Sicherhof_%1-Log-01.txt").arg(platform::userName()));
        QVERIFY2(log.open(QIODevice::ReadOnly),
                 qPrintable(QDir(root + "/LogFolder").entryList().join(u',')));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY2(text.contains(QStringLiteral("Falsche Aufrufzeile \"Woche.dsd /X\"")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Aufzeichnung beendet: ")));
    }
};

QTEST_GUILESS_MAIN(TestProgrammstart)
#include "tst_programmstart.moc"
