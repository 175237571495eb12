#include "console/suchausdruck.h"
#include "support/testkatalog.h"
#include "support/testumgebung.h"

#include <QtTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(TSuchfelder)
Q_DECLARE_METATYPE(TSuchfehler)

namespace {

// The moment the short date forms count from.
const QDateTime kJetzt(QDate(2026, 3, 10), QTime(12, 0, 0));

QDateTime zeit(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct TFixzeile {
    const char16_t* name;
    const char16_t* ordner;
    const char16_t* datentraeger;
    const char16_t* schlagwoerter;
    quint32 attribs;
    const char* ddatum;
    const char* adatum;
    const char* hash;
};

// Each row is there for a search that must find it or pass it by.
const TFixzeile kFixzeilen[] = {
    {u"Brief zur Rechnung.txt", u"\\Post", u"Daten", u"Urlaub", 0x21, "2019-05-01 08:00:00",
     "2019-06-01 10:00:00", "0123456789abcdef0123456789abcdef"},
    {u"brief_alt.txt", u"\\tmp", u"Daten", u"", 0x20, "2026-03-10 14:29:59", "2019-12-31 23:59:59",
     ""},
    {u"Rechnung 100%.odt", u"\\Büro", u"Daten_2", u"Meer", 0x22, "2026-03-10 14:30:00",
     "2020-01-01 00:00:00", ""},
    {u"1000.txt", u"\\Büro", u"DatenX2", u"", 0x3, "2026-03-10 14:59:59", "2018-12-31 23:59:59",
     ""},
    {u"Ärger.txt", u"\\Post", u"USB", u"Urlaub Ägypten", 0x20, "2026-03-10 15:00:00",
     "2019-01-01 00:00:00", ""},
    {u"ärger_2.txt", u"\\tmp", u"USB", u"", 0x1, "2026-03-05 00:00:00", "2021-01-01 00:00:00", ""},
    {u"Zitat \"Eins\".txt", u"\\Zitate", u"USB", u"", 0x20, "2020-01-01 00:00:00",
     "2021-01-01 00:00:00", ""},
    {u"aú_b.txt", u"\\Zeichen", u"USB", u"", 0x20, "2020-01-02 00:00:00", "2021-01-01 00:00:00",
     ""},
    {u"aúxb.txt", u"\\Zeichen", u"USB", u"", 0x20, "2020-01-03 00:00:00", "2021-01-01 00:00:00",
     ""},
    {u"Stern*.txt", u"\\Zeichen", u"USB", u"", 0x20, "2020-01-04 00:00:00", "2021-01-01 00:00:00",
     ""},
    {u"a,b.txt", u"\\Zeichen", u"USB", u"", 0x20, "2020-01-05 00:00:00", "2021-01-01 00:00:00", ""},
    {u"alt.txt", u"\\Archiv", u"USB", u"", 0x20, "2026-03-04 23:59:59", "2021-01-01 00:00:00", ""},
};

QStringList alleNamen() {
    QStringList l;
    for (const TFixzeile& z : kFixzeilen)
        l << QString::fromUtf16(z.name);
    return l;
}

QStringList ohne(QStringList l, const QStringList& weg) {
    for (const QString& s : weg)
        l.removeAll(s);
    return l;
}

} // namespace

// The statements of the search window and the global search, as text and on
// a small catalog: what they find is what the user asked for.
class TstSuchausdruck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void suche_data();
    void suche();
    void ohneErgebnis_data();
    void ohneErgebnis();
    void datumsgrenze_data();
    void datumsgrenze();
    void anweisung_data();
    void anweisung();
    void globalsuche_data();
    void globalsuche();
    void felderAlsTexte();

private:
    // The names of the rows a statement finds, trimmed, in its order.
    QStringList namen(const QString& sql);
    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
};

