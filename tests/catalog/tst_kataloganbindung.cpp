#include "catalog/kataloganbindung.h"
#include "files/dateihilfen.h"
#include "files/md5.h"
#include "keywords/schlagwortstrom.h"
#include "platform/fileoperations.h"
#include "platform/namedstreams.h"
#include "support/envguard.h"
#include "support/logpruefung.h"
#include "support/testkatalog.h"
#include "support/testumgebung.h"
#include "support/vollerdatentraeger.h"

#include <QDir>
#include <QtTest>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

// Another program's connection to the same working file, holding its write
// lock until loesen.
struct FremdeSperre {
    TSqlVerbindung db;
    std::unique_ptr<TSqlTransaktion> t;
    bool halten(const platform::WinPath& datei) {
        if (!db.oeffnen(datei).ok())
            return false;
        t = std::make_unique<TSqlTransaktion>(db);
        return t->beginn().ok() &&
               db.ausfuehren(QStringLiteral("INSERT INTO VmList VALUES ('fremd')")).ok();
    }
    bool loesen() { return t->bestaetigen().ok(); }
};

qsizetype logzeilen(const TEngineState& state, const QString& text) {
    return std::count_if(state.Log.Sitzungslog.cbegin(), state.Log.Sitzungslog.cend(),
                         [&](const QString& z) { return z.contains(text); });
}

} // namespace

// The catalog as the backup reaches it: rows of copies, deletions and
// removed folders, and the solo question, on a real working file.
class TstKatalogAnbindung : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void zweiteKopieErsetztZeile();
    void wiederholteKopienImSelbenJob_data();
    void wiederholteKopienImSelbenJob();
    void sonderzeichen_data();
    void sonderzeichen();
    void soloMatching_data();
    void soloMatching();
    void geloeschtEntferntNurDieseZeile();
    void fremderDatentraegerWirdNichtAufgenommen();
    void rechnerWieDieUmgebungIhnNennt();
    void wartetAufFremdeSperre();
    void katalogNimmtVoruebergehendNichts_data();
    void katalogNimmtVoruebergehendNichts();
    void ordnerGetilgt_data();
    void ordnerGetilgt();
    void jobEndeHaeltZeilenFest();
    void zeilenVorJedemWeiterenZugriff();
    void diskZeilenDerKopien();
    void hashDerKopie_data();
    void hashDerKopie();
    void misslungeneZeileBehaeltDieAlte();
    void updateDiskSuccess();
    void datentraegerliste();
    void durchgangsmarke_data();
    void durchgangsmarke();
    void unterbrochenerDurchgangWirdNachgetragen_data();
    void unterbrochenerDurchgangWirdNachgetragen();

private:
    // The mark of a pass as another program opening the file would find it.
    bool markeInDerDatei();
    QString datei(const QString& windowsPfad, const QByteArray& inhalt = "x");
    void zeile(const QString& datentraeger, const QString& ordner, const QString& name);
    TZeilen orte();
    QString volume() { return VolumeNameFunction(umgebung_->state(), QStringLiteral("T:\\")); }

    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
    std::unique_ptr<TKatalogAnbindung> anbindung_;
};

void TstKatalogAnbindung::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    TEngineState& s = umgebung_->state();
    katalog_ = testkatalog(*umgebung_);
    QVERIFY(katalog_);
    anbindung_ = std::make_unique<TKatalogAnbindung>(s, *katalog_);
    s.Einstellungen.CheckDBOption = false;
}

void TstKatalogAnbindung::cleanup() {
    anbindung_.reset();
    katalog_.reset();
    umgebung_.reset();
}

QString TstKatalogAnbindung::datei(const QString& windowsPfad, const QByteArray& inhalt) {
    umgebung_->drives().writeFile(windowsPfad, inhalt);
    return windowsPfad;
}

void TstKatalogAnbindung::zeile(const QString& datentraeger, const QString& ordner,
                                const QString& name) {
    TDateizeile z;
    z.Name = name;
    z.Datentraeger = datentraeger;
    z.Ordner = ordner;
    QVERIFY(katalog_->DateizeileSchreiben(TListe::Hauptliste, z).ok());
}

TZeilen TstKatalogAnbindung::orte() {
    return katalog_
        ->TExecute(QStringLiteral("SELECT trim(Datenträger), trim(Ordner), trim(Name) FROM Files "
                                  "ORDER BY 1, 2, 3"))
        .value();
}

