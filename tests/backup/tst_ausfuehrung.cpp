#include "backup/ausfuehrung.h"
#include "backup/versionen.h"
#include "core/enginestate.h"
#include "joblang/anfrage.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/namedstreams.h"
#include "platform/pathmapping.h"
#include "support/katalogattrappe.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"
#include "support/testumgebung.h"

#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

// Windows path -> content; a null QByteArray means "must not exist".
using Dateien = QMap<QString, QByteArray>;
Q_DECLARE_METATYPE(Dateien)

namespace {

using TZaehler = TEngineState::TZaehler;
const QByteArray kFehlt;

QByteArray lesen(const QString& pfad) {
    QFile f(platform::toHostPath(pfad));
    if (!f.open(QIODevice::ReadOnly))
        return kFehlt;
    const QByteArray inhalt = f.readAll();
    return inhalt.isNull() ? QByteArray("") : inhalt;
}

// An immutable folder refuses every rename into or out of it, even for root.
class Unveraenderlich {
public:
    explicit Unveraenderlich(const QString& pfad) : host_(platform::toHostPath(pfad)) {
        ok_ = setzen(true);
    }
    ~Unveraenderlich() {
        if (ok_)
            setzen(false);
    }
    bool ok() const { return ok_; }

private:
    bool setzen(bool an) {
        const int fd = ::open(QFile::encodeName(host_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = an ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    QString host_;
    bool ok_ = false;
};

// A file-size limit for this process while it lives, as a quota would set it.
class Dateigroessengrenze {
public:
    explicit Dateigroessengrenze(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &alt_);
        rlimit neu = alt_;
        neu.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~Dateigroessengrenze() { ::setrlimit(RLIMIT_FSIZE, &alt_); }

private:
    rlimit alt_{};
};

} // namespace

class TstAusfuehrung : public QObject {
    Q_OBJECT

    std::unique_ptr<TestUmgebung> umgebung_;
    QTemporaryDir xdg_;
    ScriptedDialogPort port_;
    TSicherungsjob job_;

    TEngineState& s() { return umgebung_->state(); }
    TestDrives& drives() { return umgebung_->drives(); }

    // Each file a minute older than the one before, so no two share a time.
    void anlegen(const Dateien& dateien, const QStringList& schreibgeschuetzt = {}) {
        QDateTime zeit = QDateTime::currentDateTimeUtc().addDays(-1);
        for (auto it = dateien.cbegin(); it != dateien.cend(); ++it) {
            drives().writeFile(it.key(), it.value());
            zeit = zeit.addSecs(-60);
            QVERIFY(platform::setFileTimes(it.key(), QDateTime(), QDateTime(), zeit));
        }
        for (const QString& pfad : schreibgeschuetzt)
            QVERIFY(platform::setFileAttributes(pfad, platform::FILE_ATTRIBUTE_READONLY));
    }

    void pruefen(const Dateien& erwartet) {
        for (auto it = erwartet.cbegin(); it != erwartet.cend(); ++it) {
            const QByteArray ist = lesen(it.key());
            if (it.value().isNull())
                QVERIFY2(ist.isNull(), qPrintable(it.key() + QStringLiteral(" besteht noch")));
            else
                QVERIFY2(ist == it.value(),
                         qPrintable(it.key() + QStringLiteral(": ") + QString::fromUtf8(ist)));
        }
    }

    bool ausfuehren(const QStringList& liste) {
        s().Auftragsliste = liste;
        bool fehler = false;
        TAusfuehrung(s(), job_).Ausfuehrungsteil(liste, fehler);
        return fehler;
    }

    void zaehler(qint64 erledigt, qint64 gescheitert) {
        QCOMPARE(s().TZaehlerValue(TZaehler::Erledigt), erledigt);
        QCOMPARE(s().TZaehlerValue(TZaehler::Gescheitert), gescheitert);
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void auftraege_data();
    void auftraege();
    void schreibschutzWieDieQuelle_data();
    void schreibschutzWieDieQuelle();
    void abschlussNachFehler();
    void verweisAufFat();
    void verwaisterVerweisAufSchreibgeschuetztes_data();
    void verwaisterVerweisAufSchreibgeschuetztes();
    void abbruchDurchStopp();
    void zielSeitPlanungVeraendert_data();
    void zielSeitPlanungVeraendert();
    void altversionNichtVerlagert_data();
    void altversionNichtVerlagert();
    void dateigroessengrenze_data();
    void dateigroessengrenze();
    void ausweichordnerErschoepft();
    void erstellungszeitWandertMit_data();
    void erstellungszeitWandertMit();
    void zielordnerVerschwindetZwischendurch();
    void namenskorrektur_data();
    void namenskorrektur();
    void papierkorb();
    void exportliste();
    void auftragsdatei();
};

void TstAusfuehrung::initTestCase() {
    // The recycle bin of these tests is their own.
    QVERIFY(xdg_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdg_.path()));
}

void TstAusfuehrung::init() {
    port_.questions.clear();
    job_ = TSicherungsjob();
    umgebung_ = std::make_unique<TestUmgebung>(TestUmgebung::Optionen{
        .laufwerke = QStringLiteral("QZH"), .myDir = QStringLiteral("H:\\"), .dialog = &port_});
    s().Einstellungen.PapierkorbOption = false;
    s().Log.TestFlag = true;
    s().Einstellungen.FehlerMaximum = 1000;
    FehlerreaktionSetzen(s(), TFehlerreaktion::Fortsetzen);
    s().Jobindex = 1;
    s().Jobscount = 1;
}

void TstAusfuehrung::cleanup() {
    umgebung_.reset();
    QCOMPARE(port_.pendingAnswers(), 0);
}

void TstAusfuehrung::auftraege_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<Dateien>("vorher");
    QTest::addColumn<QStringList>("schreibgeschuetzt");
    QTest::addColumn<Dateien>("nachher");
    QTest::addColumn<int>("erledigt");
    QTest::addColumn<int>("gescheitert");

    const QString a = QStringLiteral("Q:\\a.txt");
    const QString za = QStringLiteral("Z:\\a.txt");
    const QStringList ersetzen = {QStringLiteral("3 Q:\\a.txt > Z:\\a.txt")};
    const Dateien neuUndAlt = {{a, "neu"}, {za, "alt"}};

    QTest::newRow("kopieren, Ordner wird angelegt")
        << 0x083 << QStringList{QStringLiteral("2 Q:\\a.txt > Z:\\neu\\tief\\a.txt")}
        << Dateien{{a, "A"}} << QStringList() << Dateien{{a, "A"}, {"Z:\\neu\\tief\\a.txt", "A"}}
        << 1 << 0;
    QTest::newRow("ersetzen, ueberschreibend")
        << 0x083 << ersetzen << neuUndAlt << QStringList()
        << Dateien{{a, "neu"}, {za, "neu"}, {"Z:\\a (°1).txt", kFehlt}} << 1 << 0;
    QTest::newRow("ersetzen, Altversion unter (°2)")
        << 0x183 << ersetzen << Dateien{{a, "neu"}, {za, "alt"}, {"Z:\\a (°1).txt", "aelter"}}
        << QStringList()
        << Dateien{{za, "neu"}, {"Z:\\a (°1).txt", "aelter"}, {"Z:\\a (°2).txt", "alt"}} << 1 << 0;
    QTest::newRow("ersetzen, Altversion in [BAK-0002]")
        << 0x983 << ersetzen
        << Dateien{{a, "neu"}, {za, "alt"}, {"Z:\\[BAK-0001]\\a.txt", "aelter"}} << QStringList()
        << Dateien{{za, "neu"},
                   {"Z:\\[BAK-0001]\\a.txt", "aelter"},
                   {"Z:\\[BAK-0002]\\a.txt", "alt"}}
        << 1 << 0;
    // The copy carries the source's mode: a read-only copy is replaced all
    // the same, or a read-only source would be backed up once and never again.
    QTest::newRow("ersetzen, schreibgeschuetztes Ziel wird ersetzt")
        << 0x083 << ersetzen << neuUndAlt << QStringList{za} << Dateien{{za, "neu"}} << 1 << 0;
    QTest::newRow("ersetzen, schreibgeschuetzt mit Bit 9")
        << 0x283 << ersetzen << neuUndAlt << QStringList{za} << Dateien{{za, "neu"}} << 1 << 0;
    QTest::newRow("ersetzen, schreibgeschuetzt gesammelt")
        << 0x183 << ersetzen << neuUndAlt << QStringList{za}
        << Dateien{{za, "neu"}, {"Z:\\a (°1).txt", "alt"}} << 1 << 0;
    QTest::newRow("verlagern (6)")
        << 0x193 << QStringList{QStringLiteral("6 Q:\\a.txt > Z:\\a.txt")} << Dateien{{a, "A"}}
        << QStringList() << Dateien{{a, kFehlt}, {za, "A"}} << 1 << 0;
    QTest::newRow("ersetzen und verlagern (7), einmal gezaehlt")
        << 0x193 << QStringList{QStringLiteral("7 Q:\\a.txt > Z:\\a.txt")} << neuUndAlt
        << QStringList() << Dateien{{a, kFehlt}, {za, "neu"}, {"Z:\\a (°1).txt", "alt"}} << 1 << 0;
    QTest::newRow("zwei Quellen, ein Ziel")
        << 0x1C3
        << QStringList{QStringLiteral("2 Q:\\a.txt > Z:\\a.txt"),
                       QStringLiteral("3 Q:\\b.txt > Z:\\a.txt")}
        << Dateien{{a, "A"}, {"Q:\\b.txt", "B"}} << QStringList()
        << Dateien{{za, "B"}, {"Z:\\a (°1).txt", "A"}} << 2 << 0;
    QTest::newRow("loeschen") << 0x4A3 << QStringList{QStringLiteral("4 Z:\\a.txt")}
                              << Dateien{{za, "x"}} << QStringList() << Dateien{{za, kFehlt}} << 1
                              << 0;
    QTest::newRow("loeschen, Datei schon fort")
        << 0x4A3 << QStringList{QStringLiteral("4 Z:\\fehlt.txt")} << Dateien() << QStringList()
        << Dateien() << 1 << 0;
    QTest::newRow("loeschen, Schreibschutz beachten")
        << 0x4A3 << QStringList{QStringLiteral("4 Z:\\a.txt")} << Dateien{{za, "x"}}
        << QStringList{za} << Dateien{{za, "x"}} << 0 << 1;
    QTest::newRow("loeschen, Schreibschutz mit Bit 9")
        << 0x6A3 << QStringList{QStringLiteral("4 Z:\\a.txt")} << Dateien{{za, "x"}}
        << QStringList{za} << Dateien{{za, kFehlt}} << 1 << 0;
    QTest::newRow("Ordnerauftrag loescht nichts")
        << 0x4A3 << QStringList{QStringLiteral("4 Z:\\ordner\\")}
        << Dateien{{"Z:\\ordner\\x.txt", "x"}} << QStringList()
        << Dateien{{"Z:\\ordner\\x.txt", "x"}} << 0 << 0;
    QTest::newRow("Blindziel") << 0x083
                               << QStringList{QStringLiteral("2 Q:\\a.txt > \\\\\\Band\\a.txt")}
                               << Dateien{{a, "A"}} << QStringList() << Dateien{{a, "A"}} << 1 << 0;
    QTest::newRow("Blindziel beim Verlagern, Quelle bleibt")
        << 0x193 << QStringList{QStringLiteral("6 Q:\\a.txt > \\\\\\Band\\a.txt")}
        << Dateien{{a, "A"}} << QStringList() << Dateien{{a, "A"}} << 1 << 0;
    QTest::newRow("Abgleichen: Ziel ersetzt Quelle")
        << 0x08F << QStringList{QStringLiteral("3 Z:\\a.txt > Q:\\a.txt")}
        << Dateien{{a, "alt"}, {za, "neu"}} << QStringList() << Dateien{{a, "neu"}, {za, "neu"}}
        << 1 << 0;
    QTest::newRow("8 und 9 tun nichts")
        << 0x083
        << QStringList{QStringLiteral("8 Q:\\a.txt"), QStringLiteral("9 Q:\\a.txt > Z:\\a.txt")}
        << Dateien{{a, "A"}} << QStringList() << Dateien{{a, "A"}, {za, kFehlt}} << 0 << 0;
}

// Every order code and replacing mode, with the files checked byte for byte.
void TstAusfuehrung::auftraege() {
    QFETCH(int, code);
    QFETCH(QStringList, liste);
    QFETCH(Dateien, vorher);
    QFETCH(QStringList, schreibgeschuetzt);
    QFETCH(Dateien, nachher);
    QFETCH(int, erledigt);
    QFETCH(int, gescheitert);

    anlegen(vorher, schreibgeschuetzt);
    s().Optionencode = quint16(code);
    const bool fehler = ausfuehren(liste);
    pruefen(nachher);
    zaehler(erledigt, gescheitert);
    QCOMPARE(fehler, gescheitert > 0);
}

// A read-only copy is replaced and then has R exactly as its source has it;
// on a later change it is replaced again.
void TstAusfuehrung::schreibschutzWieDieQuelle_data() {
    QTest::addColumn<bool>("quelleSchreibgeschuetzt");
    QTest::newRow("Quelle schreibgeschuetzt") << true;
    QTest::newRow("Quelle beschreibbar") << false;
}

void TstAusfuehrung::schreibschutzWieDieQuelle() {
    QFETCH(bool, quelleSchreibgeschuetzt);
    const QString a = QStringLiteral("Q:\\a.txt");
    const QString za = QStringLiteral("Z:\\a.txt");
    anlegen({{a, "neu"}, {za, "alt"}}, {za});
    if (quelleSchreibgeschuetzt)
        QVERIFY(platform::setFileAttributes(a, platform::FILE_ATTRIBUTE_READONLY));
    QVERIFY(!ausfuehren({QStringLiteral("3 Q:\\a.txt > Z:\\a.txt")}));
    pruefen({{za, "neu"}});
    const bool zielSchreibgeschuetzt =
        platform::getFileAttributes(za) & platform::FILE_ATTRIBUTE_READONLY;
    QCOMPARE(zielSchreibgeschuetzt, quelleSchreibgeschuetzt);
}

// The closing line counts only the orders before the first failure; the
// orders after it still run.
void TstAusfuehrung::abschlussNachFehler() {
    anlegen({{"Q:\\a.txt", "A"}, {"Q:\\b.txt", "B"}, {"Z:\\r.txt", "R"}}, {"Z:\\r.txt"});
    QVERIFY(ausfuehren({QStringLiteral("2 Q:\\a.txt > Z:\\a.txt"), QStringLiteral("4 Z:\\r.txt"),
                        QStringLiteral("2 Q:\\b.txt > Z:\\b.txt")}));
    zaehler(2, 1);
    QVERIFY(geloggt(
        s(), QStringLiteral("Verlassen des Ausführungsteils. 1 von 3 Aufträgen ausgeführt")));
    pruefen({{"Z:\\a.txt", "A"}, {"Z:\\r.txt", "R"}, {"Z:\\b.txt", "B"}});
}

// A FAT stick keeps no links: the link's copy is a counted failure that
// names why, and the orders after it go on.
void TstAusfuehrung::verweisAufFat() {
    drives().add('F', QStringLiteral("STICK"), QStringLiteral("FAT32"));
    drives().apply();
    anlegen({{"Q:\\a.txt", "A"}});
    QCOMPARE(::symlink("a.txt", QFile::encodeName(drives().hostRoot('Q') + "/verweis").constData()),
             0);
    QVERIFY(ausfuehren({QStringLiteral("2 Q:\\verweis > F:\\verweis"),
                        QStringLiteral("2 Q:\\a.txt > F:\\a.txt")}));
    zaehler(1, 1);
    QVERIFY(geloggt(s(), QStringLiteral("*** Fehlercode KopierErfolg: 0032; Die Anforderung wird "
                                        "nicht unterstützt.")));
    pruefen({{"F:\\a.txt", "A"}});
    QVERIFY(QDir(drives().hostRoot('F'))
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot) ==
            QStringList{"a.txt"});
}

// An orphaned link is deleted as itself: the read-only file it points to
// neither stops that nor loses its protection.
void TstAusfuehrung::verwaisterVerweisAufSchreibgeschuetztes_data() {
    QTest::addColumn<bool>("papierkorb");
    QTest::newRow("loeschen") << false;
    QTest::newRow("Papierkorb") << true;
}

void TstAusfuehrung::verwaisterVerweisAufSchreibgeschuetztes() {
    QFETCH(bool, papierkorb);
    s().Einstellungen.PapierkorbOption = papierkorb;
    s().Einstellungen.SchreibschutzBeachtenOption = true;
    anlegen({{"Q:\\geschuetzt.txt", "bleibt"}}, {"Q:\\geschuetzt.txt"});
    const QByteArray ziel = QFile::encodeName(drives().hostRoot('Q') + "/geschuetzt.txt");
    const QByteArray verweis = QFile::encodeName(drives().hostRoot('Z') + "/verweis");
    QCOMPARE(::symlink(ziel.constData(), verweis.constData()), 0);
    QVERIFY(!ausfuehren({QStringLiteral("4 Z:\\verweis")}));
    zaehler(1, 0);
    struct stat st {};
    QCOMPARE(::lstat(verweis.constData(), &st), -1);
    QCOMPARE(::stat(ziel.constData(), &st), 0);
    QCOMPARE(st.st_mode & 0222, 0u);
    pruefen({{"Q:\\geschuetzt.txt", "bleibt"}});
}

// With FixCreationDateOption the copy gets the source's creation time (the
// copy carries it); without, the copy keeps its own.
void TstAusfuehrung::erstellungszeitWandertMit_data() {
    QTest::addColumn<bool>("option");
    QTest::newRow("Option an") << true;
    QTest::newRow("Option aus") << false;
}

void TstAusfuehrung::erstellungszeitWandertMit() {
    QFETCH(bool, option);
    anlegen({{"Q:\\c.txt", "C"}});
    s().Einstellungen.FixCreationDateOption = option;
    QVERIFY(!ausfuehren({QStringLiteral("2 Q:\\c.txt > Z:\\c.txt")}));
    platform::FileTimes quelle, kopie;
    QVERIFY(platform::getFileTimes(QStringLiteral("Q:\\c.txt"), &quelle));
    QVERIFY(platform::getFileTimes(QStringLiteral("Z:\\c.txt"), &kopie));
    const QString gespeichert = drives().hostRoot('Z') + QStringLiteral("/c.txt");
    QCOMPARE(::getxattr(QFile::encodeName(gespeichert).constData(), "user.SiHofCTime", nullptr, 0) >
                 0,
             option);
    if (option)
        QCOMPARE(kopie.creation, quelle.creation);
}

// The orders of one folder look for it once; a folder removed after the
// first copy is made again for the next one.
void TstAusfuehrung::zielordnerVerschwindetZwischendurch() {
    anlegen({{"Q:\\a.txt", "A"}, {"Q:\\b.txt", "B"}});
    int kopiert = 0;
    KatalogAttrappe katalog;
    s().setKatalog(&katalog);
    katalog.dateiKopiert = [&](const QString&) {
        if (++kopiert == 1)
            QVERIFY(platform::deleteTree(QStringLiteral("Z:\\neu"), false));
    };
    QVERIFY(!ausfuehren({QStringLiteral("2 Q:\\a.txt > Z:\\neu\\a.txt"),
                         QStringLiteral("2 Q:\\b.txt > Z:\\neu\\b.txt")}));
    pruefen({{"Z:\\neu\\a.txt", QByteArray()}, {"Z:\\neu\\b.txt", "B"}});
    zaehler(2, 0);
}

// Stop pressed while the first copy runs: the loop ends before the next order.
void TstAusfuehrung::abbruchDurchStopp() {
    anlegen({{"Q:\\a.txt", "A"}, {"Q:\\b.txt", "B"}});
    KatalogAttrappe katalog;
    s().setKatalog(&katalog);
    katalog.dateiKopiert = [this](const QString&) { s().StopFlag = true; };
    QVERIFY(!ausfuehren(
        {QStringLiteral("2 Q:\\a.txt > Z:\\a.txt"), QStringLiteral("2 Q:\\b.txt > Z:\\b.txt")}));
    QVERIFY(geloggt(s(), QStringLiteral("Abbruch bei Auftrag 2 von 2")));
    pruefen({{"Z:\\a.txt", "A"}, {"Z:\\b.txt", kFehlt}});
    zaehler(1, 0);
}

void TstAusfuehrung::zielSeitPlanungVeraendert_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<bool>("planerMerkt"); // else taken after planning
    QTest::addColumn<Dateien>("vorher");
    QTest::addColumn<Dateien>("aenderung");
    QTest::addColumn<Dateien>("nachher");
    QTest::addColumn<int>("erledigt");
    QTest::addColumn<int>("gescheitert");

