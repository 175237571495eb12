#include "core/enginestate.h"
#include "engine/dauerbetrieb.h"
#include "program/engineanbindung.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"

#include <QTest>

#include <functional>

namespace {

// A job list the list check takes, and one it refuses (the destination
// does not end with a backslash).
const QString kGueltig = QStringLiteral("C:\\a\\ > D:\\b\\");
const QString kUngueltig = QStringLiteral("C:\\a\\ > D:\\b");

// The pass timer, ticked by the test.
class HandTakt : public TTaktgeber {
public:
    void starten(int intervallMs) override {
        an = true;
        intervall = intervallMs;
    }
    void anhalten() override { an = false; }
    bool aktiv() const override { return an; }
    bool an = false;
    int intervall = 0;
};

// The pass continuous operation starts; the set-up says what it does.
class DurchgangAttrappe : public TDurchgangsstarter {
public:
    void DurchgangStarten() override { durchgang(); }
    std::function<void()> durchgang;
};

// A state with continuous operation on a hand-ticked timer and a pass that
// only records itself, connected as the program connects them.
struct Aufbau {
    TEngineState state;
    HandTakt* takt = new HandTakt;
    DurchgangAttrappe* pass = new DurchgangAttrappe;
    TDauerbetrieb* dauer = new TDauerbetrieb(state, std::unique_ptr<TDurchgangsstarter>(pass),
                                             std::unique_ptr<TTaktgeber>(takt), &state);
    int durchgaenge = 0;
    std::function<void()> imDurchgang; // what the pass does besides counting
    QList<QPair<QString, bool>> meldungen;

    Aufbau() {
        state.Log.TestFlag = true;
        state.RepeaterSeconds = 300;
        EngineAnbinden(state);
        state.setJobsliste({kGueltig});
        state.JobsListeBereitFlag = true;
        pass->durchgang = [this] {
            ++durchgaenge;
            QVERIFY(!state.StopFlag);
            state.setProgrammStatus(TProgrammStatus::DurchgangStatus);
            if (imDurchgang)
                imDurchgang();
            state.setProgrammStatus(state.AutoMode ? TProgrammStatus::TimerStatus
                                                   : TProgrammStatus::BereitStatus);
        };
        QObject::connect(dauer, &TDauerbetrieb::torturmIconMeldung,
                         [this](const QString& t, bool ok) {
                             meldungen.append({t, ok});
                         });
    }
    void ticken(int n) {
        for (int i = 0; i < n; ++i)
            dauer->Timerhandler();
    }
};

class Vordergrund : public TVordergrund {
public:
    bool verfuegbar(QString* grund) override {
        *grund = QStringLiteral("keine X11-Sitzung");
        return da;
    }
    QString fensterklasse() override { return klasse; }
    bool speichernSenden() override {
        ++gesendet;
        return true;
    }
    void schlafen(int ms) override { geschlafen += ms; }
    bool da = true;
    QString klasse;
    int gesendet = 0;
    int geschlafen = 0;
};

} // namespace

class TstDauerbetrieb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pausentexte_data();
    void pausentexte();
    void vorauswahl_data();
    void vorauswahl();
    void zyklusMitPause();
    void stoppImCountdown();
    void einschaltenOhneGueltigeListe();
    void keinZweiterDurchgangWaehrendEinesDurchgangs();
    void listeWirdVorDemDurchgangGeprueft();
    void durchgangUebergibtSelbst();
    void stoppImDurchgang();
    void verzoegern();
    void autoSave_data();
    void autoSave();
    void autoSaveNichtVerfuegbarEinmalGemeldet();
    void xprop_data();
    void xprop();
    void hintergrundmodus();
};

void TstDauerbetrieb::pausentexte_data() {
    QTest::addColumn<int>("sekunden");
    QTest::addColumn<QString>("text");
    const QList<QPair<int, const char*>> faelle = {
        {1, "1 Sekunde"},         {15, "15 Sekunden"},  {30, "30 Sekunden"}, {60, "1 Minute"},
        {120, "2 Minuten"},       {300, "5 Minuten"},   {600, "10 Minuten"}, {900, "15 Minuten"},
        {1800, "30 Minuten"},     {2700, "45 Minuten"}, {3600, "1 Stunde"},  {7200, "2 Stunden"},
        {14400, "4 Stunden"},     {45, "45 Sekunden"},  {0, "0 Sekunden"},   {180, "180 Sekunden"},
        {86400, "86400 Sekunden"}};
    for (const auto& [s, t] : faelle)
        QTest::addRow("%d", s) << s << QString::fromUtf8(t);
}