bool TstKatalogAnbindung::markeInDerDatei() {
    TSqlVerbindung andere;
    return andere.oeffnen(katalog_->DatabaseFilename()).ok() &&
           andere
               .liefertZeile(
                   QStringLiteral("SELECT 1 FROM StatusTable WHERE Durchgang IS NOT NULL"), {})
               .value();
}

void TstKatalogAnbindung::zweiteKopieErsetztZeile() {
    const QString pfad = datei(QStringLiteral("T:\\Z\\bild.jpg"), "eins");
    const QDateTime erster(QDate(2026, 3, 1), QTime(10, 0));
    const QDateTime zweiter(QDate(2026, 3, 2), QTime(11, 30));
    QVERIFY(!katalog_->ModifiedFlag());
    anbindung_->JobBeginnt(erster);
    anbindung_->DateiKopiert(pfad);
    anbindung_->JobEndet();
    datei(pfad, "zweiter Stand");
    const bool mitStrom =
        platform::writeStream(pfad, TSchlagwortStrom::kStromName, "Urlaub \"Rom\"\r\nFamilie\r\n");
    anbindung_->JobBeginnt(zweiter);
    anbindung_->DateiKopiert(pfad);
    anbindung_->JobEndet();

    const TZeilen z =
        katalog_
            ->TExecute(QStringLiteral(
                "SELECT Name, Größe, Datenträger, Ordner, ADatum, Schlagwörter FROM Files"))
            .value();
    QCOMPARE(z.size(), 1);
    QCOMPARE(z[0][0].toString(), QStringLiteral(" bild.jpg "));
    QCOMPARE(z[0][1].toLongLong(), 13);
    QCOMPARE(z[0][2].toString(), Eingerahmt(volume()));
    QCOMPARE(z[0][3].toString(), QStringLiteral(" T:\\Z\\ "));
    QCOMPARE(z[0][4].toString(), QStringLiteral("2026-03-02 11:30:00"));
    if (mitStrom) // a file system without user attributes has no keywords to keep
        QCOMPARE(z[0][5].toString(), QStringLiteral(" Urlaub 'Rom'\r\nFamilie "));
    QVERIFY(katalog_->ModifiedFlag());
    QVERIFY(katalog_->GetModified()); // kept in the file, not only in memory
}

// Copies within one job, into folders new to the catalog and back again:
// each file keeps one row, whatever order the copies came in.
void TstKatalogAnbindung::wiederholteKopienImSelbenJob_data() {
    QTest::addColumn<QStringList>("kopien");
    QTest::newRow("nacheinander") << QStringList{"T:\\Z\\a", "T:\\Z\\b", "T:\\Z\\a"};
    QTest::newRow("anderer Ordner dazwischen")
        << QStringList{"T:\\Z\\a", "T:\\Y\\b", "T:\\Z\\a", "T:\\Y\\b"};
    QTest::newRow("Name mit Leerzeichen") << QStringList{"T:\\Z\\a", "T:\\Z\\a "};
}

void TstKatalogAnbindung::wiederholteKopienImSelbenJob() {
    QFETCH(QStringList, kopien);
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    QSet<QString> erwartet;
    for (const QString& k : std::as_const(kopien)) {
        anbindung_->DateiKopiert(datei(k));
        erwartet << k.trimmed();
    }
    anbindung_->JobEndet();
    QSet<QString> gefunden;
    for (const QVariantList& z : orte())
        gefunden << z[1].toString() + z[2].toString();
    QCOMPARE(gefunden, erwartet);
    QCOMPARE(orte().size(), erwartet.size());
}

void TstKatalogAnbindung::sonderzeichen_data() {
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("aehnlich"); // a name a pattern match would also hit
    QTest::newRow("apostroph") << "T:\\O'Brien\\"
                               << "Peter's.txt"
                               << "Peter.txt";
    QTest::newRow("anfuehrung") << "T:\\Q\\"
                                << "sag \"ja\".txt"
                                << "sag ja.txt";
    QTest::newRow("prozent") << "T:\\100%\\"
                             << "50%.txt"
                             << "50x.txt";
    QTest::newRow("unterstrich") << "T:\\a_b\\"
                                 << "x_y.txt"
                                 << "xzy.txt";
    QTest::newRow("semikolon") << "T:\\a;b\\"
                               << "c); DROP TABLE Files;--.txt"
                               << "c.txt";
}