    const QString za = QStringLiteral("Z:\\a.txt");
    QTest::newRow("ersetzen: Ziel inzwischen neu geschrieben")
        << 0x083 << QStringList{"3 Q:\\a.txt > Z:\\a.txt"} << false
        << Dateien{{"Q:\\a.txt", "neu"}, {za, "alt"}} << Dateien{{za, "vom Nutzer"}}
        << Dateien{{za, "vom Nutzer"}} << 0 << 1;
    QTest::newRow("ersetzen: Planer sah eine andere Fassung")
        << 0x083 << QStringList{"3 Q:\\a.txt > Z:\\a.txt"} << true
        << Dateien{{"Q:\\a.txt", "neu"}, {za, "alt"}} << Dateien() << Dateien{{za, "alt"}} << 0
        << 1;
    QTest::newRow("kopieren: Ziel inzwischen entstanden")
        << 0x083 << QStringList{"2 Q:\\a.txt > Z:\\a.txt"} << false << Dateien{{"Q:\\a.txt", "neu"}}
        << Dateien{{za, "vom Nutzer"}} << Dateien{{za, "vom Nutzer"}} << 0 << 1;
    QTest::newRow("Abgleichen: Quelle inzwischen geaendert")
        << 0x08F << QStringList{"3 Z:\\a.txt > Q:\\a.txt"} << false
        << Dateien{{"Q:\\a.txt", "alt"}, {za, "neu"}} << Dateien{{"Q:\\a.txt", "bearbeitet"}}
        << Dateien{{"Q:\\a.txt", "bearbeitet"}} << 0 << 1;
    QTest::newRow("loeschen: Waise inzwischen geaendert")
        << 0x4A3 << QStringList{"4 Z:\\a.txt"} << false << Dateien{{za, "alt"}}
        << Dateien{{za, "wichtig"}} << Dateien{{za, "wichtig"}} << 0 << 1;
    QTest::newRow("loeschen: Waise inzwischen fort")
        << 0x4A3 << QStringList{"4 Z:\\a.txt"} << false << Dateien{{za, "alt"}}
        << Dateien{{za, kFehlt}} << Dateien{{za, kFehlt}} << 1 << 0;
    QTest::newRow("zwei Quellen, ein Ziel: beide uebersprungen")
        << 0x1C3 << QStringList{"2 Q:\\a.txt > Z:\\a.txt", "3 Q:\\b.txt > Z:\\a.txt"} << false
        << Dateien{{"Q:\\a.txt", "A"}, {"Q:\\b.txt", "B"}} << Dateien{{za, "vom Nutzer"}}
        << Dateien{{za, "vom Nutzer"}} << 0 << 2;
    QTest::newRow("ersetzen: unveraendert") << 0x083 << QStringList{"3 Q:\\a.txt > Z:\\a.txt"}
                                            << false << Dateien{{"Q:\\a.txt", "neu"}, {za, "alt"}}
                                            << Dateien() << Dateien{{za, "neu"}} << 1 << 0;
}

