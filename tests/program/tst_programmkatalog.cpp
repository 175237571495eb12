#include "catalog/katalog.h"
#include "core/enginestate.h"
#include "platform/winpath.h"
#include "support/programmumgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

// The real program keeps its catalog across a batch pass: the copies of the
// pass are rows of the working file, and its modified state outlives the run.
class TstProgrammKatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kopienStehenImKatalog();
    void ohneKatalogLaeuftDieSicherung();

private:
    static void einstellungen(Programm& p) {
        const QString ini =
            QStringLiteral("T:\\IniFolder\\Sicherhof_%1.ini").arg(platform::userName());
        p.drives().writeFile(ini, "Wartezeit=0\r\nCheckDBOption=aus\r\n");
    }
    static QString arbeitsdatei(const Programm& p) {
        QDirIterator it(p.wurzel(), {QStringLiteral("Database.sqlite")}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }
};

void TstProgrammKatalog::kopienStehenImKatalog() {
    Programm p;
    einstellungen(p);
    p.drives().writeFile(QStringLiteral("T:\\Q\\O'Brien_100%.txt"), "eins");
    p.drives().writeFile(QStringLiteral("T:\\Q\\Unter\\b.txt"), "zwei");
    QCOMPARE(p.durchlaufen(), 0);
    const QString datei = arbeitsdatei(p);
    QVERIFY2(!datei.isEmpty(), qPrintable(p.log()));

    const auto zeilenPruefen = [&] {
        TEngineState state;
        TKatalog k(state);
        QVERIFY(k.CreateConnection(platform::WinPath::fromWindows(platform::toWindowsPath(datei)))
                    .ok());
        const TZeilen z =
            k.TExecute(QStringLiteral("SELECT trim(Ordner), trim(Name) FROM Files ORDER BY 1, 2"))
                .value();
        QCOMPARE(z, TZeilen({{"T:\\Z\\", "O'Brien_100%.txt"}, {"T:\\Z\\Unter\\", "b.txt"}}));
        QVERIFY(k.ModifiedFlag());
    };
    zeilenPruefen();
    if (QTest::currentTestFailed())
        return;

    // A pass that copies nothing finds the modified state of the last one.
    QCOMPARE(p.durchlaufen(), 0);
    zeilenPruefen();
    if (QTest::currentTestFailed())
        return;

    // A further pass copies the changed file again: its row is replaced, and
    // the modified state read at the start is still set at the end.
    p.drives().writeFile(QStringLiteral("T:\\Q\\O'Brien_100%.txt"), "eins, geändert");
    QCOMPARE(p.durchlaufen(), 0);
    zeilenPruefen();
}

void TstProgrammKatalog::ohneKatalogLaeuftDieSicherung() {
    Programm p;
    einstellungen(p);
    p.drives().writeFile(QStringLiteral("T:\\Q\\a.txt"), "eins");
    QCOMPARE(p.durchlaufen(), 0);
    const QString datei = arbeitsdatei(p);
    QVERIFY2(!datei.isEmpty(), qPrintable(p.log()));
    // A folder in the working file's place: the catalog cannot be opened.
    QVERIFY(QFile::remove(datei));
    QVERIFY(QDir().mkpath(datei));
    p.drives().writeFile(QStringLiteral("T:\\Q\\b.txt"), "zwei");
    QCOMPARE(p.durchlaufen(), 0);
    QVERIFY(QFile::exists(p.wurzel() + QStringLiteral("/Z/b.txt")));
    QVERIFY2(p.logText().contains(QStringLiteral(
                 "Katalog nicht verf\u00fcgbar; die Sicherung l\u00e4uft ohne Katalog.")),
             qPrintable(p.log()));
}

QTEST_GUILESS_MAIN(TstProgrammKatalog)
#include "tst_programmkatalog.moc"
