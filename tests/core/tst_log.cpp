#include "core/enginestate.h"
#include "platform/textfiles.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"
#include "support/vollerdatentraeger.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <optional>

namespace {

QByteArray dateiinhalt(const QString& hostPath) {
    QFile f(hostPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
}

// The bytes a log file of these lines has: Windows-1252 while every line
// fits, else UTF-8.
QByteArray alsDatei(const QStringList& zeilen) {
    platform::TextFileContent inhalt;
    inhalt.lines = zeilen;
    return platform::encodeText(inhalt);
}

qsizetype zeilenMit(const TEngineState& state, const QString& text) {
    qsizetype n = 0;
    for (const QString& zeile : state.Log.Sitzungslog)
        n += zeile.contains(text) ? 1 : 0;
    return n;
}

// A session whose log file is L:\Log\anna-Log-01.txt, on a clock the test moves.
struct Logsitzung {
    Logsitzung() {
        root = drives.add('L');
        drives.apply();
        QDir().mkpath(root + QStringLiteral("/Log"));
        state.Log.jetzt = [this] { return uhr; };
        state.Log.LogdateiVorname = QStringLiteral("L:\\Log\\anna-Log");
    }
    QString datei(int n = 1) const {
        return root + QStringLiteral("/Log/anna-Log-%1.txt").arg(n, 2, 10, QChar(u'0'));
    }
    void spaeter(int ms) { uhr = uhr.addMSecs(ms); }

    TestDrives drives;
    QString root;
    QDateTime uhr{QDate(2026, 3, 5), QTime(10, 0, 0)};
    TEngineState state;
};

} // namespace

class TestLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tracingIndentsAndMeasures() {
        TEngineState state;
        QDateTime uhr(QDate(2026, 3, 5), QTime(10, 0, 0));
        state.Log.jetzt = [&] { return uhr; };
        state.Log.Entering(QStringLiteral("X"));
        state.Log.ToLog(QStringLiteral("innen"));
        uhr = uhr.addSecs(3);
        state.Log.Leaving(QStringLiteral("X"));
        state.Log.ToLog(QStringLiteral("danach"));
        QCOMPARE(state.Log.Sitzungslog,
                 (QStringList{"10:00:00: Vor X", "10:00:00:   innen",
                              "10:00:03: Nach X; Dauer: 00:00:03", "10:00:03: danach"}));
    }

    void shortTraceHasNoDuration() {
        TEngineState state;
        state.Log.Entering(QStringLiteral("Kurz"));
        state.Log.Leaving(QStringLiteral("Kurz"));
        QVERIFY(state.Log.Sitzungslog.last().endsWith(QStringLiteral(": Nach Kurz")));
    }

    void mismatchedLeavingPopsAndNamesBoth() {
        TEngineState state;
        state.Log.Entering(QStringLiteral("A"));
        state.Log.Leaving(QStringLiteral("B"));
        QVERIFY(state.Log.Sitzungslog.last().endsWith(
            QStringLiteral(": Entering/Leaving Error. Erwartet: A; Angetroffen: B")));
        QCOMPARE(state.Log.EnterData(), quint16(0));
        QCOMPARE(state.Log.Spaltenzaehler, 0u);
        state.Log.Leaving(QStringLiteral("C"));
        QVERIFY(state.Log.Sitzungslog.last().endsWith(
            QStringLiteral(": Enterdata Underflow. Index: 0; Leaving C")));
    }

    void levelsAndTestChannel() {
        TEngineState state;
        state.Log.LogMindestWertEff = 50;
        state.Log.ToLogN(49, QStringLiteral("zu leise"));
        state.Log.ToLogN(50, QStringLiteral("laut genug"));
        state.Log.ToLogT(QStringLiteral("nur im Test"));
        state.Log.TestFlag = true;
        state.Log.ToLogT(QStringLiteral("Test an"));
        state.Log.SetLogLevel(101);
        QCOMPARE(state.Log.LogMindestWertEff, 50);
        QStringList texte;
        for (const QString& z : state.Log.Sitzungslog)
            texte << z.mid(10);
        QCOMPARE(texte, (QStringList{"laut genug", "Test an", "SetLogLevel-Fehler: 101"}));
        state.Log.ToLogIfNeeded(60);
        state.Log.ToLogIfNeeded(60);
        QCOMPARE(state.Log.Sitzungslog.last(), QStringLiteral(" "));
        QCOMPARE(state.Log.Sitzungslog.size(), 4);
    }

