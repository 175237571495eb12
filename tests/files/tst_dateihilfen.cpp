#include "core/enginestate.h"
#include "files/dateihilfen.h"
#include "joblang/optionencode.h"
#include "platform/drivetable.h"
#include "platform/fileattributes.h"
#include "platform/pathmapping.h"
#include "support/katalogattrappe.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QtTest>

#include <memory>
#include <sys/stat.h>

using platform::PathState;

namespace {

bool logEnthaelt(const TEngineState& state, const QString& text) {
    for (const QString& zeile : state.Log.Sitzungslog)
        if (zeile.contains(text))
            return true;
    return false;
}

int meldungen(const TEngineState& state, const QString& text) {
    int n = 0;
    for (const QString& m : state.Log.Meldungen)
        n += m.endsWith(text) ? 1 : 0;
    return n;
}

bool vorhanden(const QString& host) {
    return QFileInfo::exists(host) || QFileInfo(host).isSymLink();
}

} // namespace

// What a row of the deletion table finds at its path.
enum class Vorlage { Datei, Schreibgeschuetzt, Fehlt, Ordner, ZuLang, LaufwerkFehlt };
Q_DECLARE_METATYPE(Vorlage)

class TstDateihilfen : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDrives> drives_;
    QString t_; // host root of T:
    int zaehler_ = 0;

    // A fresh folder per row, "T:\<n>".
    QString frischerOrdner() {
        const QString ordner = QStringLiteral("T:\\%1").arg(++zaehler_);
        QDir().mkpath(platform::toHostPath(ordner));
        return ordner;
    }

    void schreibgeschuetzt(const QString& pfad) {
        QVERIFY(platform::setFileAttributes(pfad, platform::FILE_ATTRIBUTE_READONLY));
    }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { drives_.reset(); }
    void loeschErfolg_data();
    void loeschErfolg();
    void schreibschutzEinmalProDurchgang();
    void existenz_data();
    void existenz();
    void delTree_data();
    void delTree();
    void delTreeFolgtKeinerVerknuepfung();
    void delTreeVerweigertEinhaengepunkt();
    void delTreeEx();
    void volumesUndLaufwerke_data();
    void volumesUndLaufwerke();
    void laufwerksarten();
    void pfadZuLang();
    void unzulaessigeZeichen_data();
    void unzulaessigeZeichen();
    void datumUndGroesse();
    void fixDate_data();
    void fixDate();
    void attributmasken();
};

void TstDateihilfen::initTestCase() {
    drives_ = std::make_unique<TestDrives>();
    t_ = drives_->add('T');
    drives_->add('F', QStringLiteral("STICK"), QStringLiteral("FAT32"),
                 QStringLiteral("wechselbar|ordner"));
    drives_->addMissing('M');
    drives_->apply();
}

void TstDateihilfen::loeschErfolg_data() {
    QTest::addColumn<Vorlage>("vorlage");
    QTest::addColumn<bool>("schreibschutzBeachten");
    QTest::addColumn<bool>("mussExistieren");
    QTest::addColumn<bool>("erwartet");
    QTest::addColumn<QString>("logzeile"); // "%1" stands for the path
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QString>("ergebniszeile");

    QTest::newRow("Datei") << Vorlage::Datei << true << false << true << "Gelöscht: \"%1\""
                           << ""
                           << "xx %1";
    QTest::newRow("schreibgeschützt, nicht beachtet")
        << Vorlage::Schreibgeschuetzt << false << false << true << "Gelöscht: \"%1\""
        << ""
        << "xx %1";
    QTest::newRow("schreibgeschützt, beachtet")
        << Vorlage::Schreibgeschuetzt << true << false << false
        << "--> Datei wegen R/O-Attribut nicht löschbar: %1"
        << "    Schreibschutz hat Löschen verhindert"
        << "";
    // A file that is already gone counts as deleted ...
    QTest::newRow("fehlt") << Vorlage::Fehlt << true << false << true
                           << "Info; Datei nicht angetroffen: %1"
                           << ""
                           << "";
    // ... unless it had to be there.
    QTest::newRow("fehlt, muss existieren")
        << Vorlage::Fehlt << true << true << false << "Error; Datei nicht angetroffen: %1"
        << "    Datei nicht angetroffen: %1"
        << "";
    QTest::newRow("Ordner") << Vorlage::Ordner << true << false << false
                            << "Form01.LöschErfolg: Datei \"%1\" nicht gefunden"
                            << ""
                            << "";
    QTest::newRow("zu lang") << Vorlage::ZuLang << true << false << false
                             << "Dateiname \"%1\" ist zu lang."
                             << ""
                             << "";
    // Whether the file is there cannot be told: it is not reported deleted.
    QTest::newRow("Laufwerk fehlt")
        << Vorlage::LaufwerkFehlt << true << false << false << "--> Löschen misslungen: \"%1\"; "
        << ""
        << "--> Löschen misslungen: %1; ";
}

