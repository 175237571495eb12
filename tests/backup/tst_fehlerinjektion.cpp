#include "backup/ausfuehrung.h"
#include "backup/planung.h"
#include "core/enginestate.h"
#include "joblang/anfrage.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/pathmapping.h"
#include "support/katalogattrappe.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"
#include "support/testumgebung.h"

#include <QtTest>

#include <memory>

#include <stdio.h>

// Faults that strike between planning and execution, where the orders were
// right when written: each case asserts that no file of the user's is lost.
// The copy primitive under a file-size limit is in tst_ausfuehrung, the
// planning side of unreadable folders in tst_planungsfehler, the real
// program killed or out of space in tests/shell/tst_programmfehler.

namespace {

const QDateTime kBasis(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
const QByteArray kFehlt; // null: the file must not exist

QByteArray lesen(const QString& pfad) {
    QFile f(platform::toHostPath(pfad));
    if (!f.open(QIODevice::ReadOnly))
        return kFehlt;
    const QByteArray inhalt = f.readAll();
    return inhalt.isNull() ? QByteArray("") : inhalt;
}

// The listings of the folders named fail (as tst_planungsfehler's reader
// does); every other listing works.
TOrdnerleser scheiterndBei(const QStringList& ordner) {
    return [ordner](const platform::WinPath& folder, const QString& muster, quint32 maske,
                    quint32 ordnermaske) {
        platform::Ergebnis<QList<platform::FindData>> ergebnis =
            platform::findFilesForScan(folder, muster, maske, ordnermaske);
        if (maske == kGegenstueckListe)
            return ergebnis;
        if (ordner.contains(folder.windows()))
            return platform::Ergebnis<QList<platform::FindData>>(platform::Fehler{},
                                                                 ergebnis.value());
        return ergebnis;
    };
}

enum class Eingriff { Geloescht, DurchOrdnerErsetzt, Verkuerzt, Geaendert };

// What happens to the source of a mirror while its orphans are planned or
// deleted.
enum class Schwund {
    Nichts,
    UnterordnerBeimQuellbaum, // a source folder renamed after it was read, below it not yet
    UnterordnerBeimZielbaum,  // a source folder renamed while the destination is walked
    WurzelNachPlanung,        // the source folder renamed after planning
    WurzelDurchLeerenErsetzt, // ... and an empty folder made under its name
};

// What happens to the source of a move right after its copy.
enum class Nachher { Nichts, Angehaengt, DurchGleichenErsetzt, NurZeit };

bool umbenennen(const QString& von, const QString& nach) {
    return QFile::rename(platform::toHostPath(von), platform::toHostPath(nach));
}

} // namespace

Q_DECLARE_METATYPE(Eingriff)
Q_DECLARE_METATYPE(Schwund)
Q_DECLARE_METATYPE(Nachher)

class TstFehlerinjektion : public QObject {
    Q_OBJECT

    std::unique_ptr<TestUmgebung> umgebung_;
    // Its drives and state, under the short names the cases use.
    TestDrives* d_ = nullptr;
    TEngineState* s_ = nullptr;
    TSicherungsjob job_;
    ScriptedDialogPort port_;

