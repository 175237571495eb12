#include "console/konsole.h"
#include "support/logpruefung.h"
#include "support/piepzaehler.h"
#include "support/testkatalog.h"

#include <QtTest>

#include <memory>

namespace {

TDateizeile zeile(const QString& name, qint64 groesse, const QString& schlagwoerter = {}) {
    TDateizeile z;
    z.Name = name;
    z.Groesse = groesse;
    z.Datentraeger = QStringLiteral("Daten");
    z.Ordner = QStringLiteral("C:\\Daten\\");
    z.DDatum = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    z.Schlagwoerter = schlagwoerter;
    return z;
}

} // namespace

Q_DECLARE_METATYPE(TAnsicht)

class TstKonsole : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void ausfuehrEntscheidung_data();
    void ausfuehrEntscheidung();
    void umschaltenNurWennFrei();
    void retroSucheZweimal_data();
    void retroSucheZweimal();
    void sortierenBehaeltBedingung_data();
    void sortierenBehaeltBedingung();
    void datentraegerSortieren();
    void handeingabe();
    void historie();

private:
    std::unique_ptr<Piepzaehler> piep_;
    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
    std::unique_ptr<TKonsolenLogik> logik_;
};

void TstKonsole::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    katalog_ = testkatalog(*umgebung_);
    QVERIFY(katalog_);
    // a.txt alone is small; c.pdf carries a keyword that reads like SQL.
    for (const TDateizeile& z :
         {zeile(QStringLiteral("a.txt"), 50), zeile(QStringLiteral("b.txt"), 200),
          zeile(QStringLiteral("c.pdf"), 300, QStringLiteral("order by")),
          zeile(QStringLiteral("d.doc"), 150)})
        QVERIFY(katalog_->DateizeileSchreiben(TListe::Hauptliste, z).ok());
    QVERIFY(katalog_
                ->ZExecute(QStringLiteral("INSERT INTO Disks VALUES (' Daten ', ' C:\\ ', 1000, "
                                          "400, 600, 'Fest', '2024-05-01 12:00:00')"))
                .ok());
    katalog_->AnzahlDatensaetzeErmitteln();
    logik_ = std::make_unique<TKonsolenLogik>(*katalog_);
    piep_ = std::make_unique<Piepzaehler>();
}

void TstKonsole::cleanup() {
    piep_.reset();
    logik_.reset();
    katalog_.reset();
    umgebung_.reset();
}

void TstKonsole::ausfuehrEntscheidung_data() {
    QTest::addColumn<QString>("anweisung");
    QTest::addColumn<TAnsicht>("ansicht");
    QTest::addColumn<qint64>("zeilen");
    QTest::addColumn<bool>("piept");
    QTest::addColumn<bool>("fehler");

    QTest::newRow("funde") << QStringLiteral("SELECT * FROM Files WHERE Größe > 100")
                           << TAnsicht::Funde << qint64(3) << false << false;
    QTest::newRow("nichtsGefunden") << QStringLiteral("SELECT * FROM Files WHERE Größe > 1000")
                                    << TAnsicht::Hauptliste << qint64(0) << true << false;
    QTest::newRow("datentraeger") << QStringLiteral("SELECT * FROM Disks") << TAnsicht::Datentraeger
                                  << qint64(1) << false << false;
    QTest::newRow("leereNebenliste") << QStringLiteral("SELECT * FROM ZFiles")
                                     << TAnsicht::Hauptliste << qint64(0) << true << false;
    QTest::newRow("leerLiestDieHauptliste")
        << QString() << TAnsicht::Funde << qint64(4) << false << false;
    QTest::newRow("updateOhneFundmeldung") << QStringLiteral("UPDATE Files SET Hash = 'x'")
                                           << TAnsicht::Hauptliste << qint64(0) << false << false;
    QTest::newRow("fehler") << QStringLiteral("SELECT * FROM Fehlt") << TAnsicht::Hauptliste
                            << qint64(0) << true << true;
}

void TstKonsole::ausfuehrEntscheidung() {
    QFETCH(QString, anweisung);
    QFETCH(TAnsicht, ansicht);
    QFETCH(qint64, zeilen);
    QFETCH(bool, piept);
    QFETCH(bool, fehler);

    const TAusfuehrEntscheidung e = logik_->SqlAusfuehrRoutine(anweisung);
    QCOMPARE(e.ansicht, ansicht);
    QCOMPARE(logik_->Ansicht(), ansicht);
    QCOMPARE(e.zeilen, zeilen);
    QCOMPARE(piep_->anzahl(), piept ? 1 : 0);
    QCOMPARE(e.fehler, fehler);
    QVERIFY(!logik_->Beschaeftigt());
    QCOMPARE(logik_->Status(), QStringLiteral("Bereit"));
    if (ansicht != TAnsicht::Hauptliste) {
        QCOMPARE(e.umschaltText, QStringLiteral("Umschalten zur Hauptliste"));
        QVERIFY(e.umschaltenAktiv);
    } else {
        QVERIFY(!e.umschaltenAktiv);
    }
    const QStringList texte = umgebung_->dialog().texts();
    if (fehler) {
        QCOMPARE(umgebung_->dialog().questions.size(), 1);
        QCOMPARE(umgebung_->dialog().questions.first().caption, QStringLiteral("Exception"));
        QVERIFY(texte.first().startsWith(QStringLiteral("In SQLAusführroutine: ")));
        QVERIFY(geloggt(umgebung_->state(),
                        QStringLiteral("In SqlAusführRoutine Exception ") + texte.first().mid(22)));
    } else {
        QVERIFY(texte.isEmpty());
    }
}

