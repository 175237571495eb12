#include "core/enginestate.h"
#include "program/engineanbindung.h"
#include "shell/ui/hauptfenster.h"
#include "shell/ui/hauptmenues.h"
#include "shell/ui/mausknopf.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QThread>
#include <QTimer>

#include <memory>

// The main window's menus opened as a user opens them, on the offscreen
// platform. With SICHERHOF_BILDER set to a folder, every menu leaves a
// picture there.
class TstHauptmenues : public QObject {
    Q_OBJECT

    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<THauptfenster> fenster_;

    TEngineState& state() { return umgebung_->state(); }
    THauptmenues& menues() { return *fenster_->menues(); }

    // The entry at "Submenü/Eintrag", each menu on the way opened so that
    // its captions and states are those of the current state.
    static QAction* eintrag(QMenu* menue, const QString& pfad) {
        const QStringList teile = pfad.split(u'/');
        menue->popup(QPoint(0, 0));
        QAction* gefunden = nullptr;
        for (const QString& teil : teile) {
            gefunden = nullptr;
            for (QAction* a : menue->actions())
                if (a->text() == teil)
                    gefunden = a;
            if (!gefunden || !gefunden->menu())
                break;
            menue = gefunden->menu();
            menue->popup(QPoint(0, 0));
        }
        return gefunden;
    }

    static QStringList texte(QMenu* menue) {
        QStringList t;
        for (QAction* a : menue->actions())
            t << a->text();
        return t;
    }

    // The menu and each of its submenus as pictures, opened from the state.
    static void bild(QMenu* menue, const QString& ordner, const QString& name) {
        menue->popup(QPoint(0, 0));
        menue->grab().save(ordner + QStringLiteral("/menue-") + name + QStringLiteral(".png"));
        for (QAction* a : menue->actions())
            if (a->menu())
                bild(a->menu(), ordner, name + u'-' + a->text().remove(u'&').replace(u' ', u'_'));
        menue->hide();
    }

    // The flags the menus show, by name for the tables.
    static bool& flag(TEngineState& s, const QString& name) {
        TEinstellungen& e = s.Einstellungen;
        static bool unbekannt = false;
        const std::pair<const char*, bool*> flags[] = {
            {"CheckDBOption", &e.CheckDBOption},
            {"EAOption", &e.EAOption},
            {"UnterstuetzungsOption", &e.UnterstuetzungsOption},
            {"BackgroundMode", &s.BackgroundMode},
            {"TestFlag", &s.Log.TestFlag},
            {"ErrorSave", &s.ErrorSave},
            {"BeendbarFlag", &s.BeendbarFlag},
            {"EmulationsFlag", &s.EmulationsFlag},
            {"LogBlockFlag", &s.Log.LogBlockFlag},
            {"NoStopp", &s.NoStopp},
            {"Betamodus", &e.Betamodus},
            {"ServiceFlag", &e.ServiceFlag},
            {"TastenGesperrt", &s.TastenGesperrt},
        };
        for (const auto& [n, f] : flags)
            if (name == QLatin1String(n))
                return *f;
        return unbekannt;
    }

private Q_SLOTS:
    void init() {
        umgebung_ = std::make_unique<TestUmgebung>();
        EngineAnbinden(state());
        fenster_ = std::make_unique<THauptfenster>(state(), QStringList{});
        fenster_->show();
    }
    void cleanup() {
        fenster_.reset();
        umgebung_.reset();
    }

