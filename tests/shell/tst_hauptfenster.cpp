#include "catalog/katalogdateien.h"
#include "catalogdb/katalog.h"
#include "console/konsole.h"
#include "console/konsolenmenue.h"
#include "console/ui/konsolenfenster.h"
#include "console/ui/konsolenverbund.h"
#include "core/enginestate.h"
#include "core/programmversion.h"
#include "engine/dauerbetrieb.h"
#include "engine/durchgang.h"
#include "platform/ui/qtdialogport.h"
#include "program/dsd.h"
#include "program/engineanbindung.h"
#include "program/katalogbetrieb.h"
#include "program/programmleben.h"
#include "shell/ui/dauerbetriebleiste.h"
#include "shell/ui/hauptfenster.h"
#include "shell/ui/hauptmenues.h"
#include "shell/ui/laufwerkefenster.h"
#include "shell/ui/mausknopf.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolTip>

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

    // A window over a wired state, shown and active; no settings file yet.
    struct Aufbau {
        ScriptedDialogPort script;
        ScopedDialogPort scope{&script};
        TEngineState state;
        std::unique_ptr<THauptfenster> fenster;
        Aufbau() {
            erschaffen(state);
            fenster = std::make_unique<THauptfenster>(state, QStringList{});
            fenster->show();
            fenster->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        }
        void status(TProgrammStatus s) { state.setProgrammStatus(s); }
    };

    static QColor pixel(QSystemTrayIcon* icon, int x, int y) {
        return icon->icon().pixmap(32, 32).toImage().pixelColor(x, y);
    }

    // Every widget a user can lock out, by the name the table below uses.
    static QHash<QString, QWidget*> sperrbare(THauptfenster& f) {
        return {{"Start", f.startButton()},
                {"Stopp", f.stoppButton()},
                {"Neu", f.neuButton()},
                {"Laden", f.ladenButton()},
                {"Speichern", f.speichernButton()},
                {"Jobs", f.jobsButton()},
                {"S", f.sButton()},
                {"Dok", f.dokButton()},
                {"Konsole", f.konsoleButton()},
                {"Ende", f.endeButton()},
                {"Dauerbetrieb", f.dauerbetriebLeiste()->dauerBetriebButton()},
                {"Takt", f.dauerbetriebLeiste()->taktButton()},
                {"Jobsliste", f.jobsMemo()},
                {"Ueberschrift", f.jobslisteUeberschrift()}};
    }
    static QStringList freigegeben(THauptfenster& f) {
        QStringList namen;
        const auto widgets = sperrbare(f);
        for (auto it = widgets.begin(); it != widgets.end(); ++it)
            if (it.value()->isEnabled())
                namen << it.key();
        namen.sort();
        return namen;
    }
    static QStringList titel(THauptfenster& f) {
        QStringList t;
        for (int i = 0; i < THauptfenster::kGruppen; ++i)
            t << f.gruppe(i)->title();
        return t;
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
        state.Einstellungen.EAOption = true;
        QTest::mouseClick(fenster.startButton(), Qt::LeftButton);
        // The end of the pass is told at the tower.
        QCOMPARE(fenster.TorturmIconText(), QStringLiteral("Durchgang 1 beendet. "));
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

    // The lamp, the start button and the tower symbol for each status; the
    // tower's outer field turns red once an error was saved.
    void statusAnzeige_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fehler");
        QTest::addColumn<QColor>("lampe");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hinweis");
        QTest::addColumn<bool>("stopp");
        using S = TProgrammStatus;
        const QColor silber(192, 192, 192), hellgruen(0, 255, 0), dunkelgruen(0, 128, 0),
            rot(255, 0, 0), gelb(255, 255, 0);
        for (bool fehler : {false, true}) {
            const char* f = fehler ? " nach Fehler" : "";
            QTest::addRow("Init%s", f) << int(S::InitStatus) << fehler << silber << "&Start"
                                       << "Bitte warten" << false;
            QTest::addRow("Bereit%s", f) << int(S::BereitStatus) << fehler << hellgruen << "&Start"
                                         << "Durchgang starten" << false;
            QTest::addRow("Timer%s", f) << int(S::TimerStatus) << fehler << dunkelgruen << "&Start"
                                        << "Durchgang starten" << true;
            // The hint stays what it was (here: after Bereit).
            QTest::addRow("Durchgang%s", f) << int(S::DurchgangStatus) << fehler << rot << "&Start"
                                            << "Durchgang starten" << true;
            QTest::addRow("Fehler%s", f) << int(S::JobListFehlerStatus) << fehler << gelb << "&Test"
                                         << "Fehler suchen" << false;
        }
    }
    void statusAnzeige() {
        QFETCH(int, status);
        QFETCH(bool, fehler);
        QFETCH(QColor, lampe);
        QFETCH(QString, text);
        QFETCH(QString, hinweis);
        QFETCH(bool, stopp);
        Aufbau a;
        a.status(TProgrammStatus::BereitStatus);
        a.state.ErrorSave = fehler;
        a.status(TProgrammStatus(status));
        THauptfenster& f = *a.fenster;
        QCOMPARE(f.meldelampe()->property("farbe").toString(), lampe.name());
        QCOMPARE(f.startButton()->text(), text);
        QCOMPARE(f.startButton()->toolTip(), hinweis);
        QCOMPARE(f.stoppButton()->isEnabled(), stopp);
        QCOMPARE(pixel(f.torturmIcon(), 16, 18), lampe);
        QCOMPARE(pixel(f.torturmIcon(), 1, 1), fehler ? QColor(255, 0, 0) : QColor(128, 128, 128));
    }

    // Tidying keeps what a user may still want to read.
    void meldungenAufraeumen_data() {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<bool>("bleibt");
        QTest::newRow("Starte") << " Starte Job 001: T:\\Q\\ > T:\\Z\\" << false;
        QTest::newRow("STARTE in Großbuchstaben") << "STARTE JOB 002" << false;
        QTest::newRow("starte mitten drin") << "   Neustart: starte erneut" << false;
        QTest::newRow("Gruß") << " Guten Morgen." << false;
        QTest::newRow("Abendgruß") << "Guten Abend. " << false;
        QTest::newRow("ungültige Zeile") << "Ungültige Jobzeile 3" << false;
        QTest::newRow("Auffrischen") << "Auffrischen läuft" << false;
        QTest::newRow("Durchgangsende") << " -- Durchgang 1 beendet --" << true;
        QTest::newRow("Jobzusammenfassung")
            << "    Job 001 ohne Fehler ausgeführt. Aufträge: 20.400" << true;
    }
    void meldungenAufraeumen() {
        QFETCH(QString, zeile);
        QFETCH(bool, bleibt);
        Aufbau a;
        a.state.Log.Meldungen =
            QStringList{QStringLiteral(" davor"), zeile, QStringLiteral(" danach")};
        Q_EMIT a.state.Log.meldungenGeaendert();
        a.status(TProgrammStatus::BereitStatus);
        QCOMPARE(a.state.Log.Meldungen.size(), 3); // only with purge
        a.fenster->FarbeSetzen(true);
        const QStringList erwartet =
            bleibt ? QStringList{" davor", zeile, " danach"} : QStringList{" davor", " danach"};
        QCOMPARE(a.state.Log.Meldungen, erwartet);
        QCOMPARE(a.fenster->meldungenbox()->count(), erwartet.size());
    }

    void begruessung_data() {
        QTest::addColumn<QTime>("zeit");
        QTest::addColumn<QString>("text");
        QTest::newRow("09:59") << QTime(9, 59) << "Guten Morgen.";
        QTest::newRow("10:00") << QTime(10, 0) << "Guten Tag. ";
        QTest::newRow("17:59") << QTime(17, 59) << "Guten Tag. ";
        QTest::newRow("18:00") << QTime(18, 0) << "Guten Abend. ";
    }
    void begruessung() {
        QFETCH(QTime, zeit);
        QFETCH(QString, text);
        Aufbau a;
        a.fenster->Begruessung(zeit);
        QCOMPARE(a.state.Log.Meldungen.last().trimmed(), text.trimmed());
        QCOMPARE(THauptfenster::BegruessungsText(zeit), text);
    }

    // Without the extended output a balloon shows nothing, but the status
    // display is renewed and the message box tidied as when ready.
    void sprechblaseNurMitErweiterterAusgabe() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        a.status(TProgrammStatus::BereitStatus);
        a.state.Log.Meldungen = QStringList{" Starte Job 001", " Durchgang 1 beendet"};
        a.state.Einstellungen.EAOption = false;
        a.state.ErrorSave = true;
        a.state.TorturmMeldung(QStringLiteral("Durchgang 1 beendet. "), true);
        QVERIFY(f.TorturmIconText().isEmpty());
        QCOMPARE(a.state.Log.Meldungen, QStringList{" Durchgang 1 beendet"});
        QCOMPARE(pixel(f.torturmIcon(), 1, 1), QColor(255, 0, 0));

        // The middle button switches the extended output on.
        f.TorturmIconMouseDown(Qt::MiddleButton);
        QVERIFY(a.state.Einstellungen.EAOption);
        Q_EMIT TDauerbetrieb::von(a.state)->torturmIconMeldung(QStringLiteral("Dauerbetrieb."),
                                                               true);
        QCOMPARE(f.TorturmIconText(), QStringLiteral("Dauerbetrieb."));
        f.TorturmIconMouseDown(Qt::MiddleButton);
        QVERIFY(!a.state.Einstellungen.EAOption);
    }

    // The tower is there from the start's fourth step to the end; with no
    // notification area it says so once and the command box still opens
    // the command menu.
    void torturmUndKommandobox() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        QCOMPARE(f.torturmIcon()->toolTip(), QStringLiteral("Sicherhof-Torturm"));
        QVERIFY(!a.state.TorturmSichtbar());
        Initialize(a.state, {});
        QVERIFY(a.state.TorturmSichtbar());
        const QString kein = QStringLiteral("Kein Infobereich vorhanden");
        if (QSystemTrayIcon::isSystemTrayAvailable()) {
            QVERIFY(f.torturmIcon()->isVisible());
        } else {
            QVERIFY(!f.torturmIcon()->isVisible());
            a.state.setTorturmSichtbar(false);
            a.state.setTorturmSichtbar(true);
            QCOMPARE(a.state.Log.Sitzungslog.filter(kein).size(), 1);
        }
        QSignalSpy menue(&f, &THauptfenster::kommandoMenueGewuenscht);
        QTest::mouseClick(f.kommandobox(), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(menue.size(), 1);
        QCOMPARE(menue[0][0].toPoint(), f.kommandobox()->mapToGlobal(QPoint(3, 3)));
        // Left and right click on the symbol open the menu; the middle one
        // switches the extended output.
        Q_EMIT f.torturmIcon()->activated(QSystemTrayIcon::Trigger);
        Q_EMIT f.torturmIcon()->activated(QSystemTrayIcon::Context);
        QCOMPARE(menue.size(), 3);
        const bool ea = a.state.Einstellungen.EAOption;
        Q_EMIT f.torturmIcon()->activated(QSystemTrayIcon::MiddleClick);
        QCOMPARE(a.state.Einstellungen.EAOption, !ea);
        QCOMPARE(menue.size(), 3);

        a.script.answer(platform::DialogPort::Answer::Yes);
        EndeButtonClick(a.state);
        QVERIFY(!a.state.TorturmSichtbar());
        QVERIFY(!f.torturmIcon()->isVisible());
    }

    // The layout: the eight boxes, the picture with its version hint and
    // the system information behind it.
    void aufbauUndSystemInfo() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        QCOMPARE(titel(f), (QStringList{" Katalog ", " Jobs ", " Sicherungsart ", " Aufträge ",
                                        " Steuerungsdatei ", " Servicebox ", " KommandoBox...",
                                        " Meldungbox..."}));
        QVERIFY(f.gruppe(5)->isAncestorOf(f.jobsButton()));
        QVERIFY(f.gruppe(5)->isAncestorOf(f.sButton()));
        QVERIFY(f.gruppe(5)->isAncestorOf(f.dokButton()));
        QVERIFY(f.kommandobox()->isAncestorOf(f.konsoleButton()));
        QVERIFY(f.kommandobox()->isAncestorOf(f.meldefeld()));
        QVERIFY(!f.meldefeld()->isVisible());
        QCOMPARE(f.katalogFenster()->text(), QString());
        f.setKatalogName(QStringLiteral("Fotos"));
        QCOMPARE(f.katalogFenster()->text(), QStringLiteral("Fotos"));
        QCOMPARE(f.torturmBild()->toolTip(), QStringLiteral("Version 0.1.0-22"));
        QCOMPARE(FileVersion(QCoreApplication::applicationFilePath(), true, false),
                 QStringLiteral("Version 0.1.0.0"));
        QCOMPARE(FileVersion(QCoreApplication::applicationFilePath(), false, true),
                 QStringLiteral("0"));
        QCOMPARE(FileVersion(root_, false, false), QString());

        a.state.Log.TestFlag = true;
        QTest::mouseClick(f.torturmBild(), Qt::LeftButton);
        QCOMPARE(a.script.questions.last().caption, QStringLiteral("System-Info"));
        const QStringList zeilen = a.script.questions.last().text.split(QStringLiteral("\r\n"));
        QCOMPARE(zeilen.size(), 9);
        QCOMPARE(zeilen[0], QStringLiteral("Version 0.1.0-22"));
        QCOMPARE(zeilen[1], QStringLiteral("T:\\"));
        QCOMPARE(zeilen[2], QStringLiteral("Plattform: 64 Bit"));
        QVERIFY2(QRegularExpression(QStringLiteral("^DDatum: \\d\\d\\.\\d\\d\\.\\d{4} "))
                     .match(zeilen[4])
                     .hasMatch(),
                 qPrintable(zeilen[4]));
        QVERIFY(zeilen[5].startsWith(QStringLiteral("EDatum:  ")));
        QCOMPARE(zeilen[7], QStringLiteral("Testbetrieb: eingeschaltet"));
        QCOMPARE(zeilen[8], QStringLiteral("Log-Mindestwert: 50"));

        a.state.Einstellungen.Betamodus = true;
        f.TitelSetzen();
        QCOMPARE(f.windowTitle(), QStringLiteral("Sicherhof ® (Beta) ") + QString(26, u' ') +
                                      QStringLiteral("Hauptfenster"));
        bild(f, QStringLiteral("hauptfenster-bereit"));
    }

    // Locking and unlocking around long operations; continuous operation
    // keeps the job list and what changes it locked.
    void sperrenUndFreigeben_data() {
        QTest::addColumn<bool>("autoMode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("gesperrtFrei");
        QTest::addColumn<QStringList>("freiFrei");
        QTest::newRow("bereit") << false << int(TProgrammStatus::BereitStatus) << QStringList{}
                                << QStringList{
                                       "Dauerbetrieb", "Dok",   "Ende",        "Jobs", "Jobsliste",
                                       "Konsole",      "Laden", "Neu",         "S",    "Speichern",
                                       "Start",        "Takt",  "Ueberschrift"};
        QTest::newRow("Durchgang")
            << false << int(TProgrammStatus::DurchgangStatus) << QStringList{"Stopp"}
            << QStringList{"Dauerbetrieb", "Dok",   "Ende", "Jobs",        "Jobsliste",
                           "Konsole",      "Laden", "Neu",  "S",           "Speichern",
                           "Start",        "Stopp", "Takt", "Ueberschrift"};
        QTest::newRow("Dauerbetrieb wartet")
            << true << int(TProgrammStatus::TimerStatus) << QStringList{"Dauerbetrieb", "Stopp"}
            << QStringList{"Dauerbetrieb", "S", "Stopp", "Ueberschrift"};
    }
    void sperrenUndFreigeben() {
        QFETCH(bool, autoMode);
        QFETCH(int, status);
        QFETCH(QStringList, gesperrtFrei);
        QFETCH(QStringList, freiFrei);
        Aufbau a;
        THauptfenster& f = *a.fenster;
        a.state.AutoMode = autoMode;
        a.status(TProgrammStatus(status));
        a.state.Einstellungen.HilfeOption = true;
        const QStringList titelVorher = titel(f);

        f.DisableControls(QStringLiteral("Bitte warten; Statusbericht wird erzeugt"), false);
        QCOMPARE(freigegeben(f), gesperrtFrei);
        QCOMPARE(titel(f), QStringList(THauptfenster::kGruppen, QString()));
        QVERIFY(!f.gruppe(0)->isEnabled() && !f.gruppe(5)->isEnabled());
        QVERIFY(!f.KommandoHinweise());
        QCOMPARE(a.state.Log.Meldungen.last(),
                 QStringLiteral(" Bitte warten; Statusbericht wird erzeugt"));
        const QLabel* pause = f.dauerbetriebLeiste()->repeatFenster();
        QCOMPARE(pause->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        if (!autoMode)
            bild(f, QStringLiteral("hauptfenster-gesperrt"));

        f.EnableControls(QString(), true);
        QCOMPARE(freigegeben(f), freiFrei);
        QCOMPARE(titel(f), titelVorher);
        QVERIFY(f.gruppe(0)->isEnabled() && f.gruppe(5)->isEnabled());
        QCOMPARE(pause->palette().color(QPalette::WindowText), QColor(Qt::black));
        QVERIFY(
            a.state.Log.Sitzungslog.last().contains(QStringLiteral("EnableControls ohne Meldung")));
        QVERIFY(f.KommandoHinweise());
        if (autoMode)
            bild(f, QStringLiteral("hauptfenster-dauerbetrieb"));

        // Without "Hilfstexte zeigen" the command box keeps its hints to itself.
        a.state.Einstellungen.HilfeOption = false;
        f.EnableControls();
        QVERIFY(!f.KommandoHinweise());
        QToolTip::hideText();
        QHelpEvent frage(QEvent::ToolTip, QPoint(2, 2),
                         f.konsoleButton()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(f.konsoleButton(), &frage);
        QVERIFY(!QToolTip::isVisible());
    }

    // "Bitte warten" blinks while a long operation runs; stopping unlocks.
    void wartenBlinkt() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        a.status(TProgrammStatus::BereitStatus);
        f.DisableControls();
        f.WaitBlinkOn();
        QVERIFY(f.meldefeld()->isVisible());
        QCOMPARE(f.meldefeld()->text(), QStringLiteral("Bitte warten"));
        const auto schrift = [&f] { return f.meldefeld()->palette().color(QPalette::WindowText); };
        QCOMPARE(schrift(), QColor(Qt::red));
        QTRY_COMPARE(schrift(), QColor(Qt::black));
        QTRY_COMPARE(schrift(), QColor(Qt::red));
        bild(f, QStringLiteral("hauptfenster-bitte-warten"));

        f.WaitBlinkOff();
        QVERIFY(!f.WartenBlinkt());
        QVERIFY(!f.meldefeld()->isVisible());
        QVERIFY(f.startButton()->isEnabled() && f.jobsMemo()->isEnabled());
        QCOMPARE(f.gruppe(6)->title(), QStringLiteral(" KommandoBox..."));

        // The end of a pass stops it too.
        f.WaitBlinkOn();
        a.state.setWartenBlinken(false);
        QVERIFY(!f.WartenBlinkt());

        // Nobody would see it on a hidden window: it says so instead.
        f.hide();
        f.WaitBlinkOn();
        QVERIFY(!f.WartenBlinkt());
        QCOMPARE(a.script.questions.last().text,
                 QStringLiteral("In 'Form01.WaitBlinkOn': Form 1 not visible"));
    }

    // High contrast: every text and list field in the system's window colour,
    // the pause display marked while continuous operation runs.
    void hoherKontrast() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        const QColor hellcyan(223, 255, 255);
        QList<QWidget*> felder{f.jobsMemo(),      f.ergebnisMemo(), f.auftragsMemo(),
                               f.jobsfenster(),   f.dsdNameText(),  f.meldungenbox(),
                               f.zaehlfenster(0), f.zaehlfenster(3)};
        for (QWidget* w : felder)
            QCOMPARE(w->palette().color(QPalette::Base), hellcyan);
        QSignalSpy farbe(&a.state, &TEngineState::myColorChanged);
        a.state.AutoMode = true;
        f.SetUnterstuetzung(true);
        const QColor system = QApplication::palette().color(QPalette::Base);
        QCOMPARE(a.state.MyColor(), system.rgb() & 0xFFFFFFu);
        QCOMPARE(farbe.size(), system == hellcyan ? 0 : 1);
        for (QWidget* w : felder)
            QCOMPARE(w->palette().color(QPalette::Base), system);
        // A window opened later takes the colour too.
        f.laufwerkeButton()->click();
        auto* laufwerke = f.findChild<TLaufwerkefenster*>();
        QVERIFY(laufwerke);
        felder << laufwerke->tabelle();
        QCOMPARE(laufwerke->tabelle()->palette().color(QPalette::Base), system);
        QCOMPARE(f.dauerbetriebLeiste()->repeatFenster()->palette().color(QPalette::Window),
                 QColor(222, 179, 200));
        bild(f, QStringLiteral("hauptfenster-kontrast"));
        f.SetUnterstuetzung(false);
        QCOMPARE(a.state.MyColor(), 0xDFFFFFu);
        for (QWidget* w : felder)
            QCOMPARE(w->palette().color(QPalette::Base), hellcyan);
    }

    // Each Alt key reaches one control, whatever the start button says.
    void einKuerzelJeTaste() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        for (auto status : {TProgrammStatus::BereitStatus, TProgrammStatus::JobListFehlerStatus}) {
            a.status(status);
            QMap<QChar, QStringList> tasten;
            for (QAbstractButton* b : f.findChildren<QAbstractButton*>()) {
                const qsizetype i = b->text().indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                if (i >= 0)
                    tasten[b->text().at(i + 1).toLower()] << b->text();
            }
            for (auto it = tasten.begin(); it != tasten.end(); ++it)
                QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(u',')));
        }
    }

    // Tab walks the order a user works in: the job list, the command box
    // with the buttons of continuous operation after "Stopp", the control
    // file, the service buttons, then the lists that are only read.
    void tabfolge() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        TDauerbetriebLeiste* dauer = f.dauerbetriebLeiste();
        const QList<QWidget*> erwartet{
            f.startButton(),     f.stoppButton(),   dauer->dauerBetriebButton(),
            dauer->taktButton(), f.konsoleButton(), f.endeButton(),
            f.neuButton(),       f.ladenButton(),   f.speichernButton(),
            f.jobsButton(),      f.sButton(),       f.dokButton(),
            f.laufwerkeButton(), f.meldungenbox(),  f.ergebnisMemo(),
            f.auftragsMemo(),    f.jobsMemo()};
        QList<QWidget*> folge;
        for (QWidget* w = f.jobsMemo()->nextInFocusChain(); folge.size() < erwartet.size();
             w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                folge << w;
        QCOMPARE(folge, erwartet);
    }

    // The keyboard: Tab leaves the job list for the start button, Ctrl+Tab
    // writes a tab; locking Start or Stopp never hands the focus to
    // "Dauerbetrieb" or "Ende".
    void tastaturUndFokus() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        Initialize(a.state, {});
        f.jobsMemo()->setPlainText(QStringLiteral("T:\\Q\\ > T:\\Z\\"));
        f.jobsMemo()->setFocus();
        QTest::keyClick(f.jobsMemo(), Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(f.jobsMemo()->toPlainText().contains(u'\t'));
        QVERIFY(f.jobsMemo()->hasFocus());
        QTest::keyClick(f.jobsMemo(), Qt::Key_Tab);
        QVERIFY(!f.jobsMemo()->toPlainText().contains(QStringLiteral("\t\t")));
        QCOMPARE(QApplication::focusWidget(), f.startButton());
        QTest::keyClick(f.startButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.dauerbetriebLeiste()->dauerBetriebButton());

        QWidget* const verboten[] = {f.dauerbetriebLeiste()->dauerBetriebButton(), f.endeButton()};
        f.startButton()->setFocus();
        a.status(TProgrammStatus::DurchgangStatus);
        f.DisableControls();
        QVERIFY(!std::count(std::begin(verboten), std::end(verboten), QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget(), f.stoppButton());
        f.EnableControls();
        a.status(TProgrammStatus::BereitStatus);
        QVERIFY(!std::count(std::begin(verboten), std::end(verboten), QApplication::focusWidget()));
        QCOMPARE(QApplication::focusWidget(), f.startButton());
    }

    // A user's first steps: the status line is there from the start, a new
    // list shows its count, typing a valid line takes the complaint away,
    // the load dialog filters control files.
    void ersteSchritte() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        QVERIFY(f.findChild<QStatusBar*>());
        const QRect vorher = f.kommandobox()->geometry();
        a.state.setStatuszeile(
            QStringLiteral("Es wird eine Ersatz-Steuerungsdatei (Dsd) angelegt"));
        QCoreApplication::processEvents();
        QCOMPARE(f.kommandobox()->geometry(), vorher);

        Initialize(a.state, {});
        f.jobsMemo()->clear();
        f.jobsMemo()->setFocus();
        QTest::keyClicks(f.jobsMemo(), QStringLiteral("T:\\Q\\ > T:\\Z\\"));
        QTest::keyClick(f.jobsMemo(), Qt::Key_Return);
        QTest::keyClicks(f.jobsMemo(), QStringLiteral("T:\\Q\\ > T:\\Y\\"));
        QVERIFY(a.state.JobsListeBereitFlag);
        QCOMPARE(f.statusBar()->currentMessage(), QString());
        // A replacement notice left standing goes with the next valid edit.
        a.state.setStatuszeile(
            QStringLiteral("Es wird eine Ersatz-Steuerungsdatei (Dsd) angelegt"));
        QTest::keyClick(f.jobsMemo(), Qt::Key_Return);
        QCOMPARE(f.statusBar()->currentMessage(), QString());
        QCOMPARE(f.jobsfenster()->text(), QStringLiteral("Anzahl: 2"));
        a.script.answer(platform::DialogPort::Answer::Yes);
        QTest::mouseClick(f.neuButton(), Qt::LeftButton);
        QCOMPARE(f.jobsMemo()->toPlainText(), QString());
        QCOMPARE(f.jobsfenster()->text(), QStringLiteral("Anzahl: 0"));

        a.script.answerCancelled();
        QTest::mouseClick(f.ladenButton(), Qt::LeftButton);
        QCOMPARE(platform::QtDialogPort::qtFilter(a.script.questions.last().text),
                 QStringLiteral("Steuerungsdateien (*.dsd *.DSD)"));
    }

    // The result list keeps pace with "Erledigt", not only with the job.
    void ergebnislisteFolgtErledigt() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        for (int i = 1; i <= 3; ++i) {
            a.state.Ergebnisliste << QStringLiteral("Kopiert: T:\\Z\\%1.txt").arg(i);
            a.state.IncTZaehler(TEngineState::TZaehler::Erledigt);
            QTRY_COMPARE(f.zaehlfenster(int(TEngineState::TZaehler::Erledigt))->text(),
                         QString::number(i));
            QTRY_COMPARE(f.ergebnisMemo()->toPlainText(), a.state.Ergebnisliste.join(u'\n'));
        }
    }

    // A line of megabytes (a damaged file) is laid out by the editor and the
    // message box whenever they are drawn: they show its beginning and its
    // length, and the editor takes no edit that would put the shortened
    // line into the list.
    void ueberlangeZeileGekuerztGezeigt() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        const QString lang = QStringLiteral("T:\\Q\\ > T:\\Z\\ ;") + QString(200000, u'a');
        const QStringList liste{QStringLiteral("ue"), lang};
        a.state.setJobsliste(liste);
        const QString gezeigt = f.jobsMemo()->document()->findBlockByNumber(1).text();
        QVERIFY(gezeigt.startsWith(lang.left(1000) + QStringLiteral(" … (200.015 Zeichen")));
        QVERIFY(gezeigt.size() < 1200);
        QVERIFY(f.jobsMemo()->isReadOnly());
        QCOMPARE(a.state.Jobsliste, liste);

        // The running job's marker and its message show the short form too.
        a.state.setLaufenderJob(1, 2);
        QVERIFY(f.jobsMemo()->document()->findBlockByNumber(1).text().startsWith(
            QStringLiteral("► T:\\Q\\ > T:\\Z\\ ;aaa")));
        QVERIFY(f.jobsMemo()->document()->findBlockByNumber(1).text().size() < 1200);
        a.state.Log.ToMeldungen(QStringLiteral("Starte Job 002: ") + lang);
        const QString meldung = f.meldungenbox()->item(f.meldungenbox()->count() - 1)->text();
        QVERIFY(meldung.size() < 400);
        QVERIFY(meldung.startsWith(QStringLiteral(" Starte Job 002: T:\\Q\\ > T:\\Z\\ ;aaa")));
        QCOMPARE(a.state.Jobsliste, liste);

        // A list of ordinary lines is editable again.
        a.state.setLaufenderJob(-1, 0);
        a.state.setJobsliste({QStringLiteral("ue"), QStringLiteral("T:\\Q\\ > T:\\Z\\")});
        QVERIFY(!f.jobsMemo()->isReadOnly());
        QCOMPARE(f.jobsMemo()->toPlainText(), QStringLiteral("ue\nT:\\Q\\ > T:\\Z\\"));
    }

    // The lamp's colour stays on the lamp: its tooltip keeps the normal look.
    void lampenfarbeNichtImTooltip() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        a.status(TProgrammStatus::DurchgangStatus);
        QToolTip::showText(f.meldelampe()->mapToGlobal(QPoint(4, 4)), f.meldelampe()->toolTip(),
                           f.meldelampe());
        QWidget* tip = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("qtooltip_label") && w->isVisible())
                tip = w;
        QVERIFY(tip);
        const QImage bildTip = tip->grab().toImage();
        QVERIFY(bildTip.pixelColor(bildTip.width() / 2, 2) != QColor(255, 0, 0));
        QToolTip::hideText();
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
    // --- the catalog's console ---

    // The click puts the console in the window's place with the check marks
    // of the settings and the input colour; "Schließen" brings the window
    // back where the console was, with the lamp repainted and the message
    // box tidied.
    void konsoleUndZurueck() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        Initialize(a.state, {});
        a.status(TProgrammStatus::BereitStatus);
        TEinstellungen& e = a.state.Einstellungen;
        e.EinzelOrdnerOption = true;
        e.PraezisOption = false;
        e.SkipSysfiles = true;
        e.SkipHiddenFiles = false;
        f.setGeometry(60, 70, 1000, 640);
        const QStringList frei = freigegeben(f);

        QTest::mouseClick(f.konsoleButton(), Qt::LeftButton);
        TKonsole* k = f.konsole();
        QVERIFY(k && k->isVisible());
        QVERIFY(!f.isVisible());
        QCOMPARE(k->geometry(), f.geometry());
        QCOMPARE(k->statusFeld()->text(), QStringLiteral("Bereit"));
        QVERIFY(k->schliessenButton()->isEnabled());
        QVERIFY(geloggt(a.state, QStringLiteral("Vor KonsoleButtonClick")));
        QVERIFY(geloggt(a.state, QStringLiteral("Nach KonsoleButtonClick")));
        QCOMPARE(freigegeben(f), frei);
        QVERIFY(!f.WartenBlinkt());

        TKonsolenLogik logik(k->Katalog());
        const QList<TMenuepunkt> aufnahme = MenueAuswerten(
            TKonsolenmenue::Aufnahme, MenuelageErmitteln(logik, TKonsolenmenue::Aufnahme));
        const auto haken = [&aufnahme](TKonsolenBefehl b) {
            const TMenuepunkt* p = MenuepunktSuchen(aufnahme, b);
            return p && p->abhakbar && p->abgehakt;
        };
        QVERIFY(haken(TKonsolenBefehl::EinzelOrdnerOption));
        QVERIFY(haken(TKonsolenBefehl::SysdateienAuslassen));
        QVERIFY(!haken(TKonsolenBefehl::HiddendateienAuslassen));

        const auto grund = [](QWidget* w) { return w->palette().color(QPalette::Base).rgb(); };
        QCOMPARE(grund(k->arbeitsfeld(0)), QColor(0xDF, 0xFF, 0xFF).rgb());
        bild(*k, QStringLiteral("konsole-aus-hauptfenster"));
        a.state.setMyColor(0x102030);
        QCOMPARE(grund(k->arbeitsfeld(9)), QColor(0x10, 0x20, 0x30).rgb());
        QCOMPARE(grund(k->katalognameFeld()), QColor(0x10, 0x20, 0x30).rgb());

        // The console is the wired one, and its frame, work box and "&Dok..."
        // reach what the main window offers.
        QVERIFY(TKonsolenverbund::von(*k));
        QSignalSpy kommandomenue(&f, &THauptfenster::kommandoMenueGewuenscht);
        QTest::mousePress(k->kommandobox(), Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(kommandomenue.size(), 1);
        Q_EMIT k->dokButton()->customContextMenuRequested(QPoint(1, 1));
        auto* dokumente = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(dokumente);
        QCOMPARE(dokumente->actions().first()->text(), QStringLiteral("Schnelleinstieg"));
        // Both menus closed again: an open pop-up would swallow the next click.
        while (QWidget* offen = QApplication::activePopupWidget())
            offen->close();

        a.state.Log.ToMeldungen(QStringLiteral("Starte Durchgang"));
        k->setGeometry(90, 100, 900, 600);
        k->schliessenButton()->click();
        QVERIFY(f.isVisible());
        QVERIFY(!k->isVisible());
        QCOMPARE(f.geometry(), QRect(90, 100, 900, 600));
        QVERIFY(f.meldungenbox()->findItems(QStringLiteral("Starte"), Qt::MatchContains).isEmpty());
        QCOMPARE(f.meldelampe()->property("farbe").toString(), QColor(0, 255, 0).name());
        // The backup keeps its catalog.
        QTRY_VERIFY(k->Katalog().Base().offen());
        bild(f, QStringLiteral("hauptfenster-nach-konsole"));

        // The same console again.
        QTest::mouseClick(f.konsoleButton(), Qt::LeftButton);
        QCOMPARE(f.konsole(), k);
        QVERIFY(k->isVisible());
        QVERIFY(k->Katalog().Base().offen());
        k->schliessenButton()->click();
        QVERIFY(f.isVisible());
    }

    // Two media of one name: the warning, the log line, and the window stays
    // as it was, its controls free again.
    void konsoleBeiDoppeltemDatentraegernamen() {
        drives_->add('U', QStringLiteral("DOPPELT"));
        drives_->add('V', QStringLiteral("DOPPELT"));
        drives_->apply();
        Aufbau a;
        THauptfenster& f = *a.fenster;
        Initialize(a.state, {});
        a.state.Einstellungen.SchnellOption = true; // no blinking then
        const QStringList frei = freigegeben(f);
        const qsizetype fragen = a.script.questions.size();

        QTest::mouseClick(f.konsoleButton(), Qt::LeftButton);
        QVERIFY(f.isVisible());
        QVERIFY(f.konsole() && !f.konsole()->isVisible());
        QVERIFY(geloggt(
            a.state, QStringLiteral("KonsoleButtonClick abgebrochen wegen VolumesListe-Fehler")));
        QCOMPARE(a.script.questions.size(), fragen + 1);
        QCOMPARE(a.script.questions.last().caption, QStringLiteral("Achtung, Bedienfehler"));
        QCOMPARE(freigegeben(f), frei);
        QVERIFY(!f.WartenBlinkt());
        QVERIFY(!geloggt(a.state, QStringLiteral("Vor WaitBlinkOn")));
        QCOMPARE(titel(f).first(), QStringLiteral(" Katalog "));
    }

    // Without a catalog the click says so and changes nothing else.
    void konsoleOhneKatalog() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        a.state.Einstellungen.DBFolder = QStringLiteral("T:\\Fehlt\\Tief");
        QVERIFY(!KatalogOeffnen(a.state));
        const QStringList frei = freigegeben(f);

        QTest::mouseClick(f.konsoleButton(), Qt::LeftButton);
        QVERIFY(f.isVisible());
        QVERIFY(!f.konsole());
        QCOMPARE(a.script.questions.size(), 1);
        QVERIFY(a.script.questions.last().text.startsWith(
            QStringLiteral("Es ist kein Katalog geöffnet.")));
        QVERIFY(!geloggt(a.state, QStringLiteral("Vor KonsoleButtonClick")));
        QCOMPARE(freigegeben(f), frei);
    }

    // The catalog field shows the catalog of the settings from the start on
    // and the one loaded in the console after it closes; the end of the
    // program keeps that one in the settings.
    void katalognameFolgtDemLaden() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        QCOMPARE(f.katalogFenster()->text(), QString());
        Initialize(a.state, {});
        QCOMPARE(f.katalogFenster()->text(), QStringLiteral("Grundkatalog"));

        // A catalog is loaded from a medium with a name.
        drives_->add('K', QStringLiteral("KATALOGE"));
        drives_->apply();
        const QString zweiter = QStringLiteral("K:\\Zweiter Katalog.shzip");
        TKatalog* katalog = OffenerKatalog(a.state);
        QVERIFY(KatalogSpeichern(*katalog, zweiter, false, false).ok());
        QCOMPARE(katalog->KatalogDateiname, QStringLiteral("T:\\CatFolder\\Grundkatalog.shzip"));

        QTest::mouseClick(f.konsoleButton(), Qt::LeftButton);
        a.script.answerText(zweiter);
        f.konsole()->ladenButton()->click();
        QCOMPARE(f.konsole()->katalognameFeld()->text(), QStringLiteral("Zweiter Katalog"));
        f.konsole()->schliessenButton()->click();
        QCOMPARE(f.katalogFenster()->text(), QStringLiteral("Zweiter Katalog"));
        bild(f, QStringLiteral("hauptfenster-katalogname"));

        EndeButtonClick(a.state);
        QCOMPARE(a.state.Einstellungen.Katalogdatei, zweiter);
    }

    // The technician's catalog entries reach the catalog, also after the
    // console closed its connection.
    void katalogeintraegeDesTechnikermenues() {
        Aufbau a;
        THauptfenster& f = *a.fenster;
        Initialize(a.state, {});
        KatalogSchliessen(a.state);
        const auto hTable = [&a] {
            TKatalog* k = KatalogBereit(a.state);
            const SqlErgebnis<TZeilen> z =
                k->TExecute(QStringLiteral("SELECT name FROM sqlite_master WHERE name = 'HTable'"));
            return z.ok() && !z.value().isEmpty();
        };
        THauptmenues::TKatalogHaken& haken = f.menues()->katalog;
        QVERIFY(haken.CreateHTable && haken.DeleteHTable && haken.StatusSub);
        QVERIFY(!haken.Cann && !haken.UnCann && !haken.Saver);

        haken.CreateHTable();
        QVERIFY(hTable());
        const auto gemeldet = [&f](const char* text) {
            return !f.meldungenbox()
                        ->findItems(QString::fromUtf8(text), Qt::MatchEndsWith)
                        .isEmpty();
        };
        QVERIFY(gemeldet("Habe HTable erzeugt"));
        QVERIFY(freigegeben(f).contains(QStringLiteral("Konsole")));
        haken.DeleteHTable();
        QVERIFY(!hTable());
        QVERIFY(gemeldet("HTable gelöscht"));

        haken.StatusSub();
        QVERIFY(geloggt(a.state, QStringLiteral("Comment: Über MeldelampePopupMenu ausgelöst")));
        QVERIFY(geloggt(a.state, QStringLiteral("---------- Ende StatusSub")));
        QVERIFY(f.konsole() && !f.konsole()->isVisible());
    }
};

QTEST_MAIN(TestHauptfenster)
#include "tst_hauptfenster.moc"
