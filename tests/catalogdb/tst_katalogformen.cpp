#include "catalogdb/katalogformen.h"
#include "core/enginestate.h"

#include <QtTest>

class TstKatalogformen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void datumHinUndZurueck_data();
    void datumHinUndZurueck();
    void falscherText_data();
    void falscherText();
    void xDateTimeStr_data();
    void xDateTimeStr();
    void attribString_data();
    void attribString();
    void adjustOrdner_data();
    void adjustOrdner();
    void speicherform();
    void ortszeitWieToLocalTime();
};

// A zone with summer time, read before the first conversion: the fast
// local time reads it once.
void TstKatalogformen::initTestCase() {
    qputenv("TZ", "Europe/Berlin");
}

void TstKatalogformen::datumHinUndZurueck_data() {
    QTest::addColumn<QDateTime>("zeit");
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("ziffern");
    QTest::newRow("Mitternacht") << QDateTime(QDate(2019, 12, 31), QTime(0, 0))
                                 << "2019-12-31 00:00:00"
                                 << "20191231000000";
    QTest::newRow("Abend") << QDateTime(QDate(2020, 2, 29), QTime(23, 59, 58))
                           << "2020-02-29 23:59:58"
                           << "20200229235958";
    QTest::newRow("einstellig") << QDateTime(QDate(2001, 1, 2), QTime(3, 4, 5))
                                << "2001-01-02 03:04:05"
                                << "20010102030405";
    QTest::newRow("dreistelliges Jahr")
        << QDateTime(QDate(987, 10, 20), QTime(10, 20, 30)) << "0987-10-20 10:20:30"
        << "09871020102030";
}

void TstKatalogformen::datumHinUndZurueck() {
    QFETCH(QDateTime, zeit);
    QFETCH(QString, iso);
    QFETCH(QString, ziffern);
    TEngineState state;
    QCOMPARE(DateTimeToIso(zeit), iso);
    QCOMPARE(DateTimeToStrEx(zeit), ziffern);
    QCOMPARE(FileTimeToLocalIso(zeit.toUTC()), iso);
    QCOMPARE(IsoToDateTime(state.Log, iso), zeit);
    QCOMPARE(StrToDateTimeEx(state.Log, ziffern), zeit);
    QCOMPARE(ToDateTime(state.Log, u' ' + iso + u' '), zeit);
    QCOMPARE(ToDateTime(state.Log, ziffern), zeit);
    QCOMPARE(ToDateTime(state.Log, XDateTimeStr(iso)), zeit);
    QVERIFY(state.Log.Sitzungslog.filter(QStringLiteral("Falscher String")).isEmpty());
}

void TstKatalogformen::falscherText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logzeile");
    QTest::newRow("Buchstabe im Jahr") << "20x9-12-31 00:00:00"
                                       << "IsoToDateTime: Falscher String \"20x9-12-31 00:00:00\"";
    QTest::newRow("Monat 13") << "2019-13-01 00:00:00"
                              << "IsoToDateTime: Falscher String \"2019-13-01 00:00:00\"";
    QTest::newRow("Ziffern falsch") << "2019123100000x"
                                    << "StrToDateTimeEx: Falscher String \"2019123100000x\"";
}

void TstKatalogformen::falscherText() {
    QFETCH(QString, text);
    QFETCH(QString, logzeile);
    TEngineState state;
    QVERIFY(!ToDateTime(state.Log, text).isValid());
    QVERIFY2(!state.Log.Sitzungslog.filter(logzeile).isEmpty(),
             qPrintable(state.Log.Sitzungslog.join(u'\n')));
    // Any other length is no date, without a word.
    QVERIFY(!ToDateTime(state.Log, QStringLiteral("2019-12-31")).isValid());
}

void TstKatalogformen::xDateTimeStr_data() {
    QTest::addColumn<QString>("anzeige");
    QTest::addColumn<QString>("katalog");
    QTest::newRow("mit Zeit") << "31.12.2019 23:59:58"
                              << "2019-12-31 23:59:58";
    QTest::newRow("nur Datum") << "01.02.2003"
                               << "2003-02-01";
    QTest::newRow("leer") << ""
                          << "";
}

void TstKatalogformen::xDateTimeStr() {
    QFETCH(QString, anzeige);
    QFETCH(QString, katalog);
    QCOMPARE(XDateTimeStr(anzeige), katalog);
    QCOMPARE(XDateTimeStr(katalog), anzeige);
}

void TstKatalogformen::attribString_data() {
    QTest::addColumn<quint32>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("RA") << quint32(0x21) << "RA";
    QTest::newRow("HSA") << quint32(0x26) << "HSA";
    QTest::newRow("Ordner") << quint32(0x10) << "D";
    QTest::newRow("alle") << quint32(0x1FFFF) << "RHSDANTCOIEV";
    QTest::newRow("Verweis hat keinen Buchstaben") << quint32(0x400) << "";
}

void TstKatalogformen::attribString() {
    QFETCH(quint32, bits);
    QFETCH(QString, text);
    QCOMPARE(AttribString(bits), text);
}

