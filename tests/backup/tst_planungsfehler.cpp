#include "backup/planung.h"
#include "core/enginestate.h"
#include "platform/fileattributes.h"
#include "platform/volumes.h"
#include "support/logpruefung.h"
#include "support/testdrives.h"

#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Planning where a wrong order would lose data: every case here must end
// with no order that deletes, copies back or overwrites what it should not.

namespace {

const QDateTime kBasis(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);

void schreiben(TestDrives& d, const QString& pfad, const QDateTime& zeit = kBasis) {
    QVERIFY(!d.writeFile(pfad, "x").isEmpty());
    QVERIFY(platform::setFileTimes(pfad, {}, {}, zeit));
}

// The walk's own listings fail for the folders named; the listings of
// counterparts (every attribute class) still work, as after a transient
// error, so only the record of the failed walk can stop the orders.
TOrdnerleser scheiterndBei(const QStringList& ordner, bool auchGegenstuecke = false) {
    return [ordner, auchGegenstuecke](const platform::WinPath& folder, const QString& muster,
                                      quint32 maske, quint32 ordnermaske) {
        platform::Ergebnis<QList<platform::FindData>> ergebnis =
            platform::findFilesForScan(folder, muster, maske, ordnermaske);
        if (maske == kGegenstueckListe && !auchGegenstuecke)
            return ergebnis;
        if (ordner.contains(folder.windows())) // what was read comes along, as after a break-off
            return platform::Ergebnis<QList<platform::FindData>>(platform::Fehler{},
                                                                 ergebnis.value());
        return ergebnis;
    };
}

} // namespace

class TstPlanungsfehler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void ueberlappendeBaeume_data();
    void ueberlappendeBaeume();
    void unlesbarerOrdner_data();
    void unlesbarerOrdner();
    void unlesbaresZiel();
    void gegenstueckZuLang();
    void andereSchreibweise();
    void ungewoehnlicheNamen();
    void verweise();
    void laufwerksverwaltungBleibt();
    void frueheresFehlerkennzeichen();

private:
    std::unique_ptr<TestDrives> d_;
    std::unique_ptr<TEngineState> s_;
    TSicherungsjob job_;
    void job(const QString& quelle, const QString& ziel, quint16 code, int art) {
        job_ = TSicherungsjob();
        job_.SourceBase = quelle;
        job_.DestiBase = ziel;
        job_.Maske = QStringLiteral("\\*.*");
        s_->Optionencode = code;
        s_->SicherungsartValue = art;
    }
};

void TstPlanungsfehler::init() {
    d_ = std::make_unique<TestDrives>();
    const QString t = d_->add('T');
    // U is a folder inside T's tree, as a second mount of the same data.
    QDir().mkpath(t + "/Daten/Sub");
    d_->addEntry("U=" + t + "/Daten/Sub");
    d_->add('V');
    d_->apply();
    s_ = std::make_unique<TEngineState>();
}

void TstPlanungsfehler::cleanup() {
    s_.reset();
    d_.reset();
}

void TstPlanungsfehler::ueberlappendeBaeume_data() {
    QTest::addColumn<QString>("quelle");
    QTest::addColumn<QString>("name"); // single-file job
    QTest::addColumn<QString>("ziel");
    QTest::addColumn<bool>("abgelehnt");

    QTest::newRow("Quelle im Ziel") << "T:\\Daten\\Sub"
                                    << ""
                                    << "T:\\Daten" << true;
    QTest::newRow("Ziel in Quelle") << "T:\\Daten"
                                    << ""
                                    << "T:\\Daten\\Sub\\Sicherung" << true;
    QTest::newRow("dasselbe") << "T:\\Daten"
                              << ""
                              << "T:\\Daten" << true;
    QTest::newRow("andere Schreibweise") << "T:\\Daten"
                                         << ""
                                         << "t:\\daten\\sub" << true;
    QTest::newRow("über Verknüpfung") << "T:\\Daten"
                                      << ""
                                      << "T:\\Link\\Neu" << true;
    QTest::newRow("über zweites Laufwerk") << "T:\\Daten"
                                           << ""
                                           << "U:\\" << true;
    QTest::newRow("Laufwerkswurzel") << "T:"
                                     << ""
                                     << "T:\\Sicherung" << true;
    QTest::newRow("über Punkte") << "T:\\Daten"
                                 << ""
                                 << "T:\\Andere\\..\\Daten\\Sub" << true;
    QTest::newRow("ähnlicher Name") << "T:\\Daten"
                                    << ""
                                    << "T:\\Daten2" << false;
    QTest::newRow("Geschwister") << "T:\\Daten\\Sub"
                                 << ""
                                 << "T:\\Daten\\Sub2" << false;
    QTest::newRow("Blindziel") << "T:\\Daten"
                               << ""
                               << "\\\\\\Stick" << false;
    QTest::newRow("Einzeldatei auf sich selbst") << "T:\\Daten\\"
                                                 << "a.txt"
                                                 << "T:\\Daten" << true;
    QTest::newRow("Einzeldatei in Unterordner") << "T:\\Daten\\"
                                                << "a.txt"
                                                << "T:\\Daten\\Sub" << false;
}