void TstDateihilfen::loeschErfolg() {
    QFETCH(Vorlage, vorlage);
    QFETCH(bool, schreibschutzBeachten);
    QFETCH(bool, mussExistieren);
    QFETCH(bool, erwartet);
    QFETCH(QString, logzeile);
    QFETCH(QString, meldung);
    QFETCH(QString, ergebniszeile);

    TEngineState state;
    state.Log.TestFlag = true;
    state.Einstellungen.SchreibschutzBeachtenOption = schreibschutzBeachten;
    QStringList katalog;
    KatalogAttrappe attrappe;
    state.setKatalog(&attrappe);
    attrappe.dateiGeloescht = [&](const QString& pfad, const QDateTime&) { katalog << pfad; };

    const QString ordner = frischerOrdner();
    QString pfad = ordner + QStringLiteral("\\brief.txt");
    switch (vorlage) {
    case Vorlage::Datei:
    case Vorlage::Schreibgeschuetzt:
        drives_->writeFile(pfad, "inhalt");
        if (vorlage == Vorlage::Schreibgeschuetzt)
            schreibgeschuetzt(pfad);
        break;
    case Vorlage::Fehlt:
        break;
    case Vorlage::Ordner:
        pfad = ordner + QStringLiteral("\\unterordner");
        QDir().mkpath(platform::toHostPath(pfad));
        break;
    case Vorlage::ZuLang:
        pfad = ordner + u'\\' + QString(120, u'a') + u'\\' + QString(120, u'b') + u'\\';
        pfad += QString(kMaxPfadlaenge + 1 - pfad.size(), u'c');
        QCOMPARE(pfad.size(), kMaxPfadlaenge + 1);
        QVERIFY(!drives_->writeFile(pfad, "inhalt").isEmpty());
        break;
    case Vorlage::LaufwerkFehlt:
        pfad = QStringLiteral("M:\\brief.txt");
        break;
    }
    const bool warDa = vorhanden(platform::toHostPath(pfad));

    ScriptedDialogPort port;
    ScopedDialogPort scoped(&port);
    QCOMPARE(LoeschErfolg(state, pfad, false, true, true, mussExistieren), erwartet);

    QVERIFY2(logEnthaelt(state, logzeile.arg(pfad)), qPrintable(state.Log.Sitzungslog.join('\n')));
    if (!meldung.isEmpty())
        QCOMPARE(meldungen(state, meldung.arg(pfad)), 1);
    if (ergebniszeile.isEmpty())
        QVERIFY(state.Ergebnisliste.isEmpty());
    else
        QVERIFY(state.Ergebnisliste.value(0).startsWith(ergebniszeile.arg(pfad)));
    const bool geloescht = warDa && erwartet;
    QCOMPARE(katalog, geloescht ? QStringList{pfad} : QStringList{});
    if (warDa)
        QCOMPARE(vorhanden(platform::toHostPath(pfad)), !erwartet);
    QVERIFY(port.questions.isEmpty());
}

void TstDateihilfen::schreibschutzEinmalProDurchgang() {
    TEngineState state;
    const QString ordner = frischerOrdner();
    QStringList pfade;
    for (int i = 0; i < 3; ++i) {
        pfade << ordner + QStringLiteral("\\r%1.txt").arg(i);
        drives_->writeFile(pfade.last(), "x");
        schreibgeschuetzt(pfade.last());
    }
    const QString zeile = QStringLiteral("Schreibschutz hat Löschen verhindert");

    QVERIFY(!LoeschErfolg(state, pfade[0], false, false, false, false));
    QVERIFY(!LoeschErfolg(state, pfade[1], false, false, false, false));
    QCOMPARE(meldungen(state, zeile), 1);
    state.RoProblemGemeldet = false; // a new pass
    QVERIFY(!LoeschErfolg(state, pfade[2], false, false, false, false));
    QCOMPARE(meldungen(state, zeile), 2);
    for (const QString& p : pfade)
        QVERIFY(vorhanden(platform::toHostPath(p)));
}

