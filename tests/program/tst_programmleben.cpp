#include "core/enginestate.h"
#include "platform/environment.h"
#include "platform/specialfolders.h"
#include "program/linkdatei.h"
#include "program/programmleben.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <climits>

using Answer = platform::DialogPort::Answer;

class TestProgrammLeben : public QObject {
    Q_OBJECT

    std::unique_ptr<TestUmgebung> umgebung_;
    QString root_;

    void vorbereiten(TEngineState& state) {
        state.DsdFolderEx = QStringLiteral("T:\\DsdFolder");
        state.Log.LogdateiVorname = QStringLiteral("T:\\Log-Test");
    }

    QByteArray lesen(const QString& relativ) {
        QFile f(root_ + u'/' + relativ);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }

private Q_SLOTS:
    void init() {
        umgebung_ = std::make_unique<TestUmgebung>();
        root_ = umgebung_->root();
    }
    void cleanup() { umgebung_.reset(); }

    void commandLine_data() {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("dsd");
        QTest::addColumn<QString>("modus"); // B, b, A, a, D, d or empty
        QTest::addColumn<bool>("ausZeile"); // UsingCmdlineDsd
        QTest::newRow("batch hidden") << "C:\\x\\Woche.dsd /b"
                                      << "C:\\x\\Woche.dsd"
                                      << "b" << false;
        QTest::newRow("no slash") << "C:\\x\\Woche.dsd"
                                  << "C:\\x\\Woche.dsd"
                                  << "" << true;
        QTest::newRow("only first letter counts") << "C:\\x\\Woche.dsd /Bxyz"
                                                  << "C:\\x\\Woche.dsd"
                                                  << "B" << false;
        QTest::newRow("continuous") << "C:\\x\\W.dsd /A"
                                    << "C:\\x\\W.dsd"
                                    << "A" << false;
        QTest::newRow("delayed hidden") << "C:\\x\\W.dsd /d"
                                        << "C:\\x\\W.dsd"
                                        << "d" << false;
        QTest::newRow("option only") << "/B"
                                     << "vorher"
                                     << "B" << false;
    }
    void commandLine() {
        QFETCH(QString, zeile);
        QFETCH(QString, dsd);
        QFETCH(QString, modus);
        QFETCH(bool, ausZeile);
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.DsdName = QStringLiteral("vorher");
        QVERIFY(KommandozeileAuswerten(state, zeile.split(u' ')));
        QCOMPARE(state.DsdName, dsd);
        QCOMPARE(state.UsingCmdlineDsd, ausZeile);
        const QString m = modus.toLower();
        QCOMPARE(state.Batchmode, m == u"b");
        QCOMPARE(state.AutoBatchmode, m == u"a");
        QCOMPARE(state.DelayedBatchMode, m == u"d");
        QCOMPARE(state.BackgroundMode, !modus.isEmpty() && modus.at(0).isLower());
        QCOMPARE(state.ParameterSave, zeile);
    }

    void hostPathArgumentBecomesWindowsPath() {
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        QVERIFY(KommandozeileAuswerten(state, {root_ + QStringLiteral("/Jobs/Woche.dsd"), "/B"}));
        QCOMPARE(state.DsdName, QStringLiteral("T:\\Jobs\\Woche.dsd"));
        QVERIFY(state.Batchmode);
    }

    // The start block of the log names the drive table, ready or not.
    void startblockNenntLaufwerke() {
        umgebung_->drives().addMissing('M');
        umgebung_->drives().apply();
        TEngineState& state = umgebung_->state();
        LogdateiFuellen0(state);
        const QStringList log = state.Log.Sitzungslog;
        const qsizetype kopf = log.indexOf(QRegularExpression(".*Laufwerkstabelle:$"));
        QVERIFY2(kopf >= 0, qPrintable(log.join(u'\n')));
        QVERIFY(log.value(kopf + 1).contains(QStringLiteral("Laufwerk  Ordner")));
        QVERIFY(log.value(kopf + 2).contains(QStringLiteral("  M:")));
        QVERIFY(log.value(kopf + 2).endsWith(QStringLiteral("nein")));
        QVERIFY(log.value(kopf + 3).contains(QStringLiteral("  T:")));
        QVERIFY(log.value(kopf + 3).contains(root_));
        QVERIFY(log.value(kopf + 3).endsWith(QStringLiteral("ja")));
    }