void TstKonsole::umschaltenNurWennFrei() {
    logik_->SqlAusfuehrRoutine(QStringLiteral("SELECT * FROM Files WHERE Größe > 100"));
    TAusfuehrEntscheidung e = logik_->Umschalten();
    QCOMPARE(e.ansicht, TAnsicht::Hauptliste);
    QCOMPARE(e.umschaltText, QStringLiteral(" Umschalten zu den Funden"));
    QVERIFY(e.umschaltenAktiv);

    logik_->DisableControls();
    e = logik_->Umschalten();
    QCOMPARE(e.ansicht, TAnsicht::Hauptliste);
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("In UmschaltButtonClick Zugriff geblockt")));
    logik_->EnableControls();

    e = logik_->Umschalten();
    QCOMPARE(e.ansicht, TAnsicht::Funde);
    QCOMPARE(e.anweisung, QStringLiteral("SELECT * FROM Files WHERE Größe > 100"));
}

void TstKonsole::retroSucheZweimal_data() {
    QTest::addColumn<QString>("anweisung");
    QTest::addColumn<QString>("zurueck"); // line ends and blank runs folded
    QTest::addColumn<qint64>("funde");
    QTest::addColumn<qint64>("umgekehrt");

    const QString gruppe =
        QStringLiteral("SELECT Name, COUNT (Name) FROM Files WHERE Größe > 100 GROUP BY Name");
    QTest::newRow("groupBy") << gruppe << gruppe << qint64(3) << qint64(1);
    const QString ordnung =
        QStringLiteral("SELECT * FROM Files WHERE Name LIKE ' a%' ORDER BY Name");
    QTest::newRow("orderBy") << ordnung << ordnung << qint64(1) << qint64(3);
    const QString literal =
        QStringLiteral("SELECT * FROM Files WHERE Schlagwörter LIKE '%order by%'");
    QTest::newRow("orderByImLiteral") << literal << literal << qint64(1) << qint64(3);
    const QString ohne = QStringLiteral("SELECT * FROM Files ORDER BY Name");
    QTest::newRow("ohneWhereVorOrderBy") << ohne << ohne << qint64(4) << qint64(0);
    QTest::newRow("ohneWhereAmEnde")
        << QStringLiteral("SELECT * FROM Files") << QStringLiteral("SELECT * FROM Files")
        << qint64(4) << qint64(0);
    QTest::newRow("ohneWhereMitLeerzeichen")
        << QStringLiteral("SELECT * FROM Files ") << QStringLiteral("SELECT * FROM Files ")
        << qint64(4) << qint64(0);
    QTest::newRow("zeilenumbrueche")
        << QStringLiteral("SELECT DISTINCT Name FROM Files \r\nWHERE Größe < 250 \r\nORDER BY Name")
        << QStringLiteral("SELECT DISTINCT Name FROM Files WHERE Größe < 250 ORDER BY Name")
        << qint64(3) << qint64(1);
    const QString klein = QStringLiteral("select * from Files where Größe > 100 order by Name");
    QTest::newRow("kleinschreibung") << klein << klein << qint64(3) << qint64(1);
    const QString nurLiteral = QStringLiteral("SELECT Name, 'where ' AS Art FROM Files");
    QTest::newRow("whereNurImLiteral") << nurLiteral << nurLiteral << qint64(4) << qint64(0);
    const QString unterabfrage =
        QStringLiteral("SELECT * FROM Files WHERE Name IN (SELECT Name FROM Files ORDER BY "
                       "Größe LIMIT 2)");
    QTest::newRow("unterabfrageMitOrderBy")
        << unterabfrage << unterabfrage << qint64(2) << qint64(2);
}

void TstKonsole::retroSucheZweimal() {
    QFETCH(QString, anweisung);
    QFETCH(QString, zurueck);
    QFETCH(qint64, funde);
    QFETCH(qint64, umgekehrt);

    QCOMPARE(logik_->SqlAusfuehrRoutine(anweisung).zeilen, funde);
    logik_->PushSuche(anweisung);
    logik_->DisksModus = true;

    const TAusfuehrEntscheidung erst = logik_->RetroSuche();
    QVERIFY2(!erst.fehler, qPrintable(erst.anweisung));
    QCOMPARE(erst.zeilen, umgekehrt);
    QVERIFY(!logik_->DisksModus);
    QCOMPARE(logik_->VorletzteSuche, anweisung);
    QCOMPARE(logik_->LetzteSuche, erst.anweisung);

    const TAusfuehrEntscheidung zweit = logik_->RetroSuche();
    QCOMPARE(zweit.anweisung, zurueck);
    QCOMPARE(zweit.zeilen, funde);
    QCOMPARE(logik_->LetzteSuche, zurueck);
    QCOMPARE(logik_->Status(), QStringLiteral("Bereit"));
}

