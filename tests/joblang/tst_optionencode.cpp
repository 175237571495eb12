#include "core/enginestate.h"
#include "joblang/anfrage.h"
#include "joblang/jobzeilen.h"
#include "joblang/optionencode.h"
#include "joblang/sicherungsart.h"
#include "joblang/umschaltzeilen.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"

#include <QDate>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

namespace {

// Runs job lines the way a pass does: classified, then executed.
void ausfuehren(TEngineState& state, const QStringList& zeilen) {
    int job = 0;
    for (const QString& zeile : zeilen) {
        const TJobZeilenart art = FJobZeilenart(state, zeile.trimmed().toLower());
        QVERIFY2(OptionszeileAusfuehren(state, zeile, art, ++job), qPrintable(zeile));
    }
}

} // namespace

class TstOptionencode : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bitsSetzenUndLoeschen();
    void schaltfolgen_data();
    void schaltfolgen();
    void optionenUnzulaessig_data();
    void optionenUnzulaessig();
    void sicherungsartErmitteln_data();
    void sicherungsartErmitteln();
    void sicherungsartAnzeigen_data();
    void sicherungsartAnzeigen();
    void schalterUndProtokoll();
    void zeitfensterUnterFremderSprache_data();
    void zeitfensterUnterFremderSprache();
    void grundstellungUndZuruecksetzen();
};

void TstOptionencode::bitsSetzenUndLoeschen() {
    TEngineState state;
    QCOMPARE(state.Optionencode, quint16(0x083));
    SetBit(state, 11);
    QCOMPARE(state.Optionencode, quint16(0x883));
    QVERIFY(SammelOrdnerGesetzt(state));
    ClearBit(state, 0);
    QCOMPARE(state.Optionencode, quint16(0x882));
    QVERIFY(!ZielErgaenzGesetzt(state));
    // Clearing any bit also drops everything above bit 11.
    state.Optionencode = 0xF083;
    ClearBit(state, 1);
    QCOMPARE(state.Optionencode, quint16(0x081));

    // Each test reads its own bit and no other.
    bool (*const tests[])(const TEngineState&) = {
        ZielErgaenzGesetzt, ZielErsetzGesetzt, QuellErgaenzGesetzt,  QuellErsetzGesetzt,
        QuellLoeschGesetzt, WaisenGesetzt,     FestzielGesetzt,      UnterordnerGesetzt,
        SammelnGesetzt,     UnlockGesetzt,     LeereLoeschenGesetzt, SammelOrdnerGesetzt};
    for (int bit = 0; bit < 12; ++bit) {
        state.Optionencode = quint16(1u << bit);
        for (int t = 0; t < 12; ++t)
            QCOMPARE(tests[t](state), t == bit);
    }
    QCOMPARE(OptionencodeText(0x83), QStringLiteral("083"));
    QCOMPARE(OptionencodeText(0x4a3), QStringLiteral("4A3"));
    QCOMPARE(SammelnHinweis(0x983),
             QStringLiteral("Ersetzte Dateien in besonderen Ordnern ablegen"));
    QCOMPARE(SammelnHinweis(0x183),
             QStringLiteral("Ersetzte Dateien unter erweitertem Namen ablegen"));
}

