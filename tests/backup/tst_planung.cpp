#include "backup/auftrag.h"
#include "backup/planung.h"
#include "core/enginestate.h"
#include "platform/fileattributes.h"
#include "platform/pathmapping.h"
#include "support/katalogattrappe.h"
#include "support/logpruefung.h"
#include "support/testdrives.h"

#include <QtTest>

#include <memory>

using platform::FILE_ATTRIBUTE_HIDDEN;
using platform::FILE_ATTRIBUTE_SYSTEM;

namespace {

// The night of the autumn clock change in Central Europe (03:00 CEST becomes
// 02:00 CET at 01:00 UTC).
const QDateTime kBasis(QDate(2024, 10, 27), QTime(0, 0), Qt::UTC);

QDateTime basis(qint64 ms) {
    return kBasis.addMSecs(ms);
}

void schreiben(TestDrives& d, const QString& pfad, const QDateTime& zeit,
               const QByteArray& inhalt = "x", quint32 attribute = 0) {
    QVERIFY(!d.writeFile(pfad, inhalt).isEmpty());
    if (attribute)
        QVERIFY(platform::setFileAttributes(pfad, attribute));
    QVERIFY(platform::setFileTimes(pfad, {}, {}, zeit));
}

// Every order's target is recorded as planning saw it, which is what the
// execution reads back to tell a target that changed in the meantime.
void zielstaendePruefen(const TEngineState& s, const TSicherungsjob& job) {
    for (const QString& zeile : s.Auftragsliste) {
        const std::optional<TAuftrag> a = AuftragLesen(zeile);
        QVERIFY(a);
        if (a->Auftragsart == 0)
            continue;
        const auto stand = job.AuftragsZielstaende.constFind(a->Nach);
        QVERIFY2(stand != job.AuftragsZielstaende.cend(), qPrintable(zeile));
        const QFileInfo info(platform::toHostPath(a->Nach));
        QCOMPARE(stand->vorhanden, info.exists());
        if (!info.exists())
            continue;
        platform::FileTimes zeiten;
        QVERIFY(platform::getFileTimes(a->Nach, &zeiten));
        QCOMPARE(stand->groesse, info.size());
        QCOMPARE(stand->geaendert, zeiten.lastWrite);
    }
}

QStringList liste(std::initializer_list<const char*> zeilen) {
    QStringList l;
    for (const char* z : zeilen)
        l << QString::fromUtf8(z);
    return l;
}

} // namespace

class TstPlanung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void auftragszeilen_data();
    void auftragszeilen();
    void handgeschriebeneZeilen_data();
    void handgeschriebeneZeilen();
    void bereitsBeauftragtAusVorhandenerListe();

    void sicherungsarten_data();
    void sicherungsarten();
    void zielordnerFuerDenKatalog_data();
    void zielordnerFuerDenKatalog();
    void toleranz_data();
    void toleranz();
    void filter_data();
    void filter();
    void einzeldatei_data();
    void einzeldatei();
    void auftragslimit();

private:
    std::unique_ptr<TestDrives> d_;
    std::unique_ptr<TEngineState> s_;
    TSicherungsjob job_;
    void job(const QString& quelle, const QString& ziel, quint16 code, int art = 0);
};

