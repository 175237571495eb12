#include "catalog/katalogdateien.h"
#include "core/enginestate.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"
#include "support/vollerdatentraeger.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <zip.h>

#include <memory>

using Answer = platform::DialogPort::Answer;

namespace {

const QString kDb = QStringLiteral("T:\\DB");
const QString kKataloge = QStringLiteral("T:\\Kataloge");
const QString kErsetzen = QStringLiteral("Katalog existiert bereits.\r\nDiesen Katalog ersetzen?");

// Every table with its rows in rowid order: what a catalog holds.
QMap<QString, TZeilen> inhalt(TKatalog& k) {
    QMap<QString, TZeilen> tabellen;
    const SqlErgebnis<TZeilen> namen = k.TExecute(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'"));
    for (const QVariantList& zeile : namen.value()) {
        const QString t = zeile.value(0).toString();
        // The modified state has assertions of its own.
        if (t == QLatin1String("StatusTable"))
            continue;
        tabellen[t] =
            k.TExecute(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY rowid"))
                .value();
    }
    return tabellen;
}

QStringList indizes(TSqlVerbindung& db) {
    QStringList namen;
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"));
    while (a.ok() && a.value().schritt().value())
        namen << a.value().text(0);
    return namen;
}

QByteArray lesen(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
}

// A ZIP archive with the given entries and contents.
bool zipSchreiben(const QString& datei, const QList<QPair<QByteArray, QByteArray>>& eintraege) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(datei).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (z == nullptr)
        return false;
    for (const auto& [name, daten] : eintraege) {
        zip_source_t* s = zip_source_buffer(z, daten.constData(), zip_uint64_t(daten.size()), 0);
        if (zip_file_add(z, name.constData(), s, ZIP_FL_ENC_RAW) < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

QStringList zipEintraege(const QString& datei) {
    QStringList namen;
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(datei).constData(), ZIP_RDONLY, &code);
    if (z == nullptr)
        return {QStringLiteral("keine ZIP-Datei")};
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        namen << QString::fromUtf8(st.name) + (st.comp_method == ZIP_CM_DEFLATE
                                                   ? QStringLiteral(" deflate")
                                                   : QStringLiteral(" andere"));
    }
    zip_discard(z);
    return namen;
}

QByteArray zipEintrag(const QString& datei) {
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(datei).constData(), ZIP_RDONLY, &code);
    if (z == nullptr)
        return {};
    zip_stat_t st;
    zip_stat(z, "Database.sqlite", 0, &st);
    QByteArray daten(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen(z, "Database.sqlite", 0);
    zip_fread(f, daten.data(), st.size);
    zip_fclose(f);
    zip_discard(z);
    return daten;
}

} // namespace

class TstKatalogdateien : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rundreise_data();
    void rundreise();
    void speichernNameUndZustand_data();
    void speichernNameUndZustand();
    void ladenAendertNichts_data();
    void ladenAendertNichts();
    void fremdeEintraegeWerdenUebergangen();
    void ladenBehaeltNurTabellen_data();
    void ladenBehaeltNurTabellen();
    void speichernMisslingtOhneSchaden_data();
    void speichernMisslingtOhneSchaden();
    void neuLaesstDateiBisZumSpeichern();
    void oeffnenOderAnlegenSpeichertUnterAltemNamen();
    void pflegenUndPruefen();
    void ladenSpeichertVorher_data();
    void ladenSpeichertVorher();
    void schliessenFragtNachSichern_data();
    void schliessenFragtNachSichern();

private:
    QString host(const QString& windowsPfad) const;
    QStringList jaNeinFragen() const;
    void katalogMitZeilen(const QString& dbOrdner = kDb);
    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
};

void TstKatalogdateien::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    TEngineState& s = umgebung_->state();
    s.CatFolderEx = kKataloge;
    s.Einstellungen.DBFolder = kDb;
    s.Einstellungen.Katalogdatei = kKataloge + QStringLiteral("\\Grundkatalog.shzip");
    s.VolumesListe = {QStringLiteral("DATEN=t:\\")};
    QVERIFY(QDir().mkpath(host(kKataloge)));
    QVERIFY(QDir().mkpath(host(kDb)));
}