void TstDateihilfen::existenz_data() {
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<PathState>("zustand");

    QTest::newRow("Datei") << "T:\\da.txt" << PathState::Exists;
    QTest::newRow("Ordner") << "T:\\" << PathState::Exists;
    QTest::newRow("fehlt") << "T:\\fehlt.txt" << PathState::Missing;
    QTest::newRow("Ordner darüber fehlt") << "T:\\nichts\\fehlt.txt" << PathState::Missing;
    // A medium not connected is no empty one: nothing there may be taken as gone.
    QTest::newRow("Laufwerk fehlt") << "M:\\a.txt" << PathState::Unknown;
    QTest::newRow("unbekanntes Laufwerk") << "Q:\\a.txt" << PathState::Unknown;
}

void TstDateihilfen::existenz() {
    QFETCH(QString, pfad);
    QFETCH(PathState, zustand);
    drives_->writeFile(QStringLiteral("T:\\da.txt"), "x");
    TEngineState state;
    state.Log.TestFlag = true;

    QCOMPARE(DFZustand(state, pfad), zustand);
    QCOMPARE(DFExists(state, pfad), zustand == PathState::Exists);
    QCOMPARE(DFFehlt(state, pfad), zustand == PathState::Missing);
    QCOMPARE(logEnthaelt(state, QStringLiteral("; DFExists: ") + pfad),
             zustand == PathState::Unknown);
}

void TstDateihilfen::delTree_data() {
    QTest::addColumn<QString>("ordner"); // below a fresh folder; "" is the fresh folder
    QTest::addColumn<bool>("erwartet");
    QTest::addColumn<QString>("grund");

    QTest::newRow("Ordner mit Inhalt") << "baum" << true << "";
    QTest::newRow("Programmordner")
        << "prog\\sicherhof" << false << "ist der Programmordner oder enthält ihn";
    QTest::newRow("über dem Programmordner")
        << "prog" << false << "ist der Programmordner oder enthält ihn";
    QTest::newRow("Benutzerordner")
        << "home\\nutzer" << false << "ist der Benutzerordner oder enthält ihn";
    QTest::newRow("über dem Benutzerordner")
        << "home" << false << "ist der Benutzerordner oder enthält ihn";
    QTest::newRow("über beiden") << "" << false << "ist der Programmordner oder enthält ihn";
    QTest::newRow("Laufwerk") << "\\" << false << "ist ein Laufwerk";
    QTest::newRow("Laufwerk ohne Backslash") << ":" << false << "ist ein Laufwerk";
    QTest::newRow("fehlt") << "gibtsnicht" << false << "";
}

void TstDateihilfen::delTree() {
    QFETCH(QString, ordner);
    QFETCH(bool, erwartet);
    QFETCH(QString, grund);

    const QString basis = frischerOrdner();
    for (const char* datei :
         {"\\baum\\a\\x.txt", "\\prog\\sicherhof\\Sicherhof.ini", "\\home\\nutzer\\brief.txt"})
        drives_->writeFile(basis + QString::fromLatin1(datei), "x");
    const QByteArray homeVorher = qgetenv("HOME");
    qputenv("HOME", platform::toHostPath(basis + QStringLiteral("\\home\\nutzer")).toUtf8());
    TEngineState state;
    state.Einstellungen.PapierkorbOption = false;
    state.MyDir = basis + QStringLiteral("\\prog\\sicherhof\\");

    QString pfad = basis + u'\\' + ordner;
    if (ordner.isEmpty())
        pfad = basis;
    else if (ordner == QLatin1String("\\"))
        pfad = QStringLiteral("T:\\");
    else if (ordner == QLatin1String(":"))
        pfad = QStringLiteral("T:");
    const bool ok = DelTree(state, pfad);
    qputenv("HOME", homeVorher);

    QCOMPARE(ok, erwartet);
    if (!grund.isEmpty())
        QVERIFY2(
            logEnthaelt(state, QStringLiteral("DelTree verweigert: \"") + pfad + "\" " + grund),
            qPrintable(state.Log.Sitzungslog.join('\n')));
    const QString host = platform::toHostPath(pfad);
    if (erwartet)
        QVERIFY(!vorhanden(host));
    // Whatever was refused or failed, the protected files are all still there.
    QVERIFY(QFileInfo::exists(platform::toHostPath(basis + "\\prog\\sicherhof\\Sicherhof.ini")));
    QVERIFY(QFileInfo::exists(platform::toHostPath(basis + "\\home\\nutzer\\brief.txt")));
}

