#include "core/enginestate.h"
#include "joblang/einbeziehen.h"
#include "joblang/expansion.h"
#include "joblang/jobzeilen.h"
#include "joblang/schleifen.h"
#include "joblang/variablen.h"
#include "support/logpruefung.h"
#include "support/testdrives.h"

#include <QSignalSpy>
#include <QTest>

class TstExpansion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void schleifen_data();
    void schleifen();
    void einbeziehen_data();
    void einbeziehen();
    void expandierenUndZuruecknehmen();
    void bereichszuweisungen_data();
    void bereichszuweisungen();
    void zuweisungen_data();
    void zuweisungen();

private:
    std::unique_ptr<TestDrives> drives_;
};

// The control file T:\sich\Woche.dsd with include files beside it.
void TstExpansion::init() {
    drives_ = std::make_unique<TestDrives>();
    drives_->add('T');
    drives_->apply();
    const struct {
        const char* pfad;
        QByteArray inhalt;
    } dateien[] = {
        {"T:\\sich\\Woche.dsd", ""},
        {"T:\\sich\\teil.txt", "c:\\a\\ > d:\\a\\ ;; alte Zeile\r\n;; nur Kommentar\r\nue\r\n"},
        {"T:\\sich\\leer.txt", ""},
        {"T:\\sich\\weiter.txt", "einbeziehen teil.txt\r\n"},
        {"T:\\sich\\schleife.txt", "for :v=Briefe,Bilder\r\nc:\\:v:\\ > d:\\:v:\\\r\nforend\r\n"},
    };
    for (const auto& d : dateien)
        QVERIFY(!drives_->writeFile(QString::fromUtf8(d.pfad), d.inhalt).isEmpty());
}

void TstExpansion::cleanup() {
    drives_.reset();
}

void TstExpansion::schleifen_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("ergebnis");
    QTest::addColumn<QString>("meldung");
    const QString body = QStringLiteral("c:\\:v:\\ > d:\\x\\");
    QTest::newRow("zwei werte") << QStringList{"for :v=a,b", body, "forend"}
                                << QStringList{":var=a", body, ":var=b", body} << "";
    QTest::newRow("schreibung bleibt")
        << QStringList{"For :Var= Briefe , ALT", body, "ForEnd", "ue"}
        << QStringList{":var=Briefe", body, ":var=ALT", body, "ue"} << "";
    QTest::newRow("leere einträge") << QStringList{"for :v=a,, ,b,", body, "forend"}
                                    << QStringList{":var=a", body, ":var=b", body} << "";
    QTest::newRow("kommentar am kopf") << QStringList{"for :v=a,b ; zwei Ordner", body, "forend"}
                                       << QStringList{":var=a", body, ":var=b", body} << "";
    QTest::newRow("ohne forend") << QStringList{"st", "for :v=a", body}
                                 << QStringList{"st", ":var=a", body} << "";
    QTest::newRow("zweiter kopf beendet den ersten")
        << QStringList{"for :v=a", "x", "for :v=b", "y", "forend", "z"}
        << QStringList{":var=a", "x", ":var=b", "y", "z"} << "";
    QTest::newRow("forend ohne for")
        << QStringList{"ue", " forend", "ua"} << QStringList{"ue", "ua"}
        << "Error: ForEnd ohne For-Anweisung. Ignoriert";
    QTest::newRow("ohne schleife")
        << QStringList{"  ue", "", "; for :v=a"} << QStringList{"  ue", "", "; for :v=a"} << "";
}

void TstExpansion::schleifen() {
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, ergebnis);
    QFETCH(QString, meldung);
    TEngineState state;
    QCOMPARE(ForCommand(state, zeilen), ergebnis);
    if (meldung.isEmpty())
        QVERIFY(state.Log.Meldungen.isEmpty());
    else
        QCOMPARE(state.Log.Meldungen, QStringList{u' ' + meldung});
}