void TstPlanung::initTestCase() {
    d_ = std::make_unique<TestDrives>();
    d_->add('T');
    d_->apply();
    TestDrives& d = *d_;
    const QDateTime b = kBasis;
    const qint64 stunde = 3600 * 1000;
    // The fixture of the modes table: source T:\Q, destination T:\Z.
    schreiben(d, "T:\\Q\\.versteckt.txt", b); // hidden by its name
    schreiben(d, "T:\\Q\\aelter.txt", b);
    schreiben(d, "T:\\Z\\aelter.txt", basis(stunde));
    schreiben(d, "T:\\Q\\ausserhalb.txt", basis(2500));
    schreiben(d, "T:\\Z\\ausserhalb.txt", b);
    schreiben(d, "T:\\Q\\fehlt.txt", b);
    schreiben(d, "T:\\Q\\neuer.txt", basis(stunde));
    schreiben(d, "T:\\Z\\neuer.txt", b);
    schreiben(d, "T:\\Q\\schreibgeschuetzt.txt", basis(stunde));
    QVERIFY(platform::setFileAttributes("T:\\Q\\schreibgeschuetzt.txt",
                                        platform::FILE_ATTRIBUTE_READONLY));
    schreiben(d, "T:\\Z\\schreibgeschuetzt.txt", b);
    schreiben(d, "T:\\Q\\system.txt", b, "x", FILE_ATTRIBUTE_SYSTEM);
    schreiben(d, "T:\\Q\\toleranz.txt", basis(1500));
    schreiben(d, "T:\\Z\\toleranz.txt", b);
    // 02:15 CET in the source, 02:45 CEST in the destination: on the wall
    // clock the source looks older, yet it was written half an hour later.
    schreiben(d, "T:\\Q\\umstellung.txt", basis(75 * 60 * 1000));
    schreiben(d, "T:\\Z\\umstellung.txt", basis(45 * 60 * 1000));
    schreiben(d, "T:\\Q\\Unter\\fehlt.txt", b);
    schreiben(d, "T:\\Z\\nurziel.txt", b);
    schreiben(d, "T:\\Z\\Unter\\nurziel.txt", b);

    // The filter fixture: source T:\F, its destination T:\FZ does not exist.
    schreiben(d, "T:\\F\\.versteckt.txt", b);
    schreiben(d, "T:\\F\\a.txt", b);
    schreiben(d, "T:\\F\\alt.txt", b.addDays(-10));
    schreiben(d, "T:\\F\\b.doc", b);
    schreiben(d, "T:\\F\\leer.txt", b, QByteArray());
    schreiben(d, "T:\\F\\sys.txt", b, "x", FILE_ATTRIBUTE_SYSTEM);
    schreiben(d, "T:\\F\\Privat\\d.txt", b);
    schreiben(d, "T:\\F\\SysOrdner\\e.txt", b);
    QVERIFY(platform::setFileAttributes("T:\\F\\SysOrdner", FILE_ATTRIBUTE_SYSTEM));
    schreiben(d, "T:\\F\\Unter\\c.txt", b);

    // Five files in one folder and two in the next, for the order limit.
    for (int i = 1; i <= 5; ++i)
        schreiben(d, QStringLiteral("T:\\L\\A\\%1.txt").arg(i), b);
    schreiben(d, "T:\\L\\B\\6.txt", b);
    schreiben(d, "T:\\L\\B\\7.txt", b);
}

void TstPlanung::cleanupTestCase() {
    s_.reset();
    d_.reset();
}

void TstPlanung::init() {
    s_ = std::make_unique<TEngineState>();
    job_ = TSicherungsjob();
}

void TstPlanung::job(const QString& quelle, const QString& ziel, quint16 code, int art) {
    job_.SourceBase = quelle;
    job_.DestiBase = ziel;
    job_.Maske = QStringLiteral("\\*.*");
    s_->Optionencode = code;
    s_->SicherungsartValue = art;
}

// --- order lines ---

void TstPlanung::auftragszeilen_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("nach");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("gelesenVon");
    QTest::addColumn<QString>("gelesenNach");

    const QString a = QStringLiteral("C:\\A\\x.txt");
    const QString b = QStringLiteral("D:\\B\\x.txt");
    QTest::newRow("Kopie") << 2 << a << b << "2 " + a + " > " + b << a << b;
    QTest::newRow("Ersetzen verlagernd") << 7 << a << b << "7 " + a + " > " + b << a << b;
    QTest::newRow("Export ohne Ziel") << 0 << a << b << "0 " + a << QString() << a;
    QTest::newRow("Löschen ohne Ziel") << 4 << b << a << "4 " + b << QString() << b;
    QTest::newRow("Nichts") << 8 << a << b << "8 " + a << QString() << a;
    QTest::newRow("Job ohne Ziel") << 2 << a << QString() << "2 " + a << QString() << a;
    // Blanks at the ends of host file names belong to the names.
    QTest::newRow("Blanks am Namensende") << 3 << a + " " << b + "  "
                                          << "3 " + a + "  > " + b + "  " << a + " " << b + "  ";
    QTest::newRow("Blank am Namensanfang") << 2 << "C:\\A\\ x"
                                           << "D:\\B\\ x"
                                           << "2 C:\\A\\ x > D:\\B\\ x"
                                           << "C:\\A\\ x"
                                           << "D:\\B\\ x";
}