void TstOptionencode::schaltfolgen_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("listenLeer"); // the lists start with one entry each
    QTest::addColumn<bool>("stopp");

    const auto fall = [](const char* name, const QStringList& zeilen, int code, int art,
                         bool listenLeer = false, bool stopp = false) {
        QTest::newRow(name) << zeilen << code << art << listenLeer << stopp;
    };
    fall("ua", {"ua"}, 0x003, 0);
    fall("ua dann ue", {"ua", "Unterordner einschließen"}, 0x083, 0);
    fall("ab dann fe", {"ab", "fe"}, 0x0CF, 4, true);
    fall("fe dann ab", {"fe", "abgleichen"}, 0x08F, 4, true);
    fall("$1c3 zeigt speziell", {"$1c3"}, 0x1C3, 0);
    fall("zusammenführen", {"zusammenführen"}, 0x1C3, 6);
    fall("$883", {"$883"}, 0x883, 0);
    fall("hexcode mit blanks", {"$ 4 a3 ; spiegeln ohne listen"}, 0x4A3, 0);
    fall("spiegeln leert listen", {"sp"}, 0x4A3, 3, true);
    fall("sammeln behält listen", {"Sammeln"}, 0x183, 2);
    fall("verlagern", {"vl"}, 0x193, 5);
    fall("standard nach spiegeln", {"sp", "st"}, 0x083, 1, true);
    fall("festziel aus", {"zf", "fa"}, 0x183, 6);
    fall("zu großer hexcode", {"$1ffff"}, 0x000, 0);
    fall("kein hexcode", {"st", "$xyz"}, 0x083, 1, false, true);
    fall("zeitfenster lässt code", {"sa", "vn 8:30", "bisende"}, 0x183, 2);
}

void TstOptionencode::schaltfolgen() {
    QFETCH(QStringList, zeilen);
    QFETCH(int, code);
    QFETCH(int, art);
    QFETCH(bool, listenLeer);
    QFETCH(bool, stopp);
    TEngineState state;
    state.Whitelist = {QStringLiteral("*.txt")};
    state.Blacklist = {QStringLiteral("*.tmp")};
    state.PWhitelist = {QStringLiteral("c:\\a\\")};
    state.PBlacklist = {QStringLiteral("c:\\b\\")};

    ausfuehren(state, zeilen);
    QCOMPARE(OptionencodeText(state.Optionencode), OptionencodeText(quint32(code)));
    QCOMPARE(state.SicherungsartValue, art);
    const bool leer = state.Whitelist.isEmpty() && state.Blacklist.isEmpty() &&
                      state.PWhitelist.isEmpty() && state.PBlacklist.isEmpty();
    QCOMPARE(leer, listenLeer);
    QCOMPARE(state.StopFlag, stopp);
}

void TstOptionencode::optionenUnzulaessig_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("liste");
    QTest::addColumn<QString>("botschaft");
    const QString festziel = QStringLiteral("Festzieloption mit gewählten Optionen nicht zulässig");
    const QString auswahl =
        QStringLiteral("Auswahl über Liste in dieser Optionenkombination nicht zulässig");
    QTest::newRow("standard") << 0x083 << true << QString();
    QTest::newRow("festziel allein") << 0x0C3 << true << QString();
    QTest::newRow("festziel mit zurückkopieren") << 0x0CF << false << festziel;
    QTest::newRow("festziel mit waisen") << 0x0E3 << false << festziel;
    QTest::newRow("festziel vor liste") << 0x0C7 << true << festziel;
    QTest::newRow("liste mit zurückkopieren") << 0x087 << true << auswahl;
    QTest::newRow("liste mit zurückersetzen") << 0x08B << true << auswahl;
    QTest::newRow("liste mit waisen") << 0x0A3 << true << auswahl;
    QTest::newRow("waisen ohne liste") << 0x4A3 << false << QString();
    QTest::newRow("löschen mit liste") << 0x193 << true << QString();
}

void TstOptionencode::optionenUnzulaessig() {
    QFETCH(int, code);
    QFETCH(bool, liste);
    QFETCH(QString, botschaft);
    // Any of the four lists counts.
    for (QStringList TEngineState::*feld : {&TEngineState::Whitelist, &TEngineState::Blacklist,
                                            &TEngineState::PWhitelist, &TEngineState::PBlacklist}) {
        TEngineState state;
        state.Optionencode = quint16(code);
        if (liste)
            (state.*feld) << QStringLiteral("*.doc");
        QString text;
        QCOMPARE(OptionenUnzulaessig(state, text), !botschaft.isEmpty());
        QCOMPARE(text, botschaft);
    }
}

