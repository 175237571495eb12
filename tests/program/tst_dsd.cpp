#include "core/enginestate.h"
#include "platform/fileattributes.h"
#include "program/dsd.h"
#include "program/programmleben.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using Answer = platform::DialogPort::Answer;

Q_DECLARE_METATYPE(TSessiondialogErgebnis)

class TestDsd : public QObject {
    Q_OBJECT

    std::unique_ptr<TestUmgebung> umgebung_;
    QString root_;

    // The environment's state as the program has it after start, on drive T:.
    void vorbereiten(TEngineState& state) {
        ProgrammlebenAnbinden(state);
        state.DsdFolder = QStringLiteral("DsdFolder");
        state.DsdFolderEx = QStringLiteral("T:\\DsdFolder");
    }

    QByteArray lesen(const QString& relativ) {
        QFile f(root_ + u'/' + relativ);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
    }

private Q_SLOTS:
    void init() {
        umgebung_ = std::make_unique<TestUmgebung>();
        root_ = umgebung_->root();
    }
    void cleanup() { umgebung_.reset(); }

    void oldLayoutIsConvertedOnLoadOnly() {
        ScriptedDialogPort& script = umgebung_->dialog();
        const QByteArray alt = "{{  Jobsteil\r\nC:\\a\\ > D:\\b\\\r\nC:\\c\\ > D:\\d\\\r\n"
                               "{{  Optionenteil\r\nUnterordner=an\r\n";
        umgebung_->drives().writeFile(QStringLiteral("T:\\Alt.dsd"), alt);
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.setDsdName(QStringLiteral("T:\\Alt.dsd"));
        QVERIFY(DsdLaden(state, false));
        QCOMPARE(state.Jobsliste, (QStringList{"C:\\a\\ > D:\\b\\", "C:\\c\\ > D:\\d\\"}));
        QCOMPARE(script.questions.size(), 1);
        QCOMPARE(script.questions[0].caption, QStringLiteral("Hinweis"));
        QVERIFY(
            geloggt(state, QStringLiteral("Eingelesene Dsd wurde in neues Format konvertiert")));
        QCOMPARE(lesen("Alt.dsd"), alt);
        QVERIFY(state.JobsListeBereitFlag);
        QVERIFY(!state.DsdModifiedFlag);
        QCOMPARE(state.DsdZuletzt, QStringList{"T:\\Alt.dsd"});
    }

    void unreadableFileEndsTheProgram() {
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        QSignalSpy ende(&state, &TEngineState::programmEnde);
        state.setDsdName(QStringLiteral("T:\\fehlt.dsd"));
        QVERIFY(!DsdLaden(state, false));
        QCOMPARE(ende.size(), 1);
        QCOMPARE(ende[0][0].toInt(), 3);
        QVERIFY(state.ErrorFlag);
    }

    void lockedFileIsNeverOverwritten() {
        const QByteArray gesperrt = "GESPERRT ; nicht anfassen\r\nC:\\a\\ > D:\\b\\\r\n";
        umgebung_->drives().writeFile(QStringLiteral("T:\\Fest.dsd"), gesperrt);
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.setDsdName(QStringLiteral("T:\\Fest.dsd"));
        QVERIFY(DsdLaden(state, true));
        state.setJobsliste({QStringLiteral("C:\\x\\ > D:\\y\\")});
        JobslisteGeaendert(state);
        QVERIFY(state.DsdModifiedFlag);
        DsdSpeichernEx(state);
        QCOMPARE(lesen("Fest.dsd"), gesperrt);
        QCOMPARE(state.Lampenfarbe(), TLampenfarbe::Gelb);
    }