    // Captions, enabled and checked states follow the state each time a
    // menu opens (menue: k command menu, t technician menu).
    void eintragFolgtDemZustand_data() {
        QTest::addColumn<QString>("menue");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<bool>("wert");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<int>("haken"); // -1: no check entry
        const auto zeile = [](const char* name, const char* menue, const char* feld, bool wert,
                              const char* pfad, bool aktiv, int haken) {
            QTest::newRow(name) << QString::fromLatin1(menue) << QString::fromLatin1(feld) << wert
                                << QString::fromUtf8(pfad) << aktiv << haken;
        };
        zeile("CheckDB aus", "k", "CheckDBOption", false, "Optionen/CheckDBOption einschalten",
              true, -1);
        zeile("CheckDB an", "k", "CheckDBOption", true, "Optionen/CheckDBOption ausschalten", true,
              -1);
        zeile("EA an", "k", "EAOption", true, "Optionen/Erweiterte Ausgabe ausschalten", true, -1);
        zeile("Kontrast aus", "k", "UnterstuetzungsOption", false,
              "Optionen/Erhöhten Kontrast einschalten", true, -1);
        zeile("Hintergrund", "k", "BackgroundMode", false, "Optionen/In den Hintergrund schicken",
              true, -1);
        zeile("Vordergrund", "k", "BackgroundMode", true, "Optionen/In den Vordergrund holen", true,
              -1);
        zeile("Testbetrieb an", "k", "TestFlag", true, "Diagnose/Testbetrieb ausschalten", true,
              -1);
        zeile("Fehler keiner", "k", "ErrorSave", false, "Diagnose/Fehler rücksetzen", false, -1);
        zeile("Fehler gemerkt", "k", "ErrorSave", true, "Diagnose/Fehler rücksetzen", true, -1);
        zeile("nicht beendbar", "k", "BeendbarFlag", false, "Sicherhof beenden/Normale Beendigung",
              false, -1);
        zeile("Zwangsabbruch immer", "k", "BeendbarFlag", false, "Sicherhof beenden/Zwangsabbruch",
              true, -1);
        zeile("Emulation", "t", "EmulationsFlag", true, "Hintergrund-Emulation", true, 1);
        zeile("TestFlag aus", "t", "TestFlag", false, "TestFlag", true, 0);
        zeile("Logstack", "t", "LogBlockFlag", true, "Logstack blockieren", true, 1);
        zeile("NoStopp", "t", "NoStopp", true, "NoStopp", true, 1);
        zeile("Beta", "t", "Betamodus", true, "Beta-Modus", true, 1);
        zeile("Service", "t", "ServiceFlag", true, "Service", true, 1);
        zeile("Tasten", "t", "TastenGesperrt", true, "Lock JobsMemoKeyUp", true, 1);
        zeile("Tasten frei", "t", "TastenGesperrt", false, "Lock JobsMemoKeyUp", true, 0);
    }
    void eintragFolgtDemZustand() {
        QFETCH(QString, menue);
        QFETCH(QString, feld);
        QFETCH(bool, wert);
        QFETCH(QString, pfad);
        QFETCH(bool, aktiv);
        QFETCH(int, haken);
        flag(state(), feld) = wert;
        QMenu* m = menue == u"k" ? menues().kommandoMenue() : menues().technikerMenue();
        QAction* a = eintrag(m, pfad);
        QVERIFY2(a, qPrintable(pfad));
        QCOMPARE(a->isEnabled(), aktiv);
        QCOMPARE(a->isCheckable(), haken >= 0);
        if (haken >= 0)
            QCOMPARE(a->isChecked(), haken == 1);
        // The entries flip what they show.
        if (haken >= 0 || pfad.contains(u"schalten")) {
            a->trigger();
            QCOMPARE(flag(state(), feld), !wert);
        }
    }

    // "Fehler rücksetzen" clears all three error flags and repaints the lamp.
    void fehlerRuecksetzen() {
        TEngineState& s = state();
        s.ErrorSave = s.SessionErrorFlag = s.GeneralErrorFlag = true;
        s.ProgrammStatus = TProgrammStatus::BereitStatus;
        QAction* a =
            eintrag(menues().kommandoMenue(), QStringLiteral("Diagnose/Fehler rücksetzen"));
        QVERIFY(a && a->isEnabled());
        a->trigger();
        QVERIFY(!s.ErrorSave && !s.SessionErrorFlag && !s.GeneralErrorFlag);
        QCOMPARE(fenster_->meldelampe()->property("farbe").toString(), QColor(0, 255, 0).name());
        QVERIFY(!eintrag(menues().kommandoMenue(), QStringLiteral("Diagnose/Fehler rücksetzen"))
                     ->isEnabled());
    }

