#include "core/enginestate.h"
#include "engine/dauerbetrieb.h"
#include "engine/durchgang.h"
#include "engine/job.h"
#include "joblang/anfrage.h"
#include "joblang/jobzeilen.h"
#include "platform/fileattributes.h"
#include "platform/pathmapping.h"
#include "platform/textfiles.h"
#include "program/engineanbindung.h"
#include "support/katalogattrappe.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"
#include "support/testumgebung.h"

#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

using TZaehler = TEngineState::TZaehler;
using Answer = platform::DialogPort::Answer;

const QString kNeu = QStringLiteral("neu");

// The pass timer of continuous operation; nothing ticks it here.
class StillerTakt : public TTaktgeber {
public:
    void starten(int) override { an = true; }
    void anhalten() override { an = false; }
    bool aktiv() const override { return an; }
    bool an = false;
};

// Every folder below root, by its path relative to root: its mode bits and
// last write time.
QMap<QString, QPair<uint, qint64>> ordnerbild(const QString& root) {
    QMap<QString, QPair<uint, qint64>> bild;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        struct stat st {};
        if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
            continue;
        bild.insert(pfad.mid(root.size()),
                    {uint(st.st_mode & 07777),
                     qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000});
    }
    return bild;
}

} // namespace

// Whole passes over a small tree: T:\Q holds a.txt (newer than T:\Z\a.txt),
// sub\b.txt and "Q  Zwei"\d.txt; T:\Z holds a.txt, the orphan c.txt and the
// empty folder leer. T:\bin\args.sh writes its arguments to T:\out.txt.
class TstDurchgang : public QObject {
    Q_OBJECT

    std::unique_ptr<TestUmgebung> umgebung_;
    TestDrives* drives_ = nullptr; // the environment's
    ScriptedDialogPort port_;
    KatalogAttrappe katalog_; // outlives the state that points to it

    TEngineState& s() { return umgebung_->state(); }
    static QString host(const QString& pfad) { return platform::toHostPath(pfad); }
    void schreiben(const QString& pfad, const QByteArray& inhalt, const QDateTime& zeit = {}) {
        QVERIFY(!drives_->writeFile(pfad, inhalt).isEmpty());
        if (zeit.isValid()) {
            QFile f(host(pfad));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(zeit, QFileDevice::FileModificationTime));
        }
    }
    static QString lesen(const QString& pfad) {
        QFile f(host(pfad));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("?");
    }
    void durchgang(const QStringList& zeilen) {
        s().setJobsliste(zeilen);
        FJobslisteBereit(s(), false);
        Durchgang(s());
    }
    // One check: "path" exists, "!path" is missing, "path=text" has that
    // content, "log:text" a log line ends with it, "box:text" the message box
    // does, "erteilt:n" the Erteilt counter shows n, "geprüft:n" the Geprueft one.
    void pruefen(const QStringList& pruefungen) {
        for (const QString& p : pruefungen) {
            if (p.startsWith(QStringLiteral("erteilt:"))) {
                QCOMPARE(s().TZaehlerValue(TZaehler::Erteilt), p.mid(8).toLongLong());
            } else if (p.startsWith(QStringLiteral("geprüft:"))) {
                QCOMPARE(s().TZaehlerValue(TZaehler::Geprueft), p.mid(8).toLongLong());
            } else if (p.startsWith(QStringLiteral("log:"))) {
                QVERIFY2(geloggt(s(), p.mid(4)), qPrintable(p));
            } else if (p.startsWith(QStringLiteral("box:"))) {
                bool da = false;
                for (const QString& m : s().Log.Meldungen)
                    da = da || m.endsWith(p.mid(4));
                QVERIFY2(da, qPrintable(p + u'\n' + s().Log.Meldungen.join(u'\n')));
            } else if (p.startsWith(u'!')) {
                QVERIFY2(!QFileInfo::exists(host(p.mid(1))), qPrintable(p));
            } else if (p.contains(u'=')) {
                QCOMPARE(lesen(p.section(u'=', 0, 0)), p.section(u'=', 1));
            } else {
                QVERIFY2(QFileInfo::exists(host(p)), qPrintable(p));
            }
        }
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void durchgangLaeuft_data();
    void durchgangLaeuft();
    void stapelende_data();
    void stapelende();
    void zweiDurchgaengeBeginnenGleich();
    void unbeaufsichtigtWieStartknopf_data();
    void unbeaufsichtigtWieStartknopf();
    void uebergabeAnDauerbetrieb_data();
    void uebergabeAnDauerbetrieb();
    void logdateiAmEndeDesDurchgangs();
    void zusammenfassungUndListen();
    void kopierreste_data();
    void kopierreste();
    void ordnerbaum_data();
    void ordnerbaum();
};