void TstSuchausdruck::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    katalog_ = testkatalog(*umgebung_);
    QVERIFY(katalog_);
    TSqlTransaktion t(katalog_->Base());
    for (const TFixzeile& f : kFixzeilen) {
        TDateizeile z;
        z.Name = QString::fromUtf16(f.name);
        z.Ordner = QString::fromUtf16(f.ordner);
        z.Datentraeger = QString::fromUtf16(f.datentraeger);
        z.Schlagwoerter = QString::fromUtf16(f.schlagwoerter);
        z.Attribs = f.attribs;
        z.DDatum = zeit(f.ddatum);
        z.ADatum = zeit(f.adatum);
        z.Hash = QString::fromLatin1(f.hash);
        QVERIFY(katalog_->DateizeileSchreiben(TListe::Hauptliste, z).ok());
    }
    QVERIFY(t.bestaetigen().ok());
}

void TstSuchausdruck::cleanup() {
    katalog_.reset();
    umgebung_.reset();
}

QStringList TstSuchausdruck::namen(const QString& sql) {
    const SqlErgebnis<TZeilen> z = katalog_->TExecute(sql);
    if (!z.ok())
        return {QStringLiteral("Fehler: ") + z.message()};
    QStringList l;
    for (const QVariantList& r : z.value())
        l << r.value(0).toString().trimmed();
    return l;
}