void TstKatalogAnbindung::sonderzeichen() {
    QFETCH(QString, ordner);
    QFETCH(QString, name);
    QFETCH(QString, aehnlich);
    datei(ordner + aehnlich);
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    anbindung_->DateiKopiert(datei(ordner + name));
    anbindung_->DateiKopiert(datei(ordner + name));
    anbindung_->JobEndet();
    QCOMPARE(orte(), TZeilen({{volume(), ordner, name}}));
    QVERIFY(anbindung_->KenntDatei(ordner, name));
    QVERIFY(!anbindung_->KenntDatei(ordner, aehnlich));
    anbindung_->DateiGeloescht(ordner + name, QDateTime::currentDateTime());
    anbindung_->JobEndet();
    QCOMPARE(orte(), TZeilen());
}

void TstKatalogAnbindung::soloMatching_data() {
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bekannt");
    QTest::newRow("gleich") << "T:\\Fotos\\"
                            << "a.jpg" << true;
    QTest::newRow("ohne Backslash") << "T:\\Fotos"
                                    << "a.jpg" << true;
    QTest::newRow("anderer Name") << "T:\\Fotos\\"
                                  << "b.jpg" << false;
    QTest::newRow("Nachbarordner") << "T:\\Fotos2\\"
                                   << "a.jpg" << false;
    QTest::newRow("Unterordner") << "T:\\Fotos\\Alt\\"
                                 << "a.jpg" << false;
    QTest::newRow("Muster im Namen") << "T:\\Fotos\\"
                                     << "%.jpg" << false;
    QTest::newRow("Muster im Ordner") << "T:\\Fot_s\\"
                                      << "a.jpg" << false;
}

void TstKatalogAnbindung::soloMatching() {
    QFETCH(QString, ordner);
    QFETCH(QString, name);
    QFETCH(bool, bekannt);
    zeile(QStringLiteral("USB_1"), QStringLiteral("T:\\Fotos\\"), QStringLiteral("a.jpg"));
    QCOMPARE(anbindung_->KenntDatei(ordner, name), bekannt);
    // The backup's own question goes through the state once the catalog is set.
    umgebung_->state().setKatalog(anbindung_.get());
    QCOMPARE(umgebung_->state().Katalog->KenntDatei(ordner, name), bekannt);
    umgebung_->state().setKatalog(nullptr);
}

void TstKatalogAnbindung::geloeschtEntferntNurDieseZeile() {
    const QString pfad = datei(QStringLiteral("T:\\Z\\a.txt"));
    zeile(volume(), QStringLiteral("T:\\Z\\"), QStringLiteral("a.txt"));
    zeile(volume(), QStringLiteral("T:\\Z\\"), QStringLiteral("b.txt"));
    zeile(QStringLiteral("USB_1"), QStringLiteral("T:\\Z\\"), QStringLiteral("a.txt"));
    anbindung_->DateiGeloescht(pfad, QDateTime::currentDateTime());
    anbindung_->JobEndet();
    QCOMPARE(orte(), TZeilen({{volume(), "T:\\Z\\", "b.txt"}, {"USB_1", "T:\\Z\\", "a.txt"}}));
    QVERIFY(katalog_->GetModified());
}

void TstKatalogAnbindung::fremderDatentraegerWirdNichtAufgenommen() {
    TEngineState& s = umgebung_->state();
    s.Einstellungen.CheckDBOption = true;
    const QString pfad = datei(QStringLiteral("T:\\Z\\neu.txt"));
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    anbindung_->DateiKopiert(pfad);
    for (int i = 0; i < 3; ++i)
        anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\U\\%1.txt").arg(i)));
    anbindung_->DateiKopiert(QStringLiteral("T:\\Z\\U")); // a folder has no row either way
    anbindung_->JobEndet();
    QCOMPARE(orte(), TZeilen());
    // Once a job and volume, with the count at the job's end: a first
    // backup of many files does not write a line for each.
    QCOMPARE(logzeilen(s, QStringLiteral(" nicht im Katalog vertreten. Datei ")), 1);
    QVERIFY(geloggt(s, QStringLiteral(" nicht im Katalog vertreten. Datei neu.txt "
                                      "wird deswegen nicht in DB übernommen")));
    QVERIFY(geloggt(s, QStringLiteral("Datenträger ") + volume() +
                           QStringLiteral(" nicht im Katalog vertreten. 4 Dateien wurden "
                                          "deswegen nicht in DB übernommen")));
    // The next job says it again.
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    anbindung_->DateiKopiert(pfad);
    anbindung_->JobEndet();
    QCOMPARE(logzeilen(s, QStringLiteral(" nicht im Katalog vertreten. Datei ")), 2);
    QCOMPARE(logzeilen(s, QStringLiteral(" Dateien wurden deswegen")), 1);
    // Once the volume is in the catalog its copies are.
    zeile(volume(), QStringLiteral("T:\\A\\"), QStringLiteral("alt.txt"));
    anbindung_->DateiKopiert(pfad);
    anbindung_->JobEndet();
    QCOMPARE(orte().size(), 2);
}