// An order whose target changed after planning is skipped and logged; the
// change survives.
void TstAusfuehrung::zielSeitPlanungVeraendert() {
    QFETCH(int, code);
    QFETCH(QStringList, liste);
    QFETCH(bool, planerMerkt);
    QFETCH(Dateien, vorher);
    QFETCH(Dateien, aenderung);
    QFETCH(Dateien, nachher);
    QFETCH(int, erledigt);
    QFETCH(int, gescheitert);

    anlegen(vorher);
    s().Optionencode = quint16(code);
    s().Auftragsliste = liste;
    TAusfuehrung ausfuehrung(s(), job_);
    if (planerMerkt)
        job_.ZielstandMerken(QStringLiteral("Z:\\a.txt"), true, 3,
                             QDateTime::currentDateTimeUtc().addDays(-3));
    else
        ausfuehrung.AuftragsZielstandErfassen();
    for (auto it = aenderung.cbegin(); it != aenderung.cend(); ++it) {
        if (it.value().isNull())
            QVERIFY(QFile::remove(platform::toHostPath(it.key())));
        else
            drives().writeFile(it.key(), it.value());
    }
    bool fehler = false;
    ausfuehrung.Ausfuehrungsteil(s().Auftragsliste, fehler);
    pruefen(nachher);
    zaehler(erledigt, gescheitert);
    QCOMPARE(fehler, gescheitert > 0);
    QCOMPARE(geloggt(s(), QStringLiteral("wurde seit der Planung verändert")), gescheitert > 0);
}

