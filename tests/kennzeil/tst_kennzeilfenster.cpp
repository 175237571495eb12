#include "core/programmversion.h"
#include "kennzeil/kennzeillog.h"
#include "kennzeil/ui/kennzeilfenster.h"
#include "keywords/schlagwortstrom.h"
#include "platform/fileattributes.h"
#include "platform/namedstreams.h"
#include "platform/pathmapping.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace platform;

namespace {

QByteArray strom(const QString& path) {
    QByteArray bytes;
    return readStream(path, TSchlagwortStrom::kStromName, &bytes) ? bytes : QByteArray("<keiner>");
}

// What a user sees of a folder: its entries with their sizes and times, the
// files' streams and attributes.
QStringList abbild(const QString& windowsFolder) {
    QStringList zeilen;
    const QDir ordner(toHostPath(windowsFolder));
    for (const QFileInfo& i :
         ordner.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString w = windowsFolder + i.fileName();
        zeilen << QStringLiteral("%1 %2 %3 %4 %5")
                      .arg(i.fileName())
                      .arg(i.size())
                      .arg(i.lastModified().toMSecsSinceEpoch())
                      .arg(getFileAttributes(w))
                      .arg(QString::fromLatin1(strom(w).toHex()));
    }
    return zeilen;
}

} // namespace