void TstSuchausdruck::suche_data() {
    QTest::addColumn<TSuchfelder>("felder");
    QTest::addColumn<QString>("bedingung");
    QTest::addColumn<QString>("ordnung");
    QTest::addColumn<QStringList>("treffer"); // in the order found when sorted
    QTest::addColumn<bool>("sortiert");

    {
        TSuchfelder f;
        f.Sortierung = TSortierung::NachDatum;
        QTest::newRow("nur nach Datum")
            << f << QString() << QStringLiteral(" ORDER BY DDatum, Name, Größe")
            << QStringList{"Brief zur Rechnung.txt",
                           "Zitat \"Eins\".txt",
                           "aú_b.txt",
                           "aúxb.txt",
                           "Stern*.txt",
                           "a,b.txt",
                           "alt.txt",
                           "ärger_2.txt",
                           "brief_alt.txt",
                           "Rechnung 100%.odt",
                           "1000.txt",
                           "Ärger.txt"}
            << true;
    }
    {
        TSuchfelder f;
        f.NameInc = QStringLiteral("brief,rechnung");
        f.SchlagwortInc = QStringLiteral("*urlaub,meer");
        QTest::newRow("Kommalisten")
            << f
            << QStringLiteral("(Name LIKE \"%brief%\" AND Name LIKE \"%rechnung%\") "
                              "AND (Schlagwörter LIKE \"%urlaub%\" OR Schlagwörter "
                              "LIKE \"%meer%\")")
            << QString() << QStringList{"Brief zur Rechnung.txt"} << false;
    }
    {
        TSuchfelder f;
        f.OrdnerEx = QStringLiteral("tmp");
        QTest::newRow("nur ausschliessen")
            << f << QStringLiteral(" NOT ((Ordner LIKE \"%tmp%\"))") << QString()
            << ohne(alleNamen(), {"brief_alt.txt", "ärger_2.txt"}) << false;
    }
    {
        TSuchfelder f;
        f.DTraegerInc = QStringLiteral("Daten_2");
        QTest::newRow("Unterstrich im Datentraeger")
            << f << QStringLiteral("(Datenträger LIKE \"%Datenú_2%\" ESCAPE \"ú\")") << QString()
            << QStringList{"Rechnung 100%.odt"} << false;
    }
    {
        TSuchfelder f;
        f.Ab = QStringLiteral(" 2019 ");
        f.Bis = QStringLiteral("2019");
        f.Datum = TDatumsspalte::Aufnahme;
        QTest::newRow("Jahr 2019 der Aufnahme")
            << f
            << QStringLiteral("(ADatum >= '2019-01-01 00:00:00') AND "
                              "(ADatum <= '2019-12-31 23:59:59')")
            << QString() << QStringList{"Brief zur Rechnung.txt", "brief_alt.txt", "Ärger.txt"}
            << false;
    }
    {
        TSuchfelder f;
        f.Ab = QStringLiteral("5.3.");
        QTest::newRow("Tag ohne Jahr")
            << f << QStringLiteral("(DDatum >= '2026-03-05 00:00:00')") << QString()
            << QStringList{"brief_alt.txt", "Rechnung 100%.odt", "1000.txt", "Ärger.txt",
                           "ärger_2.txt"}
            << false;
    }
    {
        TSuchfelder f;
        f.Ab = QStringLiteral("14:30");
        f.Bis = QStringLiteral("10.3.26 14");
        QTest::newRow("Uhrzeit heute bis volle Stunde")
            << f
            << QStringLiteral("(DDatum >= '2026-03-10 14:30:00') AND "
                              "(DDatum <= '2026-03-10 14:59:59')")
            << QString() << QStringList{"Rechnung 100%.odt", "1000.txt"} << false;
    }
    {
        TSuchfelder f;
        f.NameInc = QStringLiteral("*");
        QTest::newRow("Stern allein") << f << QStringLiteral("(Name LIKE \"%*%\")") << QString()
                                      << QStringList{"Stern*.txt"} << false;
    }
    {
        TSuchfelder f;
        f.NameInc = QStringLiteral("\"Eins\"");
        QTest::newRow("Anfuehrungszeichen")
            << f << QStringLiteral("(Name LIKE \"%\"\"Eins\"\"%\")") << QString()
            << QStringList{"Zitat \"Eins\".txt"} << false;
    }
    {
        // Unescaped, "ú_" would read as a literal ú before any one character.
        TSuchfelder f;
        f.NameInc = QStringLiteral("ú_");
        QTest::newRow("Escapezeichen im Text")
            << f << QStringLiteral("(Name LIKE \"%úúú_%\" ESCAPE \"ú\")") << QString()
            << QStringList{"aú_b.txt"} << false;
    }
    {
        TSuchfelder f;
        f.NameInc = QStringLiteral("Ä");
        QTest::newRow("Umlaut ohne Gross/Klein")
            << f << QStringLiteral("(Name LIKE \"%Ä%\")") << QString()
            << QStringList{"Ärger.txt", "ärger_2.txt"} << false;
    }
    {
        // The ESCAPE form must reach the catalog's like too: SQLite's own
        // knows no case for Ä.
        TSuchfelder f;
        f.NameInc = QStringLiteral("ÄRGER_");
        QTest::newRow("Umlaut mit Escape")
            << f << QStringLiteral("(Name LIKE \"%ÄRGERú_%\" ESCAPE \"ú\")") << QString()
            << QStringList{"ärger_2.txt"} << false;
    }
    {
        // The "%" of the text is a character, not the end of the list's part.
        TSuchfelder f;
        f.NameInc = QStringLiteral("*100%,a,,b");
        f.Sortierung = TSortierung::NachNamen;
        QTest::newRow("Liste mit Prozent und Komma")
            << f
            << QStringLiteral("(Name LIKE \"%100ú%%\" ESCAPE \"ú\" OR "
                              "Name LIKE \"%a,b%\" ESCAPE \"ú\")")
            << QStringLiteral(" ORDER BY Name, DDatum, Größe")
            << QStringList{"Rechnung 100%.odt", "a,b.txt"} << true;
    }
    {
        // A comma at the end adds no empty part, which would match nothing.
        TSuchfelder f;
        f.NameInc = QStringLiteral("brief,");
        QTest::newRow("Komma am Ende")
            << f << QStringLiteral("(Name LIKE \"%brief%\")") << QString()
            << QStringList{"Brief zur Rechnung.txt", "brief_alt.txt"} << false;
    }
    {
        TSuchfelder f;
        f.AttributInc[0] = true; // R
        f.AttributEx[1] = true;  // H
        f.Sortierung = TSortierung::NachGroesse;
        QTest::newRow("Attribute")
            << f << QStringLiteral("(Attribs LIKE \"%R%\") AND NOT ((Attribs LIKE \"%H%\"))")
            << QStringLiteral(" ORDER BY Größe, Name, DDatum")
            << QStringList{"Brief zur Rechnung.txt", "ärger_2.txt"} << false;
    }
    {
        TSuchfelder f;
        f.Hash = THashwahl::NurMitHash;
        f.NameEx = QStringLiteral("*.odt,.pdf");
        QTest::newRow("mit Hash") << f
                                  << QStringLiteral(
                                         "(Hash <> \"\") AND NOT ((Name LIKE \"%.odt%\" OR "
                                         "Name LIKE \"%.pdf%\"))")
                                  << QString() << QStringList{"Brief zur Rechnung.txt"} << false;
    }
    {
        TSuchfelder f;
        f.Hash = THashwahl::NurOhneHash;
        f.OrdnerInc = QStringLiteral("zeichen");
        f.Datum = TDatumsspalte::Zugriff;
        QTest::newRow("ohne Hash")
            << f << QStringLiteral("(Ordner LIKE \"%zeichen%\") AND (Hash = \"\")") << QString()
            << QStringList{"aú_b.txt", "aúxb.txt", "Stern*.txt", "a,b.txt"} << false;
    }
}

