#include "core/enginestate.h"
#include "joblang/jobzeilen.h"
#include "joblang/platzhalter.h"
#include "joblang/umschaltzeilen.h"
#include "support/testdrives.h"

#include <QDate>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

using enum TJobZeilenart;
using G = TJobZeileGueltigkeit;

namespace {

bool logEnthaelt(const TEngineState& state, const QString& text) {
    for (const QString& zeile : state.Log.Sitzungslog)
        if (zeile.endsWith(QStringLiteral(": ") + text) || zeile.trimmed().endsWith(text))
            return true;
    return false;
}

} // namespace

class TstJobzeilen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void klassifizieren_data();
    void klassifizieren();
    void klassifizierenProtokolliert();
    void gueltigkeit_data();
    void gueltigkeit();
    void einbeziehen_data();
    void einbeziehen();
    void hostpfade_data();
    void hostpfade();
    void jobslisteBereit_data();
    void jobslisteBereit();
    void ungueltigeZeileGemeldet();
    void grundEinmalProAenderung();
    void jobslisteEnthaelt();
    void platzhalterErsetzen_data();
    void platzhalterErsetzen();
    void adjustDate_data();
    void adjustDate();
};

void TstJobzeilen::klassifizieren_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<TJobZeilenart>("art");

    const struct {
        const char* zeile;
        TJobZeilenart art;
    } faelle[] = {
        {"irgendwas", zaUndefiniert},
        {"> d:\\ziel\\", zaUndefiniert}, // ">" as first character is no backup line
        {"c:\\quelle\\ >", zaUndefiniert},
        {"   ", zaLeer},
        {"abschnitt wochenende", zaAbschnitt},
        {"at montag", zaAbschnitt},
        {"abschnitt for me", zaAbschnitt},
        {"abschnittsende", zaAbschnittsende},
        {"abschnitte ignorieren", zaIgnorieranweisung},
        {"delete c:\\tmp\\", zaDeleteJob},
        {"del c:\\tmp\\", zaDeleteJob},
        {"erase c:\\tmp\\", zaEraseJob},
        {"era c:\\tmp\\", zaEraseJob},
        {"einbeziehen teil2.txt", zaInclude},
        {"geschützt", zaDirective},
        {"gesperrt", zaDirective},
        {"for :v=a,b", zaForLine},
        {"for :var=a", zaForLine},
        {"forend", zaForEndLine},
        {":v1 = c:\\daten\\", zaSetVarName},
        {":var3=x", zaSetVarName},
        {":v=a>b", zaSetVarName}, // assignments before backup lines
        {":v=", zaUndefiniert},
        {":ar=d:\\arbeit\\", zaSetBereichName},
        {":demobereich=d:\\demo\\", zaSetBereichName},
        {"rn tb", zaRenew},
        {"renew demobereich", zaRenew},
        {"   ; kommentar", zaKommentar},
        {"ue", zaUmschaltjob},
        {"zusammenführen", zaUmschaltjob},
        {"$883", zaUmschaltjob},
        {"$083 > d:\\x\\", zaUmschaltjob}, // "$" always switches
        {"vn 8:30", zaUmschaltjob},
        {"bis 31.12.2024", zaUmschaltjob},
        {"vonende", zaUmschaltjob},
        {"c:\\daten\\ > d:\\sich\\ ; täglich", zaSicherungsjob},
        {"start notepad.exe|datei.txt", zaMasterjob},
        {"start x > y", zaMasterjob}, // a program line even with ">"
        {"clear", zaClear},
        {"cl", zaClear},
        {"cx", zaClearEx},
        {"wl *.txt", zaWhitelist},
        {"bl *.tmp", zaBlacklist},
        {"pwl c:\\a\\", zaPWhiteList},
        {"pblacklist c:\\a\\", zaPBlacklist},
        {"cw", zaClearWhiteList},
        {"tw *.doc", zaToWhiteList},
        {"clear blacklist", zaClearBlacklist},
        {"tb *.bak", zaToBlacklist},
        {"clear pwhitelist", zaClearPWhiteList},
        {"tpw c:\\a\\", zaToPWhiteList},
        {"cpb", zaClearPBlackList},
        {"ptb c:\\a\\", zaToPBlackList},
        {"ssf", zaSetSolo},
        {"resetsoloflag", zaResetSolo},
        {"tc", zaTestcall},
        {"anfragen", zaFehleroption},
        {"fehlermaximum 5", zaFehlermaximum},
        {"sh", zaShowCommand},
        {"sf c:\\angabe\\", zaSpecFrom},
        {"si woche", zaSpecIs},
        {"fe", zaFestzielEin},
        {"festziel ausschalten", zaFestzielAus},
        {"sys ein", zaSysEin},
        {"sysoption ausschalten", zaSysAus},
        {"hidden ein", zaHiddenEin},
        {"hiddenoption ausschalten", zaHiddenAus},
        {"fo", zaFortsetzenzeile},
        {"delta 2", zaDeltaJob},
        {"nw ; wegen usb", zaNichtWarnen},
    };
    for (const auto& f : faelle)
        QTest::newRow(f.zeile) << QString::fromUtf8(f.zeile) << f.art;
}

