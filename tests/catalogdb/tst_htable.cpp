#include "catalogdb/htable.h"
#include "core/enginestate.h"
#include "files/md5.h"
#include "support/logpruefung.h"
#include "support/testdrives.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

namespace {

// Records every statement and answers queries from a function of the text.
class TProtokollDatenbank : public THTableDatenbank {
public:
    QStringList anweisungen;
    std::function<QList<QStringList>(const QString&)> antwort = [](const QString&) {
        return QList<QStringList>{};
    };
    bool ausfuehren(const QString& sql) override {
        anweisungen << sql;
        return true;
    }
    std::optional<QList<QStringList>> abfragen(const QString& sql) override {
        anweisungen << sql;
        return antwort(sql);
    }
};

} // namespace

class TstHTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sqlText_data();
    void sqlText();
    void foldersListLesen_data();
    void foldersListLesen();
    void erzeugen();
    void ungueltigeFoldersListLaesstTabelleStehen();
    void ohneKatalog();
    void loeschen();
};

void TstHTable::sqlText_data() {
    QTest::addColumn<QString>("wert");
    QTest::addColumn<QString>("sql");
    QTest::newRow("schlicht") << " C:\\a\\ "
                              << "' C:\\a\\ '";
    QTest::newRow("Hochkomma") << "O'Brien"
                               << "'O''Brien'";
    QTest::newRow("Angriff") << "x'); DROP TABLE Files; --"
                             << "'x''); DROP TABLE Files; --'";
    QTest::newRow("leer") << ""
                          << "''";
}

void TstHTable::sqlText() {
    QFETCH(QString, wert);
    QFETCH(QString, sql);
    QCOMPARE(SqlText(wert), sql);
}

void TstHTable::foldersListLesen_data() {
    QTest::addColumn<QString>("einstellung");
    QTest::addColumn<bool>("gueltig");
    QTest::addColumn<QStringList>("ordner");

    QTest::newRow("zwei") << "' C:\\a\\ ', ' C:\\b\\ ')" << true
                          << QStringList{" C:\\a\\ ", " C:\\b\\ "};
    QTest::newRow("einer, Leerraum") << "  ' C:\\a\\ ' ) " << true << QStringList{" C:\\a\\ "};
    QTest::newRow("einer") << "' C:\\a\\ ')" << true << QStringList{" C:\\a\\ "};
    QTest::newRow("Hochkomma verdoppelt")
        << "' C:\\O''Brien\\ ')" << true << QStringList{" C:\\O'Brien\\ "};
    QTest::newRow("ohne Klammer") << "' C:\\a\\ '" << false << QStringList{};
    QTest::newRow("ohne Anführung") << "C:\\a\\)" << false << QStringList{};
    QTest::newRow("offen") << "' C:\\a\\ )" << false << QStringList{};
    QTest::newRow("angehängte Anweisung")
        << "' C:\\a\\ '); DROP TABLE Files; --)" << false << QStringList{};
    QTest::newRow("leer") << "" << false << QStringList{};
    QTest::newRow("nur Klammer") << ")" << false << QStringList{};
}

void TstHTable::foldersListLesen() {
    QFETCH(QString, einstellung);
    QFETCH(bool, gueltig);
    QFETCH(QStringList, ordner);
    const std::optional<QStringList> gelesen = FoldersListLesen(einstellung);
    QCOMPARE(gelesen.has_value(), gueltig);
    if (gueltig)
        QCOMPARE(*gelesen, ordner);
}

