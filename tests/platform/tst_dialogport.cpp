#include "platform/dialogport.h"
#include "platform/ui/qtdialogport.h"
#include "support/scripteddialogport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace platform;
using Answer = DialogPort::Answer;

class TestDialogPort : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scriptedPortAnswersInOrderAndRecords() {
        ScriptedDialogPort script;
        ScopedDialogPort scope(&script);
        script.answer(Answer::No);
        script.answerTimeout();
        script.answerText(QStringLiteral("C:\\Daten\\"));
        script.answerCancelled();

        dialogPort().message(QStringLiteral("Hinweis"), QStringLiteral("Nur zur Kenntnis"));
        QCOMPARE(dialogPort().yesNo(QStringLiteral("Frage"), QStringLiteral("Weiter?")),
                 Answer::No);
        QCOMPARE(
            dialogPort().yesNo(QStringLiteral("Frage"), QStringLiteral("Löschen?"), Answer::No, 15),
            Answer::No);
        QString folder;
        QVERIFY(dialogPort().chooseFolder(QStringLiteral("Ordner"), true, &folder));
        QCOMPARE(folder, QStringLiteral("C:\\Daten\\"));
        QString value = QStringLiteral("alt");
        QVERIFY(!dialogPort().inputBox(QStringLiteral("Eingabe"), QStringLiteral("Name:"), &value));
        QCOMPARE(value, QStringLiteral("alt"));

        QCOMPARE(script.pendingAnswers(), 0);
        QCOMPARE(script.texts(), (QStringList{"Nur zur Kenntnis", "Weiter?",
                                              QStringLiteral("Löschen?"), QString(), "Name:"}));
        QCOMPARE(script.questions[2].timeoutSeconds, 15);
    }

    void withoutPortQuestionsTakeTheirDefault() {
        QCOMPARE(dialogPort().yesNo(QStringLiteral("F"), QStringLiteral("T"), Answer::No, 20),
                 Answer::No);
        QCOMPARE(dialogPort().yesNoCancel(QStringLiteral("F"), QStringLiteral("T")),
                 Answer::Cancel);
        QString s;
        QVERIFY(!dialogPort().openFile(QStringLiteral("F"), QStringLiteral("Alle|*.*"), {}, &s));
    }

    void timedQuestionAnswersItself() {
        QtDialogPort port;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(port.yesNo(QStringLiteral("Frage"), QStringLiteral("Weiter?"), Answer::No, 1),
                 Answer::No);
        QVERIFY(clock.elapsed() < 10000);
    }

    void buttonsAreGerman() {
        QtDialogPort port;
        QStringList seen;
        QTimer::singleShot(200, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons())
                seen << b->text();
            box->buttons().first()->click();
        });
        const Answer a =
            port.yesNoCancel(QStringLiteral("Frage"), QStringLiteral("Speichern?"), Answer::Yes);
        seen.sort();
        QCOMPARE(seen, (QStringList{"&Ja", "&Nein", "Abbrechen"}));
        QVERIFY(a == Answer::Yes || a == Answer::No || a == Answer::Cancel);
    }

    void filterConversion_data() {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("qt");
        QTest::newRow("two") << "Steuerungsdateien|*.dsd|Alle Dateien|*.*"
                             << "Steuerungsdateien (*.dsd);;Alle Dateien (*.*)";
        QTest::newRow("patterns shown") << "Text (*.txt)|*.txt"
                                        << "Text (*.txt)";
        QTest::newRow("several patterns") << "Kataloge|*.shzip;*.sqlite"
                                          << "Kataloge (*.shzip *.sqlite)";
        QTest::newRow("several patterns shown") << "Steuerungsdateien (*.dsd *.DSD)|*.dsd;*.DSD"
                                                << "Steuerungsdateien (*.dsd *.DSD)";
    }
    void filterConversion() {
        QFETCH(QString, windows);
        QFETCH(QString, qt);
        QCOMPARE(QtDialogPort::qtFilter(windows), qt);
    }

    // Qt's own buttons and dialogs speak German with the translations
    // installed (the build's package list brings them).
    void qtSprichtDeutsch() {
        QTranslator deutsch;
        QVERIFY(platform::installGermanQtTranslations(&deutsch));
        QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("?"),
                        QMessageBox::Cancel | QMessageBox::Save);
        const QString abbrechen = box.button(QMessageBox::Cancel)->text();
        QCoreApplication::removeTranslator(&deutsch);
        QCOMPARE(abbrechen, QStringLiteral("Abbrechen"));
    }
};

QTEST_MAIN(TestDialogPort)
#include "tst_dialogport.moc"
