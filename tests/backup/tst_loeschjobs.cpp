#include "backup/loeschjobs.h"
#include "core/enginestate.h"
#include "joblang/anfrage.h"
#include "platform/pathmapping.h"
#include "support/envguard.h"
#include "support/katalogattrappe.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"
#include "support/testumgebung.h"

#include <QtTest>

#include <memory>

namespace {

using TZaehler = TEngineState::TZaehler;
using Answer = platform::DialogPort::Answer;

const QString kFrage = QStringLiteral("Die Jobsliste enthält \"Delete\" und/oder \"Erase\".\r\n"
                                      "Sind Sie sicher, dass wirklich gelöscht werden soll?");

} // namespace

class TstLoeschjobs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestUmgebung> umgebung_;
    ScriptedDialogPort port_;
    std::unique_ptr<EnvGuard> home_;

    TEngineState& s() { return umgebung_->state(); }
    TestDrives& drives() { return umgebung_->drives(); }
    QString host(const QString& pfad) { return platform::toHostPath(pfad); }
    bool da(const QString& pfad) {
        const QFileInfo info(host(pfad));
        return info.exists() || info.isSymLink();
    }
    void ordner(const QString& pfad) { QVERIFY(QDir().mkpath(host(pfad))); }
    void zaehler(qint64 geprueft, qint64 erteilt, qint64 erledigt, qint64 gescheitert) {
        QCOMPARE(s().TZaehlerValue(TZaehler::Geprueft), geprueft);
        QCOMPARE(s().TZaehlerValue(TZaehler::Erteilt), erteilt);
        QCOMPARE(s().TZaehlerValue(TZaehler::Erledigt), erledigt);
        QCOMPARE(s().TZaehlerValue(TZaehler::Gescheitert), gescheitert);
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void deleteUndErase_data();
    void deleteUndErase();
    void verweigert_data();
    void verweigert();
    void verknuepfungWirdNichtVerfolgt_data();
    void verknuepfungWirdNichtVerfolgt();
    void bestaetigung_data();
    void bestaetigung();
    void leereOrdner_data();
    void leereOrdner();
};

void TstLoeschjobs::init() {
    home_ = std::make_unique<EnvGuard>("HOME");
    port_.questions.clear();
    umgebung_ = std::make_unique<TestUmgebung>(
        TestUmgebung::Optionen{.laufwerke = QStringLiteral("TH"),
                               .myDir = QStringLiteral("H:\\Programm\\"),
                               .dialog = &port_});
    s().Einstellungen.PapierkorbOption = false;
    s().Log.TestFlag = true;
    s().Einstellungen.FehlerMaximum = 1000;
    FehlerreaktionSetzen(s(), TFehlerreaktion::Fortsetzen);
}

void TstLoeschjobs::cleanup() {
    umgebung_.reset();
    home_.reset();
    QCOMPARE(port_.pendingAnswers(), 0);
}

void TstLoeschjobs::deleteUndErase_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<bool>("istDelete");
    QTest::addColumn<QString>("logzeile");

    QTest::newRow("delete mit Backslash") << "delete T:\\Temp\\" << true << "Erased: T:\\Temp";
    QTest::newRow("del ohne Backslash") << "del T:\\Temp" << true << "Erased: T:\\Temp";
    QTest::newRow("erase") << "erase T:\\Temp" << false << "Deleted: T:\\Temp";
}