void TstDauerbetrieb::pausentexte() {
    QFETCH(int, sekunden);
    QFETCH(QString, text);
    QCOMPARE(RepeaterSecondsText(sekunden), text);
}

void TstDauerbetrieb::vorauswahl_data() {
    QTest::addColumn<int>("sekunden");
    QTest::addColumn<int>("index");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("15") << 15 << 0;
    QTest::newRow("16") << 16 << 1;
    QTest::newRow("45") << 45 << 2; // "    1 Minute"
    QTest::newRow("300") << 300 << 4;
    QTest::newRow("301") << 301 << 5;
    QTest::newRow("14400") << 14400 << 11;
    QTest::newRow("darueber behaelt") << 14401 << 7;
}

void TstDauerbetrieb::vorauswahl() {
    QFETCH(int, sekunden);
    QFETCH(int, index);
    QCOMPARE(TaktIndexFuer(sekunden, 7), index);
    QCOMPARE(TaktzeitEintrag(2), QStringLiteral("    1 Minute"));
}

void TstDauerbetrieb::zyklusMitPause() {
    Aufbau a;
    QCOMPARE(a.dauer->RepeatFensterText(), QStringLiteral("5 Minuten"));
    a.state.StopFlag = true; // left over from an earlier stop: the pass clears it
    DauerbetriebEinschalten(a.state);
    QVERIFY(a.state.AutoMode);
    QVERIFY(a.takt->an);
    QCOMPARE(a.takt->intervall, 1000);
    QCOMPARE(a.state.ProgrammStatus, TProgrammStatus::TimerStatus);
    QCOMPARE(a.dauer->ButtonText(), QStringLiteral("Da&uerbetrieb ausschalten"));
    QVERIFY(a.dauer->RepeatFensterMarkiert());
    QCOMPARE(a.meldungen.last(), qMakePair(QStringLiteral("Dauerbetrieb läuft"), true));

    a.ticken(1);
    QCOMPARE(a.dauer->RepeatFensterText(), QStringLiteral("Noch 1 sec"));
    QCOMPARE(a.durchgaenge, 0);
    QVERIFY(a.takt->an);

    a.imDurchgang = [&] {
        QVERIFY(!a.takt->an); // no tick during the pass
        QCOMPARE(a.dauer->RepeatFensterText(), QStringLiteral("Durchgang läuft"));
    };
    a.ticken(1);
    QCOMPARE(a.durchgaenge, 1);
    QCOMPARE(a.dauer->RepeatFensterText(), QString());
    QCOMPARE(a.dauer->Countdown(), 300);
    QVERIFY(a.takt->an);
    QVERIFY(geloggt(a.state, QStringLiteral("Timer wird gestartet mit 300 Sekunden Wartezeit")));
    QCOMPARE(a.meldungen.last(), qMakePair(QStringLiteral("Dauerbetrieb."), true));

    a.ticken(1);
    QCOMPARE(a.dauer->RepeatFensterText(), QStringLiteral("Noch 299 sec"));
    a.ticken(298);
    QCOMPARE(a.durchgaenge, 1);
    a.ticken(1);
    QCOMPARE(a.durchgaenge, 2);
    // Switching on again leaves running operation as it is.
    DauerbetriebEinschalten(a.state);
    QVERIFY(a.state.AutoMode);
}

void TstDauerbetrieb::stoppImCountdown() {
    Aufbau a;
    DauerbetriebEinschalten(a.state);
    a.ticken(1);
    a.state.ErrorSave = true;
    DauerbetriebAusschalten(a.state); // what every stop command calls
    QVERIFY(!a.state.AutoMode);
    QVERIFY(!a.takt->an);
    QCOMPARE(a.dauer->ButtonText(), QStringLiteral("Da&uerbetrieb einschalten"));
    QCOMPARE(a.dauer->RepeatFensterText(), QStringLiteral("5 Minuten"));
    QVERIFY(!a.dauer->RepeatFensterMarkiert());
    QCOMPARE(a.state.ProgrammStatus, TProgrammStatus::BereitStatus);
    QCOMPARE(a.meldungen.last(), qMakePair(QStringLiteral("Bereit"), false));
    // A tick that was already queued starts nothing.
    a.ticken(5);
    QCOMPARE(a.durchgaenge, 0);
    QVERIFY(!a.takt->an);
    // Switching off what is off does nothing.
    DauerbetriebAusschalten(a.state);
    QVERIFY(!a.state.AutoMode);
}