    void schreiben(const QString& pfad, const QByteArray& inhalt, const QDateTime& zeit) {
        QVERIFY(!d_->writeFile(pfad, inhalt).isEmpty());
        QVERIFY(platform::setFileTimes(pfad, {}, {}, zeit));
    }
    void job(quint16 code, int art) {
        job_ = TSicherungsjob();
        job_.SourceBase = QStringLiteral("T:\\Q");
        job_.DestiBase = QStringLiteral("T:\\Z");
        job_.Maske = QStringLiteral("\\*.*");
        s_->Optionencode = code;
        s_->SicherungsartValue = art;
    }
    // The files that must still be there and those that must be gone.
    void bestand(const QStringList& erhalten, const QStringList& geloescht) {
        for (const QString& pfad : erhalten)
            QVERIFY2(!lesen(pfad).isNull(), qPrintable(pfad + " gelöscht"));
        for (const QString& pfad : geloescht)
            QVERIFY2(lesen(pfad).isNull(), qPrintable(pfad + " besteht noch"));
    }
    // Temporary copies left in the destination tree.
    QStringList reste() const {
        QStringList gefunden;
        QDirIterator it(d_->hostRoot('T') + QStringLiteral("/Z"),
                        QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (platform::isTemporaryCopyName(QFileInfo(it.next()).fileName()))
                gefunden << it.filePath();
        return gefunden;
    }

private Q_SLOTS:
    void init();
    void cleanup();
    void quelleNachDerPlanung_data();
    void quelleNachDerPlanung();
    void unlesbarerQuellordnerBeimSpiegeln_data();
    void unlesbarerQuellordnerBeimSpiegeln();
    void quelleVerschwindetBeimSpiegeln_data();
    void quelleVerschwindetBeimSpiegeln();
    void leereQuelleLoeschtNichts();
    void loeschgrenze_data();
    void loeschgrenze();
    void verlagernNurUnveraendert_data();
    void verlagernNurUnveraendert();
    void unterbrochenesVerlagern_data();
    void unterbrochenesVerlagern();
    void mediumGezogen_data();
    void mediumGezogen();
};

void TstFehlerinjektion::init() {
    port_.questions.clear();
    umgebung_ = std::make_unique<TestUmgebung>(TestUmgebung::Optionen{
        .laufwerke = QStringLiteral("THM"), .myDir = QStringLiteral("H:\\"), .dialog = &port_});
    d_ = &umgebung_->drives();
    s_ = &umgebung_->state();
    s_->Einstellungen.PapierkorbOption = false;
    s_->Log.TestFlag = true;
    s_->Einstellungen.FehlerMaximum = 1000;
    FehlerreaktionSetzen(*s_, TFehlerreaktion::Fortsetzen);
    s_->Jobindex = 1;
    s_->Jobscount = 1;
}

void TstFehlerinjektion::cleanup() {
    s_ = nullptr;
    d_ = nullptr;
    umgebung_.reset();
    QCOMPARE(port_.pendingAnswers(), 0);
}

void TstFehlerinjektion::quelleNachDerPlanung_data() {
    QTest::addColumn<quint16>("code");
    QTest::addColumn<int>("art");
    QTest::addColumn<QByteArray>("zielVorher");
    QTest::addColumn<Eingriff>("eingriff");
    // What the destination may hold afterwards; never a mix or a part.
    QTest::addColumn<QByteArrayList>("zulaessig");

    const QByteArray alt("alt");
    using E = Eingriff;
    QTest::newRow("neu, Quelle geloescht")
        << quint16(0x083) << 1 << kFehlt << E::Geloescht << QByteArrayList{kFehlt};
    QTest::newRow("ersetzen, Quelle geloescht")
        << quint16(0x083) << 1 << alt << E::Geloescht << QByteArrayList{alt};
    QTest::newRow("Altversion (°1), Quelle geloescht")
        << quint16(0x183) << 1 << alt << E::Geloescht << QByteArrayList{alt};
    QTest::newRow("Altversion [BAK], Quelle geloescht")
        << quint16(0x983) << 1 << alt << E::Geloescht << QByteArrayList{alt};
    QTest::newRow("Spiegeln, Quelle jetzt ein Ordner")
        << quint16(0x4A3) << 3 << alt << E::DurchOrdnerErsetzt << QByteArrayList{alt};
    QTest::newRow("Altversion (°1), Quelle jetzt ein Ordner")
        << quint16(0x183) << 1 << alt << E::DurchOrdnerErsetzt << QByteArrayList{alt};
    QTest::newRow("ersetzen, Quelle verkuerzt")
        << quint16(0x083) << 1 << alt << E::Verkuerzt << QByteArrayList{alt, "n"};
    QTest::newRow("Spiegeln, Quelle neu geschrieben")
        << quint16(0x4A3) << 3 << alt << E::Geaendert
        << QByteArrayList{alt, QByteArray(200 * 1024, 'w')};
}

// The source of an order vanishes, turns into a folder or changes after
// planning: the old destination stays whole, the other orders still run.
void TstFehlerinjektion::quelleNachDerPlanung() {
    QFETCH(quint16, code);
    QFETCH(int, art);
    QFETCH(QByteArray, zielVorher);
    QFETCH(Eingriff, eingriff);
    QFETCH(QByteArrayList, zulaessig);

    const QString q = QStringLiteral("T:\\Q\\a.txt");
    const QString z = QStringLiteral("T:\\Z\\a.txt");
    schreiben(q, QByteArray(100 * 1024, 'n'), kBasis);
    schreiben(QStringLiteral("T:\\Q\\b.txt"), "b", kBasis);
    if (!zielVorher.isNull())
        schreiben(z, zielVorher, kBasis.addDays(-1));
    job(code, art);
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QVERIFY2(s_->Auftragsliste.join(u'\n').contains(QStringLiteral(" T:\\Z\\a.txt")),
             qPrintable(s_->Auftragsliste.join(u'\n')));

    const QString host = platform::toHostPath(q);
    switch (eingriff) {
    case Eingriff::Geloescht:
        QVERIFY(QFile::remove(host));
        break;
    case Eingriff::DurchOrdnerErsetzt:
        QVERIFY(QFile::remove(host));
        QVERIFY(!d_->writeFile(q + QStringLiteral("\\innen.txt"), "innen").isEmpty());
        break;
    case Eingriff::Verkuerzt:
        QVERIFY(QFile::resize(host, 1));
        break;
    case Eingriff::Geaendert:
        QVERIFY(!d_->writeFile(q, QByteArray(200 * 1024, 'w')).isEmpty());
        break;
    }

    bool fehler = false;
    TAusfuehrung(*s_, job_).Ausfuehrungsteil(s_->Auftragsliste, fehler);
    const QByteArray ziel = lesen(z);
    // QByteArray() == "" in Qt: a missing file and an empty one are told apart here.
    const auto gleich = [](const QByteArray& a, const QByteArray& b) {
        return a.isNull() == b.isNull() && a == b;
    };
    QVERIFY2(std::any_of(zulaessig.cbegin(), zulaessig.cend(),
                         [&](const QByteArray& z) { return gleich(z, ziel); }),
             ziel.left(40).constData());
    if (gleich(ziel, zielVorher))
        QCOMPARE(fehler, true); // a failed order is not reported as done
    QCOMPARE(lesen(QStringLiteral("T:\\Z\\b.txt")), QByteArray("b"));
    QCOMPARE(lesen(QStringLiteral("T:\\Z\\a (°1).txt")), kFehlt);
    QCOMPARE(lesen(QStringLiteral("T:\\Z\\[BAK-0001]\\a.txt")), kFehlt);
    if (eingriff == Eingriff::DurchOrdnerErsetzt)
        QCOMPARE(lesen(q + QStringLiteral("\\innen.txt")), QByteArray("innen"));
    QCOMPARE(reste(), QStringList());
}

void TstFehlerinjektion::unlesbarerQuellordnerBeimSpiegeln_data() {
    QTest::addColumn<QString>("gesperrt");
    QTest::addColumn<QStringList>("erhalten");
    QTest::addColumn<QStringList>("geloescht");
    QTest::addColumn<bool>("offenKopiert"); // Q\Offen lies outside the failed folder

    const QStringList darunter = {"T:\\Z\\Gesperrt\\weg.txt", "T:\\Z\\Gesperrt\\Tief\\weg2.txt",
                                  "T:\\Z\\Gesperrt\\Tief\\t.txt"};
    QTest::newRow("Unterordner") << "T:\\Q\\Gesperrt" << darunter << QStringList{"T:\\Z\\waise.txt"}
                                 << true;
    QTest::newRow("Quellwurzel") << "T:\\Q" << darunter + QStringList{"T:\\Z\\waise.txt"}
                                 << QStringList() << false;
    QTest::newRow("tiefer Ordner")
        << "T:\\Q\\Gesperrt\\Tief"
        << QStringList{"T:\\Z\\Gesperrt\\Tief\\weg2.txt", "T:\\Z\\Gesperrt\\Tief\\t.txt"}
        << QStringList{"T:\\Z\\waise.txt", "T:\\Z\\Gesperrt\\weg.txt"} << true;
}

// Planned and carried out: a mirror deletes nothing at or below a source
// folder it could not read, and still copies what it could read.
void TstFehlerinjektion::unlesbarerQuellordnerBeimSpiegeln() {
    QFETCH(QString, gesperrt);
    QFETCH(QStringList, erhalten);
    QFETCH(QStringList, geloescht);
    QFETCH(bool, offenKopiert);

    schreiben(QStringLiteral("T:\\Q\\Gesperrt\\Tief\\t.txt"), "t", kBasis);
    schreiben(QStringLiteral("T:\\Q\\Offen\\n.txt"), "n", kBasis);
    for (const QString& pfad : erhalten + geloescht)
        if (!pfad.endsWith(QStringLiteral("t.txt")))
            schreiben(pfad, pfad.toUtf8(), kBasis);
    schreiben(QStringLiteral("T:\\Z\\Gesperrt\\Tief\\t.txt"), "t", kBasis);
    job(0x4A3, 3);
    TPlanung planung(*s_, job_, scheiterndBei({gesperrt}));
    QString botschaft;
    QVERIFY(planung.Planen(botschaft));
    QVERIFY(planung.Lesefehler());
    bool fehler = false;
    TAusfuehrung(*s_, job_).Ausfuehrungsteil(s_->Auftragsliste, fehler);

    bestand(erhalten, geloescht);
    if (offenKopiert)
        QCOMPARE(lesen(QStringLiteral("T:\\Z\\Offen\\n.txt")), QByteArray("n"));
    QCOMPARE(lesen(QStringLiteral("T:\\Q\\Gesperrt\\Tief\\t.txt")), QByteArray("t"));
}

void TstFehlerinjektion::quelleVerschwindetBeimSpiegeln_data() {
    QTest::addColumn<Schwund>("schwund");
    QTest::addColumn<QStringList>("erhalten");
    QTest::addColumn<QStringList>("geloescht");

    const QStringList ordnerA = {"T:\\Z\\A\\a1.txt", "T:\\Z\\A\\a2.txt", "T:\\Z\\A\\Tief\\t.txt"};
    const QStringList alle = ordnerA + QStringList{"T:\\Z\\waise.txt", "T:\\Z\\b.txt"};
    QTest::newRow("nichts verschwunden")
        << Schwund::Nichts << QStringList{"T:\\Z\\b.txt", "T:\\Z\\A\\a1.txt"}
        << QStringList{"T:\\Z\\waise.txt", "T:\\Z\\A\\a2.txt"};
    QTest::newRow("Unterordner beim Lesen der Quelle umbenannt")
        << Schwund::UnterordnerBeimQuellbaum << ordnerA + QStringList{"T:\\Z\\b.txt"}
        << QStringList{"T:\\Z\\waise.txt"};
    QTest::newRow("Unterordner beim Lesen des Ziels umbenannt")
        << Schwund::UnterordnerBeimZielbaum << ordnerA + QStringList{"T:\\Z\\b.txt"}
        << QStringList{"T:\\Z\\waise.txt"};
    QTest::newRow("Quellwurzel nach der Planung umbenannt")
        << Schwund::WurzelNachPlanung << alle << QStringList();
    QTest::newRow("Quellwurzel durch leeren Ordner ersetzt")
        << Schwund::WurzelDurchLeerenErsetzt << alle << QStringList();
}

// A source folder that vanishes while the mirror plans or deletes is no
// reason to delete its backup: only a source read completely and still
// there at each deletion makes orphans.
void TstFehlerinjektion::quelleVerschwindetBeimSpiegeln() {
    QFETCH(Schwund, schwund);
    QFETCH(QStringList, erhalten);
    QFETCH(QStringList, geloescht);

    for (const char* datei : {"A\\a1.txt", "A\\Tief\\t.txt", "b.txt"}) {
        schreiben(QStringLiteral("T:\\Q\\") + QLatin1String(datei), datei, kBasis);
        schreiben(QStringLiteral("T:\\Z\\") + QLatin1String(datei), datei, kBasis);
    }
    schreiben(QStringLiteral("T:\\Z\\A\\a2.txt"), "a2", kBasis);
    schreiben(QStringLiteral("T:\\Z\\waise.txt"), "waise", kBasis);
    job(0x4A3, 3);

    // The source's A is renamed when the source walk comes to A\Tief (A
    // itself read), or when the destination walk lists T:\Z\A.
    bool umbenannt = false;
    const QString ausloeser = schwund == Schwund::UnterordnerBeimQuellbaum
                                  ? QStringLiteral("T:\\Q\\A\\Tief")
                                  : QStringLiteral("T:\\Z\\A");
    const bool unterordner =
        schwund == Schwund::UnterordnerBeimQuellbaum || schwund == Schwund::UnterordnerBeimZielbaum;
    TOrdnerleser leser = [&](const platform::WinPath& ordner, const QString& muster, quint32 maske,
                             quint32 ordnermaske) {
        if (unterordner && !umbenannt && ordner.windows().startsWith(ausloeser)) {
            umbenannt = true;
            umbenennen(QStringLiteral("T:\\Q\\A"), QStringLiteral("T:\\Q\\A2"));
        }
        return platform::findFilesForScan(ordner, muster, maske, ordnermaske);
    };
    TPlanung planung(*s_, job_, leser);
    QString botschaft;
    QVERIFY(planung.Planen(botschaft));
    QCOMPARE(umbenannt, unterordner);
    if (schwund == Schwund::WurzelNachPlanung || schwund == Schwund::WurzelDurchLeerenErsetzt) {
        QVERIFY(umbenennen(QStringLiteral("T:\\Q"), QStringLiteral("T:\\Q-alt")));
        if (schwund == Schwund::WurzelDurchLeerenErsetzt)
            QVERIFY(QDir().mkpath(platform::toHostPath(QStringLiteral("T:\\Q"))));
    }
    const qint64 gescheitertVorher = s_->TZaehlerValue(TEngineState::TZaehler::Gescheitert);
    bool fehler = false;
    TAusfuehrung(*s_, job_).Ausfuehrungsteil(s_->Auftragsliste, fehler);

    bestand(erhalten, geloescht);
    if (unterordner)
        QVERIFY(planung.Lesefehler() && s_->ErrorFlag);
    if (schwund == Schwund::WurzelNachPlanung || schwund == Schwund::WurzelDurchLeerenErsetzt) {
        QVERIFY(fehler);
        QVERIFY(s_->TZaehlerValue(TEngineState::TZaehler::Gescheitert) > gescheitertVorher);
    }
}

// A source that lists nothing while its backup holds files is a missing
// medium far more often than a wish to empty the backup.
void TstFehlerinjektion::leereQuelleLoeschtNichts() {
    QVERIFY(QDir().mkpath(d_->hostRoot('T') + QStringLiteral("/Q/Leer")));
    schreiben(QStringLiteral("T:\\Z\\a.txt"), "a", kBasis);
    schreiben(QStringLiteral("T:\\Z\\Leer\\b.txt"), "b", kBasis);
    job(0x4A3, 3);
    s_->Log.Sitzungslog.clear();
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QVERIFY(s_->ErrorFlag);
    QVERIFY2(s_->Log.Sitzungslog.join(u'\n').contains(
                 QStringLiteral("Quelle T:\\Q\\ ist leer: Spiegeln würde das ganze Ziel löschen; "
                                "nichts gelöscht")),
             qPrintable(s_->Log.Sitzungslog.join(u'\n')));
    bool fehler = false;
    TAusfuehrung(*s_, job_).Ausfuehrungsteil(s_->Auftragsliste, fehler);
    QCOMPARE(lesen(QStringLiteral("T:\\Z\\a.txt")), QByteArray("a"));
    QCOMPARE(lesen(QStringLiteral("T:\\Z\\Leer\\b.txt")), QByteArray("b"));
}

void TstFehlerinjektion::loeschgrenze_data() {
    QTest::addColumn<int>("quelldateien"); // of the destination's ten files
    QTest::addColumn<bool>("unbeaufsichtigt");
    QTest::addColumn<int>("antwort"); // -1: no question expected
    QTest::addColumn<bool>("geloescht");

    using A = platform::DialogPort::Answer;
    QTest::newRow("unter der Haelfte: ohne Frage") << 6 << false << -1 << true;
    QTest::newRow("ueber der Grenze, Ja") << 2 << false << int(A::Yes) << true;
    QTest::newRow("ueber der Grenze, Nein") << 2 << false << int(A::No) << false;
    QTest::newRow("ueber der Grenze, unbeaufsichtigt") << 2 << true << -1 << false;
}

// Beyond the limit (here 3) and more than half of the destination, orphan
// deletions wait for the user's yes; unattended the job fails and names
// the count.
void TstFehlerinjektion::loeschgrenze() {
    QFETCH(int, quelldateien);
    QFETCH(bool, unbeaufsichtigt);
    QFETCH(int, antwort);
    QFETCH(bool, geloescht);

    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("\\d%1.txt").arg(i);
        schreiben(QStringLiteral("T:\\Z") + name, "z", kBasis);
        if (i < quelldateien)
            schreiben(QStringLiteral("T:\\Q") + name, "z", kBasis);
    }
    s_->Einstellungen.LoeschGrenze = 3;
    s_->Batchmode = unbeaufsichtigt;
    if (antwort >= 0)
        port_.answer(platform::DialogPort::Answer(antwort));
    job(0x4A3, 3);
    s_->Log.Sitzungslog.clear();
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    bool fehler = false;
    TAusfuehrung(*s_, job_).Ausfuehrungsteil(s_->Auftragsliste, fehler);
    s_->Batchmode = false;

