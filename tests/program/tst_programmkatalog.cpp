#include "catalogdb/katalog.h"
#include "core/enginestate.h"
#include "platform/winpath.h"
#include "support/baum.h"
#include "support/programmumgebung.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

// The real program keeps its catalog across a batch pass: the copies of the
// pass are rows of the working file, and its modified state outlives the run.
class TstProgrammKatalog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kopienStehenImKatalog();
    void ohneKatalogLaeuftDieSicherung();
    void soloUebergehtKatalogisierte_data();
    void soloUebergehtKatalogisierte();
    void tilgenBehaeltNachbarn();
    void geaendertUeberdauertNeustart_data();
    void geaendertUeberdauertNeustart();
    void unterbrochenerDurchgangWirdNachgetragen_data();
    void unterbrochenerDurchgangWirdNachgetragen();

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
    // The working file of a first pass, opened here as the program has it.
    static std::unique_ptr<TKatalog> katalog(const Programm& p, TEngineState& state) {
        const QString datei = arbeitsdatei(p);
        auto k = std::make_unique<TKatalog>(state);
        if (datei.isEmpty() ||
            !k->CreateConnection(platform::WinPath::fromWindows(platform::toWindowsPath(datei)))
                 .ok())
            return nullptr;
        return k;
    }
    // A first pass makes the working file; then the test prepares it.
    static void ersterDurchlauf(Programm& p, const std::function<void(TKatalog&)>& vorbereiten) {
        einstellungen(p);
        p.drives().writeFile(QStringLiteral("T:\\Q\\start.txt"), "x");
        QCOMPARE(p.durchlaufen(), 0);
        TEngineState state;
        const std::unique_ptr<TKatalog> k = katalog(p, state);
        QVERIFY2(k, qPrintable(p.log()));
        vorbereiten(*k);
    }
    static void zeilen(TKatalog& k, const QStringList& zeilen) { // volume|folder|name
        for (const QString& z : zeilen) {
            const QStringList teile = z.split(u'|');
            TDateizeile d;
            d.Datentraeger = teile[0];
            d.Ordner = teile[1];
            d.Name = teile[2];
            QVERIFY(k.DateizeileSchreiben(TListe::Hauptliste, d).ok());
        }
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

void TstProgrammKatalog::soloUebergehtKatalogisierte_data() {
    QTest::addColumn<QByteArray>("vorspann");
    QTest::addColumn<bool>("bekannteKopiert");
    QTest::newRow("Solo") << QByteArray("ssf\r\n") << false;
    QTest::newRow("ohne Solo") << QByteArray() << true;
}

// In solo mode a source file the main list knows by folder and name is left
// out; a name a like pattern would take for it is not.
void TstProgrammKatalog::soloUebergehtKatalogisierte() {
    QFETCH(QByteArray, vorspann);
    QFETCH(bool, bekannteKopiert);
    Programm p;
    ersterDurchlauf(
        p, [](TKatalog& k) { zeilen(k, {QStringLiteral("ARCHIV|T:\\Q\\|bekannt'_1.txt")}); });
    if (QTest::currentTestFailed())
        return;
    p.drives().writeFile(QStringLiteral("T:\\Q\\bekannt'_1.txt"), "a");
    p.drives().writeFile(QStringLiteral("T:\\Q\\bekanntX1.txt"), "b");
    p.drives().writeFile(QStringLiteral("T:\\DsdFolder\\Woche.dsd"),
                         vorspann + "T:\\Q\\ > T:\\Z\\\r\n");
    QCOMPARE(p.durchlaufen(), 0);
    QCOMPARE(QFile::exists(p.wurzel() + QStringLiteral("/Z/bekannt'_1.txt")), bekannteKopiert);
    QVERIFY2(QFile::exists(p.wurzel() + QStringLiteral("/Z/bekanntX1.txt")), qPrintable(p.log()));
}

// Erasing D:\Temp takes the rows of D:\Temp and below along, not those of
// D:\Temp2 nor those another medium has in a folder of the same name.
void TstProgrammKatalog::tilgenBehaeltNachbarn() {
    Programm p;
    p.drives().add(u'D', QStringLiteral("DATEN"));
    p.drives().apply();
    ersterDurchlauf(p, [](TKatalog& k) {
        zeilen(k,
               {QStringLiteral("DATEN|D:\\Temp\\|a"), QStringLiteral("DATEN|D:\\Temp\\Unter\\|b"),
                QStringLiteral("DATEN|D:\\Temp2\\|c"), QStringLiteral("ANDERS|D:\\Temp\\|d")});
    });
    if (QTest::currentTestFailed())
        return;
    for (const char* f : {"D:\\Temp\\a", "D:\\Temp\\Unter\\b", "D:\\Temp2\\c"})
        p.drives().writeFile(QString::fromLatin1(f), "x");
    p.drives().writeFile(QStringLiteral("T:\\DsdFolder\\Woche.dsd"),
                         "erase D:\\Temp\r\nnicht warnen\r\n");
    QCOMPARE(p.durchlaufen(), 0);
    const QString d = p.drives().hostRoot(u'D');
    QVERIFY2(!QFileInfo::exists(d + QStringLiteral("/Temp")), qPrintable(p.log()));
    QVERIFY(QFileInfo::exists(d + QStringLiteral("/Temp2/c")));

    TEngineState state;
    const std::unique_ptr<TKatalog> k = katalog(p, state);
    QVERIFY(k);
    QCOMPARE(k->TExecute(QStringLiteral("SELECT trim(Datenträger), trim(Ordner), trim(Name) FROM "
                                        "Files WHERE Ordner LIKE ' D:%' ORDER BY 1, 2, 3"))
                 .value(),
             TZeilen({{"ANDERS", "D:\\Temp\\", "d"}, {"DATEN", "D:\\Temp2\\", "c"}}));
}

void TstProgrammKatalog::geaendertUeberdauertNeustart_data() {
    QTest::addColumn<bool>("kopieren");
    QTest::newRow("nichts kopiert") << false;
    QTest::newRow("kopiert") << true;
}

// The modified state is kept in the working file: a restart that changes
// nothing finds it cleared as it was left, one that copies finds it set.
void TstProgrammKatalog::geaendertUeberdauertNeustart() {
    QFETCH(bool, kopieren);
    Programm p;
    ersterDurchlauf(p, [](TKatalog& k) {
        QVERIFY(k.ModifiedFlag());
        k.setModifiedFlag(false); // as a save leaves it
    });
    if (QTest::currentTestFailed())
        return;
    if (kopieren)
        p.drives().writeFile(QStringLiteral("T:\\Q\\b.txt"), "zwei");
    QCOMPARE(p.durchlaufen(), 0);
    TEngineState state;
    const std::unique_ptr<TKatalog> k = katalog(p, state);
    QVERIFY(k);
    QCOMPARE(k->ModifiedFlag(), kopieren);
}

void TstProgrammKatalog::unterbrochenerDurchgangWirdNachgetragen_data() {
    QTest::addColumn<bool>("toeten");
    QTest::newRow("Marke, Zeilen fehlen") << false;
    QTest::newRow("getoetet mitten im Durchgang") << true;
}

// A pass broken off leaves copies without rows; the next pass, which finds
// the copies there and copies nothing, brings in a row for each of them.
void TstProgrammKatalog::unterbrochenerDurchgangWirdNachgetragen() {
    QFETCH(bool, toeten);
    Programm p;
    ersterDurchlauf(p, [&](TKatalog& k) {
        // As a pass killed after its copies leaves the catalog.
        if (!toeten)
            QVERIFY(k.setDurchgangOffen(true).ok());
    });
    if (QTest::currentTestFailed())
        return;
    const int anzahl = toeten ? 2000 : 30;
    for (int i = 0; i < anzahl; ++i) {
        const QString pfad = QStringLiteral("Ordner%1\\Datei%2.txt").arg(i % 10).arg(i);
        p.drives().writeFile(QStringLiteral("T:\\Q\\") + pfad, "x");
        if (!toeten)
            p.drives().writeFile(QStringLiteral("T:\\Z\\") + pfad, "x");
    }
    const QString ziel = p.wurzel() + QStringLiteral("/Z");
    // Left unset only when the pass ended on its own before the moment came.
    bool unterbrochen = !toeten;
    if (toeten) {
        QProcess lauf;
        p.starten(lauf);
        QVERIFY(lauf.waitForStarted(30000));
        while (lauf.state() == QProcess::Running && anzahlDateien(ziel) < 200)
            if (lauf.waitForFinished(1))
                break;
        if (lauf.state() == QProcess::Running) {
            ::kill(pid_t(lauf.processId()), SIGKILL);
            QVERIFY(lauf.waitForFinished(30000));
            unterbrochen = true;
        }
    }
    QCOMPARE(p.durchlaufen(), 0);
    QCOMPARE(p.logText().contains(QStringLiteral("Katalogzeilen nachgetragen: ")), unterbrochen);

    QStringList dateien;
    for (const QString& pfad : lesenBaum(ziel).keys())
        dateien << QStringLiteral("T:\\Z\\") + QString(pfad).replace(u'/', u'\\');
    dateien.sort();
    QCOMPARE(dateien.size(), anzahl + 1);
    TEngineState state;
    const std::unique_ptr<TKatalog> k = katalog(p, state);
    QVERIFY(k);
    const TZeilen z =
        k->TExecute(QStringLiteral("SELECT trim(Ordner) || trim(Name) FROM Files ORDER BY 1"))
            .value();
    QStringList zeilen;
    for (const QVariantList& zeile : z)
        zeilen << zeile.value(0).toString();
    QCOMPARE(zeilen, dateien);
    QVERIFY(!k->DurchgangOffen());
}

QTEST_GUILESS_MAIN(TstProgrammKatalog)
#include "tst_programmkatalog.moc"