void TstExpansion::einbeziehen_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("ergebnis");
    QTest::addColumn<bool>("eingemischt");
    QTest::addColumn<QString>("logzeile");
    QTest::newRow("kommentare im inkludat")
        << QStringList{"st", "  Einbeziehen teil.txt ;; woche", "sp"}
        << QStringList{"st", "c:\\a\\ > d:\\a\\ ", "", "ue", "sp"} << true << "";
    QTest::newRow("nur eine ebene") << QStringList{"einbeziehen weiter.txt"}
                                    << QStringList{"einbeziehen teil.txt"} << true << "";
    QTest::newRow("leere datei") << QStringList{"st", "einbeziehen leer.txt"}
                                 << QStringList{"st", "einbeziehen leer.txt"} << false
                                 << "Datei \"T:\\sich\\leer.txt\" für Einbeziehen ist leer.";
    QTest::newRow("leere und volle datei")
        << QStringList{"einbeziehen leer.txt", "einbeziehen teil.txt"}
        << QStringList{"c:\\a\\ > d:\\a\\ ", "", "ue"} << true << "";
    // A missing file keeps its line, so judging the list reports it.
    QTest::newRow("fehlende datei")
        << QStringList{"einbeziehen fehlt.txt", "einbeziehen teil.txt"}
        << QStringList{"einbeziehen fehlt.txt", "c:\\a\\ > d:\\a\\ ", "", "ue"} << true
        << "Datei \"T:\\sich\\fehlt.txt\" für Einbeziehen nicht gefunden.";
}

void TstExpansion::einbeziehen() {
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, ergebnis);
    QFETCH(bool, eingemischt);
    QFETCH(QString, logzeile);
    TEngineState state;
    state.Log.TestFlag = true;
    state.DsdName = QStringLiteral("T:\\sich\\Woche.dsd");
    bool did = !eingemischt;
    QCOMPARE(IncludesEinmischen(state, zeilen, &did), ergebnis);
    QCOMPARE(did, eingemischt);
    QVERIFY(geloggt(state, QStringLiteral("Vor EinbeziehenSub")));
    QVERIFY(geloggt(state, eingemischt ? QStringLiteral("Nach EinbeziehenSub. DidFlag: True")
                                       : QStringLiteral("Nach EinbeziehenSub. DidFlag: False")));
    if (!logzeile.isEmpty())
        QVERIFY2(geloggt(state, logzeile), qPrintable(state.Log.Sitzungslog.join(u'\n')));
}

void TstExpansion::expandierenUndZuruecknehmen() {
    TEngineState state;
    state.DsdName = QStringLiteral("T:\\sich\\Woche.dsd");
    state.Einstellungen.ArbeitsOrdnerName = QStringLiteral("d:\\arbeit\\");
    const QStringList geschrieben = {
        QStringLiteral("  ; Woche"),
        QStringLiteral("  :v=:Ar:Post\\"),
        QStringLiteral("  :Var: > e:\\sich\\"),
        QStringLiteral("  :V: > e:\\sich\\"),
        QStringLiteral("  einbeziehen schleife.txt"),
        QStringLiteral("  :v3:x\\ > e:\\y\\"),
    };
    state.setJobsliste(geschrieben);
    QSignalSpy geaendert(&state, &TEngineState::jobslisteChanged);

    QVERIFY(JobslisteExpandieren(state));
    const QStringList erwartet = {
        QStringLiteral("  ; Woche"),
        QStringLiteral("  :v=d:\\arbeit\\Post\\"),
        QStringLiteral("  d:\\arbeit\\Post\\ > e:\\sich\\"),
        QStringLiteral("  :Ar:Post\\ > e:\\sich\\"),
        QStringLiteral(":var=Briefe"),
        QStringLiteral("c:\\Briefe\\ > d:\\Briefe\\"),
        QStringLiteral(":var=Bilder"),
        QStringLiteral("c:\\Bilder\\ > d:\\Bilder\\"),
        // No value for ":v3:": the line stays as written and is reported.
        QStringLiteral("  :v3:x\\ > e:\\y\\"),
    };
    QCOMPARE(state.Jobsliste, erwartet);
    QCOMPARE(state.DsdSave, geschrieben);
    QCOMPARE(geaendert.size(), 1);
    QVERIFY(!state.JobsChangeEventBlocked);
    QCOMPARE(state.Log.Meldungen,
             QStringList{QStringLiteral(" Ungültige JobZeile 9: \":v3:x\\ > e:\\y\\\"")});

    // Already expanded: nothing happens.
    QVERIFY(!JobslisteExpandieren(state));
    QCOMPARE(state.Jobsliste, erwartet);

    QVERIFY(JobslisteExpansionZuruecknehmen(state));
    QCOMPARE(state.Jobsliste, geschrieben);
    QVERIFY(state.DsdSave.isEmpty());
    QVERIFY(!state.JobsChangeEventBlocked);
    QVERIFY(!JobslisteExpansionZuruecknehmen(state));
    QCOMPARE(state.Jobsliste, geschrieben);
}