// "delete" empties the folder (it exists again, empty), "erase" removes it;
// the catalog hears of it once.
void TstLoeschjobs::deleteUndErase() {
    QFETCH(QString, zeile);
    QFETCH(bool, istDelete);
    QFETCH(QString, logzeile);

    drives().writeFile(QStringLiteral("T:\\Temp\\a.txt"), "a");
    drives().writeFile(QStringLiteral("T:\\Temp\\.versteckt\\b.txt"), "b");
    drives().writeFile(QStringLiteral("T:\\Nachbar\\c.txt"), "c");
    QStringList katalog;
    KatalogAttrappe attrappe;
    s().setKatalog(&attrappe);
    attrappe.ordnerGetilgt = [&](const QString& o, bool d) {
        katalog << o + (d ? QStringLiteral(" delete") : QStringLiteral(" erase"));
    };

    DeleteJob(s(), zeile, istDelete);

    QCOMPARE(da(QStringLiteral("T:\\Temp")), istDelete);
    if (istDelete)
        QVERIFY(
            QDir(host(QStringLiteral("T:\\Temp")))
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    QVERIFY(da(QStringLiteral("T:\\Nachbar\\c.txt")));
    QVERIFY(geloggt(s(), logzeile));
    QCOMPARE(katalog,
             QStringList{QStringLiteral("T:\\Temp") +
                         (istDelete ? QStringLiteral(" delete") : QStringLiteral(" erase"))});
    zaehler(1, 1, 1, 0);
}

void TstLoeschjobs::verweigert_data() {
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("bleibt");

    QTest::newRow("Laufwerkswurzel") << "T:\\"
                                     << "T:\\daten\\a.txt";
    QTest::newRow("Laufwerk ohne Backslash") << "T:"
                                             << "T:\\daten\\a.txt";
    QTest::newRow("Programmordner") << "H:\\Programm"
                                    << "H:\\Programm\\Sicherhof.ini";
    QTest::newRow("ueber dem Programmordner") << "H:\\"
                                              << "H:\\Programm\\Sicherhof.ini";
    QTest::newRow("Benutzerordner") << "T:\\home\\nutzer"
                                    << "T:\\home\\nutzer\\brief.txt";
    QTest::newRow("ueber dem Benutzerordner") << "T:\\home"
                                              << "T:\\home\\nutzer\\brief.txt";
    QTest::newRow("fehlt") << "T:\\gibtsnicht"
                           << "T:\\daten\\a.txt";
    QTest::newRow("eine Datei") << "T:\\daten\\a.txt"
                                << "T:\\daten\\a.txt";
    QTest::newRow("Blindziel") << "\\\\\\Band\\daten"
                               << "T:\\daten\\a.txt";
}

// What must never go as a whole is refused, counted as failed and reported
// to the error policy; nothing is touched.
void TstLoeschjobs::verweigert() {
    QFETCH(QString, ordner);
    QFETCH(QString, bleibt);

    drives().writeFile(QStringLiteral("T:\\daten\\a.txt"), "a");
    drives().writeFile(QStringLiteral("H:\\Programm\\Sicherhof.ini"), "ini");
    drives().writeFile(QStringLiteral("T:\\home\\nutzer\\brief.txt"), "brief");
    qputenv("HOME", QFile::encodeName(host(QStringLiteral("T:\\home\\nutzer"))));
    bool katalog = false;
    KatalogAttrappe attrappe;
    s().setKatalog(&attrappe);
    attrappe.ordnerGetilgt = [&](const QString&, bool) { katalog = true; };

    for (const bool istDelete : {true, false}) {
        bool fehler = false;
        OrdnerTilgen(s(), ordner, istDelete, fehler);
        QVERIFY(fehler);
    }
    QVERIFY(da(bleibt));
    QVERIFY(!katalog);
    zaehler(2, 2, 0, 2);
    QString ohne = ordner;
    if (ohne.endsWith(u'\\'))
        ohne.chop(1);
    QVERIFY(geloggt(s(), QStringLiteral("Abbruch. Ursache: Delete mit \"") + ohne +
                             QStringLiteral("\" nicht möglich.")));
}

void TstLoeschjobs::verknuepfungWirdNichtVerfolgt_data() {
    QTest::addColumn<bool>("istDelete");
    QTest::newRow("delete") << true;
    QTest::newRow("erase") << false;
}

// A folder that is a symbolic link: the link goes, what it points to stays.
void TstLoeschjobs::verknuepfungWirdNichtVerfolgt() {
    QFETCH(bool, istDelete);
    drives().writeFile(QStringLiteral("T:\\echt\\wichtig.txt"), "wichtig");
    QVERIFY(QFile::link(host(QStringLiteral("T:\\echt")), host(QStringLiteral("T:\\verweis"))));
    bool fehler = true;
    OrdnerTilgen(s(), QStringLiteral("T:\\verweis"), istDelete, fehler);
    QVERIFY(!fehler);
    QVERIFY(da(QStringLiteral("T:\\echt\\wichtig.txt")));
    QVERIFY(!QFileInfo(host(QStringLiteral("T:\\verweis"))).isSymLink());
}

void TstLoeschjobs::bestaetigung_data() {
    QTest::addColumn<QStringList>("jobsliste");
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("antwort"); // -1: no question expected
    QTest::addColumn<bool>("weiter");

    const QStringList mitDelete = {QStringLiteral("  T:\\a\\ > U:\\b\\"),
                                   QStringLiteral("  delete T:\\temp\\")};
    QTest::newRow("gefragt, Ja") << mitDelete << false << int(Answer::Yes) << true;
    QTest::newRow("gefragt, Nein") << mitDelete << false << int(Answer::No) << false;
    QTest::newRow("erase, gefragt")
        << QStringList{QStringLiteral("ERA T:\\temp")} << false << int(Answer::Yes) << true;
    QTest::newRow("nicht warnen") << QStringList{QStringLiteral("erase T:\\temp"),
                                                 QStringLiteral("  Nicht warnen")}
                                  << false << -1 << true;
    QTest::newRow("nw davor") << QStringList{QStringLiteral("nw"), QStringLiteral("del T:\\temp")}
                              << false << -1 << true;
    QTest::newRow("nichts zu loeschen")
        << QStringList{QStringLiteral("T:\\a\\ > U:\\b\\"), QStringLiteral("; delete T:\\x")}
        << false << -1 << true;
    QTest::newRow("unbeaufsichtigt: nicht bestaetigt") << mitDelete << true << -1 << false;
    QTest::newRow("unbeaufsichtigt mit nicht warnen")
        << QStringList{QStringLiteral("delete T:\\temp"), QStringLiteral("nicht warnen")} << true
        << -1 << true;
}

// Before a pass that deletes folders the user confirms, unless the list says
// "nicht warnen"; unattended nobody can, so such a pass does not start.
void TstLoeschjobs::bestaetigung() {
    QFETCH(QStringList, jobsliste);
    QFETCH(bool, batch);
    QFETCH(int, antwort);
    QFETCH(bool, weiter);

    s().setJobsliste(jobsliste);
    s().Batchmode = batch;
    if (antwort >= 0)
        port_.answer(Answer(antwort));
    QCOMPARE(LoeschbestaetigungEinholen(s()), weiter);
    QCOMPARE(port_.texts(), antwort >= 0 ? QStringList{kFrage} : QStringList());
    if (antwort >= 0)
        QCOMPARE(port_.questions[0].defaultAnswer, Answer::No);
}

void TstLoeschjobs::leereOrdner_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("ordner");
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<QStringList>("bleiben");
    QTest::addColumn<QStringList>("gehen");
    QTest::addColumn<int>("entfernt");
    QTest::addColumn<bool>("mitVerweis");
    QTest::addColumn<QString>("quelle");

    QTest::newRow("gemischt") << "T:\\Eltern\\Ziel"
                              << QStringList{"T:\\Eltern\\Ziel\\a", "T:\\Eltern\\Ziel\\b\\c\\d",
                                             "T:\\Eltern\\Ziel\\.v"}
                              << QStringList{"T:\\Eltern\\Ziel\\e\\x.txt"}
                              << QStringList{"T:\\Eltern\\Ziel\\e\\x.txt"}
                              << QStringList{"T:\\Eltern\\Ziel\\a", "T:\\Eltern\\Ziel\\b",
                                             "T:\\Eltern\\Ziel\\.v"}
                              << 5 << true << QString();
    QTest::newRow("alles leer: Ziel geht, Eltern bleiben")
        << "T:\\Eltern\\Ziel\\" << QStringList{"T:\\Eltern\\Ziel\\a\\b"} << QStringList()
        << QStringList{"T:\\Eltern"} << QStringList{"T:\\Eltern\\Ziel"} << 3 << false << QString();
    QTest::newRow("Laufwerkswurzel bleibt")
        << "T:\\" << QStringList{"T:\\a\\b", "T:\\c"} << QStringList() << QStringList{"T:\\"}
        << QStringList{"T:\\a", "T:\\c"} << 3 << false << QString();
    QTest::newRow("Programmordner bleibt")
        << "H:\\" << QStringList{"H:\\leer"} << QStringList() << QStringList{"H:\\Programm"}
        << QStringList{"H:\\leer"} << 1 << false << QString();
    // A backup keeps the empty folders its source has; only those without
    // a counterpart go.
    QTest::newRow("Quelle hat den leeren Ordner")
        << "T:\\Z" << QStringList{"T:\\Z\\leer\\tief", "T:\\Z\\waise\\tief", "T:\\Q\\leer\\tief"}
        << QStringList() << QStringList{"T:\\Z\\leer\\tief", "T:\\Z"} << QStringList{"T:\\Z\\waise"}
        << 2 << false << "T:\\Q";
}