void TstSuchausdruck::suche() {
    QFETCH(TSuchfelder, felder);
    QFETCH(QString, bedingung);
    QFETCH(QString, ordnung);
    QFETCH(QStringList, treffer);
    QFETCH(bool, sortiert);

    const TSuchbefehl b = SuchbefehlBilden(felder, kJetzt);
    QCOMPARE(b.Fehler, TSuchfehler::Keiner);
    QCOMPARE(b.Suchbefehl_1, bedingung);
    QCOMPARE(b.Suchbefehl_2, ordnung);

    QStringList gefunden = namen(Suchanweisung(b, false, false, false));
    if (!sortiert) {
        gefunden.sort();
        treffer.sort();
    }
    QCOMPARE(gefunden, treffer);
}

void TstSuchausdruck::ohneErgebnis_data() {
    QTest::addColumn<TSuchfelder>("felder");
    QTest::addColumn<TSuchfehler>("fehler");

    TSuchfelder leer;
    leer.NurOrdner = true;
    leer.NurErsterFund = true;
    leer.Bemerkung = QStringLiteral("Fotos");
    leer.NameInc = QStringLiteral("   ");
    QTest::newRow("nur Zusatzboxen, Bemerkung und Blanks") << leer << TSuchfehler::KeinKriterium;
    for (const char* text : {"5.3", "12:30 5.3.2019", "31.2.2019", "1:2:3:4", "morgen"}) {
        TSuchfelder f;
        f.NameInc = QStringLiteral("x");
        f.Bis = QString::fromLatin1(text);
        QTest::addRow("Datum %s", text) << f << TSuchfehler::DatumFalsch;
    }
}

void TstSuchausdruck::ohneErgebnis() {
    QFETCH(TSuchfelder, felder);
    QFETCH(TSuchfehler, fehler);
    const TSuchbefehl b = SuchbefehlBilden(felder, kJetzt);
    QCOMPARE(b.Fehler, fehler);
    QVERIFY(b.Suchbefehl_1.isEmpty());
    QVERIFY(!SuchfehlerText(fehler).isEmpty());
}