void TstJobzeilen::klassifizieren() {
    QFETCH(QString, zeile);
    QFETCH(TJobZeilenart, art);
    TEngineState state;
    QCOMPARE(JobZeilenartName(FJobZeilenart(state, zeile)), JobZeilenartName(art));
}

void TstJobzeilen::klassifizierenProtokolliert() {
    TEngineState state;
    state.Log.SetLogLevel(2);
    QCOMPARE(FJobZeilenart(state, QStringLiteral("tc")), zaTestcall);
    const QStringList erwartet = {
        QStringLiteral("Vor FJobZeilenArt"), QStringLiteral("  Jobzeile: tc"),
        QStringLiteral("  Jobzeilenart: zaTestCall"), QStringLiteral("Nach FJobZeilenArt")};
    QCOMPARE(state.Log.Sitzungslog.size(), erwartet.size());
    for (int i = 0; i < erwartet.size(); ++i)
        QCOMPARE(state.Log.Sitzungslog[i].mid(10), erwartet[i]);

    state.Log.Sitzungslog.clear();
    state.Log.SetLogLevel(5);
    FJobZeilenart(state, QStringLiteral("nw"));
    QCOMPARE(state.Log.Sitzungslog.size(), 1);
    QVERIFY(state.Log.Sitzungslog[0].endsWith(QStringLiteral("Jobzeilenart: zaNichtWarnen")));
}

