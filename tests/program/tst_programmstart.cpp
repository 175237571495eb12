#include "platform/environment.h"
#include "platform/pathmapping.h"
#include "platform/singleinstance.h"
#include "support/envguard.h"
#include "support/programmumgebung.h"
#include "support/testdrives.h"
#include "support/vollerdatentraeger.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <optional>

#include <sys/stat.h>

namespace {

// Every file and folder below folder, relative to it, sorted.
QStringList alleEintraege(const QString& ordner) {
    QStringList eintraege;
    QDirIterator it(ordner, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        eintraege << QDir(ordner).relativeFilePath(it.next());
    eintraege.sort();
    return eintraege;
}

} // namespace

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

    // A program folder that no drive of the table holds: the start names
    // the folder and the table's source, ends with status 2 and writes
    // nothing (no settings, no log, no note in the temporary folder).
    void programmordnerAufKeinemLaufwerk_data() {
        QTest::addColumn<bool>("ausDatei"); // the table from Laufwerke.txt, not the variable
        QTest::newRow("Umgebungsvariable") << false;
        QTest::newRow("Laufwerke.txt") << true;
    }
    void programmordnerAufKeinemLaufwerk() {
        QFETCH(bool, ausDatei);
        TestDrives drives;
        const QString root = drives.add('T');
        drives.apply();
        const QString heim = drives.basePath() + QStringLiteral("/Heim");
        const QString laufzeit = drives.basePath() + QStringLiteral("/Laufzeit");
        QVERIFY(QDir().mkpath(heim) && QDir().mkpath(laufzeit));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/tmp")));
        QProcessEnvironment umgebung = programmumgebung(root);
        umgebung.insert(QStringLiteral("SICHERHOF_HOME"), heim);
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit);
        umgebung.insert(QStringLiteral("TEMP"), root + QStringLiteral("/tmp"));
        QString quelle = QStringLiteral("aus der Umgebungsvariablen SICHERHOF_LAUFWERKE");
        if (ausDatei) {
            const QString datei = root + QStringLiteral("/.config/Sicherhof/Laufwerke.txt");
            QVERIFY(QDir().mkpath(QFileInfo(datei).path()));
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(("T=" + root + "\n").toUtf8());
            f.close();
            umgebung.remove(QStringLiteral("SICHERHOF_LAUFWERKE"));
            quelle = QStringLiteral("aus der Datei \"") + datei + u'"';
        }
        const QStringList vorher = alleEintraege(drives.basePath());

