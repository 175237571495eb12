#include "console/suchplaetze.h"
#include "console/ui/suchfenster.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using Answer = platform::DialogPort::Answer;

// The search window driven as a user drives it, on the offscreen platform.
// With SICHERHOF_BILDER set to a folder, both forms leave a picture there.
class TstSuchfenster : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oeffnenUndSchliessen();
    void starten();
    void startenAbgewiesen_data();
    void startenAbgewiesen();
    void tasten_data();
    void tasten();
    void attributpartner();
    void bisUebernimmtVon();
    void speichernUndAbrufen();
    void loeschen();
    void formenUndHilfe();

private:
    void bild(QWidget& w, const QString& name);
    std::unique_ptr<TestUmgebung> umgebung_;
};

void TstSuchfenster::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    umgebung_->state().Einstellungen.AusfuehrlichSOption = true;
}

void TstSuchfenster::cleanup() {
    umgebung_.reset();
}

void TstSuchfenster::bild(QWidget& w, const QString& name) {
    if (qEnvironmentVariableIsSet("SICHERHOF_BILDER"))
        w.grab().save(qEnvironmentVariable("SICHERHOF_BILDER") + u'/' + name +
                      QStringLiteral(".png"));
}

// The window opens with the working set and puts the controls back into it
// however it closes; the recall buttons follow the stored slots.
void TstSuchfenster::oeffnenUndSchliessen() {
    TEinstellungen& e = umgebung_->state().Einstellungen;
    TSuchfelder arbeit;
    arbeit.SchlagwortInc = QStringLiteral("urlaub");
    arbeit.AttributEx[3] = true;
    arbeit.Datum = TDatumsspalte::Zugriff;
    arbeit.Erweitert = true;
    arbeit.NurOrdner = true;
    SuchplatzSchreiben(e, 0, arbeit);
    TSuchfelder zwei;
    zwei.Hash = THashwahl::NurOhneHash;
    SuchplatzSchreiben(e, 2, zwei);

    TSuchfenster w(umgebung_->state());
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Sicherhof - Suchfenster"));
    QCOMPARE(w.felder(), arbeit);
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("Panel15"))->isVisible());
    QVERIFY(!w.knopf(QStringLiteral("R1"))->isEnabled());
    QVERIFY(w.knopf(QStringLiteral("R2"))->isEnabled());
    QCOMPARE(w.knopf(QStringLiteral("S1"))->toolTip(), QStringLiteral("Store"));
    QCOMPARE(w.knopf(QStringLiteral("R1"))->toolTip(), QStringLiteral("Recall"));

    w.edit(1)->setText(QStringLiteral("brief"));
    w.knopf(QStringLiteral("AbbrechenButton"))->click();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    arbeit.NameInc = QStringLiteral("brief");
    QCOMPARE(SuchplatzLesen(e, 0), arbeit);
    QCOMPARE(SuchplatzLesen(e, 2), zwei);
}

void TstSuchfenster::starten() {
    TEngineState& s = umgebung_->state();
    s.Log.TestFlag = true;
    TSuchfenster w(s);
    w.show();
    w.edit(1)->setText(QStringLiteral("*brief,rechnung"));
    w.edit(6)->setText(QStringLiteral("tmp"));
    w.edit(9)->setText(QStringLiteral("2019"));
    w.findChild<QAbstractButton*>(QStringLiteral("sortDatum"))->setChecked(true);
    w.findChild<QAbstractButton*>(QStringLiteral("datumAufnahme"))->setChecked(true);
    w.box(QStringLiteral("ErweitertCheckbox"))->setChecked(true);
    w.box(QStringLiteral("DistinctCheckbox"))->setChecked(true);
    QSignalSpy gestartet(&w, &TSuchfenster::sucheGestartet);

    w.knopf(QStringLiteral("StartenButton"))->click();
    const QString bedingung =
        QStringLiteral("(Name LIKE \"%brief%\" OR Name LIKE \"%rechnung%\") AND "
                       "(ADatum >= '2019-01-01 00:00:00') AND NOT ((Ordner LIKE \"%tmp%\"))");
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.befehl().Suchbefehl_1, bedingung);
    QCOMPARE(w.befehl().Suchbefehl_2, QStringLiteral(" ORDER BY DDatum, Name, Größe"));
    QCOMPARE(gestartet.size(), 1);
    const QString anweisung = gestartet[0][0].toString();
    QCOMPARE(anweisung, w.anweisung());
    QVERIFY(anweisung.startsWith(QStringLiteral("SELECT DISTINCT Name, Größe, Datenträger,")));
    QVERIFY(anweisung.endsWith(QStringLiteral("\r\nWHERE \r\n") + bedingung +
                               QStringLiteral(" ORDER BY DDatum, Name, Größe")));
    QVERIFY(geloggt(s, QStringLiteral("Form17.Abschluss übergibt ") + bedingung));
    QVERIFY(umgebung_->dialog().questions.isEmpty());
}