void TstDurchgang::init() {
    port_.questions.clear();
    umgebung_ = std::make_unique<TestUmgebung>(
        TestUmgebung::Optionen{.laufwerke = QStringLiteral("TH"),
                               .myDir = QStringLiteral("H:\\Programm\\"),
                               .dialog = &port_});
    drives_ = &umgebung_->drives();
    const QDateTime alt(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
    schreiben(QStringLiteral("T:\\Q\\a.txt"), kNeu.toUtf8());
    schreiben(QStringLiteral("T:\\Q\\sub\\b.txt"), "b");
    schreiben(QStringLiteral("T:\\Q  Zwei\\d.txt"), "d");
    schreiben(QStringLiteral("T:\\Z\\a.txt"), "alt", alt);
    schreiben(QStringLiteral("T:\\Z\\c.txt"), "c", alt);
    QVERIFY(QDir().mkpath(host(QStringLiteral("T:\\Z\\leer"))));
    schreiben(QStringLiteral("T:\\bin\\args.sh"),
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > ../out.txt\n");
    QFile::setPermissions(host(QStringLiteral("T:\\bin\\args.sh")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EngineAnbinden(s());
    s().Einstellungen.PapierkorbOption = false;
    s().Log.TestFlag = true;
    s().Einstellungen.FehlerMaximum = 1000;
    FehlerreaktionSetzen(s(), TFehlerreaktion::Fortsetzen);
}

void TstDurchgang::cleanup() {
    drives_ = nullptr;
    katalog_ = KatalogAttrappe(); // its functions may point into the test
    umgebung_.reset();
    QCOMPARE(port_.pendingAnswers(), 0);
}

void TstDurchgang::durchgangLaeuft_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QList<int>>("antworten"); // Answer values, in the order asked
    QTest::addColumn<int>("fehlgeschlagen");
    QTest::addColumn<QStringList>("pruefungen");

    const QString job = QStringLiteral("T:\\Q\\ > T:\\Z\\");
    const int ja = int(Answer::Yes);
    const int nein = int(Answer::No);
    const int abbruch = int(Answer::Cancel);

    QTest::newRow("standard") << QStringList{job} << QList<int>{} << 0
                              << QStringList{
                                     "T:\\Z\\a.txt=neu", "T:\\Z\\sub\\b.txt",
                                     "T:\\Z\\c.txt",     "T:\\Z\\leer",
                                     "T:\\Q\\a.txt",     "box:ohne Fehler ausgeführt. Aufträge: 3"};
    QTest::newRow("spiegeln") << QStringList{"spiegeln", job} << QList<int>{} << 0
                              << QStringList{"T:\\Z\\a.txt=neu", "!T:\\Z\\c.txt", "!T:\\Z\\leer",
                                             "T:\\Z"};
    QTest::newRow("abgleichen") << QStringList{"abgleichen", job} << QList<int>{} << 0
                                << QStringList{"T:\\Z\\a.txt=neu", "T:\\Q\\c.txt=c"};
    QTest::newRow("verlagern") << QStringList{"verlagern", job} << QList<int>{} << 0
                               << QStringList{"T:\\Z\\a.txt=neu", "!T:\\Q\\a.txt",
                                              "!T:\\Q\\sub\\b.txt", "T:\\Z\\sub\\b.txt"};
    QTest::newRow("sammeln") << QStringList{"sammeln", job} << QList<int>{} << 0
                             << QStringList{"T:\\Z\\a.txt=neu", "T:\\Z\\c.txt"};
    QTest::newRow("zusammenführen")
        << QStringList{"zusammenführen", job} << QList<int>{} << 0
        << QStringList{"T:\\Z\\b.txt=b", "!T:\\Z\\sub", "T:\\Z\\a.txt=neu"};
    QTest::newRow("zwei Blanks im Pfad bleiben")
        << QStringList{"T:\\Q  Zwei\\ > T:\\Z\\"} << QList<int>{} << 0
        << QStringList{"T:\\Z\\d.txt=d"};
    QTest::newRow("Umschaltung zwischen Jobs")
        << QStringList{"T:\\Q\\ > T:\\Z1\\", "unterordner ausschließen", "T:\\Q\\ > T:\\Z2\\"}
        << QList<int>{} << 0
        << QStringList{"T:\\Z1\\sub\\b.txt", "T:\\Z2\\a.txt", "!T:\\Z2\\sub",
                       "box:hat Umschaltung vorgenommen"};

    // Sections: a section line, a job, the section end, one more job.
    const QStringList abschnitt{"abschnitt Teil", job, "abschnittsende", "T:\\Q\\ > T:\\Z3\\"};
    QTest::newRow("Abschnitt ja") << abschnitt << QList<int>{ja} << 0
                                  << QStringList{"T:\\Z\\a.txt=neu", "T:\\Z3\\a.txt",
                                                 "log:Abschnitt Teil: Ausführkommando"};
    QTest::newRow("Abschnitt nein")
        << abschnitt << QList<int>{nein} << 0
        << QStringList{"T:\\Z\\a.txt=alt", "T:\\Z3\\a.txt", "box:übergangen",
                       "log:Abschnitt Teil: Übergehenkommando"};
    QTest::newRow("Abschnitt Abbruch")
        << abschnitt << QList<int>{abbruch} << 1
        << QStringList{"T:\\Z\\a.txt=alt", "!T:\\Z3", "log:Abschnitt Teil: Abbruchkommando"};
    QTest::newRow("Abschnitt vorhandener Ordner")
        << QStringList{"abschnitt T:\\Q", job} << QList<int>{} << 0
        << QStringList{"T:\\Z\\a.txt=neu"};
    QTest::newRow("Abschnitt fehlender Datenträger")
        << QStringList{"abschnitt \\\\\\FEHLT\\", job, "abschnittsende"} << QList<int>{} << 0
        << QStringList{"T:\\Z\\a.txt=alt", "box:hat Abschnitt ausgeschaltet"};
    QTest::newRow("abschnitte ignorieren")
        << QStringList{"abschnitte ignorieren", "abschnitt Teil", job} << QList<int>{} << 0
        << QStringList{"T:\\Z\\a.txt=neu", "box:hat Abschnittsanweisung ignoriert"};

    QTest::newRow("Programmzeile Argumente wörtlich")
        << QStringList{"start T:\\bin\\args.sh|a;b \"x y\" $(id) 'q' `id`"} << QList<int>{} << 0
        << QStringList{"T:\\out.txt=a;b\nx y\n$(id)\n'q'\n`id`\n", "box:ausgeführt"};
    QTest::newRow("Programm fehlt")
        << QStringList{"start T:\\bin\\fehlt.sh", job} << QList<int>{} << 1
        << QStringList{"log:Programmausführung nicht möglich: \"T:\\bin\\fehlt.sh\"",
                       "T:\\Z\\a.txt=neu", "box:abgebrochen oder fehlerhaft"};

    // Error policy and failures.
    const QString fehlt = QStringLiteral("T:\\Fehlt\\ > T:\\Z\\");
    QTest::newRow("fortsetzen") << QStringList{"fortsetzen", fehlt, job} << QList<int>{} << 1
                                << QStringList{
                                       "T:\\Z\\a.txt=neu",
                                       "log:Zeile 2: Ordner \"T:\\Fehlt\\\" nicht gefunden."};
    QTest::newRow("abbrechen") << QStringList{"abbrechen", fehlt, job} << QList<int>{} << 1
                               << QStringList{"T:\\Z\\a.txt=alt"};
    QTest::newRow("anfragen, weiter") << QStringList{"anfragen", fehlt, job} << QList<int>{nein}
                                      << 1 << QStringList{"T:\\Z\\a.txt=neu"};
    QTest::newRow("anfragen, Abbruch") << QStringList{"anfragen", fehlt, job} << QList<int>{ja} << 1
                                       << QStringList{"T:\\Z\\a.txt=alt"};
    QTest::newRow("Fehlermaximum")
        << QStringList{"fehlermaximum 1", fehlt, fehlt, job} << QList<int>{} << 2
        << QStringList{"T:\\Z\\a.txt=alt",
                       "log:Fehlermaximum 1 überschritten. Abbruch eingeleitet."};
    QTest::newRow("ungültige Zeile")
        << QStringList{"T:\\Q\\ > T:\\Z", job} << QList<int>{} << 1
        << QStringList{"T:\\Z\\a.txt=neu", "box:abgebrochen oder fehlerhaft",
                       "log:Ungültige Jobzeile 1: \"T:\\Q\\ > T:\\Z\""};
    QTest::newRow("Platzhalter ohne Wert") << QStringList{"T:\\Q\\ > T:\\Z\\:v1:\\"} << QList<int>{}
                                           << 1 << QStringList{"T:\\Z\\a.txt=alt", "!T:\\Z\\:v1:"};
    QTest::newRow("Ziel zu lang") << QStringList{QStringLiteral("T:\\Q\\ > T:\\") +
                                                 QString(260, u'x') + u'\\'}
                                  << QList<int>{} << 1
                                  << QStringList{"log:Zielangabe länger als 255 Zeichen."};
    QTest::newRow("Einzeldatei mit Abgleichen abgelehnt")
        << QStringList{"abgleichen", "T:\\Q\\a.txt > T:\\Z\\"} << QList<int>{} << 1
        << QStringList{"T:\\Z\\a.txt=alt",
                       "log:Gewählte Aktion nur mit Quelle Ordnername zulässig."};
    // Empty folders go only after a job that carried out its orders.
    QTest::newRow("Spiegeln, Quelle fehlt") << QStringList{"spiegeln", fehlt} << QList<int>{} << 1
                                            << QStringList{"T:\\Z\\leer", "T:\\Z\\c.txt"};
    QTest::newRow("Spiegeln, Zwischenstopp nein")
        << QStringList{"spiegeln", "zwischenstopp einschalten", job} << QList<int>{nein} << 1
        << QStringList{"T:\\Z\\leer", "T:\\Z\\c.txt", "T:\\Z\\a.txt=alt"};
    QTest::newRow("Zwischenstopp ja") << QStringList{"zwischenstopp einschalten", job}
                                      << QList<int>{ja} << 0 << QStringList{"T:\\Z\\a.txt=neu"};
    QTest::newRow("Zwischenstopp nein")
        << QStringList{"zwischenstopp einschalten", job, "T:\\Q\\ > T:\\Z3\\"} << QList<int>{nein}
        << 1
        << QStringList{"T:\\Z\\a.txt=alt", "!T:\\Z3",
                       "log:Nutzer verweigert Ausführungsgenehmigung", "erteilt:0"};
}

void TstDurchgang::durchgangLaeuft() {
    QFETCH(QStringList, zeilen);
    QFETCH(QList<int>, antworten);
    QFETCH(int, fehlgeschlagen);
    QFETCH(QStringList, pruefungen);
    for (int a : antworten)
        port_.answer(Answer(a));
    durchgang(zeilen);
    QCOMPARE(s().FehlgeschlageneJobs, fehlgeschlagen);
    pruefen(pruefungen);
    QCOMPARE(s().ProgrammStatus, TProgrammStatus::BereitStatus);
    QCOMPARE(s().LaufenderJob(), -1);
}

void TstDurchgang::stapelende_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<bool>("noStopp");
    QTest::addColumn<bool>("katalogVerliert"); // the catalog writes no copy's row
    QTest::addColumn<int>("status");           // -1: the program stays open
    QTest::addColumn<QStringList>("pruefungen");

    const QString job = QStringLiteral("T:\\Q\\ > T:\\Z\\");
    QTest::newRow("sauber") << QStringList{job} << false << false << 0
                            << QStringList{"T:\\Z\\a.txt=neu"};
    QTest::newRow("Job gescheitert")
        << QStringList{"T:\\Fehlt\\ > T:\\Z\\", job} << false << false << 3 << QStringList{};
    // The backup is right, but the catalog no longer tells what is on the
    // medium: named at the end, and no success.
    QTest::newRow("Katalogzeilen nicht geschrieben")
        << QStringList{job} << false << true << 3
        << QStringList{"T:\\Z\\a.txt=neu", "log:Katalog: 2 Zeilen nicht geschrieben"};
    // The closing lines name each failed job with its reason, and the jobs
    // the abort left out.
    QTest::newRow("Gründe je Job")
        << QStringList{"abbrechen", "T:\\Fehlt\\ > T:\\Z\\", "; Kommentar", job} << false << false
        << 3
        << QStringList{"log:Jobs mit Fehlern in diesem Durchgang:",
                       "log:Job 2: Zeile 2: Ordner \"T:\\Fehlt\\\" nicht gefunden.",
                       "log:Job 3: nicht ausgeführt, der Durchgang wurde abgebrochen"};
    QTest::newRow("Laufwerksprüfung gescheitert")
        << QStringList{"autocheck T FEHLT", job} << false << false << 3
        << QStringList{"T:\\Z\\a.txt=alt",
                       "log:AutoCheckFehler. Laufwerk T, VolumeName \"FEHLT\" nicht bereit.",
                       "log:Anwender bricht Programm ab."};
    QTest::newRow("Löschfrage unbeantwortet")
        << QStringList{"delete T:\\Z\\", job} << false << false << 3 << QStringList{"T:\\Z\\c.txt"};
    QTest::newRow("keine Jobs") << QStringList{"; nur ein Kommentar"} << false << false << 0
                                << QStringList{};
    QTest::newRow("NoStopp") << QStringList{job} << true << false << -1
                             << QStringList{"T:\\Z\\a.txt=neu"};
}

void TstDurchgang::stapelende() {
    QFETCH(QStringList, zeilen);
    QFETCH(bool, noStopp);
    QFETCH(bool, katalogVerliert);
    QFETCH(int, status);
    QFETCH(QStringList, pruefungen);
    qint64 verloren = 0;
    if (katalogVerliert) {
        katalog_.dateiKopiert = [&](const QString&) { ++verloren; };
        katalog_.zeilenNichtGeschrieben = [&] { return verloren; };
        s().setKatalog(&katalog_);
    }
    s().Batchmode = true;
    s().NoStopp = noStopp;
    QSignalSpy ende(&s(), &TEngineState::programmEnde);
    durchgang(zeilen);
    if (status < 0) {
        QCOMPARE(ende.count(), 0);
    } else {
        QCOMPARE(ende.count(), 1);
        QCOMPARE(ende.at(0).at(0).toInt(), status);
    }
    pruefen(pruefungen);
}

void TstDurchgang::zweiDurchgaengeBeginnenGleich() {
    durchgang({":v1=Z", "T:\\Q\\ > T:\\:v1:\\", "verlagern", "bl *.tmp"});
    QCOMPARE(s().Optionencode, quint16(0x193));
    // Two files and the folder sub.
    QCOMPARE(s().TZaehlerValue(TZaehler::Erledigt), 3);
    // The second pass starts with the default code, no variables, no time
    // window and zeroed counters: the source stays, :v1: is empty.
    schreiben(QStringLiteral("T:\\Q\\e.txt"), "e");
    durchgang({"T:\\Q\\ > T:\\Z\\", "T:\\Q\\ > T:\\X:v1:\\"});
    QCOMPARE(s().Durchgangszaehler, 2);
    QVERIFY(geloggt(s(), QStringLiteral("Durchgang 2 mit Optionencode 083 gestartet:")));
    QVERIFY(QFileInfo::exists(host(QStringLiteral("T:\\Q\\e.txt"))));
    QCOMPARE(lesen(QStringLiteral("T:\\Z\\e.txt")), QStringLiteral("e"));
    QCOMPARE(s().TZaehlerValue(TZaehler::Erledigt), 1);
    QCOMPARE(s().FehlgeschlageneJobs, 1);
    // The selection lists belong to the Cockpit and stay.
    QCOMPARE(s().Blacklist, QStringList{"*.tmp"});
}

// Passes nobody starts by hand (batch start, continuous operation) merge
// includes and unroll loops as the start button does; the list as written
// comes back afterwards.
void TstDurchgang::unbeaufsichtigtWieStartknopf_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("pruefungen");
    QTest::newRow("Schleife") << QStringList{"for :v=L1,L2", "T:\\:v:\\ > T:\\Y\\:v:\\", "forend"}
                              << QStringList{"T:\\Y\\L1\\x.txt=x", "T:\\Y\\L2\\y.txt=y"};
    QTest::newRow("Einbeziehen") << QStringList{"einbeziehen teil.txt"}
                                 << QStringList{"T:\\Y\\L1\\x.txt=x", "!T:\\Y\\L2"};
    // The work area a line set, not the default one, in the lines below it.
    QTest::newRow("Bereichszuweisung")
        << QStringList{":ar=T:\\", ":v=:Ar:L2\\", ":Var: > T:\\Y\\L2\\"}
        << QStringList{"T:\\Y\\L2\\y.txt=y", "!T:\\Y\\L1"};
}

void TstDurchgang::unbeaufsichtigtWieStartknopf() {
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, pruefungen);
    schreiben(QStringLiteral("T:\\L1\\x.txt"), "x");
    schreiben(QStringLiteral("T:\\L2\\y.txt"), "y");
    schreiben(QStringLiteral("T:\\Jobs\\teil.txt"), "T:\\L1\\ > T:\\Y\\L1\\\r\n");
    s().setDsdName(QStringLiteral("T:\\Jobs\\Woche.dsd"));
    s().setJobsliste(zeilen);
    FJobslisteBereit(s(), false);
    Durchgangsstarter(s())->DurchgangStarten();
    QCOMPARE(s().FehlgeschlageneJobs, 0);
    pruefen(pruefungen);
    QCOMPARE(s().Jobsliste, zeilen);
    QVERIFY(s().DsdSave.isEmpty());
}