void TstDauerbetrieb::einschaltenOhneGueltigeListe() {
    Aufbau a;
    a.state.JobsListeBereitFlag = false;
    ScriptedDialogPort port;
    ScopedDialogPort scoped(&port);
    a.dauer->DauerbetriebSub();
    QCOMPARE(port.texts(),
             QStringList{QStringLiteral("Die Jobsliste fehlt, ist unvollständig oder fehlerhaft")});
    QVERIFY(!a.state.AutoMode);
    QVERIFY(!a.takt->an);
    QVERIFY(!a.dauer->RepeatFensterMarkiert());
    QCOMPARE(a.dauer->ButtonText(), QStringLiteral("Da&uerbetrieb einschalten"));
}

void TstDauerbetrieb::keinZweiterDurchgangWaehrendEinesDurchgangs() {
    Aufbau a;
    DauerbetriebEinschalten(a.state);
    a.state.setProgrammStatus(TProgrammStatus::DurchgangStatus); // started elsewhere
    a.ticken(2);
    QCOMPARE(a.durchgaenge, 0);
    QVERIFY(a.takt->an);
    a.ticken(3);
    QCOMPARE(a.durchgaenge, 0);
    a.state.setProgrammStatus(TProgrammStatus::TimerStatus);
    a.ticken(1);
    QCOMPARE(a.durchgaenge, 1);
}

void TstDauerbetrieb::listeWirdVorDemDurchgangGeprueft() {
    Aufbau a;
    DauerbetriebEinschalten(a.state);
    a.ticken(1);
    a.state.setJobsliste({kUngueltig}); // edited during the pause
    a.ticken(1);
    QCOMPARE(a.durchgaenge, 0);
    QVERIFY(!a.state.AutoMode);
    QVERIFY(!a.takt->an);
    QCOMPARE(a.state.ProgrammStatus, TProgrammStatus::BereitStatus);
    QVERIFY(geloggt(a.state, QStringLiteral("Die Jobsliste fehlt, ist unvollständig oder "
                                            "fehlerhaft; Dauerbetrieb wird ausgeschaltet")));
}

void TstDauerbetrieb::durchgangUebergibtSelbst() {
    Aufbau a;
    a.state.RepeaterSeconds = 15;
    a.imDurchgang = [&] {
        a.state.FehlgeschlageneJobs = 2;
        QVERIFY(DauerbetriebNachDurchgang(a.state));
    };
    DauerbetriebEinschalten(a.state);
    a.ticken(2);
    // Failed jobs do not end continuous operation; the pause starts once.
    QVERIFY(a.state.AutoMode);
    QCOMPARE(a.dauer->Countdown(), 15);
    QCOMPARE(a.meldungen.size(), 2);
    QCOMPARE(a.meldungen.last(),
             qMakePair(QStringLiteral("Dauerbetrieb. Im letzten Durchgang fehlgeschlagene Jobs: 2"),
                       false));
    // Outside continuous operation the pass keeps the end to itself.
    DauerbetriebAusschalten(a.state);
    QVERIFY(!DauerbetriebNachDurchgang(a.state));
    QVERIFY(!a.takt->an);
}

void TstDauerbetrieb::stoppImDurchgang() {
    Aufbau a;
    TProgrammStatus beimAusschalten = TProgrammStatus::InitStatus;
    a.imDurchgang = [&] {
        a.state.StopFlag = true;
        DauerbetriebAusschalten(a.state);
        beimAusschalten = a.state.ProgrammStatus;
    };
    DauerbetriebEinschalten(a.state);
    a.ticken(2);
    QCOMPARE(beimAusschalten, TProgrammStatus::DurchgangStatus); // the pass ends itself
    QCOMPARE(a.state.ProgrammStatus, TProgrammStatus::BereitStatus);
    QCOMPARE(a.dauer->RepeatFensterText(), QStringLiteral("5 Minuten"));
    QVERIFY(!a.state.AutoMode);
    QVERIFY(!a.takt->an);
}

void TstDauerbetrieb::verzoegern() {
    TEngineState state;
    QDateTime uhr(QDate(2026, 5, 1), QTime(3, 0));
    const QDateTime start = uhr;
    int schritte = 0;
    Verzoegern(
        state, [&] { return uhr; },
        [&] {
            ++schritte;
            uhr = uhr.addSecs(1);
        });
    QCOMPARE(schritte, 26);
    QVERIFY(start.msecsTo(uhr) >= 25920);

    // Ending the program ends the wait.
    schritte = 0;
    Verzoegern(
        state, [&] { return uhr; },
        [&] {
            if (++schritte == 3)
                state.Terminating = true;
        });
    QCOMPARE(schritte, 3);
}