void TstOptionencode::sicherungsartErmitteln_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("art");
    QTest::newRow("standard") << 0x083 << 1;
    QTest::newRow("standard mit sammelordnern") << 0x883 << 1;
    QTest::newRow("sammeln") << 0x183 << 2;
    QTest::newRow("spiegeln") << 0x4A3 << 3;
    QTest::newRow("abgleichen") << 0x08F << 4;
    QTest::newRow("verlagern") << 0x193 << 5;
    QTest::newRow("zusammenführen mit sammelordnern") << 0x9C3 << 6;
    QTest::newRow("ohne unterordner") << 0x003 << 0;
    QTest::newRow("null") << 0x000 << 0;
}

void TstOptionencode::sicherungsartErmitteln() {
    QFETCH(int, code);
    QFETCH(int, art);
    QCOMPARE(SicherungsartErmitteln(quint32(code)), art);
}

void TstOptionencode::sicherungsartAnzeigen_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("rot");
    QTest::addColumn<QString>("hinweis");
    QTest::newRow("speziell") << 0 << "Speziell" << true << "Durch Aktionsoptionen bestimmt";
    QTest::newRow("standard") << 1 << "Standard" << false << "Nur jüngste Version wird gesichert";
    QTest::newRow("sammeln") << 2 << "Sammeln" << true << "Altversionen bleiben erhalten";
    QTest::newRow("spiegeln") << 3 << "Spiegeln" << true << "Duplizieren und Bereinigen";
    QTest::newRow("abgleichen") << 4 << "Abgleichen" << true << "Quelle und Ziel aktualisieren";
    QTest::newRow("verlagern") << 5 << "Verlagern" << true << "Quelle nach Kopieren löschen";
    QTest::newRow("zusammenführen") << 6 << "Zusammenführen" << true << "In festen Ordner sichern";
    QTest::newRow("außerhalb") << 7 << "Error" << true << "";
    QTest::newRow("negativ") << -1 << "Error" << true << "";
}

void TstOptionencode::sicherungsartAnzeigen() {
    QFETCH(int, art);
    QFETCH(QString, name);
    QFETCH(bool, rot);
    QFETCH(QString, hinweis);
    TEngineState state;
    QSignalSpy geaendert(&state, &TEngineState::sicherungsartChanged);
    SicherungsartAnzeigen(state, art);
    QCOMPARE(geaendert.size(), 1);
    QCOMPARE(state.SicherungsartValue, art);
    QCOMPARE(state.SicherungsartName, name);
    QCOMPARE(state.SicherungsartRot, rot);
    QCOMPARE(state.SicherungsartHinweis, hinweis);
}

