#include "core/enginestate.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QDir>
#include <QFile>
#include <QTest>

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
        QVERIFY(state.Log.LogdateiSchreiben(QStringLiteral("L:\\Log\\anna-Log"), {"neu"}));
        QDir dir(root + "/Log");
        QCOMPARE(dir.entryList(QDir::Files).size(), 16);
        auto inhalt = [&](int n) {
            QFile f(dir.filePath(QStringLiteral("anna-Log-%1.txt").arg(n, 2, 10, QChar(u'0'))));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
        };
        QCOMPARE(inhalt(1), QByteArray("neu\r\n"));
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
        state.Log.LogBlockFlag = true;
        QVERIFY(state.Log.LogdateiSchreiben(QStringLiteral("L:\\anna-Log"), {"neu"}));
        QDir dir(root);
        QCOMPARE(dir.entryList(QDir::Files), (QStringList{"anna-Log-00.txt", "anna-Log-01.txt"}));
        QFile f(dir.filePath("anna-Log-00.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("neu\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