// The computer's name as the environment gives it, not the lower-case form
// the settings file is named with.
void TstKatalogAnbindung::rechnerWieDieUmgebungIhnNennt() {
    EnvGuard rechner("COMPUTERNAME", QStringLiteral("PRUEFSTAND"));
    TKatalog katalog(umgebung_->state());
    QVERIFY(katalog.CreateConnection().ok());
    {
        TKatalogAnbindung anbindung(umgebung_->state(), katalog);
        anbindung.DateiKopiert(datei(QStringLiteral("T:\\Z\\a.txt")));
    }
    QCOMPARE(katalog.TExecute(QStringLiteral("SELECT Rechner FROM Files")).value(),
             TZeilen({{" PRUEFSTAND "}}));
}

// Another program writes to the catalog for a moment: the rows wait for its
// lock and all arrive.
void TstKatalogAnbindung::wartetAufFremdeSperre() {
    std::promise<bool> gesperrt;
    std::promise<void> weiter;
    std::thread fremd([&, datei = katalog_->DatabaseFilename()] {
        FremdeSperre sperre;
        gesperrt.set_value(sperre.halten(datei));
        weiter.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sperre.loesen();
    });
    const bool haelt = gesperrt.get_future().get();
    weiter.set_value();
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    for (int i = 0; i < 3; ++i)
        anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\%1.txt").arg(i)));
    anbindung_->JobEndet();
    fremd.join();
    QVERIFY(haelt);
    QCOMPARE(orte().size(), 3);
    QCOMPARE(katalog_->TExecute(QStringLiteral("SELECT count(*) FROM VmList")).value(),
             TZeilen({{1}}));
    QCOMPARE(anbindung_->ZeilenNichtGeschrieben(), 0);
    QVERIFY(!geloggt(umgebung_->state(), QStringLiteral("database is locked\"")));
}

// The catalog takes nothing for a while: another program holds its lock
// across a job's end, or its disk is full. The rows wait and are written
// once it takes them again; what the pass's end cannot write is counted.
void TstKatalogAnbindung::katalogNimmtVoruebergehendNichts_data() {
    QTest::addColumn<bool>("voll");     // else locked by another program
    QTest::addColumn<bool>("wirdFrei"); // before the pass's end
    QTest::newRow("gesperrt, wird frei") << false << true;
    QTest::newRow("gesperrt bis zum Schluss") << false << false;
    QTest::newRow("Platte voll, wird frei") << true << true;
    QTest::newRow("Platte voll bis zum Schluss") << true << false;
}

