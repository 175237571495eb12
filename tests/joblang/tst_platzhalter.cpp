#include "core/enginestate.h"
#include "joblang/jobzeilen.h"
#include "joblang/platzhalter.h"
#include "joblang/volumesliste.h"
#include "platform/volumes.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QTest>

using Answer = platform::DialogPort::Answer;

namespace {

// Every field a token reads gets a value of its own (the short and long
// token of one field share it).
void felderFuellen(TEngineState& state) {
    int anzahl = 0;
    const TPlatzhalter* p = Platzhalter(&anzahl);
    for (int i = 0; i < anzahl; ++i) {
        QString& wert = p[i].wert(state);
        if (wert.isEmpty())
            wert = QStringLiteral("w%1\\").arg(i);
    }
}

} // namespace

class TstPlatzhalter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void jederPlatzhalter_data();
    void jederPlatzhalter();
    void reihenfolge_data();
    void reihenfolge();
    void datentraegernamen_data();
    void datentraegernamen();
    void volumesListeOk_data();
    void volumesListeOk();
    void driveNamErsetzen();
    void volumesListeVeraltet_data();
    void volumesListeVeraltet();
};

void TstPlatzhalter::jederPlatzhalter_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("klein");
    int anzahl = 0;
    const TPlatzhalter* p = Platzhalter(&anzahl);
    QCOMPARE(anzahl, 35);
    for (int i = 0; i < anzahl; ++i) {
        QTest::addRow("%s", p[i].token.toString().toUtf8().constData()) << i << false;
        QTest::addRow("%s klein", p[i].token.toString().toLower().toUtf8().constData())
            << i << true;
    }
}

void TstPlatzhalter::jederPlatzhalter() {
    QFETCH(int, index);
    QFETCH(bool, klein);
    int anzahl = 0;
    const TPlatzhalter& p = Platzhalter(&anzahl)[index];
    TEngineState state;
    felderFuellen(state);
    const QString token = klein ? p.token.toString().toLower() : p.token.toString();
    QString zeile = QStringLiteral("c:\\a\\%1b\\ > d:\\%1").arg(token);
    QVERIFY(PlatzhalterErsetzen(state, zeile));
    const QString& wert = p.wert(state);
    QCOMPARE(zeile, QStringLiteral("c:\\a\\%1b\\ > d:\\%1").arg(wert));

    // Without a value the line fails and stays as written.
    p.wert(state).clear();
    QString unveraendert = QStringLiteral("d:\\projekte\\%1 > e:\\archiv\\").arg(token);
    const QString vorher = unveraendert;
    QVERIFY(!PlatzhalterErsetzen(state, unveraendert));
    QCOMPARE(unveraendert, vorher);
}

void TstPlatzhalter::reihenfolge_data() {
    QTest::addColumn<QString>("var");
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("ergebnis");
    QTest::newRow("bereichstoken in jeder schreibung")
        << ""
        << ":ar:Briefe\\ > e:\\sich\\" << true << "d:\\arbeit\\Briefe\\ > e:\\sich\\";
    QTest::newRow("lange variable trifft kurzen bereich")
        << ":Ar:Post\\"
        << ":Var: > e:\\sich\\" << true << "d:\\arbeit\\Post\\ > e:\\sich\\";
    QTest::newRow("kurze variable lässt bereich stehen")
        << ":Ar:Post\\"
        << ":V: > e:\\sich\\" << true << ":Ar:Post\\ > e:\\sich\\";
    QTest::newRow("langer bereich in kurzer variable") << ":ArbBereich:x\\"
                                                       << ":v:" << true << ":ArbBereich:x\\";
    QTest::newRow("wert mit eigenem token") << "a:v:"
                                            << ":v:|:V:" << true << "a:v:|a:v:";
    QTest::newRow("mehrfach") << "x"
                              << ":v:\\:V:\\:var:" << true << "x\\x\\x";
    QTest::newRow("leere zeile") << ""
                                 << "" << true << "";
    // An empty variable would leave "d:\projekte\" as the source.
    QTest::newRow("leere variable")
        << ""
        << "D:\\Projekte\\:v:\\ > E:\\Archiv\\" << false << "D:\\Projekte\\:v:\\ > E:\\Archiv\\";
    QTest::newRow("leerer bereich nach variable")
        << ":Db:Bilder\\"
        << ":Var: > e:\\x\\" << false << ":Var: > e:\\x\\";
}

void TstPlatzhalter::reihenfolge() {
    QFETCH(QString, var);
    QFETCH(QString, zeile);
    QFETCH(bool, ok);
    QFETCH(QString, ergebnis);
    TEngineState state;
    state.Einstellungen.ArbeitsOrdnerName = QStringLiteral("d:\\arbeit\\");
    state.VarName = var;
    QCOMPARE(PlatzhalterErsetzen(state, zeile), ok);
    QCOMPARE(zeile, ergebnis);
}