void TstAusfuehrung::altversionNichtVerlagert_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("gesperrt");
    QTest::addColumn<Dateien>("vorher");

    QTest::newRow("Sammelordner gesperrt")
        << 0x983 << "Z:\\[BAK-0001]"
        << Dateien{{"Q:\\a.txt", "neu"}, {"Z:\\a.txt", "alt"}, {"Z:\\[BAK-0001]\\b.txt", "b"}};
    QTest::newRow("Zielordner gesperrt")
        << 0x183 << "Z:\\d" << Dateien{{"Q:\\a.txt", "neu"}, {"Z:\\d\\a.txt", "alt"}};
}

// When the old version cannot be moved aside, the order fails and the copy
// never overwrites it.
void TstAusfuehrung::altversionNichtVerlagert() {
    QFETCH(int, code);
    QFETCH(QString, gesperrt);
    QFETCH(Dateien, vorher);

    anlegen(vorher);
    const QString ziel = vorher.contains(QStringLiteral("Z:\\a.txt"))
                             ? QStringLiteral("Z:\\a.txt")
                             : QStringLiteral("Z:\\d\\a.txt");
    s().Optionencode = quint16(code);
    {
        Unveraenderlich sperre(gesperrt);
        if (!sperre.ok())
            QSKIP("Das Dateisystem kennt keine unveränderlichen Ordner");
        QVERIFY(ausfuehren({QStringLiteral("3 Q:\\a.txt > ") + ziel}));
    }
    pruefen({{ziel, "alt"}, {"Q:\\a.txt", "neu"}});
    zaehler(0, 1);
}