void TstDurchgang::uebergabeAnDauerbetrieb_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QList<int>>("antworten");
    QTest::addColumn<QString>("meldung");
    const QString job = QStringLiteral("T:\\Q\\ > T:\\Z\\");
    QTest::newRow("sauber") << QStringList{job} << QList<int>{} << QStringLiteral("Dauerbetrieb.");
    QTest::newRow("Job gescheitert")
        << QStringList{"T:\\Fehlt\\ > T:\\Z\\"} << QList<int>{}
        << QStringLiteral("Dauerbetrieb. Im letzten Durchgang fehlgeschlagene Jobs: 1");
    QTest::newRow("Löschfrage nein")
        << QStringList{"delete T:\\Z\\", job} << QList<int>{int(Answer::No)}
        << QStringLiteral("Dauerbetrieb.");
    QTest::newRow("Laufwerksprüfung nein")
        << QStringList{"autocheck T FEHLT", job} << QList<int>{int(Answer::No)}
        << QStringLiteral("Dauerbetrieb.");
    QTest::newRow("keine Jobs") << QStringList{"; nichts"} << QList<int>{}
                                << QStringLiteral("Dauerbetrieb.");
}

void TstDurchgang::uebergabeAnDauerbetrieb() {
    QFETCH(QStringList, zeilen);
    QFETCH(QList<int>, antworten);
    QFETCH(QString, meldung);
    for (int a : antworten)
        port_.answer(Answer(a));
    // Continuous operation is on; each hand-over starts a pause and says so.
    delete TDauerbetrieb::von(s());
    auto* dauer = new TDauerbetrieb(s(), {}, std::make_unique<StillerTakt>(), &s());
    s().setDauerbetrieb(dauer);
    s().AutoMode = true;
    int uebergaben = 0;
    connect(dauer, &TDauerbetrieb::torturmIconMeldung, [&] { ++uebergaben; });
    durchgang(zeilen);
    QCOMPARE(uebergaben, 1);
    QCOMPARE(s().ProgrammStatus, TProgrammStatus::TimerStatus);
    QVERIFY(geloggt(s(), meldung));
    QVERIFY(QFileInfo::exists(host(QStringLiteral("T:\\Z\\c.txt"))));
    // A second start while the pass would run is refused by the status.
    s().setProgrammStatus(TProgrammStatus::DurchgangStatus);
    Durchgang(s());
    QCOMPARE(uebergaben, 1);
}