void TstPlatzhalter::datentraegernamen_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("ergebnis");
    QTest::addColumn<QString>("logzeile");
    QTest::newRow("ziel") << "c:\\a\\ > \\\\\\SICHERUNG\\Woche\\" << true << "c:\\a\\ > s:\\Woche\\"
                          << "Drive Name: s:\\; VolumeName: SICHERUNG";
    QTest::newRow("andere schreibung")
        << "\\\\\\sicherung\\x\\ > \\\\\\Stick\\" << true << "s:\\x\\ > u:\\"
        << "";
    QTest::newRow("name am zeilenende") << "c:\\a\\ > \\\\\\STICK" << true << "c:\\a\\ > u:\\"
                                        << "";
    QTest::newRow("mit variable") << "c:\\:v:\\ > \\\\\\SICHERUNG\\:V:\\" << true
                                  << "c:\\Post\\ > s:\\Post\\"
                                  << "";
    QTest::newRow("unbekannt") << "c:\\a\\ > \\\\\\UNBEKANNT\\x\\" << false
                               << "c:\\a\\ > \\\\\\UNBEKANNT\\x\\"
                               << "Laufwerk für UNBEKANNT nicht gefunden";
    QTest::newRow("zweiter unbekannt")
        << "\\\\\\STICK\\ > \\\\\\WEG\\" << false << "\\\\\\STICK\\ > \\\\\\WEG\\"
        << "Einträge in VolumesListe: 2";
    QTest::newRow("fehlendes laufwerk")
        << "c:\\a\\ > \\\\\\FORT\\" << false << "c:\\a\\ > \\\\\\FORT\\"
        << "";
    QTest::newRow("abschnitt behält namen")
        << "Abschnitt \\\\\\UNBEKANNT\\" << true << "Abschnitt \\\\\\UNBEKANNT\\"
        << "";
    QTest::newRow("blindziel") << "c:\\a\\ > \\\\\\" << true << "c:\\a\\ > \\\\\\"
                               << "";
    QTest::newRow("netzwerkpfad") << "\\\\server\\teil\\ > d:\\x\\" << true
                                  << "\\\\server\\teil\\ > d:\\x\\"
                                  << "";
}

void TstPlatzhalter::datentraegernamen() {
    QFETCH(QString, zeile);
    QFETCH(bool, ok);
    QFETCH(QString, ergebnis);
    QFETCH(QString, logzeile);
    TestDrives d;
    d.add('S', QStringLiteral("SICHERUNG"));
    d.add('U', QStringLiteral("Stick"), QStringLiteral("FAT32"),
          QStringLiteral("wechselbar|ordner"));
    d.add('T'); // no label: not in the list
    d.addEntry(QStringLiteral("F=") + d.basePath() + QStringLiteral("/fehlt|FORT"));
    d.apply();

    TEngineState state;
    state.Log.SetLogLevel(6);
    state.VarName = QStringLiteral("Post");
    const bool mitNamen =
        zeile.contains(QStringLiteral("\\\\\\")) && !zeile.startsWith(QStringLiteral("Abschnitt"));
    QCOMPARE(PlatzhalterErsetzen(state, zeile), ok);
    QCOMPARE(zeile, ergebnis);
    // The list is filled on first need, with labelled drives that answer only.
    if (mitNamen)
        QCOMPARE(state.VolumesListe,
                 (QStringList{QStringLiteral("SICHERUNG=s:\\"), QStringLiteral("Stick=u:\\")}));
    if (!logzeile.isEmpty())
        QVERIFY2(geloggt(state, logzeile), qPrintable(state.Log.Sitzungslog.join(u'\n')));

    // A backup line with an unknown label is invalid.
    state.Jobsliste = {ergebnis};
    const bool gueltig = FJobZeileStatus(state, 0, false) == TJobZeileGueltigkeit::jzGueltig;
    if (!ok)
        QVERIFY(!gueltig);
}

void TstPlatzhalter::volumesListeVeraltet_data() {
    QTest::addColumn<QByteArray>("marke"); // label marker on G:; null: no medium
    QTest::addColumn<QString>("ergebnis");
    QTest::newRow("derselbe Stick") << QByteArray("STICK\n") << "g:\\Woche\\ > t:\\x\\";
    QTest::newRow("anderer Stick") << QByteArray("ANDERS\n") << "\\\\\\STICK\\Woche\\ > t:\\x\\";
    QTest::newRow("kein Stick") << QByteArray() << "\\\\\\STICK\\Woche\\ > t:\\x\\";
}