void TstAusfuehrung::dateigroessengrenze_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("auftrag");

    QTest::newRow("ueberschreibend") << 0x083 << "3 Q:\\a.txt > Z:\\a.txt";
    QTest::newRow("Altversion unter (°1)") << 0x183 << "3 Q:\\a.txt > Z:\\a.txt";
    QTest::newRow("Altversion in [BAK-0001]") << 0x983 << "3 Q:\\a.txt > Z:\\a.txt";
    QTest::newRow("ersetzen und verlagern") << 0x193 << "7 Q:\\a.txt > Z:\\a.txt";
}

// A copy cut short by a file-size limit leaves the old destination as it was
// (also where it had been moved aside) and the source in place.
void TstAusfuehrung::dateigroessengrenze() {
    QFETCH(int, code);
    QFETCH(QString, auftrag);

    const QByteArray gross(256 * 1024, 'g');
    anlegen({{"Q:\\a.txt", gross}, {"Z:\\a.txt", "alt"}});
    s().Optionencode = quint16(code);
    bool fehler = false;
    {
        Dateigroessengrenze grenze(64 * 1024);
        s().Auftragsliste = {auftrag};
        TAusfuehrung(s(), job_).Ausfuehrungsteil(s().Auftragsliste, fehler);
    }
    QVERIFY(fehler);
    pruefen({{"Z:\\a.txt", "alt"},
             {"Q:\\a.txt", gross},
             {"Z:\\a (°1).txt", kFehlt},
             {"Z:\\[BAK-0001]\\a.txt", kFehlt}});
    zaehler(0, 1);
    QVERIFY(geloggt(s(), QStringLiteral("*** Fehlercode KopierErfolg: 00DF; Die Dateigröße "
                                        "überschreitet die zulässige Größe und kann nicht "
                                        "gespeichert werden.")));
    QVERIFY(geloggt(
        s(),
        QStringLiteral("Abbruch. Ursache: --> Kopierfehler von \"Q:\\a.txt\" nach \"Z:\\a.txt\"")));
    const QStringList reste = QDir(platform::toHostPath(QStringLiteral("Z:\\")))
                                  .entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(reste, QStringList{QStringLiteral("a.txt")});
}