void TstKonsole::sortierenBehaeltBedingung_data() {
    QTest::addColumn<QString>("letzte");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<qint64>("zeilen");

    QTest::newRow("eigenesOrderBy")
        << QStringLiteral("SELECT * FROM Files WHERE Größe > 100 ORDER BY Name")
        << QStringLiteral("SELECT * FROM Files WHERE Größe > 100 ORDER BY Größe, Name, Ordner")
        << qint64(3);
    QTest::newRow("ohneOrderBy")
        << QStringLiteral("SELECT * FROM Files WHERE Größe > 100")
        << QStringLiteral("SELECT * FROM Files WHERE Größe > 100 ORDER BY Größe, Name, Ordner")
        << qint64(3);
    QTest::newRow("orderByAlsSuchtext")
        << QStringLiteral("SELECT * FROM Files WHERE Schlagwörter LIKE '%order by%'")
        << QStringLiteral("SELECT * FROM Files WHERE Schlagwörter LIKE '%order by%' ORDER BY "
                          "Größe, Name, Ordner")
        << qint64(1);
    QTest::newRow("zeilenumbrueche")
        << QStringLiteral("SELECT * FROM Files\r\nWHERE Größe > 100\r\nORDER BY Name")
        << QStringLiteral("SELECT * FROM Files WHERE Größe > 100 ORDER BY Größe, Name, Ordner")
        << qint64(3);
}

void TstKonsole::sortierenBehaeltBedingung() {
    QFETCH(QString, letzte);
    QFETCH(QString, erwartet);
    QFETCH(qint64, zeilen);

    QCOMPARE(logik_->SqlAusfuehrRoutine(letzte).zeilen, zeilen);
    logik_->PushSuche(letzte);
    const TAusfuehrEntscheidung e = logik_->Sortiersuche(QStringLiteral("Größe, Name, Ordner"));
    QCOMPARE(e.anweisung, erwartet);
    QCOMPARE(e.zeilen, zeilen);
    QCOMPARE(logik_->LetzteSuche, erwartet);
    QCOMPARE(logik_->VorletzteSuche, letzte);

    // With the main list shown the whole list is sorted and nothing recorded.
    logik_->Umschalten();
    const TAusfuehrEntscheidung h = logik_->Sortiersuche(QStringLiteral("Name"));
    QCOMPARE(h.anweisung, QStringLiteral("SELECT * FROM Files Order BY Name"));
    QCOMPARE(h.zeilen, qint64(4));
    QCOMPARE(logik_->LetzteSuche, erwartet);
}

void TstKonsole::datentraegerSortieren() {
    logik_->FesteSuche(QStringLiteral("SELECT * FROM Disks"), true, true);
    QVERIFY(logik_->DisksModus);
    QCOMPARE(logik_->Ansicht(), TAnsicht::Datentraeger);
    const TAusfuehrEntscheidung e =
        logik_->DSortiersuche(QStringLiteral("Frei, Datenträger, AufnahmeDatum"));
    QCOMPARE(e.anweisung,
             QStringLiteral("SELECT * FROM Disks ORDER BY Frei, Datenträger, AufnahmeDatum"));
    QCOMPARE(e.ansicht, TAnsicht::Datentraeger);
    QCOMPARE(logik_->LetzteSuche, e.anweisung);
}

void TstKonsole::handeingabe() {
    ScriptedDialogPort& d = umgebung_->dialog();
    d.answerCancelled();
    d.answerText(QStringLiteral("  "));
    d.answerText(QStringLiteral("Name DESC"));
    logik_->SortiersucheHandeingabe();
    logik_->SortiersucheHandeingabe();
    QVERIFY(logik_->Ergebnisspalten().isEmpty());
    const TAusfuehrEntscheidung e = logik_->SortiersucheHandeingabe();
    QCOMPARE(e.anweisung, QStringLiteral("SELECT * FROM Files Order BY Name DESC"));
    QCOMPARE(d.questions.first().caption, QStringLiteral("Sortieren"));
    QCOMPARE(d.questions.first().text, QStringLiteral("Bitte Sortierschlüssel eingeben"));
}

void TstKonsole::historie() {
    logik_->AlleZeilenAuswaehlen();
    logik_->FesteSuche(QStringLiteral("SELECT * FROM Files WHERE Größe > 1000"), true, false);
    QCOMPARE(logik_->LetzteSuche, QStringLiteral("SELECT * FROM Files WHERE Größe > 1000"));
    QCOMPARE(logik_->VorletzteSuche, QStringLiteral("Select * FROM Files"));

    // Repeating runs the statement again without recording it.
    const TAusfuehrEntscheidung e = logik_->SuchbefehlWiederholen(true);
    QCOMPARE(e.zeilen, qint64(4));
    QCOMPARE(logik_->LetzteSuche, QStringLiteral("SELECT * FROM Files WHERE Größe > 1000"));
}

QTEST_GUILESS_MAIN(TstKonsole)
#include "tst_konsole.moc"
