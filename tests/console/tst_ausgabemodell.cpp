#include "console/ausgabemodell.h"
#include "support/logpruefung.h"
#include "support/testkatalog.h"

#include <QtTest>

#include <memory>

// The grid's rows over the catalog, on a small catalog whose rows tell
// apart which one the grid shows or walks.
class TstAusgabemodell : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void bytesMeldung_data();
    void bytesMeldung();
    void anzeige_data();
    void anzeige();
    void auswahlUeberlebtLoeschenUndAuffrischen_data();
    void auswahlUeberlebtLoeschenUndAuffrischen();
    void ohneAuswahlZaehltDieAktuelleZeile();
    void alleWaehlenMitAusnahmen();
    void zeilenInFensternGelesen();
    void langerLaufInRasterfolge_data();
    void langerLaufInRasterfolge();
    void anweisungOhneZeilenUndFehler();
    void recordTexte_data();
    void recordTexte();

private:
    void zeilen(int anzahl, const QString& volume = QStringLiteral("DATEN"));
    QStringList namenDerAuswahl(TAusgabeModell& modell);
    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
};

void TstAusgabemodell::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    katalog_ = testkatalog(*umgebung_);
    QVERIFY(katalog_);
}

void TstAusgabemodell::cleanup() {
    katalog_.reset();
    umgebung_.reset();
}

// Files "datei00", "datei01", ... of 1000 * (n + 1) bytes in E:\Ordner\.
void TstAusgabemodell::zeilen(int anzahl, const QString& volume) {
    TSqlTransaktion t(katalog_->Base());
    for (int i = 0; i < anzahl; ++i) {
        TDateizeile z;
        z.Name = QStringLiteral("datei%1").arg(i, 2, 10, QLatin1Char('0'));
        z.Groesse = 1000 * (i + 1);
        z.Datentraeger = volume;
        z.Ordner = QStringLiteral("E:\\Ordner\\");
        z.DDatum = QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58));
        QVERIFY(katalog_->DateizeileSchreiben(TListe::Hauptliste, z).ok());
    }
    QVERIFY(t.bestaetigen().ok());
}

QStringList TstAusgabemodell::namenDerAuswahl(TAusgabeModell& modell) {
    QStringList namen;
    TRowRecord r;
    for (bool first = true; modell.GetString(r, first, 0); first = false)
        namen << r.Nam().toString();
    return namen;
}

void TstAusgabemodell::bytesMeldung_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("anzeige");
    QTest::newRow("KB") << "1536"
                        << "1,5 KB ";
    QTest::newRow("Bytes") << "500"
                           << "500 Bytes";
    QTest::newRow("GB") << QString::number(3LL << 30) << "3,0 GB ";
    QTest::newRow("knapp unter KB") << "1023"
                                    << "1023 Bytes";
    QTest::newRow("genau KB") << "1024"
                              << "1,0 KB ";
    QTest::newRow("MB") << QString::number(5LL << 20) << "5,0 MB ";
    QTest::newRow("TB") << QString::number(3LL << 40) << "3,0 TB ";
    QTest::newRow("gruppiert") << "1.536"
                               << "1,5 KB ";
    QTest::newRow("keine Zahl") << "viel"
                                << "-1 Bytes";
}

void TstAusgabemodell::bytesMeldung() {
    QFETCH(QString, text);
    QFETCH(QString, anzeige);
    TEngineState& s = umgebung_->state();
    QCOMPARE(BytesMeldung(s.Log, text), anzeige);
    QCOMPARE(geloggt(s, QStringLiteral("Stringfehler in BytesMeldung: \"viel\"")),
             text == QLatin1String("viel"));
}

void TstAusgabemodell::anzeige_data() {
    QTest::addColumn<bool>("praezis");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QString>("anzeige");
    QTest::newRow("Datum gewendet") << false << "DDatum"
                                    << "31.12.2019 23:59:58";
    QTest::newRow("Datum präzis gleich") << true << "DDatum"
                                         << "31.12.2019 23:59:58";
    QTest::newRow("angezeigtes Datum bleibt") << false << "EDatum"
                                              << "01.02.2003 04:05:06";
    QTest::newRow("Größe als Bytes") << false << "Größe"
                                     << "1,5 MB ";
    QTest::newRow("Größe präzis") << true << "Größe"
                                  << "1.572.864";
    QTest::newRow("Name bleibt") << false << "Name"
                                 << " datei ";
}