void TstKatalogdateien::cleanup() {
    katalog_.reset();
    umgebung_.reset();
}

QString TstKatalogdateien::host(const QString& windowsPfad) const {
    return umgebung_->root() + u'/' + windowsPfad.mid(3).replace(u'\\', u'/');
}

QStringList TstKatalogdateien::jaNeinFragen() const {
    QStringList texte;
    for (const ScriptedDialogPort::Question& q : std::as_const(umgebung_->dialog().questions))
        if (q.kind == ScriptedDialogPort::Kind::YesNo)
            texte << q.text;
    return texte;
}

void TstKatalogdateien::katalogMitZeilen(const QString& dbOrdner) {
    umgebung_->state().Einstellungen.DBFolder = dbOrdner;
    katalog_ = std::make_unique<TKatalog>(umgebung_->state());
    QVERIFY(katalog_->CreateConnection().ok());
    for (const char* sql : {
             "INSERT INTO Files VALUES (' a.txt ', 10, ' USB ', ' E:\\ ', '2019-01-01 10:00:00', "
             "'', '', '', ' pc ', ' Urlaub ', 'A', 'ab')",
             "INSERT INTO Files VALUES (' b\"_%.txt ', 20, ' USB ', ' E:\\x\\ ', '', '', '', '', "
             "' pc ', '', 'RA', NULL)",
             "INSERT INTO ZFiles VALUES (' z.txt ', 5, ' CD ', ' F:\\ ', '', '', '', '', ' pc ', "
             "'', '', '')",
             "INSERT INTO FoundTable SELECT * FROM Files",
             "INSERT INTO Disks VALUES (' USB ', ' E:\\', 100, 60, 40, 'V', '2019-01-01 10:00:00')",
             "INSERT INTO DiskHist VALUES (' USB ', ' E:\\', '2019-01-01', 'V', 'ja', '')",
             "INSERT INTO VmList VALUES ('Zeile')",
             "INSERT INTO LastSQLTable VALUES ('SELECT * FROM Files')",
         })
        QVERIFY2(katalog_->ZExecute(QString::fromUtf8(sql)).ok(), sql);
    katalog_->setModifiedFlag(true);
}

void TstKatalogdateien::rundreise_data() {
    QTest::addColumn<QString>("endung");
    QTest::newRow("gepackt") << QStringLiteral(".shzip");
    QTest::newRow("ungepackt") << QStringLiteral(".sqlite");
    QTest::newRow("gross geschrieben") << QStringLiteral(".SHZIP");
}

