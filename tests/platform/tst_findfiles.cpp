#include "platform/findfiles.h"
#include "platform/lasterror.h"
#include "support/testdrives.h"

#include <QFile>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr quint32 H = FILE_ATTRIBUTE_HIDDEN;
constexpr quint32 S = FILE_ATTRIBUTE_SYSTEM;
constexpr quint32 D = FILE_ATTRIBUTE_DIRECTORY;
constexpr quint32 A = FILE_ATTRIBUTE_ARCHIVE;

bool rawSet(const QString& host, const char* name, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(host).constData(), name, value.constData(),
                      size_t(value.size()), 0) == 0;
}

QStringList namesOf(const QList<FindData>& entries) {
    QStringList names;
    for (const FindData& e : entries)
        names << e.name;
    return names;
}

const FindData* entryNamed(const QList<FindData>& entries, const QString& name) {
    for (const FindData& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

} // namespace

class TestFindFiles : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDrives> drives_;

private Q_SLOTS:
    // T:\Liste holds every kind of entry the masks tell apart.
    void initTestCase() {
        drives_ = std::make_unique<TestDrives>();
        drives_->add('T');
        drives_->add('F', "STICK", "FAT32", "wechselbar|ordner");
        drives_->apply();

        for (const char* name :
             {"normal.txt", "other.dat", ".dot.txt", "hidden.txt", "system.txt", "both.txt"})
            QVERIFY(!drives_->writeFile(QString("T:\\Liste\\") + name, "12345").isEmpty());
        const QString list = drives_->hostRoot('T') + "/Liste";
        QVERIFY(rawSet(list + "/hidden.txt", "user.DOSATTRIB", "0x22"));
        QVERIFY(rawSet(list + "/system.txt", "user.DOSATTRIB", "0x24"));
        QVERIFY(rawSet(list + "/both.txt", "user.DOSATTRIB", "0x6"));
        QVERIFY(QDir(list).mkdir("Sub"));
        QVERIFY(QDir(list).mkdir(".HiddenDir"));
        QVERIFY(QFile::link("..", list + "/schleife"));            // a loop back up
        QVERIFY(QFile::link("normal.txt", list + "/verweis.txt")); // a link to a file
        QVERIFY(QFile::link("weg.txt", list + "/tot.txt"));        // dangling
        QCOMPARE(::mkfifo(QFile::encodeName(list + "/rohr").constData(), 0600), 0);
    }
    void cleanupTestCase() { drives_.reset(); }

    void masks_data() {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<quint32>("attributeMask");
        QTest::addColumn<QStringList>("expected");

        const QStringList plain{"normal.txt", "other.dat", "schleife", "tot.txt", "verweis.txt"};
        QTest::newRow("plain only") << "*" << 0u << plain;
        QTest::newRow("hidden") << "*" << H
                                << QStringList{".dot.txt", "hidden.txt", "normal.txt", "other.dat",
                                               "schleife", "tot.txt",    "verweis.txt"};
        QTest::newRow("system") << "*" << S
                                << QStringList{"normal.txt", "other.dat", "schleife",
                                               "system.txt", "tot.txt",   "verweis.txt"};
        QTest::newRow("hidden and system needs both")
            << "*" << (H | S)
            << QStringList{".dot.txt", "both.txt",   "hidden.txt", "normal.txt", "other.dat",
                           "schleife", "system.txt", "tot.txt",    "verweis.txt"};
        QTest::newRow("folders") << "*" << D
                                 << QStringList{"normal.txt", "other.dat", "schleife",
                                                "Sub",        "tot.txt",   "verweis.txt"};
        QTest::newRow("everything")
            << "*.*" << (H | S | D)
            << QStringList{".dot.txt",   ".HiddenDir", "both.txt",   "hidden.txt",
                           "normal.txt", "other.dat",  "schleife",   "Sub",
                           "system.txt", "tot.txt",    "verweis.txt"};
        QTest::newRow("*.txt with hidden")
            << "*.txt" << H
            << QStringList{".dot.txt", "hidden.txt", "normal.txt", "tot.txt", "verweis.txt"};
        QTest::newRow("case-insensitive")
            << "*.TXT" << 0u << QStringList{"normal.txt", "tot.txt", "verweis.txt"};
        QTest::newRow("question mark") << "?ormal.*" << 0u << QStringList{"normal.txt"};
        QTest::newRow("no extension") << "*." << D << QStringList{"schleife", "Sub"};
        QTest::newRow("exact name") << "OTHER.DAT" << 0u << QStringList{"other.dat"};
        QTest::newRow("nothing matches") << "*.pdf" << (H | S | D) << QStringList{};
    }
    void masks() {
        QFETCH(QString, mask);
        QFETCH(quint32, attributeMask);
        QFETCH(QStringList, expected);
        QList<FindData> found;
        QVERIFY(findFiles("T:\\Liste\\" + mask, attributeMask, &found));
        QCOMPARE(namesOf(found), expected); // also: FIFO, dangling link, "." and ".." never
        // The walk's listing keeps the same entries with the same mask for both kinds.
        QVERIFY(findFilesForScan("T:\\Liste\\" + mask, attributeMask, attributeMask, &found));
        QCOMPARE(namesOf(found), expected);
    }

    // The walk's listing keeps files by one mask and folders by the other,
    // reading stored bits where a mask needs them; names sort as NTFS lists
    // them, non-ASCII letters included.
    void scanListingWithTwoMasks_data() {
        QTest::addColumn<quint32>("fileMask");
        QTest::addColumn<quint32>("folderMask");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all files, no system folders")
            << (H | S) << (H | D) << QStringList{".h.txt",  ".Versteckt", "a.txt",     "Ordner",
                                                 "sys.txt", "ubung.txt",  "Zebra.txt", "Über.txt"};
        QTest::newRow("plain files, every folder")
            << 0u << (H | S | D) << QStringList{".Versteckt", "a.txt",     "Ordner",  "SysOrdner",
                                                "ubung.txt",  "Zebra.txt", "Über.txt"};
    }
    void scanListingWithTwoMasks() {
        QFETCH(quint32, fileMask);
        QFETCH(quint32, folderMask);
        QFETCH(QStringList, expected);
        const QString root = drives_->hostRoot('T') + "/Gemischt";
        if (!QDir(root).exists()) {
            for (const char* name : {"a.txt", "sys.txt", ".h.txt", "ubung.txt", "Zebra.txt"})
                QVERIFY(!drives_->writeFile(QString("T:\\Gemischt\\") + name, "x").isEmpty());
            QVERIFY(!drives_->writeFile(QStringLiteral("T:\\Gemischt\\Über.txt"), "x").isEmpty());
            QVERIFY(rawSet(root + "/sys.txt", "user.DOSATTRIB", "0x24"));
            for (const char* name : {"Ordner", "SysOrdner", ".Versteckt"})
                QVERIFY(QDir(root).mkdir(name));
            QVERIFY(rawSet(root + "/SysOrdner", "user.DOSATTRIB", "0x14"));
        }
        QList<FindData> found;
        QVERIFY(findFilesForScan("T:\\Gemischt\\*.*", fileMask, folderMask, &found));
        QCOMPARE(namesOf(found), expected);
        QStringList reference = expected;
        std::sort(reference.begin(), reference.end(), [](const QString& a, const QString& b) {
            const int c = QString::compare(a, b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
        QCOMPARE(expected, reference);
    }

    void entryData() {
        QList<FindData> found;
        QVERIFY(findFiles("T:\\Liste\\*", H | S | D, &found));
        // Links are entries of their own, never entered as folders: the
        // size is that of the target text, dangling ones are listed too.
        const FindData* loop = entryNamed(found, "schleife");
        QVERIFY(loop);
        QCOMPARE(loop->attributes, A | FILE_ATTRIBUTE_REPARSE_POINT);
        QCOMPARE(loop->size, 2);
        const FindData* link = entryNamed(found, "verweis.txt");
        QVERIFY(link);
        QCOMPARE(link->size, 10);
        QCOMPARE(link->attributes, A | FILE_ATTRIBUTE_REPARSE_POINT);
        const FindData* dangling = entryNamed(found, "tot.txt");
        QVERIFY(dangling);
        QCOMPARE(dangling->size, 7);
        QCOMPARE(entryNamed(found, "both.txt")->attributes, H | S);
        QCOMPARE(entryNamed(found, "Sub")->attributes, D);
        QCOMPARE(entryNamed(found, ".HiddenDir")->attributes, D | H);
        QCOMPARE(entryNamed(found, "Sub")->size, 0);
    }

    // A walk that enters what has D ends, although "schleife" points back up.
    void walkEndsAtLinkLoop() {
        QStringList seen;
        QStringList pending{"T:\\Liste"};
        while (!pending.isEmpty() && seen.size() < 1000) {
            const QString folder = pending.takeFirst();
            QList<FindData> found;
            QVERIFY(findFiles(folder + "\\*", H | S | D, &found));
            for (const FindData& e : found) {
                seen << folder + "\\" + e.name;
                if (e.attributes & D)
                    pending << folder + "\\" + e.name;
            }
        }
        QCOMPARE(seen.size(), 11);
    }

    void largeFileAndTimes() {
        const QString host = drives_->writeFile("T:\\Gross\\gross.bin", "");
        const int fd = ::open(QFile::encodeName(host).constData(), O_WRONLY);
        QVERIFY(fd >= 0);
        const qint64 size = 5LL * 1024 * 1024 * 1024; // sparse, beyond 32 bits
        QCOMPARE(::ftruncate(fd, size), 0);
        const timespec times[2] = {{1600000000, 250000000}, {1500000000, 999999999}};
        QCOMPARE(::futimens(fd, times), 0);
        ::close(fd);

        QList<FindData> found;
        QVERIFY(findFiles("T:\\Gross\\*", 0, &found));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].size, size);
        QCOMPARE(found[0].lastWrite, QDateTime::fromMSecsSinceEpoch(1500000000999, Qt::UTC));
        QCOMPARE(found[0].lastAccess, QDateTime::fromMSecsSinceEpoch(1600000000250, Qt::UTC));
        QVERIFY(found[0].creation.isValid());
    }

    // On a FAT volume nothing stored counts: every file shows A, none S.
    void fatVolumeIgnoresStoredAttributes() {
        const QString host = drives_->writeFile("F:\\Liste\\system.txt", "x");
        QVERIFY(rawSet(host, "user.DOSATTRIB", "0x4"));
        QList<FindData> found;
        QVERIFY(findFiles("F:\\Liste\\*", 0, &found));
        QCOMPARE(namesOf(found), QStringList{"system.txt"});
        QCOMPARE(found[0].attributes, A);
    }

    void missingFolder() {
        QList<FindData> found{FindData{}};
        QVERIFY(!findFiles("T:\\Fehlt\\*", H | S | D, &found));
        QCOMPARE(lastError().code, int(ERROR_PATH_NOT_FOUND));
        QVERIFY(found.isEmpty());
    }

    void nameMatchesMask_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("matches");

        QTest::newRow("star") << ".bashrc"
                              << "*" << true;
        QTest::newRow("star dot star without extension") << "Makefile"
                                                         << "*.*" << true;
        QTest::newRow("extension") << "Brief.txt"
                                   << "*.txt" << true;
        QTest::newRow("extension, case") << "BRIEF.TXT"
                                         << "*.Txt" << true;
        QTest::newRow("umlaut, case") << "Ärger.txt"
                                      << "ärger.TXT" << true;
        QTest::newRow("last extension counts") << "a.txt.bak"
                                               << "*.txt" << false;
        QTest::newRow("inner dots") << "a.tar.gz"
                                    << "*.gz" << true;
        QTest::newRow("star dot: no extension") << "README"
                                                << "*." << true;
        QTest::newRow("star dot: with extension") << "a.b"
                                                  << "*." << false;
        QTest::newRow("one character") << "a.txt"
                                       << "?.txt" << true;
        QTest::newRow("one character, not two") << "ab.txt"
                                                << "?.txt" << false;
        QTest::newRow("question mark inside") << "abc"
                                              << "a?c" << true;
        QTest::newRow("question mark needs a character") << "ac"
                                                         << "a?c" << false;
        QTest::newRow("question mark before dot may be empty") << "file.txt"
                                                               << "file?.txt" << true;
        QTest::newRow("prefix") << "Datei-2024.log"
                                << "Datei-*" << true;
        QTest::newRow("other name") << "x.txt"
                                    << "y.txt" << false;
        QTest::newRow("dot star: dot names") << ".profil"
                                             << ".*" << true;
        QTest::newRow("dot star: plain names") << "profil"
                                               << ".*" << false;
    }
    void nameMatchesMask() {
        QFETCH(QString, name);
        QFETCH(QString, mask);
        QFETCH(bool, matches);
        QCOMPARE(platform::nameMatchesMask(name, mask), matches);
    }
};

QTEST_GUILESS_MAIN(TestFindFiles)
#include "tst_findfiles.moc"