// Empty folders go, deepest first through the climb to their parents; the
// climb never passes the job's destination folder.
void TstLoeschjobs::leereOrdner() {
    QFETCH(QString, start);
    QFETCH(QStringList, ordner);
    QFETCH(QStringList, dateien);
    QFETCH(QStringList, bleiben);
    QFETCH(QStringList, gehen);
    QFETCH(int, entfernt);
    QFETCH(bool, mitVerweis);
    QFETCH(QString, quelle);

    for (const QString& o : ordner)
        this->ordner(o);
    for (const QString& d : dateien)
        drives().writeFile(d, "x");
    // A link to an empty folder outside is neither entered nor followed.
    const QString draussen = QStringLiteral("T:\\draussen\\leer");
    if (mitVerweis) {
        this->ordner(draussen);
        QVERIFY(QFile::link(host(draussen), host(start + QStringLiteral("\\verweis"))));
    }

    LeereOrdnerLoeschen(s(), start, quelle);

    for (const QString& p : bleiben)
        QVERIFY2(da(p), qPrintable(p));
    for (const QString& p : gehen)
        QVERIFY2(!da(p), qPrintable(p));
    QCOMPARE(da(draussen), mitVerweis);
    QCOMPARE(s().TZaehlerValue(TZaehler::Erledigt), qint64(entfernt));
    QCOMPARE(s().TZaehlerValue(TZaehler::Erteilt), qint64(entfernt));
    QVERIFY(s().TZaehlerValue(TZaehler::Geprueft) >= entfernt);
}

QTEST_GUILESS_MAIN(TstLoeschjobs)
#include "tst_loeschjobs.moc"