void TstKatalogdateien::rundreise() {
    QFETCH(QString, endung);
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    // What free SQL may have added: a table goes along with its rows, and
    // the header's user version; a view and a trigger are saved but do not
    // come back with the loaded catalog.
    for (const char* sql :
         {"CREATE TABLE Eigene (x Text COLLATE NOCASE, y)",
          "INSERT INTO Eigene VALUES ('a', 1), ('B', 2)",
          "CREATE VIEW EigeneSicht AS SELECT x FROM Eigene WHERE y > 1",
          "CREATE TRIGGER EigenerAusloeser AFTER INSERT ON Eigene BEGIN SELECT 1; END",
          "PRAGMA user_version = 7"})
        QVERIFY2(k.Base().ausfuehren(QString::fromUtf8(sql)).ok(), sql);
    const QMap<QString, TZeilen> vorher = inhalt(k);
    const QString name = kKataloge + QStringLiteral("\\Reise") + endung;
    QVERIFY(KatalogSpeichern(k, name, true, true).ok());
    QCOMPARE(k.KatalogDateiname, name);
    QVERIFY(!k.ModifiedFlag());

    // The saved file holds the tables only.
    const QString gespeichert = host(kDb) + QStringLiteral("/gespeichert.sqlite");
    if (endung.compare(QLatin1String(".shzip"), Qt::CaseInsensitive) == 0) {
        QCOMPARE(zipEintraege(host(name)), QStringList({"Database.sqlite deflate"}));
        QFile f(gespeichert);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(zipEintrag(host(name)));
    } else {
        QVERIFY(QFile::copy(host(name), gespeichert));
    }
    {
        TSqlVerbindung db;
        QVERIFY(
            db.oeffnen(platform::WinPath::fromWindows(kDb + QStringLiteral("\\gespeichert.sqlite")))
                .ok());
        QCOMPARE(indizes(db), QStringList());
    }
    QVERIFY(indizes(k.Base()).size() == 5);

    QVERIFY(NeuButtonSub(k, kKataloge + QStringLiteral("\\Leer.shzip")).ok());
    QCOMPARE(k.AnzahlDatensaetze, qint64(0));
    QVERIFY(k.ModifiedFlag());
    QVERIFY(LadenSub(k, name).ok());
    QCOMPARE(inhalt(k), vorher);
    QCOMPARE(indizes(k.Base()).size(), 5);
    QCOMPARE(k.KatalogDateiname, name);
    QVERIFY(!k.ModifiedFlag());
    QCOMPARE(k.AnzahlDatensaetze, qint64(2));
    QCOMPARE(k.TExecute(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('view', "
                                       "'trigger')"))
                 .value(),
             TZeilen());
    for (const char* objekt : {"Sicht \"EigeneSicht\"", "Trigger \"EigenerAusloeser\""})
        QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Laden von ") + name +
                                                QStringLiteral(": ") + QString::fromUtf8(objekt) +
                                                QStringLiteral(" entfernt")));
    QCOMPARE(k.TExecute(QStringLiteral("PRAGMA user_version")).value(),
             TZeilen{QVariantList{qint64(7)}});
    QVERIFY(!QFile::exists(host(kDb) + QStringLiteral("/Database.sqlite.laden")));

    // Without a working file (deleted by hand) the catalog comes in all the same.
    k.Schliessen();
    QVERIFY(QFile::remove(host(kDb) + QStringLiteral("/Database.sqlite")));
    QVERIFY(Laderoutine(k, name).ok());
    QCOMPARE(inhalt(k), vorher);
    QVERIFY(!QFile::exists(host(kDb) + QStringLiteral("/Database.sqlite.alt")));
}

void TstKatalogdateien::speichernNameUndZustand_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("neuerName");
    QTest::newRow("Speichern als") << int(TSpeicherart::SpeichernAls) << true;
    QTest::newRow("ungepackte Kopie") << int(TSpeicherart::UnkomprimierteKopie) << false;
    QTest::newRow("gepackte Kopie") << int(TSpeicherart::KomprimierteKopie) << false;
}

void TstKatalogdateien::speichernNameUndZustand() {
    QFETCH(int, art);
    QFETCH(bool, neuerName);
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    const QString alt = k.KatalogDateiname;
    const QString ziel = kKataloge + (TSpeicherart(art) == TSpeicherart::UnkomprimierteKopie
                                          ? QStringLiteral("\\Ziel.sqlite")
                                          : QStringLiteral("\\Ziel.shzip"));
    QFile vorhanden(host(ziel));
    QVERIFY(vorhanden.open(QIODevice::WriteOnly));
    vorhanden.write("alt");
    vorhanden.close();
    umgebung_->dialog().answerText(ziel);
    umgebung_->dialog().answer(Answer::Yes); // replace the existing file
    SpeichernKommando(k, TSpeicherart(art));
    QCOMPARE(umgebung_->dialog().pendingAnswers(), 0);
    // Asked once, in the catalog's words, not by the file dialog as well.
    QCOMPARE(jaNeinFragen(), QStringList{kErsetzen});
    QVERIFY(lesen(host(ziel)).size() > 3);
    QCOMPARE(k.KatalogDateiname, neuerName ? ziel : alt);
    QCOMPARE(k.ModifiedFlag(), !neuerName);
    // The flag is kept in the working file too.
    QCOMPARE(k.GetModified(), !neuerName);
    QCOMPARE(umgebung_->state().Statuszeile(), QStringLiteral("Bereit"));
    QVERIFY(umgebung_->state().BeendbarFlag);
}