void TstHTable::erzeugen() {
    TestDrives drives;
    drives.add('T');
    drives.apply();
    drives.writeFile(QStringLiteral("T:\\src\\Sicherhof.pas"), "unit Sicherhof;");
    drives.writeFile(QStringLiteral("T:\\src\\Sicherhof'Alt.pas"), "unit Alt;");
    const QString h1 = MD5Text("unit Sicherhof;");
    const QString h2 = MD5Text("unit Alt;");

    TEngineState state;
    state.Einstellungen.FoldersList = QStringLiteral("' T:\\src\\ ', ' T:\\src\\alt\\ ')");
    QSignalSpy steuerelemente(&state, &TEngineState::steuerelementeAktivChanged);
    TProtokollDatenbank db;
    const QString daten = QStringLiteral(" DATEN ");
    db.antwort = [&](const QString& sql) -> QList<QStringList> {
        if (sql.startsWith(QLatin1String("SELECT Name")))
            return {{" Sicherhof.pas ", " T:\\src\\ ", daten, "x"},
                    {" Sicherhof'Alt.pas ", " T:\\src\\ ", daten, "y"},
                    {" Sicherhof2.pas ", " T:\\src\\alt\\ ", daten, "z"}}; // not on disk
        const bool alt = sql.contains(QLatin1String("''Alt"));
        if (sql.startsWith(QLatin1String("SELECT Nam,")))
            return alt ? QList<QStringList>{{" Sicherhof'Alt.pas ", " T:\\src\\ ", h2}}
                       : QList<QStringList>{};
        if (sql.startsWith(QLatin1String("SELECT *")))
            return {{"n", "o", "d", "h", alt ? " T:\\src\\ " : ""}};
        return {};
    };

    QVERIFY(HTableErzeugen(state, db));

    const QStringList erwartet = {
        "DROP TABLE IF EXISTS HTable ",
        "CREATE TABLE IF NOT EXISTS HTable (Nam Text, Ordner Text, Datenträger Text, Hash Text, "
        "h Text)",
        "SELECT Name, Ordner, Datenträger, Hash FROM Files WHERE (Name LIKE ' %.pas ' OR Name "
        "LIKE  ' %.dfm ') AND Name NOT LIKE '%-2019%' AND Name NOT LIKE '%-2020%' AND Name NOT "
        "LIKE '%-alt%' AND Name LIKE ' Sicherhof%' AND Ordner IN (' T:\\src\\ ', ' T:\\src\\alt\\ "
        "')",
        "SELECT Nam, Ordner, Hash FROM HTable WHERE Nam = ' Sicherhof.pas ' AND Datenträger = ' "
        "DATEN ' AND Hash = '" +
            h1 + "'",
        "INSERT INTO HTable VALUES ( ' Sicherhof.pas ', ' T:\\src\\ ', ' DATEN ', '" + h1 +
            "', '') ",
        "SELECT * FROM HTable WHERE Nam = ' Sicherhof.pas ' AND Hash = '" + h1 +
            "' AND Datenträger = ' DATEN '",
        "UPDATE HTable SET h = ' T:\\src\\ '\r\nWHERE Hash = '" + h1 + "'",
        "SELECT Nam, Ordner, Hash FROM HTable WHERE Nam = ' Sicherhof''Alt.pas ' AND Datenträger "
        "= ' DATEN ' AND Hash = '" +
            h2 + "'",
        "SELECT * FROM HTable WHERE Nam = ' Sicherhof''Alt.pas ' AND Hash = '" + h2 +
            "' AND Datenträger = ' DATEN '",
    };
    QCOMPARE(db.anweisungen, erwartet);
    QVERIFY(
        geloggt(state, QStringLiteral("Nicht in HTable enthalten:  T:\\src\\ . Sicherhof.pas ")));
    QVERIFY(geloggt(
        state, QStringLiteral("Bereits in HTable enthalten:  T:\\src\\ . Sicherhof'Alt.pas ")));
    QVERIFY(geloggt(
        state, QStringLiteral("Funktion MD5: Datei T:\\src\\alt\\Sicherhof2.pas nicht gefunden")));
    QCOMPARE(state.Log.Meldungen, (QStringList{QStringLiteral(" Erzeuge HTable"),
                                               QStringLiteral(" Habe HTable erzeugt")}));
    QCOMPARE(steuerelemente.size(), 2);
    QCOMPARE(steuerelemente.last().first().toBool(), true);
}

void TstHTable::ungueltigeFoldersListLaesstTabelleStehen() {
    TEngineState state;
    state.Einstellungen.FoldersList = QStringLiteral("' C:\\a\\ '); DROP TABLE Files; --)");
    QSignalSpy steuerelemente(&state, &TEngineState::steuerelementeAktivChanged);
    TProtokollDatenbank db;

    QVERIFY(!HTableErzeugen(state, db));
    QVERIFY(db.anweisungen.isEmpty());
    QVERIFY(geloggt(state, QStringLiteral("HTable: FoldersList ungültig: ") +
                               state.Einstellungen.FoldersList));
    QCOMPARE(steuerelemente.last().first().toBool(), true);
}

void TstHTable::ohneKatalog() {
    TEngineState state;
    state.Einstellungen.FoldersList = QStringLiteral("' C:\\a\\ ')");
    TKatalogNichtVerfuegbar db(state);

    QVERIFY(!HTableErzeugen(state, db));
    QVERIFY(geloggt(state, QStringLiteral("Katalog nicht verfügbar")));
    QCOMPARE(state.Log.Meldungen.last(), QStringLiteral(" HTable nicht erzeugt: Katalogfehler"));
    QVERIFY(!HTableLoeschen(state, db));
}

void TstHTable::loeschen() {
    TEngineState state;
    TProtokollDatenbank db;
    QVERIFY(HTableLoeschen(state, db));
    QCOMPARE(db.anweisungen, QStringList{QStringLiteral("DROP TABLE IF EXISTS HTable")});
    QCOMPARE(state.Log.Meldungen,
             (QStringList{QStringLiteral(" Lösche HTable"), QStringLiteral(" HTable gelöscht")}));
}

QTEST_GUILESS_MAIN(TstHTable)
#include "tst_htable.moc"