void TstOptionencode::schalterUndProtokoll() {
    TEngineState state;
    state.Log.TestFlag = true;
    state.Einstellungen.SysOption = true;
    state.Einstellungen.HiddenOption = true;
    state.Einstellungen.AttributesForFiles = 39;
    state.Einstellungen.AttributesForDirs = 51;

    ausfuehren(state, {"sys aus", "hidden aus"});
    QVERIFY(!state.Einstellungen.SysOption && !state.Einstellungen.HiddenOption);
    QCOMPARE(state.Einstellungen.AttributesForFiles, 0x21);
    QCOMPARE(state.Einstellungen.AttributesForDirs, 0x31);
    ausfuehren(state, {"sysoption einschalten", "hiddenoption einschalten"});
    QVERIFY(state.Einstellungen.SysOption && state.Einstellungen.HiddenOption);
    QCOMPARE(state.Einstellungen.AttributesForFiles, 39);
    QCOMPARE(state.Einstellungen.AttributesForDirs, 0x37);

    ausfuehren(state, {"ze", "abbrechen", "fehlermaximum 0", "delta 3"});
    QVERIFY(state.Einstellungen.ZwischenstoppOption);
    QCOMPARE(int(Fehlerreaktion(state)), int(TFehlerreaktion::Abbrechen));
    QVERIFY(state.Einstellungen.AbbrechenOption && !state.Einstellungen.AnfragenOption &&
            !state.Einstellungen.FortsetzenOption);
    QCOMPARE(state.Einstellungen.FehlerMaximum, 0);
    QCOMPARE(state.Einstellungen.Delta, 3);
    ausfuehren(state, {"Zwischenstopp ausschalten", "fortsetzen", "delta 17"});
    QVERIFY(!state.Einstellungen.ZwischenstoppOption);
    QVERIFY(!state.Einstellungen.AbbrechenOption && !state.Einstellungen.AnfragenOption &&
            state.Einstellungen.FortsetzenOption);
    QCOMPARE(state.Einstellungen.Delta, 3); // out of range: kept
    QVERIFY(geloggt(state, QStringLiteral("Fehler in SetDelta")));

    for (const char* text :
         {"Umschaltung auf \"Zwischenstopp ein\"", "Umschaltung auf \"Zwischenstopp aus\"",
          "Job 1: Optionencode umgeschaltet auf 083"})
        QVERIFY2(geloggt(state, QString::fromUtf8(text)), text);

    state.Log.Sitzungslog.clear();
    ausfuehren(state, {"ua", "sp", "testbetrieb ausschalten"});
    for (const char* text : {"Unterordner-Option wurde ausgeschaltet", "Vor OptionenumschaltungSp",
                             "Umschaltung auf \"Spiegeln\"", "Testbetrieb wurde ausgeschaltet",
                             "Job 1: Optionencode umgeschaltet auf 003"})
        QVERIFY2(geloggt(state, QString::fromUtf8(text)), text);
    QVERIFY(!state.Log.TestFlag);
    ausfuehren(state, {"te"});
    QVERIFY(state.Log.TestFlag);
    QVERIFY(geloggt(state, QStringLiteral("Testbetrieb wurde eingeschaltet")));

    // A word that is no switch stops the pass and says why.
    state.Log.Sitzungslog.clear();
    bool ok = true;
    bool fehler = false;
    Optionenumschaltung(state, QStringLiteral("Quatsch"), ok, fehler, 9);
    QVERIFY(!ok && fehler && state.ErrorFlag);
    QVERIFY(geloggt(state, QStringLiteral("Falscher Jobparameter \"quatsch\"")));
    QVERIFY(geloggt(state, QStringLiteral("Konnte Umschaltung nicht ausführen: \"quatsch\"")));
}

void TstOptionencode::zeitfensterUnterFremderSprache_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<bool>("von");
    QTest::addColumn<QDateTime>("zeitpunkt");
    QTest::addColumn<bool>("ok");
    const QDate heute = QDate::currentDate();
    QTest::newRow("uhrzeit") << "vn 8:30" << true << QDateTime(heute, QTime(8, 30)) << true;
    QTest::newRow("uhrzeit als ende")
        << "bs 18:05" << false << QDateTime(heute, QTime(18, 5, 59)) << true;
    QTest::newRow("datum als ende")
        << "bis 31.12.2024" << false << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << true;
    QTest::newRow("datum mit zeit")
        << "von 01.02.2024 10:15" << true << QDateTime(QDate(2024, 2, 1), QTime(10, 15)) << true;
    QTest::newRow("jahr") << "von 25" << true << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << true;
    QTest::newRow("jahr als ende")
        << "bis 80" << false << QDateTime(QDate(1980, 12, 31), QTime(23, 59, 59)) << true;
    // An unreadable time must not open the window to every file.
    QTest::newRow("wort") << "bs morgen" << false << QDateTime() << false;
    QTest::newRow("monat 13") << "von 01.13.2024" << true << QDateTime() << false;
    QTest::newRow("englisches datum") << "bis 12/31/2024" << false << QDateTime() << false;
}