void TstKatalogformen::adjustOrdner_data() {
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("ergebnis");
    QTest::newRow("Unterordner der Freigabe") << "\\\\nas\\foto\\2019"
                                              << "\\2019\\";
    QTest::newRow("Freigabe selbst") << "\\\\nas\\foto"
                                     << "\\";
    QTest::newRow("Freigabe mit Backslash") << "\\\\nas\\foto\\"
                                            << "\\";
    QTest::newRow("lokal bleibt") << "E:\\Fotos"
                                  << "E:\\Fotos";
}

void TstKatalogformen::adjustOrdner() {
    QFETCH(QString, ordner);
    QFETCH(QString, ergebnis);
    QCOMPARE(AdjustOrdner(ordner), ergebnis);
}

void TstKatalogformen::speicherform() {
    TDateizeile z;
    z.Name = QStringLiteral("  Bild 1.jpg ");
    z.Groesse = 5'000'000'000;
    z.Datentraeger = QStringLiteral("FOTOS");
    z.Ordner = QStringLiteral("\\\\nas\\foto\\2019");
    z.DDatum = QDateTime(QDate(2019, 5, 1), QTime(12, 0));
    z.Rechner = QStringLiteral("werkbank");
    z.Schlagwoerter = QStringLiteral(" \"Urlaub\" Meer ");
    z.Attribs = 0x21;
    z.Hash = QStringLiteral("0123456789abcdef0123456789abcdef");
    QMap<QString, QVariant> f;
    for (const auto& [name, wert] : Speicherform(z))
        f.insert(name, wert);
    QCOMPARE(f.size(), 12);
    QCOMPARE(f[QStringLiteral("Name")].toString(), QStringLiteral(" Bild 1.jpg "));
    QCOMPARE(f[QStringLiteral("Größe")].toString(), QStringLiteral("5000000000"));
    QCOMPARE(f[QStringLiteral("Datenträger")].toString(), QStringLiteral(" FOTOS "));
    QCOMPARE(f[QStringLiteral("Ordner")].toString(), QStringLiteral(" \\2019\\ "));
    QCOMPARE(f[QStringLiteral("DDatum")].toString(), QStringLiteral("2019-05-01 12:00:00"));
    QCOMPARE(f[QStringLiteral("EDatum")].toString(), QString());
    QCOMPARE(f[QStringLiteral("Rechnername")].toString(), QStringLiteral(" werkbank "));
    QCOMPARE(f[QStringLiteral("Schlagwörter")].toString(), QStringLiteral(" 'Urlaub' Meer "));
    QCOMPARE(f[QStringLiteral("Attribs")].toString(), QStringLiteral("RA"));
    z.Schlagwoerter = QStringLiteral("  ");
    z.Ordner = QStringLiteral("E:\\Fotos\\");
    for (const auto& [name, wert] : Speicherform(z))
        f.insert(name, wert);
    QCOMPARE(f[QStringLiteral("Schlagwörter")].toString(), QString());
    QCOMPARE(f[QStringLiteral("Ordner")].toString(), QStringLiteral(" E:\\Fotos\\ "));
}

// The wall clock of each moment as toLocalTime gives it, on both sides of the
// switches to and from summer time and at the ends of the fast path.
void TstKatalogformen::ortszeitWieToLocalTime() {
    const auto utc = [](int j, int m, int t, int h, int min, int s, int ms = 0) {
        return QDateTime(QDate(j, m, t), QTime(h, min, s, ms), Qt::UTC);
    };
    const QDateTime zeiten[] = {
        utc(2021, 3, 28, 0, 59, 59),
        utc(2021, 3, 28, 1, 0, 0),
        utc(2021, 10, 31, 0, 59, 59),
        utc(2021, 10, 31, 1, 0, 0),
        utc(2021, 7, 1, 22, 30, 15, 999),
        utc(1970, 1, 1, 0, 0, 0),
        utc(1969, 12, 31, 23, 59, 59, 500),
        utc(2038, 1, 19, 3, 14, 8),
        utc(2100, 6, 1, 12, 0, 0),
        QDateTime(QDate(2019, 5, 1), QTime(12, 0)), // already local
    };
    for (const QDateTime& t : zeiten) {
        const QDateTime erwartet = t.toLocalTime();
        const QDateTime o = Ortszeit(t);
        QCOMPARE(o.date(), erwartet.date());
        QCOMPARE(o.time(), erwartet.time());
        QCOMPARE(o.toMSecsSinceEpoch(), t.toMSecsSinceEpoch());
        QCOMPARE(FileTimeToLocalIso(t), DateTimeToIso(erwartet));
    }
    QVERIFY(!Ortszeit(QDateTime()).isValid());
    QCOMPARE(DateTimeToIso(Ortszeit(utc(2021, 7, 1, 10, 0, 0))),
             QStringLiteral("2021-07-01 12:00:00"));
}

QTEST_GUILESS_MAIN(TstKatalogformen)
#include "tst_katalogformen.moc"