void TstKatalogAnbindung::katalogNimmtVoruebergehendNichts() {
    QFETCH(bool, voll);
    QFETCH(bool, wirdFrei);
    TEngineState& s = umgebung_->state();
    const QString ordner = umgebung_->root() + QStringLiteral("/Eng");
    QVERIFY(QDir().mkpath(ordner));
    std::unique_ptr<VollerDatentraeger> platte;
    if (voll) {
        platte = std::make_unique<VollerDatentraeger>(ordner, 1024);
        if (platte->art() != VollerDatentraeger::Art::Tmpfs)
            QSKIP("ohne eigenes tmpfs keine volle Platte für die Katalogdatei");
    }
    TKatalog katalog(s);
    katalog.setDatabaseFilename(
        platform::WinPath::fromWindows(QStringLiteral("T:\\Eng\\Database.sqlite")));
    QVERIFY(katalog.CreateConnection().ok());
    katalog.Base().setSperrwartezeit(20);
    auto anbindung = std::make_unique<TKatalogAnbindung>(s, katalog);
    const auto job = [&](int von, int bis) {
        anbindung->JobBeginnt(QDateTime::currentDateTime());
        for (int i = von; i < bis; ++i)
            anbindung->DateiKopiert(datei(QStringLiteral("T:\\Z\\%1.txt").arg(i)));
        anbindung->JobEndet();
    };
    const auto dateizeilen = [&] {
        return katalog.TExecute(QStringLiteral("SELECT count(*) FROM Files")).value();
    };
    job(0, 1);
    QCOMPARE(dateizeilen(), TZeilen({{1}}));

    FremdeSperre sperre;
    QString grund;
    if (voll)
        QVERIFY2(platte->fuellen(&grund), qPrintable(grund));
    else
        QVERIFY(sperre.halten(katalog.DatabaseFilename()));
    job(1, 6);
    QVERIFY(geloggt(s, QStringLiteral("Katalog: 5 Zeilen noch nicht geschrieben")));
    if (wirdFrei) {
        if (voll)
            QVERIFY(QFile::remove(ordner + QStringLiteral("/fueller.bin")));
        else
            QVERIFY(sperre.loesen());
    }
    job(6, 7);
    const qint64 nichtGeschrieben = anbindung->ZeilenNichtGeschrieben();
    if (!wirdFrei) {
        if (voll)
            QVERIFY(QFile::remove(ordner + QStringLiteral("/fueller.bin")));
        else
            QVERIFY(sperre.loesen());
    }
    anbindung.reset();
    QCOMPARE(dateizeilen(), TZeilen({{wirdFrei ? 7 : 1}}));
    QCOMPARE(nichtGeschrieben, wirdFrei ? 0 : 6);
    QCOMPARE(geloggt(s, QStringLiteral("Katalog: 6 Zeilen endgültig nicht geschrieben")),
             !wirdFrei);
    QVERIFY(!katalog.Base().inTransaktion());
}

void TstKatalogAnbindung::ordnerGetilgt_data() {
    QTest::addColumn<bool>("istDelete");
    QTest::addColumn<QString>("ordner");
    QTest::newRow("delete") << true << "U:\\Fotos\\";
    QTest::newRow("erase") << false << "U:\\Fotos";
}

void TstKatalogAnbindung::ordnerGetilgt() {
    QFETCH(bool, istDelete);
    QFETCH(QString, ordner);
    umgebung_->drives().add('U', QStringLiteral("USB_1"));
    umgebung_->drives().apply();
    QCOMPARE(VolumeNameFunction(umgebung_->state(), QStringLiteral("U:\\")),
             QStringLiteral("USB_1"));
    zeile(QStringLiteral("USB_1"), QStringLiteral("U:\\Fotos\\"), QStringLiteral("a.jpg"));
    zeile(QStringLiteral("USB_1"), QStringLiteral("U:\\Fotos\\2019\\"), QStringLiteral("b.jpg"));
    zeile(QStringLiteral("USB_1"), QStringLiteral("U:\\Fotos2\\"), QStringLiteral("c.jpg"));
    zeile(QStringLiteral("USB_1"), QStringLiteral("U:\\"), QStringLiteral("d.jpg"));
    zeile(QStringLiteral("USBX1"), QStringLiteral("U:\\Fotos\\"), QStringLiteral("e.jpg"));
    zeile(QStringLiteral("USB 1"), QStringLiteral("U:\\Fotos\\"), QStringLiteral("f.jpg"));
    for (const char* o : {" U:\\Fotos", " U:\\Fotos\\2019", " U:\\Fotos2", " U:\\"})
        QVERIFY(katalog_
                    ->ZExecute(QStringLiteral("INSERT INTO Disks (Datenträger, Ordner) VALUES "
                                              "(' USB_1 ', '%1')")
                                   .arg(QString::fromLatin1(o)))
                    .ok());

    anbindung_->OrdnerGetilgt(ordner, istDelete);
    anbindung_->JobEndet();

    QCOMPARE(orte(), TZeilen({{"USB 1", "U:\\Fotos\\", "f.jpg"},
                              {"USBX1", "U:\\Fotos\\", "e.jpg"},
                              {"USB_1", "U:\\", "d.jpg"},
                              {"USB_1", "U:\\Fotos2\\", "c.jpg"}}));
    const TZeilen disks =
        katalog_->TExecute(QStringLiteral("SELECT trim(Ordner) FROM Disks ORDER BY 1")).value();
    if (istDelete)
        QCOMPARE(disks.size(), 4); // the folder stays, emptied, and is still taken in
    else
        QCOMPARE(disks, TZeilen({{"U:\\"}, {"U:\\Fotos2"}}));
}