// Past 9999 fallback folders: the message, the stop flag, continuous
// operation off, and neither move nor copy.
void TstAusfuehrung::ausweichordnerErschoepft() {
    anlegen({{"Q:\\a.txt", "neu"}, {"Z:\\a.txt", "alt"}});
    const QString z = drives().hostRoot('Z');
    for (int i = 1; i <= 9999; ++i) {
        const QString ordner = z + QStringLiteral("/[BAK-%1]").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(QDir().mkdir(ordner));
        QFile f(ordner + QStringLiteral("/a.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    struct Schalter : TDauerbetriebsschalter {
        bool ausgeschaltet = false;
        void DauerbetriebAusschalten() override { ausgeschaltet = true; }
    } schalter;
    s().setDauerbetrieb(&schalter);
    bool& ausgeschaltet = schalter.ausgeschaltet;
    s().Optionencode = 0x983;
    QVERIFY(ausfuehren({QStringLiteral("3 Q:\\a.txt > Z:\\a.txt")}));
    QCOMPARE(port_.texts(), QStringList{QStringLiteral("Mehr als 9999 Ausweichordner. Abbruch")});
    QVERIFY(s().StopFlag);
    QVERIFY(ausgeschaltet);
    pruefen({{"Z:\\a.txt", "alt"}, {"Z:\\[BAK-10000]\\a.txt", kFehlt}});
    zaehler(0, 1);
}

void TstAusfuehrung::namenskorrektur_data() {
    QTest::addColumn<QStringList>("vorhanden");
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("erwartet");

    QTest::newRow("frei") << QStringList() << "Z:\\a.txt"
                          << "Z:\\a.txt";
    QTest::newRow("belegt") << QStringList{"Z:\\a.txt"} << "Z:\\a.txt"
                            << "Z:\\a (°1).txt";
    QTest::newRow("zwei belegt") << QStringList{"Z:\\a.txt", "Z:\\a (°1).txt"} << "Z:\\a.txt"
                                 << "Z:\\a (°2).txt";
    QTest::newRow("ohne Erweiterung") << QStringList{"Z:\\Makefile"} << "Z:\\Makefile"
                                      << "Z:\\Makefile (°1)";
    QTest::newRow("Punktdatei") << QStringList{"Z:\\.profile"} << "Z:\\.profile"
                                << "Z:\\.profile (°1)";
    QTest::newRow("Punkt im Ordnernamen") << QStringList{"Z:\\x.d\\conf"} << "Z:\\x.d\\conf"
                                          << "Z:\\x.d\\conf (°1)";
    QTest::newRow("zwei Punkte") << QStringList{"Z:\\a.tar.gz"} << "Z:\\a.tar.gz"
                                 << "Z:\\a.tar (°1).gz";
}

void TstAusfuehrung::namenskorrektur() {
    QFETCH(QStringList, vorhanden);
    QFETCH(QString, pfad);
    QFETCH(QString, erwartet);
    for (const QString& p : vorhanden)
        drives().writeFile(p, "x");
    QCOMPARE(Namenskorrektur(s(), pfad), erwartet);
}

// With the recycle-bin switch a deleted file goes to the trash, whole.
void TstAusfuehrung::papierkorb() {
    anlegen({{"Z:\\weg.txt", "aufheben"}});
    s().Einstellungen.PapierkorbOption = true;
    s().Optionencode = 0x4A3;
    QVERIFY(!ausfuehren({QStringLiteral("4 Z:\\weg.txt")}));
    pruefen({{"Z:\\weg.txt", kFehlt}});
    QFile imPapierkorb(xdg_.path() + QStringLiteral("/Trash/files/weg.txt"));
    QVERIFY(imPapierkorb.open(QIODevice::ReadOnly));
    QCOMPARE(imPapierkorb.readAll(), QByteArray("aufheben"));
    QVERIFY(geloggt(s(), QStringLiteral("In den Papierkorb verbracht: \"Z:\\weg.txt\"")));
}

// One line per file and nine fields; line breaks in keywords become blanks,
// and a name's line break is in its private-use form, so no field breaks
// its line.
void TstAusfuehrung::exportliste() {
    const QString zweiZeilen = QString::fromUtf16(u"zwei\uF00Azeilen.txt");
    anlegen({{"Q:\\bericht.txt", "12345"}, {"Q:\\" + zweiZeilen, "x"}});
    QVERIFY(QFile::exists(drives().hostRoot('Q') + QStringLiteral("/zwei\nzeilen.txt")));
    QVERIFY(platform::writeStream(QStringLiteral("Q:\\bericht.txt"), QStringLiteral("SiHofDSc"),
                                  "Steuer 2025\r\nBeleg\r\n"));
    platform::FileTimes zeiten;
    QVERIFY(platform::getFileTimes(QStringLiteral("Q:\\bericht.txt"), &zeiten));
    job_.VolumeName = QStringLiteral("DATEN");
    s().Optionencode = 0x080;
    QVERIFY(!ausfuehren({QStringLiteral("0 Q:\\bericht.txt"), "0 Q:\\" + zweiZeilen}));
    zaehler(2, 0);

    QCOMPARE(s().Exportliste.size(), 2);
    const QStringList felder = s().Exportliste[0].split(u'\t');
    QCOMPARE(felder.size(), 9);
    QCOMPARE(felder[0], QStringLiteral("bericht.txt"));
    QCOMPARE(felder[1], QStringLiteral("5"));
    QCOMPARE(felder[2], QStringLiteral("DATEN"));
    QCOMPARE(felder[3], QStringLiteral("Q:\\"));
    QCOMPARE(felder[4], zeiten.lastWrite.toUTC().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    QCOMPARE(felder[8], QStringLiteral("Steuer 2025 Beleg"));
    QCOMPARE(s().Ergebnisliste[0], QStringLiteral("Q:\\bericht.txt     ") + felder[4]);
    QCOMPARE(s().Exportliste[1].split(u'\t').value(0), zweiZeilen);
    for (const QString& zeile : s().Exportliste)
        QVERIFY(!zeile.contains(u'\n') && !zeile.contains(u'\r'));

    ExportlisteSpeichern(s());
    QFile datei(drives().hostRoot('H') + QStringLiteral("/Exportliste.csv"));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QCOMPARE(datei.readAll().count("\r\n"), 2);
}

void TstAusfuehrung::auftragsdatei() {
    s().Auftragsliste = {QStringLiteral("2 Q:\\ä.txt > Z:\\ä.txt"), QStringLiteral("4 Z:\\b.txt")};
    AuftragsdateiSchreiben(s());
    const QStringList dateien = QDir(drives().hostRoot('H')).entryList(QDir::Files);
    QCOMPARE(dateien.size(), 1);
    static const QRegularExpression name(
        QStringLiteral("^AuftragsListe-\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d\\.\\d\\d\\.\\d\\d\\.txt$"));
    QVERIFY2(name.match(dateien[0]).hasMatch(), qPrintable(dateien[0]));
    QVERIFY(
        geloggt(s(), QStringLiteral("Auftragsliste abgespeichert als 'H:\\") + dateien[0] + u'\''));
    platform::TextFileContent inhalt;
    QVERIFY(platform::readTextFile(QStringLiteral("H:\\") + dateien[0], &inhalt));
    QCOMPARE(inhalt.lines, s().Auftragsliste);
}

QTEST_GUILESS_MAIN(TstAusfuehrung)
#include "tst_ausfuehrung.moc"