void TstPlanung::auftragszeilen() {
    QFETCH(int, code);
    QFETCH(QString, von);
    QFETCH(QString, nach);
    QFETCH(QString, zeile);
    QFETCH(QString, gelesenVon);
    QFETCH(QString, gelesenNach);
    QCOMPARE(AuftragZeile(code, von, nach), zeile);
    const std::optional<TAuftrag> a = AuftragLesen(zeile);
    QVERIFY(a);
    QCOMPARE(a->Auftragsart, code);
    QCOMPARE(a->Von, gelesenVon);
    QCOMPARE(a->Nach, gelesenNach);
    QCOMPARE(AuftragZielpfad(zeile), gelesenVon.isEmpty() ? QString() : gelesenNach);
}

void TstPlanung::handgeschriebeneZeilen_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<int>("code"); // -1: not an order line
    QTest::addColumn<QString>("von");
    QTest::addColumn<QString>("nach");

    QTest::newRow("Blanks überall") << "  3   C:\\a.txt  >  D:\\a.txt  " << 3 << "C:\\a.txt"
                                    << "D:\\a.txt";
    QTest::newRow("ohne Blanks") << "2 C:\\a.txt>D:\\a.txt" << 2 << "C:\\a.txt"
                                 << "D:\\a.txt";
    QTest::newRow("nur Ziel") << " 4 D:\\a.txt " << 4 << ""
                              << "D:\\a.txt";
    QTest::newRow("leer") << "" << -1 << ""
                          << "";
    QTest::newRow("nur Blanks") << "   " << -1 << ""
                                << "";
    QTest::newRow("keine Ziffer") << "x C:\\a.txt" << -1 << ""
                                  << "";
}

void TstPlanung::handgeschriebeneZeilen() {
    QFETCH(QString, zeile);
    QFETCH(int, code);
    QFETCH(QString, von);
    QFETCH(QString, nach);
    const std::optional<TAuftrag> a = AuftragLesen(zeile);
    QCOMPARE(bool(a), code >= 0);
    if (!a)
        return;
    QCOMPARE(a->Auftragsart, code);
    QCOMPARE(a->Von, von);
    QCOMPARE(a->Nach, nach);
}

void TstPlanung::bereitsBeauftragtAusVorhandenerListe() {
    s_->Auftragsliste = liste({"2 T:\\Q\\a.txt > T:\\Z\\a.txt", "4 T:\\Z\\b.txt", "0 T:\\Q\\c.txt",
                               "3 T:\\Z\\d.txt > T:\\Q\\d.txt"});
    TPlanung p(*s_, job_);
    QVERIFY(p.ZielBereitsBeauftragt("T:\\Z\\a.txt"));
    QVERIFY(p.ZielBereitsBeauftragt("T:\\Q\\d.txt"));
    QVERIFY(!p.ZielBereitsBeauftragt("T:\\Z\\b.txt")); // a delete order has no to-path
    QVERIFY(!p.ZielBereitsBeauftragt("T:\\Q\\c.txt"));
    QVERIFY(!p.ZielBereitsBeauftragt("t:\\z\\a.txt"));
    QCOMPARE(ZuBeruecksichtigendeAuftraege(*s_), 3);
}

// --- the backup modes ---