void TstDauerbetrieb::autoSave_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("autoMode");
    QTest::addColumn<bool>("alle");
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<int>("gesendet");
    QTest::addColumn<QString>("logzeile"); // empty: the foreground is not logged
    const QString gedit = QStringLiteral("*** VordergrundFenster: \"Gedit\"");
    QTest::newRow("in der Liste") << true << true << false << "Gedit" << 1 << gedit;
    QTest::newRow("nicht in der Liste")
        << true << true << false << "XTerm" << 0 << "*** VordergrundFenster: \"XTerm\"";
    QTest::newRow("alle") << true << true << true << "XTerm" << 1
                          << "*** VordergrundFenster: \"XTerm\"";
    QTest::newRow("leere Klasse") << true << true << false << "" << 0 << "";
    QTest::newRow("eigenes Fenster") << true << true << true << "Sicherhof" << 0 << "";
    QTest::newRow("Box aus") << false << true << true << "Gedit" << 0 << "";
    QTest::newRow("ohne Dauerbetrieb") << true << false << true << "Gedit" << 0 << "";
}

void TstDauerbetrieb::autoSave() {
    QFETCH(bool, option);
    QFETCH(bool, autoMode);
    QFETCH(bool, alle);
    QFETCH(QString, klasse);
    QFETCH(int, gesendet);
    QFETCH(QString, logzeile);
    TEngineState state;
    state.AutoSaveOption = option;
    state.AutoMode = autoMode;
    state.AutoSaveAllOption = alle;
    state.AutoSaveApps = QStringLiteral("SALFRAME Gedit Notepad");
    state.AutoSaveSleepTime = 1234;
    Vordergrund v;
    v.klasse = klasse;
    AutoSaveRoutine(state, v);
    QCOMPARE(v.gesendet, gesendet);
    QCOMPARE(v.geschlafen, gesendet * 1234);
    if (!logzeile.isEmpty())
        QVERIFY(geloggt(state, logzeile));
    QCOMPARE(geloggt(state, QStringLiteral("Autosaving \"%1\"").arg(klasse)), gesendet > 0);
    // The same window again is not logged again.
    v.gesendet = 0;
    AutoSaveRoutine(state, v);
    QCOMPARE(state.Log.Sitzungslog.filter(QStringLiteral("VordergrundFenster")).size(),
             logzeile.isEmpty() ? 0 : 1);
}

void TstDauerbetrieb::autoSaveNichtVerfuegbarEinmalGemeldet() {
    TEngineState state;
    state.AutoMode = true;
    Vordergrund v;
    v.da = false;
    AutoSaveRoutine(state, v);
    AutoSaveRoutine(state, v);
    QCOMPARE(
        state.Log.Sitzungslog.filter(QStringLiteral("AutoSave ist hier nicht verfügbar")).size(),
        1);
    QCOMPARE(v.gesendet, 0);
}

void TstDauerbetrieb::xprop_data() {
    QTest::addColumn<QString>("ausgabe");
    QTest::addColumn<QString>("fenster");
    QTest::addColumn<QString>("klasse");
    QTest::newRow("aktiv") << "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x3a00007"
                           << "0x3a00007"
                           << "";
    QTest::newRow("zwei Werte") << "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x3a00007, 0x0"
                                << "0x3a00007"
                                << "";
    QTest::newRow("keins") << "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x0"
                           << ""
                           << "";
    QTest::newRow("nicht gefunden") << "_NET_ACTIVE_WINDOW:  not found."
                                    << ""
                                    << "";
    QTest::newRow("Klasse") << "WM_CLASS(STRING) = \"gedit\", \"Gedit\""
                            << ""
                            << "Gedit";
    QTest::newRow("ohne Klasse") << "WM_CLASS:  not found."
                                 << ""
                                 << "";
}

void TstDauerbetrieb::xprop() {
    QFETCH(QString, ausgabe);
    QFETCH(QString, fenster);
    QFETCH(QString, klasse);
    QCOMPARE(XpropAktivesFenster(ausgabe), fenster);
    QCOMPARE(XpropFensterklasse(ausgabe), klasse);
}

void TstDauerbetrieb::hintergrundmodus() {
    TEngineState state;
    state.Log.TestFlag = true;
    HintergrundmodusSetzen(state, true);
    QVERIFY(state.BackgroundMode);
    QVERIFY(geloggt(state, QStringLiteral("Setze BackgroundMode")));
    HintergrundmodusSetzen(state, false);
    QVERIFY(!state.BackgroundMode);
    QVERIFY(geloggt(state, QStringLiteral("Setze BackgroundMode zurück")));
    HintergrundEmulationUmschalten(state);
    QVERIFY(state.EmulationsFlag);
}

QTEST_GUILESS_MAIN(TstDauerbetrieb)
#include "tst_dauerbetrieb.moc"