// The keyword tool's window driven as a user would, on the offscreen
// platform. With SICHERHOF_BILDER set to a folder, the window and its context
// menu leave pictures there.
class TestKennzeilfenster : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDrives> drives_;
    QString logOrdner_;

    // The window is shown and its start step has run.
    std::unique_ptr<TKennzeilfenster> starte(const QString& argument) {
        auto fenster = std::make_unique<TKennzeilfenster>(argument, QStringList{logOrdner_});
        fenster->show();
        QCoreApplication::processEvents();
        return fenster;
    }
    void bild(QWidget& w, const QString& name) {
        const QString ordner = qEnvironmentVariable("SICHERHOF_BILDER");
        if (!ordner.isEmpty())
            w.grab().save(ordner + u'/' + name + QStringLiteral(".png"));
    }
    void kontextmenueOeffnen(TKennzeilfenster& f, const QString& bildname) {
        f.kontextmenue()->popup(f.memo()->mapToGlobal(QPoint(5, 5)));
        bild(*f.kontextmenue(), bildname);
        f.kontextmenue()->hide();
    }
    QAction* aktion(TKennzeilfenster& f, const QString& text) {
        for (QAction* a : f.kontextmenue()->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init() {
        drives_ = std::make_unique<TestDrives>();
        drives_->add('T');
        drives_->add('F', "STICK", "FAT32", "wechselbar|ordner");
        drives_->apply();
        logOrdner_ = drives_->basePath() + "/log";
        drives_->writeFile("T:\\Fotos\\Bild.jpg", "JPEG");
        writeStream("T:\\Fotos\\Bild.jpg", TSchlagwortStrom::kStromName, "Urlaub\r\nMeer\r\n");
    }
    void cleanup() { drives_.reset(); }

    void startBearbeitenOk() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        auto f = starte("T:\\Fotos\\Bild.jpg");
        QCOMPARE(f->windowTitle(), "Sicherhof-Schlagwort-Werkzeug, Version " + FileVersion());
        QCOMPARE(f->ordnerEdit()->text(), "T:\\Fotos\\");
        QCOMPARE(f->dateiEdit()->text(), "Bild.jpg");
        QVERIFY(f->ordnerEdit()->isReadOnly() && f->dateiEdit()->isReadOnly());
        QCOMPARE(f->staticText()->text(), "Schlagwörteranzeige: ");
        QCOMPARE(f->memo()->toPlainText(), "Urlaub\nMeer");
        QCOMPARE(f->okButton()->text(), "&OK");
        QCOMPARE(f->okButton()->toolTip(), "Programm beenden");
        QCOMPARE(f->waehlenButton()->text(), "&Wählen");
        QCOMPARE(f->hilfeButton()->text(), "&Hilfe");
        QCOMPARE(f->size(), QSize(444, 281));
        bild(*f, "kennzeil-start");

        QFile log(f->logdatei());
        QCOMPARE(QFileInfo(log).fileName(), "kennzeillog.txt");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logText = QString::fromLatin1(log.readAll());
        QVERIFY(logText.startsWith("Aufzeichnungsbeginn: "));
        QVERIFY(logText.contains("In VolumeInformation. Nach ExtractFileDrive. ss: \"T:\"\r\n"));

        const QStringList vorher = abbild("T:\\Fotos\\");
        f->memo()->appendPlainText("Strand");
        QSignalSpy ende(f.get(), &TKennzeilfenster::programmEnde);
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        QCOMPARE(ende.size(), 1);
        QVERIFY(!f->isVisible());
        QCOMPARE(strom("T:\\Fotos\\Bild.jpg"), "Urlaub\r\nMeer\r\nStrand\r\n");
        QCOMPARE(abbild("T:\\Fotos\\").size(), vorher.size()); // no probe file left
        QVERIFY(script.questions.isEmpty());
        QCOMPARE(f->exitStatus(), 0);
    }

    void okOhneAenderung_data() {
        QTest::addColumn<QString>("argument");
        QTest::newRow("mit Datei") << "T:\\Fotos\\Bild.jpg";
        QTest::newRow("ohne Datei") << "";
    }
    void okOhneAenderung() {
        QFETCH(QString, argument);
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        const QStringList vorher = abbild("T:\\Fotos\\");
        auto f = starte(argument);
        QSignalSpy ende(f.get(), &TKennzeilfenster::programmEnde);
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        QCOMPARE(ende.size(), 1);
        QCOMPARE(abbild("T:\\Fotos\\"), vorher);
        QVERIFY(script.questions.isEmpty());
        QCOMPARE(f->exitStatus(), 0);
    }

    // Closing the window without "OK" is a cancel: nothing written, status 0.
    void schliessenOhneOk() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        const QStringList vorher = abbild("T:\\Fotos\\");
        auto f = starte("T:\\Fotos\\Bild.jpg");
        f->memo()->appendPlainText("Strand");
        f->close();
        QCOMPARE(abbild("T:\\Fotos\\"), vorher);
        QCOMPARE(f->exitStatus(), 0);
    }

    void startScheitert_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::newRow("fehlende Datei") << "T:\\fehlt.txt"
                                        << "Sicherhof-Schlagwort-Werkzeug"
                                        << "Datei \"T:\\fehlt.txt\" existiert nicht";
        QTest::newRow("auf keinem Laufwerk")
            << "/nirgends/a.txt"
            << "Sicherhof-Schlagwort-Werkzeug"
            << "Die Datei \"/nirgends/a.txt\" liegt auf keinem Laufwerk der Laufwerkstabelle.";
        QTest::newRow("unbekannter Buchstabe")
            << "Q:\\a.txt"
            << "Sicherhof-Schlagwort-Werkzeug"
            << "Die Datei \"Q:\\a.txt\" liegt auf keinem Laufwerk der Laufwerkstabelle.";
        QTest::newRow("FAT32") << "F:\\a.txt"
                               << "NTFS-Fehler"
                               << "Die ausgewählte Datei\r\n\"F:\\a.txt\"\r\nliegt auf einem "
                                  "Datenträger,\r\nder nicht mit NTFS formatiert wurde.\r\n\r\n"
                                  "Deswegen können auf diesem Datenträger keine\r\nSchlagwörter "
                                  "eingesetzt werden.\r\n\r\nDas Schlagwort-Werkzeug wird "
                                  "abgebrochen.";
    }
    void startScheitert() {
        QFETCH(QString, argument);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        drives_->writeFile("F:\\a.txt", "x");
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        TKennzeilfenster f(argument, {logOrdner_});
        QSignalSpy ende(&f, &TKennzeilfenster::programmEnde);
        f.show();
        QCoreApplication::processEvents();
        QCOMPARE(script.questions.size(), 1);
        QCOMPARE(script.questions[0].caption, caption);
        QCOMPARE(script.questions[0].text, text);
        QCOMPARE(ende.size(), 1);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.exitStatus(), 1);
    }

    // A name on the command line: relative to the working folder, a host
    // path, or a Windows path.
    void kennzeilPfad_data() {
        QTest::addColumn<QString>("argument"); // "@" stands for the host folder of T:
        QTest::addColumn<QString>("pfad");
        QTest::newRow("im eigenen Ordner") << "Bild.jpg"
                                           << "T:\\Fotos\\Bild.jpg";
        QTest::newRow("fehlt im eigenen Ordner") << "fehlt.txt"
                                                 << "T:\\Fotos\\fehlt.txt";
        QTest::newRow("darüber") << "../liste.txt"
                                 << "T:\\liste.txt";
        QTest::newRow("Hostpfad") << "@/Fotos/Bild.jpg"
                                  << "T:\\Fotos\\Bild.jpg";
        QTest::newRow("Windows-Pfad") << "F:\\a.txt"
                                      << "F:\\a.txt";
        QTest::newRow("auf keinem Laufwerk") << "/nirgends/a.txt"
                                             << "/nirgends/a.txt";
    }
    void kennzeilPfad() {
        QFETCH(QString, argument);
        QFETCH(QString, pfad);
        const QString t = drives_->hostRoot('T');
        const QString vorher = QDir::currentPath();
        QVERIFY(QDir::setCurrent(t + "/Fotos"));
        const QString ergebnis = KennzeilPfad(argument.replace('@', t));
        QDir::setCurrent(vorher);
        QCOMPARE(ergebnis, pfad);
    }

    // The program itself, started from a shell in the file's folder: it
    // ends without waiting, says why in plain words and tells by its status.
    void programmEndetMitStatus_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("ausgabe");
        QTest::newRow("fehlt") << "fehlt.txt"
                               << "Datei \"T:\\Fotos\\fehlt.txt\" existiert nicht";
        QTest::newRow("auf keinem Laufwerk")
            << "/nirgends/a.txt"
            << "Die Datei \"/nirgends/a.txt\" liegt auf keinem Laufwerk der Laufwerkstabelle.";
    }
    void programmEndetMitStatus() {
        QFETCH(QString, argument);
        QFETCH(QString, ausgabe);
        QProcess p;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert("QT_QPA_PLATFORM", "offscreen");
        umgebung.insert("XDG_STATE_HOME", drives_->basePath() + "/state");
        p.setProcessEnvironment(umgebung);
        p.setWorkingDirectory(drives_->hostRoot('T') + "/Fotos");
        p.start(QStringLiteral(KENNZEIL_PROGRAMM), {argument});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        const QString fehler = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(fehler.contains(ausgabe), qPrintable(fehler));
        QCOMPARE(p.exitCode(), 1);
    }

    void kontextmenue() {
        drives_->writeFile("T:\\liste.txt", "Garten\r\nHaus\r\n");
        drives_->writeFile("T:\\Neu.txt", "ohne Schlagwörter");
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        auto f = starte("T:\\Neu.txt");
        QCOMPARE(f->memo()->toPlainText(), "");
        QStringList texte;
        for (QAction* a : f->kontextmenue()->actions())
            texte << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(texte, QStringList({"Laden", "Speichern", "Löschen", "-", "Hilfe"}));
        kontextmenueOeffnen(*f, "kennzeil-kontextmenue-leer");
        QVERIFY(!aktion(*f, "Speichern")->isEnabled() && !aktion(*f, "Löschen")->isEnabled());

        script.answerText("T:\\liste.txt");
        aktion(*f, "Laden")->trigger();
        QCOMPARE(script.questions.last().caption, "Schlagwörter laden");
        QCOMPARE(script.questions.last().text, "Schlagwortdateien (*.txt)|*.TXT");
        QCOMPARE(f->memo()->toPlainText(), "Garten\nHaus");
        QCOMPARE(strom("T:\\Neu.txt"), "<keiner>");
        kontextmenueOeffnen(*f, "kennzeil-kontextmenue");
        QVERIFY(aktion(*f, "Speichern")->isEnabled() && aktion(*f, "Löschen")->isEnabled());

        script.answerText("T:\\kopie.txt");
        aktion(*f, "Speichern")->trigger();
        QCOMPARE(script.questions.last().caption, "Schlagwörter abspeichern");
        QFile kopie(toHostPath("T:\\kopie.txt"));
        QVERIFY(kopie.open(QIODevice::ReadOnly));
        QCOMPARE(kopie.readAll(), "Garten\r\nHaus\r\n");

        aktion(*f, "Hilfe")->trigger();
        QCOMPARE(script.questions.last().caption, "Bedienungshinweise");
        QTest::mouseClick(f->hilfeButton(), Qt::LeftButton);
        QCOMPARE(script.questions.last().caption, "Hilfe zum Sicherhof-Schlagwortwerkzeug");

        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        QVERIFY(!f->isVisible());
        QCOMPARE(strom("T:\\Neu.txt"), "Garten\r\nHaus\r\n");
    }

    void anfuehrungszeichenHaeltFensterOffen() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        auto f = starte("T:\\Fotos\\Bild.jpg");
        f->memo()->setPlainText("Ur\"laub");
        aktion(*f, "Speichern")->trigger(); // refused before any dialog
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        QCOMPARE(script.questions.size(), 2);
        for (const auto& q : script.questions)
            QCOMPARE(q.caption, "Fehleingabe");
        QVERIFY(f->isVisible());
        QCOMPARE(f->memo()->toPlainText(), "Ur\"laub");
        QCOMPARE(strom("T:\\Fotos\\Bild.jpg"), "Urlaub\r\nMeer\r\n");
        QCOMPARE(f->exitStatus(), 1); // closed now, the change would be lost
    }

    void loeschenEntferntStrom() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        const QString bild = "T:\\Fotos\\Bild.jpg";
        const quint32 attribute = getFileAttributes(bild) | FILE_ATTRIBUTE_READONLY;
        QVERIFY(setFileAttributes(bild, attribute));
        auto f = starte(bild);
        aktion(*f, "Löschen")->trigger();
        QCOMPARE(f->memo()->toPlainText(), "");
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        QVERIFY(!f->isVisible());
        QCOMPARE(strom(bild), "<keiner>");
        QCOMPARE(getFileAttributes(bild), attribute);
        QFile daten(toHostPath(bild));
        QVERIFY(daten.open(QIODevice::ReadOnly));
        QCOMPARE(daten.readAll(), "JPEG");
    }

    void logOrt() {
        // Beside the program when the file can go there, else the state folder.
        qputenv("XDG_STATE_HOME", QByteArray("/zustand"));
        QCOMPARE(TKennzeilLog::StandardOrdner("/opt/prog"),
                 QStringList({"/opt/prog", "/zustand/Sicherhof"}));
        qunsetenv("XDG_STATE_HOME");
        const QString keinOrdner = drives_->writeFile("T:\\datei", "x");
        TKennzeilLog log;
        QVERIFY(log.Oeffnen({keinOrdner, logOrdner_ + "/zustand"}));
        QCOMPARE(log.Pfad(), logOrdner_ + "/zustand/kennzeillog.txt");
        log.Zeile(TSchlagwortMelder::kImmer, "Länge von s: 3");
        QFile f(log.Pfad());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> zeilen = f.readAll().split('\n');
        QCOMPARE(zeilen.size(), 3);
        QVERIFY(zeilen[0].startsWith("Aufzeichnungsbeginn: "));
        QCOMPARE(zeilen[1], "L\xE4nge von s: 3\r");
    }

    void waehlenErsetztOhneSpeichern() {
        drives_->writeFile("T:\\b.txt", "x");
        writeStream("T:\\b.txt", TSchlagwortStrom::kStromName, "Bee\r\n");
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        auto f = starte("");
        QCOMPARE(f->ordnerEdit()->text(), "");
        script.answerText("T:\\Fotos\\Bild.jpg");
        QTest::mouseClick(f->waehlenButton(), Qt::LeftButton);
        f->memo()->setPlainText("geändert");
        script.answerText("T:\\b.txt");
        QTest::mouseClick(f->waehlenButton(), Qt::LeftButton);
        QCOMPARE(f->dateiEdit()->text(), "b.txt");
        QCOMPARE(f->memo()->toPlainText(), "Bee");
        QCOMPARE(strom("T:\\Fotos\\Bild.jpg"), "Urlaub\r\nMeer\r\n");
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        QVERIFY(!f->isVisible());
        QCOMPARE(strom("T:\\b.txt"), "Bee\r\n");
    }
};

QTEST_MAIN(TestKennzeilfenster)
#include "tst_kennzeilfenster.moc"
