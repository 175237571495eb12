#include "console/suchplaetze.h"
#include "core/enginestate.h"
#include "core/inidatei.h"
#include "core/ordner.h"
#include "platform/textfiles.h"
#include "support/envguard.h"
#include "support/testumgebung.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

using Answer = platform::DialogPort::Answer;

namespace {

// A set that differs from the cleared window in every field of its slot.
TSuchfelder satz(int slot) {
    const QString n = QString::number(slot);
    TSuchfelder f;
    f.NameInc = QStringLiteral("*brief,rechnung ") + n;
    f.NameEx = QStringLiteral("tmp=") + n;
    f.SchlagwortInc = QStringLiteral(" urlaub ") + n;
    f.SchlagwortEx = QStringLiteral("Büro") + n;
    f.OrdnerInc = QStringLiteral("\\Fotos\\") + n;
    f.OrdnerEx = QStringLiteral("a,,b") + n;
    f.DTraegerInc = QStringLiteral("Daten_") + n;
    f.DTraegerEx = QStringLiteral("100%") + n;
    f.Ab = QStringLiteral("5.3.") + n;
    f.Bis = QStringLiteral("--") + n;
    f.AttributInc[slot % kAttributboxen] = true;
    f.AttributEx[(slot + 1) % kAttributboxen] = true;
    f.Sortierung = TSortierung(slot % 3);
    f.Datum = TDatumsspalte(slot % 3 + 1);
    f.Hash = THashwahl(slot % 2 + 1);
    f.NurOrdner = slot % 2 == 0;
    f.NurErsterFund = slot % 2 == 1;
    f.Erweitert = true;
    f.Bemerkung = QStringLiteral("Steuer \"") + n + u'"';
    return f;
}

} // namespace

// The five sets of the search window in the settings and in their file, and
// the question before a stored set is overwritten.
class TstSuchplaetze : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void ueberDieEinstellungsdatei();
    void ueberschreiben_data();
    void ueberschreiben();
    void belegt_data();
    void belegt();

private:
    void vorbereiten(TEngineState& state);
    std::unique_ptr<TestUmgebung> umgebung_;
};

void TstSuchplaetze::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
}

void TstSuchplaetze::cleanup() {
    umgebung_.reset();
}

void TstSuchplaetze::vorbereiten(TEngineState& state) {
    OrdnerBestimmen(state);
    state.Stammname = QStringLiteral("Sicherhof");
    state.StammnameEx = QStringLiteral("Sicherhof_tester");
    state.Maschinenname = QStringLiteral("rechner");
}

// All 135 keys go to the file, slot by slot, and come back as they were.
void TstSuchplaetze::ueberDieEinstellungsdatei() {
    EnvGuard home("SICHERHOF_HOME", umgebung_->root());
    TEngineState vorher;
    vorbereiten(vorher);
    QVERIFY(IniDateiLesen(vorher));
    for (int slot = 0; slot < kSuchSlots; ++slot)
        SuchplatzSchreiben(vorher.Einstellungen, slot, satz(slot));
    QVERIFY(IniDateiSchreiben(vorher));

    platform::TextFileContent inhalt;
    QVERIFY(platform::readTextFile(IniDateiname(vorher), &inhalt));
    const QStringList zeilen = inhalt.lines.filter(
        QRegularExpression(QStringLiteral("^Suche[0-4]_(0[1-9]|1\\d|2[0-7])=")));
    QCOMPARE(zeilen.size(), kSuchSlots * kSuchFelder);
    QVERIFY(zeilen.contains(QStringLiteral("Suche2_07=Daten_2")));
    QVERIFY(zeilen.contains(QStringLiteral("Suche4_27=Steuer \"4\"")));
    QVERIFY(zeilen.contains(QStringLiteral("Suche3_21=0")));

    TEngineState nachher;
    vorbereiten(nachher);
    QVERIFY(IniDateiLesen(nachher));
    for (int slot = 0; slot < kSuchSlots; ++slot) {
        QCOMPARE(SuchplatzLesen(nachher.Einstellungen, slot), satz(slot));
        QVERIFY(SuchplatzBelegt(nachher.Einstellungen, slot));
    }
}

