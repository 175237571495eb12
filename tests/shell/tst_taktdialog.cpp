#include "core/enginestate.h"
#include "engine/dauerbetrieb.h"
#include "shell/ui/dauerbetriebleiste.h"
#include "shell/ui/taktdialog.h"
#include "support/logpruefung.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

class TstForm13 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aufbau();
    void taktButton_data();
    void taktButton();
    void leiste();
};

namespace {

class HandTakt : public TTaktgeber {
public:
    void starten(int) override { an = true; }
    void anhalten() override { an = false; }
    bool aktiv() const override { return an; }
    bool an = false;
};

} // namespace

void TstForm13::aufbau() {
    TEngineState state;
    TTaktdialog dialog(state);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Taktzeit Dauerbetrieb"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    auto* box = dialog.findChild<QGroupBox*>();
    QCOMPARE(box->title(), QStringLiteral("  Nächster Durchgang startet nach ...    "));
    const auto knoepfe = dialog.findChildren<QRadioButton*>();
    QCOMPARE(knoepfe.size(), 12);
    QCOMPARE(knoepfe.at(11)->text(), QStringLiteral("   4 Stunden"));
    QVERIFY(dialog.weiterButton()->isDefault());
    QCOMPARE(dialog.weiterButton()->toolTip(), QStringLiteral("Taktzeit-Fenster schließen"));
    QCOMPARE(dialog.ausgewaehlt(), 4); // 300 seconds
    // Two columns of six, filled top to bottom.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(knoepfe.at(5)->x(), knoepfe.at(0)->x());
    QVERIFY(knoepfe.at(6)->x() > knoepfe.at(0)->x());
    QCOMPARE(knoepfe.at(6)->y(), knoepfe.at(0)->y());
    if (qEnvironmentVariableIsSet("SICHERHOF_BILDER"))
        dialog.grab().save(qEnvironmentVariable("SICHERHOF_BILDER") +
                           QStringLiteral("/taktdialog.png"));
}

void TstForm13::taktButton_data() {
    QTest::addColumn<int>("vorher");     // RepeaterSeconds before
    QTest::addColumn<int>("vorauswahl"); // the item preselected
    QTest::addColumn<int>("wahl");       // the item the user picks, -1: dialog rejected
    QTest::addColumn<int>("nachher");
    QTest::addColumn<QString>("anzeige"); // the repeat field afterwards
    QTest::newRow("45 zeigt 1 Minute") << 45 << 2 << 7 << 1800 << "30 Minuten";
    QTest::newRow("4 Stunden") << 300 << 4 << 11 << 14400 << "4 Stunden";
    QTest::newRow("darueber behaelt Auswahl") << 20000 << 4 << 0 << 15 << "15 Sekunden";
    QTest::newRow("abgebrochen") << 45 << 2 << -1 << 45 << "45 Sekunden";
}

void TstForm13::taktButton() {
    QFETCH(int, vorher);
    QFETCH(int, vorauswahl);
    QFETCH(int, wahl);
    QFETCH(int, nachher);
    QFETCH(QString, anzeige);
    TEngineState state;
    auto* dauer = new TDauerbetrieb(state, {}, {}, &state);
    TTaktdialog dialog(state);
    state.RepeaterSeconds = vorher;
    int gesehen = -2;
    QTimer::singleShot(0, &dialog, [&] {
        gesehen = dialog.ausgewaehlt();
        if (wahl < 0) {
            dialog.reject();
            return;
        }
        dialog.auswaehlen(wahl);
        dialog.weiterButton()->click();
    });
    TaktButtonClick(state, dialog);
    QCOMPARE(gesehen, vorauswahl);
    QCOMPARE(state.RepeaterSeconds, nachher);
    QCOMPARE(dauer->RepeatFensterText(), anzeige);
    QCOMPARE(geloggt(state, QStringLiteral("Form13.ShowModal false")), wahl < 0);
}

// The row of the main window shows what continuous operation says.
void TstForm13::leiste() {
    TEngineState state;
    new TDauerbetrieb(state, {}, std::make_unique<HandTakt>(), &state);
    TDauerbetrieb* dauer = TDauerbetrieb::von(state);
    state.JobsListeBereitFlag = true;
    QWidget fenster;
    auto* leiste = new TDauerbetriebLeiste(state, &fenster);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    QCOMPARE(leiste->dauerBetriebButton()->text(), QStringLiteral("Da&uerbetrieb einschalten"));
    QCOMPARE(leiste->taktButton()->toolTip(),
             QStringLiteral("Pausendauer bis zum nächsten Durchgang"));
    QCOMPARE(leiste->repeatFenster()->text(), QStringLiteral("5 Minuten"));
    const QColor normal = leiste->repeatFenster()->palette().color(QPalette::Window);

    leiste->dauerBetriebButton()->click();
    QVERIFY(state.AutoMode);
    QCOMPARE(leiste->dauerBetriebButton()->text(), QStringLiteral("Da&uerbetrieb ausschalten"));
    QCOMPARE(leiste->repeatFenster()->palette().color(QPalette::Window), QColor(0xDE, 0xB4, 0xC8));
    dauer->Timerhandler();
    QCOMPARE(leiste->repeatFenster()->text(), QStringLiteral("Noch 1 sec"));
    state.setProgrammStatus(TProgrammStatus::DurchgangStatus);
    QVERIFY(!leiste->dauerBetriebButton()->isEnabled());
    QCOMPARE(leiste->repeatFenster()->text(), QStringLiteral("Durchgang läuft"));
    state.setProgrammStatus(TProgrammStatus::TimerStatus);
    QVERIFY(leiste->dauerBetriebButton()->isEnabled());

    leiste->dauerBetriebButton()->click();
    QVERIFY(!state.AutoMode);
    QCOMPARE(leiste->repeatFenster()->palette().color(QPalette::Window), normal);
    QCOMPARE(leiste->repeatFenster()->text(), QStringLiteral("5 Minuten"));

    // Minimising the window is background mode.
    fenster.setWindowState(Qt::WindowMinimized);
    QVERIFY(state.BackgroundMode);
    fenster.setWindowState(Qt::WindowNoState);
    QVERIFY(!state.BackgroundMode);
}

QTEST_MAIN(TstForm13)
#include "tst_taktdialog.moc"
