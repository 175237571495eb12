#include "core/enginestate.h"
#include "core/ordner.h"
#include "platform/specialfolders.h"
#include "support/envguard.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

using Answer = platform::DialogPort::Answer;

class TestOrdner : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDrives> drives_;
    QString root_;
    std::unique_ptr<EnvGuard> home_, myHome_, xdg_;

private Q_SLOTS:
    // The user's home lies on the test drive, so the shell folders do too;
    // no user-dirs.dirs is found, so the XDG folders take their defaults.
    void init() {
        drives_ = std::make_unique<TestDrives>();
        root_ = drives_->add('T');
        drives_->apply();
        QDir().mkpath(root_ + QStringLiteral("/home"));
        home_ = std::make_unique<EnvGuard>("HOME", root_ + QStringLiteral("/home"));
        xdg_ = std::make_unique<EnvGuard>("XDG_CONFIG_HOME", root_ + QStringLiteral("/config"));
        myHome_ = std::make_unique<EnvGuard>("SICHERHOF_HOME", root_);
    }
    void cleanup() {
        myHome_.reset();
        xdg_.reset();
        home_.reset();
        drives_.reset();
    }

    void myDirAndFixedFolders() {
        TEngineState state;
        OrdnerBestimmen(state);
        QCOMPARE(state.MyDir, QStringLiteral("T:\\"));
        QCOMPARE(state.MyDirStripped, QStringLiteral("t:"));
        QCOMPARE(state.IniFolder, QStringLiteral("T:\\IniFolder\\"));
        QCOMPARE(state.TestQuelleOrdnerName, QStringLiteral("T:\\TestQuelle\\"));
        QCOMPARE(state.TestZielOrdnerName, QStringLiteral("T:\\TestZiel\\"));
        QCOMPARE(state.Einstellungen.JobImportInitialdir, QStringLiteral("T:\\DemoFolder"));
        QCOMPARE(state.NutzerBereich, QStringLiteral("T:\\home\\Documents\\"));
        QCOMPARE(state.Gemeinschaftsbereich, QStringLiteral("T:\\home\\Public\\"));
        QCOMPARE(state.TempDir, QStringLiteral("T:\\home\\Templates\\"));
        // No drive holds /usr in this table.
        QCOMPARE(state.WinOrdnerName, QString());

        EnvGuard unter("SICHERHOF_HOME", root_ + QStringLiteral("/Programme/SiHof/"));
        QCOMPARE(MyDirErmitteln(), QStringLiteral("T:\\Programme\\SiHof\\"));
    }

    // Without SICHERHOF_HOME a writable program folder is a portable installation.
    void myDirIsProgramFolderWhenWritable() {
        EnvGuard ohne("SICHERHOF_HOME", QString());
        TestDrives d;
        d.addEntry(QStringLiteral("P=") + QCoreApplication::applicationDirPath());
        d.apply();
        QCOMPARE(MyDirErmitteln(), QStringLiteral("P:\\"));
    }

    void ordnername() {
        QCOMPARE(Ordnername(platform::CSIDL_PROFILE), QStringLiteral("T:\\home\\"));
        QCOMPARE(Ordnername(platform::CSIDL_PROFILE, false), QStringLiteral("T:\\home"));
        QCOMPARE(Ordnername(999), QString());
    }

    void defaultsAndDerivations() {
        TEngineState state;
        OrdnerBestimmen(state);
        // Without an ini file the keys do not count.
        OrdnerEinstellungenLesen(state, {QStringLiteral("LogFolder=Protokolle")}, false);
        QCOMPARE(state.LogFolderEx, QStringLiteral("T:\\LogFolder"));
        QCOMPARE(state.DsdFolderEx, QStringLiteral("T:\\DsdFolder"));
        QCOMPARE(state.CatFolderEx, QStringLiteral("T:\\CatFolder"));
        QCOMPARE(state.Einstellungen.DBFolder, state.CatFolderEx);
        QCOMPARE(state.Einstellungen.DocFolder, QStringLiteral("DocFolder"));
        QCOMPARE(state.Einstellungen.CsvFolder, state.MyDir);
        QCOMPARE(state.Einstellungen.SaverFolder, QStringLiteral("T:\\SaverFolder"));
        QCOMPARE(state.Einstellungen.ArbeitsOrdnerName, QStringLiteral("T:\\Arbeitsordner\\"));
        QCOMPARE(state.Einstellungen.AblageOrdnerName, QStringLiteral("T:\\Ablageordner\\"));
        QCOMPARE(state.Einstellungen.SichOrdnerName, QStringLiteral("T:\\Sicherungsordner\\"));
        QCOMPARE(state.Einstellungen.ArchivOrdnerName, QStringLiteral("T:\\Archivordner\\"));
        QCOMPARE(state.Einstellungen.DemoFolderName, QStringLiteral("T:\\DemoFolder\\"));
        QCOMPARE(state.Einstellungen.TestOrdnerName, QStringLiteral("T:\\Testordner\\"));
        QCOMPARE(state.Einstellungen.DropboxOrdnerName, QString());

        TEngineState mitIni;
        OrdnerBestimmen(mitIni);
        OrdnerEinstellungenLesen(mitIni,
                                 {QStringLiteral("logfolder=Protokolle"),
                                  QStringLiteral("CatFolder="),
                                  QStringLiteral("Sicherungsordnername=U:\\Sicherung\\"),
                                  QStringLiteral("JobImportInitialdir=U:\\Import"),
                                  QStringLiteral("DropboxOrdnerName=  U:\\Box\\  ")},
                                 true);
        QCOMPARE(mitIni.LogFolderEx, QStringLiteral("T:\\Protokolle"));
        QCOMPARE(mitIni.Einstellungen.CatFolder, QStringLiteral("CatFolder"));
        QCOMPARE(mitIni.Einstellungen.SichOrdnerName, QStringLiteral("U:\\Sicherung\\"));
        QCOMPARE(mitIni.Einstellungen.JobImportInitialdir, QStringLiteral("U:\\Import"));
        QCOMPARE(mitIni.Einstellungen.DropboxOrdnerName, QStringLiteral("U:\\Box\\"));
    }

    void dropboxSearchOrder() {
        const QString profil = root_ + QStringLiteral("/home/Dropbox");
        const QString gemeinsam = root_ + QStringLiteral("/home/Public/Dropbox");
        QVERIFY(QDir().mkpath(profil));
        QVERIFY(QDir().mkpath(gemeinsam));
        QCOMPARE(DropboxSuchen(), QStringLiteral("T:\\home\\Dropbox\\"));
        QVERIFY(QDir(profil).removeRecursively());
        QCOMPARE(DropboxSuchen(), QStringLiteral("T:\\home\\Public\\Dropbox\\"));
        QVERIFY(QDir(gemeinsam).removeRecursively());
        QCOMPARE(DropboxSuchen(), QString());
        // A plain file of that name is no Dropbox folder.
        drives_->writeFile(QStringLiteral("T:\\home\\Dropbox"), "x");
        QCOMPARE(DropboxSuchen(), QString());
    }

    void ordnerErfragen_data() {
        QTest::addColumn<QString>(
            "antworten"); // j = Yes, n = No, c = cancel chooser, else a folder
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("ordner");
        QTest::addColumn<int>("fragen");
        QTest::newRow("chosen") << "j|T:\\Arbeit" << true << "T:\\Arbeit\\" << 2;
        QTest::newRow("chosen with backslash") << "j|T:\\Arbeit\\" << true << "T:\\Arbeit\\" << 2;
        QTest::newRow("no") << "n" << false << "vorher" << 1;
        QTest::newRow("chooser cancelled") << "j|c" << false << "vorher" << 2;
    }
    void ordnerErfragen() {
        QFETCH(QString, antworten);
        QFETCH(bool, ok);
        QFETCH(QString, ordner);
        QFETCH(int, fragen);
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        for (const QString& a : antworten.split(u'|')) {
            if (a == u"j")
                script.answer(Answer::Yes);
            else if (a == u"n")
                script.answer(Answer::No);
            else if (a == u"c")
                script.answerCancelled();
            else
                script.answerText(a);
        }
        TEngineState state;
        QString gewaehlt = QStringLiteral("vorher");
        QCOMPARE(OrdnerErfragen(state, QStringLiteral("Arbeitsordner"), &gewaehlt), ok);
        QCOMPARE(gewaehlt, ordner);
        QCOMPARE(script.questions.size(), fragen);
        QCOMPARE(script.questions[0].text,
                 QStringLiteral("Es ist noch kein Arbeitsordner festgelegt.\r\nMöchten Sie jetzt "
                                "einen Ordner als Arbeitsordner festlegen?"));
        if (fragen > 1)
            QCOMPARE(script.questions[1].caption,
                     QStringLiteral("Bitte markieren Sie in der Ordnerstruktur den Ordner, der als "
                                    "Arbeitsordner dienen soll. Sie können diesen Ordner jetzt "
                                    "auch mit \"Neuen Ordner erstellen\" anlegen"));
    }

    void ordnerErfragenAsksNobodyInBatchMode() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TEngineState state;
        state.Batchmode = true;
        QString gewaehlt;
        QVERIFY(!OrdnerErfragen(state, QStringLiteral("Archivordner"), &gewaehlt));
        QVERIFY(script.questions.isEmpty());
        QVERIFY(geloggt(state, QStringLiteral("Es ist noch kein Archivordner festgelegt.")));
    }

    void ordnerAnlegenCreatesProgramFolders() {
        TEngineState state;
        OrdnerBestimmen(state);
        OrdnerEinstellungenLesen(state,
                                 {QStringLiteral("DocFolder=Dokumente\\Handbuch"),
                                  QStringLiteral("SaverFolder=T:\\Ablage\\Saver")},
                                 true);
        OrdnerAnlegen(state);
        for (const char* ordner :
             {"LogFolder", "DsdFolder", "CatFolder", "Dokumente/Handbuch", "Ablage/Saver"})
            QVERIFY2(QFileInfo(root_ + u'/' + QLatin1String(ordner)).isDir(), ordner);
        // Areas wait for the example data step.
        QVERIFY(!QFileInfo::exists(root_ + QStringLiteral("/Arbeitsordner")));
    }
};

QTEST_GUILESS_MAIN(TestOrdner)
#include "tst_ordner.moc"