void TstKatalogAnbindung::jobEndeHaeltZeilenFest() {
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    for (int i = 0; i < 50; ++i)
        anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\%1.txt").arg(i)));
    anbindung_->JobEndet();
    QVERIFY(!katalog_->Base().inTransaktion());
    // What a job wrote is in the file for anyone who opens it next.
    TKatalog zweiter(umgebung_->state());
    QVERIFY(zweiter.CreateConnection().ok());
    QCOMPARE(zweiter.AnzahlDatensaetzeErmitteln(), 50);
    QVERIFY(zweiter.ModifiedFlag());
}

void TstKatalogAnbindung::zeilenVorJedemWeiterenZugriff() {
    // The rows are written beside the pass; whatever uses the connection
    // next finds them all, a statement prepared before them included.
    SqlErgebnis<TSqlAnweisung> zaehlen =
        katalog_->Base().vorbereiten(QStringLiteral("SELECT count(*) FROM Files"));
    QVERIFY(zaehlen.ok());
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    for (int i = 0; i < 100; ++i)
        anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\U%1\\%2.txt").arg(i / 10).arg(i)));
    QVERIFY(zaehlen.value().schritt().value());
    QCOMPARE(zaehlen.value().zahl(0), 100);
    zaehlen.value().zuruecksetzen();
    anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\U0\\0.txt")));
    QCOMPARE(katalog_->TExecute(QStringLiteral("SELECT count(*) FROM Files")).value(),
             TZeilen({{100}}));
    QVERIFY(katalog_->Base().inTransaktion());
    QCOMPARE(anbindung_->PFList.size(), 10);
    anbindung_->JobEndet();
    TKatalog zweiter(umgebung_->state());
    QVERIFY(zweiter.CreateConnection().ok());
    QCOMPARE(zweiter.AnzahlDatensaetzeErmitteln(), 100);
}

void TstKatalogAnbindung::misslungeneZeileBehaeltDieAlte() {
    const QString alt = datei(QStringLiteral("T:\\Z\\alt.txt"));
    const QString neu = datei(QStringLiteral("T:\\Z\\neu.txt"));
    anbindung_->DateiKopiert(alt);
    anbindung_->JobEndet();
    const TZeilen vorher = katalog_->TExecute(QStringLiteral("SELECT * FROM Files")).value();
    // From now on the table takes no new row: a write that fails half way.
    QVERIFY(katalog_
                ->ZExecute(QStringLiteral("CREATE TRIGGER voll BEFORE INSERT ON Files BEGIN "
                                          "SELECT RAISE(ABORT, 'database or disk is full'); END"))
                .ok());
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    anbindung_->DateiKopiert(alt);
    anbindung_->DateiKopiert(neu);
    anbindung_->JobEndet();
    QVERIFY(
        geloggt(umgebung_->state(),
                QStringLiteral("In Form08.ProcessFiles Exception \"database or disk is full\"")));
    QCOMPARE(katalog_->TExecute(QStringLiteral("SELECT * FROM Files")).value(), vorher);
    QVERIFY(!katalog_->Base().inTransaktion());
    QCOMPARE(anbindung_->ZeilenNichtGeschrieben(), 2);
    // A deletion in the same job still counts.
    anbindung_->DateiGeloescht(alt, QDateTime::currentDateTime());
    anbindung_->JobEndet();
    QCOMPARE(orte(), TZeilen());
}