namespace {

struct Modus {
    const char* name;
    quint16 code;
    int art;
    bool festziel;
    int geprueft;
};
const Modus kModi[] = {
    {"Standardsicherung", 0x083, 1, false, 10}, {"Sammeln", 0x183, 2, false, 10},
    {"Spiegeln", 0x4A3, 3, false, 18},          {"Abgleichen", 0x08F, 4, false, 18},
    {"Verlagern", 0x193, 5, false, 10},         {"Zusammenführen", 0x1C3, 6, true, 10},
    {"kein Aktionsbit", 0x080, 0, false, 10},   {"nur Quelle löschen", 0x090, 0, false, 10},
};

// What each mode plans for each file, in the order of the walk: the source
// tree first, then the destination tree. "2", "3", "6", "7": source >
// destination; "2<", "3<": destination > source; "0", "4": the file alone;
// "-": nothing.
struct Fall {
    const char* datei;
    bool nurImZiel;
    const char* auftrag[8];
};
const Fall kFaelle[] = {
    {".versteckt.txt", false, {"2", "2", "2", "2", "6", "2", "0", "4"}},
    {"aelter.txt", false, {"-", "-", "3", "3<", "-", "-", "0", "4"}},
    {"ausserhalb.txt", false, {"3", "3", "3", "3", "7", "3", "0", "4"}}, // 2.5 s
    {"fehlt.txt", false, {"2", "2", "2", "2", "6", "2", "0", "4"}},
    {"neuer.txt", false, {"3", "3", "3", "3", "7", "3", "0", "4"}},
    {"schreibgeschuetzt.txt", false, {"3", "3", "3", "3", "7", "3", "0", "4"}},
    {"system.txt", false, {"2", "2", "2", "2", "6", "2", "0", "4"}},
    // 1.5 s: equal; a move broken off after its copy (the same bytes) is
    // finished by deleting its source.
    {"toleranz.txt", false, {"-", "-", "-", "-", "4", "-", "0", "4"}},
    {"umstellung.txt", false, {"3", "3", "3", "3", "7", "3", "0", "4"}},
    // In one fixed folder it meets fehlt.txt's order, so it replaces.
    {"Unter\\fehlt.txt", false, {"2", "2", "2", "2", "6", "3", "0", "4"}},
    {"nurziel.txt", true, {"-", "-", "4", "2<", "-", "-", "-", "-"}},
    {"Unter\\nurziel.txt", true, {"-", "-", "4", "2<", "-", "-", "-", "-"}},
};

} // namespace

void TstPlanung::sicherungsarten_data() {
    QTest::addColumn<int>("modus");
    for (int m = 0; m < int(std::size(kModi)); ++m)
        QTest::newRow(kModi[m].name) << m;
}

void TstPlanung::sicherungsarten() {
    QFETCH(int, modus);
    const Modus& m = kModi[modus];
    QStringList erwartet;
    for (const Fall& f : kFaelle) {
        const QString a = QString::fromUtf8(f.auftrag[modus]);
        if (a == u'-')
            continue;
        const QString datei = QString::fromUtf8(f.datei);
        const QString q = "T:\\Q\\" + datei;
        const QString z = "T:\\Z\\" + (m.festziel ? datei.section(u'\\', -1) : datei);
        if (a.endsWith(u'<'))
            erwartet << a.left(1) + " " + z + " > " + q;
        else if (a == u'0' || a == u'4')
            erwartet << a + " " + (f.nurImZiel ? z : q);
        else
            erwartet << a + " " + q + " > " + z;
    }
    job("T:\\Q", "T:\\Z", m.code, m.art);
    TPlanung p(*s_, job_);
    QString botschaft;
    QVERIFY(p.Planen(botschaft));
    QCOMPARE(s_->Auftragsliste, erwartet);
    QCOMPARE(s_->TZaehlerValue(TEngineState::TZaehler::Erteilt), erwartet.size());
    QCOMPARE(s_->TZaehlerValue(TEngineState::TZaehler::Geprueft), m.geprueft);
    QCOMPARE(ZuBeruecksichtigendeAuftraege(*s_), m.code == 0x080 ? 0 : erwartet.size());
    QVERIFY(!s_->ErrorFlag);
    QVERIFY(!p.Lesefehler());
    zielstaendePruefen(*s_, job_);
}