void TstSuchplaetze::ueberschreiben_data() {
    QTest::addColumn<bool>("textImPlatz");
    QTest::addColumn<bool>("nurAttribut");
    QTest::addColumn<int>("antwort"); // -1: no question expected
    QTest::addColumn<bool>("ueberschrieben");

    QTest::newRow("leerer Platz") << false << false << -1 << true;
    // Occupied, but without a text: the set goes in without asking.
    QTest::newRow("nur Attribut im Platz") << false << true << -1 << true;
    QTest::newRow("Text im Platz, Ja") << true << false << int(Answer::Yes) << true;
    QTest::newRow("Text im Platz, Nein") << true << false << int(Answer::No) << false;
}

void TstSuchplaetze::ueberschreiben() {
    QFETCH(bool, textImPlatz);
    QFETCH(bool, nurAttribut);
    QFETCH(int, antwort);
    QFETCH(bool, ueberschrieben);

    TEngineState& state = umgebung_->state();
    TSuchfelder alt;
    alt.OrdnerEx = textImPlatz ? QStringLiteral("tmp") : QString();
    alt.AttributInc[2] = nurAttribut;
    SuchplatzSchreiben(state.Einstellungen, 3, alt);
    SuchplatzSchreiben(state.Einstellungen, 2, satz(2));
    if (antwort >= 0)
        umgebung_->dialog().answer(Answer(antwort));

    const TSuchfelder neu = satz(1);
    QCOMPARE(SuchplatzSpeichern(state, 3, neu), ueberschrieben);
    QCOMPARE(SuchplatzLesen(state.Einstellungen, 3), ueberschrieben ? neu : alt);
    // The other slots stay as they were.
    QCOMPARE(SuchplatzLesen(state.Einstellungen, 2), satz(2));
    QVERIFY(!SuchplatzBelegt(state.Einstellungen, 4));

    const auto& fragen = umgebung_->dialog().questions;
    QCOMPARE(fragen.size(), antwort >= 0 ? 1 : 0);
    if (antwort >= 0)
        QCOMPARE(fragen[0].text,
                 QStringLiteral("Bestehenden Speicherinhalt auf Platz 3 überschreiben?"));
}

void TstSuchplaetze::belegt_data() {
    QTest::addColumn<int>("feld");
    QTest::addColumn<QString>("wert");
    QTest::addColumn<bool>("belegt");

    // What the cleared window stores counts as empty, a remark alone too.
    QTest::newRow("Sortierung unsortiert") << 21 << "3" << false;
    QTest::newRow("Bemerkung") << 27 << "Steuer" << false;
    QTest::newRow("Box aus") << 14 << "aus" << false;
    QTest::newRow("Blank als Text") << 5 << " " << true;
    QTest::newRow("Bis") << 10 << "2019" << true;
    QTest::newRow("Ausschliessen A") << 19 << "an" << true;
    QTest::newRow("nach Namen") << 21 << "0" << true;
    QTest::newRow("Aufnahme") << 22 << "3" << true;
    QTest::newRow("ohne Hash") << 23 << "2" << true;
    QTest::newRow("nur Ordner") << 24 << "an" << true;
    QTest::newRow("erster Fund") << 25 << "an" << true;
    QTest::newRow("erweitert") << 26 << "an" << true;
}

void TstSuchplaetze::belegt() {
    QFETCH(int, feld);
    QFETCH(QString, wert);
    QFETCH(bool, belegt);
    TEinstellungen& e = umgebung_->state().Einstellungen;
    e.Suchfelder.insert(SuchfeldSchluessel(1, feld), wert);
    QCOMPARE(SuchplatzBelegt(e, 1), belegt);
    QVERIFY(!SuchplatzBelegt(e, 0));
}

QTEST_GUILESS_MAIN(TstSuchplaetze)
#include "tst_suchplaetze.moc"
