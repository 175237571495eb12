#include "platform/textfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

class TestTextFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesByBomAndContent_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QStringList>("lines");

        const QStringList umlauts{QStringLiteral("Größe ÄÖÜ äöü ß"), QStringLiteral("€ zwei")};
        QTest::newRow("windows-1252") << QByteArray("Gr\xF6\xDF"
                                                    "e \xC4\xD6\xDC \xE4\xF6\xFC \xDF\r\n"
                                                    "\x80 zwei\r\n")
                                      << int(TextEncoding::Windows1252) << umlauts;
        QTest::newRow("utf-8 without bom") << QStringLiteral("Größe ÄÖÜ äöü ß\n€ zwei\n").toUtf8()
                                           << int(TextEncoding::Utf8) << umlauts;
        QTest::newRow("utf-8 with bom")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("Größe ÄÖÜ äöü ß\r\n€ zwei").toUtf8()
            << int(TextEncoding::Utf8Bom) << umlauts;
        QByteArray le("\xFF\xFE");
        for (QChar c : QStringLiteral("Größe ÄÖÜ äöü ß\r\n€ zwei\r\n"))
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        QTest::newRow("utf-16 le") << le << int(TextEncoding::Utf16LE) << umlauts;
        QByteArray be("\xFE\xFF");
        for (QChar c : QStringLiteral("Größe ÄÖÜ äöü ß\n€ zwei"))
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        QTest::newRow("utf-16 be") << be << int(TextEncoding::Utf16BE) << umlauts;
        QTest::newRow("plain ascii is windows-1252")
            << QByteArray("a\r\nb\rc\n") << int(TextEncoding::Windows1252)
            << QStringList{"a", "b", "c"};
        // A lone 0xE4 is no UTF-8: the file is Windows-1252 even though most bytes are ASCII.
        QTest::newRow("invalid utf-8")
            << QByteArray("K\xE4se\r\n") << int(TextEncoding::Windows1252)
            << QStringList{QStringLiteral("Käse")};
        // Marks doubled by an editor are not part of the first line, so
        // loading and saving again leaves the lines as they are.
        QTest::newRow("utf-8, doubled bom") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF"
                                                          "a\r\n")
                                            << int(TextEncoding::Utf8Bom) << QStringList{"a"};
        QTest::newRow("utf-8, only boms") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF")
                                          << int(TextEncoding::Utf8Bom) << QStringList();
        QTest::newRow("utf-16 le, doubled bom") << QByteArray("\xFF\xFE\xFF\xFE\xFF\xFE"
                                                              "a\0",
                                                              8)
                                                << int(TextEncoding::Utf16LE) << QStringList{"a"};
    }
    void decodesByBomAndContent() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QStringList, lines);
        const TextFileContent content = decodeText(bytes);
        QCOMPARE(int(content.encoding), encoding);
        QCOMPARE(content.lines, lines);
    }

    // Reading and writing back gives the same bytes, so a file the user keeps
    // in another encoding is not rewritten behind their back.
    void roundTripKeepsBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("Größe ÄÖÜ äöü ß\r\n€ zwei\r\n");
        QTest::newRow("windows-1252") << QByteArray("Gr\xF6\xDF"
                                                    "e \xC4\xD6\xDC \xE4\xF6\xFC \xDF\r\n"
                                                    "\x80 zwei\r\n");
        QTest::newRow("utf-8 without bom") << text.toUtf8();
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QByteArray le("\xFF\xFE");
        for (QChar c : text)
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        QTest::newRow("utf-16 le") << le;
        QTest::newRow("no line break at the end") << QByteArray("a\r\nb");
    }
    void roundTripKeepsBytes() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("t.txt");
        QVERIFY(writeTextFileHost(path, decodeText(bytes)));
        TextFileContent again;
        QVERIFY(readTextFileHost(path, &again));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    void writesCrLfAndFallsBackToUtf8() {
        TextFileContent content;
        content.lines = QStringList{QStringLiteral("Käse"), QStringLiteral("Łódź")};
        QCOMPARE(encodeText(content), QStringLiteral("Käse\r\nŁódź\r\n").toUtf8());
        content.lines.removeLast();
        QCOMPARE(encodeText(content), QByteArray("K\xE4se\r\n"));
        QVERIFY(fitsWindows1252(QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ")));
        QVERIFY(!fitsWindows1252(QStringLiteral("Ł")));
    }

    void failedWriteKeepsOldFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing-folder/t.txt");
        TextFileContent content;
        content.lines << "x";
        QVERIFY(!writeTextFileHost(path, content));
        QVERIFY(!QFile::exists(path));
        TextFileContent read;
        QVERIFY(!readTextFileHost(path, &read));
    }
};

QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