    void dauertext_data() {
        QTest::addColumn<qint64>("sekunden");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "";
        QTest::newRow("one") << qint64(1) << "1 Sekunde";
        QTest::newRow("minute") << qint64(60) << "1 Minute";
        QTest::newRow("mixed") << qint64(3725) << "1 Stunde 2 Minuten 5 Sekunden";
        QTest::newRow("hours") << qint64(7200) << "2 Stunden";
    }
    void dauertext() {
        QFETCH(qint64, sekunden);
        QFETCH(QString, text);
        QCOMPARE(TLog::Dauertext(sekunden), text);
    }

    void backLogShrinks() {
        TEngineState state;
        for (int i = 0; i < 1001; ++i)
            state.Log.BakLogListe << QString::number(i);
        state.Log.ToBackLog(QStringLiteral("neu"));
        QCOMPARE(state.Log.BakLogListe.size(), 502);
        QCOMPARE(state.Log.BakLogListe.first(), QStringLiteral("500"));
    }

    void messageBoxPurgesTransientLines() {
        TEngineState state;
        state.Log.ToMeldungen(QStringLiteral("Starte Durchgang"));
        state.Log.ToMeldungen(QStringLiteral("Bleibt"));
        state.Log.ToMeldungen(QStringLiteral("Ungültige JobZeile 3: \"x\""));
        state.Log.ToMeldungen(QStringLiteral("Neu"), true);
        QCOMPARE(state.Log.Meldungen, (QStringList{" Bleibt", " Neu"}));
        state.Log.ToMeldungenEx(QStringLiteral("Fortschritt"));
        QCOMPARE(state.Log.Meldungen, (QStringList{" Bleibt", " Fortschritt"}));
    }