void TstKatalogdateien::ladenAendertNichts_data() {
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("fall");
    QTest::newRow("fehlt") << QStringLiteral("Fehlt.shzip") << "fehlt";
    QTest::newRow("kaputtes zip") << QStringLiteral("Kaputt.shzip") << "kaputt";
    QTest::newRow("feindliche Eintraege") << QStringLiteral("Feind.shzip") << "feind";
    QTest::newRow("keine Datenbank im zip") << QStringLiteral("Text.shzip") << "text";
    QTest::newRow("keine Datenbank") << QStringLiteral("Text.sqlite") << "text";
    QTest::newRow("Datenbank ohne Files") << QStringLiteral("Fremd.sqlite") << "fremd";
    QTest::newRow("Arbeitsdatei") << QStringLiteral("") << "arbeitsdatei";
    QTest::newRow("voller Datentraeger ungepackt") << QStringLiteral("Gross.sqlite") << "voll";
    QTest::newRow("voller Datentraeger gepackt") << QStringLiteral("Gross.shzip") << "voll";
}

void TstKatalogdateien::ladenAendertNichts() {
    QFETCH(QString, datei);
    QFETCH(QString, fall);
    std::unique_ptr<VollerDatentraeger> voll;
    if (fall == QLatin1String("voll"))
        voll = std::make_unique<VollerDatentraeger>(host(kDb), 512);
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    // Unmodified: a failed load must not even save the current catalog first.
    k.setModifiedFlag(false);
    const QString name =
        datei.isEmpty() ? k.DatabaseFilename().windows() : kKataloge + u'\\' + datei;
    const QString pfad = host(name);
    const QByteArray db = lesen(host(kDb + QStringLiteral("\\Database.sqlite")));
    if (fall == QLatin1String("kaputt")) {
        QVERIFY(zipSchreiben(pfad, {{"Database.sqlite", db}}));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(64, 'x'));
    } else if (fall == QLatin1String("feind")) {
        QVERIFY(zipSchreiben(pfad, {{"../x", db},
                                    {"/tmp/sicherhof-absolut", db},
                                    {"Database.sqlite-journal", "j"},
                                    {"Unterordner/Database.sqlite", db}}));
    } else if (fall == QLatin1String("text")) {
        const QByteArray text(20000, 'T');
        if (pfad.endsWith(QLatin1String(".shzip"))) {
            QVERIFY(zipSchreiben(pfad, {{"Database.sqlite", text}}));
        } else {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
    } else if (fall == QLatin1String("fremd")) {
        TSqlVerbindung fremd;
        QVERIFY(fremd.oeffnen(platform::WinPath::fromWindows(name)).ok());
        QVERIFY(fremd.ausfuehren(QStringLiteral("CREATE TABLE Anderes (x)")).ok());
    } else if (fall == QLatin1String("voll")) {
        // A sound catalog, larger than the disk takes.
        const QString gross = kKataloge + QStringLiteral("\\Gross.db");
        {
            TSqlVerbindung g;
            QVERIFY(g.oeffnen(platform::WinPath::fromWindows(gross)).ok());
            QVERIFY(g.ausfuehren(QStringLiteral("CREATE TABLE Files (Name Text)")).ok());
            QVERIFY(g.ausfuehren(QStringLiteral("CREATE TABLE Gross (x)")).ok());
            QVERIFY(
                g.ausfuehren(QStringLiteral("INSERT INTO Gross VALUES (zeroblob(1000000))")).ok());
        }
        if (pfad.endsWith(QLatin1String(".shzip")))
            QVERIFY(zipSchreiben(pfad, {{"Database.sqlite", lesen(host(gross))}}));
        else
            QVERIFY(QFile::rename(host(gross), pfad));
        QString grund;
        if (!voll->fuellen(&grund))
            QSKIP(qPrintable(grund));
    }
    const QByteArray vorher = lesen(host(kDb + QStringLiteral("\\Database.sqlite")));
    const QString nameVorher = k.KatalogDateiname;
    const QMap<QString, TZeilen> inhaltVorher = inhalt(k);

    QVERIFY(!LadenSub(k, name).ok());
    QCOMPARE(lesen(host(kDb + QStringLiteral("\\Database.sqlite"))), vorher);
    QCOMPARE(k.KatalogDateiname, nameVorher);
    QVERIFY(!k.ModifiedFlag());
    QCOMPARE(inhalt(k), inhaltVorher);
    QVERIFY(umgebung_->dialog().texts().join(u'\n').contains(
        QStringLiteral("konnte nicht geladen werden")));
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Nach Laden. Gescheitert.")));
    QCOMPARE(QDir(host(kDb)).entryList(QDir::Files).filter(QStringLiteral("Database.sqlite.")),
             QStringList());
    QVERIFY(!QFile::exists(host(QStringLiteral("T:\\x"))));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/sicherhof-absolut")));
}