void TstSuchfenster::startenAbgewiesen_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("nichts gesetzt") << "  "
                                    << ""
                                    << "Kein Auswahlkriterum gesetzt\r\n";
    QTest::newRow("Datum falsch") << "brief"
                                  << "5.3"
                                  << "Datumseingabe nicht korrekt.\r\n";
}

// Nothing is handed over and the window stays open for a correction.
void TstSuchfenster::startenAbgewiesen() {
    QFETCH(QString, name);
    QFETCH(QString, von);
    QFETCH(QString, meldung);
    TSuchfenster w(umgebung_->state());
    w.show();
    w.edit(1)->setText(name);
    w.edit(9)->setText(von);
    w.box(QStringLiteral("FolderCheckbox"))->setChecked(true);
    QSignalSpy gestartet(&w, &TSuchfenster::sucheGestartet);
    w.knopf(QStringLiteral("StartenButton"))->click();
    QVERIFY(w.isVisible());
    QCOMPARE(gestartet.size(), 0);
    QVERIFY(w.anweisung().isEmpty());
    const auto& fragen = umgebung_->dialog().questions;
    QCOMPARE(fragen.size(), 1);
    QCOMPARE(fragen[0].caption, QStringLiteral("Eingabefehler"));
    QVERIFY2(fragen[0].text.startsWith(meldung), qPrintable(fragen[0].text));
}

void TstSuchfenster::tasten_data() {
    QTest::addColumn<int>("taste");
    QTest::addColumn<bool>("strg");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("ergebnis"); // -1: still open
    QTest::addColumn<bool>("geleert");
    QTest::newRow("Enter startet")
        << int(Qt::Key_Return) << false << 13 << int(QDialog::Accepted) << false;
    QTest::newRow("Escape bricht ab")
        << int(Qt::Key_Escape) << false << 27 << int(QDialog::Rejected) << false;
    QTest::newRow("Strg+C bricht ab")
        << int(Qt::Key_C) << true << 3 << int(QDialog::Rejected) << false;
    QTest::newRow("Strg+D leert") << int(Qt::Key_D) << true << 4 << -1 << true;
}