        QProcess programm;
        programm.setProcessEnvironment(umgebung);
        programm.start(QStringLiteral(SICHERHOF_PROGRAMM),
                       {QStringLiteral("Woche.dsd"), QStringLiteral("/B")});
        QVERIFY(programm.waitForFinished(120000));
        const QString fehler = QString::fromLocal8Bit(programm.readAllStandardError());
        QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
        QVERIFY2(programm.exitCode() == 2, qPrintable(fehler));
        QVERIFY2(fehler.contains(QStringLiteral("Der Programmordner \"") + heim +
                                 QStringLiteral("\" liegt auf keinem Laufwerk der "
                                                "Laufwerkstabelle (") +
                                 quelle + u')'),
                 qPrintable(fehler));
        QVERIFY2(!fehler.contains(QStringLiteral("Ini-Datei")) &&
                     !fehler.contains(QStringLiteral("Schreibrecht")),
                 qPrintable(fehler));
        QCOMPARE(QString::fromLocal8Bit(programm.readAllStandardOutput()), QString());
        // The runtime folder holds the single-instance lock, nothing else may change.
        QStringList nachher = alleEintraege(drives.basePath());
        nachher.removeIf(
            [](const QString& e) { return e.startsWith(QStringLiteral("Laufzeit/")); });
        QCOMPARE(nachher, vorher);
    }

    // A start that ends before its work says why on standard error, in one
    // line, as a wrong command line does: a run from cron or a timer has no
    // other place to tell it.
    void abbruchSagtWarum_data() {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fehlerausgabe");
        QTest::newRow("läuft bereits")
            << "laeuft" << 1 << "Sicherhof: Sicherhof läuft für diesen Nutzer bereits (Sperre \"";
        QTest::newRow("Einstellungen nicht lesbar")
            << "iniOrdner" << 2
            << "kann nicht gelesen werden. Sicherhof muss abgebrochen werden. (";
        QTest::newRow("Programmordner voll")
            << "voll" << 2
            << "Sicherhof: Kein Schreibrecht im Ordner \"T:\\\" - Sicherhof muss abgebrochen "
               "werden. (";
        QTest::newRow("Steuerungsdatei fehlt")
            << "ohneDsd" << 2
            << "Sicherhof: Steuerungsdatei \"T:\\DsdFolder\\Fehlt.dsd\" nicht gefunden; "
               "Sicherhof wird abgebrochen.";
    }
    void abbruchSagtWarum() {
        QFETCH(QString, fall);
        QFETCH(int, status);
        QFETCH(QString, fehlerausgabe);
        TestDrives drives;
        const QString root = drives.add('T');
        drives.apply();
        std::optional<VollerDatentraeger> platte;
        if (fall == QStringLiteral("voll"))
            platte.emplace(root);
        const QString ini =
            QStringLiteral("T:\\IniFolder\\Sicherhof_%1.ini").arg(platform::userName());
        // Larger than the file-size limit that stands in for a full disk.
        QVERIFY(
            !drives
                 .writeFile(ini, "Wartezeit=0\r\n" + QByteArray(VollerDatentraeger::kGroesse, '\n'))
                 .isEmpty());
        QVERIFY(
            !drives.writeFile(QStringLiteral("T:\\DsdFolder\\Woche.dsd"), "T:\\Q\\ > T:\\Z\\\r\n")
                 .isEmpty());
        const EnvGuard laufzeit("XDG_RUNTIME_DIR", root);
        platform::SingleInstanceGuard andere(QStringLiteral("Sicherhof"));
        if (fall == QStringLiteral("laeuft"))
            QVERIFY(andere.acquire());
        if (fall == QStringLiteral("iniOrdner")) {
            QVERIFY(QFile::remove(platform::toHostPath(ini)));
            QVERIFY(QDir().mkpath(platform::toHostPath(ini)));
        }
        QString grund;
        if (platte && !platte->fuellen(&grund))
            QSKIP(qPrintable(grund));

        QProcess programm;
        programm.setProcessEnvironment(programmumgebung(root));
        if (platte && platte->art() == VollerDatentraeger::Art::Groessengrenze)
            programm.setChildProcessModifier(&VollerDatentraeger::grenzeImKind);
        const QString dsd = fall == QStringLiteral("ohneDsd") ? QStringLiteral("Fehlt.dsd")
                                                              : QStringLiteral("Woche.dsd");
        programm.start(QStringLiteral(SICHERHOF_PROGRAMM), {dsd, QStringLiteral("/B")});
        QVERIFY(programm.waitForFinished(120000));
        const QString fehler = QString::fromLocal8Bit(programm.readAllStandardError());
        QCOMPARE(programm.exitStatus(), QProcess::NormalExit);
        QVERIFY2(programm.exitCode() == status, qPrintable(fehler));
        QVERIFY2(fehler.contains(fehlerausgabe), qPrintable(fehler));
        QCOMPARE(fehler.count(u'\n'), 1);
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
        // The counts of the summary line on standard output.
        QTest::addColumn<QString>("zusammenfassung");
        QTest::newRow("sauber")
            << QByteArray("T:\\Q\\ > T:\\Z\\\r\n") << false << 0 << true << QString() << QString()
            << "Jobs: 1 von 1 bearbeitet, 0 fehlgeschlagen; Aufträge: 3 erledigt, 0 gescheitert";
        // The work area as a line above sets it, not the default one.
        QTest::newRow("Bereichszuweisung")
            << QByteArray(":ar=T:\\Q\\\r\n:v=:Ar:sub\\\r\n:Var: > T:\\Z\\sub\\\r\n") << false << 0
            << true << QString() << QString()
            << "Jobs: 3 von 3 bearbeitet, 0 fehlgeschlagen; Aufträge: 1 erledigt, 0 gescheitert";
        QTest::newRow("Job gescheitert")
            << QByteArray("T:\\Fehlt\\ > T:\\Z\\\r\nT:\\Q\\ > T:\\Z\\\r\n") << false << 3 << false
            << QString() << QString()
            << "Jobs: 1 von 2 bearbeitet, 1 fehlgeschlagen; Aufträge: 0 erledigt, 1 gescheitert";
        // Two media with one label: the drive check before the pass fails.
        QTest::newRow("Laufwerksprüfung gescheitert")
            << QByteArray("T:\\Q\\ > T:\\Z\\\r\n") << true << 3 << false << QString() << QString()
            << "Jobs: 0 von 1 bearbeitet, 0 fehlgeschlagen; Aufträge: 0 erledigt, 0 gescheitert";
        // Without a screen nobody can mend the list: the run says why and ends.
        QTest::newRow("Jobsliste fehlerhaft")
            << QByteArray("T:\\Q\\ > T:\\Z\\\r\nT:\\Q\\ > T:\\Z\r\n") << false << 3 << false
            << QStringLiteral("Ungültige Jobzeile 2: \"T:\\Q\\ > T:\\Z\"") << QString()
            << "Jobs: 0 von 1 bearbeitet, 0 fehlgeschlagen; Aufträge: 0 erledigt, 0 gescheitert";
        // Characters no job line holds: the line is refused with the reason,
        // never judged as the shorter path the system call would see.
        QTest::newRow("NUL im Ziel")
            << QByteArray("T:\\Q\\ > T:\\Z\0\\\r\n", 18) << false << 3 << false
            << QStringLiteral("Ungültige Jobzeile 1: \"T:\\Q\\ > T:\\Z<00>\\\"; Steuerzeichen "
                              "0x00 an Stelle 13")
            << QString() << QString();
        QByteArray utf16;
        for (const char c : QByteArray("T:\\Q\\ > T:\\Z\\\r\n"))
            utf16.append(c).append('\0');
        QTest::newRow("UTF-16 ohne Byte-Order-Mark")
            << utf16 << false << 3 << false
            << QStringLiteral("Ungültige Jobzeile 1: \"T<00>:<00>\\<00>Q<00>\\<00> <00>><00> "
                              "<00>T<00>:<00>\\<00>Z<00>\\<00>\"; Steuerzeichen 0x00 an Stelle 2")
            << QString() << QString();
        QTest::newRow("Binärinhalt")
            << QByteArray("T:\\Q\\ > T:\\Z\\\r\n\x7F"
                          "ELF\x02\x01\x01\x1B\r\n")
            << false << 3 << false
            << QStringLiteral(
                   "Ungültige Jobzeile 2: \"<7f>ELF<02><01><01><1b>\"; Steuerzeichen 0x7f "
                   "an Stelle 1")
            << QString() << QString();
        // What is no file is never opened: a FIFO would wait for a writer.
        QTest::newRow("FIFO") << QByteArray() << false << 3 << false
                              << QStringLiteral("Steuerungsdatei \"T:\\DsdFolder\\Woche.dsd\" "
                                                "ist keine")
                              << QStringLiteral("fifo") << QString();
        QTest::newRow("Ordner") << QByteArray() << false << 3 << false
                                << QStringLiteral("Steuerungsdatei \"T:\\DsdFolder\\Woche.dsd\" "
                                                  "ist ein Ordner")
                                << QStringLiteral("ordner") << QString();
        QTest::newRow("Gerät") << QByteArray() << false << 3 << false
                               << QStringLiteral("Steuerungsdatei \"T:\\DsdFolder\\Woche.dsd\" "
                                                 "ist keine")
                               << QStringLiteral("geraet") << QString();
    }
    void batchPassEndsWithStatus() {
        QFETCH(QByteArray, jobs);
        QFETCH(bool, gleichesLabelZweimal);
        QFETCH(int, status);
        QFETCH(bool, kopiert);
        QFETCH(QString, fehlerausgabe);
        QFETCH(QString, art);
        QFETCH(QString, zusammenfassung);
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
        // One line on standard output, with the log as a path of this computer
        // (not checked for the rows whose control file cannot be read).
        if (!zusammenfassung.isNull())
            QCOMPARE(QString::fromLocal8Bit(programm.readAllStandardOutput()),
                     QStringLiteral("Sicherhof: ") + zusammenfassung +
                         QStringLiteral("; Logdatei: ") + log.fileName() + u'\n');
    }

    // A run in the window (no batch switch) leaves the terminal alone.
    void fensterlaufBleibtStill() {
        Programm programm;
        QProcess p;
        p.setProcessEnvironment(programmumgebung(programm.wurzel()));
        p.start(QStringLiteral(SICHERHOF_PROGRAMM), {QStringLiteral("Woche.dsd")});
        QVERIFY(p.waitForStarted(30000));
        // The lock file is written once the start is through.
        const QString sperre = programm.wurzel() + QStringLiteral("/Sicherhof.Lock");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(sperre), 60000);
        p.terminate();
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()), QString());
    }

    // A control file written with host paths, named relative to the shell's
    // working folder: the pass works in Windows form, the file stays as written.
    void hostpfadeWieGeschrieben_data() {
        QTest::addColumn<QString>("jobs"); // "@" stands for the host folder of T:
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logzeile");
        QTest::newRow("auf T:") << "@/Q/ > @/Z/\r\n"
                                << 0 << "Job 001: 2 Aufträge (T:\\Q\\ > T:\\Z\\)";
        QTest::newRow("auf keinem Laufwerk")
            << "/nirgends/Q/ > @/Z/\r\n"
            << 3 << "Quelle \"/nirgends/Q/\" liegt auf keinem Laufwerk der Laufwerkstabelle";
    }
    void hostpfadeWieGeschrieben() {
        QFETCH(QString, jobs);
        QFETCH(int, status);
        QFETCH(QString, logzeile);
        Programm programm;
        const QString root = programm.wurzel();
        const QByteArray geschrieben = jobs.replace(u'@', root).toUtf8();
        QVERIFY(!programm.drives().writeFile("T:\\Jobs\\Haus.dsd", geschrieben).isEmpty());
        QVERIFY(!programm.drives().writeFile("T:\\Q\\sub\\b.txt", "b").isEmpty());

        QProcess p;
        p.setProcessEnvironment(programmumgebung(root));
        p.setWorkingDirectory(root + QStringLiteral("/Jobs"));
        p.start(QStringLiteral(SICHERHOF_PROGRAMM), {"Haus.dsd", "/B"});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == status, qPrintable(programm.log()));
        QVERIFY2(programm.logText().contains(logzeile), qPrintable(programm.logText()));
        QCOMPARE(QFile::exists(root + QStringLiteral("/Z/sub/b.txt")), status == 0);
        QFile datei(root + QStringLiteral("/Jobs/Haus.dsd"));
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), geschrieben);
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