void TstKatalogdateien::fremdeEintraegeWerdenUebergangen() {
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    const QMap<QString, TZeilen> vorher = inhalt(k);
    const QString name = kKataloge + QStringLiteral("\\Mit.sqlite");
    QVERIFY(KatalogSpeichern(k, name, false, false).ok());
    const QByteArray gut = lesen(host(name));
    const QString zip = kKataloge + QStringLiteral("\\Mit.shzip");
    QVERIFY(zipSchreiben(host(zip), {{"../x", "boese"},
                                     {"Database.sqlite-journal", "j"},
                                     {"Database.sqlite", gut},
                                     {"/tmp/sicherhof-absolut", "boese"}}));
    QVERIFY(NeuButtonSub(k, kKataloge + QStringLiteral("\\Leer.shzip")).ok());
    QVERIFY(LadenSub(k, zip).ok());
    QCOMPARE(inhalt(k), vorher);
    QVERIFY(!QFile::exists(host(QStringLiteral("T:\\x"))));
    QVERIFY(!QFile::exists(host(kDb) + QStringLiteral("/Database.sqlite-journal")));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/sicherhof-absolut")));
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Eintrag \"../x\" im Katalog ") + zip +
                                            QStringLiteral(" übergangen")));
}

void TstKatalogdateien::ladenBehaeltNurTabellen_data() {
    QTest::addColumn<QString>("anweisung");
    QTest::addColumn<QString>("objekt");
    QTest::addColumn<QString>("nachher"); // the object's statement after loading
    QTest::addColumn<QString>("log");     // the log's word for it; empty: kept silently
    QTest::newRow("Sicht mit load_extension")
        << "CREATE VIEW Boese AS SELECT load_extension('/tmp/boese.so')"
        << "Boese" << QString() << "Sicht \"Boese\"";
    QTest::newRow("Trigger auf Files")
        << "CREATE TRIGGER Boese AFTER INSERT ON Files BEGIN DELETE FROM Files; END"
        << "Boese" << QString() << "Trigger \"Boese\"";
    QTest::newRow("fremder Index") << "CREATE INDEX Boese ON Files (Größe)"
                                   << "Boese" << QString() << "Index \"Boese\"";
    QTest::newRow("eigener Name, fremder Inhalt") << "CREATE INDEX Files_Name ON Files (Hash)"
                                                  << "Files_Name"
                                                  << "CREATE INDEX Files_Name ON Files (Name)"
                                                  << "Index \"Files_Name\"";
    QTest::newRow("eigener Index") << "CREATE INDEX Files_Name ON Files (Name)"
                                   << "Files_Name"
                                   << "CREATE INDEX Files_Name ON Files (Name)" << QString();
}