// A mirror of "T:\Daten\Sub\ > T:\Daten\" would delete its own source.
void TstPlanungsfehler::ueberlappendeBaeume() {
    QFETCH(QString, quelle);
    QFETCH(QString, name);
    QFETCH(QString, ziel);
    QFETCH(bool, abgelehnt);
    TestDrives& d = *d_;
    schreiben(d, "T:\\Daten\\a.txt");
    schreiben(d, "T:\\Daten\\Sub\\b.txt", kBasis.addDays(-1));
    schreiben(d, "T:\\Daten\\Sub\\Sicherung\\c.txt");
    QVERIFY(QFile::link(d.hostRoot('T') + "/Daten", d.hostRoot('T') + "/Link"));
    job(quelle, ziel, 0x4A3, 3);
    job_.SourceName = name;
    QString botschaft;
    QCOMPARE(TPlanung(*s_, job_).Planen(botschaft), !abgelehnt);
    QCOMPARE(s_->ErrorFlag, abgelehnt);
    if (abgelehnt) {
        QCOMPARE(s_->Auftragsliste, QStringList());
        QCOMPARE(botschaft, "Quelle \"" + quelle + name + "\" und Ziel \"" + ziel +
                                "\" liegen ineinander. Der Job wird nicht ausgeführt, weil er "
                                "seine eigenen Dateien kopieren oder löschen könnte.");
        QVERIFY(geloggt(*s_, botschaft));
    }
}

void TstPlanungsfehler::unlesbarerOrdner_data() {
    QTest::addColumn<quint16>("code");
    QTest::addColumn<int>("art");
    QTest::addColumn<QStringList>("erwartet");

    // Only the readable part plans anything towards the source or deletes;
    // copies into the destination still go ahead.
    QTest::newRow("Spiegeln") << quint16(0x4A3) << 3
                              << QStringList{
                                     "3 T:\\Q\\Gesperrt\\alt.txt > T:\\Z\\Gesperrt\\alt.txt",
                                     "4 T:\\Z\\waise.txt"};
    QTest::newRow("Abgleichen") << quint16(0x08F) << 4
                                << QStringList{"2 T:\\Z\\waise.txt > T:\\Q\\waise.txt"};
}

void TstPlanungsfehler::unlesbarerOrdner() {
    QFETCH(quint16, code);
    QFETCH(int, art);
    QFETCH(QStringList, erwartet);
    TestDrives& d = *d_;
    // alt.txt is older in the source than in the destination, weg.txt is
    // gone from the source, Tief below the unreadable folder is never read.
    schreiben(d, "T:\\Q\\Gesperrt\\alt.txt", kBasis);
    schreiben(d, "T:\\Z\\Gesperrt\\alt.txt", kBasis.addDays(1));
    schreiben(d, "T:\\Z\\Gesperrt\\weg.txt");
    schreiben(d, "T:\\Q\\Gesperrt\\Tief\\t.txt");
    schreiben(d, "T:\\Z\\Gesperrt\\Tief\\t.txt");
    schreiben(d, "T:\\Z\\Gesperrt\\Tief\\weg2.txt");
    schreiben(d, "T:\\Z\\waise.txt");
    job("T:\\Q", "T:\\Z", code, art);
    TPlanung p(*s_, job_, scheiterndBei({"T:\\Q\\Gesperrt"}));
    QString botschaft;
    QVERIFY(p.Planen(botschaft));
    QCOMPARE(s_->Auftragsliste, erwartet);
    QVERIFY(p.Lesefehler());
    QCOMPARE(s_->TZaehlerValue(TEngineState::TZaehler::Gescheitert), 1);
    // A failure of the job, through the error policy: the run does not end
    // as if nothing had happened.
    QVERIFY(s_->ErrorFlag);
    QCOMPARE(s_->FehlerAnzahl, 1);
    QVERIFY(geloggt(*s_, "Zurückkopieren und Löschen verwaister Dateien entfallen für "
                         "\"T:\\Q\\Gesperrt\" und seine Unterordner"));
    QVERIFY(
        s_->Log.Meldungen.join('\n').contains("Ordner nicht vollständig lesbar: T:\\Q\\Gesperrt"));
}