void TstJobzeilen::gueltigkeit_data() {
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<TJobZeileGueltigkeit>("erwartet");
    QTest::addColumn<QString>("logzeile");

    const auto zeile = [](const char* name, const QString& text, G g, const QString& log = {}) {
        QTest::newRow(name) << QStringList{text} << g << log;
    };
    zeile("leer", QString(), G::jzLeer);
    zeile("kommentar", QStringLiteral("   ; täglich"), G::jzKommentar);
    zeile("unbekannt", QStringLiteral("Quatsch"), G::jzUngueltig);
    zeile("sicherung mit kommentar", QStringLiteral("C:\\Daten\\ > D:\\Sich\\ ; täglich"),
          G::jzGueltig);
    zeile("netzwerkquelle", QStringLiteral("\\\\server\\teil\\ > d:\\ziel\\"), G::jzGueltig);
    zeile("ziel ohne backslash", QStringLiteral("c:\\daten\\ > d:\\sich"), G::jzUngueltig,
          QStringLiteral("Zielangabe \"d:\\sich\" endet nicht mit BackSlash"));
    zeile("zwei pfeile", QStringLiteral("c:\\a\\ > d:\\b\\ > e:\\c\\"), G::jzUngueltig);
    zeile("kleiner-zeichen", QStringLiteral("c:\\a<\\ > d:\\b\\"), G::jzUngueltig);
    zeile("senkrechter strich", QStringLiteral("c:\\a|b\\ > d:\\b\\"), G::jzUngueltig);
    zeile("quelle ohne laufwerk", QStringLiteral("x > d:\\ziel\\"), G::jzUngueltig);
    zeile("leere variable", QStringLiteral(":v: > d:\\ziel\\"), G::jzUngueltig);
    QTest::newRow("variable aus voriger zeile")
        << QStringList{QStringLiteral(":V=C:\\Daten\\"), QStringLiteral(":v:Briefe\\ > d:\\ziel\\")}
        << G::jzGueltig << QString();
    QTest::newRow("variable aus schleifenkopf")
        << QStringList{QStringLiteral("for :var2=c:\\a\\,c:\\b\\"),
                       QStringLiteral(":v2: > d:\\ziel\\")}
        << G::jzGueltig << QString(); // the head fills the variable before unrolling
    zeile("programm mit parameter", QStringLiteral("start notepad.exe|datei.txt"), G::jzGueltig);
    zeile("programm zwei striche", QStringLiteral("start a|b|c"), G::jzUngueltig);
    zeile("programm mit pfeil", QStringLiteral("start x > y"), G::jzUngueltig);
    zeile("fehlermaximum 4097", QStringLiteral("fehlermaximum 4097"), G::jzUngueltig);
    zeile("fehlermaximum 4096", QStringLiteral("Fehlermaximum 4096"), G::jzGueltig);
    zeile("fehlermaximum 0", QStringLiteral("fehlermaximum 0"), G::jzGueltig);
    zeile("fehlermaximum -1", QStringLiteral("fehlermaximum -1"), G::jzUngueltig);
    zeile("delta 17", QStringLiteral("delta 17"), G::jzUngueltig);
    zeile("delta 16", QStringLiteral("delta 16"), G::jzGueltig);
    zeile("delta 0", QStringLiteral("delta 0"), G::jzGueltig);
    zeile("delta ohne zahl", QStringLiteral("delta x"), G::jzUngueltig);
    zeile("delete", QStringLiteral("Delete C:\\Temp\\"), G::jzGueltig);
    zeile("schleifenkopf", QStringLiteral("for :v=a,b"), G::jzGueltig);
    zeile("schleifenkopf ohne wert", QStringLiteral("for :v="), G::jzUngueltig);
    zeile("schleifenende", QStringLiteral("ForEnd"), G::jzGueltig);
    zeile("abschnitt for me", QStringLiteral("Abschnitt for me"), G::jzGueltig);
    zeile("hexcode", QStringLiteral("$883"), G::jzGueltig);
    zeile("hexcode mit blanks", QStringLiteral("$ 1C 3 ; zusammenführen"), G::jzGueltig);
    zeile("kein hexcode", QStringLiteral("$xyz"), G::jzUngueltig);
    zeile("schlüsselwort", QStringLiteral("Unterordner ausschließen"), G::jzGueltig);
    zeile("kurzform", QStringLiteral("zf"), G::jzGueltig);
    zeile("zeitfenster uhrzeit", QStringLiteral("vn 8:30"), G::jzGueltig);
    zeile("zeitfenster jahr", QStringLiteral("bis 25"), G::jzGueltig);
    zeile("zeitfenster datum", QStringLiteral("von 01.02.2024 10:00"), G::jzGueltig);
    zeile("zeitfenster falsche uhrzeit", QStringLiteral("von 25:99"), G::jzUngueltig);
    zeile("zeitfenster wort", QStringLiteral("bs morgen"), G::jzUngueltig);
    zeile("zeitfenster ende", QStringLiteral("bisende"), G::jzGueltig);
    zeile("zeitfenster mit pfeil", QStringLiteral("von 8:30 > d:\\x\\"), G::jzUngueltig,
          QStringLiteral("UmschaltJobZeileGültigkeit: Falscher String \"von 8:30 > d:\\x\\\""));
    // A control character makes any line invalid, with the reason in the
    // log: a NUL cut the destination "D:\Z<NUL>\" short to "D:\Z\".
    zeile("nul im ziel", QStringLiteral("C:\\Q\\ > D:\\Z") + QChar(0) + QStringLiteral("\\"),
          G::jzUngueltig,
          QStringLiteral("Ungültige Jobzeile 1: Steuerzeichen 0x00 an Stelle 13 (Datei in UTF-16 "
                         "ohne Byte-Order-Mark oder keine Textdatei?)"));
    zeile("utf-16 ohne bom", QStringLiteral("T\0:\0\\\0Q\0\\\0 \0>\0 \0T\0:\0\\\0Z\0\\\0"),
          G::jzUngueltig,
          QStringLiteral("Ungültige Jobzeile 1: Steuerzeichen 0x00 an Stelle 2 "
                         "(Datei in UTF-16 ohne Byte-Order-Mark oder keine "
                         "Textdatei?)"));
    zeile("escape im kommentar", QStringLiteral("C:\\Q\\ > D:\\Z\\ ; \x1b[2J"), G::jzUngueltig,
          QStringLiteral("Ungültige Jobzeile 1: Steuerzeichen 0x1b an Stelle 17"));
    zeile("c1-steuerzeichen",
          QStringLiteral("C:\\Q") + QChar(0x81) + QStringLiteral("\\ > D:\\Z\\"), G::jzUngueltig,
          QStringLiteral("Ungültige Jobzeile 1: Steuerzeichen 0x81 an Stelle 5"));
    zeile("entf in einer variablen", QStringLiteral(":v=C:\\a\x7f\\"), G::jzUngueltig,
          QStringLiteral("Ungültige Jobzeile 1: Steuerzeichen 0x7f an Stelle 8"));
    // Lines of 10 MB, of the shapes whose judging could grow with the square
    // of the length (placeholders replaced one after the other, one long
    // path), are judged; how long that takes is measured by hand, not here.
    constexpr qsizetype kLang = 10 * 1024 * 1024;
    zeile("langer pfad",
          QStringLiteral("C:\\Q\\") + QString(kLang, u'a') + QStringLiteral("\\ > D:\\Z\\"),
          G::jzGueltig);
    QTest::newRow("lauter platzhalter")
        << QStringList{QStringLiteral(":v=X"), QStringLiteral("C:\\Q\\") +
                                                   QStringLiteral(":V:").repeated(kLang / 3) +
                                                   QStringLiteral("\\ > D:\\Z\\")}
        << G::jzGueltig << QString();
    zeile("langer kommentar", QStringLiteral("C:\\Q\\ > D:\\Z\\ ;") + QString(kLang, u'x'),
          G::jzGueltig);
    zeile("langes unbekanntes wort", QString(kLang, u'x'), G::jzUngueltig);
    zeile("lauter nul", QString(kLang, QChar(0)), G::jzUngueltig);
    zeile("tabulator", QStringLiteral("C:\\Q\\\t>\tD:\\Z\\"), G::jzGueltig);
}