void TstOptionencode::zeitfensterUnterFremderSprache() {
    QFETCH(QString, zeile);
    QFETCH(bool, von);
    QFETCH(QDateTime, zeitpunkt);
    QFETCH(bool, ok);
    const QLocale vorher;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TEngineState state;
    const QDateTime alt(QDate(2000, 6, 1), QTime(12, 0));
    state.VonZeitpunkt = alt;
    state.BisZeitpunkt = alt;
    bool erfolg = false;
    bool fehler = false;
    Optionenumschaltung(state, zeile, erfolg, fehler, 1);
    QLocale::setDefault(vorher);

    QCOMPARE(erfolg, ok);
    QCOMPARE(fehler, !ok);
    QCOMPARE(von ? state.VonZeitpunkt : state.BisZeitpunkt, ok ? zeitpunkt : alt);
    QCOMPARE(von ? state.BisZeitpunkt : state.VonZeitpunkt, alt);
    if (ok)
        QVERIFY(geloggt(state, (von ? QStringLiteral("Setze VonZeitpunkt auf ")
                                    : QStringLiteral("Setze BisZeitpunkt auf  ")) +
                                   zeitpunkt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
}

void TstOptionencode::grundstellungUndZuruecksetzen() {
    TEngineState state;
    const auto verstellen = [&state] {
        state.Optionencode = 0x4A3;
        state.Einstellungen.PapierkorbOption = false;
        state.Whitelist = {QStringLiteral("*.txt")};
        state.PBlacklist = {QStringLiteral("c:\\x\\")};
        state.Einstellungen.RepeaterSeconds = 60;
        state.Einstellungen.FehlerMaximum = 0;
        FehlerreaktionSetzen(state, TFehlerreaktion::Fortsetzen);
    };
    verstellen();
    OptionenInGrundstellungSetzen(state, false);
    QCOMPARE(state.Optionencode, quint16(0x083));
    QVERIFY(state.Einstellungen.PapierkorbOption);
    QCOMPARE(state.Whitelist.size(), 1);
    QCOMPARE(state.Einstellungen.RepeaterSeconds, 60);

    verstellen();
    SicherungsartAnzeigen(state, 3);
    OptionenZuruecksetzen(state);
    QCOMPARE(state.Optionencode, quint16(0x083));
    QCOMPARE(state.SicherungsartName, QStringLiteral("Standard"));
    QVERIFY(state.Whitelist.isEmpty() && state.PBlacklist.isEmpty());
    QCOMPARE(state.Einstellungen.RepeaterSeconds, 300);
    QCOMPARE(state.Einstellungen.FehlerMaximum, 6);
    QVERIFY(state.Einstellungen.AnfragenOption && !state.Einstellungen.AbbrechenOption &&
            !state.Einstellungen.FortsetzenOption);

    verstellen();
    state.Einstellungen.SysOption = state.Einstellungen.HiddenOption = false;
    state.Einstellungen.AttributesForFiles = state.Einstellungen.AttributesForDirs = 0x21;
    state.VonZeitpunkt = state.BisZeitpunkt = QDateTime::currentDateTime();
    state.FehlerAnzahl = 4;
    state.VarName = state.VarName3 = QStringLiteral("x");
    DurchgangsoptionenSetzen(state);
    QCOMPARE(state.Optionencode, quint16(0x083));
    QCOMPARE(state.SicherungsartValue, 1);
    QVERIFY(state.Einstellungen.SysOption && state.Einstellungen.HiddenOption);
    QCOMPARE(state.Einstellungen.AttributesForFiles, 39);
    QCOMPARE(state.Einstellungen.AttributesForDirs, 51);
    QVERIFY(state.VonZeitpunkt.isNull() && state.BisZeitpunkt.isNull());
    QCOMPARE(state.FehlerAnzahl, 0u);
    QVERIFY(state.VarName.isEmpty() && state.VarName3.isEmpty());
    QCOMPARE(state.Whitelist.size(), 1); // the lists belong to the job lines
}

QTEST_GUILESS_MAIN(TstOptionencode)
#include "tst_optionencode.moc"