void TstPlanung::zielordnerFuerDenKatalog_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("gemeldet"); // folder: its entries
    const QStringList ziel = {
        "T:\\Z\\: aelter.txt ausserhalb.txt neuer.txt nurziel.txt schreibgeschuetzt.txt "
        "toleranz.txt umstellung.txt Unter",
        "T:\\Z\\Unter\\: nurziel.txt"};
    QTest::newRow("Standardsicherung") << 0x083 << ziel;
    // Copying back lists source folders as well: they are no destination.
    QTest::newRow("Abgleichen") << 0x08F << ziel;
    QTest::newRow("kein Aktionsbit") << 0x080 << QStringList();
}

// The catalog makes good the rows of a pass broken off from the destination
// folders planning lists: each is told once, with what the listing found.
void TstPlanung::zielordnerFuerDenKatalog() {
    QFETCH(int, code);
    QFETCH(QStringList, gemeldet);
    KatalogAttrappe katalog;
    QStringList ordner;
    katalog.zielordnerGelesen = [&](const QString& o, const QList<platform::FindData>& e) {
        QStringList namen;
        for (const platform::FindData& d : e)
            namen << d.name;
        ordner << o + QStringLiteral(": ") + namen.join(u' ');
    };
    s_->setKatalog(&katalog);
    job("T:\\Q", "T:\\Z", quint16(code));
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    s_->setKatalog(nullptr);
    QCOMPARE(ordner, gemeldet);
}

void TstPlanung::toleranz_data() {
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("abstand"); // ms by which the source is newer
    QTest::addColumn<bool>("ersetzt");

    QTest::newRow("1,5 s bei Delta 1") << 1 << 1500 << false;
    QTest::newRow("2 s bei Delta 1") << 1 << 2000 << false;
    QTest::newRow("2,5 s bei Delta 1") << 1 << 2500 << true;
    QTest::newRow("gleich bei Delta 0") << 0 << 0 << false;
    QTest::newRow("1 ms bei Delta 0") << 0 << 1 << true;
    QTest::newRow("5,9 s bei Delta 3") << 3 << 5900 << false;
    QTest::newRow("6,1 s bei Delta 3") << 3 << 6100 << true;
}

void TstPlanung::toleranz() {
    QFETCH(int, delta);
    QFETCH(int, abstand);
    QFETCH(bool, ersetzt);
    TestDrives& d = *d_;
    schreiben(d, "T:\\D\\Q\\d.txt", basis(abstand));
    schreiben(d, "T:\\D\\Z\\d.txt", kBasis);
    job("T:\\D\\Q", "T:\\D\\Z", 0x083, 1);
    s_->Einstellungen.Delta = delta;
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(s_->Auftragsliste,
             ersetzt ? liste({"3 T:\\D\\Q\\d.txt > T:\\D\\Z\\d.txt"}) : QStringList());
    QCOMPARE(geloggt(*s_, "gleich.-"), !ersetzt);
    QCOMPARE(geloggt(*s_, "Quelle jünger.-"), ersetzt);
}

// --- the filters ---