void TstJobzeilen::gueltigkeit() {
    QFETCH(QStringList, liste);
    QFETCH(TJobZeileGueltigkeit, erwartet);
    QFETCH(QString, logzeile);
    TEngineState state;
    state.Jobsliste = liste;
    G g = G::jzLeer;
    for (int i = 0; i < liste.size(); ++i)
        g = FJobZeileStatus(state, i, false);
    QCOMPARE(int(g), int(erwartet));
    if (!logzeile.isEmpty())
        QVERIFY2(logEnthaelt(state, logzeile), qPrintable(state.Log.Sitzungslog.join(u'\n')));
    QVERIFY(state.Log.Meldungen.isEmpty());
}

void TstJobzeilen::einbeziehen_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<TJobZeileGueltigkeit>("erwartet");
    QTest::addColumn<QString>("logzeile");
    QTest::newRow("neben der steuerungsdatei")
        << QStringLiteral("einbeziehen teil2.txt") << G::jzGueltig << QString();
    QTest::newRow("in einem unterordner")
        << QStringLiteral("einbeziehen teile\\teil3.txt") << G::jzGueltig << QString();
    QTest::newRow("fehlt") << QStringLiteral("einbeziehen fehlt.txt") << G::jzUngueltig
                           << QStringLiteral("Inkludat T:\\sich\\fehlt.txt nicht gefunden");
    QTest::newRow("anderer ordner")
        << QStringLiteral("einbeziehen anders.txt") << G::jzUngueltig
        << QStringLiteral("Inkludat T:\\sich\\anders.txt nicht gefunden");
}