    void protectedFileAsksInTheForegroundOnly_data() {
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("geschrieben");
        QTest::newRow("foreground yes") << true << int(Answer::Yes) << true;
        QTest::newRow("foreground no") << true << int(Answer::No) << false;
        QTest::newRow("background") << false << -1 << false;
    }
    void protectedFileAsksInTheForegroundOnly() {
        QFETCH(bool, aktiv);
        QFETCH(int, antwort);
        QFETCH(bool, geschrieben);
        ScriptedDialogPort& script = umgebung_->dialog();
        if (antwort >= 0)
            script.answer(Answer(antwort));
        umgebung_->drives().writeFile(QStringLiteral("T:\\Schutz.dsd"),
                                      QByteArray("gesch\xFCtzt\r\nC:\\a\\ > D:\\b\\\r\n"));
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.AnwendungAktiv = aktiv;
        state.setDsdName(QStringLiteral("T:\\Schutz.dsd"));
        QVERIFY(DsdLaden(state, true));
        state.setJobsliste({QStringLiteral("C:\\neu\\ > D:\\neu\\")});
        JobslisteGeaendert(state);
        DsdSpeichernEx(state);
        QCOMPARE(lesen("Schutz.dsd") == QByteArray("C:\\neu\\ > D:\\neu\\\r\n"), geschrieben);
        QCOMPARE(script.pendingAnswers(), 0);
        QCOMPARE(state.DsdModifiedFlag, !geschrieben);
    }

    // After "Desktop-Symbol gewünscht?" the session dialog decides whether the save goes on.
    void sessionDialogDecidesTheSave_data() {
        QTest::addColumn<TSessiondialogErgebnis>("ergebnis");
        QTest::addColumn<bool>("geschrieben");
        QTest::newRow("ok") << TSessiondialogErgebnis::Ok << true;
        QTest::newRow("cancel") << TSessiondialogErgebnis::Abbrechen << false;
    }
    void sessionDialogDecidesTheSave() {
        QFETCH(TSessiondialogErgebnis, ergebnis);
        QFETCH(bool, geschrieben);
        struct Dialog : TSessiondialog {
            TSessiondialogErgebnis antwort = TSessiondialogErgebnis::Ok;
            int gezeigt = 0;
            TSessiondialogErgebnis Zeigen() override {
                ++gezeigt;
                return antwort;
            }
        } dialog;
        dialog.antwort = ergebnis;
        ScriptedDialogPort& script = umgebung_->dialog();
        script.answer(Answer::Yes);
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.Sessiondialog = &dialog;
        state.setJobsliste({QStringLiteral("C:\\a\\ > D:\\b\\")});
        Speichernsub(state, QStringLiteral("T:\\Woche.dsd"));
        QCOMPARE(dialog.gezeigt, 1);
        QCOMPARE(script.pendingAnswers(), 0);
        QVERIFY(geloggt(state, QStringLiteral("Nach Form14.ShowModal. ModalResult: ") +
                                   ModalResultName(ergebnis)));
        QCOMPARE(lesen("Woche.dsd") == QByteArray("C:\\a\\ > D:\\b\\\r\n"), geschrieben);
    }

    void exampleFilesAreNotSavedAutomatically() {
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.setDsdName(QStringLiteral("T:\\Beispiel 3.dsd"));
        state.setJobsliste({QStringLiteral("C:\\a\\ > D:\\b\\")});
        state.setDsdModified(true);
        DsdSpeichernEx(state);
        QVERIFY(geloggt(state, QStringLiteral("Abspeichern von T:\\Beispiel 3.dsd ausgelassen")));
        QCOMPARE(lesen("Beispiel 3.dsd"), QByteArray("<fehlt>"));
    }

    void emptyJobListIsNotSaved() {
        umgebung_->drives().writeFile(QStringLiteral("T:\\Leer.dsd"), "C:\\a\\ > D:\\b\\\r\n");
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.setDsdName(QStringLiteral("T:\\Leer.dsd"));
        QVERIFY(!DsdSpeichern(state, true));
        QVERIFY(geloggt(state, QStringLiteral("DsdListe leer. Abspeichern abgebrochen")));
        QCOMPARE(lesen("Leer.dsd"), QByteArray("C:\\a\\ > D:\\b\\\r\n"));
    }