void TstSuchausdruck::datumsgrenze_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("bis");
    QTest::addColumn<QString>("grenze"); // empty: rejected

    const struct {
        const char* text;
        bool bis;
        const char* grenze;
    } faelle[] = {
        {"*", false, "2026-03-10 00:00:00"},
        {"*", true, "2026-03-10 23:59:59"},
        {"--90", false, "2026-03-10 10:30:00"},
        {"--  90", true, "2026-03-10 10:30:00"},
        {"-3", false, "2026-03-07 00:00:00"},
        {"- 3", true, "2026-03-07 23:59:59"},
        {"7", false, "2007-01-01 00:00:00"},
        {"19", true, "2019-12-31 23:59:59"},
        {"2019", false, "2019-01-01 00:00:00"},
        {"123", false, ""},
        {"5.3.", false, "2026-03-05 00:00:00"},
        {"5.3.19", true, "2019-03-05 23:59:59"},
        {"  05.03.2019    7  ", false, "2019-03-05 07:00:00"},
        {"5.3.2019 7", true, "2019-03-05 07:59:59"},
        {"5.3.2019 7:5", true, "2019-03-05 07:05:59"},
        {"5.3.2019 7:5:3", false, "2019-03-05 07:05:03"},
        {"14:30", false, "2026-03-10 14:30:00"},
        {"14:30", true, "2026-03-10 14:30:59"},
        {"14:30:15", true, "2026-03-10 14:30:15"},
        {"5.3", false, ""},
        {"1.2.3.4", false, ""},
        {"1:2:3:4", false, ""},
        {"12:30 5.3.2019", false, ""},
        {"5.3.2019 x", false, ""},
        {"31.2.2019", false, ""},
        {"5.3.2019 25", false, ""},
        {"--x", false, ""},
        {"-", false, ""},
        {"14 30", false, ""},
        {"5.3.123", false, ""},
    };
    for (const auto& f : faelle)
        QTest::addRow("%s %s", f.text, f.bis ? "bis" : "von")
            << QString::fromLatin1(f.text) << f.bis << QString::fromLatin1(f.grenze);
}

void TstSuchausdruck::datumsgrenze() {
    QFETCH(QString, text);
    QFETCH(bool, bis);
    QFETCH(QString, grenze);
    QCOMPARE(DatumsgrenzeBilden(text, bis, kJetzt).value_or(QString()), grenze);
}

void TstSuchausdruck::anweisung_data() {
    QTest::addColumn<bool>("ersterFund");
    QTest::addColumn<bool>("nurOrdner");
    QTest::addColumn<bool>("ausfuehrlich");
    QTest::addColumn<QString>("bedingung");
    QTest::addColumn<QString>("anweisung");
    QTest::addColumn<int>("zeilen");

    const QString ordnung = QStringLiteral(" ORDER BY Name, DDatum, Größe");
    QTest::newRow("kurz ohne Bedingung")
        << false << false << false << QString()
        << QStringLiteral("SELECT Name, Schlagwörter, Größe, Datenträger, DDatum, Ordner FROM "
                          "Files \r\n ORDER BY Name, DDatum, Größe")
        << 12;
    QTest::newRow("lang mit Bedingung")
        << false << false << true << QStringLiteral("(Name LIKE \"%brief%\")")
        << QStringLiteral("SELECT Name, Größe, Datenträger, Ordner, DDatum, EDatum, ZDatum, "
                          "ADatum, Rechner, Schlagwörter, Attribs, Hash FROM Files \r\nWHERE "
                          "\r\n(Name LIKE \"%brief%\") ORDER BY Name, DDatum, Größe")
        << 2;
    QTest::newRow("Ordner, erster Fund")
        << true << true << true << QStringLiteral(" NOT ((Ordner LIKE \"%tmp%\"))")
        << QStringLiteral("SELECT DISTINCT Ordner FROM Files \r\nWHERE \r\n NOT ((Ordner LIKE "
                          "\"%tmp%\")) ORDER BY Name, DDatum, Größe")
        << 5;
}

// Every form of the console's statement runs on the catalog.
void TstSuchausdruck::anweisung() {
    QFETCH(bool, ersterFund);
    QFETCH(bool, nurOrdner);
    QFETCH(bool, ausfuehrlich);
    QFETCH(QString, bedingung);
    QFETCH(QString, anweisung);
    QFETCH(int, zeilen);
    const TSuchbefehl b{TSuchfehler::Keiner, bedingung,
                        QStringLiteral(" ORDER BY Name, DDatum, Größe")};
    QCOMPARE(Suchanweisung(b, ersterFund, nurOrdner, ausfuehrlich), anweisung);
    const SqlErgebnis<TZeilen> z = katalog_->TExecute(anweisung);
    QVERIFY2(z.ok(), qPrintable(z.message()));
    QCOMPARE(z.value().size(), zeilen);
}