void TstJobzeilen::einbeziehen() {
    QFETCH(QString, zeile);
    QFETCH(TJobZeileGueltigkeit, erwartet);
    QFETCH(QString, logzeile);
    TestDrives d;
    d.add('T');
    d.apply();
    QVERIFY(!d.writeFile(QStringLiteral("T:\\sich\\Woche.dsd"), "").isEmpty());
    QVERIFY(!d.writeFile(QStringLiteral("T:\\sich\\teil2.txt"), "cl\r\n").isEmpty());
    QVERIFY(!d.writeFile(QStringLiteral("T:\\sich\\teile\\teil3.txt"), "cl\r\n").isEmpty());
    QVERIFY(!d.writeFile(QStringLiteral("T:\\anders.txt"), "cl\r\n").isEmpty());

    TEngineState state;
    state.DsdName = QStringLiteral("T:\\sich\\Woche.dsd");
    state.Jobsliste = {zeile};
    QCOMPARE(int(FJobZeileStatus(state, 0, false)), int(erwartet));
    if (!logzeile.isEmpty())
        QVERIFY2(logEnthaelt(state, logzeile), qPrintable(state.Log.Sitzungslog.join(u'\n')));
}

void TstJobzeilen::hostpfade_data() {
    // "@" stands for the host folder of T:, "#" for that of the nested drive S:.
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<QString>("windowsform"); // empty: kept as written
    QTest::addColumn<TJobZeileGueltigkeit>("erwartet");
    QTest::addColumn<QString>("logzeile");

    const auto fall = [](const char* name, const char* zeile, const char* windowsform, G g,
                         const char* log = "") {
        QTest::newRow(name) << QString::fromUtf8(zeile) << QString::fromUtf8(windowsform) << g
                            << QString::fromUtf8(log);
    };
    fall("sicherung", "@/Fotos/ > #/Fotos/", "T:\\Fotos\\ > S:\\Fotos\\", G::jzGueltig);
    fall("eingerückt, blanks, kommentar", "  @/Meine Fotos/ >  #/Fotos 2/ ; täglich",
         "  T:\\Meine Fotos\\ >  S:\\Fotos 2\\ ; täglich", G::jzGueltig);
    fall("gemischt", "@/a/*.jpg > S:\\b\\", "T:\\a\\*.jpg > S:\\b\\", G::jzGueltig);
    fall("ziel ist laufwerkswurzel", "@/a/ > #", "T:\\a\\ > S:\\", G::jzGueltig);
    fall("ziel ohne schrägstrich", "@/a/ > #/b", "T:\\a\\ > S:\\b", G::jzUngueltig,
         "Zielangabe \"S:\\b\" endet nicht mit BackSlash");
    fall("ziel auf keinem laufwerk", "@/a/ > /nirgends/b/", "", G::jzUngueltig,
         "Ziel \"/nirgends/b/\" liegt auf keinem Laufwerk der Laufwerkstabelle");
    fall("quelle auf keinem laufwerk", "/nirgends/a/ > #/b/", "", G::jzUngueltig,
         "Quelle \"/nirgends/a/\" liegt auf keinem Laufwerk der Laufwerkstabelle");
    fall("delete", "Delete #/alt/", "Delete S:\\alt\\", G::jzGueltig);
    fall("erase mit kommentar", "era @/tmp ; weg", "era T:\\tmp ; weg", G::jzGueltig);
    fall("delete auf keinem laufwerk", "del /nirgends/alt/", "", G::jzUngueltig,
         "Ordner \"/nirgends/alt/\" liegt auf keinem Laufwerk der Laufwerkstabelle");
    fall("einbeziehen", "einbeziehen @/teile/teil2.txt", "einbeziehen T:\\teile\\teil2.txt",
         G::jzGueltig);
    fall("einbeziehen auf keinem laufwerk", "einbeziehen /nirgends/t.txt", "", G::jzUngueltig,
         "Datei \"/nirgends/t.txt\" liegt auf keinem Laufwerk der Laufwerkstabelle");
    fall("programm mit parametern", "start @/bin/sichern.sh|/tmp/x ; y",
         "start T:\\bin\\sichern.sh|/tmp/x ; y", G::jzGueltig);
    fall("programm auf keinem laufwerk", "start /nirgends/p", "", G::jzUngueltig,
         "Programm \"/nirgends/p\" liegt auf keinem Laufwerk der Laufwerkstabelle");
    fall("windows-pfade bleiben", "T:\\a\\ > S:\\b\\", "", G::jzGueltig);
    fall("andere zeilen bleiben", "Unterordner ausschließen", "", G::jzGueltig);
}

