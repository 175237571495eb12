#include "platform/desktoplauncher.h"
#include "platform/lasterror.h"
#include "platform/textfiles.h"
#include "platform/volumes.h"
#include "support/testdrives.h"
#include "support/vollerdatentraeger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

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

    // Every writer of the user's files on a disk that takes no more: the
    // write fails, the old file keeps every byte and no temporary file stays.
    // (The file the fault was found with: a control file of 3,358 bytes,
    // emptied by a save at the end of the pass that filled its stick.)
    void fullDiskKeepsOldFile_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("name");
        QTest::newRow("text file") << "text"
                                   << "Woche.dsd";
        QTest::newRow("volume label marker") << "label" << kVolumeLabelFile;
        QTest::newRow("desktop launcher") << "launcher"
                                          << "Woche.desktop";
    }
    void fullDiskKeepsOldFile() {
        QFETCH(QString, writer);
        QFETCH(QString, name);
        TestDrives drives;
        const QString ordner = drives.add('S');
        drives.apply();
        VollerDatentraeger platte(ordner);
        QByteArray alt;
        for (int i = 0; alt.size() < 3358; ++i)
            alt += "T:\\Quelle" + QByteArray::number(i) + "\\ > S:\\Ziel\\\r\n";
        alt.truncate(3358);
        {
            QFile f(ordner + u'/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(alt), alt.size());
        }
        QString grund;
        if (!platte.fuellen(&grund))
            QSKIP(qPrintable(grund));
        const QStringList vorher = QDir(ordner).entryList(QDir::Files | QDir::Hidden);

        // Larger than the file-size limit and than what the tmpfs has left.
        const QString neu(VollerDatentraeger::kGroesse, u'n');
        bool geschrieben = true;
        int code = 0;
        if (writer == "text") {
            TextFileContent inhalt;
            inhalt.lines = QStringList{neu};
            const Ergebnis<void> r = writeTextFile(WinPath::fromWindows("S:\\" + name), inhalt);
            geschrieben = r.ok();
            code = r.code();
        } else if (writer == "label") {
            geschrieben = setVolumeLabel("S:\\", neu);
            code = lastError().code;
        } else {
            LauncherSpec eintrag;
            eintrag.name = neu;
            eintrag.program = "/bin/true";
            geschrieben = writeDesktopLauncher(ordner, "Woche", eintrag);
            code = lastError().code;
        }
        QVERIFY(!geschrieben);
        QCOMPARE(code, platte.art() == VollerDatentraeger::Art::Tmpfs ? int(ERROR_DISK_FULL)
                                                                      : int(ERROR_FILE_TOO_LARGE));
        QFile f(ordner + u'/' + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), alt);
        QCOMPARE(QDir(ordner).entryList(QDir::Files | QDir::Hidden), vorher);
    }

    // A save keeps what the old file was (mode, a link to it) and refuses
    // what is no file, without opening it: a FIFO would wait for a reader.
    void saveKeepsModeAndLinks() {
        QTemporaryDir dir;
        const QString privat = dir.filePath("privat.txt");
        QFile f(privat);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QCOMPARE(::chmod(QFile::encodeName(privat).constData(), 0640), 0);
        QVERIFY(QFile::link(privat, dir.filePath("verweis.txt")));
        TextFileContent inhalt;
        inhalt.lines = QStringList{"neu"};
        QVERIFY(writeTextFileHost(dir.filePath("verweis.txt"), inhalt));
        QVERIFY(QFileInfo(dir.filePath("verweis.txt")).isSymLink());
        QFile zurueck(privat);
        QVERIFY(zurueck.open(QIODevice::ReadOnly));
        QCOMPARE(zurueck.readAll(), QByteArray("neu\r\n"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(privat).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));

        const QString fifo = dir.filePath("fifo.txt");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(!writeTextFileHost(fifo, inhalt));
        QCOMPARE(lastError().code, int(ERROR_ACCESS_DENIED));
        QVERIFY(!writeTextFileHost(dir.path(), inhalt));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 (QStringList{"fifo.txt", "privat.txt", "verweis.txt"}));
    }

    // What is no file is refused before it is opened: a FIFO would wait for
    // a writer for ever, /dev/zero would never end.
    void readRefusesWhatIsNoFile_data() {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("errnoValue");
        QTest::newRow("fifo") << "fifo" << EINVAL;
        QTest::newRow("folder") << "ordner" << EISDIR;
        QTest::newRow("device behind a link") << "geraet" << EINVAL;
    }
    void readRefusesWhatIsNoFile() {
        QFETCH(QString, art);
        QFETCH(int, errnoValue);
        TestDrives drives;
        const QString root = drives.add('T');
        drives.apply();
        const QString pfad = root + QStringLiteral("/Woche.dsd");
        if (art == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
        else if (art == "ordner")
            QVERIFY(QDir().mkdir(pfad));
        else
            QVERIFY(QFile::link("/dev/zero", pfad));
        const Ergebnis<TextFileContent> r = readTextFile(WinPath::fromWindows("T:\\Woche.dsd"));
        QVERIFY(!r.ok());
        QCOMPARE(r.code(), int(ERROR_ACCESS_DENIED));
        QCOMPARE(r.errnoValue(), errnoValue);
        TextFileContent inhalt;
        QVERIFY(!readTextFileHost(pfad, &inhalt));
    }

    // On a resolved path the text file calls say why in their result and
    // leave the thread's last error alone.
    void resolvedPathResults_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("error"); // 0: done
        QTest::addColumn<QString>("message");
        QTest::newRow("read") << "T:\\da.txt" << false << 0 << "";
        QTest::newRow("write") << "T:\\neu.txt" << true << 0 << "";
        QTest::newRow("read missing") << "T:\\fehlt.txt" << false << int(ERROR_FILE_NOT_FOUND)
                                      << "Das System kann die angegebene Datei nicht finden.";
        QTest::newRow("read on an unknown drive")
            << "Q:\\da.txt" << false << int(ERROR_PATH_NOT_FOUND)
            << "Das System kann den angegebenen Pfad nicht finden.";
        QTest::newRow("write into a missing folder")
            << "T:\\fehlt\\neu.txt" << true << int(ERROR_PATH_NOT_FOUND)
            << "Das System kann den angegebenen Pfad nicht finden.";
    }
    void resolvedPathResults() {
        QFETCH(QString, path);
        QFETCH(bool, write);
        QFETCH(int, error);
        QFETCH(QString, message);
        TestDrives drives;
        drives.add('T');
        drives.apply();
        drives.writeFile("T:\\da.txt", "eins\r\nzwei\r\n");
        setLastError(ERROR_DISK_FULL);
        const WinPath ort = WinPath::fromWindows(path);
        TextFileContent inhalt;
        inhalt.lines = QStringList{"eins", "zwei"};
        int code = 0;
        QString gemeldet;
        if (write) {
            const Ergebnis<void> r = writeTextFile(ort, inhalt);
            code = r.code();
            gemeldet = r.message();
        } else {
            const Ergebnis<TextFileContent> r = readTextFile(ort);
            code = r.code();
            gemeldet = r.message();
            if (r.ok())
                QCOMPARE(r.value().lines, inhalt.lines);
        }
        QCOMPARE(code, error);
        QCOMPARE(gemeldet, message);
        QCOMPARE(lastError().code, int(ERROR_DISK_FULL));
        if (write && error == 0) {
            const Ergebnis<TextFileContent> zurueck = readTextFile(ort);
            QVERIFY(zurueck.ok());
            QCOMPARE(zurueck.value().lines, inhalt.lines);
        }
    }
};

QTEST_GUILESS_MAIN(TestTextFiles)
#include "tst_textfiles.moc"