    void savingKeepsTheEncodingAndAFailedSaveKeepsTheFile() {
        umgebung_->drives().writeFile(
            QStringLiteral("T:\\Umlaut.dsd"),
            QStringLiteral("; Größe\r\nC:\\Übung\\ > D:\\b\\\r\n").toUtf8());
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.setDsdName(QStringLiteral("T:\\Umlaut.dsd"));
        QVERIFY(DsdLaden(state, true));
        state.setJobsliste(state.Jobsliste << QStringLiteral("; Änderung"));
        QVERIFY(DsdSpeichern(state, true));
        QCOMPARE(lesen("Umlaut.dsd"),
                 QStringLiteral("; Größe\r\nC:\\Übung\\ > D:\\b\\\r\n; Änderung\r\n").toUtf8());

        // A read-only file cannot be replaced: the old text stays, the mark too.
        QVERIFY(platform::setFileAttributes(QStringLiteral("T:\\Umlaut.dsd"),
                                            platform::FILE_ATTRIBUTE_READONLY));
        const QByteArray vorher = lesen("Umlaut.dsd");
        state.setJobsliste({QStringLiteral("C:\\x\\ > D:\\y\\")});
        state.setDsdModified(true);
        QVERIFY(!DsdSpeichern(state, true));
        QCOMPARE(lesen("Umlaut.dsd"), vorher);
        QVERIFY(state.DsdModifiedFlag);
        QVERIFY(state.Log.Meldungen.last().contains(QStringLiteral("Fehler beim Abspeichern")));
    }

