#include "core/enginestate.h"
#include "engine/dauerbetrieb.h"
#include "engine/durchgang.h"
#include "joblang/anfrage.h"
#include "joblang/jobzeilen.h"
#include "platform/pathmapping.h"
#include "program/engineanbindung.h"
#include "support/testumgebung.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

class HandTakt : public TTaktgeber {
public:
    void starten(int) override { an = true; }
    void anhalten() override { an = false; }
    bool aktiv() const override { return an; }
    bool an = false;
};

bool da(const QString& pfad) {
    return QFileInfo::exists(platform::toHostPath(pfad));
}

} // namespace

// Continuous operation over real passes, the timer ticked by hand.
class TstDauerbetriebsdurchgang : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void durchgaengeImTakt();
};

void TstDauerbetriebsdurchgang::durchgaengeImTakt() {
    TestUmgebung umgebung(TestUmgebung::Optionen{.myDir = QStringLiteral("T:\\Programm\\")});
    TestDrives& drives = umgebung.drives();
    TEngineState& s = umgebung.state();
    QVERIFY(!drives.writeFile(QStringLiteral("T:\\Q\\a.txt"), "a").isEmpty());

    auto* takt = new HandTakt;
    auto* dauer = new TDauerbetrieb(s, Durchgangsstarter(s), std::unique_ptr<TTaktgeber>(takt), &s);
    EngineAnbinden(s);
    s.PapierkorbOption = false;
    FehlerreaktionSetzen(s, TFehlerreaktion::Fortsetzen);
    s.RepeaterSeconds = 15;
    s.setJobsliste({QStringLiteral("T:\\Q\\ > T:\\Z\\")});
    QVERIFY(FJobslisteBereit(s, false));
    QList<QPair<QString, bool>> meldungen;
    connect(dauer, &TDauerbetrieb::torturmIconMeldung, [&](const QString& t, bool ok) {
        meldungen.append({t, ok});
    });
    const auto ticken = [&](int n) {
        for (int i = 0; i < n; ++i)
            dauer->Timerhandler();
    };

    DauerbetriebEinschalten(s);
    ticken(2);
    QCOMPARE(s.Durchgangszaehler, 1);
    QVERIFY(da(QStringLiteral("T:\\Z\\a.txt")));
    QVERIFY(s.AutoMode);
    QVERIFY(takt->an);
    QCOMPARE(dauer->Countdown(), 15);
    QCOMPARE(s.ProgrammStatus, TProgrammStatus::TimerStatus);
    QCOMPARE(meldungen.last(), qMakePair(QStringLiteral("Dauerbetrieb."), true));

    // What appears during the pause is taken by the next pass, not before.
    QVERIFY(!drives.writeFile(QStringLiteral("T:\\Q\\b.txt"), "b").isEmpty());
    ticken(14);
    QVERIFY(!da(QStringLiteral("T:\\Z\\b.txt")));
    ticken(1);
    QCOMPARE(s.Durchgangszaehler, 2);
    QVERIFY(da(QStringLiteral("T:\\Z\\b.txt")));
    QCOMPARE(dauer->Countdown(), 15);

    // A failed job leaves continuous operation on and says so.
    QVERIFY(QDir(platform::toHostPath(QStringLiteral("T:\\Q"))).removeRecursively());
    ticken(15);
    QCOMPARE(s.Durchgangszaehler, 3);
    QVERIFY(s.AutoMode);
    QVERIFY(takt->an);
    QCOMPARE(meldungen.last(),
             qMakePair(QStringLiteral("Dauerbetrieb. Im letzten Durchgang fehlgeschlagene Jobs: 1"),
                       false));
    QVERIFY(da(QStringLiteral("T:\\Z\\a.txt"))); // the destination stays as it was

    StoppKommando(s);
    QVERIFY(!s.AutoMode);
    QVERIFY(!takt->an);
    QCOMPARE(s.ProgrammStatus, TProgrammStatus::BereitStatus);
    ticken(20);
    QCOMPARE(s.Durchgangszaehler, 3);
}

QTEST_GUILESS_MAIN(TstDauerbetriebsdurchgang)
#include "tst_dauerbetriebsdurchgang.moc"
