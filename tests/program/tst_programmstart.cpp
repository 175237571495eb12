#include "platform/environment.h"
#include "support/programmumgebung.h"
#include "support/testdrives.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>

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
        const QProcessEnvironment umgebung = programmumgebung(root);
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
        // Whoever started it from a shell reads the reason there.
        QVERIFY(QString::fromLocal8Bit(programm.readAllStandardError())
                    .contains(QStringLiteral("Falsche Aufrufzeile \"Woche.dsd /X\"")));
    }

    // A lock file a killed run left behind does not stop the next unattended
    // start: it is lifted and named in the log.
    void verwaisteSperreHaeltNichtAuf() {
        Programm programm;
        QVERIFY(!programm.drives().writeFile(QStringLiteral("T:\\Q\\a.txt"), "a").isEmpty());
        QVERIFY(!programm.drives()
                     .writeFile(QStringLiteral("T:\\Sicherhof.Lock"),
                                platform::userName().toUtf8() + "\r\n")
                     .isEmpty());
        QVERIFY2(programm.durchlaufen() == 0, qPrintable(programm.log()));
        QVERIFY(programm.logText().contains(QStringLiteral("Verwaiste Sperre von ")));
        QVERIFY(QFile::exists(programm.wurzel() + QStringLiteral("/Z/a.txt")));
        QVERIFY(!QFile::exists(programm.wurzel() + QStringLiteral("/Sicherhof.Lock")));
    }

    // Help, version and unknown dash words are answered at once, on the
    // terminal, without a control file, a log or a window.
    void linuxAufrufwoerter_data() {
        QTest::addColumn<QString>("wort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("ausgabe");
        QTest::addColumn<QString>("fehlerausgabe");
        QTest::newRow("--help") << "--help" << 0 << "Aufruf: sicherhof"
                                << "";
        QTest::newRow("-h") << "-h" << 0 << "SICHERHOF_LAUFWERKE"
                            << "";
        QTest::newRow("--version") << "--version" << 0 << "Sicherhof 0."
                                   << "";
        QTest::newRow("unbekannt") << "--stapel" << 3 << ""
                                   << "Unbekannter Schalter \"--stapel\"";
    }
    void linuxAufrufwoerter() {
        QFETCH(QString, wort);
        QFETCH(int, status);
        QFETCH(QString, ausgabe);
        QFETCH(QString, fehlerausgabe);
        TestDrives drives;
        const QString root = drives.add('T');
        drives.apply();
        QProcess programm;
        programm.setProcessEnvironment(programmumgebung(root));
        programm.start(QStringLiteral(SICHERHOF_PROGRAMM), {wort});
        QVERIFY(programm.waitForFinished(30000));
        QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programm.exitCode(), status);
        const QString aus = QString::fromLocal8Bit(programm.readAllStandardOutput());
        const QString fehler = QString::fromLocal8Bit(programm.readAllStandardError());
        if (ausgabe.isEmpty())
            QVERIFY2(aus.isEmpty(), qPrintable(aus));
        else
            QVERIFY2(aus.contains(ausgabe), qPrintable(aus));
        if (fehlerausgabe.isEmpty())
            QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        else
            QVERIFY2(fehler.contains(fehlerausgabe), qPrintable(fehler));
        QVERIFY(
            !QFile::exists(root + QStringLiteral("/DsdFolder/") + wort + QStringLiteral(".dsd")));
        QVERIFY(!QDir(root + QStringLiteral("/LogFolder")).exists());
    }
};

