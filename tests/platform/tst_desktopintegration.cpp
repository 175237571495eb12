#include "platform/desktoplauncher.h"
#include "platform/processes.h"
#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

class TestDesktopIntegration : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8()); }

    void secondInstanceIsRefused() {
        SingleInstanceGuard first(QStringLiteral("SiHofTest"));
        QVERIFY(first.acquire());
        // flock is per open file: a second open in this process conflicts just
        // like another process would.
        SingleInstanceGuard second(QStringLiteral("SiHofTest"));
        QVERIFY(!second.acquire());
        QVERIFY(!second.held());
    }

    void lockEndsWithTheProcess() {
        const pid_t child = fork();
        if (child == 0) {
            SingleInstanceGuard g(QStringLiteral("SiHofCrash"));
            _exit(g.acquire() ? 0 : 1); // dies holding the lock
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QCOMPARE(WEXITSTATUS(status), 0);
        SingleInstanceGuard again(QStringLiteral("SiHofCrash"));
        QVERIFY(again.acquire());
    }

    void execLineQuoting_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("line");
        QTest::newRow("plain") << "/opt/sihof/sicherhof" << QStringList{"/B"}
                               << "/opt/sihof/sicherhof /B";
        QTest::newRow("blank") << "/opt/Si Hof/sicherhof" << QStringList{"/home/anna/Woche 1.dsd"}
                               << "\"/opt/Si Hof/sicherhof\" \"/home/anna/Woche 1.dsd\"";
        // A Windows path: the backslash is escaped once for the quoting and
        // once more for the string value, four in the file.
        QTest::newRow("backslash")
            << "/bin/sicherhof" << QStringList{"C:\\x.dsd"} << "/bin/sicherhof \"C:\\\\\\\\x.dsd\"";
        QTest::newRow("percent and dollar")
            << "/bin/p" << QStringList{"100%", "$HOME"} << "/bin/p 100%% \"\\\\$HOME\"";
        QTest::newRow("empty argument") << "/bin/p" << QStringList{""} << "/bin/p \"\"";
    }
    void execLineQuoting() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, line);
        QCOMPARE(desktopExecLine(program, arguments), line);
    }

    void launcherIsWrittenExecutable() {
        QTemporaryDir dir;
        LauncherSpec eintrag{QStringLiteral("SiHof Woche"),
                             QStringLiteral("/usr/bin/sicherhof"),
                             {QStringLiteral("/home/anna/Woche.dsd"), QStringLiteral("/B")},
                             {},
                             QStringLiteral("Wöchentliche Sicherung"),
                             {}};
        QVERIFY(writeDesktopLauncher(dir.filePath("autostart"), QStringLiteral("SiHof-Woche"),
                                     eintrag));
        const QString path = dir.filePath("autostart/SiHof-Woche.desktop");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=/usr/bin/sicherhof /home/anna/Woche.dsd /B\n"));
        QVERIFY(text.contains(QStringLiteral("\nComment=Wöchentliche Sicherung\n")));
        QVERIFY(QFile::permissions(path) & QFileDevice::ExeOwner);
    }

    // Arguments reach the program exactly as written: no shell expands them.
    void programArgumentsAreNotInterpreted() {
        QTemporaryDir dir;
        const QString odd = QStringLiteral("$HOME; echo x > y *");
        const ProgramResult inDir =
            startProgramAndWait(QStringLiteral("/usr/bin/touch"), {dir.filePath(odd)}, {}, 20000);
        QVERIFY(inDir.started);
        QVERIFY(inDir.finished);
        QCOMPARE(inDir.exitCode, 0);
        QVERIFY(QFile::exists(dir.filePath(odd)));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{odd});
    }

    void exitCodeAndMissingProgram() {
        const ProgramResult failing = startProgramAndWait(QStringLiteral("false"), {}, {}, 20000);
        QVERIFY(failing.started);
        QCOMPARE(failing.exitCode, 1);
        const ProgramResult missing =
            startProgramAndWait(QStringLiteral("/nonexistent/sihof-program"), {}, {}, 20000);
        QVERIFY(!missing.started);
        QVERIFY(!missing.errorText.isEmpty());
    }

private:
    QTemporaryDir runtime_;
};

QTEST_GUILESS_MAIN(TestDesktopIntegration)
#include "tst_desktopintegration.moc"