// A catalog file made or changed by another program: its tables come in
// with every row, anything else it carries is left out and named in the
// log; the catalog's own indexes are there after loading either way.
void TstKatalogdateien::ladenBehaeltNurTabellen() {
    QFETCH(QString, anweisung);
    QFETCH(QString, objekt);
    QFETCH(QString, nachher);
    QFETCH(QString, log);
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    const QMap<QString, TZeilen> vorher = inhalt(k);
    const QString name = kKataloge + QStringLiteral("\\Fremd.sqlite");
    QVERIFY(KatalogSpeichern(k, name, false, false).ok());
    {
        TSqlVerbindung fremd;
        QVERIFY(fremd.oeffnen(platform::WinPath::fromWindows(name)).ok());
        QVERIFY(fremd.ausfuehren(anweisung).ok());
    }
    QVERIFY(LadenSub(k, name).ok());
    QCOMPARE(inhalt(k), vorher);
    const SqlErgebnis<TZeilen> z =
        k.TExecute(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '") + objekt + u'\'');
    QCOMPARE(z.value().value(0).value(0).toString(), nachher);
    QCOMPARE(indizes(k.Base()).size(), 5);
    const QString zeile = QStringLiteral("Laden von ") + name + QStringLiteral(": ") + log +
                          QStringLiteral(" entfernt");
    QCOMPARE(geloggt(umgebung_->state(), zeile), !log.isEmpty());
    QVERIFY(!geloggt(umgebung_->state(), QStringLiteral(" entfernt")) || !log.isEmpty());
}

void TstKatalogdateien::speichernMisslingtOhneSchaden_data() {
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<QString>("fall");
    QTest::newRow("schreibgeschuetzt gepackt") << QStringLiteral("T:\\Kataloge\\Rs.shzip") << "rs";
    QTest::newRow("schreibgeschuetzt ungepackt")
        << QStringLiteral("T:\\Kataloge\\Rs.sqlite") << "rs";
    QTest::newRow("voll gepackt") << QStringLiteral("T:\\Voll\\K.shzip") << "voll";
    QTest::newRow("voll ungepackt") << QStringLiteral("T:\\Voll\\K.sqlite") << "voll";
    QTest::newRow("Ordner fehlt") << QStringLiteral("T:\\Fehlt\\K.shzip") << "fehlt";
    QTest::newRow("Arbeitsdatei") << QStringLiteral("T:\\DB\\Database.sqlite") << "arbeitsdatei";
}