// Area assignments take effect for the lines below them, in line order with
// the variables, as when the list runs as written.
void TstExpansion::bereichszuweisungen_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("ergebnis");
    QTest::newRow("Bereich, dann Variable")
        << QStringList{":ar=C:\\arbeit\\", ":v=:Ar:post\\", ":Var: > D:\\V2\\"}
        << QStringList{":ar=C:\\arbeit\\", ":v=C:\\arbeit\\post\\",
                       "C:\\arbeit\\post\\ > D:\\V2\\"};
    QTest::newRow("davor der alte Bereich")
        << QStringList{":Ar:a\\ > D:\\x\\", " :ArbBereich = C:\\neu\\", ":ArbBereich:b\\ > D:\\x\\"}
        << QStringList{"H:\\Arbeitsordner\\a\\ > D:\\x\\", " :ArbBereich = C:\\neu\\",
                       "C:\\neu\\b\\ > D:\\x\\"};
    // The value as the pass gives it: its own placeholders replaced first.
    QTest::newRow("Wert mit Platzhalter")
        << QStringList{":sb=:Ar:sich\\", ":Sb:x\\ > D:\\x\\"}
        << QStringList{":sb=H:\\Arbeitsordner\\sich\\", "H:\\Arbeitsordner\\sich\\x\\ > D:\\x\\"};
    // The pass refuses a line whose token has no value: it sets no area.
    QTest::newRow("Platzhalter ohne Wert")
        << QStringList{":ab=:v3:x\\", ":Ab:y\\ > D:\\x\\"}
        << QStringList{":ab=:v3:x\\", "H:\\Ablageordner\\y\\ > D:\\x\\"};
}

void TstExpansion::bereichszuweisungen() {
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, ergebnis);
    TEngineState state;
    TEinstellungen& e = state.Einstellungen;
    e.ArbeitsOrdnerName = QStringLiteral("H:\\Arbeitsordner\\");
    e.AblageOrdnerName = QStringLiteral("H:\\Ablageordner\\");
    e.SichOrdnerName = QStringLiteral("H:\\Sicherungsordner\\");
    state.setJobsliste(zeilen);
    QVERIFY(JobslisteExpandieren(state));
    QCOMPARE(state.Jobsliste, ergebnis);
    // The pass sets the areas when it reaches their lines; the expansion
    // alone leaves them as they were.
    QCOMPARE(e.ArbeitsOrdnerName, QStringLiteral("H:\\Arbeitsordner\\"));
    QCOMPARE(e.AblageOrdnerName, QStringLiteral("H:\\Ablageordner\\"));
    QCOMPARE(e.SichOrdnerName, QStringLiteral("H:\\Sicherungsordner\\"));
}