void TstSuchausdruck::globalsuche_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("anweisung"); // empty: not compared
    QTest::addColumn<QStringList>("treffer");

    QTest::newRow("Name") << QStringLiteral("Brief")
                          << QStringLiteral("SELECT * FROM Files WHERE name LIKE \"%brief%\" OR "
                                            "ordner LIKE \"%brief%\" OR Schlagwörter LIKE "
                                            "\"%brief%\" ")
                          << QStringList{"Brief zur Rechnung.txt", "brief_alt.txt"};
    QTest::newRow("Prozent wie geschrieben")
        << QStringLiteral("100%")
        << QStringLiteral("SELECT * FROM Files WHERE name LIKE \"%100ú%%\" ESCAPE \"ú\" OR "
                          "ordner LIKE \"%100ú%%\" ESCAPE \"ú\" OR Schlagwörter LIKE "
                          "\"%100ú%%\" ESCAPE \"ú\" ")
        << QStringList{"Rechnung 100%.odt"};
    QTest::newRow("Schlagwort") << QStringLiteral("URLAUB") << QString()
                                << QStringList{"Brief zur Rechnung.txt", "Ärger.txt"};
    QTest::newRow("Ordner") << QStringLiteral("büro") << QString()
                            << QStringList{"1000.txt", "Rechnung 100%.odt"};
    QTest::newRow("Umlaut mit Escape")
        << QStringLiteral("ÄRGER_") << QString() << QStringList{"ärger_2.txt"};
    QTest::newRow("Anfuehrungszeichen")
        << QStringLiteral("\"eins\"") << QString() << QStringList{"Zitat \"Eins\".txt"};
}

void TstSuchausdruck::globalsuche() {
    QFETCH(QString, text);
    QFETCH(QString, anweisung);
    QFETCH(QStringList, treffer);
    const QString sql = Globalsuchanweisung(text);
    if (!anweisung.isEmpty())
        QCOMPARE(sql, anweisung);
    QStringList gefunden = namen(sql);
    gefunden.sort();
    treffer.sort();
    QCOMPARE(gefunden, treffer);
}

// The stored form of a set and back; what the settings file holds that is
// no index of its group falls back to the group's default.
void TstSuchausdruck::felderAlsTexte() {
    TSuchfelder f;
    f.NameInc = QStringLiteral("brief");
    f.DTraegerEx = QStringLiteral("USB");
    f.Bis = QStringLiteral("2019");
    f.AttributInc[4] = true;
    f.AttributEx[0] = true;
    f.Sortierung = TSortierung::NachGroesse;
    f.Datum = TDatumsspalte::Aufnahme;
    f.Hash = THashwahl::NurOhneHash;
    f.NurErsterFund = true;
    f.Erweitert = true;
    f.Bemerkung = QStringLiteral("Steuer");
    const QStringList t = SuchfelderTexte(f);
    QCOMPARE(t, (QStringList{"brief", "",    "",    "",    "",    "",    "",   "USB", "",
                             "2019",  "aus", "aus", "aus", "aus", "an",  "an", "aus", "aus",
                             "aus",   "aus", "2",   "3",   "2",   "aus", "an", "an",  "Steuer"}));
    QCOMPARE(SuchfelderAusTexten(t), f);

    const TSuchfelder leer = SuchfelderAusTexten({});
    QCOMPARE(leer, TSuchfelder());
    QVERIFY(!SuchfelderBelegt(leer));
    QVERIFY(!KriteriumGesetzt(leer));
    QStringList falsch(27);
    falsch[20] = QStringLiteral("7");
    falsch[21] = QStringLiteral("x");
    falsch[22] = QStringLiteral("-1");
    QCOMPARE(SuchfelderAusTexten(falsch), TSuchfelder());
    // Only "an" checks a box.
    falsch[10] = QStringLiteral("An");
    QCOMPARE(SuchfelderAusTexten(falsch), TSuchfelder());
}

QTEST_GUILESS_MAIN(TstSuchausdruck)
#include "tst_suchausdruck.moc"
