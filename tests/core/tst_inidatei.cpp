#include "core/dsdname.h"
#include "core/einstellungen.h"
#include "core/enginestate.h"
#include "core/inidatei.h"
#include "core/ordner.h"
#include "core/programmversion.h"
#include "platform/textfiles.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

const QString kIni = QStringLiteral("T:\\IniFolder\\Sicherhof_tester_rechner.ini");

using Lesart = std::function<QVariant(const TEngineState&)>;

// The fields the tables below look at, by the key they are stored under.
const QMap<QString, Lesart>& felder() {
    static const QMap<QString, Lesart> f = {
        {"ServiceFlag",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.ServiceFlag); }},
        {"AuffrischOption",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.AuffrischOption); }},
        {"Betamodus", [](const TEngineState& s) { return QVariant(s.Einstellungen.Betamodus); }},
        {"Gemeinschaftsoption",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.GemeinschaftsOption); }},
        {"TestFlag", [](const TEngineState& s) { return QVariant(s.Log.TestFlag); }},
        {"PapierkorbOption",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.PapierkorbOption); }},
        {"EAOption", [](const TEngineState& s) { return QVariant(s.Einstellungen.EAOption); }},
        {"UnterordnerOption",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.UnterordnerOption); }},
        {"RepeaterSeconds",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.RepeaterSeconds); }},
        {"AttributesForDirs",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.AttributesForDirs); }},
        {"AttributesForFiles",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.AttributesForFiles); }},
        {"FehlerMaximum",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.FehlerMaximum); }},
        {"Delta", [](const TEngineState& s) { return QVariant(s.Einstellungen.Delta); }},
        {"MaxLogs", [](const TEngineState& s) { return QVariant(s.Log.MaxLogs); }},
        {"Wartezeit",
         [](const TEngineState& s) { return QVariant(int(s.Einstellungen.Wartezeit)); }},
        {"BeispielNummer",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.BeispielNummer); }},
        {"LogMindestWert", [](const TEngineState& s) { return QVariant(s.Log.LogMindestWertEff); }},
        {"IconByte", [](const TEngineState& s) { return QVariant(s.Einstellungen.IconByte); }},
        {"Trennzeichen",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.Trennzeichen); }},
        {"QuellErgaenzOption",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.QuellErgaenzOption); }},
        {"FortsetzenOption",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.FortsetzenOption); }},
        {"ArbeitsOrdnerName",
         [](const TEngineState& s) { return QVariant(s.Einstellungen.ArbeitsOrdnerName); }},
        {"SubScripts", [](const TEngineState& s) { return QVariant(s.Einstellungen.SubScripts); }},
        {"DsdZuletzt", [](const TEngineState& s) { return QVariant(s.Einstellungen.DsdZuletzt); }},
    };
    return f;
}

} // namespace

class TestIniDatei : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDrives> drives_;
    QString root_;
    QByteArray homeAlt_;

    void vorbereiten(TEngineState& state) {
        OrdnerBestimmen(state);
        state.Stammname = QStringLiteral("Sicherhof");
        state.StammnameEx = QStringLiteral("Sicherhof_tester");
        state.Maschinenname = QStringLiteral("rechner");
        // One fixed moment, so two writes of the same settings are the same bytes.
        state.Log.jetzt = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
    }

    void iniAnlegen(const QStringList& zeilen, const QString& datei = kIni) {
        platform::TextFileContent inhalt;
        inhalt.lines = zeilen;
        QVERIFY(drives_->writeFile(datei, platform::encodeText(inhalt)) != QString());
    }

    QStringList iniLesen() {
        platform::TextFileContent inhalt;
        if (!platform::readTextFile(kIni, &inhalt))
            return {QStringLiteral("<fehlt>")};
        return inhalt.lines;
    }

