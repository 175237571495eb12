#include "aufzeichnung.h"
#include "keywords/schlagworttext.h"

#include <QtTest>

class TestSchlagwortText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void normalform_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("Zeilenumbruch zwischen Wörtern") << "Urlaub\r\nMeer"
                                                        << "Urlaub Meer";
        QTest::newRow("Leerzeichen um den Umbruch") << "Urlaub \r\n Meer"
                                                    << "Urlaub Meer";
        QTest::newRow("einzelne CR und LF") << "a\rb\nc"
                                            << "a b c";
        QTest::newRow("Leerzeichenfolgen") << "a    b  c"
                                           << "a b c";
        QTest::newRow("Ränder bleiben einfach") << "  a  "
                                                << " a ";
        QTest::newRow("Groß und klein, Tab") << "Ärger\tÖl"
                                             << "Ärger\tÖl";
        QTest::newRow("leer") << ""
                              << "";
    }
    void normalform() {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(SchlagwortNormalform(text), erwartet);
    }

    void aufbereitet_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a b";
        QTest::newRow("LF CR") << "a\n\rb"
                               << "a b";
        QTest::newRow("LF CR vor CR LF") << "a\n\r\nb"
                                         << "a \nb";
        QTest::newRow("einzelne bleiben") << "a\rb\nc"
                                          << "a\rb\nc";
        QTest::newRow("Leerzeichen bleiben") << "a  b"
                                             << "a  b";
    }
    void aufbereitet() {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        QCOMPARE(AufbereiteterString(text), erwartet);
    }

    void laengengrenze_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("erwartet");
        const QString grenze(1024, u'x');
        QTest::newRow("1025 Zeichen") << grenze + u'y' << grenze;
        QTest::newRow("1024 mit Rändern") << "  " + grenze + "\r\n"
                                          << "  " + grenze + "\r\n";
        QTest::newRow("kurz") << "Urlaub"
                              << "Urlaub";
    }
    void laengengrenze() {
        QFETCH(QString, text);
        QFETCH(QString, erwartet);
        Aufzeichnung melder;
        const bool gekuerzt = SchlagwortLaengeBegrenzen(melder, &text);
        QCOMPARE(text, erwartet);
        QCOMPARE(melder.texte.size(), gekuerzt ? 1 : 0);
        if (gekuerzt)
            QCOMPARE(melder.texte.first(), "Es sind höchstens 1024 Zeichen zulässig. \r\nDie "
                                           "Eingabe musste gekürzt werden.");
    }

    void bytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("eine Zeile") << "Urlaub 2019 Meer" << QByteArray("Urlaub 2019 Meer\r\n");
        QTest::newRow("Zeilenenden aller Art")
            << "a\r\nb\nc\rd" << QByteArray("a\r\nb\r\nc\r\nd\r\n");
        QTest::newRow("Schlussumbruch öffnet keine Zeile") << "a\r\n" << QByteArray("a\r\n");
        QTest::newRow("leere Zeile in der Mitte") << "a\n\nb" << QByteArray("a\r\n\r\nb\r\n");
        QTest::newRow("Umlaut und Euro in Windows-1252") << "Brücke €"
                                                         << QByteArray("Br\xFC"
                                                                       "cke \x80\r\n");
        QTest::newRow("außerhalb Windows-1252 als UTF-8 mit BOM")
            << "Αθήνα Brücke" << QByteArray("\xEF\xBB\xBF") + QString("Αθήνα Brücke\r\n").toUtf8();
    }
    void bytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(SchlagwortBytes(text), bytes);
        // Reading gives every line with its CR LF, whatever the encoding.
        QString zurueck;
        for (const QString& zeile : SchlagwortZeilen(text))
            zurueck += zeile + "\r\n";
        QCOMPARE(SchlagwortText(bytes), zurueck);
    }

    void lesen_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ohne Zeilenende") << QByteArray("Wort") << "Wort\r\n";
        QTest::newRow("LF und CR") << QByteArray("a\nb\rc") << "a\r\nb\r\nc\r\n";
        QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE"
                                                 "a\0\xFC\0\r\0\n\0",
                                                 10)
                                   << "aü\r\n";
        QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF\0a\0\xFC", 6) << "aü\r\n";
        QTest::newRow("UTF-8 ohne BOM von Linux") << QString("Brücke").toUtf8() << "Brücke\r\n";
        QTest::newRow("leer") << QByteArray() << "";
    }
    void lesen() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(SchlagwortText(bytes), text);
    }
};

QTEST_MAIN(TestSchlagwortText)
#include "tst_schlagworttext.moc"