// A destination folder that cannot be read: its files are neither copied
// over blindly nor taken for orphans.
void TstPlanungsfehler::unlesbaresZiel() {
    TestDrives& d = *d_;
    schreiben(d, "T:\\Q\\Sub\\a.txt", kBasis.addDays(1));
    schreiben(d, "T:\\Z\\Sub\\a.txt");
    schreiben(d, "T:\\Z\\Sub\\waise.txt");
    schreiben(d, "T:\\Q\\b.txt");
    job("T:\\Q", "T:\\Z", 0x4A3, 3);
    TPlanung p(*s_, job_, scheiterndBei({"T:\\Z\\Sub"}, true));
    QString botschaft;
    QVERIFY(p.Planen(botschaft));
    QCOMPARE(s_->Auftragsliste, QStringList{"2 T:\\Q\\b.txt > T:\\Z\\b.txt"});
    // The line ends with the system's reason, when there is one.
    QVERIFY(s_->Log.Sitzungslog.join('\n').contains(
        "Zielordner nicht lesbar, Dateien übergangen: \"T:\\Z\\Sub\""));
    QVERIFY(p.Lesefehler());
    QVERIFY(s_->ErrorFlag);
}

// Cut to 255 characters the counterpart would name a file that does not
// exist, and the backup of a file that does exist would be deleted.
void TstPlanungsfehler::gegenstueckZuLang() {
    TestDrives& d = *d_;
    const QString lang = QString(60, u'q');
    const QString quelle = "T:\\" + lang + "\\" + lang + "\\" + lang; // 185 characters
    const QString name = QString(70, u'n') + ".txt";
    schreiben(d, quelle + "\\" + name);
    schreiben(d, "T:\\Z\\" + name);
    job(quelle, "T:\\Z", 0x4A3, 3);
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(s_->Auftragsliste, QStringList());
    QVERIFY(geloggt(*s_, "Gegenstück zu lang, übergangen: \"T:\\Z\\" + name +
                             "\" (Länge: 260; maximal zulässig: 255 Zeichen)"));
}

// On a volume that ignores letter case "Bild.JPG" is the backup of
// "bild.jpg"; it is neither deleted nor copied back.
void TstPlanungsfehler::andereSchreibweise() {
    TestDrives& d = *d_;
    schreiben(d, "T:\\Q\\bild.jpg");
    schreiben(d, "T:\\Z\\Bild.JPG");
    for (const auto& [code, art] : {std::pair{quint16(0x4A3), 3}, {quint16(0x08F), 4}}) {
        s_->Auftragsliste.clear();
        job("T:\\Q", "T:\\Z", code, art);
        QString botschaft;
        QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
        QCOMPARE(s_->Auftragsliste, QStringList{"2 T:\\Q\\bild.jpg > T:\\Z\\bild.jpg"});
        QVERIFY(geloggt(*s_, "Gegenstück nur in anderer Schreibweise vorhanden, übergangen: "
                             "\"T:\\Q\\Bild.JPG\""));
    }
}