    void missingControlFileAtStart_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("abbruch");
        QTest::newRow("default name is created silently")
            << "T:\\DsdFolder\\Sicherhof.dsd" << -1 << false;
        QTest::newRow("other name, yes") << "T:\\Woche.dsd" << int(Answer::Yes) << false;
        QTest::newRow("other name, no") << "T:\\Woche.dsd" << int(Answer::No) << true;
    }
    void missingControlFileAtStart() {
        QFETCH(QString, name);
        QFETCH(int, antwort);
        QFETCH(bool, abbruch);
        ScriptedDialogPort& script = umgebung_->dialog();
        if (antwort >= 0)
            script.answer(Answer(antwort));
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        QSignalSpy ende(&state, &TEngineState::programmEnde);
        state.setDsdName(name);
        QCOMPARE(DsdVorhandenPruefen(state), abbruch);
        QCOMPARE(ende.size(), abbruch ? 1 : 0);
        if (abbruch) {
            QCOMPARE(ende[0][0].toInt(), 2);
            return;
        }
        QVERIFY(DsdLaden(state, true));
        QCOMPARE(state.Jobsliste.size(), 7);
        QCOMPARE(state.Jobsliste[1], QStringLiteral("; Die vorgewählte Dsd wurde nicht gefunden"));
    }

    // Nobody answers in a batch run: the question takes "No" and is logged.
    void batchRunNeverWaitsForAnAnswer() {
        ScriptedDialogPort& script = umgebung_->dialog();
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.Batchmode = true;
        QSignalSpy ende(&state, &TEngineState::programmEnde);
        state.setDsdName(QStringLiteral("T:\\Woche.dsd"));
        QVERIFY(DsdVorhandenPruefen(state));
        QVERIFY(script.questions.isEmpty());
        QCOMPARE(ende.size(), 1);
        QVERIFY(geloggt(state, QStringLiteral("Sicherhof wird abgebrochen.")));
        bool frage = false;
        for (const QString& z : state.Log.Sitzungslog)
            frage = frage ||
                    z.contains(QStringLiteral("Frage im Batchbetrieb mit \"Nein\" beantwortet"));
        QVERIFY(frage);
    }

    void outsideEditorChangesComeBack() {
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.TempDir = QStringLiteral("T:\\");
        state.setJobsliste({QStringLiteral("C:\\alt\\ > D:\\b\\")});
        qputenv("VISUAL", "sed -i s/alt/neu/");
        JobslisteExternBearbeiten(state);
        qunsetenv("VISUAL");
        QCOMPARE(state.Jobsliste, QStringList{"C:\\neu\\ > D:\\b\\"});
        QVERIFY(state.DsdModifiedFlag);
        QVERIFY(!QFile::exists(root_ + QStringLiteral("/Jobsliste.txt")));
    }

    void recentListKeepsOrderAndTwelve() {
        TEngineState state;
        for (int i = 1; i <= 13; ++i)
            DsdListeMerken(state, QStringLiteral("T:\\D%1.dsd").arg(i));
        QCOMPARE(state.DsdZuletzt.size(), 12);
        QCOMPARE(state.DsdZuletzt.first(), QStringLiteral("T:\\D13.dsd"));
        QCOMPARE(state.DsdZuletzt.last(), QStringLiteral("T:\\D2.dsd"));
        const QStringList vorher = state.DsdZuletzt;
        DsdListeMerken(state, QStringLiteral(" t:\\d5.DSD "));
        QCOMPARE(state.DsdZuletzt, vorher);
    }

    void reservedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("reserviert");
        QTest::newRow("neu") << "C:\\x\\Neu.dsd" << true;
        QTest::newRow("automatisch") << "C:\\x\\AUTOMATISCH.dsd" << true;
        QTest::newRow("beispiel") << "C:\\x\\Beispiel 12.dsd" << true;
        QTest::newRow("beispiel without number") << "C:\\x\\Beispiel x.dsd" << false;
        QTest::newRow("ordinary") << "C:\\x\\Woche.dsd" << false;
    }
    void reservedNames() {
        QFETCH(QString, name);
        QFETCH(bool, reserviert);
        ScriptedDialogPort& script = umgebung_->dialog();
        TEngineState state;
        QCOMPARE(DsdNameReserviert(state, name, true), reserviert);
        QCOMPARE(script.questions.size(), reserviert ? 1 : 0);
        if (reserviert)
            QCOMPARE(script.questions[0].caption, QStringLiteral("Namenskonflikt"));
    }

    void flip_data() {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<QString>("nachher");
        QTest::newRow("comment out") << "  C:\\a\\ > D:\\b\\"
                                     << "  ; C:\\a\\ > D:\\b\\";
        QTest::newRow("back") << "  ; C:\\a\\ > D:\\b\\"
                              << "  C:\\a\\ > D:\\b\\";
        QTest::newRow("no blank after mark") << ";C:\\a\\"
                                             << ";C:\\a\\";
        QTest::newRow("empty") << ""
                               << "";
    }
    void flip() {
        QFETCH(QString, vorher);
        QFETCH(QString, nachher);
        TEngineState& state = umgebung_->state();
        vorbereiten(state);
        state.setJobsliste({vorher});
        Flip(state, 0);
        QCOMPARE(state.Jobsliste.first(), nachher);
    }

    void greetingBlockIsRemoved() {
        TEngineState state;
        QStringList liste{QStringLiteral("; Sicherhof wurde neu initialisiert.")};
        for (int i = 0; i < 11; ++i)
            liste << QStringLiteral("; Zeile %1").arg(i);
        liste << QStringLiteral("C:\\a\\ > D:\\b\\");
        state.setJobsliste(liste);
        BegruessungstextEntfernen(state);
        QCOMPARE(state.Jobsliste, QStringList{"C:\\a\\ > D:\\b\\"});
        ToJobslisteIfNeeded(state);
        QCOMPARE(state.Jobsliste.size(), 2);
        ToJobslisteIfNeeded(state);
        QCOMPARE(state.Jobsliste.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDsd)
#include "tst_dsd.moc"