void TstExpansion::zuweisungen_data() {
    QTest::addColumn<QString>("zeile");
    QTest::addColumn<bool>("variable");
    QTest::addColumn<bool>("bereich");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("wert");
    QTest::newRow(":v") << " :V = C:\\Daten\\ " << true << false << "VarName"
                        << "C:\\Daten\\";
    QTest::newRow(":var1") << ":var1=x" << true << false << "VarName1"
                           << "x";
    QTest::newRow(":v2") << ":v2=Ä b" << true << false << "VarName2"
                         << "Ä b";
    QTest::newRow(":var3") << ":VAR3=d:\\a=b\\" << true << false << "VarName3"
                           << "d:\\a=b\\";
    QTest::newRow(":v1 gross") << ":v1=Ziel7" << true << false << "VarName1"
                               << "Ziel7";
    QTest::newRow(":v gross") << ":v=C:\\Quelle\\" << true << false << "VarName"
                              << "C:\\Quelle\\";
    QTest::newRow(":ar") << ":Ar=d:\\arbeit" << false << true << "ArbeitsOrdnerName"
                         << "d:\\arbeit";
    QTest::newRow(":ablbereich") << ":ablbereich=e:\\ablage\\" << false << true
                                 << "AblageOrdnerName"
                                 << "e:\\ablage\\";
    QTest::newRow(":sb") << ":sb=f:\\s\\" << false << true << "SichOrdnerName"
                         << "f:\\s\\";
    QTest::newRow(":avbereich") << ":avbereich=g:\\" << false << true << "ArchivOrdnerName"
                                << "g:\\";
    QTest::newRow(":de") << ":de=h:\\demo\\" << false << true << "DemoFolderName"
                         << "h:\\demo\\";
    QTest::newRow("kein name") << ":x=y" << false << false << ""
                               << "";
    QTest::newRow("kein gleichheitszeichen") << ":v" << false << false << ""
                                             << "";
}

void TstExpansion::zuweisungen() {
    QFETCH(QString, zeile);
    QFETCH(bool, variable);
    QFETCH(bool, bereich);
    QFETCH(QString, feld);
    QFETCH(QString, wert);
    TEngineState state;
    state.Log.TestFlag = true;
    QCOMPARE(VariableSetzen(state, zeile), variable);
    QCOMPARE(BereichSetzen(state, zeile), bereich);
    const struct {
        const char* name;
        const QString& wert;
    } felder[] = {
        {"VarName", state.VarName},
        {"VarName1", state.VarName1},
        {"VarName2", state.VarName2},
        {"VarName3", state.VarName3},
        {"ArbeitsOrdnerName", state.Einstellungen.ArbeitsOrdnerName},
        {"AblageOrdnerName", state.Einstellungen.AblageOrdnerName},
        {"SichOrdnerName", state.Einstellungen.SichOrdnerName},
        {"ArchivOrdnerName", state.Einstellungen.ArchivOrdnerName},
        {"DemoFolderName", state.Einstellungen.DemoFolderName},
    };
    for (const auto& f : felder)
        QCOMPARE(f.wert, feld == QLatin1String(f.name) ? wert : QString());
    if (variable)
        QVERIFY(geloggt(state, QStringLiteral("Habe %1 auf %2 gesetzt.-")
                                   .arg(zeile.section(u'=', 0, 0).trimmed().toLower(), wert)));

    // Judging the list (the editor does it whenever its cursor moves, also
    // while a pass runs) works on a copy of its own: the values the pass
    // set stay as they are, letter case included.
    state.Jobsliste = {zeile, QStringLiteral("c:\\q\\ > d:\\z\\")};
    FJobslisteBereit(state, false);
    for (const auto& f : felder)
        QCOMPARE(f.wert, feld == QLatin1String(f.name) ? wert : QString());
}

QTEST_GUILESS_MAIN(TstExpansion)
#include "tst_expansion.moc"
