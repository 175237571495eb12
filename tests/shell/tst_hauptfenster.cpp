#include "core/enginestate.h"
#include "engine/durchgang.h"
#include "program/dsd.h"
#include "program/engineanbindung.h"
#include "program/programmleben.h"
#include "shell/ui/hauptfenster.h"
#include "shell/ui/laufwerkefenster.h"
#include "shell/ui/mausknopf.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

// The main window driven as a user would, on the offscreen platform. With
// SICHERHOF_BILDER set to a folder, each step leaves a picture there.
class TestHauptfenster : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDrives> drives_;
    QString root_;

    void bild(QWidget& w, const QString& name) {
        const QString ordner = qEnvironmentVariable("SICHERHOF_BILDER");
        if (!ordner.isEmpty())
            w.grab().save(ordner + u'/' + name + QStringLiteral(".png"));
    }

    // The state wired as the program wires it, after the window's creation
    // step, without the start's pause.
    static void erschaffen(TEngineState& state) {
        EngineAnbinden(state);
        state.Einstellungen.Wartezeit = 0;
        FormCreate(state, QStringLiteral("/opt/sicherhof/sicherhof"));
    }

private Q_SLOTS:
    void init() {
        drives_ = std::make_unique<TestDrives>();
        root_ = drives_->add('T');
        drives_->apply();
        qputenv("SICHERHOF_HOME", root_.toUtf8());
        qputenv("XDG_CONFIG_HOME", (root_ + QStringLiteral("/.config")).toUtf8());
    }
    void cleanup() {
        qunsetenv("SICHERHOF_HOME");
        drives_.reset();
    }

    void startLoadsDefaultControlFileAndChecksIt() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TEngineState state;
        erschaffen(state);
        QCOMPARE(state.MyDir, QStringLiteral("T:\\"));
        THauptfenster fenster(state, {});
        fenster.show();
        QCOMPARE(fenster.meldelampe()->property("farbe").toString(), QColor(192, 192, 192).name());
        Initialize(state, {});
        // No settings file yet: the default control file is created and loaded.
        QVERIFY(QFile::exists(root_ + QStringLiteral("/DsdFolder/Sicherhof.dsd")));
        QCOMPARE(fenster.dsdNameText()->text(), QStringLiteral("  Sicherhof  "));
        QVERIFY(fenster.jobsMemo()->toPlainText().contains(
            QStringLiteral("; Die vorgewählte Dsd wurde nicht gefunden")));
        // Only comments: not executable, the start button turns into "Test".
        QCOMPARE(state.ProgrammStatus, TProgrammStatus::JobListFehlerStatus);
        QCOMPARE(fenster.startButton()->text(), QStringLiteral("&Test"));
        QCOMPARE(fenster.jobsfenster()->text(), QStringLiteral("Anzahl: 0"));
        QCOMPARE(fenster.statusBar()->currentMessage(),
                 QStringLiteral("Die Jobsliste enthält keinen Job"));
        bild(fenster, QStringLiteral("hauptfenster-start"));

        // Typing a valid job makes the list ready and marks the file changed.
        fenster.jobsMemo()->appendPlainText(QStringLiteral("C:\\Daten\\ > D:\\Sicherung\\"));
        QVERIFY(state.JobsListeBereitFlag);
        QCOMPARE(state.ProgrammStatus, TProgrammStatus::BereitStatus);
        QCOMPARE(fenster.startButton()->text(), QStringLiteral("&Start"));
        QCOMPARE(fenster.statusLampe()->property("farbe").toString(), QColor(Qt::red).name());
        QCOMPARE(fenster.jobsfenster()->text(), QStringLiteral("Anzahl: 1"));

        // An unknown word: the start button reports it in the "Testbericht".
        fenster.jobsMemo()->appendPlainText(QStringLiteral("unbekannt"));
        QCOMPARE(fenster.startButton()->text(), QStringLiteral("&Test"));
        QTest::mouseClick(fenster.startButton(), Qt::LeftButton);
        QCOMPARE(script.questions.last().caption, QStringLiteral("Testbericht"));
        QVERIFY(script.questions.last().text.contains(QStringLiteral("Ungültige Jobzeile 9:")));
        bild(fenster, QStringLiteral("hauptfenster-bearbeitet"));

        // Ending saves the edited control file (after asking, since it is not
        // executable) and ends with status 0.
        script.answer(platform::DialogPort::Answer::Yes);
        QSignalSpy ende(&state, &TEngineState::programmEnde);
        EndeButtonClick(state);
        QCOMPARE(ende.size(), 1);
        QCOMPARE(ende[0][0].toInt(), 0);
        QFile dsd(root_ + QStringLiteral("/DsdFolder/Sicherhof.dsd"));
        QVERIFY(dsd.open(QIODevice::ReadOnly));
        QVERIFY(dsd.readAll().contains("unbekannt\r\n"));
        QVERIFY(!QDir(root_ + QStringLiteral("/IniFolder")).entryList(QDir::Files).isEmpty());
    }

    // Typing a job line: the status line names why it is invalid, and the
    // log names each reason once, not again on every keystroke or cursor move.
    void typedErrorIsNamedInStatusLineAndLoggedOnce() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TEngineState state;
        erschaffen(state);
        THauptfenster fenster(state, {});
        fenster.show();
        Initialize(state, {});
        fenster.jobsMemo()->clear();
        fenster.jobsMemo()->setFocus();

        QTest::keyClicks(fenster.jobsMemo(), QStringLiteral("T:\\Daten\\ > T:\\Sicherung"));
        const QString grund =
            QStringLiteral("Zielangabe \"T:\\Sicherung\" endet nicht mit BackSlash");
        QCOMPARE(fenster.statusBar()->currentMessage(),
                 QStringLiteral("Ungültige Jobzeile 1: \"T:\\Daten\\ > T:\\Sicherung\" (%1)")
                     .arg(grund));
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(fenster.jobsMemo(), i % 2 ? Qt::Key_End : Qt::Key_Home);
        QCOMPARE(state.Log.Sitzungslog.filter(grund).size(), 1);
        bild(fenster, QStringLiteral("hauptfenster-zeilenfehler"));

        QTest::keyClick(fenster.jobsMemo(), Qt::Key_End);
        QTest::keyClicks(fenster.jobsMemo(), QStringLiteral("\\"));
        QVERIFY(state.JobsListeBereitFlag);
        QCOMPARE(fenster.statusBar()->currentMessage(), QString());
    }

    // The button "Laufwerke..." shows the drive table: a missing medium is
    // there, not ready.
    void laufwerkeZeigtDieTabelle() {
        const QString f = drives_->add('F', QStringLiteral("STICK"), QStringLiteral("FAT32"),
                                       QStringLiteral("wechselbar|ordner"));
        drives_->addMissing('M');
        drives_->apply();
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TEngineState state;
        EngineAnbinden(state);
        THauptfenster fenster(state, {});
        fenster.show();

        fenster.laufwerkeButton()->click();
        auto* laufwerke = fenster.findChild<TLaufwerkefenster*>();
        QVERIFY(laufwerke && laufwerke->isVisible());
        QCOMPARE(laufwerke->windowTitle(), QStringLiteral("Laufwerke"));
        const QTableWidget* t = laufwerke->tabelle();
        QStringList zeilen;
        for (int z = 0; z < t->rowCount(); ++z) {
            QStringList zellen;
            for (int s = 0; s < t->columnCount(); ++s)
                zellen << t->item(z, s)->text();
            zeilen << zellen.join(u'|');
        }
        bild(*laufwerke, QStringLiteral("laufwerke"));
        QCOMPARE(zeilen.size(), 3);
        QCOMPARE(zeilen[0], QStringLiteral("F:|%1|STICK|FAT32|wechselbar|ja").arg(f));
        QVERIFY2(zeilen[1].startsWith(QStringLiteral("M:|")) &&
                     zeilen[1].endsWith(QStringLiteral("|fest|nein")),
                 qPrintable(zeilen[1]));
        QVERIFY2(zeilen[2].startsWith(QStringLiteral("T:|") + root_ + u'|'), qPrintable(zeilen[2]));
    }

    void startButtonRunsPassAndShowsCounters() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TEngineState state;
        EngineAnbinden(state);
        state.Einstellungen.Wartezeit = 0;
        FormCreate(state, QStringLiteral("/opt/sicherhof/sicherhof"));
        THauptfenster fenster(state, {});
        fenster.show();
        Initialize(state, {});
        QVERIFY(!drives_->writeFile(QStringLiteral("T:\\Q\\a.txt"), "a").isEmpty());
        QVERIFY(!drives_->writeFile(QStringLiteral("T:\\Q\\b.txt"), "b").isEmpty());
        const QStringList geschrieben{":v1=X", "T:\\Q\\ > T:\\:v1:\\"};
        fenster.jobsMemo()->setPlainText(geschrieben.join(u'\n'));
        QCOMPARE(fenster.zaehlfenster(int(TEngineState::TZaehler::Erteilt))->text(),
                 QStringLiteral("0"));

        // Right button: expand only; again: the hint. Middle button: back.
        QTest::mouseClick(fenster.startButton(), Qt::RightButton);
        QCOMPARE(fenster.jobsMemo()->toPlainText().split(u'\n').at(1),
                 QStringLiteral("T:\\Q\\ > T:\\X\\"));
        QTest::mouseClick(fenster.startButton(), Qt::RightButton);
        QCOMPARE(script.questions.last().text, QStringLiteral("Jobsliste ist bereits expandiert"));
        QCOMPARE(script.questions.last().timeoutSeconds, 20);
        QTest::mouseClick(fenster.startButton(), Qt::MiddleButton);
        QCOMPARE(state.Jobsliste, geschrieben);
        QTest::mouseClick(fenster.startButton(), Qt::MiddleButton);
        QCOMPARE(script.questions.last().text, QStringLiteral("Jobsliste ist nicht expandiert"));

        // Left button: the pass runs; while a job runs its line carries the
        // marker in the editor only.
        QStringList markiert;
        connect(&state, &TEngineState::laufenderJobChanged, &fenster, [&](int zeile, int) {
            if (zeile >= 0)
                markiert << fenster.jobsMemo()->toPlainText().split(u'\n').at(zeile) +
                                QStringLiteral(" | ") + state.Jobsliste.at(zeile) +
                                QStringLiteral(" | ") + fenster.jobsfenster()->text();
        });
        QTest::mouseClick(fenster.startButton(), Qt::LeftButton);
        QCOMPARE(markiert.size(), 2);
        QCOMPARE(markiert.at(1),
                 QStringLiteral("► T:\\Q\\ > T:\\X\\ | T:\\Q\\ > T:\\X\\ | Job 2 von 2"));
        QVERIFY(QFile::exists(root_ + QStringLiteral("/X/b.txt")));
        QCOMPARE(state.Jobsliste, geschrieben);
        QCOMPARE(fenster.jobsMemo()->toPlainText(), geschrieben.join(u'\n'));
        // The counters follow within a tenth of a second.
        QTRY_COMPARE(fenster.zaehlfenster(int(TEngineState::TZaehler::Erteilt))->text(),
                     QStringLiteral("2"));
        QTRY_COMPARE(fenster.zaehlfenster(int(TEngineState::TZaehler::Erledigt))->text(),
                     QStringLiteral("2"));
        QCOMPARE(fenster.zaehlfenster(int(TEngineState::TZaehler::Gescheitert))->text(),
                 QStringLiteral("0"));
        QCOMPARE(fenster.jobsfenster()->text(), QStringLiteral("Anzahl: 2"));
        QVERIFY(!fenster.stoppButton()->isEnabled());
        QVERIFY(fenster.ergebnisMemo()->isVisible());
        QVERIFY(!state.Ergebnisliste.isEmpty());
        QTRY_COMPARE(fenster.ergebnisMemo()->toPlainText(), state.Ergebnisliste.join(u'\n'));
        bild(fenster, QStringLiteral("hauptfenster-durchgang"));

        // The header switches the lower list to the orders and back.
        QTest::mouseClick(fenster.wechselListeUeberschrift(), Qt::LeftButton);
        QVERIFY(fenster.auftragsMemo()->isVisible());
        QVERIFY(!fenster.ergebnisMemo()->isVisible());
        QCOMPARE(fenster.wechselListeUeberschrift()->text(), QStringLiteral("  Auftragsliste..."));
        QVERIFY(!fenster.auftragsMemo()->toPlainText().isEmpty());
        bild(fenster, QStringLiteral("hauptfenster-auftragsliste"));
        QCOMPARE(script.pendingAnswers(), 0);
    }

    void rightClickOnLoadShowsRecentList() {
        TEngineState state;
        EngineAnbinden(state);
        FormCreate(state, QStringLiteral("/opt/sicherhof/sicherhof"));
        state.Einstellungen.DsdZuletzt = QStringList{};
        THauptfenster fenster(state, {});
        fenster.show();
        DsdListeMerken(state, QStringLiteral("T:\\Woche.dsd"));
        DsdListeMerken(state, QStringLiteral("T:\\Monat.dsd"));
        QCOMPARE(fenster.zuletztMenu()->actions().size(), 2);
        QCOMPARE(fenster.zuletztMenu()->actions().first()->text(), QStringLiteral("T:\\Monat.dsd"));
    }
};

QTEST_MAIN(TestHauptfenster)
#include "tst_hauptfenster.moc"