void TstAusgabemodell::anzeige() {
    QFETCH(bool, praezis);
    QFETCH(QString, spalte);
    QFETCH(QString, anzeige);
    QVERIFY(katalog_->Base()
                .ausfuehren(QStringLiteral(
                    "INSERT INTO Files (Name, Größe, DDatum, EDatum) VALUES "
                    "(' datei ', 1572864, '2019-12-31 23:59:58', '01.02.2003 04:05:06')"))
                .ok());
    TAusgabeModell modell(*katalog_);
    modell.SetPraezis(praezis);
    QVERIFY(modell.Zeigen(QStringLiteral("SELECT * FROM Files ")).ok());
    QCOMPARE(modell.data(modell.index(0, modell.Spalte(spalte))).toString(), anzeige);
}

// Rows chosen, other rows deleted, the grid refreshed: the walk gives the
// chosen rows, not those now standing at their row numbers.
void TstAusgabemodell::auswahlUeberlebtLoeschenUndAuffrischen_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("rowid");
    QTest::newRow("Tabelle") << "SELECT * FROM Files ORDER BY Name" << true;
    QTest::newRow("ohne Rowid") << "SELECT DISTINCT Name, Größe FROM Files ORDER BY Name" << false;
}

void TstAusgabemodell::auswahlUeberlebtLoeschenUndAuffrischen() {
    QFETCH(QString, sql);
    QFETCH(bool, rowid);
    zeilen(6);
    TAusgabeModell modell(*katalog_);
    QVERIFY(modell.Zeigen(sql).ok());
    QCOMPARE(modell.HatRowid(), rowid);
    modell.SetGewaehlt(2, true);
    QVERIFY(modell.setData(modell.index(4, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(namenDerAuswahl(modell), (QStringList{"datei02", "datei04"}));

    QVERIFY(katalog_->Base()
                .ausfuehren(QStringLiteral(
                    "DELETE FROM Files WHERE Name IN (' datei00 ', ' datei03 ', ' datei04 ')"))
                .ok());
    QVERIFY(modell.Auffrischen().ok());
    QCOMPARE(modell.rowCount(), 3);
    QCOMPARE(modell.Text(1, QStringLiteral("Name")), QStringLiteral("datei02"));
    QVERIFY(modell.Gewaehlt(1));
    QCOMPARE(modell.index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(!modell.Gewaehlt(2));
    QCOMPARE(namenDerAuswahl(modell), QStringList{"datei02"});

    // A row deleted while the walk is under way drops out of it.
    modell.SetGewaehlt(0, true);
    modell.SetGewaehlt(2, true);
    TRowRecord r;
    int nummer = -1;
    QVERIFY(modell.GetString(r, true, 0, &nummer));
    QCOMPARE(r.Nam().toString(), QStringLiteral("datei01"));
    QCOMPARE(nummer, 0);
    QVERIFY(katalog_->Base()
                .ausfuehren(QStringLiteral("DELETE FROM Files WHERE Name = ' datei02 '"))
                .ok());
    // Rows known by their values only are given as they were chosen.
    QStringList rest;
    while (modell.GetString(r, false, 0))
        rest << r.Nam().toString();
    QCOMPARE(rest, rowid ? QStringList{"datei05"} : (QStringList{"datei02", "datei05"}));
    QVERIFY(r.s.isEmpty());
}

void TstAusgabemodell::ohneAuswahlZaehltDieAktuelleZeile() {
    zeilen(3);
    TAusgabeModell modell(*katalog_);
    QVERIFY(modell.Zeigen(QStringLiteral("SELECT Name, Ordner, Größe FROM Files")).ok());
    TRowRecord r;
    QVERIFY(modell.GetString(r, true, 1));
    // Trimmed; columns the statement lacks are empty.
    QCOMPARE(r.Nam().toString(), QStringLiteral("datei01"));
    QCOMPARE(r.Ordner().toString(), QStringLiteral("E:\\Ordner\\"));
    QCOMPARE(r.s, QStringLiteral("datei01\t2000\t\tE:\\Ordner\\\t\t\t\t\t\t\t\t"));
    QVERIFY(!modell.GetString(r, false, 1));
    QVERIFY(geloggt(umgebung_->state(), QStringLiteral("Selected: 1")));
}

void TstAusgabemodell::alleWaehlenMitAusnahmen() {
    zeilen(4);
    TAusgabeModell modell(*katalog_);
    QVERIFY(modell.Zeigen(QStringLiteral("SELECT * FROM Files")).ok());
    modell.AlleWaehlen();
    modell.SetGewaehlt(1, false);
    QCOMPARE(modell.AnzahlGewaehlt(), 3);
    QCOMPARE(namenDerAuswahl(modell), (QStringList{"datei00", "datei02", "datei03"}));
    modell.AuswahlLeeren();
    QCOMPARE(modell.AnzahlGewaehlt(), 0);
    QCOMPARE(namenDerAuswahl(modell), QStringList{"datei00"});
    // A new statement starts without a choice.
    modell.SetGewaehlt(3, true);
    QVERIFY(modell.Zeigen(QStringLiteral("SELECT * FROM Files")).ok());
    QCOMPARE(modell.AnzahlGewaehlt(), 0);
}

void TstAusgabemodell::zeilenInFensternGelesen() {
    constexpr int kAnzahl = TAusgabeModell::kFenstergroesse * 3 + 17;
    zeilen(kAnzahl);
    TAusgabeModell modell(*katalog_);
    QVERIFY(modell.Zeigen(QStringLiteral("SELECT * FROM Files ORDER BY Größe DESC;")).ok());
    QCOMPARE(modell.rowCount(), kAnzahl);
    for (const int zeile : {kAnzahl - 1, 0, TAusgabeModell::kFenstergroesse, kAnzahl - 2})
        QCOMPARE(modell.Wert(zeile, modell.Spalte(QStringLiteral("Größe"))).toLongLong(),
                 1000LL * (kAnzahl - zeile));
    QCOMPARE(modell.headerData(4, Qt::Vertical).toInt(), 5);
    QCOMPARE(modell.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QVERIFY(!modell.Wert(kAnzahl, 0).isValid());
}

void TstAusgabemodell::langerLaufInRasterfolge_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("absteigend");
    QTest::addColumn<QString>("vorher");
    QTest::newRow("Tabellenfolge") << "SELECT * FROM Files" << false << "";
    QTest::newRow("absteigend") << "SELECT * FROM Files ORDER BY Größe DESC" << true << "";
    QTest::newRow("gefiltert") << "SELECT * FROM Files WHERE Größe % 3000 <> 0" << false << "";
    // The table walked from its end: the grid's order is no longer the ids'.
    QTest::newRow("Tabelle rückwärts")
        << "SELECT * FROM Files" << true << "PRAGMA reverse_unordered_selects = ON";
    QTest::newRow("Werte ohne Zeilennummer") << "SELECT DISTINCT * FROM Files" << false << "";
}

// A walk longer than the rows read at a time gives every chosen row once, in
// the grid's order, with the values it has when its turn comes: a row
// deleted or changed ahead of the walk is left out or given as it is now.
void TstAusgabemodell::langerLaufInRasterfolge() {
    QFETCH(QString, sql);
    QFETCH(bool, absteigend);
    QFETCH(QString, vorher);
    // Three batches of the walk's reading, the last one short.
    constexpr int kAnzahl = TAusgabeModell::kVorratgroesse * 2 + 50;
    zeilen(kAnzahl);
    if (!vorher.isEmpty())
        QVERIFY(katalog_->Base().ausfuehren(vorher).ok());
    TAusgabeModell modell(*katalog_);
    QVERIFY(modell.Zeigen(sql).ok());
    modell.AlleWaehlen();
    for (int zeile = 5; zeile < modell.rowCount(); zeile += 97)
        modell.SetGewaehlt(zeile, false);
    QStringList erwartet;
    for (int zeile = 0; zeile < modell.rowCount(); ++zeile)
        if (modell.Gewaehlt(zeile))
            erwartet << modell.Text(zeile, QStringLiteral("Größe"));
    // Rows ahead of the walk changed twice: after the first row, and once
    // the walk has handed out the last row of a batch.
    const auto aendern = [&](const QString& loeschen, const QString& neu) {
        QVERIFY(katalog_->Base()
                    .ausfuehren(QStringLiteral("DELETE FROM Files WHERE Größe = ") + loeschen)
                    .ok());
        QVERIFY(katalog_->Base()
                    .ausfuehren(
                        QStringLiteral("UPDATE Files SET Rechner = ' neu ' WHERE Größe = ") + neu)
                    .ok());
    };
    const int ahead = TAusgabeModell::kVorratgroesse + 10;
    const QString batchende = erwartet.at(TAusgabeModell::kVorratgroesse);
    const QStringList geloescht{erwartet.at(150), erwartet.at(ahead)};
    const QStringList geaendert{erwartet.at(151), erwartet.at(ahead + 1)};
    TRowRecord r;
    QVERIFY(modell.GetString(r, true, 0));
    QStringList gelaufen{r.Groesse().toString()};
    aendern(geloescht[0], geaendert[0]);
    QStringList rechner;
    while (modell.GetString(r, false, 0)) {
        gelaufen << r.Groesse().toString();
        if (geaendert.contains(r.Groesse().toString()))
            rechner << r.Rechner().toString();
        if (r.Groesse() == batchende)
            aendern(geloescht[1], geaendert[1]);
    }
    if (modell.HatRowid()) {
        for (const QString& g : geloescht)
            erwartet.removeOne(g);
        QCOMPARE(rechner, (QStringList{"neu", "neu"}));
    }
    // Rows known by their values only are given as they were chosen.
    QCOMPARE(gelaufen, erwartet);
    QVERIFY(absteigend == (gelaufen.first().toInt() > gelaufen.last().toInt()));
}

void TstAusgabemodell::anweisungOhneZeilenUndFehler() {
    zeilen(2);
    TAusgabeModell modell(*katalog_);
    QVERIFY(modell.Zeigen(QStringLiteral("UPDATE Files SET Hash = 'x'")).ok());
    QCOMPARE(modell.rowCount(), 0);
    QCOMPARE(katalog_->TExecute(QStringLiteral("SELECT Hash FROM Files")).value().value(1).value(0),
             QVariant(QStringLiteral("x")));
    // Statements that cannot be nested or end in a comment are shown too.
    QVERIFY(modell.Zeigen(QStringLiteral("PRAGMA table_info(Files)")).ok());
    QCOMPARE(modell.rowCount(), 12);
    QCOMPARE(modell.Text(11, QStringLiteral("name")), QStringLiteral("Hash"));
    QVERIFY(modell.Zeigen(QStringLiteral("SELECT * FROM Files -- alle")).ok());
    QCOMPARE(modell.rowCount(), 2);
    QCOMPARE(modell.Text(1, QStringLiteral("Hash")), QStringLiteral("x"));
    const SqlErgebnis<void> e = modell.Zeigen(QStringLiteral("SELECT * FROM Keine"));
    QVERIFY(!e.ok());
    QVERIFY(e.message().contains(QStringLiteral("Keine")));
    QVERIFY(!modell.Offen());
    QCOMPARE(modell.rowCount(), 0);
    QCOMPARE(modell.columnCount(), 0);
}

void TstAusgabemodell::recordTexte_data() {
    QTest::addColumn<QString>("name");     // as an SQL term
    QTest::addColumn<QString>("erwartet"); // the record's Nam
    QTest::newRow("gepolstert") << "' d0000.txt '"
                                << "d0000.txt";
    QTest::newRow("Tab innen, Tab und Zeilenende aussen")
        << "char(9) || 'a' || char(9) || 'b' || char(10)"
        << "a\tb";
    QTest::newRow("Umlaute") << "' Ärger ü.txt '"
                             << "Ärger ü.txt";
    QTest::newRow("geschütztes Leerzeichen aussen") << "char(160) || 'x' || char(8239)"
                                                    << "x";
    QTest::newRow("Byte-Reihenfolge-Zeichen am Anfang")
        << "char(65279) || 'x'" << QString(QChar(0xFEFF)) + QStringLiteral("x");
    QTest::newRow("ungültiges UTF-8") << "CAST(X'41C3' AS TEXT)"
                                      << "A\uFFFD";
    QTest::newRow("leer") << "''"
                          << "";
    QTest::newRow("NULL") << "NULL"
                          << "";
    QTest::newRow("Zahl") << "12345"
                          << "12345";
}

// The record of a row read by its id and of one known by its values agree,
// column for column and in the joined line, with what trimming the stored
// text gives.
void TstAusgabemodell::recordTexte() {
    QFETCH(QString, name);
    QFETCH(QString, erwartet);
    QVERIFY(katalog_->Base()
                .ausfuehren(QStringLiteral("INSERT INTO Files (Name, Größe, Ordner, Hash) "
                                           "VALUES (") +
                            name + QStringLiteral(", 7, CAST(X'C3' AS TEXT) || ' \\', ' h ')"))
                .ok());
    const QString ordner = QStringLiteral("\uFFFD \\");
    for (const QString& sql :
         {QStringLiteral("SELECT * FROM Files"),
          QStringLiteral("SELECT DISTINCT Hash, Name, Ordner, Größe FROM Files")}) {
        TAusgabeModell modell(*katalog_);
        QVERIFY(modell.Zeigen(sql).ok());
        QCOMPARE(modell.HatRowid(), !sql.contains(QLatin1String("DISTINCT")));
        modell.AlleWaehlen();
        TRowRecord r;
        QVERIFY(modell.GetString(r, true, 0));
        QCOMPARE(r.Nam().toString(), erwartet);
        QCOMPARE(r.Groesse().toString(), QStringLiteral("7"));
        QCOMPARE(r.Ordner().toString(), ordner);
        QCOMPARE(r.Hash().toString(), QStringLiteral("h"));
        QVERIFY(r.Rechner().isEmpty());
        QCOMPARE(r.s, erwartet + QStringLiteral("\t7\t\t") + ordner +
                          QStringLiteral("\t\t\t\t\t\t\t\th"));
        QVERIFY(!modell.GetString(r, false, 0));
        QVERIFY(r.s.isEmpty());
    }
}

QTEST_GUILESS_MAIN(TstAusgabemodell)
#include "tst_ausgabemodell.moc"