namespace {

// One configuration of the filters over the source T:\F (destination T:\FZ
// missing, so every file that passes gets a copy order).
struct Filterfall {
    const char* name;
    QString maske = QStringLiteral("\\*.*");
    QStringList weiss{}, schwarz{}, pweiss{}, pschwarz{};
    int dateiMaske = 39;
    int ordnerMaske = 51;
    bool leereAuslassen = false;
    bool solo = false;
    bool katalog = false; // the catalog knows T:\F\a.txt
    QDateTime von{}, bis{};
    quint16 code = 0x083;
    QStringList geplant{};
    int geprueft = 8;
    // No filter holds a file back: each missing folder gets its own order
    // before its files.
    bool ordner = false;
};

QList<Filterfall> filterfaelle() {
    const QStringList alle = {".versteckt.txt", "a.txt",   "alt.txt",       "b.doc",
                              "leer.txt",       "sys.txt", "Privat\\d.txt", "Unter\\c.txt"};
    const auto ohne = [&](const QStringList& weg) {
        QStringList l = alle;
        for (const QString& w : weg)
            l.removeAll(w);
        return l;
    };
    QStringList mitSystemordner = alle;
    mitSystemordner.insert(7, "SysOrdner\\e.txt");
    return {
        {.name = "ohne Filter", .geplant = alle, .ordner = true},
        // The search itself leaves out what the mask does not match.
        {.name = "Maske", .maske = "\\*.txt", .geplant = ohne({"b.doc"}), .geprueft = 7},
        {.name = "WhiteList", .weiss = {"A."}, .geplant = {"a.txt"}},
        // Files excluded by a list are still counted as checked.
        {.name = "BlackList", .schwarz = {"DOC", "leer"}, .geplant = ohne({"b.doc", "leer.txt"})},
        {.name = "PWhiteList", .pweiss = {"\\unter\\"}, .geplant = {"Unter\\c.txt"}},
        {.name = "PBlackList", .pschwarz = {"privat"}, .geplant = ohne({"Privat\\d.txt"})},
        {.name = "hidden aus",
         .dateiMaske = 37,
         .ordnerMaske = 49,
         .geplant = ohne({".versteckt.txt"}),
         .geprueft = 7,
         .ordner = true},
        {.name = "sys aus",
         .dateiMaske = 35,
         .geplant = ohne({"sys.txt"}),
         .geprueft = 7,
         .ordner = true},
        {.name = "sys ein betritt Systemordner",
         .ordnerMaske = 55,
         .geplant = mitSystemordner,
         .geprueft = 9,
         .ordner = true},
        {.name = "leere Dateien auslassen",
         .leereAuslassen = true,
         .geplant = ohne({"leer.txt"}),
         .ordner = true},
        {.name = "Solo, Datei katalogisiert",
         .solo = true,
         .katalog = true,
         .geplant = ohne({"a.txt"})},
        {.name = "Solo ohne Katalog", .solo = true, .geplant = alle},
        {.name = "Katalog ohne Solo", .katalog = true, .geplant = alle, .ordner = true},
        {.name = "Zeitfenster von", .von = kBasis.addDays(-1), .geplant = ohne({"alt.txt"})},
        {.name = "Zeitfenster bis", .bis = kBasis.addDays(-1), .geplant = {"alt.txt"}},
        {.name = "ohne Unterordner",
         .code = 0x003,
         .geplant = ohne({"Privat\\d.txt", "Unter\\c.txt"}),
         .geprueft = 6},
    };
}

} // namespace

void TstPlanung::filter_data() {
    QTest::addColumn<int>("fall");
    const QList<Filterfall> faelle = filterfaelle();
    for (int i = 0; i < faelle.size(); ++i)
        QTest::newRow(faelle[i].name) << i;
}

void TstPlanung::filter() {
    QFETCH(int, fall);
    const Filterfall f = filterfaelle().at(fall);
    job("T:\\F", "T:\\FZ", f.code, 0);
    job_.Maske = f.maske;
    s_->Whitelist = f.weiss;
    s_->Blacklist = f.schwarz;
    s_->PWhitelist = f.pweiss;
    s_->PBlacklist = f.pschwarz;
    s_->Einstellungen.AttributesForFiles = f.dateiMaske;
    s_->Einstellungen.AttributesForDirs = f.ordnerMaske;
    s_->Einstellungen.SkipEmptiesOption = f.leereAuslassen;
    s_->SoloFlag = f.solo;
    static KatalogAttrappe katalog;
    katalog.kenntDatei = [](const QString& ordner, const QString& name) {
        return ordner == QLatin1String("T:\\F\\") && name == QLatin1String("a.txt");
    };
    if (f.katalog)
        s_->setKatalog(&katalog);
    s_->VonZeitpunkt = f.von;
    s_->BisZeitpunkt = f.bis;
    s_->Log.TestFlag = true;

    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QStringList erwartet;
    for (const QString& g : f.geplant) {
        const QString ordner = g.section(u'\\', 0, -2, QString::SectionIncludeTrailingSep);
        const QString ordnerauftrag = "2 T:\\F\\" + ordner + " > T:\\FZ\\" + ordner;
        if (f.ordner && !ordner.isEmpty() && !erwartet.contains(ordnerauftrag))
            erwartet << ordnerauftrag;
        erwartet << "2 T:\\F\\" + g + " > T:\\FZ\\" + g;
    }
    QCOMPARE(s_->Auftragsliste, erwartet);
    QCOMPARE(s_->TZaehlerValue(TEngineState::TZaehler::Geprueft), f.geprueft);
    QCOMPARE(geloggt(*s_, "Skipped (empty): T:\\F\\leer.txt"), f.leereAuslassen);
}