    // The command box asks for the command menu; opening and closing it by
    // hand are traced.
    void kommandomenue() {
        TEngineState& s = state();
        s.Log.TestFlag = true;
        Q_EMIT fenster_->kommandoMenueGewuenscht(QPoint(20, 20));
        QVERIFY(menues().kommandoMenue()->isVisible());
        QVERIFY(geloggt(s, QStringLiteral("Kommandomenü geöffnet")));
        QCOMPARE(
            texte(menues().kommandoMenue()),
            (QStringList{QStringLiteral("Optionen"), QStringLiteral("Diagnose"),
                         QStringLiteral("Sicherhof anhalten"), QStringLiteral("Sicherhof beenden"),
                         QStringLiteral("Hilfe"), QString(), QStringLiteral("Schließen")}));
        eintrag(menues().kommandoMenue(), QStringLiteral("Schließen"))->trigger();
        QVERIFY(geloggt(s, QStringLiteral("Kommandomenü manuell geschlossen")));
        eintrag(menues().kommandoMenue(), QStringLiteral("Hilfe/Torturm-Farben"))->trigger();
        QCOMPARE(umgebung_->dialog().questions.last().caption,
                 QStringLiteral("Hilfe Torturm-Farben"));
        QVERIFY(umgebung_->dialog().questions.last().text.endsWith(
            QStringLiteral("Innenfeld gelb:\r\n          Die Jobsliste ist fehlerhaft")));
    }

    // The status lamp asks for the password; a wrong one keeps the menu
    // shut, the right one opens it, and it opens without asking until
    // "Service" is cleared. The typed text is in no log.
    void technikermenueNachKennwort() {
        TEngineState& s = state();
        ScriptedDialogPort& d = umgebung_->dialog();
        s.Log.TestFlag = true;
        d.answerText(QStringLiteral("falsch"));
        QTest::mouseClick(fenster_->meldelampe(), Qt::LeftButton);
        QCOMPARE(d.questions.last().caption, QStringLiteral("Fehleingabe"));
        QVERIFY(!menues().technikerMenue()->isVisible());

        d.answerText(QStringLiteral("wendo"));
        QTest::mouseClick(fenster_->meldelampe(), Qt::LeftButton);
        QVERIFY(menues().technikerMenue()->isVisible());
        menues().technikerMenue()->hide();
        const auto gefragt = d.questions.size();
        QTest::mouseClick(fenster_->meldelampe(), Qt::LeftButton);
        QVERIFY(menues().technikerMenue()->isVisible());
        QCOMPARE(d.questions.size(), gefragt);

        eintrag(menues().technikerMenue(), QStringLiteral("Service"))->trigger();
        QVERIFY(!s.Einstellungen.ServiceFlag);
        menues().technikerMenue()->hide();
        d.answerCancelled();
        eintrag(menues().serviceMenue(), QStringLiteral("Techniker-Menü"))->trigger();
        QCOMPARE(d.questions.size(), gefragt + 1);
        QVERIFY(!menues().technikerMenue()->isVisible());

        const QString log = s.Log.Sitzungslog.join(u'\n');
        QVERIFY(!log.contains(QStringLiteral("falsch")));
        QVERIFY(!log.contains(QStringLiteral("wendo")));
    }

    // Test 3 and Test 4 report the window's blink timer, Test 0 fades the
    // window out to 100 of 255 and in again.
    void technikertests_data() {
        QTest::addColumn<int>("timer"); // 0: none, 1: stopped, 2: running
        QTest::addColumn<QString>("test3");
        QTest::addColumn<QString>("test4");
        const QString prozessoren =
            QStringLiteral(": Processors: %1; ").arg(QThread::idealThreadCount());
        QTest::newRow("keiner") << 0 << QStringLiteral("Assigned: Nein")
                                << QStringLiteral("WaitThread is not assigned");
        QTest::newRow("angehalten")
            << 1 << QStringLiteral("Assigned: Ja; Terminated: Ja") + prozessoren
            << QStringLiteral("Priority: %1").arg(int(QThread::currentThread()->priority()));
        QTest::newRow("laeuft")
            << 2 << QStringLiteral("Assigned: Ja; Terminated: Nein") + prozessoren
            << QStringLiteral("Priority: %1").arg(int(QThread::currentThread()->priority()));
    }
    void technikertests() {
        QFETCH(int, timer);
        QFETCH(QString, test3);
        QFETCH(QString, test4);
        QTimer blink;
        if (timer == 2)
            blink.start(250);
        // The window hands its own timer over; "none" is a menu without it.
        if (timer > 0)
            menues().blinkTimer = [&blink] { return &blink; };
        else
            menues().blinkTimer = nullptr;
        const auto& fragen = umgebung_->dialog().questions;
        eintrag(menues().technikerMenue(), QStringLiteral("Test 3"))->trigger();
        QCOMPARE(fragen.last().text, test3);
        eintrag(menues().technikerMenue(), QStringLiteral("Test 4"))->trigger();
        QCOMPARE(fragen.last().text, test4);

        if (timer != 0)
            return;
        eintrag(menues().technikerMenue(), QStringLiteral("Test 0"))->trigger();
        QCOMPARE(fragen.last().text, QStringLiteral("Blende ab"));
        QTRY_COMPARE(qRound(fenster_->windowOpacity() * 255), 100);
        eintrag(menues().technikerMenue(), QStringLiteral("Test 0"))->trigger();
        QCOMPARE(fragen.last().text, QStringLiteral("Blende auf"));
        QTRY_COMPARE(qRound(fenster_->windowOpacity() * 255), 255);
    }