// A host name with ">" would split its order line, one with "\\" would name
// another file, one that is not UTF-8 could not be named at all: each is
// planned in its private-use form, which leads back to its very bytes, and
// an orphan of such a name is deleted as any other.
void TstPlanungsfehler::ungewoehnlicheNamen() {
    TestDrives& d = *d_;
    const QByteArray quelle = QFile::encodeName(d.hostRoot('T')) + "/Q/";
    schreiben(d, "T:\\Q\\gut.txt");
    QVERIFY(QDir().mkpath(QFile::decodeName(quelle + "Ordner")));
    for (const QByteArray& name :
         {QByteArray("a > b.txt"), QByteArray("c\\d.txt"), QByteArray("zeile\nzwei\t.txt"),
          QByteArray("M\xfcller.txt"), QByteArray("Ordner/\xe9t\xe9")}) {
        if (name.contains('/'))
            QCOMPARE(::mkdir((quelle + name).constData(), 0755), 0);
        const QByteArray datei = name.contains('/') ? name + "/x?.txt" : name;
        const int fd = ::open((quelle + datei).constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    QVERIFY(!d.writeFile("T:\\Z\\gut.txt", "x").isEmpty());
    const int fd = ::open((QFile::encodeName(d.hostRoot('T')) + "/Z/x > y.txt").constData(),
                          O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(platform::setFileTimes("T:\\Z\\gut.txt", {}, {}, kBasis));
    job("T:\\Q", "T:\\Z", 0x4A3, 3);
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    const auto zeile = [](const char16_t* name) {
        const QString n = QString::fromUtf16(name);
        return "2 T:\\Q\\" + n + " > T:\\Z\\" + n;
    };
    QCOMPARE(s_->Auftragsliste,
             (QStringList{zeile(u"a \uF03E b.txt"), zeile(u"c\uF05Cd.txt"),
                          zeile(u"M\uF1FCller.txt"), zeile(u"zeile\uF00Azwei\uF009.txt"),
                          zeile(u"Ordner\\"), zeile(u"Ordner\\\uF1E9t\uF1E9\\"),
                          zeile(u"Ordner\\\uF1E9t\uF1E9\\x\uF03F.txt"),
                          QString::fromUtf16(u"4 T:\\Z\\x \uF03E y.txt")}));
    QCOMPARE(s_->TZaehlerValue(TEngineState::TZaehler::Gescheitert), 0);
}

// Links are entries of their own: never followed (a loop, a folder outside
// the source), compared by their target text, and a link the source lacks
// is an orphan of a mirror.
void TstPlanungsfehler::verweise() {
    TestDrives& d = *d_;
    schreiben(d, "T:\\Q\\gut.txt");
    schreiben(d, "T:\\Z\\gut.txt");
    const QByteArray q = QFile::encodeName(d.hostRoot('T')) + "/Q/";
    const QByteArray z = QFile::encodeName(d.hostRoot('T')) + "/Z/";
    for (const auto& [pfad, ziel] : {std::pair{q + "a-gleich", "x"},
                                     {z + "a-gleich", "x"},
                                     {q + "b-anders", "neu"},
                                     {z + "b-anders", "alt"},
                                     {q + "c-ordner", "/"},
                                     {q + "d-schleife", "."},
                                     {q + "e-datei", "../aussen.txt"},
                                     {z + "f-waise", "irgendwo"}})
        QCOMPARE(::symlink(ziel, pfad.constData()), 0);
    job("T:\\Q", "T:\\Z", 0x4A3, 3);
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(
        s_->Auftragsliste,
        (QStringList{"3 T:\\Q\\b-anders > T:\\Z\\b-anders", "2 T:\\Q\\c-ordner > T:\\Z\\c-ordner",
                     "2 T:\\Q\\d-schleife > T:\\Z\\d-schleife", "2 T:\\Q\\e-datei > T:\\Z\\e-datei",
                     "4 T:\\Z\\f-waise"}));
    QCOMPARE(s_->TZaehlerValue(TEngineState::TZaehler::Gescheitert), 0);

    // Only a link given as the job's source is followed.
    QCOMPARE(::symlink("Q", (QFile::encodeName(d.hostRoot('T')) + "/QV").constData()), 0);
    s_->Auftragsliste.clear();
    job("T:\\QV", "T:\\Z", 0x4A3, 3);
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(s_->Auftragsliste.size(), 5);
    QCOMPARE(s_->Auftragsliste.first(), "3 T:\\QV\\b-anders > T:\\Z\\b-anders");

    // A folder where the source has a link is no file to replace.
    QVERIFY(QDir().mkpath(QFile::decodeName(z + "g")));
    QCOMPARE(::symlink("Q", (q + "g").constData()), 0);
    s_->Auftragsliste.clear();
    job("T:\\Q", "T:\\Z", 0x083, 1);
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QVERIFY(!s_->Auftragsliste.join(u'\n').contains("\\g"));
    QVERIFY(geloggt(*s_, "Ziel ist ein Ordner, übergangen: \"T:\\Z\\g\""));
}

// The label marker and the trash at a stick's root are no orphans of a
// mirror to that root, and a backup of the root does not carry them along.
void TstPlanungsfehler::laufwerksverwaltungBleibt() {
    TestDrives& d = *d_;
    schreiben(d, "T:\\Q\\a.txt");
    QVERIFY(platform::setVolumeLabel("V:\\", "STICK"));
    schreiben(d, "V:\\.Trash-0\\files\\geloescht.txt");
    schreiben(d, "V:\\waise.txt");
    job("T:\\Q", "V:", 0x4A3, 3);
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(s_->Auftragsliste, (QStringList{"2 T:\\Q\\a.txt > V:\\a.txt", "4 V:\\waise.txt"}));

    s_->Auftragsliste.clear();
    job("V:", "T:\\Sich", 0x083, 1);
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(s_->Auftragsliste, QStringList{"2 V:\\waise.txt > T:\\Sich\\waise.txt"});
}

// An earlier job's failure must not cut this walk short after one file,
// and it is still there afterwards.
void TstPlanungsfehler::frueheresFehlerkennzeichen() {
    TestDrives& d = *d_;
    schreiben(d, "T:\\Q\\a.txt");
    schreiben(d, "T:\\Q\\b.txt");
    job("T:\\Q", "T:\\Z", 0x083, 1);
    s_->ErrorFlag = true;
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(s_->Auftragsliste.size(), 2);
    QVERIFY(s_->ErrorFlag);
}

QTEST_GUILESS_MAIN(TstPlanungsfehler)
#include "tst_planungsfehler.moc"