// The end of a pass puts its lines into the log file at once, whatever
// follows (a long pause of continuous operation, a power cut).
void TstDurchgang::logdateiAmEndeDesDurchgangs() {
    const QDateTime fest(QDate(2026, 3, 5), QTime(10, 0, 0));
    s().Log.jetzt = [fest] { return fest; }; // no second passes for the log
    s().Log.LogdateiVorname = QStringLiteral("T:\\Log\\anna-Log");
    QVERIFY(QDir().mkpath(host(QStringLiteral("T:\\Log"))));
    QVERIFY(s().Log.LogdateiOeffnen());
    durchgang({QStringLiteral("T:\\Q\\ > T:\\Z\\")});
    QFile f(host(QStringLiteral("T:\\Log\\anna-Log-01.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    platform::TextFileContent erwartet;
    erwartet.lines = s().Log.Sitzungslog;
    QCOMPARE(f.readAll(), platform::encodeText(erwartet));
    QVERIFY(geloggt(s(), QStringLiteral("Nach Job 001")));
}

void TstDurchgang::zusammenfassungUndListen() {
    // "show" asks whether to end the pass while jobs are left.
    port_.answer(Answer::No);
    durchgang({"wl *.tmp, *.bak, *.tmp", "tw *.x", "cb", "show", "T:\\Q\\ > T:\\Z\\"});
    QCOMPARE(s().Whitelist, (QStringList{"*.tmp", "*.bak", "*.x"}));
    QVERIFY(geloggt(s(), QStringLiteral("ToListe. Abgewiesene Doublette: *.tmp")));
    QVERIFY(geloggt(s(), QStringLiteral("  (BlackList ist leer)")));
    QCOMPARE(s().Statuszeile(), QStringLiteral("--  Durchgang 1 ohne Aufträge beendet --"));
    QCOMPARE(s().Jobscount, 5);
    QCOMPARE(s().Jobindex, 5);
    QVERIFY(geloggt(s(), QStringLiteral("Vor Job 005")));
    QVERIFY(geloggt(s(), QStringLiteral("war ein WhiteList-Kommando: tw *.x")));
}

// What a copy killed before its naming leaves (".<name>.SiHof-" and six
// letters or digits) is no user's file in any mode: the counters are those
// of the fixture without it, nothing copies, moves or copies it back, and the
// pass removes it from the folders it writes, with a log line.
void TstDurchgang::kopierreste_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QStringList>("pruefungen");

    const QString job = QStringLiteral("T:\\Q\\ > T:\\Z\\");
    const QStringList zielRestWeg{
        "!T:\\Z\\.a.txt.SiHof-Ab12Cd", "!T:\\Z\\sub\\.b.txt.SiHof-x9Y8z7",
        "log:Rest einer abgebrochenen Kopie entfernt: \"T:\\Z\\.a.txt.SiHof-Ab12Cd\"",
        "log:Rest einer abgebrochenen Kopie entfernt: \"T:\\Z\\sub\\.b.txt.SiHof-x9Y8z7\""};
    // The source's leftover never reaches the destination; a user's file
    // whose name only starts with a dot is backed up.
    const QStringList nieKopiert{"!T:\\Z\\.e.txt.SiHof-Qu3ll3", "T:\\Z\\.profil=p"};

    QTest::newRow("standard") << QStringList{job}
                              << zielRestWeg + nieKopiert +
                                     QStringList{"T:\\Q\\.e.txt.SiHof-Qu3ll3",
                                                 "T:\\Z\\.nah.SiHof-kurz", "erteilt:3",
                                                 "geprüft:3"};
    // The near miss is a user's file, and an orphan in a mirror.
    QTest::newRow("spiegeln") << QStringList{"spiegeln", job}
                              << zielRestWeg + nieKopiert +
                                     QStringList{"T:\\Q\\.e.txt.SiHof-Qu3ll3",
                                                 "!T:\\Z\\.nah.SiHof-kurz", "erteilt:6",
                                                 "geprüft:10"};
    // Two ways: the source is written too, so its leftover goes as well,
    // and none is carried from one side to the other.
    QTest::newRow("abgleichen") << QStringList{"abgleichen", job}
                                << zielRestWeg + nieKopiert +
                                       QStringList{"!T:\\Q\\.e.txt.SiHof-Qu3ll3",
                                                   "!T:\\Q\\.a.txt.SiHof-Ab12Cd",
                                                   "!T:\\Q\\sub\\.b.txt.SiHof-x9Y8z7",
                                                   "T:\\Q\\.nah.SiHof-kurz=n",
                                                   "log:Rest einer abgebrochenen Kopie entfernt: "
                                                   "\"T:\\Q\\.e.txt.SiHof-Qu3ll3\"",
                                                   "erteilt:6", // and the folder leer back
                                                   "T:\\Q\\leer",
                                                   "geprüft:6"};
    QTest::newRow("verlagern") << QStringList{"verlagern", job}
                               << zielRestWeg + QStringList{"T:\\Q\\.e.txt.SiHof-Qu3ll3",
                                                            "!T:\\Z\\.e.txt.SiHof-Qu3ll3",
                                                            "!T:\\Q\\.profil",
                                                            "T:\\Z\\.profil=p",
                                                            "erteilt:3",
                                                            "geprüft:3"};
    QTest::newRow("sammeln") << QStringList{"sammeln", job}
                             << zielRestWeg + nieKopiert +
                                    QStringList{"T:\\Q\\.e.txt.SiHof-Qu3ll3", "erteilt:3",
                                                "geprüft:3"};
}

void TstDurchgang::kopierreste() {
    QFETCH(QStringList, zeilen);
    QFETCH(QStringList, pruefungen);
    schreiben(QStringLiteral("T:\\Z\\.a.txt.SiHof-Ab12Cd"), "halb");
    schreiben(QStringLiteral("T:\\Z\\sub\\.b.txt.SiHof-x9Y8z7"), "halb");
    // A copy takes its source's mode before it is named.
    QVERIFY(QFile::setPermissions(host(QStringLiteral("T:\\Z\\sub\\.b.txt.SiHof-x9Y8z7")),
                                  QFile::ReadOwner));
    schreiben(QStringLiteral("T:\\Q\\.e.txt.SiHof-Qu3ll3"), "halb");
    schreiben(QStringLiteral("T:\\Z\\.nah.SiHof-kurz"), "n");
    schreiben(QStringLiteral("T:\\Q\\.profil"), "p");
    durchgang(zeilen);
    QCOMPARE(s().FehlgeschlageneJobs, 0);
    pruefen(pruefungen);
}

// A backup keeps the tree as it is: a Maildir skeleton of empty folders, a
// folder holding only empty folders, modes and folder times a year back
// arrive as they are; a second pass plans nothing and touches no folder.
void TstDurchgang::ordnerbaum_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<bool>("waiseBleibt"); // an empty folder only the destination has

    const QString job = QStringLiteral("T:\\B\\ > T:\\BZ\\");
    QTest::newRow("Standard") << QStringList{job} << true;
    QTest::newRow("Spiegeln") << QStringList{"spiegeln", job} << false;
    QTest::newRow("Spiegeln ohne Bit 10") << QStringList{"$0A3", job} << true;
    QTest::newRow("Verlagern") << QStringList{"verlagern", job} << true;
}

void TstDurchgang::ordnerbaum() {
    QFETCH(QStringList, zeilen);
    QFETCH(bool, waiseBleibt);

    const QString quelle = host(QStringLiteral("T:\\B"));
    const QString ziel = host(QStringLiteral("T:\\BZ"));
    schreiben(QStringLiteral("T:\\B\\Daten\\f.txt"), "f");
    for (const char* o : {"Mail/cur", "Mail/new", "Mail/tmp", "NurLeer/a/b", "NurLeer/c"})
        QVERIFY(QDir().mkpath(quelle + u'/' + QLatin1String(o)));
    QVERIFY(QDir().mkpath(ziel + QStringLiteral("/Waise")));
    QCOMPARE(::chmod(QFile::encodeName(quelle + QStringLiteral("/Mail/tmp")).constData(), 0700), 0);
    QCOMPARE(::chmod(QFile::encodeName(quelle + QStringLiteral("/Daten")).constData(), 0750), 0);
    // Deepest first, so no folder's time is changed by its children.
    const QDateTime vorEinemJahr = QDateTime::currentDateTimeUtc().addYears(-1);
    QStringList ordner = ordnerbild(quelle).keys();
    std::sort(ordner.begin(), ordner.end(),
              [](const QString& a, const QString& b) { return a.count(u'/') > b.count(u'/'); });
    for (int i = 0; i < ordner.size(); ++i)
        QVERIFY(platform::setFileTimes(platform::toWindowsPath(quelle + ordner[i]), {}, {},
                                       vorEinemJahr.addSecs(-3600 * i)));

    durchgang(zeilen);
    QCOMPARE(s().FehlgeschlageneJobs, 0);
    QMap<QString, QPair<uint, qint64>> erwartet = ordnerbild(quelle);
    const QMap<QString, QPair<uint, qint64>> nachher = ordnerbild(ziel);
    if (waiseBleibt)
        erwartet.insert(QStringLiteral("/Waise"), nachher.value(QStringLiteral("/Waise")));
    QCOMPARE(nachher, erwartet);

    durchgang(zeilen);
    QCOMPARE(s().TZaehlerValue(TZaehler::Erteilt), 0);
    QCOMPARE(ordnerbild(ziel), nachher);
}

QTEST_GUILESS_MAIN(TstDurchgang)
#include "tst_durchgang.moc"