void TstKatalogAnbindung::diskZeilenDerKopien() {
    const QString v = Eingerahmt(volume());
    for (const char* o : {" T:\\Z\\Unter", " T:\\Z2"})
        QVERIFY(katalog_
                    ->ZExecute(QStringLiteral("INSERT INTO Disks (Datenträger, Ordner) VALUES "
                                              "('%1', '%2')")
                                   .arg(v, QString::fromLatin1(o)))
                    .ok());
    anbindung_->JobBeginnt(QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));
    anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\Unter\\b.txt")));
    anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\a.txt")));
    anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\Unter\\c.txt")));
    anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Y\\d.txt")));
    // The place above stands for the one below, whichever came first.
    QCOMPARE(anbindung_->PFList, QStringList({volume() + QStringLiteral(";T:\\Y\\"),
                                              volume() + QStringLiteral(";T:\\Z\\")}));
    anbindung_->JobEndet();
    QVERIFY(anbindung_->PFList.isEmpty());
    const TZeilen disks =
        katalog_
            ->TExecute(QStringLiteral("SELECT Ordner, Art, Aufnahmedatum, Größe > 0, Belegt + Frei "
                                      "= Größe FROM Disks ORDER BY Ordner"))
            .value();
    QCOMPARE(disks, TZeilen({{" T:\\Y\\", "X", "2026-05-04 03:02:01", 1, 1},
                             {" T:\\Z2", QVariant(), QVariant(), QVariant(), QVariant()},
                             {" T:\\Z\\", "X", "2026-05-04 03:02:01", 1, 1}}));
    // Each place the job wrote to is in the history once.
    QCOMPARE(
        katalog_
            ->TExecute(QStringLiteral("SELECT Datenträger, Ordner, Aufnahmedatum, Art, "
                                      "Erfolg, Bemerkung FROM DiskHist ORDER BY Ordner"))
            .value(),
        TZeilen({{volume(), "T:\\Y\\", "2026-05-04 03:02:01", "Sicherung", "ok", "UpdateDisks"},
                 {volume(), "T:\\Z\\", "2026-05-04 03:02:01", "Sicherung", "ok", "UpdateDisks"}}));
}

void TstKatalogAnbindung::hashDerKopie_data() {
    QTest::addColumn<bool>("useHash");
    QTest::addColumn<QString>("hash");
    QTest::newRow("Hashmodus an") << true << MD5Text("Sicherhof");
    QTest::newRow("Hashmodus aus") << false << QString();
}

void TstKatalogAnbindung::hashDerKopie() {
    QFETCH(bool, useHash);
    QFETCH(QString, hash);
    umgebung_->state().Einstellungen.UseHash = useHash;
    anbindung_->JobBeginnt(QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1)));
    anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\a.txt"), "Sicherhof"));
    anbindung_->JobEndet();
    QCOMPARE(katalog_->TExecute(QStringLiteral("SELECT Hash FROM Files")).value(),
             TZeilen({{hash}}));
}

void TstKatalogAnbindung::updateDiskSuccess() {
    const char* const zeilen[][2] = {{" T:\\Z", "2026-01-01 10:00:00"},
                                     {" T:\\A", "2026-01-02 10:00:00"},
                                     {" T:\\B", "2026-01-02 10:00:00"}};
    for (const auto& z : zeilen)
        QVERIFY(katalog_
                    ->ZExecute(QStringLiteral("INSERT INTO Disks VALUES (' T ', '%1', 0, 0, 0, "
                                              "'T', '%2')")
                                   .arg(QString::fromLatin1(z[0]), QString::fromLatin1(z[1])))
                    .ok());
    QVERIFY(!anbindung_->UpdateDiskSuccess(QStringLiteral("2026-01-02 10:00:00"), {}));
    QVERIFY(!anbindung_->UpdateDiskSuccess(QStringLiteral("2026-01-03 10:00:00"), {}));
    QVERIFY(
        anbindung_->UpdateDiskSuccess(QStringLiteral("2026-01-01 10:00:00"), QStringLiteral("V")));
    const TZeilen z =
        katalog_
            ->TExecute(QStringLiteral("SELECT trim(Ordner), Frei > 0, Art FROM Disks ORDER BY 1"))
            .value();
    QCOMPARE(z, TZeilen({{"T:\\A", 0, "T"}, {"T:\\B", 0, "T"}, {"T:\\Z", 1, "V"}}));
}

void TstKatalogAnbindung::datentraegerliste() {
    zeile(QStringLiteral("Archiv 2"), QStringLiteral("T:\\"), QStringLiteral("a"));
    zeile(QStringLiteral("USB_1"), QStringLiteral("T:\\"), QStringLiteral("b"));
    zeile(QStringLiteral("USB_1"), QStringLiteral("T:\\X\\"), QStringLiteral("c"));
    anbindung_->DTListeLaden();
    QCOMPARE(anbindung_->DTListe, QStringList({"Archiv 2", "USB_1"}));
    QVERIFY(anbindung_->DTGelistet(QStringLiteral(" USB_1 ")));
    QVERIFY(!anbindung_->DTGelistet(QStringLiteral("USBX1")));
    QVERIFY(!anbindung_->DTGelistet(QStringLiteral("Archiv")));
}

