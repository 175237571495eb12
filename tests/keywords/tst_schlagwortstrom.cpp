#include "aufzeichnung.h"
#include "core/enginestate.h"
#include "keywords/enginemelder.h"
#include "keywords/kennzeilstrom.h"
#include "keywords/schlagwortstrom.h"
#include "platform/fileattributes.h"
#include "platform/lasterror.h"
#include "platform/namedstreams.h"
#include "platform/pathmapping.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray strom(const QString& path) {
    QByteArray bytes;
    return readStream(path, TSchlagwortStrom::kStromName, &bytes) ? bytes : QByteArray("<keiner>");
}

// Runs f in a child process without root's rights (permission bits stop
// only others); returns its exit code.
int ohneRootrechte(const std::function<int()>& f) {
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        ::_exit(f());
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

} // namespace

class TestSchlagwortStrom : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDrives> drives_;
    int zaehler_ = 0;

    // A new file on the drive, with a keyword stream when one is given.
    QString datei(QChar laufwerk, const QByteArray& stromInhalt = {}) {
        const QString path =
            QString(laufwerk) + ":\\Ordner" + QString::number(++zaehler_) + "\\Datei.txt";
        drives_->writeFile(path, "Inhalt");
        if (!stromInhalt.isEmpty())
            writeStream(path, TSchlagwortStrom::kStromName, stromInhalt);
        return path;
    }
    QString host(const QString& path) { return toHostPath(path); }
    QStringList ordnerInhalt(const QString& path) {
        return QFileInfo(host(path))
            .dir()
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void initTestCase() {
        drives_ = std::make_unique<TestDrives>();
        drives_->add('T');
        drives_->add('F', "STICK", "FAT32", "wechselbar|ordner");
        drives_->apply();
    }
    void cleanupTestCase() { drives_.reset(); }

    void schreibenUndLesen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("gelesen");
        QTest::newRow("eine Zeile, 18 Bytes")
            << "Urlaub 2019 Meer" << QByteArray("Urlaub 2019 Meer\r\n") << "Urlaub 2019 Meer\r\n";
        QTest::newRow("mehrere Zeilen vom Werkzeug")
            << "a\nb" << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n";
        QTest::newRow("Zeichen außerhalb Windows-1252")
            << "Αθήνα" << QByteArray("\xEF\xBB\xBF") + QString("Αθήνα\r\n").toUtf8() << "Αθήνα\r\n";
    }
    void schreibenUndLesen() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, gelesen);
        TEngineState state;
        state.Log.TestFlag = true;
        TEngineMelder melder(state);
        TSchlagwortStrom s(melder);
        const QString path = datei('T', "alt");
        QVERIFY(s.WriteADSLogged(path, text));
        QCOMPARE(strom(path), bytes);
        QVERIFY(geloggt(state, "WriteADSLogged für " + path + " (\"" + text + "\") gelungen"));
        QString zurueck;
        QVERIFY(TSchlagwortStrom::HasADS(path, &zurueck));
        QCOMPARE(zurueck, gelesen);
    }

    void nameInAndererSchreibweise() {
        // A stream written elsewhere under another spelling is found and replaced, not doubled.
        const QString path = datei('T');
        QVERIFY(writeStream(path, "sihofdsc", "fremd"));
        QString gelesen;
        QVERIFY(TSchlagwortStrom::HasADS(path, &gelesen));
        QCOMPARE(gelesen, "fremd\r\n");
        Aufzeichnung melder;
        QVERIFY(TSchlagwortStrom(melder).WriteADSLogged(path, "neu"));
        QCOMPARE(listStreams(path), QStringList{"sihofdsc"});
        QVERIFY(TSchlagwortStrom::DFExists(path + ":SiHofDSc"));
        QVERIFY(TSchlagwortStrom::DeleteADS(path));
        QVERIFY(listStreams(path).isEmpty());
        QVERIFY(!TSchlagwortStrom::DFExists(path + ":SiHofDSc"));
        QVERIFY(TSchlagwortStrom::DFExists(path));
    }

    void leererTextEntferntStrom() {
        TEngineState state;
        state.Log.TestFlag = true;
        TEngineMelder melder(state);
        TSchlagwortStrom s(melder);
        const QString mit = datei('T', "Urlaub\r\n");
        const QString ohne = datei('T');
        QVERIFY(s.WriteADSLogged(mit, ""));
        QVERIFY(s.WriteADSLogged(ohne, ""));
        QString gelesen = "x";
        QVERIFY(!TSchlagwortStrom::HasADS(mit, &gelesen));
        QCOMPARE(gelesen, "");
        QVERIFY(listStreams(mit).isEmpty());
        QVERIFY(listStreams(ohne).isEmpty());
        QVERIFY(state.Log.Sitzungslog.isEmpty());
        QFile f(host(mit));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), "Inhalt");
    }

    void schreibgeschuetzteDatei() {
        // The main program refuses and only logs; the tool writes and puts
        // the read-only bit back, also when it removes the stream.
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TEngineState state;
        TEngineMelder engineMelder(state);
        const QString path = datei('T', "alt\r\n");
        const quint32 vorher = getFileAttributes(path) | FILE_ATTRIBUTE_READONLY;
        QVERIFY(setFileAttributes(path, vorher));

        QVERIFY(!TSchlagwortStrom(engineMelder).WriteADSLogged(path, "neu"));
        QVERIFY(geloggt(state, "WriteADSLogged für " + path + " (\"neu\") misslungen"));
        QCOMPARE(strom(path), "alt\r\n");
        QCOMPARE(getFileAttributes(path), vorher);

        Aufzeichnung melder;
        TKennzeilStrom werkzeug(melder);
        QVERIFY(werkzeug.WriteAds(path, "neu\nzwei"));
        QCOMPARE(strom(path), "neu\r\nzwei\r\n");
        QCOMPARE(getFileAttributes(path), vorher);
        QVERIFY(werkzeug.WriteAds(path, ""));
        QCOMPARE(strom(path), "<keiner>");
        QCOMPARE(getFileAttributes(path), vorher);
        QVERIFY(melder.texte.isEmpty());
    }

    void ntfsUndErreichbarkeit() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TEngineState state;
        state.Log.TestFlag = true;
        TEngineMelder melder(state);
        TSchlagwortStrom s(melder);
        const QString fat = datei('F');
        const QString ext = datei('T');

        QVERIFY(!s.NtfsCheck(ext, true));
        QVERIFY(s.ADSFaehig(ext));
        QVERIFY(listStreams(ext).isEmpty());
        QVERIFY(!s.OfflineError(ext));
        QVERIFY(script.questions.isEmpty());

        QVERIFY(s.NtfsCheck(fat, false));
        QVERIFY(script.questions.isEmpty());
        QVERIFY(s.NtfsCheck(fat, true));
        QCOMPARE(script.questions.size(), 1);
        QCOMPARE(script.questions[0].caption, "NTFS-Fehler");
        QCOMPARE(script.questions[0].text,
                 "Die ausgewählte Datei liegt auf einem\r\nDatenträger, der nicht mit NTFS "
                 "forma-\r\ntiert wurde.\r\n\r\nDeswegen können auf diesem Datenträger\r\nkeine "
                 "Schlagwörter verwaltet werden.\r\n\r\nBitte beheben Sie das Problem oder\r\n"
                 "brechen Sie den Vorgang ab.");
        QVERIFY(geloggt(state, "NTFS-Fehler bei " + fat));
        QVERIFY(geloggt(state, "Vor NtfsCheck"));
        QVERIFY(!s.ADSFaehig(fat));
        QVERIFY(geloggt(state, "In ADSFähig Exception " + lastError().message));
        QVERIFY(!s.WriteADSLogged(fat, "Urlaub"));

        QVERIFY(s.OfflineError("T:\\fehlt.txt"));
        QCOMPARE(script.questions.last().caption, "Offline-Fehler");
        QVERIFY(script.questions.last().text.startsWith("Die ausgewählte Datei ist nicht Online."));

        // In batch mode nobody sees a box: the message goes to the log.
        state.Batchmode = true;
        QVERIFY(s.NtfsCheck(fat, true));
        QCOMPARE(script.questions.size(), 2);
        QVERIFY(geloggt(state, "ShowMessageEx, suppressed: Die ausgewählte Datei liegt auf "
                               "einem\r\nDatenträger, der nicht mit NTFS forma-\r\ntiert wurde."
                               "\r\n\r\nDeswegen können auf diesem Datenträger\r\nkeine "
                               "Schlagwörter verwaltet werden.\r\n\r\nBitte beheben Sie das "
                               "Problem oder\r\nbrechen Sie den Vorgang ab."));
    }

    void anfuehrungszeichen_data() {
        QTest::addColumn<int>("selektor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("Anzeige") << 0 << "a\"b"
                                 << "in der Schlagwörteranzeige";
        QTest::newRow("Hinzufügen") << 1 << "\""
                                    << "im Feld \"Hinzufügen\"";
        QTest::newRow("Ersetzen durch") << 2 << "x\""
                                        << "im Feld \"Ersetzen durch\"";
        QTest::newRow("keine Prüfung") << 3 << "\""
                                       << "";
        QTest::newRow("ohne Anführungszeichen") << 0 << "a'b"
                                                << "";
    }
    void anfuehrungszeichen() {
        QFETCH(int, selektor);
        QFETCH(QString, text);
        QFETCH(QString, phrase);
        Aufzeichnung melder;
        QCOMPARE(TSchlagwortStrom(melder).QuotationError(selektor, text), !phrase.isEmpty());
        if (phrase.isEmpty()) {
            QVERIFY(melder.texte.isEmpty());
        } else {
            QCOMPARE(melder.captions, QStringList{"Fehleingabe"});
            QCOMPARE(melder.texte.first(), "Anführungszeichen in Schlagwörtern sind "
                                           "unzulässig.\r\nBitte korrigieren Sie den Text " +
                                               phrase + ".");
        }
    }

    void werkzeugVerweigert_data() {
        QTest::addColumn<QChar>("laufwerk");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("schreibgeschuetzt");
        QTest::addColumn<QString>("caption");
        QTest::newRow("FAT32") << QChar('F') << "Urlaub" << false << "NTFS-Fehler";
        QTest::newRow("Anführungszeichen") << QChar('T') << "Ur\"laub" << false << "Fehleingabe";
        QTest::newRow("zu lang für den Strom")
            << QChar('T') << QString(70000, u'x') << true << "Sicherhof-Schlagwort-Werkzeug";
    }
    void werkzeugVerweigert() {
        QFETCH(QChar, laufwerk);
        QFETCH(QString, text);
        QFETCH(bool, schreibgeschuetzt);
        QFETCH(QString, caption);
        const QString path = datei(laufwerk, laufwerk == u'T' ? "alt\r\n" : "");
        if (schreibgeschuetzt)
            QVERIFY(setFileAttributes(path, getFileAttributes(path) | FILE_ATTRIBUTE_READONLY));
        const quint32 attribute = getFileAttributes(path);
        const QByteArray vorher = strom(path);
        const QStringList inhalt = ordnerInhalt(path);
        Aufzeichnung melder;
        QVERIFY(!TKennzeilStrom(melder).WriteAds(path, text));
        QCOMPARE(melder.captions, QStringList{caption});
        QCOMPARE(strom(path), vorher);
        QCOMPARE(getFileAttributes(path), attribute);
        QCOMPARE(ordnerInhalt(path), inhalt);
        if (caption == "NTFS-Fehler")
            QCOMPARE(melder.texte.first(),
                     "Die ausgewählte Datei\r\n\"" + path +
                         "\"\r\nliegt auf einem Datenträger,\r\nder nicht mit NTFS formatiert "
                         "wurde.\r\n\r\nDeswegen können auf diesem Datenträger keine\r\n"
                         "Schlagwörter eingesetzt werden.\r\n\r\nDas Schlagwort-Werkzeug wird "
                         "abgebrochen.");
        if (caption == "Sicherhof-Schlagwort-Werkzeug")
            QCOMPARE(melder.texte.first(), "WriteADS für " + path +
                                               " misslungen.\r\nDas Schlagwort-Werkzeug wird "
                                               "abgebrochen.");
    }

    void zugriffsprobe() {
        // The probe never touches a file of the user's, not even one with
        // the old probe's name, and leaves nothing behind.
        const QString path = datei('T');
        const QString alteProbe = QFileInfo(host(path)).dir().filePath("SiHofKennzeilFlag.Flag");
        QFile f(alteProbe);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Nutzerdaten");
        f.close();
        const QStringList inhalt = ordnerInhalt(path);
        Aufzeichnung melder;
        TKennzeilStrom werkzeug(melder);
        QVERIFY(!werkzeug.AccessError(path, true));
        QCOMPARE(ordnerInhalt(path), inhalt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), "Nutzerdaten");
        QVERIFY(melder.texte.isEmpty());

        // A folder that takes no new file.
        const QString ordner = QFileInfo(host(path)).path();
        for (const QString& o : {drives_->basePath(), drives_->hostRoot('T'), ordner})
            QVERIFY(QFile::setPermissions(o, QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther));
        QVERIFY(QFile::setPermissions(ordner, QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));
        const int ergebnis = ohneRootrechte([&] {
            Aufzeichnung m;
            if (!TKennzeilStrom(m).AccessError(path, true))
                return 1;
            return m.captions == QStringList{"Zugriffsfehler"} &&
                           m.texte.first() ==
                               "In den Ordner der ausgewählten Datei kann\r\nnicht geschrieben "
                               "werden. Bitte korrigieren Sie,\r\nwenn möglich, die "
                               "entsprechenden Zugriffsrechte."
                       ? 0
                       : 2;
        });
        QFile::setPermissions(ordner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(ergebnis, 0);
        QCOMPARE(ordnerInhalt(path), inhalt);
    }

    void laufwerksabfrage_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("laufwerk");
        QTest::newRow("Laufwerksbuchstabe") << "T:\\a\\b.txt"
                                            << "T:";
        QTest::newRow("Freigabe") << "\\\\srv\\share\\a.txt"
                                  << "\\\\srv\\share";
        QTest::newRow("relativ") << "b.txt"
                                 << "";
    }
    void laufwerksabfrage() {
        QFETCH(QString, path);
        QFETCH(QString, laufwerk);
        Aufzeichnung melder;
        TKennzeilStrom(melder).VolumeInformation(path);
        QCOMPARE(
            melder.zeilen,
            QStringList({"In VolumeInformation. Vor ExtractFileDrive. s: \"" + path + "\"",
                         "Länge von s: " + QString::number(path.size()),
                         "In VolumeInformation. Nach ExtractFileDrive. ss: \"" + laufwerk + "\""}));
    }
};

QTEST_MAIN(TestSchlagwortStrom)
#include "tst_schlagwortstrom.moc"