private Q_SLOTS:
    void init() {
        drives_ = std::make_unique<TestDrives>();
        root_ = drives_->add('T');
        drives_->apply();
        qputenv("SICHERHOF_HOME", root_.toUtf8());
    }
    void cleanup() {
        qunsetenv("SICHERHOF_HOME");
        drives_.reset();
    }

    // On/off keys are case sensitive in their value, not in their key.
    void readingRules_data() {
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QVariant>("wert");
        QTest::newRow("default-off needs exactly an")
            << QStringList{"ServiceFlag=An"} << "ServiceFlag" << QVariant(false);
        QTest::newRow("default-off an")
            << QStringList{"ServiceFlag=an"} << "ServiceFlag" << QVariant(true);
        QTest::newRow("key without regard to case")
            << QStringList{"serviceflag=an"} << "ServiceFlag" << QVariant(true);
        QTest::newRow("default-on needs exactly aus")
            << QStringList{"AuffrischOption=Aus"} << "AuffrischOption" << QVariant(true);
        QTest::newRow("default-on aus")
            << QStringList{"AuffrischOption=aus"} << "AuffrischOption" << QVariant(false);
        QTest::newRow("default-on missing") << QStringList{} << "AuffrischOption" << QVariant(true);
        QTest::newRow("beta mode never survives")
            << QStringList{"Betamodus=an"} << "Betamodus" << QVariant(false);
        QTest::newRow("shared areas")
            << QStringList{"GemeinschaftsOption=an"} << "Gemeinschaftsoption" << QVariant(true);
        QTest::newRow("log flag") << QStringList{"TestFlag=an"} << "TestFlag" << QVariant(true);
        QTest::newRow("box by stored name")
            << QStringList{"PapierkorbOption=aus"} << "PapierkorbOption" << QVariant(false);
        QTest::newRow("box by component name")
            << QStringList{"PapierkorbCheckbox=false", "PapierkorbOption=an"} << "PapierkorbOption"
            << QVariant(false);
        QTest::newRow("box true") << QStringList{"EAOption=true"} << "EAOption" << QVariant(true);
        QTest::newRow("option-code box")
            << QStringList{"UnterordnerOption=aus"} << "UnterordnerOption" << QVariant(false);
        QTest::newRow("repeater missing") << QStringList{} << "RepeaterSeconds" << QVariant(300);
        QTest::newRow("repeater no number")
            << QStringList{"RepeaterSeconds=abc"} << "RepeaterSeconds" << QVariant(50);
        QTest::newRow("repeater") << QStringList{"RepeaterSeconds=120"} << "RepeaterSeconds"
                                  << QVariant(120);
        QTest::newRow("mask in hex")
            << QStringList{"AttributesForDirs=$033"} << "AttributesForDirs" << QVariant(51);
        QTest::newRow("mask missing") << QStringList{} << "AttributesForFiles" << QVariant(39);
        QTest::newRow("integer with blank")
            << QStringList{"FehlerMaximum= 12"} << "FehlerMaximum" << QVariant(12);
        QTest::newRow("integer with tail")
            << QStringList{"FehlerMaximum=12x"} << "FehlerMaximum" << QVariant(6);
        QTest::newRow("delta no number") << QStringList{"Delta=zwei"} << "Delta" << QVariant(1);
        QTest::newRow("strict integer no number")
            << QStringList{"MaxLogs=viele"} << "MaxLogs" << QVariant(16);
        QTest::newRow("wait missing") << QStringList{} << "Wartezeit" << QVariant(500);
        QTest::newRow("wait") << QStringList{"Wartezeit=750"} << "Wartezeit" << QVariant(750);
        QTest::newRow("example no number")
            << QStringList{"BeispielNummer=x"} << "BeispielNummer" << QVariant(0);
        QTest::newRow("example missing keeps") << QStringList{} << "BeispielNummer" << QVariant(7);
        QTest::newRow("log threshold is effective")
            << QStringList{"LogMindestWert=20"} << "LogMindestWert" << QVariant(20);
        // Keys that are read but never written.
        QTest::newRow("icon") << QStringList{"IconByte=3"} << "IconByte" << QVariant(3);
        QTest::newRow("option-code box by component name")
            << QStringList{"QuellErgänzCheckbox=true"} << "QuellErgaenzOption" << QVariant(true);
        QTest::newRow("error policy box")
            << QStringList{"FortsetzenOption=an"} << "FortsetzenOption" << QVariant(true);
        QTest::newRow("area") << QStringList{"Arbeitsordnername=T:\\A\\"} << "ArbeitsOrdnerName"
                              << QVariant(QStringLiteral("T:\\A\\"));
        QTest::newRow("numbered keys with defaults")
            << QStringList{"SubScript01=eigen", "SubScript12=letzter"} << "SubScripts"
            << QVariant(QStringList{"2", "eigen", "Erase n:?\\", "Erase x:?\\", "", "", "", "", "",
                                    "", "", "", "letzter"});
        QTest::newRow("recent list ends with its last entry")
            << QStringList{"Dsd-01=a.dsd", "Dsd-03=c.dsd", "Dsd-12="} << "DsdZuletzt"
            << QVariant(QStringList{"a.dsd", "", "c.dsd"});
    }
    void readingRules() {
        QFETCH(QStringList, liste);
        QFETCH(QString, feld);
        QFETCH(QVariant, wert);
        TEngineState state;
        vorbereiten(state);
        state.Einstellungen.BeispielNummer = 7;
        EinstellungenLesen(state, liste, true);
        QCOMPARE(felder().value(feld)(state), wert);
    }

    // A number outside what the program can work with becomes the nearer end
    // of its key's range, with one log line; a number inside stays as it is.
    void clampedKeys_data() {
        QTest::addColumn<QStringList>("liste");
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QVariant>("wert");
        QTest::addColumn<QString>("logzeile"); // empty: no value was clamped
        const auto zeile = [](const char* name, const QString& eintrag, int wert,
                              const QString& log = {}) {
            QTest::newRow(name) << QStringList{eintrag} << eintrag.section(u'=', 0, 0)
                                << QVariant(wert) << log;
        };
        // A run would have waited eleven days before it ended.
        zeile("wait of days", "Wartezeit=999999999", 60000,
              "Wert 999999999 für \"Wartezeit\" außerhalb von 0 bis 60000. Benutze 60000.");
        zeile("wait of a minute", "Wartezeit=60000", 60000);
        // Every job was "Kein Auftrag": files changed within hours looked unchanged.
        zeile("delta beyond the job lines", "Delta=99999", 16,
              "Wert 99999 für \"Delta\" außerhalb von 0 bis 16. Benutze 16.");
        zeile("negative delta", "Delta=-3", 0,
              "Wert -3 für \"Delta\" außerhalb von 0 bis 16. Benutze 0.");
        zeile("delta 16", "Delta=16", 16);
        zeile("delta 0", "Delta=0", 0);
        zeile("error maximum", "FehlerMaximum=100000", 4096,
              "Wert 100000 für \"FehlerMaximum\" außerhalb von 0 bis 4096. Benutze 4096.");
        zeile("negative cycle", "RepeaterSeconds=-5", 0,
              "Wert -5 für \"RepeaterSeconds\" außerhalb von 0 bis 86400. Benutze 0.");
        zeile("mask beyond three digits", "AttributesForDirs=$FFFF", 0xFFF,
              "Wert $FFFF für \"AttributesForDirs\" außerhalb von $000 bis $FFF. Benutze $FFF.");
        zeile("no log files", "MaxLogs=0", 1,
              "Wert 0 für \"MaxLogs\" außerhalb von 1 bis 100. Benutze 1.");
        zeile("log threshold", "LogMindestWert=1000", 100,
              "Wert 1000 für \"LogMindestWert\" außerhalb von 1 bis 100. Benutze 100.");
        zeile("NUL as separator", "Trennzeichen=0", 1,
              "Wert 0 für \"Trennzeichen\" außerhalb von 1 bis 255. Benutze 1.");
        zeile("example number kept", "BeispielNummer=-1", 0,
              "Wert -1 für \"BeispielNummer\" außerhalb von 0 bis 9999. Benutze 0.");
    }
    void clampedKeys() {
        QFETCH(QStringList, liste);
        QFETCH(QString, feld);
        QFETCH(QVariant, wert);
        QFETCH(QString, logzeile);
        TEngineState state;
        vorbereiten(state);
        EinstellungenLesen(state, liste, true);
        QCOMPARE(felder().value(feld)(state), wert);
        int begrenzt = 0;
        for (const QString& z : state.Log.Sitzungslog)
            begrenzt += z.contains(QStringLiteral(" außerhalb von "));
        QCOMPARE(begrenzt, logzeile.isEmpty() ? 0 : 1);
        if (!logzeile.isEmpty())
            QVERIFY2(geloggt(state, logzeile), qPrintable(state.Log.Sitzungslog.join(u'\n')));
    }

    // Every number of the table has a range that holds its defaults.
    void everyNumberHasARange() {
        for (const TEinstellungsschluessel& k : Einstellungsschluessel()) {
            if (!IstZahlenart(k.Art))
                continue;
            const QByteArray name = QString::fromUtf16(k.Schluessel).toUtf8();
            QVERIFY2(k.Minimum < k.Maximum, name.constData());
            QVERIFY2(k.Vorgabe >= k.Minimum && k.Vorgabe <= k.Maximum, name.constData());
            if (k.Art == TEinstellungsart::ZahlMitErsatz ||
                k.Art == TEinstellungsart::ZahlBehalten)
                QVERIFY2(k.Ersatz >= k.Minimum && k.Ersatz <= k.Maximum, name.constData());
        }
    }

    void iniZahl_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("wert");
        QTest::newRow("decimal") << "51" << true << 51;
        QTest::newRow("dollar hex") << "$033" << true << 51;
        QTest::newRow("0x hex") << "0x1f" << true << 31;
        QTest::newRow("leading blanks and sign") << "  -3" << true << -3;
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("text") << "abc" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("dollar only") << "$" << false << 0;
        QTest::newRow("too large") << "2147483648" << false << 0;
    }
    void iniZahl() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, wert);
        int v = 0;
        QCOMPARE(IniZahl(text, &v), ok);
        if (ok)
            QCOMPARE(v, wert);
    }

    void namesAndCheckBoxes() {
        QCOMPARE(OptionenNameKonvertieren(QStringLiteral("PapierkorbCheckbox")),
                 QStringLiteral("PapierkorbOption"));
        QCOMPARE(OptionenNameKonvertieren(QStringLiteral("EACheckbox1")),
                 QStringLiteral("EAOption"));
        QCOMPARE(OptionenNameKonvertieren(QStringLiteral("Delta")), QStringLiteral("Delta"));

        TEngineState state;
        vorbereiten(state);
        // Missing boxes are logged only when an ini file was found, and the
        // option-code boxes not at all from the settings reader.
        EinstellungenLesen(state, {}, false);
        QVERIFY(!geloggt(state, QStringLiteral("Benutze Defaultwert False.")));
        EinstellungenLesen(state, {}, true);
        QVERIFY(geloggt(state, QStringLiteral("Name \"EAOption\" nicht in Liste gefunden. Benutze "
                                              "Defaultwert False.")));
        QVERIFY(geloggt(state, QStringLiteral("Name \"HilfeOption\" nicht in Liste gefunden. "
                                              "Benutze Defaultwert True.")));
        QVERIFY(
            !geloggt(state, QStringLiteral("Name \"UnterordnerOption\" nicht in Liste gefunden. "
                                           "Benutze Defaultwert True.")));
        // The Cockpit's import asks for them, except for the error policy.
        ListToOptions(state, {}, true);
        QVERIFY(geloggt(state, QStringLiteral("Name \"UnterordnerOption\" nicht in Liste gefunden. "
                                              "Benutze Defaultwert True.")));
        QVERIFY(!geloggt(state, QStringLiteral("Name \"AbbrechenOption\" nicht in Liste gefunden. "
                                               "Benutze Defaultwert False.")));

        state.Einstellungen.PapierkorbOption = false;
        SchalterLesen(state, QStringLiteral("PapierkorbCheckbox"), {"PapierkorbOption=An"}, true,
                      true);
        QVERIFY(!state.Einstellungen.PapierkorbOption);
        QVERIFY(state.ErrorFlag);
        QVERIFY(geloggt(state, QStringLiteral("Falscher Wert für \"PapierkorbOption\" in Liste")));
        SchalterLesen(state, QStringLiteral("GibtEsNichtCheckbox"), {}, true, true);
        QVERIFY(geloggt(state, QStringLiteral("No Checkbox")));

        QStringList geschrieben;
        SchalterSchreiben(state, QStringLiteral("PräzisCheckbox"), geschrieben);
        QCOMPARE(geschrieben, QStringList{QStringLiteral("PräzisOption=aus")});
    }

    void dsdnameErgaenzen_data() {
        QTest::addColumn<QString>("dsdFolder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("bare name") << "DsdFolder"
                                   << "Woche"
                                   << "T:\\DsdFolder\\Woche.dsd";
        QTest::newRow("blanks trimmed") << "DsdFolder"
                                        << "  Woche.dsd "
                                        << "T:\\DsdFolder\\Woche.dsd";
        QTest::newRow("no control file folder") << ""
                                                << "Woche"
                                                << "T:\\Woche.dsd";
        QTest::newRow("upper case extension") << "DsdFolder"
                                              << "C:\\x\\Woche.DSD"
                                              << "C:\\x\\Woche.DSD";
        QTest::newRow("first .dsd counts") << "DsdFolder"
                                           << "C:\\x\\Woche.dsd.alt"
                                           << "C:\\x\\Woche.dsd.alt.dsd";
        QTest::newRow("short name") << ""
                                    << "a"
                                    << "T:\\a.dsd";
    }
    void dsdnameErgaenzen() {
        QFETCH(QString, dsdFolder);
        QFETCH(QString, name);
        QFETCH(QString, ergebnis);
        TEngineState state;
        state.MyDir = QStringLiteral("T:\\");
        state.Einstellungen.DsdFolder = dsdFolder;
        DsdnameErgaenzen(state, name);
        QCOMPARE(name, ergebnis);
    }

    void dsdNameWriting_data() {
        QTest::addColumn<QString>("dsd");
        QTest::addColumn<QString>("alter");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("plain") << "T:\\Jobs\\Woche.dsd"
                               << ""
                               << "DsdName=T:\\Jobs\\Woche.dsd";
        QTest::newRow("quick mode, nothing before") << "T:\\Jobs\\automatisch.dsd"
                                                    << ""
                                                    << "DsdName=T:\\Jobs\\Sicherhof.dsd";
        QTest::newRow("quick mode, file before") << "T:\\Jobs\\Automatisch.dsd"
                                                 << "T:\\x\\Woche.dsd"
                                                 << "DsdName=T:\\x\\Woche.dsd";
        QTest::newRow("unsaved new file") << "T:\\Jobs\\Neu.dsd"
                                          << ""
                                          << "DsdName=";
        QTest::newRow("quick mode after new file") << "T:\\Jobs\\automatisch.dsd"
                                                   << "T:\\Jobs\\neu.dsd"
                                                   << "DsdName=";
    }
    void dsdNameWriting() {
        QFETCH(QString, dsd);
        QFETCH(QString, alter);
        QFETCH(QString, zeile);
        TEngineState state;
        vorbereiten(state);
        state.DsdName = dsd;
        state.AlterDsdName = alter;
        QStringList liste;
        EinstellungenSchreiben(state, liste);
        QCOMPARE(liste.filter(QRegularExpression(QStringLiteral("^DsdName="))), QStringList{zeile});
    }

    void startWithoutIniFile() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TEngineState state;
        vorbereiten(state);
        QVERIFY(IniDateiLesen(state));
        QVERIFY(state.Inibotschaft.isEmpty());
        QVERIFY(!state.IniFoundFlag);
        QCOMPARE(state.LogFolderEx, QStringLiteral("T:\\LogFolder"));
        QCOMPARE(state.DsdFolderEx, QStringLiteral("T:\\DsdFolder"));
        QCOMPARE(state.Einstellungen.DBFolder, state.CatFolderEx);
        QCOMPARE(state.Einstellungen.CsvFolder, state.MyDir);
        QCOMPARE(state.DsdName, QStringLiteral("T:\\DsdFolder\\Sicherhof.dsd"));
        QCOMPARE(state.Log.LogdateiVorname, QStringLiteral("T:\\LogFolder\\Sicherhof_tester-Log"));
        QCOMPARE(state.Einstellungen.Katalogdatei,
                 QStringLiteral("T:\\CatFolder\\Grundkatalog.shzip"));
        QCOMPARE(state.Einstellungen.SubScripts.mid(0, 5),
                 (QStringList{"2", "Erase m:?\\", "Erase n:?\\", "Erase x:?\\", ""}));
        QVERIFY(state.Einstellungen.Nachnamen.startsWith(QStringLiteral(".txt .doc ")));
        QVERIFY(geloggt(state, QStringLiteral("Keine Ini-Datei angetroffen")));
        const QString kopf =
            QStringLiteral("Sicherhof-Logdatei. Erzeugt: 05.03.2024 14:07:09/") + FileVersion();
        QVERIFY(geloggt(state, kopf));
        QVERIFY(geloggt(state, QString(kopf.size(), u'=')));
        QVERIFY(script.questions.isEmpty());
        // The empty file proves the folder writable; the program folders follow.
        QCOMPARE(iniLesen(), QStringList{});
        for (const char* ordner :
             {"LogFolder", "DsdFolder", "CatFolder", "SaverFolder", "DocFolder"})
            QVERIFY2(QFileInfo(root_ + u'/' + QLatin1String(ordner)).isDir(), ordner);
    }

    // Folders and the control file written as host paths are taken in their
    // Windows form; one on no drive stays as written (and leads nowhere).
    void hostpfadeInDerIniDatei() {
        iniAnlegen({"DsdName=" + root_ + "/Jobs/Woche.dsd",
                    "Arbeitsordnername=" + root_ + "/Arbeit/", "CsvFolder=" + root_ + "/csv",
                    "Testordnername=/nirgends/test/", "LogFolder=" + root_ + "/Protokolle"});
        TEngineState state;
        vorbereiten(state);
        QVERIFY(IniDateiLesen(state));
        QCOMPARE(state.DsdName, QStringLiteral("T:\\Jobs\\Woche.dsd"));
        QCOMPARE(state.Einstellungen.ArbeitsOrdnerName, QStringLiteral("T:\\Arbeit\\"));
        QCOMPARE(state.Einstellungen.CsvFolder, QStringLiteral("T:\\csv"));
        QCOMPARE(state.Einstellungen.TestOrdnerName, QStringLiteral("/nirgends/test/"));
        // A folder otherwise named inside the program folder may lie anywhere.
        QCOMPARE(state.LogFolderEx, QStringLiteral("T:\\Protokolle"));
        QCOMPARE(state.Log.LogdateiVorname, QStringLiteral("T:\\Protokolle\\Sicherhof_tester-Log"));
        QVERIFY(QFileInfo(root_ + QStringLiteral("/Protokolle")).isDir());
    }

    void startWithIniFile() {
        iniAnlegen({"DsdFolder=Steuerung", "ServiceFlag=an", "Arbeitsordnername=T:\\Arbeit\\",
                    "Fremd=bleibt beim Lesen"});
        TEngineState state;
        vorbereiten(state);
        QVERIFY(IniDateiLesen(state));
        QVERIFY(state.IniFoundFlag);
        QCOMPARE(state.DsdFolderEx, QStringLiteral("T:\\Steuerung"));
        QCOMPARE(state.DsdName, QStringLiteral("T:\\Steuerung\\Sicherhof.dsd"));
        QVERIFY(QFileInfo(root_ + QStringLiteral("/Steuerung")).isDir());
        QVERIFY(state.Einstellungen.ServiceFlag);
        QCOMPARE(state.Einstellungen.ArbeitsOrdnerName, QStringLiteral("T:\\Arbeit\\"));
        QVERIFY(geloggt(state, QStringLiteral("Ini-Datei eingelesen:")));
        QVERIFY(geloggt(state, QStringLiteral("| ServiceFlag=an")));
        // Read and written back unchanged at start.
        QCOMPARE(iniLesen().size(), 4);

        // At the end the area goes, its default comes back with the next start.
        QVERIFY(IniDateiSchreiben(state));
        const QStringList geschrieben = iniLesen();
        QVERIFY(geschrieben.contains(QStringLiteral("DsdFolder=Steuerung")));
        QVERIFY(geschrieben.contains(QStringLiteral("ServiceFlag=an")));
        QVERIFY(
            geschrieben.filter(QStringLiteral("Arbeitsordnername"), Qt::CaseInsensitive).isEmpty());
        QVERIFY(geschrieben.contains(QStringLiteral("LetzteNutzung=05.03.2024 14:07:09")));
        QVERIFY(std::is_sorted(geschrieben.begin(), geschrieben.end(),
                               [](const QString& a, const QString& b) {
                                   return a.compare(b, Qt::CaseInsensitive) < 0;
                               }));
        TEngineState danach;
        vorbereiten(danach);
        QVERIFY(IniDateiLesen(danach));
        QCOMPARE(danach.Einstellungen.ArbeitsOrdnerName, QStringLiteral("T:\\Arbeitsordner\\"));
    }

    void fallbackFileIsReadAndWrittenUnderMachineName() {
        iniAnlegen({"Delta=3"}, QStringLiteral("T:\\IniFolder\\Sicherhof_tester.ini"));
        TEngineState state;
        vorbereiten(state);
        QVERIFY(IniDateiLesen(state));
        QCOMPARE(state.Einstellungen.Delta, 3);
        QCOMPARE(iniLesen(), QStringList{"Delta=3"});
    }

    void resetWritesNothing() {
        iniAnlegen({"Delta=3"});
        TEngineState state;
        vorbereiten(state);
        state.KeinInidateiSchreiben = true;
        QVERIFY(IniDateiSchreiben(state));
        QCOMPARE(iniLesen(), QStringList{"Delta=3"});
    }

    // Every key the file keeps comes back as it was, the carried-along values
    // of later windows included; the masks keep their "$" form.
    void roundTripKeepsEveryValue() {
        TEngineState vorlage;
        vorbereiten(vorlage);
        QStringList vorgaben;
        EinstellungenSchreiben(vorlage, vorgaben);
        QStringList geaendert;
        for (const QString& z : vorgaben) {
            const QString key = z.section(u'=', 0, 0);
            const QString wert = z.section(u'=', 1);
            bool zahl = false;
            const int n = wert.toInt(&zahl);
            if (key == u"LetzteNutzung")
                continue;
            if (key == u"Betamodus")
                geaendert << z;
            else if (key == u"DsdName")
                geaendert << QStringLiteral("DsdName=T:\\Jobs\\Woche.dsd");
            else if (wert == u"an" || wert == u"aus")
                geaendert << key + (wert == u"an" ? QStringLiteral("=aus") : QStringLiteral("=an"));
            else if (wert.startsWith(u'$'))
                geaendert << key + QStringLiteral("=$1AB");
            else if (zahl)
                geaendert << key + u'=' + QString::number(n + 7);
            else
                geaendert << key + QStringLiteral("=Wert ") + key;
        }
        QVERIFY(geaendert.contains(QStringLiteral("Suche4_27=Wert Suche4_27")));
        QVERIFY(geaendert.contains(QStringLiteral("SichernOrdner=Wert SichernOrdner")));
        QVERIFY(geaendert.contains(QStringLiteral("AttributesForDirs=$1AB")));
        iniAnlegen(geaendert);

        TEngineState erster;
        vorbereiten(erster);
        QVERIFY(IniDateiLesen(erster));
        QCOMPARE(erster.Einstellungen.AttributesForDirs, 0x1AB);
        QVERIFY(IniDateiSchreiben(erster));
        QStringList einmal = iniLesen();
        QCOMPARE(einmal.filter(QRegularExpression(QStringLiteral("^LetzteNutzung="))).size(), 1);
        einmal.removeIf(
            [](const QString& z) { return z.startsWith(QStringLiteral("LetzteNutzung=")); });
        QCOMPARE(einmal, IniListeSortieren(geaendert));
    }

    // Whoever shows the settings takes them anew once a file was read; a
    // read that is refused while another runs changes nothing.
    void readingSignalsTheChange() {
        TEngineState state;
        vorbereiten(state);
        QSignalSpy geaendert(&state, &TEngineState::einstellungenChanged);
        EinstellungenLesen(state, {"Delta=4"}, true);
        QCOMPARE(geaendert.size(), 1);
        QCOMPARE(state.Einstellungen.Delta, 4);
        state.EinstellungenWerdenGelesen = true;
        EinstellungenLesen(state, {"Delta=5"}, true);
        QCOMPARE(geaendert.size(), 1);
        QCOMPARE(state.Einstellungen.Delta, 4);
    }

    // The writer writes exactly the keys the table marks as written, so the
    // table stays the one place that tells what the file holds.
    void tableNamesEveryWrittenKey() {
        TEngineState state;
        vorbereiten(state);
        QStringList liste;
        EinstellungenSchreiben(state, liste);
        QStringList geschrieben;
        for (const QString& z : liste)
            geschrieben << z.section(u'=', 0, 0);
        QStringList erwartet;
        QStringList nieGeschrieben;
        for (const TEinstellungsschluessel& k : Einstellungsschluessel()) {
            const QString key = QString::fromUtf16(k.Schluessel);
            QStringList keys;
            if (k.Art == TEinstellungsart::Liste || k.Art == TEinstellungsart::ZuletztListe)
                for (int i = k.Von; i <= k.Bis; ++i)
                    keys << key + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            else if (k.Art == TEinstellungsart::Suchfelder)
                for (int slot = 0; slot < 5; ++slot)
                    for (int feld = 1; feld <= 27; ++feld)
                        keys << QStringLiteral("Suche%1_%2")
                                    .arg(slot)
                                    .arg(feld, 2, 10, QLatin1Char('0'));
            else
                keys << key;
            (k.Geschrieben ? erwartet : nieGeschrieben) << keys;
        }
        QCOMPARE(geschrieben, erwartet);
        for (const QString& key : nieGeschrieben)
            QVERIFY2(!geschrieben.contains(key, Qt::CaseInsensitive), qPrintable(key));
    }

    void sortedWithoutExactDuplicates() {
        QCOMPARE(IniListeSortieren({"b=1", "A=2", "a=2", "B=1", "b=1", "Ab=0"}),
                 (QStringList{"A=2", "a=2", "Ab=0", "B=1", "b=1"}));
    }

    // A program folder on a drive that is not there: nothing can be written,
    // so the start ends before anything is touched.
    void notWritableMyDirEndsStart() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TestDrives fehlend;
        fehlend.addMissing('M');
        fehlend.apply();
        qputenv("SICHERHOF_HOME", fehlend.hostRoot('M').toUtf8());
        TEngineState state;
        vorbereiten(state);
        QCOMPARE(state.MyDir, QStringLiteral("M:\\"));
        QVERIFY(!IniDateiLesen(state));
        QCOMPARE(state.Inibotschaft, QStringLiteral("Kein Schreibrecht im Ordner \"M:\\\" -\r"
                                                    "Sicherhof muss abgebrochen werden."));
        QVERIFY(geloggt(state, QStringLiteral("Fehler beim Einlesen der Ini-Datei. Abbruch.")));
        QCOMPARE(script.texts(),
                 QStringList{QStringLiteral(
                     "Die Ini-Datei ist beschädigt.\r\nSicherhof wird abgebrochen.")});
        QVERIFY(!QFileInfo::exists(fehlend.hostRoot('M')));
    }

    // Windows-1252 stays the default; a file the user keeps in UTF-8 stays so.
    void umlautKeysInBothEncodings() {
        TEngineState state;
        vorbereiten(state);
        state.Einstellungen.PraezisOption = true;
        QVERIFY(IniDateiSchreiben(state));
        QFile f(root_ + QStringLiteral("/IniFolder/Sicherhof_tester_rechner.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("Pr\xE4zisOption=an\r\n"));
        f.close();

        QFile u(f.fileName());
        QVERIFY(u.open(QIODevice::WriteOnly));
        u.write(QStringLiteral("PräzisOption=an\r\n").toUtf8());
        u.close();
        TEngineState utf8;
        vorbereiten(utf8);
        QVERIFY(IniDateiLesen(utf8));
        QVERIFY(utf8.Einstellungen.PraezisOption);
        QVERIFY(IniDateiSchreiben(utf8));
        QVERIFY(u.open(QIODevice::ReadOnly));
        QVERIFY(u.readAll().contains(QStringLiteral("PräzisOption=an\r\n").toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestIniDatei)
#include "tst_inidatei.moc"