// The keys work in every edit, the one a user types in included.
void TstSuchfenster::tasten() {
    QFETCH(int, taste);
    QFETCH(bool, strg);
    QFETCH(int, code);
    QFETCH(int, ergebnis);
    QFETCH(bool, geleert);
    TEngineState& s = umgebung_->state();
    TSuchfenster w(s);
    w.show();
    w.edit(7)->setText(QStringLiteral("USB"));
    QTest::keyClick(w.edit(7), Qt::Key(taste), strg ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(w.isVisible(), ergebnis < 0);
    if (ergebnis >= 0)
        QCOMPARE(w.result(), ergebnis);
    QCOMPARE(w.edit(7)->text(), geleert ? QString() : QStringLiteral("USB"));
    QVERIFY(geloggt(s, QStringLiteral("Form17.KeyPress: %1").arg(code)));
    // Typing itself still reaches the edit.
    if (ergebnis < 0) {
        QTest::keyClicks(w.edit(7), QStringLiteral("ab"));
        QCOMPARE(w.edit(7)->text(), QStringLiteral("ab"));
    }
}

void TstSuchfenster::attributpartner() {
    TSuchfenster w(umgebung_->state());
    w.show();
    for (int i = 1; i <= kAttributboxen; ++i) {
        QCheckBox* inc = w.attributbox(i);
        QCheckBox* ex = w.attributbox(i + kAttributboxen);
        QCOMPARE(inc->text(), ex->text());
        inc->click();
        QVERIFY(inc->isChecked());
        ex->click();
        QVERIFY(ex->isChecked());
        QVERIFY(!inc->isChecked());
        inc->click();
        QVERIFY(!ex->isChecked());
    }
    // Each row's other boxes were left alone: all five select now.
    const TSuchfelder f = w.felder();
    QCOMPARE(f.AttributInc, (std::array<bool, kAttributboxen>{true, true, true, true, true}));
    QCOMPARE(f.AttributEx, (std::array<bool, kAttributboxen>{}));
    QCOMPARE(w.attributbox(4)->text(), QStringLiteral("A:"));
}

void TstSuchfenster::bisUebernimmtVon() {
    TSuchfenster w(umgebung_->state());
    w.show();
    w.edit(9)->setText(QStringLiteral("5.3.2019"));
    w.edit(10)->setText(QStringLiteral("alt"));
    auto* bis = w.findChild<QLabel*>(QStringLiteral("bisLabel"));
    QCOMPARE(bis->text(), QStringLiteral("Bis:"));
    QTest::mouseClick(bis, Qt::LeftButton);
    QCOMPARE(w.edit(10)->text(), QStringLiteral("5.3.2019"));
}

// A store into a slot with text asks first; recall fills the window.
void TstSuchfenster::speichernUndAbrufen() {
    TEinstellungen& e = umgebung_->state().Einstellungen;
    TSuchfelder alt;
    alt.OrdnerInc = QStringLiteral("Fotos");
    SuchplatzSchreiben(e, 2, alt);
    TSuchfenster w(umgebung_->state());
    w.show();
    QVERIFY(!w.knopf(QStringLiteral("R1"))->isEnabled());
    w.findChild<QAbstractButton*>(QStringLiteral("hashMit"))->setChecked(true);
    w.knopf(QStringLiteral("S1"))->click();
    QVERIFY(w.knopf(QStringLiteral("R1"))->isEnabled());
    QVERIFY(umgebung_->dialog().questions.isEmpty());

    w.edit(3)->setText(QStringLiteral("meer"));
    umgebung_->dialog().answer(Answer::No);
    w.knopf(QStringLiteral("S2"))->click();
    QCOMPARE(umgebung_->dialog().questions.size(), 1);
    QCOMPARE(umgebung_->dialog().questions[0].text,
             QStringLiteral("Bestehenden Speicherinhalt auf Platz 2 überschreiben?"));
    QCOMPARE(SuchplatzLesen(e, 2), alt);

    w.knopf(QStringLiteral("R2"))->click();
    QCOMPARE(w.felder(), alt);
    w.knopf(QStringLiteral("R1"))->click();
    QCOMPARE(w.felder().Hash, THashwahl::NurMitHash);
    QVERIFY(w.edit(3)->text().isEmpty());
}

void TstSuchfenster::loeschen() {
    TSuchfelder voll;
    voll.NameInc = QStringLiteral("a");
    voll.Bis = QStringLiteral("2019");
    voll.AttributInc[0] = true;
    voll.AttributEx[4] = true;
    voll.Sortierung = TSortierung::NachNamen;
    voll.Datum = TDatumsspalte::Aufnahme;
    voll.Hash = THashwahl::NurMitHash;
    voll.NurOrdner = true;
    voll.NurErsterFund = true;
    voll.Erweitert = true;
    voll.Bemerkung = QStringLiteral("weg");
    SuchplatzSchreiben(umgebung_->state().Einstellungen, 0, voll);
    TSuchfenster w(umgebung_->state());
    w.show();
    QCOMPARE(w.felder(), voll);
    w.knopf(QStringLiteral("LoeschenButton"))->click();
    QCOMPARE(w.felder(), TSuchfelder());
    QVERIFY(!w.findChild<QWidget*>(QStringLiteral("Panel15"))->isVisible());
}

// The short form hides all but the texts, whose values still count, and so
// does its help.
void TstSuchfenster::formenUndHilfe() {
    TEngineState& s = umgebung_->state();
    TSuchfelder f;
    f.Sortierung = TSortierung::NachGroesse;
    f.Erweitert = true;
    f.NurErsterFund = true;
    SuchplatzSchreiben(s.Einstellungen, 0, f);
    TSuchfenster w(s);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.height(), 600);
    QVERIFY(w.edit(11)->isVisible());
    QVERIFY(w.knopf(QStringLiteral("S4"))->isVisible());
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("Panel15"))->isVisible());
    const QString lang = w.hilfetext();
    bild(w, QStringLiteral("suchfenster_lang"));

    QCheckBox* ausfuehrlich = w.box(QStringLiteral("AusfuehrlichCheckbox"));
    QCOMPARE(ausfuehrlich->text(), QStringLiteral("  Ausführlich"));
    ausfuehrlich->click();
    QVERIFY(!s.Einstellungen.AusfuehrlichSOption);
    QCOMPARE(w.height(), 256);
    for (const char* name :
         {"Edit9", "Edit10", "Edit11", "HashGroup", "SortierenGroup", "DatumGroup", "CheckBox1",
          "CheckBox10", "S1", "R4", "ErweitertCheckbox", "Panel15"})
        QVERIFY2(!w.findChild<QWidget*>(QString::fromLatin1(name))->isVisible(), name);
    for (int i = 1; i <= 8; ++i)
        QVERIFY(w.edit(i)->isVisible());
    QVERIFY(w.knopf(QStringLiteral("StartenButton"))->isVisible());
    bild(w, QStringLiteral("suchfenster_kurz"));

    const QString kurz = w.hilfetext();
    QVERIFY(kurz.startsWith(QStringLiteral("Tragen Sie in der Spalte \"Auswählen\"")));
    QVERIFY(kurz.endsWith(QStringLiteral("umzuschalten.\r\n\r\n")));
    QVERIFY(lang.startsWith(kurz));
    QVERIFY(lang.contains(QStringLiteral("R (Read Only), H (Hidden),\r\nS (System File)")));
    QVERIFY(lang.contains(QStringLiteral("berücksichtigt wird.\r\n\r\nAls Datum lässt sich")));
    QVERIFY(lang.contains(QStringLiteral("Ein  Minuszeichen und Zahl n: Vor n Tagen\r\n")));
    QVERIFY(lang.endsWith(QStringLiteral(
        "zurückholen.\r\n\r\nKurzbefehle: Strg+D (Löschen) und Strg+C (Abbrechen).")));
    w.knopf(QStringLiteral("HilfeButton"))->click();
    QCOMPARE(umgebung_->dialog().questions.size(), 1);
    QCOMPARE(umgebung_->dialog().questions[0].caption, QStringLiteral("Sicherhof-Suchfenster"));
    QCOMPARE(umgebung_->dialog().questions[0].text, kurz);

    // The hidden sort order and first-find box still make the search.
    w.knopf(QStringLiteral("StartenButton"))->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(w.anweisung(),
             QStringLiteral(
                 "SELECT DISTINCT Name, Schlagwörter, Größe, Datenträger, DDatum, Ordner FROM "
                 "Files \r\n ORDER BY Größe, Name, DDatum"));
}

QTEST_MAIN(TstSuchfenster)
#include "tst_suchfenster.moc"
