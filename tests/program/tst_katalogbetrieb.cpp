#include "catalog/katalog.h"
#include "program/engineanbindung.h"
#include "program/katalogbetrieb.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"

#include <QDir>
#include <QtTest>

#include <memory>

// The catalog of a program run: opened by program life, reached by the
// backup through the state, closed at the end, and absent without harm.
class TstKatalogBetrieb : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oeffnenMeldenSchliessen();
    void ohneArbeitsdateiKeinKatalog();

private:
    std::unique_ptr<TestUmgebung> umgebung_;
};

void TstKatalogBetrieb::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    TEngineState& s = umgebung_->state();
    s.CatFolderEx = QStringLiteral("T:\\Kataloge");
    s.Einstellungen.CheckDBOption = false;
    EngineAnbinden(s);
}

void TstKatalogBetrieb::cleanup() {
    umgebung_.reset();
}

void TstKatalogBetrieb::oeffnenMeldenSchliessen() {
    TEngineState& s = umgebung_->state();
    QVERIFY(QDir().mkpath(umgebung_->root() + QStringLiteral("/Kataloge")));
    QVERIFY(KatalogOeffnen(s));
    umgebung_->drives().writeFile(QStringLiteral("T:\\Z\\a.txt"), "a");
    s.Katalog->JobBeginnt(QDateTime::currentDateTime());
    s.Katalog->DateiKopiert(QStringLiteral("T:\\Z\\a.txt"));
    QVERIFY(s.Katalog->KenntDatei(QStringLiteral("T:\\Z\\"), QStringLiteral("a.txt")));

    // Handed out in the middle of a job: nothing is left pending.
    TKatalog* k = OffenerKatalog(s);
    QVERIFY(k);
    QVERIFY(!k->Base().inTransaktion());
    QCOMPARE(k->AnzahlDatensaetzeErmitteln(), 1);

    KatalogSchliessen(s);
    QVERIFY(!k->Base().offen());
    QVERIFY(!s.Katalog->KenntDatei(QStringLiteral("T:\\Z\\"), QStringLiteral("a.txt")));
}

void TstKatalogBetrieb::ohneArbeitsdateiKeinKatalog() {
    TEngineState& s = umgebung_->state();
    // The catalog folder is missing: the working file cannot be made.
    QVERIFY(!KatalogOeffnen(s));
    QVERIFY(
        geloggt(s, QStringLiteral("Katalog nicht verfügbar; die Sicherung läuft ohne Katalog.")));
    umgebung_->drives().writeFile(QStringLiteral("T:\\Z\\a.txt"), "a");
    s.Katalog->DateiKopiert(QStringLiteral("T:\\Z\\a.txt"));
    s.Katalog->OrdnerGetilgt(QStringLiteral("T:\\Z\\"), false);
    s.Katalog->JobEndet();
    QVERIFY(!s.Katalog->KenntDatei(QStringLiteral("T:\\Z\\"), QStringLiteral("a.txt")));
    QVERIFY(!QFile::exists(umgebung_->root() + QStringLiteral("/Kataloge")));
}

QTEST_GUILESS_MAIN(TstKatalogBetrieb)
#include "tst_katalogbetrieb.moc"