void TstJobzeilen::hostpfade() {
    QFETCH(QString, zeile);
    QFETCH(QString, windowsform);
    QFETCH(TJobZeileGueltigkeit, erwartet);
    QFETCH(QString, logzeile);
    TestDrives d;
    const QString t = d.add('T');
    d.addEntry(QStringLiteral("S=") + t + QStringLiteral("/laufwerk-s"));
    d.apply();
    QVERIFY(QDir().mkpath(t + QStringLiteral("/laufwerk-s")));
    QVERIFY(!d.writeFile(QStringLiteral("T:\\teile\\teil2.txt"), "cl\r\n").isEmpty());
    const auto einsetzen = [&t](QString s) {
        return s.replace(u'@', t).replace(u'#', t + QStringLiteral("/laufwerk-s"));
    };
    zeile = einsetzen(zeile);

    const TJobzeileWindowsform form = JobzeileInWindowsform(zeile);
    QCOMPARE(form.zeile, windowsform.isEmpty() ? zeile : windowsform);
    QCOMPARE(!form.grund.isEmpty(), logzeile.contains(QStringLiteral("Laufwerkstabelle")));

    TEngineState state;
    state.DsdName = QStringLiteral("T:\\Woche.dsd");
    state.Jobsliste = {zeile};
    QCOMPARE(int(FJobZeileStatus(state, 0, false)), int(erwartet));
    QCOMPARE(state.Jobsliste, QStringList{zeile}); // the control file keeps what was written
    if (!logzeile.isEmpty())
        QVERIFY2(logEnthaelt(state, logzeile), qPrintable(state.Log.Sitzungslog.join(u'\n')));
}

void TstJobzeilen::jobslisteBereit_data() {
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<bool>("bereit");
    QTest::addColumn<int>("anzahl");
    QTest::newRow("leer") << QStringList{} << false << 0;
    QTest::newRow("nur kommentare")
        << QStringList{QStringLiteral("; eins"), QString(), QStringLiteral("; zwei")} << false << 0;
    QTest::newRow("gültig und unbekanntes wort")
        << QStringList{QStringLiteral("c:\\daten\\ > d:\\sich\\"), QStringLiteral("Quatsch")}
        << false << 1;
    QTest::newRow("gültig mit leerzeilen und kommentar")
        << QStringList{QStringLiteral("; Woche"), QStringLiteral("ue"), QString(),
                       QStringLiteral("c:\\daten\\ > d:\\sich\\")}
        << true << 2;
    QTest::newRow("variable gesetzt, dann benutzt")
        << QStringList{QStringLiteral(":v=c:\\daten\\"), QStringLiteral(":v: > d:\\sich\\")} << true
        << 2;
}