namespace {
enum class Ende { Vollstaendig, Abgebrochen, Programmende };
} // namespace

void TstKatalogAnbindung::durchgangsmarke_data() {
    QTest::addColumn<int>("ende");
    QTest::newRow("Durchgang beendet") << int(Ende::Vollstaendig);
    QTest::newRow("Durchgang abgebrochen") << int(Ende::Abgebrochen);
    QTest::newRow("Programmende mitten im Durchgang") << int(Ende::Programmende);
}

// The catalog is marked from a pass's first job on, before anything is
// copied, until its rows are all in: a kill in between leaves the mark.
void TstKatalogAnbindung::durchgangsmarke() {
    QFETCH(int, ende);
    QVERIFY(!markeInDerDatei());
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    QVERIFY(markeInDerDatei());
    anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\a.txt")));
    anbindung_->JobEndet();
    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    anbindung_->DateiKopiert(datei(QStringLiteral("T:\\Z\\b.txt")));
    QVERIFY(markeInDerDatei());
    if (Ende(ende) == Ende::Programmende) {
        anbindung_->Abschliessen();
    } else {
        anbindung_->JobEndet();
        QVERIFY(markeInDerDatei());
        anbindung_->DurchgangEndet(Ende(ende) == Ende::Vollstaendig);
    }
    QVERIFY(!markeInDerDatei());
    QCOMPARE(orte().size(), 2);
}

void TstKatalogAnbindung::unterbrochenerDurchgangWirdNachgetragen_data() {
    QTest::addColumn<bool>("marke");
    QTest::addColumn<bool>("vollstaendig");
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<bool>("markeDanach");
    QTest::newRow("nach Abbruch") << true << true << QStringList{"a.txt", "b.txt"} << false;
    // Stopped before it listed every folder: the next pass goes on.
    QTest::newRow("nach Abbruch, wieder abgebrochen")
        << true << false << QStringList{"a.txt", "b.txt"} << true;
    // A pass after one that ended cleanly leaves files without rows alone.
    QTest::newRow("ohne Marke") << false << true << QStringList{"a.txt"} << false;
}

// A pass broken off left copies without rows and its mark; the next pass
// gives every file of a destination folder it lists a row, a folder or a
// leftover temporary copy none.
void TstKatalogAnbindung::unterbrochenerDurchgangWirdNachgetragen() {
    QFETCH(bool, marke);
    QFETCH(bool, vollstaendig);
    QFETCH(QStringList, zeilen);
    QFETCH(bool, markeDanach);
    const QString rest = QStringLiteral(".b.txt.SiHof-a1B2c3");
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), rest})
        datei(QStringLiteral("T:\\Z\\") + name);
    datei(QStringLiteral("T:\\Z\\Unter\\c.txt"));
    QVERIFY(platform::isTemporaryCopyName(rest));
    zeile(volume(), QStringLiteral("T:\\Z\\"), QStringLiteral("a.txt"));
    if (marke)
        QVERIFY(katalog_->setDurchgangOffen(true).ok());
    QList<platform::FindData> liste;
    for (const QString& name : {QStringLiteral("a.txt"), QStringLiteral("b.txt"), rest})
        liste << platform::FindData{name, 0, 1, {}, {}, {}};
    liste << platform::FindData{
        QStringLiteral("Unter"), platform::FILE_ATTRIBUTE_DIRECTORY, 0, {}, {}, {}};

    anbindung_->JobBeginnt(QDateTime::currentDateTime());
    anbindung_->ZielordnerGelesen(QStringLiteral("T:\\Z\\"), liste);
    anbindung_->JobEndet();
    anbindung_->DurchgangEndet(vollstaendig);
    anbindung_->Abschliessen(); // the program ends

    TZeilen erwartet;
    for (const QString& name : std::as_const(zeilen))
        erwartet << QVariantList{volume(), QStringLiteral("T:\\Z\\"), name};
    QCOMPARE(orte(), erwartet);
    QCOMPARE(markeInDerDatei(), markeDanach);
    QCOMPARE(geloggt(umgebung_->state(), QStringLiteral("Katalogzeilen nachgetragen: 1")) ||
                 geloggt(umgebung_->state(),
                         QStringLiteral("Katalogzeilen nachgetragen: 1; der nächste Durchgang "
                                        "trägt weiter nach")),
             marke);
}

QTEST_GUILESS_MAIN(TstKatalogAnbindung)
#include "tst_kataloganbindung.moc"