    void showMessageExIsSilentInBatchMode() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TEngineState state;
        state.Log.ShowMessageEx(QStringLiteral("Hinweis"), QStringLiteral("sichtbar"));
        state.Batchmode = true;
        state.Log.ShowMessageEx(QStringLiteral("Hinweis"), QStringLiteral("still"));
        QCOMPARE(script.texts(), QStringList{"sichtbar"});
        QVERIFY(state.Log.Sitzungslog.last().endsWith(
            QStringLiteral("ShowMessageEx, suppressed: still")));
    }

    void rotationKeepsSixteen() {
        TestDrives drives;
        const QString root = drives.add('L');
        drives.apply();
        for (int n = 1; n <= 16; ++n)
            drives.writeFile(QStringLiteral("L:\\Log\\anna-Log-%1.txt").arg(n, 2, 10, QChar(u'0')),
                             QByteArray::number(n));
        TEngineState state;
        state.Log.jetzt = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0)); };
        state.Log.LogdateiVorname = QStringLiteral("L:\\Log\\anna-Log");
        state.Log.ToLog(QStringLiteral("neu"));
        QVERIFY(state.Log.LogdateiOeffnen());
        QDir dir(root + "/Log");
        QCOMPARE(dir.entryList(QDir::Files).size(), 16);
        auto inhalt = [&](int n) {
            QFile f(dir.filePath(QStringLiteral("anna-Log-%1.txt").arg(n, 2, 10, QChar(u'0'))));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
        };
        QCOMPARE(inhalt(1), QByteArray("10:00:00: neu\r\n"));
        QCOMPARE(inhalt(2), QByteArray("1"));
        QCOMPARE(inhalt(16), QByteArray("15"));
    }

    void blockedLogOverwritesZeroFile() {
        TestDrives drives;
        const QString root = drives.add('L');
        drives.apply();
        drives.writeFile(QStringLiteral("L:\\anna-Log-00.txt"), "alt");
        drives.writeFile(QStringLiteral("L:\\anna-Log-01.txt"), "eins");
        TEngineState state;
        state.Log.jetzt = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0, 0)); };
        state.Log.LogdateiVorname = QStringLiteral("L:\\anna-Log");
        state.Log.LogBlockFlag = true;
        state.Log.ToLog(QStringLiteral("neu"));
        QVERIFY(state.Log.LogdateiOeffnen());
        QDir dir(root);
        QCOMPARE(dir.entryList(QDir::Files), (QStringList{"anna-Log-00.txt", "anna-Log-01.txt"}));
        QFile f(dir.filePath("anna-Log-00.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("10:00:00: neu\r\n"));
    }

    // A kill or a power cut must not take the session's record with it:
    // from the start on, the file holds every line within a second, and at
    // once at the end of a pass.
    void zeilenErreichenDieDateiWaehrendDerSitzung_data() {
        QTest::addColumn<QString>("anlass");
        QTest::newRow("nächste Zeile eine Sekunde später") << "Zeile";
        QTest::newRow("Ende des Durchgangs") << "Festschreiben";
        QTest::newRow("eine Sekunde ohne weitere Zeile") << "Takt";
    }
    void zeilenErreichenDieDateiWaehrendDerSitzung() {
        QFETCH(QString, anlass);
        Logsitzung sitzung;
        TLog& log = sitzung.state.Log;
        log.ToLog(QStringLiteral("vor dem Öffnen"));
        QVERIFY(log.LogdateiOeffnen());
        QCOMPARE(dateiinhalt(sitzung.datei()), alsDatei(log.Sitzungslog));
        sitzung.spaeter(200);
        log.Entering(QStringLiteral("Arbeit"));
        log.ToLog(QStringLiteral("mittendrin"));
        if (anlass == QStringLiteral("Zeile")) {
            sitzung.spaeter(1000);
            log.ToLog(QStringLiteral("eine Sekunde später"));
            QCOMPARE(dateiinhalt(sitzung.datei()), alsDatei(log.Sitzungslog));
        } else if (anlass == QStringLiteral("Festschreiben")) {
            log.LogdateiFestschreiben();
            QCOMPARE(dateiinhalt(sitzung.datei()), alsDatei(log.Sitzungslog));
        } else {
            QTRY_COMPARE(dateiinhalt(sitzung.datei()), alsDatei(log.Sitzungslog));
        }
        QCOMPARE(log.GeschriebeneLogdatei, QStringLiteral("L:\\Log\\anna-Log-01.txt"));
    }

    // A line Windows-1252 cannot hold (a file name's private-use character)
    // turns the whole file into UTF-8, as a file written at the end would be.
    void kodierungWechseltMitDerGanzenDatei() {
        Logsitzung sitzung;
        TLog& log = sitzung.state.Log;
        QVERIFY(log.LogdateiOeffnen());
        log.ToLog(QStringLiteral("Müller"));
        log.LogdateiFestschreiben();
        QVERIFY(dateiinhalt(sitzung.datei()).endsWith(": M\xFCller\r\n"));
        log.ToLog(QStringLiteral("Datei a") + QChar(0xF03A) + u'b');
        log.ToLog(QStringLiteral("Größe"));
        log.LogdateiFestschreiben();
        const QByteArray utf8 = dateiinhalt(sitzung.datei());
        QCOMPARE(utf8, alsDatei(log.Sitzungslog));
        QVERIFY(utf8.contains(QStringLiteral("Müller").toUtf8()));
        QVERIFY(utf8.endsWith(QStringLiteral("Größe\r\n").toUtf8()));
    }

    // The end adds its closing lines to the file opened at the start: no
    // second rotation, no line twice, nothing after them. A session that
    // ends before its start opened the file writes it then.
    void abschlussSchreibtInDieselbeDatei_data() {
        QTest::addColumn<bool>("geoeffnet");
        QTest::newRow("am Start geöffnet") << true;
        QTest::newRow("vor dem Öffnen beendet") << false;
    }
    void abschlussSchreibtInDieselbeDatei() {
        QFETCH(bool, geoeffnet);
        Logsitzung sitzung;
        QVERIFY(
            !sitzung.drives.writeFile(QStringLiteral("L:\\Log\\anna-Log-01.txt"), "alt").isEmpty());
        TLog& log = sitzung.state.Log;
        log.ToLog(QStringLiteral("Beginn"));
        if (geoeffnet)
            QVERIFY(log.LogdateiOeffnen());
        log.ToLog(QStringLiteral("Arbeit"));
        log.LogAbschliessen(QString());
        const QStringList geschlossen = log.Sitzungslog;
        log.ToLog(QStringLiteral("danach"));
        sitzung.spaeter(5000);
        log.ToLog(QStringLiteral("noch später"));
        log.LogdateiFestschreiben();
        QCOMPARE(QDir(sitzung.root + QStringLiteral("/Log")).entryList(QDir::Files),
                 (QStringList{"anna-Log-01.txt", "anna-Log-02.txt"}));
        QCOMPARE(dateiinhalt(sitzung.datei(2)), QByteArray("alt"));
        QCOMPARE(dateiinhalt(sitzung.datei()), alsDatei(geschlossen));
        QVERIFY(geschlossen.at(geschlossen.size() - 2).contains(u"Aufzeichnung beendet: "));
    }

    // A file that cannot be written is said once (not once a second), and
    // the lines wait: once it can be written it holds the whole session.
    void schreibfehlerEinmalGemeldet() {
        Logsitzung sitzung;
        TLog& log = sitzung.state.Log;
        log.LogdateiVorname = QStringLiteral("L:\\Fehlt\\anna-Log");
        log.ToLog(QStringLiteral("Beginn"));
        QVERIFY(!log.LogdateiOeffnen());
        const QString meldung = QStringLiteral("Konnte \"L:\\Fehlt\\anna-Log-01.txt nicht "
                                               "schreiben (Das System kann den angegebenen Pfad "
                                               "nicht finden.)");
        for (int i = 0; i < 3; ++i) {
            sitzung.spaeter(1500);
            log.ToLog(QStringLiteral("Zeile %1").arg(i));
        }
        log.LogdateiFestschreiben();
        QCOMPARE(zeilenMit(sitzung.state, meldung), 1);
        QVERIFY(QDir().mkpath(sitzung.root + QStringLiteral("/Fehlt")));
        sitzung.spaeter(1500);
        log.ToLog(QStringLiteral("wieder da"));
        QCOMPARE(dateiinhalt(sitzung.root + QStringLiteral("/Fehlt/anna-Log-01.txt")),
                 alsDatei(log.Sitzungslog));
        QCOMPARE(zeilenMit(sitzung.state, meldung), 1);
    }

    // A disk that fills up while lines are appended: reported once, the
    // file never holds a line twice or a wrong byte, and once there is
    // room again the lines that waited follow.
    void vollePlatteBeimAnfuegen() {
        Logsitzung sitzung;
        TLog& log = sitzung.state.Log;
        std::optional<VollerDatentraeger> platte(std::in_place,
                                                 sitzung.root + QStringLiteral("/Log"));
        log.ToLog(QStringLiteral("Beginn"));
        QVERIFY(log.LogdateiOeffnen());
        QString grund;
        if (!platte->fuellen(&grund))
            QSKIP(qPrintable(grund));
        for (int i = 0; i < 400; ++i) {
            sitzung.spaeter(1000);
            log.ToLog(QStringLiteral("Zeile %1 ").arg(i) + QString(60, u'x'));
        }
        QCOMPARE(zeilenMit(sitzung.state,
                           QStringLiteral("Konnte \"L:\\Log\\anna-Log-01.txt nicht schreiben (")),
                 1);
        const QByteArray teil = dateiinhalt(sitzung.datei());
        QVERIFY(teil.size() < alsDatei(log.Sitzungslog).size());
        QVERIFY(alsDatei(log.Sitzungslog).startsWith(teil));
        platte.reset();
        log.LogdateiFestschreiben();
        QCOMPARE(dateiinhalt(sitzung.datei()), alsDatei(log.Sitzungslog));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