void TstJobzeilen::jobslisteBereit() {
    QFETCH(QStringList, liste);
    QFETCH(bool, bereit);
    QFETCH(int, anzahl);
    TEngineState state;
    state.Jobsliste = liste;
    state.Jobscount = -1;
    state.JobsListeBereitFlag = !bereit;
    QSignalSpy zaehler(&state, &TEngineState::jobscountChanged);

    QCOMPARE(FJobslisteBereit(state, false), bereit);
    QCOMPARE(state.JobsListeBereitFlag, bereit);
    QCOMPARE(state.Jobscount, anzahl);
    QCOMPARE(zaehler.size(), 1);
    QCOMPARE(zaehler.first().first().toInt(), anzahl);
    QVERIFY(!state.JobsChangeEventBlocked);
}

void TstJobzeilen::ungueltigeZeileGemeldet() {
    TEngineState state;
    state.Log.TestFlag = true;
    state.Jobsliste = {QStringLiteral("c:\\daten\\ > d:\\sich\\"),
                       QStringLiteral("  Quatsch Zeile ")};

    QVERIFY(!FJobslisteBereit(state, false));
    QVERIFY(state.Log.Meldungen.isEmpty());
    QVERIFY(
        logEnthaelt(state, QStringLiteral("FJobZeileStatus: Ungültige Jobzeile Quatsch Zeile")));

    // Checking again replaces the old complaint instead of piling it up.
    state.Log.ToMeldungen(QStringLiteral("Ungültige JobZeile 7: \"alt\""));
    QVERIFY(!FJobslisteBereit(state, true));
    QVERIFY(!FJobslisteBereit(state, true));
    QCOMPARE(state.Log.Meldungen,
             QStringList{QStringLiteral(" Ungültige JobZeile 2: \"Quatsch Zeile\"")});
}

// The editor judges the list on every keystroke and cursor move: a reason
// reaches the log when it is new for its line, and the text for the status
// line names it.
void TstJobzeilen::grundEinmalProAenderung() {
    TEngineState state;
    const QString grundSich = QStringLiteral("Zielangabe \"d:\\sich\" endet nicht mit BackSlash");
    const QString grundSi = QStringLiteral("Zielangabe \"d:\\si\" endet nicht mit BackSlash");
    const auto anzahl = [&state](const QString& grund) {
        return state.Log.Sitzungslog.filter(grund).size();
    };
    const auto bearbeiten = [&state](const QString& zeile2) {
        state.Jobsliste = {QStringLiteral("c:\\a\\ > d:\\b\\"), zeile2};
        FJobslisteBereit(state, false);
        FJobZeileStatus(state, 1, false); // the cursor's line, for the position text
    };

    bearbeiten(QStringLiteral("c:\\daten\\ > d:\\sich"));
    bearbeiten(QStringLiteral("c:\\daten\\ > d:\\sich"));
    QCOMPARE(anzahl(grundSich), 1);
    QCOMPARE(
        JobslisteFehlergrund(state),
        QStringLiteral("Ungültige Jobzeile 2: \"c:\\daten\\ > d:\\sich\" (%1)").arg(grundSich));

    bearbeiten(QStringLiteral("c:\\daten\\ > d:\\si")); // a new reason
    QCOMPARE(anzahl(grundSi), 1);
    bearbeiten(QStringLiteral("c:\\daten\\ > d:\\sich\\")); // mended
    QVERIFY(state.JobsListeBereitFlag);
    QVERIFY(state.JobzeilenGruende.isEmpty());
    bearbeiten(QStringLiteral("c:\\daten\\ > d:\\sich")); // broken again: told again
    QCOMPARE(anzahl(grundSich), 2);

    // A line without a rule of its own is named by its text alone.
    state.Jobsliste = {QStringLiteral("Quatsch")};
    QCOMPARE(JobslisteFehlergrund(state), QStringLiteral("Ungültige Jobzeile 1: \"Quatsch\""));
}

void TstJobzeilen::jobslisteEnthaelt() {
    TEngineState state;
    state.Jobsliste = {QStringLiteral("c:\\a\\ > d:\\b\\"),
                       QStringLiteral("  Einbeziehen Teil2.txt")};
    QVERIFY(JobslisteEnthaelt(state, QStringLiteral(" EINBEZIEHEN ")));
    QVERIFY(JobslisteEnthaelt(state, QStringLiteral("C:\\A\\")));
    QVERIFY(!JobslisteEnthaelt(state, QStringLiteral("for :v=")));
    QVERIFY(!JobslisteEnthaelt(state, QStringLiteral("teil2.txt")));
}

