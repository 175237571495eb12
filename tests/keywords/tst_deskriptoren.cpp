#include "core/enginestate.h"
#include "keywords/deskriptoren.h"
#include "keywords/schlagwortstrom.h"
#include "platform/fileattributes.h"
#include "platform/namedstreams.h"
#include "platform/pathmapping.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"

#include <QFile>
#include <QtTest>

#include <memory>

using namespace platform;
using Answer = DialogPort::Answer;

namespace {

QByteArray strom(const QString& path) {
    QByteArray bytes;
    return readStream(path, TSchlagwortStrom::kStromName, &bytes) ? bytes : QByteArray("<keiner>");
}

bool existiert(const QString& path) {
    return QFile::exists(toHostPath(path));
}

} // namespace

class TestDeskriptoren : public QObject {
    Q_OBJECT

    std::unique_ptr<TestUmgebung> umgebung_;

private Q_SLOTS:
    void init() {
        umgebung_ = std::make_unique<TestUmgebung>();
        TestDrives& drives = umgebung_->drives();
        for (const char* datei :
             {"T:\\K\\a.txt", "T:\\K\\B.DOC", "T:\\K\\a.dsc.txt", "T:\\K\\Unter\\c.txt",
              "T:\\K\\.versteckt\\d.txt", "T:\\K\\geschützt.txt"})
            drives.writeFile(datei, "Daten");
        drives.writeFile("T:\\K\\a.txt.DSc", "Urlaub\r\nMeer\r\n");
        drives.writeFile("T:\\K\\B.DOC.DSC", "Brief");
        drives.writeFile("T:\\K\\Unter\\c.txt.dsc", "Garten");
        drives.writeFile("T:\\K\\.versteckt\\d.txt.dsc", "versteckt");
        drives.writeFile("T:\\K\\waise.txt.dsc", "ohne Datei");
        drives.writeFile("T:\\K\\geschützt.txt.dsc", "gesperrt");
        setFileAttributes("T:\\K\\B.DOC.DSC", FILE_ATTRIBUTE_READONLY);
        // The main program writes no stream of a read-only file.
        setFileAttributes("T:\\K\\geschützt.txt", FILE_ATTRIBUTE_READONLY);
    }
    void cleanup() { umgebung_.reset(); }

    void umstellen_data() {
        QTest::addColumn<bool>("behalten");
        QTest::newRow("Deskriptoren behalten") << true;
        QTest::newRow("Deskriptoren löschen") << false;
    }
    void umstellen() {
        QFETCH(bool, behalten);
        ScriptedDialogPort& script = umgebung_->dialog();
        script.answerText("T:\\K\\");
        script.answer(behalten ? Answer::Yes : Answer::No);
        TEngineState& state = umgebung_->state();
        QList<bool> logfenster;
        bool optionenAn = false;
        ToVersionEleven(state, [&](bool sichtbar) -> bool {
            logfenster << sichtbar;
            if (logfenster.size() == 1)
                optionenAn = state.Einstellungen.HiddenOption && state.Einstellungen.SysOption;
            return false;
        });

        QCOMPARE(script.questions[1].text, "Sollen die nach der Umstellung unnötigen\r\n"
                                           "Deskriptor-Dateien erhalten bleiben?");
        QCOMPARE(strom("T:\\K\\a.txt"), "Urlaub\r\nMeer\r\n");
        QCOMPARE(strom("T:\\K\\B.DOC"), "Brief\r\n");
        QCOMPARE(strom("T:\\K\\Unter\\c.txt"), "Garten\r\n");
        QCOMPARE(strom("T:\\K\\a.dsc.txt"), "<keiner>");
        QCOMPARE(strom("T:\\K\\.versteckt\\d.txt"), "<keiner>");
        QCOMPARE(strom("T:\\K\\geschützt.txt"), "<keiner>");
        QVERIFY(!existiert("T:\\K\\waise.txt"));
        for (const char* d : {"T:\\K\\a.txt.DSc", "T:\\K\\B.DOC.DSC", "T:\\K\\Unter\\c.txt.dsc"})
            QCOMPARE(existiert(d), behalten);
        // Kept whatever the answer: their keywords were not written.
        for (const char* d :
             {"T:\\K\\waise.txt.dsc", "T:\\K\\geschützt.txt.dsc", "T:\\K\\.versteckt\\d.txt.dsc"})
            QVERIFY(existiert(d));
        QVERIFY(geloggt(state, "Habe T:\\K\\ konvertiert."));
        QVERIFY(
            geloggt(state, "WriteADSLogged für T:\\K\\geschützt.txt (\"gesperrt\") misslungen"));
        QVERIFY(optionenAn);
        QVERIFY(!state.Einstellungen.HiddenOption && !state.Einstellungen.SysOption);
        QCOMPARE(logfenster, QList<bool>({true, false}));
    }

    void abbrechen() {
        ScriptedDialogPort& script = umgebung_->dialog();
        script.answerCancelled();
        TEngineState& state = umgebung_->state();
        ToVersionEleven(state);
        QCOMPARE(script.questions.size(), 1);
        QCOMPARE(script.questions[0].caption,
                 "Bitte wählen Sie den Datenträger oder Ordner aus, den Sie auf das neue "
                 "ADS-Schlagwörter-Format umstellen möchten");
        QCOMPARE(strom("T:\\K\\a.txt"), "<keiner>");
        QVERIFY(existiert("T:\\K\\a.txt.DSc"));
    }
};

QTEST_MAIN(TestDeskriptoren)
#include "tst_deskriptoren.moc"