// A volume list filled before the medium was changed: a label stands for a
// drive only while the medium in it carries that label.
void TstPlatzhalter::volumesListeVeraltet() {
    QFETCH(QByteArray, marke);
    QFETCH(QString, ergebnis);
    TestDrives d;
    d.add('G', QStringLiteral("STICK"), {}, QStringLiteral("wechselbar"));
    d.add('T');
    d.apply();
    if (!marke.isNull())
        QVERIFY(
            !d.writeFile(QStringLiteral("G:\\") + QLatin1String(platform::kVolumeLabelFile), marke)
                 .isEmpty());
    TEngineState state;
    state.VolumesListe = {QStringLiteral("STICK=g:\\")};
    QString zeile = QStringLiteral("\\\\\\STICK\\Woche\\ > t:\\x\\");
    QCOMPARE(VolNamErsetzen(state, zeile), !marke.isNull() && marke.startsWith("STICK"));
    QCOMPARE(zeile, ergebnis);
}

void TstPlatzhalter::volumesListeOk_data() {
    QTest::addColumn<QStringList>("labels"); // drives T, U, V, ... in order
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("doppelt");
    QTest::newRow("verschieden") << QStringList{"A1", "B2", ""} << true << "";
    QTest::newRow("keine") << QStringList{"", ""} << true << "";
    QTest::newRow("gleich") << QStringList{"Backup", "Daten", "Backup"} << false << "Backup";
    // The lookup ignores the case, so these would be ambiguous too.
    QTest::newRow("gleich bis auf schreibung")
        << QStringList{"BACKUP", "backup"} << false << "backup";
}

void TstPlatzhalter::volumesListeOk() {
    QFETCH(QStringList, labels);
    QFETCH(bool, ok);
    QFETCH(QString, doppelt);
    TestDrives d;
    for (int i = 0; i < labels.size(); ++i)
        d.add(QChar(u'T' + i), labels[i]);
    d.apply();
    ScriptedDialogPort port;
    ScopedDialogPort installiert(&port);

    TEngineState state;
    state.VolumesListe = {QStringLiteral("ALT=z:\\")};
    QCOMPARE(FVolumesListeOk(state), ok);
    QCOMPARE(state.VolumesListe.size(), int(labels.size() - labels.count(QString())));
    if (ok) {
        QVERIFY(port.questions.isEmpty());
        return;
    }
    QCOMPARE(state.Log.Sitzungslog
                 .filter(QStringLiteral("Datenträgername mehrfach benutzt: ") + doppelt + u'=')
                 .size(),
             1);
    QVERIFY(geloggt(state, QStringLiteral("VolumesListe:")));
    QCOMPARE(port.questions.size(), 1);
    QCOMPARE(port.questions.first().caption, QStringLiteral("Achtung, Bedienfehler"));
    QCOMPARE(
        port.questions.first().text,
        QStringLiteral("Zwei oder mehr angeschlossene Speichermedien\r\ntragen den gleichen "
                       "Namen \"%1\".\r\n\r\nDas kann zu Mehrdeutigkeiten führen.\r\n\r\nBitte "
                       "entfernen Sie alle Datenträger mit diesem\r\nNamen vom System oder "
                       "benennen Sie sie um.")
            .arg(doppelt));

    // Unattended, the warning only goes to the log.
    state.Batchmode = true;
    QVERIFY(!FVolumesListeOk(state));
    QCOMPARE(port.questions.size(), 1);
}

void TstPlatzhalter::driveNamErsetzen() {
    TestDrives d;
    d.add('S', QStringLiteral("SICHERUNG"));
    d.add('T');
    d.apply();
    ScriptedDialogPort port;
    ScopedDialogPort installiert(&port);
    TEngineState state;
    VolumesListeFuellen(state);

    port.answer(Answer::Yes);
    QString zeile = QStringLiteral("S:\\Woche\\");
    DriveNamErsetzen(state, zeile);
    QCOMPARE(zeile, QStringLiteral("\\\\\\SICHERUNG\\Woche\\"));
    QCOMPARE(port.questions.last().text,
             QStringLiteral("Statt der Laufwerksbezeichnung s:\\\r\nden Datenträgernamen "
                            "\"SICHERUNG\"\r\nverwenden?\r\n"));

    port.answer(Answer::No);
    zeile = QStringLiteral("s:\\Woche\\");
    DriveNamErsetzen(state, zeile);
    QCOMPARE(zeile, QStringLiteral("s:\\Woche\\"));

    state.Log.SetLogLevel(6);
    zeile = QStringLiteral("t:\\x\\");
    DriveNamErsetzen(state, zeile);
    QCOMPARE(zeile, QStringLiteral("t:\\x\\"));
    QVERIFY(geloggt(state, QStringLiteral("Kein Datenträgername für t:\\ gefunden.")));
    QCOMPARE(port.questions.size(), 2);
}

QTEST_GUILESS_MAIN(TstPlatzhalter)
#include "tst_platzhalter.moc"