void TstKatalogdateien::speichernMisslingtOhneSchaden() {
    QFETCH(QString, ziel);
    QFETCH(QString, fall);
    QVERIFY(QDir().mkpath(host(QStringLiteral("T:\\Voll"))));
    std::unique_ptr<VollerDatentraeger> voll;
    if (fall == QLatin1String("voll"))
        voll = std::make_unique<VollerDatentraeger>(host(QStringLiteral("T:\\Voll")));
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    const QString alterName = k.KatalogDateiname;
    const bool eigeneDatei =
        fall == QLatin1String("fehlt") || fall == QLatin1String("arbeitsdatei");
    const QByteArray alt("alter Katalog");
    if (!eigeneDatei) {
        QFile f(host(ziel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(alt);
    }
    if (fall == QLatin1String("rs"))
        QVERIFY(QFile::setPermissions(host(ziel), QFile::ReadOwner | QFile::ReadGroup));
    if (voll) {
        QString grund;
        if (!voll->fuellen(&grund))
            QSKIP(qPrintable(grund));
    }
    const QMap<QString, TZeilen> vorher = inhalt(k);

    QVERIFY(!KatalogSpeichern(k, ziel, true, true).ok());
    if (!eigeneDatei)
        QCOMPARE(lesen(host(ziel)), alt);
    else if (fall == QLatin1String("fehlt"))
        QVERIFY(!QFile::exists(host(ziel)));
    QCOMPARE(k.KatalogDateiname, alterName);
    QVERIFY(k.ModifiedFlag());
    QCOMPARE(inhalt(k), vorher);
    QVERIFY(umgebung_->dialog().questions.size() == 1);
    QCOMPARE(umgebung_->dialog().questions.first().caption, QStringLiteral("Warnung"));
    if (fall == QLatin1String("rs"))
        QVERIFY(
            geloggt(umgebung_->state(), QStringLiteral("Abspeichern von \"") + ziel +
                                            QStringLiteral("\" wegen R/O-Attribut gescheitert")));
    // No half-written copy is left beside the target.
    QCOMPARE(QDir(host(QStringLiteral("T:\\Voll")))
                 .entryList(QDir::Files | QDir::Hidden)
                 .filter(QStringLiteral("SiHof-")),
             QStringList());
    QCOMPARE(QDir(host(kDb)).entryList(QDir::Files).filter(QStringLiteral("Database.sqlite.")),
             QStringList());
}

void TstKatalogdateien::neuLaesstDateiBisZumSpeichern() {
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    k.KatalogDateiname = kKataloge + QStringLiteral("\\Alt.shzip");
    const QString neu = kKataloge + QStringLiteral("\\Neu.shzip");
    QFile f(host(neu));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("vorhanden");
    f.close();
    umgebung_->dialog().answerText(neu);
    umgebung_->dialog().answer(Answer::Yes);
    NeuKommando(k);
    QCOMPARE(jaNeinFragen(), QStringList{kErsetzen});
    // The modified catalog went to its own name first.
    QVERIFY(QFile::exists(host(kKataloge + QStringLiteral("\\Alt.shzip"))));
    QCOMPARE(lesen(host(neu)), QByteArray("vorhanden"));
    QCOMPARE(k.KatalogDateiname, neu);
    QVERIFY(k.ModifiedFlag());
    QCOMPARE(k.AnzahlDatensaetze, qint64(0));
    QVERIFY(k.GetModified());
    QVERIFY(KatalogSpeichern(k, neu, false, true).ok());
    QVERIFY(lesen(host(neu)) != QByteArray("vorhanden"));

    // A save that fails stops the new catalog before anything is emptied.
    katalogMitZeilen();
    katalog_->KatalogDateiname = QStringLiteral("T:\\Fehlt\\Alt.shzip");
    umgebung_->dialog().answerText(kKataloge + QStringLiteral("\\Dritter.shzip"));
    NeuKommando(*katalog_);
    QCOMPARE(katalog_->KatalogDateiname, QStringLiteral("T:\\Fehlt\\Alt.shzip"));
    QCOMPARE(katalog_->AnzahlDatensaetzeErmitteln(), qint64(2));
}

void TstKatalogdateien::oeffnenOderAnlegenSpeichertUnterAltemNamen() {
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    const QString alt = kKataloge + QStringLiteral("\\Alt.sqlite");
    const QString test = kKataloge + QStringLiteral("\\TestKatalog.shzip");
    k.KatalogDateiname = alt;
    QVERIFY(KatalogOeffnenOderAnlegen(k, test).ok());
    QVERIFY(QFile::exists(host(alt)));
    QVERIFY(!QFile::exists(host(test)));
    QCOMPARE(k.KatalogDateiname, test);
    QVERIFY(k.ModifiedFlag());
    QVERIFY(k.TableIsEmpty(QStringLiteral("Files")));
    // Now it exists: opening loads it.
    QVERIFY(KatalogSpeichern(k, test, false, true).ok());
    QVERIFY(KatalogOeffnenOderAnlegen(k, alt).ok());
    QCOMPARE(k.AnzahlDatensaetze, qint64(2));
    QCOMPARE(k.KatalogDateiname, alt);
}

void TstKatalogdateien::pflegenUndPruefen() {
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    QVERIFY(DatenbankPflegen(k));
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Datenbank-Pflege gelungen")));
    QCOMPARE(DatenbankPruefen(k), QStringLiteral("ok"));
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Data Integrity: ok")));

    umgebung_->dialog().answer(Answer::Yes);
    const QString name = k.KatalogDateiname;
    QVERIFY(KatalogSpeichern(k, name, false, true).ok());
    KatalogLoeschen(k);
    QVERIFY(!QFile::exists(host(name)));
    QVERIFY(k.KatalogDateiname.isEmpty());
    QVERIFY(k.TableIsEmpty(QStringLiteral("Files")));
}

void TstKatalogdateien::ladenSpeichertVorher_data() {
    QTest::addColumn<bool>("derselbe");
    QTest::addColumn<bool>("speichernMisslingt");
    QTest::newRow("anderer Katalog") << false << false;
    QTest::newRow("derselbe Katalog") << true << false;
    QTest::newRow("Speichern misslingt") << false << true;
}

void TstKatalogdateien::ladenSpeichertVorher() {
    QFETCH(bool, derselbe);
    QFETCH(bool, speichernMisslingt);
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    const QString anderer = kKataloge + QStringLiteral("\\Anderer.shzip");
    QVERIFY(KatalogSpeichern(k, anderer, false, false).ok());
    QVERIFY(k.ZExecute(QStringLiteral("DELETE FROM Files WHERE Größe = 10")).ok());
    const QString eigener = speichernMisslingt ? QStringLiteral("T:\\Fehlt\\Eigener.shzip")
                                               : kKataloge + QStringLiteral("\\Eigener.shzip");
    k.KatalogDateiname = derselbe ? anderer : eigener;

    const bool geladen = LadenSub(k, anderer).ok();
    QCOMPARE(geladen, !speichernMisslingt);
    QCOMPARE(QFile::exists(host(eigener)), !derselbe && !speichernMisslingt);
    if (speichernMisslingt) {
        // Stopped before the working file was touched.
        QCOMPARE(k.KatalogDateiname, eigener);
        QVERIFY(k.ModifiedFlag());
        QCOMPARE(k.AnzahlDatensaetzeErmitteln(), qint64(1));
        QVERIFY(!geloggt(umgebung_->state(), QStringLiteral("Fuß Laderoutine")));
    } else {
        QCOMPARE(k.KatalogDateiname, anderer);
        QCOMPARE(k.AnzahlDatensaetze, qint64(2));
        QVERIFY(!k.ModifiedFlag());
    }
}

void TstKatalogdateien::schliessenFragtNachSichern_data() {
    QTest::addColumn<bool>("geaendert");
    QTest::addColumn<bool>("dateiDa");
    QTest::addColumn<int>("antwort");
    QTest::addColumn<QString>("log");
    QTest::newRow("unveraendert") << false << false << -1 << "Sichern nicht erforderlich";
    QTest::newRow("ja") << true << false << int(Answer::Yes) << "Nutzer hat Sichern angefordert";
    QTest::newRow("ja, alte Sicherung")
        << true << true << int(Answer::Yes) << "Nutzer hat Sichern angefordert";
    QTest::newRow("nein") << true << false << int(Answer::No) << "Nutzer hat Sichern abgelehnt";
}

void TstKatalogdateien::schliessenFragtNachSichern() {
    QFETCH(bool, geaendert);
    QFETCH(bool, dateiDa);
    QFETCH(int, antwort);
    QFETCH(QString, log);
    katalogMitZeilen();
    TKatalog& k = *katalog_;
    k.KatalogDateiname = kKataloge + QStringLiteral("\\Haupt.shzip");
    if (dateiDa)
        QVERIFY(KatalogSpeichern(k, k.KatalogDateiname, false, false).ok());
    k.setModifiedFlag(geaendert);
    if (antwort >= 0)
        umgebung_->dialog().answer(Answer(antwort));
    KatalogBeimSchliessenSichern(k);
    QVERIFY(geloggt(umgebung_->state(), log));
    QCOMPARE(umgebung_->dialog().pendingAnswers(), 0);
    if (antwort >= 0)
        QCOMPARE(umgebung_->dialog().questions.last().text.contains(
                     QStringLiteral("Katalogs \"Haupt\" überschrieben.")),
                 dateiDa);
    QCOMPARE(QFile::exists(host(k.KatalogDateiname)), dateiDa || antwort == int(Answer::Yes));
    QVERIFY(!k.Base().offen());
}

QTEST_GUILESS_MAIN(TstKatalogdateien)
#include "tst_katalogdateien.moc"