// --- single files and the order limit ---

void TstPlanung::einzeldatei_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("schwarz");
    QTest::addColumn<QDateTime>("von");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addColumn<QString>("meldung");

    const QDateTime offen;
    QTest::newRow("neuer") << "neuer.txt" << QStringList() << offen
                           << liste({"3 T:\\Q\\neuer.txt > T:\\Z\\neuer.txt"}) << QString();
    QTest::newRow("fehlt im Ziel") << "fehlt.txt" << QStringList() << offen
                                   << liste({"2 T:\\Q\\fehlt.txt > T:\\Z\\fehlt.txt"}) << QString();
    QTest::newRow("gleich alt") << "toleranz.txt" << QStringList() << offen << QStringList()
                                << QString();
    // The search ignores letter case; the order names the file that exists.
    QTest::newRow("andere Schreibweise")
        << "NEUER.TXT" << QStringList() << offen << liste({"3 T:\\Q\\neuer.txt > T:\\Z\\neuer.txt"})
        << QString();
    QTest::newRow("nicht vorhanden") << "gibtsnicht.txt" << QStringList() << offen << QStringList()
                                     << "Fehler in Einzeldateibehandlung mit "
                                        "\"T:\\Q\\gibtsnicht.txt\"";
    QTest::newRow("Name ausgeschlossen")
        << "neuer.txt" << QStringList{"neu"} << offen << QStringList()
        << "Ausgelassen wegen Name: T:\\Q\\neuer.txt";
    QTest::newRow("Datum ausgeschlossen")
        << "neuer.txt" << QStringList() << kBasis.addYears(1) << QStringList()
        << "Ausgelassen wegen Dateidatum: T:\\Q\\neuer.txt";
}

void TstPlanung::einzeldatei() {
    QFETCH(QString, name);
    QFETCH(QStringList, schwarz);
    QFETCH(QDateTime, von);
    QFETCH(QStringList, erwartet);
    QFETCH(QString, meldung);
    job("T:\\Q\\", "T:\\Z", 0x083, 1);
    job_.SourceName = name;
    s_->Blacklist = schwarz;
    s_->VonZeitpunkt = von;
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(s_->Auftragsliste, erwartet);
    if (!meldung.isEmpty())
        QVERIFY2(geloggt(*s_, meldung), qPrintable(meldung));
}

// The limit is checked on entering a folder: the folder at hand is planned
// in full, the next one not at all.
void TstPlanung::auftragslimit() {
    job("T:\\L", "T:\\LZ", 0x083, 1);
    s_->Einstellungen.AuftragsLimit = 3;
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    // The folder A is made by an order of its own; B gets none.
    QCOMPARE(s_->Auftragsliste.size(), 6);
    QVERIFY(s_->Auftragsliste.last().startsWith("2 T:\\L\\A\\5.txt"));
    QVERIFY(geloggt(*s_, "Auftragslimit überschritten. Abbruch"));
}

QTEST_GUILESS_MAIN(TstPlanung)
#include "tst_planung.moc"