void TstDateihilfen::delTreeFolgtKeinerVerknuepfung() {
    const QString basis = frischerOrdner();
    const QString ziel = drives_->writeFile(basis + "\\ziel\\bleibt.txt", "x");
    const QString baum = platform::toHostPath(basis + "\\baum");
    QDir().mkpath(baum);
    QVERIFY(QFile::link(QFileInfo(ziel).path(), baum + "/verweis"));
    QVERIFY(QFile::link(QFileInfo(ziel).path(), platform::toHostPath(basis + "\\verweis")));
    TEngineState state;
    state.Einstellungen.PapierkorbOption = false;

    QVERIFY(DelTree(state, basis + "\\baum"));
    QVERIFY(!vorhanden(baum));
    QVERIFY(DelTree(state, basis + "\\verweis"));
    QVERIFY(!vorhanden(platform::toHostPath(basis + "\\verweis")));
    QVERIFY(QFileInfo::exists(ziel));
}

void TstDateihilfen::delTreeVerweigertEinhaengepunkt() {
    struct stat wurzel {
    }, proc{};
    if (::lstat("/", &wurzel) != 0 || ::lstat("/proc", &proc) != 0 || wurzel.st_dev == proc.st_dev)
        QSKIP("/proc ist hier kein eigener Einhängepunkt");
    // A drive over the whole host; deleting in /proc could not harm anything anyway.
    TestDrives drives;
    drives.addEntry(QStringLiteral("W=/"));
    drives.apply();
    TEngineState state;
    state.Einstellungen.PapierkorbOption = false;

    QVERIFY(!DelTree(state, QStringLiteral("W:\\proc")));
    QVERIFY(logEnthaelt(state,
                        QStringLiteral("DelTree verweigert: \"W:\\proc\" ist ein Einhängepunkt")));
    QVERIFY(!DelTree(state, QStringLiteral("W:\\")));
}

void TstDateihilfen::delTreeEx() {
    TEngineState state;
    state.Einstellungen.PapierkorbOption = false;
    const QString basis = frischerOrdner();
    drives_->writeFile(basis + "\\weg\\a.txt", "x");

    QVERIFY(DelTreeEx(state, basis + "\\weg"));
    QVERIFY(!vorhanden(platform::toHostPath(basis + "\\weg")));
    QVERIFY(DelTreeEx(state, basis + "\\weg"));            // already gone
    QVERIFY(!DelTreeEx(state, QStringLiteral("M:\\weg"))); // cannot tell
}

void TstDateihilfen::volumesUndLaufwerke_data() {
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("volume");

    QTest::newRow("Bezeichnung") << "F:\\Daten\\x.txt"
                                 << "STICK";
    QTest::newRow("ohne Bezeichnung") << "T:\\a"
                                      << "";
    QTest::newRow("Laufwerk fehlt") << "M:\\a"
                                    << "";
    QTest::newRow("Netzpfad tief") << "\\\\srv\\share\\a\\b\\c\\d"
                                   << "\\\\srv\\share";
    QTest::newRow("Netzpfad flach") << "\\\\srv\\share\\"
                                    << "\\\\srv\\share";
    QTest::newRow("leer") << ""
                          << "";
}

void TstDateihilfen::volumesUndLaufwerke() {
    QFETCH(QString, pfad);
    QFETCH(QString, volume);
    TEngineState state;
    QCOMPARE(VolumeNameFunction(state, pfad), volume);
    QVERIFY(state.Log.Sitzungslog.last().endsWith(QStringLiteral("Nach VolumeNameFunction")));
}

void TstDateihilfen::laufwerksarten() {
    QCOMPARE(FLaufwerkArt(u'F'), int(platform::DRIVE_REMOVABLE));
    QCOMPARE(FLaufwerkArt(u't'), int(platform::DRIVE_FIXED));
    QCOMPARE(FLaufwerkArt(u'M'), int(platform::DRIVE_NO_ROOT_DIR));
    QCOMPARE(FLaufwerkArt(u'Q'), int(platform::DRIVE_NO_ROOT_DIR));
}

void TstDateihilfen::pfadZuLang() {
    TEngineState state;
    const QString grenze = QStringLiteral("C:\\") + QString(kMaxPfadlaenge - 3, u'a');
    QVERIFY(!PfadZuLang(state, grenze));
    QVERIFY(PfadZuLang(state, grenze + u'a'));
    QVERIFY(logEnthaelt(state, QStringLiteral("Länge: 261; maximal zulässig: 260 Zeichen")));
}