    void wrongCommandLineEndsWithThree_data() {
        QTest::addColumn<QString>("zeile");
        QTest::newRow("unknown letter") << "Woche.dsd /X";
        QTest::newRow("nothing after slash") << "Woche.dsd /";
    }
    void wrongCommandLineEndsWithThree() {
        QFETCH(QString, zeile);
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        QSignalSpy ende(&state, &TEngineState::programmEnde);
        QVERIFY(!KommandozeileAuswerten(state, zeile.split(u' ')));
        QCOMPARE(ende.size(), 1);
        QCOMPARE(ende[0][0].toInt(), 3);
        QVERIFY(geloggt(state, QStringLiteral("Falsche Aufrufzeile \"%1\"").arg(zeile)));
        QVERIFY(!state.batchModeSet());
    }

    // Words a Linux command line answers before any window: help, version,
    // and other dash words, which are no control files.
    void aufrufwort_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<int>("wort");
        QTest::addColumn<QString>("unbekannt");
        using W = TAufrufwort;
        QTest::newRow("nichts") << QStringList{} << int(W::Keins) << "";
        QTest::newRow("Steuerungsdatei und Schalter")
            << QStringList{"Woche.dsd", "/B"} << int(W::Keins) << "";
        QTest::newRow("Hostpfad") << QStringList{"/home/anna/Woche.dsd"} << int(W::Keins) << "";
        QTest::newRow("--help") << QStringList{"--help"} << int(W::Hilfe) << "";
        QTest::newRow("-h hinter der Datei")
            << QStringList{"Woche.dsd", "-h"} << int(W::Hilfe) << "";
        QTest::newRow("--version") << QStringList{"--version"} << int(W::Version) << "";
        QTest::newRow("Hilfe vor Unbekanntem")
            << QStringList{"--frei", "--help"} << int(W::Hilfe) << "";
        QTest::newRow("unbekannt") << QStringList{"--batch"} << int(W::Unbekannt) << "--batch";
        QTest::newRow("unbekannt kurz")
            << QStringList{"Woche.dsd", "-x"} << int(W::Unbekannt) << "-x";
    }
    void aufrufwort() {
        QFETCH(QStringList, argumente);
        QFETCH(int, wort);
        QFETCH(QString, unbekannt);
        QString gefunden;
        QCOMPARE(int(AufrufwortPruefen(argumente, &gefunden)), wort);
        QCOMPARE(gefunden, unbekannt);
    }

    void aufrufhilfeNenntSchalterStatusUndVariablen() {
        const QString hilfe = Aufrufhilfe();
        for (const char* teil :
             {"/B ", "/b ", "/A ", "/a ", "/D ", "/d ", "--help", "--version", "  0  ", "  2  ",
              "  3  ", "  7  ", "SICHERHOF_HOME", "SICHERHOF_LAUFWERKE"})
            QVERIFY2(hilfe.contains(QString::fromUtf8(teil)), teil);
    }

    void batchSchalter_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<bool>("batch");
        QTest::newRow("/B") << QStringList{"Woche.dsd", "/B"} << true;
        QTest::newRow("/a") << QStringList{"Woche.dsd", "/a"} << true;
        QTest::newRow("/Bxyz") << QStringList{"Woche.dsd", "/Bxyz"} << true;
        QTest::newRow("ohne") << QStringList{"Woche.dsd"} << false;
        QTest::newRow("/X") << QStringList{"Woche.dsd", "/X"} << false;
        QTest::newRow("Hostpfad") << QStringList{"/Backup/Woche.dsd"} << false;
    }
    void batchSchalter() {
        QFETCH(QStringList, argumente);
        QFETCH(bool, batch);
        QCOMPARE(BatchSchalterGesetzt(argumente), batch);
    }

    void exitStatus_data() {
        QTest::addColumn<int>("selektor");
        QTest::addColumn<int>("status");
        QTest::newRow("batch without failure") << 4 << 0;
        QTest::newRow("normal end") << 6 << 0;
        QTest::newRow("end button") << INT_MAX << 0;
        QTest::newRow("failure") << 3 << 3;
        QTest::newRow("closed") << 2 << 2;
        QTest::newRow("lock refused") << 7 << 7;
    }
    void exitStatus() {
        QFETCH(int, selektor);
        QFETCH(int, status);
        QCOMPARE(ExitStatusFuer(selektor), status);
    }

    void lockOfAnotherUserRefused() {
        ScriptedDialogPort& script = umgebung_->dialog();
        script.answer(Answer::No);
        umgebung_->drives().writeFile(QStringLiteral("T:\\Sicherhof.Lock"), "anna-die-andere\r\n");
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        QVERIFY(SperrdateiPruefen(state));
        QVERIFY(
            script.texts().first().contains(QStringLiteral("unter dem Nutzer anna-die-andere.")));
        QVERIFY(
            geloggt(state, QStringLiteral("Abbruch wegen Sperrung durch Nutzer anna-die-andere")));
        QSignalSpy ende(&state, &TEngineState::programmEnde);
        ProgrammBeenden(state, 7);
        QCOMPARE(ende[0][0].toInt(), 7);
        QCOMPARE(lesen("Sicherhof.Lock"), QByteArray("anna-die-andere\r\n"));
    }

    // A lock naming this user while this process holds the single-instance
    // lock is a crash's leftover: lifted without a question, also unattended.
    // Without the single-instance lock the question stays.
    void verwaisteSperre_data() {
        QTest::addColumn<bool>("einzelinstanz");
        QTest::addColumn<bool>("abbruch");
        QTest::newRow("Einzelinstanz gehalten") << true << false;
        QTest::newRow("ohne Einzelinstanz") << false << true;
    }
    void verwaisteSperre() {
        QFETCH(bool, einzelinstanz);
        QFETCH(bool, abbruch);
        umgebung_->drives().writeFile(QStringLiteral("T:\\Sicherhof.Lock"),
                                      platform::userName().toUtf8() + "\r\n");
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.Batchmode = true;
        state.EinzelinstanzGehalten = einzelinstanz;
        QCOMPARE(SperrdateiPruefen(state), abbruch);
        QVERIFY(umgebung_->dialog().questions.isEmpty());
        bool verwaist = false;
        for (const QString& z : state.Log.Sitzungslog)
            verwaist = verwaist || (z.contains(QStringLiteral("Verwaiste Sperre von ")) &&
                                    z.endsWith(QStringLiteral(" aufgehoben")));
        QCOMPARE(verwaist, einzelinstanz);
    }

    void lockReleaseAtShutdown_data() {
        QTest::addColumn<bool>("eigener");
        QTest::newRow("own lock goes") << true;
        QTest::newRow("foreign lock stays") << false;
    }
    void lockReleaseAtShutdown() {
        QFETCH(bool, eigener);
        const QString nutzer = eigener ? platform::userName() : QStringLiteral("bert-der-andere");
        umgebung_->drives().writeFile(QStringLiteral("T:\\Sicherhof.Lock"),
                                      nutzer.toUtf8() + "\r\n");
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        ProgrammBeenden(state, 6);
        QCOMPARE(QFile::exists(root_ + QStringLiteral("/Sicherhof.Lock")), !eigener);
    }

    void shutdownWritesLogAndMarkers() {
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.NoStopp = true;
        QSignalSpy ende(&state, &TEngineState::programmEnde);
        ProgrammBeenden(state, 4);
        ProgrammBeenden(state, 3); // a second way out changes nothing
        QCOMPARE(ende.size(), 1);
        QCOMPARE(ende[0][0].toInt(), 0);
        QVERIFY(QFile::exists(root_ + QStringLiteral("/NoStopp.SiHof")));
        QVERIFY(lesen("Log-Test-01.txt").contains("Aufzeichnung beendet: "));
        QVERIFY(lesen("Log-Test-01.txt").contains("Nach ProgrammBeenden"));
        QVERIFY(state.Terminating);
    }

    // A file of the user's that cannot be saved at the end (here a folder
    // took its name) fails a run that would have ended well, and the log
    // says which; nothing claims it was saved.
    void failedSaveAtShutdownFailsTheRun_data() {
        QTest::addColumn<bool>("steuerdatei"); // else the settings file
        QTest::addColumn<QString>("logzeile");
        QTest::newRow("control file")
            << true << "Fehler beim Abspeichern von T:\\Woche.dsd; Zugriff verweigert";
        QTest::newRow("settings file")
            << false
            << "Ini-Datei \"T:\\IniFolder\\Sicherhof_tester_rechner.ini\" konnte nicht "
               "geschrieben werden";
    }
    void failedSaveAtShutdownFailsTheRun() {
        QFETCH(bool, steuerdatei);
        QFETCH(QString, logzeile);
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.IniFolder = QStringLiteral("T:\\IniFolder\\");
        state.StammnameEx = QStringLiteral("Sicherhof_tester");
        state.Maschinenname = QStringLiteral("rechner");
        state.DoWriteIniFile = true;
        state.UsingCmdlineDsd = false;
        state.setDsdName(QStringLiteral("T:\\Woche.dsd"));
        state.setJobsliste({QStringLiteral("T:\\Q\\ > T:\\Z\\")});
        state.JobsListeBereitFlag = true;
        state.setDsdModified(steuerdatei);
        QVERIFY(
            QDir().mkpath(root_ + (steuerdatei ? QStringLiteral("/Woche.dsd")
                                               : QStringLiteral("/IniFolder/"
                                                                "Sicherhof_tester_rechner.ini"))));
        QSignalSpy ende(&state, &TEngineState::programmEnde);
        ProgrammBeenden(state, 4);
        QCOMPARE(ende.size(), 1);
        QCOMPARE(ende[0][0].toInt(), 3);
        QVERIFY2(geloggt(state, logzeile), qPrintable(state.Log.Sitzungslog.join(u'\n')));
        for (const QString& z : state.Log.Sitzungslog)
            QVERIFY2(!z.contains(QStringLiteral("abgespeichert")), qPrintable(z));
    }

    void launcherArguments_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("argumente");
        QTest::newRow("interactive") << 1 << "D:\\Jobs\\Woche.dsd";
        QTest::newRow("batch") << 2 << "D:\\Jobs\\Woche.dsd /B";
        QTest::newRow("batch hidden") << 3 << "D:\\Jobs\\Woche.dsd /b";
        QTest::newRow("quick mode") << 8 << "D:\\Jobs\\Woche.dsd /a";
        QTest::newRow("delayed") << 7 << "D:\\Jobs\\Woche.dsd /d";
    }
    void launcherArguments() {
        QFETCH(int, index);
        QFETCH(QString, argumente);
        QCOMPARE(LinkArgumente(QStringLiteral("D:\\Jobs\\Woche.dsd"), index), argumente);
    }

    void launcherIsWrittenIntoTheChosenFolder() {
        qputenv("XDG_CONFIG_HOME", (root_ + QStringLiteral("/config")).toUtf8());
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.ProgrammDatei = QStringLiteral("/usr/bin/sicherhof");
        QVERIFY(LinkdateiErzeugen(state, QStringLiteral("T:\\Jobs\\Woche.dsd"), 3,
                                  platform::CSIDL_STARTUP, true));
        const QByteArray text = lesen("config/autostart/SiHof-Woche.desktop");
        QVERIFY2(
            text.contains("Exec=/usr/bin/sicherhof " + root_.toUtf8() + "/Jobs/Woche.dsd /b\n"),
            text.constData());
    }
};

QTEST_GUILESS_MAIN(TestProgrammLeben)
#include "tst_programmleben.moc"