// One batch pass of the real program over the control file "Woche.dsd":
// the exit status tells whether a job failed.
class TestStapellauf : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void batchPassEndsWithStatus_data() {
        QTest::addColumn<QByteArray>("jobs");
        QTest::addColumn<bool>("gleichesLabelZweimal");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kopiert");
        QTest::addColumn<QString>("fehlerausgabe"); // what standard error must name
        QTest::addColumn<QString>("art");           // of Woche.dsd: datei, fifo, ordner, geraet
        QTest::newRow("sauber") << QByteArray("T:\\Q\\ > T:\\Z\\\r\n") << false << 0 << true
                                << QString() << QString();
        QTest::newRow("Job gescheitert")
            << QByteArray("T:\\Fehlt\\ > T:\\Z\\\r\nT:\\Q\\ > T:\\Z\\\r\n") << false << 3 << false
            << QString() << QString();
        // Two media with one label: the drive check before the pass fails.
        QTest::newRow("Laufwerksprüfung gescheitert")
            << QByteArray("T:\\Q\\ > T:\\Z\\\r\n") << true << 3 << false << QString() << QString();
        // Without a screen nobody can mend the list: the run says why and ends.
        QTest::newRow("Jobsliste fehlerhaft")
            << QByteArray("T:\\Q\\ > T:\\Z\\\r\nT:\\Q\\ > T:\\Z\r\n") << false << 3 << false
            << QStringLiteral("Ungültige Jobzeile 2: \"T:\\Q\\ > T:\\Z\"") << QString();
        // Characters no job line holds: the line is refused with the reason,
        // never judged as the shorter path the system call would see.
        QTest::newRow("NUL im Ziel")
            << QByteArray("T:\\Q\\ > T:\\Z\0\\\r\n", 18) << false << 3 << false
            << QStringLiteral("Ungültige Jobzeile 1: \"T:\\Q\\ > T:\\Z<00>\\\"; Steuerzeichen "
                              "0x00 an Stelle 13")
            << QString();
        QByteArray utf16;
        for (const char c : QByteArray("T:\\Q\\ > T:\\Z\\\r\n"))
            utf16.append(c).append('\0');
        QTest::newRow("UTF-16 ohne Byte-Order-Mark")
            << utf16 << false << 3 << false
            << QStringLiteral("Ungültige Jobzeile 1: \"T<00>:<00>\\<00>Q<00>\\<00> <00>><00> "
                              "<00>T<00>:<00>\\<00>Z<00>\\<00>\"; Steuerzeichen 0x00 an Stelle 2")
            << QString();
        QTest::newRow("Binärinhalt")
            << QByteArray("T:\\Q\\ > T:\\Z\\\r\n\x7F"
                          "ELF\x02\x01\x01\x1B\r\n")
            << false << 3 << false
            << QStringLiteral(
                   "Ungültige Jobzeile 2: \"<7f>ELF<02><01><01><1b>\"; Steuerzeichen 0x7f "
                   "an Stelle 1")
            << QString();
        // What is no file is never opened: a FIFO would wait for a writer.
        QTest::newRow("FIFO") << QByteArray() << false << 3 << false
                              << QStringLiteral("Steuerungsdatei \"T:\\DsdFolder\\Woche.dsd\" "
                                                "ist keine")
                              << QStringLiteral("fifo");
        QTest::newRow("Ordner") << QByteArray() << false << 3 << false
                                << QStringLiteral("Steuerungsdatei \"T:\\DsdFolder\\Woche.dsd\" "
                                                  "ist ein Ordner")
                                << QStringLiteral("ordner");
        QTest::newRow("Gerät") << QByteArray() << false << 3 << false
                               << QStringLiteral("Steuerungsdatei \"T:\\DsdFolder\\Woche.dsd\" "
                                                 "ist keine")
                               << QStringLiteral("geraet");
    }
    void batchPassEndsWithStatus() {
        QFETCH(QByteArray, jobs);
        QFETCH(bool, gleichesLabelZweimal);
        QFETCH(int, status);
        QFETCH(bool, kopiert);
        QFETCH(QString, fehlerausgabe);
        QFETCH(QString, art);
        TestDrives drives;
        const QString root = drives.add('T');
        if (gleichesLabelZweimal) {
            drives.add('F', QStringLiteral("DOPPELT"));
            drives.add('G', QStringLiteral("DOPPELT"));
        }
        drives.apply();
        const QString ini =
            QStringLiteral("T:\\IniFolder\\Sicherhof_%1.ini").arg(platform::userName());
        QVERIFY(!drives.writeFile(ini, "Wartezeit=0\r\n").isEmpty());
        const QString dsd = root + QStringLiteral("/DsdFolder/Woche.dsd");
        QVERIFY(QDir().mkpath(root + QStringLiteral("/DsdFolder")));
        if (art == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(dsd).constData(), 0600), 0);
        else if (art == QStringLiteral("ordner"))
            QVERIFY(QDir().mkpath(dsd));
        else if (art == QStringLiteral("geraet"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dsd));
        else
            QVERIFY(!drives.writeFile(QStringLiteral("T:\\DsdFolder\\Woche.dsd"), jobs).isEmpty());
        QVERIFY(!drives.writeFile(QStringLiteral("T:\\Q\\a.txt"), "a").isEmpty());
        QVERIFY(!drives.writeFile(QStringLiteral("T:\\Q\\sub\\b.txt"), "b").isEmpty());

        QProcess programm;
        const QProcessEnvironment umgebung = programmumgebung(root);
        programm.setProcessEnvironment(umgebung);
        programm.start(QStringLiteral(SICHERHOF_PROGRAMM),
                       {QStringLiteral("Woche.dsd"), QStringLiteral("/B")});
        // A start that waited for a user would never end.
        QVERIFY(programm.waitForFinished(120000));
        QFile log(root +
                  QStringLiteral("/LogFolder/Sicherhof_%1-Log-01.txt").arg(platform::userName()));
        const QString text = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll())
                                                           : QStringLiteral("(kein Log)");
        QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
        QVERIFY2(programm.exitCode() == status, qPrintable(text));
        QCOMPARE(QFile::exists(root + QStringLiteral("/Z/sub/b.txt")), kopiert);
        QVERIFY(!QFile::exists(root + QStringLiteral("/Z/b.txt")));
        const QString ausgabe = QString::fromLocal8Bit(programm.readAllStandardError());
        // Qt's own remarks go to the log's trace, never to the terminal.
        QVERIFY2(!ausgabe.contains(QStringLiteral("propagateSizeHints")) &&
                     !ausgabe.contains(QStringLiteral("QStandardPaths")),
                 qPrintable(ausgabe));
        if (!fehlerausgabe.isEmpty()) {
            QVERIFY2(ausgabe.contains(fehlerausgabe), qPrintable(ausgabe));
            // The log is Windows-1252 and read as UTF-8 here: compare past the umlaut.
            QVERIFY2(text.contains(fehlerausgabe.section(u' ', 1)), qPrintable(text));
        }
        QCOMPARE(QFile::exists(root + QStringLiteral("/Q/a.txt")), true);
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestProgrammstart t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestStapellauf t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}
#include "tst_programmstart.moc"