    // Catalog entries whose feature is missing say so; a hook set by the
    // catalog is called instead.
    void katalogeintraege_data() {
        QTest::addColumn<QString>("eintrag");
        for (const char* e :
             {"Cann", "UnCann", "Create HTable", "Delete HTable", "Saver", "StatusSub"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }
    void katalogeintraege() {
        QFETCH(QString, eintrag);
        TEngineState& s = state();
        s.Einstellungen.ServiceFlag = true;
        menues().katalog = {}; // the window serves some of them itself
        TstHauptmenues::eintrag(menues().technikerMenue(), eintrag)->trigger();
        QVERIFY(geloggt(s, QStringLiteral("Nicht verfügbar: ") + eintrag));
        QCOMPARE(umgebung_->dialog().questions.last().caption, QStringLiteral("Hinweis"));

        int gerufen = 0;
        menues().katalog.Cann = menues().katalog.UnCann = menues().katalog.CreateHTable =
            menues().katalog.DeleteHTable = menues().katalog.Saver =
                menues().katalog.StatusSub = [&gerufen] { ++gerufen; };
        TstHauptmenues::eintrag(menues().technikerMenue(), eintrag)->trigger();
        QCOMPARE(gerufen, 1);
    }

    void konsoleNichtVerfuegbar() {
        menues().katalog.Konsole = nullptr;
        QTest::mouseClick(fenster_->konsoleButton(), Qt::LeftButton);
        QVERIFY(geloggt(state(), QStringLiteral("Nicht verfügbar: &Konsole")));
    }

    // The job list's right click shows the job list menu; "Herunterfahren"
    // is checked by the line, also as the first line, appends it when
    // unchecked and removes it everywhere when checked.
    void jobslistenmenueUndHerunterfahren() {
        TEngineState& s = state();
        const QString zeile = QStringLiteral("Start T:\\Herunterfahren.bat");
        s.setJobsliste({zeile, QStringLiteral("T:\\Q\\ > T:\\Z\\"), zeile});
        QContextMenuEvent klick(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(fenster_->jobsMemo()->viewport(), &klick);
        QVERIFY(menues().jobsMenue()->isVisible());

        QAction* a = eintrag(menues().jobsMenue(), QStringLiteral("Extras/Herunterfahren"));
        QVERIFY(a->isChecked());
        a->trigger();
        QCOMPARE(s.Jobsliste, QStringList{QStringLiteral("T:\\Q\\ > T:\\Z\\")});
        a = eintrag(menues().jobsMenue(), QStringLiteral("Extras/Herunterfahren"));
        QVERIFY(!a->isChecked());
        a->trigger();
        QCOMPARE(s.Jobsliste.last(), zeile);
        QCOMPARE(fenster_->jobsMemo()->toPlainText(), s.Jobsliste.join(u'\n'));

        // "Flip" and "Aktuelle Zeile" act on the line that holds the caret.
        QTextCursor c(fenster_->jobsMemo()->document()->findBlockByNumber(0));
        fenster_->jobsMemo()->setTextCursor(c);
        eintrag(menues().jobsMenue(), QStringLiteral("Extras/Flip"))->trigger();
        QCOMPARE(s.Jobsliste.first(), QStringLiteral("; T:\\Q\\ > T:\\Z\\"));
        eintrag(menues().jobsMenue(), QStringLiteral("Löschen/Aktuelle Zeile"))->trigger();
        QCOMPARE(s.Jobsliste, QStringList{zeile});
        s.setJobsliste({QStringLiteral("T:\\Q\\ > T:\\Z\\"), zeile});
        eintrag(menues().jobsMenue(), QStringLiteral("Löschen/Letzte Zeile"))->trigger();
        QCOMPARE(s.Jobsliste, QStringList{QStringLiteral("T:\\Q\\ > T:\\Z\\")});
        eintrag(menues().jobsMenue(), QStringLiteral("Löschen/Ganze Jobsliste"))->trigger();
        QCOMPARE(s.Jobsliste, QStringList{});
    }

    // The lower lists' and the message box's menus: copy, save, empty, switch.
    void listenmenues() {
        TEngineState& s = state();
        s.Auftragsliste = {QStringLiteral("1 T:\\Q\\a > T:\\Z\\a")};
        s.Ergebnisliste = {QStringLiteral("Kopiert: a")};
        s.Log.ToMeldungen(QStringLiteral("Erste Meldung"));
        QMenu* auftraege = menues().auftragsMenue();
        QMenu* ergebnisse = menues().ergebnisMenue();
        QCOMPARE(
            texte(auftraege),
            (QStringList{QStringLiteral("In Zwischenablage kopieren"),
                         QStringLiteral("In Datei \"Auftragsliste.txt\" speichern"),
                         QStringLiteral("Editor"), QStringLiteral("Umschalten in Ergebnisliste"),
                         QStringLiteral("TestZiel öffnen"), QString(), QStringLiteral("Hilfe")}));
        QVERIFY(texte(ergebnisse).contains(QStringLiteral("Löschen")));

        eintrag(auftraege, QStringLiteral("In Datei \"Auftragsliste.txt\" speichern"))->trigger();
        QVERIFY(QFile::exists(umgebung_->root() + QStringLiteral("/Auftragsliste.txt")));
        eintrag(menues().meldungenMenue(), QStringLiteral("In Datei \"Meldungen.txt\" kopieren"))
            ->trigger();
        QFile meldungen(umgebung_->root() + QStringLiteral("/Meldungen.txt"));
        QVERIFY(meldungen.open(QIODevice::ReadOnly));
        QVERIFY(meldungen.readAll().startsWith(" Erste Meldung\r\n"));
        eintrag(ergebnisse, QStringLiteral("In Zwischenablage kopieren"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Kopiert: a"));
        eintrag(ergebnisse, QStringLiteral("Löschen"))->trigger();
        QVERIFY(s.Ergebnisliste.isEmpty());
        eintrag(ergebnisse, QStringLiteral("Umschalten in Auftragsliste"))->trigger();
        QVERIFY(s.AuftragslisteSichtbar());

        // Right clicks on the lists and the message box open their menus.
        QContextMenuEvent klick(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(fenster_->auftragsMemo()->viewport(), &klick);
        QVERIFY(auftraege->isVisible());
        QApplication::sendEvent(fenster_->meldungenbox()->viewport(), &klick);
        QVERIFY(menues().meldungenMenue()->isVisible());
    }

    // A document that is missing is reported with the name as caption.
    void dokumentFehlt() {
        QContextMenuEvent klick(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
        QApplication::sendEvent(fenster_->dokButton(), &klick);
        QVERIFY(menues().dokumenteMenue()->isVisible());
        eintrag(menues().dokumenteMenue(), QStringLiteral("Nutzungsbedingungen"))->trigger();
        QCOMPARE(umgebung_->dialog().questions.last().caption, QStringLiteral("Bedingungen.pdf"));
        QVERIFY(geloggt(state(), QStringLiteral("Dokument \"T:\\DocFolder\\Sicherhof-"
                                                "Bedingungen.pdf\" konnte nicht geöffnet werden")));
    }

    // The load button's right-click menu ends with "Aufsuchen" and
    // "Abbrechen" below the recent list, once, however often it opens.
    void zuletztMenue() {
        TEngineState& s = state();
        s.Einstellungen.DsdZuletzt = {QStringLiteral("T:\\a.dsd"), QStringLiteral("T:\\b.dsd")};
        Q_EMIT s.dsdZuletztChanged();
        QMenu* m = fenster_->zuletztMenu();
        const QStringList erwartet{QStringLiteral("T:\\a.dsd"), QStringLiteral("T:\\b.dsd"),
                                   QString(), QStringLiteral("Aufsuchen"),
                                   QStringLiteral("Abbrechen")};
        for (int i = 0; i < 2; ++i) {
            m->popup(QPoint(0, 0));
            QCOMPARE(texte(m), erwartet);
            m->hide();
        }
        Q_EMIT s.dsdZuletztChanged();
        m->popup(QPoint(0, 0));
        QCOMPARE(texte(m), erwartet);
    }

    void bilder() {
        const QString ordner = qEnvironmentVariable("SICHERHOF_BILDER");
        if (ordner.isEmpty())
            QSKIP("SICHERHOF_BILDER nicht gesetzt");
        TEngineState& s = state();
        s.ErrorSave = true;
        s.Einstellungen.DsdZuletzt = {QStringLiteral("T:\\DsdFolder\\Woche.dsd")};
        Q_EMIT s.dsdZuletztChanged();
        s.setJobsliste({QStringLiteral("Start T:\\Herunterfahren.bat")});
        const std::pair<const char*, QMenu*> alle[] = {{"kommando", menues().kommandoMenue()},
                                                       {"techniker", menues().technikerMenue()},
                                                       {"service", menues().serviceMenue()},
                                                       {"jobsliste", menues().jobsMenue()},
                                                       {"auftragsliste", menues().auftragsMenue()},
                                                       {"ergebnisliste", menues().ergebnisMenue()},
                                                       {"meldungen", menues().meldungenMenue()},
                                                       {"dokumente", menues().dokumenteMenue()},
                                                       {"laden", fenster_->zuletztMenu()}};
        for (const auto& [name, menue] : alle)
            bild(menue, ordner, QString::fromLatin1(name));
        fenster_->grab().save(ordner + QStringLiteral("/hauptfenster-servicebox.png"));
    }

    // Beside the program: the five documents as PDF files and the shutdown
    // script as a shell script that may be run (never run here).
    void beilagenNebenDemProgramm() {
        const QString ordner = QStringLiteral(SICHERHOF_BEILAGEN);
        for (const char* name :
             {"Schnelleinstieg", "Einführung", "Anleitung", "Handbuch", "Bedingungen"}) {
            QFile pdf(ordner + QStringLiteral("/DocFolder/Sicherhof-") + QString::fromUtf8(name) +
                      QStringLiteral(".pdf"));
            QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(pdf.fileName()));
            QVERIFY(pdf.read(5) == "%PDF-");
        }
        QFile skript(ordner + QStringLiteral("/Herunterfahren.bat"));
        QVERIFY(skript.open(QIODevice::ReadOnly));
        QVERIFY(skript.permissions() & QFileDevice::ExeUser);
        const QByteArray inhalt = skript.readAll();
        QVERIFY(inhalt.startsWith("#!/bin/sh\n"));
        QVERIFY(inhalt.contains("systemctl poweroff"));
    }

    // The frame of the message box opens its menu and logs the width; the
    // control file lamp only traces.
    void rahmenUndLampe() {
        TEngineState& s = state();
        s.Log.TestFlag = true;
        QTest::mouseClick(fenster_->statusLampe(), Qt::LeftButton);
        QVERIFY(geloggt(s, QStringLiteral("StatusLampeClick")));
        QTest::mouseClick(fenster_->meldungenbox()->parentWidget(), Qt::LeftButton, {},
                          QPoint(2, 2));
        QVERIFY(menues().meldungenMenue()->isVisible());
        QVERIFY(
            geloggt(s, QStringLiteral("Form01.Width: %1").arg(fenster_->frameGeometry().width())));
        QTest::mouseClick(fenster_->sButton(), Qt::LeftButton);
        QVERIFY(menues().serviceMenue()->isVisible());
        QTest::mouseClick(fenster_->jobsButton(), Qt::LeftButton);
        QVERIFY(menues().jobsMenue()->isVisible());
    }
};

QTEST_MAIN(TstHauptmenues)
#include "tst_hauptmenues.moc"