void TstDateihilfen::unzulaessigeZeichen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("erwartet");
    for (const QChar c : QStringLiteral("*?|/:\"<>\\"))
        QTest::newRow(qPrintable(QString(c))) << QStringLiteral("ab") + c + u'c' << true;
    QTest::newRow("erlaubt") << "Woche 12 (ä-ß).txt" << false;
    QTest::newRow("leer") << "" << false;
}

void TstDateihilfen::unzulaessigeZeichen() {
    QFETCH(QString, text);
    QFETCH(bool, erwartet);
    QCOMPARE(ContainsIllegalChar(text), erwartet);
}

void TstDateihilfen::datumUndGroesse() {
    const QString pfad = frischerOrdner() + QStringLiteral("\\datiert.txt");
    drives_->writeFile(pfad, "12345");
    const QDateTime erstellt(QDate(2020, 2, 29), QTime(23, 30, 1), Qt::UTC);
    const QDateTime geschrieben(QDate(2021, 12, 31), QTime(8, 0, 2), Qt::UTC);
    QVERIFY(platform::setFileTimes(pfad, erstellt, QDateTime(), geschrieben));
    TEngineState state;
    ScriptedDialogPort port;
    ScopedDialogPort scoped(&port);

    QCOMPARE(DateiDatum(state, pfad), geschrieben.toLocalTime());
    QCOMPARE(DateiDatum(state, pfad).timeSpec(), Qt::LocalTime);
    QCOMPARE(DateiDatumEx(state, pfad), erstellt.toLocalTime());
    QCOMPARE(DateiDatumString(state, pfad),
             geschrieben.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    QCOMPARE(FilesizeEx(state, pfad), qint64(5));
    QVERIFY(!state.ErrorFlag);
    QVERIFY(port.questions.isEmpty());

    QVERIFY(!DateiDatum(state, QStringLiteral("T:\\fehlt.txt")).isValid());
    QCOMPARE(port.texts(), QStringList{QStringLiteral("Fehler in THauptfenster.Dateidatum")});
    QCOMPARE(FilesizeEx(state, QStringLiteral("T:\\")), qint64(-1));
    QVERIFY(state.ErrorFlag);
}

void TstDateihilfen::fixDate_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<QString>("ziel"); // "" stands for a copy next to the source
    QTest::addColumn<bool>("uebernommen");
    QTest::addColumn<QString>("logzeile");

    QTest::newRow("Option an") << true << "" << true << "";
    QTest::newRow("Option aus") << false << "" << false << "";
    QTest::newRow("Blindziel") << true << "\\\\\\kopie.txt" << false << "";
    QTest::newRow("Ziel fehlt")
        << true << "T:\\fehlt.txt" << false
        << "RestoreCreationDate: Destination File \"T:\\fehlt.txt\" not found";
}

void TstDateihilfen::fixDate() {
    QFETCH(bool, option);
    QFETCH(QString, ziel);
    QFETCH(bool, uebernommen);
    QFETCH(QString, logzeile);

    const QString ordner = frischerOrdner();
    const QString quelle = ordner + QStringLiteral("\\quelle.txt");
    drives_->writeFile(quelle, "q");
    const QDateTime erstellt(QDate(2019, 5, 6), QTime(7, 8, 9), Qt::UTC);
    QVERIFY(platform::setFileTimes(quelle, erstellt, QDateTime(), QDateTime()));
    const QString kopie = ordner + QStringLiteral("\\kopie.txt");
    drives_->writeFile(kopie, "q");
    if (ziel.isEmpty())
        ziel = kopie;
    TEngineState state;
    state.Einstellungen.FixCreationDateOption = option;

    FixDate(state, quelle, ziel);
    platform::FileTimes t;
    QVERIFY(platform::getFileTimes(kopie, &t));
    QCOMPARE(t.creation == erstellt, uebernommen);
    if (!logzeile.isEmpty())
        QVERIFY(logEnthaelt(state, logzeile));
}

void TstDateihilfen::attributmasken() {
    TEngineState state;
    SysOptionSetzen(state, true);
    HiddenOptionSetzen(state, false);
    QVERIFY(state.Einstellungen.SysOption);
    QVERIFY(!state.Einstellungen.HiddenOption);
    QCOMPARE(state.Einstellungen.AttributesForDirs, 0x35);  // R, S, D, A
    QCOMPARE(state.Einstellungen.AttributesForFiles, 0x25); // R, S, A
    AttributmaskenGrundstellung(state);
    QCOMPARE(state.Einstellungen.AttributesForDirs, 51);
    QCOMPARE(state.Einstellungen.AttributesForFiles, 39);
}

QTEST_GUILESS_MAIN(TstDateihilfen)
#include "tst_dateihilfen.moc"