    QCOMPARE(port_.questions.size(), antwort >= 0 ? 1 : 0);
    const int waisen = 10 - quelldateien;
    if (antwort >= 0)
        QVERIFY2(port_.questions.first().text.contains(QStringLiteral("%1 von 10").arg(waisen)),
                 qPrintable(port_.questions.first().text));
    for (int i = quelldateien; i < 10; ++i)
        QCOMPARE(lesen(QStringLiteral("T:\\Z\\d%1.txt").arg(i)).isNull(), geloescht);
    QCOMPARE(s_->ErrorFlag, !geloescht);
    if (!geloescht)
        QVERIFY2(
            s_->Log.Sitzungslog.join(u'\n').contains(
                QStringLiteral("%1 von 10 Dateien im Ziel T:\\Z\\ wären zu löschen").arg(waisen)),
            qPrintable(s_->Log.Sitzungslog.join(u'\n')));
}

void TstFehlerinjektion::verlagernNurUnveraendert_data() {
    QTest::addColumn<Nachher>("nachher");
    QTest::newRow("unveraendert") << Nachher::Nichts;
    QTest::newRow("angehaengt, Zeit eine Sekunde spaeter") << Nachher::Angehaengt;
    QTest::newRow("durch gleich grosse, gleich alte Datei ersetzt")
        << Nachher::DurchGleichenErsetzt;
    QTest::newRow("nur die Zeit eine Sekunde spaeter") << Nachher::NurZeit;
}

// A move deletes its source only while it is the very file the copy read:
// inode, size and last write (exact) as when the copy opened it. The change
// strikes right after the copy, where the catalog hears of it.
void TstFehlerinjektion::verlagernNurUnveraendert() {
    QFETCH(Nachher, nachher);

    const QString q = QStringLiteral("T:\\Q\\a.txt");
    const QString z = QStringLiteral("T:\\Z\\a.txt");
    schreiben(q, "alt", kBasis);
    const QString host = platform::toHostPath(q);
    QByteArray neu = "alt";
    KatalogAttrappe katalog;
    katalog.dateiKopiert = [&](const QString&) {
        switch (nachher) {
        case Nachher::Nichts:
            return;
        case Nachher::Angehaengt: {
            QFile f(host);
            QVERIFY(f.open(QIODevice::Append));
            f.write("+");
            f.close();
            neu = "alt+";
            QVERIFY(platform::setFileTimes(q, {}, {}, kBasis.addSecs(1)));
            return;
        }
        case Nachher::DurchGleichenErsetzt: {
            const QString neben = host + QStringLiteral(".neu");
            QFile f(neben);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("NEU");
            f.close();
            QVERIFY(::rename(QFile::encodeName(neben).constData(),
                             QFile::encodeName(host).constData()) == 0);
            neu = "NEU";
            QVERIFY(platform::setFileTimes(q, {}, {}, kBasis));
            return;
        }
        case Nachher::NurZeit:
            QVERIFY(platform::setFileTimes(q, {}, {}, kBasis.addSecs(1)));
            return;
        }
    };
    s_->setKatalog(&katalog);
    job(0x193, 5);
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(s_->Auftragsliste, QStringList{QStringLiteral("6 T:\\Q\\a.txt > T:\\Z\\a.txt")});
    const qint64 gescheitert = s_->TZaehlerValue(TEngineState::TZaehler::Gescheitert);
    bool fehler = false;
    TAusfuehrung(*s_, job_).Ausfuehrungsteil(s_->Auftragsliste, fehler);
    s_->setKatalog(nullptr);

    QCOMPARE(lesen(z), QByteArray("alt"));
    if (nachher == Nachher::Nichts) {
        QCOMPARE(lesen(q), kFehlt);
        QVERIFY(!fehler);
        return;
    }
    QCOMPARE(lesen(q), neu);
    QVERIFY(fehler);
    QCOMPARE(s_->TZaehlerValue(TEngineState::TZaehler::Gescheitert), gescheitert + 1);
}

void TstFehlerinjektion::unterbrochenesVerlagern_data() {
    QTest::addColumn<QByteArray>("ziel");
    QTest::addColumn<QByteArray>("quelleNachher");
    QTest::addColumn<QByteArray>("zielNachher");
    QTest::addColumn<QByteArray>("fassung");
    QTest::newRow("Kopie gleich: Quelle geht")
        << QByteArray("inhalt") << kFehlt << QByteArray("inhalt") << kFehlt;
    QTest::newRow("Kopie anders lang: Quelle bleibt")
        << QByteArray("inh") << QByteArray("inhalt") << QByteArray("inh") << kFehlt;
    // Same size and time, other bytes: another file, not the move's copy.
    QTest::newRow("gleich lang, anderer Inhalt: Ziel wird Fassung")
        << QByteArray("INHALT") << kFehlt << QByteArray("inhalt") << QByteArray("INHALT");
}

// A move broken off between its copy and the deletion of its source leaves
// the file on both sides; the next pass finishes it when the copy is equal
// byte for byte, and never loses a destination that only looks alike.
void TstFehlerinjektion::unterbrochenesVerlagern() {
    QFETCH(QByteArray, ziel);
    QFETCH(QByteArray, quelleNachher);
    QFETCH(QByteArray, zielNachher);
    QFETCH(QByteArray, fassung);

    const QString q = QStringLiteral("T:\\Q\\a.txt");
    const QString z = QStringLiteral("T:\\Z\\a.txt");
    schreiben(q, "inhalt", kBasis);
    schreiben(z, ziel, kBasis);
    job(0x193, 5);
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    bool fehler = false;
    TAusfuehrung(*s_, job_).Ausfuehrungsteil(s_->Auftragsliste, fehler);
    QVERIFY(!fehler);
    QCOMPARE(lesen(q), quelleNachher);
    QCOMPARE(lesen(z), zielNachher);
    QCOMPARE(lesen(QStringLiteral("T:\\Z\\a (°1).txt")), fassung);
    QCOMPARE(reste(), QStringList());
}

void TstFehlerinjektion::mediumGezogen_data() {
    QTest::addColumn<quint16>("code");
    QTest::addColumn<int>("art");
    QTest::addColumn<bool>("zielGezogen");
    QTest::newRow("Verlagern, Ziel gezogen") << quint16(0x193) << 5 << true;
    QTest::newRow("Standard, Ziel gezogen") << quint16(0x083) << 1 << true;
    QTest::newRow("Verlagern, Quelle gezogen") << quint16(0x193) << 5 << false;
}

// A medium pulled after the first copy leaves its bare mount folder under
// the drive's name: nothing more may be written there, and no further
// source of a move deleted. Here the drive's folder is swapped for an empty
// one, which is what the mount folder is to the program.
void TstFehlerinjektion::mediumGezogen() {
    QFETCH(quint16, code);
    QFETCH(int, art);
    QFETCH(bool, zielGezogen);

    const QStringList namen = {QStringLiteral("1\\a.txt"), QStringLiteral("2\\b.txt"),
                               QStringLiteral("3\\c.txt")};
    for (const QString& n : namen)
        schreiben(QStringLiteral("T:\\Q\\") + n, n.toUtf8(), kBasis);
    job(code, art);
    job_.DestiBase = QStringLiteral("M:\\Z");
    QString botschaft;
    QVERIFY(TPlanung(*s_, job_).Planen(botschaft));
    QCOMPARE(s_->Auftragsliste.size(), 6); // three folders, three files

    const QChar gezogen = zielGezogen ? u'M' : u'T';
    const QString mount = d_->hostRoot(gezogen);
    const QString medium = mount + QStringLiteral("-medium");
    KatalogAttrappe katalog;
    int kopien = 0;
    katalog.dateiKopiert = [&](const QString&) {
        if (++kopien == 1)
            QVERIFY(QDir().rename(mount, medium) && QDir().mkdir(mount));
    };
    s_->setKatalog(&katalog);
    const qint64 gescheitert = s_->TZaehlerValue(TEngineState::TZaehler::Gescheitert);
    bool fehler = false;
    TAusfuehrung(*s_, job_).Ausfuehrungsteil(s_->Auftragsliste, fehler);
    s_->setKatalog(nullptr);

    QVERIFY(fehler);
    QCOMPARE(kopien, 1);
    QCOMPARE(s_->TZaehlerValue(TEngineState::TZaehler::Gescheitert),
             gescheitert + (art == 5 ? 2 : 1));
    QVERIFY(geloggt(*s_, zielGezogen ? QStringLiteral("Ziel \"M:\\Z\\\" ist nicht mehr bereit; "
                                                      "der Job wird abgebrochen")
                                     : QStringLiteral("Quelle \"T:\\Q\\\" ist nicht mehr bereit; "
                                                      "der Job wird abgebrochen")));
    // The bare folder stays empty.
    QCOMPARE(QDir(mount).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    // Every file is somewhere: the first on the medium, the others where
    // they were.
    const QString quellen = zielGezogen ? d_->hostRoot('T') : medium;
    const QString ziele = zielGezogen ? medium : d_->hostRoot('M');
    QCOMPARE(lesen(QStringLiteral("M:\\Z\\1\\a.txt")).isNull(), zielGezogen);
    QVERIFY(QFile::exists(ziele + QStringLiteral("/Z/1/a.txt")));
    // The first move's source stays too: its copy went away with the
    // medium before the source was to be deleted (a failure of its own).
    for (const char* rest : {"/Q/1/a.txt", "/Q/2/b.txt", "/Q/3/c.txt"})
        QVERIFY2(QFile::exists(quellen + QLatin1String(rest)), rest);
}

QTEST_GUILESS_MAIN(TstFehlerinjektion)
#include "tst_fehlerinjektion.moc"