void TstJobzeilen::platzhalterErsetzen_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("ergebnis");
    QTest::newRow("ohne platzhalter")
        << QStringLiteral("c:\\a\\ > d:\\b\\") << true << QStringLiteral("c:\\a\\ > d:\\b\\");
    QTest::newRow("beliebige schreibung") << QStringLiteral(":V:Briefe\\ > :Var1:") << true
                                          << QStringLiteral("c:\\daten\\Briefe\\ > d:\\ziel\\");
    QTest::newRow("wert mit eigenem platzhalter")
        << QStringLiteral(":v2:|:V2:") << true << QStringLiteral("x:v2:|x:v2:");
    QTest::newRow("leerer wert") << QStringLiteral(":v3: > d:\\b\\") << false
                                 << QStringLiteral(":v3: > d:\\b\\");
    QTest::newRow("zweiter wert leer")
        << QStringLiteral(":v: > :var3:") << false << QStringLiteral(":v: > :var3:");
}

void TstJobzeilen::platzhalterErsetzen() {
    QFETCH(QString, zeile);
    QFETCH(bool, ok);
    QFETCH(QString, ergebnis);
    TEngineState state;
    state.VarName = QStringLiteral("c:\\daten\\");
    state.VarName1 = QStringLiteral("d:\\ziel\\");
    state.VarName2 = QStringLiteral("x:v2:");
    QCOMPARE(PlatzhalterErsetzen(state, zeile), ok);
    QCOMPARE(zeile, ergebnis);
}

void TstJobzeilen::adjustDate_data() {
    QTest::addColumn<QString>("angabe");
    QTest::addColumn<bool>("neujahr");
    QTest::addColumn<QString>("ergebnis");
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    QTest::newRow("jahr als anfang")
        << QStringLiteral("25") << true << QStringLiteral("01.01.2025 00:00:00");
    QTest::newRow("jahr als ende")
        << QStringLiteral("80") << false << QStringLiteral("31.12.1980 23:59:59");
    QTest::newRow("uhrzeit als anfang") << QStringLiteral("7:5") << true << heute + " 7:5:00";
    QTest::newRow("uhrzeit als ende") << QStringLiteral("18:30") << false << heute + " 18:30:59";
    QTest::newRow("datum bleibt") << QStringLiteral("31.12.2024 10:00") << true
                                  << QStringLiteral("31.12.2024 10:00");
    QTest::newRow("jahr kein wort") << QStringLiteral("xy") << true << QStringLiteral("Error");
    QTest::newRow("uhrzeit zu groß") << QStringLiteral("25:99") << true << QStringLiteral("Error");
    QTest::newRow("kein datum") << QStringLiteral("31.13.2024") << false << QStringLiteral("Error");
    QTest::newRow("jahr einstellig") << "5" << true << "01.01.2005 00:00:00";
    QTest::newRow("jahr 70") << "70" << false << "31.12.2070 23:59:59";
    QTest::newRow("jahr 71") << "71" << true << "01.01.1971 00:00:00";
    QTest::newRow("leer") << "" << true << "Error";
    QTest::newRow("uhrzeit ohne minuten") << "8:" << true << "Error";
    QTest::newRow("uhrzeit mit sekunden") << "8:30:15" << true << "Error";
    QTest::newRow("datum ohne zeit") << " 1.2.2024 " << false << "1.2.2024";
}

void TstJobzeilen::adjustDate() {
    QFETCH(QString, angabe);
    QFETCH(bool, neujahr);
    QFETCH(QString, ergebnis);
    AdjustDate(angabe, neujahr);
    QCOMPARE(angabe, ergebnis);
}

QTEST_GUILESS_MAIN(TstJobzeilen)
#include "tst_jobzeilen.moc"
