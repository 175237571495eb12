#include "platform/drivetable.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/lasterror.h"
#include "support/envguard.h"
#include "support/testdrives.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace platform;

namespace {

QByteArray enc(const QString& host) {
    return QFile::encodeName(host);
}

bool rawSet(const QString& host, const char* name, const QByteArray& value) {
    return ::setxattr(enc(host).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}

QByteArray rawGet(const QString& host, const char* name) {
    char buf[512];
    const ssize_t n = ::getxattr(enc(host).constData(), name, buf, sizeof buf);
    return n < 0 ? QByteArray("<none>") : QByteArray(buf, n);
}

QByteArray contentOf(const QString& host) {
    QFile f(host);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct stat statOf(const QString& host) {
    struct stat st {};
    ::lstat(enc(host).constData(), &st);
    return st;
}

// Every entry of a folder, so a test sees leftovers of any name.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void setTimes(const QString& host, timespec access, timespec write) {
    const timespec times[2] = {access, write};
    QCOMPARE(::utimensat(AT_FDCWD, enc(host).constData(), times, 0), 0);
}

} // namespace

class TestFileOperations : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDrives> drives_;
    QString t_; // host root of T:
    int counter_ = 0;

    // A fresh folder per row: "T:\<n>" and its host path.
    QString freshFolder(QString* host) {
        const QString path = "T:\\" + QString::number(++counter_);
        *host = t_ + "/" + QString::number(counter_);
        QDir().mkpath(*host);
        return path;
    }

private Q_SLOTS:
    void initTestCase() {
        drives_ = std::make_unique<TestDrives>();
        t_ = drives_->add('T');
        drives_->add('F', "STICK", "FAT32", "wechselbar|ordner");
        drives_->addMissing('M');
        drives_->apply();
    }
    void cleanupTestCase() { drives_.reset(); }

    void copyCarriesEverything_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("streams");
        QTest::newRow("same volume") << "T:\\Ziel\\kopie.txt" << true;
        QTest::newRow("FAT volume") << "F:\\Ziel\\kopie.txt" << false;
    }
    void copyCarriesEverything() {
        QFETCH(QString, destination);
        QFETCH(bool, streams);
        const QString src = drives_->writeFile("T:\\Quelle\\brief.txt", QByteArray(300000, 'q'));
        QVERIFY(!src.isEmpty());
        QCOMPARE(::chmod(enc(src).constData(), 0640), 0);
        QVERIFY(rawSet(src, "user.SiHofDSc", "Urlaub;Strand"));
        QVERIFY(rawSet(src, "user.DOSATTRIB", "0x22"));
        QVERIFY(rawSet(src, "user.SiHofCTime", "1400000000.123456789"));
        setTimes(src, {1600000000, 111111111}, {1500000000, 123456789});

        QVERIFY(platform::createDirectories(destination.left(destination.lastIndexOf('\\'))));
        QVERIFY(copyFile("T:\\Quelle\\brief.txt", destination, false));
        const QString dst = drives_->hostRoot(destination[0]) + "/Ziel/kopie.txt";
        const struct stat st = statOf(dst); // before reading it changes the access time
        QCOMPARE(contentOf(dst), QByteArray(300000, 'q'));
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        QCOMPARE(st.st_mtim.tv_sec, time_t(1500000000));
        QCOMPARE(st.st_mtim.tv_nsec, 123456789L);
        QCOMPARE(st.st_atim.tv_nsec, 111111111L);
        const QByteArray none("<none>");
        QCOMPARE(rawGet(dst, "user.SiHofDSc"), streams ? QByteArray("Urlaub;Strand") : none);
        QCOMPARE(rawGet(dst, "user.DOSATTRIB"), streams ? QByteArray("0x22") : none);
        QCOMPARE(rawGet(dst, "user.SiHofCTime"),
                 streams ? QByteArray("1400000000.123456789") : none);
        QCOMPARE(entriesOf(QFileInfo(dst).path()), QStringList{"kopie.txt"});
        QVERIFY(deleteTree(destination.left(destination.lastIndexOf('\\')), false));
    }

    // Asked to keep the creation time, the copy of a file without a stored
    // one gets the source's own (birth, else last-write time); a stored one
    // travels as it is. Without the request the copy has its own.
    void copyKeepsCreationTime() {
        QString host;
        const QString folder = freshFolder(&host);
        const QString src = drives_->writeFile(folder + "\\ohne.txt", "x");
        QVERIFY(!src.isEmpty());
        setTimes(src, {1600000000, 0}, {1500000000, 5});
        FileTimes quelle;
        QVERIFY(getFileTimes(folder + "\\ohne.txt", &quelle));

        QVERIFY(copyFile(folder + "\\ohne.txt", folder + "\\mit.txt", false, false, true));
        FileTimes kopie;
        QVERIFY(getFileTimes(folder + "\\mit.txt", &kopie));
        QCOMPARE(kopie.creation, quelle.creation);

        QVERIFY(copyFile(folder + "\\ohne.txt", folder + "\\frei.txt", false));
        QCOMPARE(rawGet(host + "/frei.txt", "user.SiHofCTime"), QByteArray("<none>"));

        QVERIFY(rawSet(src, "user.SiHofCTime", "1300000000.000000007"));
        QVERIFY(copyFile(folder + "\\ohne.txt", folder + "\\gespeichert.txt", false, false, true));
        QCOMPARE(rawGet(host + "/gespeichert.txt", "user.SiHofCTime"),
                 QByteArray("1300000000.000000007"));
        QCOMPARE(entriesOf(host),
                 (QStringList{"frei.txt", "gespeichert.txt", "mit.txt", "ohne.txt"}));
    }

    void copyOntoExisting_data() {
        QTest::addColumn<bool>("failIfExists");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("error"); // 0: the copy replaces the destination

        QTest::newRow("replace") << false << false << 0;
        QTest::newRow("fail if exists") << true << false << int(ERROR_FILE_EXISTS);
        QTest::newRow("read-only destination") << false << true << int(ERROR_ACCESS_DENIED);
    }
    void copyOntoExisting() {
        QFETCH(bool, failIfExists);
        QFETCH(bool, readOnly);
        QFETCH(int, error);
        QString host;
        const QString folder = freshFolder(&host);
        drives_->writeFile(folder + "\\neu.txt", "neu");
        drives_->writeFile(folder + "\\alt.txt", "alt");
        if (readOnly)
            QCOMPARE(::chmod(enc(host + "/alt.txt").constData(), 0444), 0);

        QCOMPARE(copyFile(folder + "\\neu.txt", folder + "\\alt.txt", failIfExists), error == 0);
        if (error != 0)
            QCOMPARE(lastError().code, error);
        QCOMPARE(contentOf(host + "/alt.txt"), error == 0 ? QByteArray("neu") : "alt");
        QCOMPARE(entriesOf(host), (QStringList{"alt.txt", "neu.txt"}));
    }

    void copyRejectsNonRegular_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("error");
        QTest::newRow("folder") << "ordner" << int(ERROR_ACCESS_DENIED);
        QTest::newRow("FIFO") << "rohr" << int(ERROR_ACCESS_DENIED); // must not hang either
        QTest::newRow("missing") << "fehlt" << int(ERROR_FILE_NOT_FOUND);
    }
    void copyRejectsNonRegular() {
        QFETCH(QString, source);
        QFETCH(int, error);
        QString host;
        const QString folder = freshFolder(&host);
        QVERIFY(QDir(host).mkdir("ordner"));
        QCOMPARE(::mkfifo(enc(host + "/rohr").constData(), 0600), 0);
        QVERIFY(QDir(host).mkdir("ziel"));

        QVERIFY(!copyFile(folder + "\\" + source, folder + "\\ziel\\x", false));
        QCOMPARE(lastError().code, error);
        QVERIFY(entriesOf(host + "/ziel").isEmpty());
    }

    // A link is copied as a link whatever it points to: its target text
    // unchanged, never followed (a loop or a folder outside the tree is no
    // failure), its target left alone. A FAT destination keeps no links.
    void copyLinksAsLinks_data() {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("before"); // what the destination holds: "", "datei", "verweis"
        QTest::addColumn<QChar>("drive");
        QTest::addColumn<int>("error");
        QTest::newRow("file outside")
            << QByteArray("../aussen/datei.txt") << "" << QChar('T') << int(ERROR_SUCCESS);
        QTest::newRow("folder outside")
            << QByteArray("/") << "" << QChar('T') << int(ERROR_SUCCESS);
        QTest::newRow("loop") << QByteArray(".") << "" << QChar('T') << int(ERROR_SUCCESS);
        QTest::newRow("dangling, odd bytes")
            << QByteArray("weg\xfc\n") << "" << QChar('T') << int(ERROR_SUCCESS);
        QTest::newRow("over another link")
            << QByteArray("neu") << "verweis" << QChar('T') << int(ERROR_SUCCESS);
        QTest::newRow("over a file")
            << QByteArray("neu") << "datei" << QChar('T') << int(ERROR_SUCCESS);
        QTest::newRow("FAT destination")
            << QByteArray("../aussen/datei.txt") << "" << QChar('F') << int(ERROR_NOT_SUPPORTED);
    }
    void copyLinksAsLinks() {
        QFETCH(QByteArray, target);
        QFETCH(QString, before);
        QFETCH(QChar, drive);
        QFETCH(int, error);
        QString host;
        const QString folder = freshFolder(&host);
        drives_->writeFile(folder + "\\aussen\\datei.txt", "bleibt");
        QCOMPARE(::symlink(target.constData(), enc(host + "/quelle").constData()), 0);
        const QString zielOrdner = QString::number(counter_) + "z";
        const QString zielHost = drives_->hostRoot(drive) + "/" + zielOrdner;
        QVERIFY(QDir().mkpath(zielHost));
        const QByteArray ziel = enc(zielHost + "/kopie");
        if (before == "datei")
            drives_->writeFile(QString(drive) + ":\\" + zielOrdner + "\\kopie", "alt");
        else if (before == "verweis")
            QCOMPARE(::symlink("alt", ziel.constData()), 0);
        const timespec times[2] = {{1600000000, 0}, {1500000000, 0}};
        QCOMPARE(
            ::utimensat(AT_FDCWD, enc(host + "/quelle").constData(), times, AT_SYMLINK_NOFOLLOW),
            0);

        const Ergebnis<void> copied =
            copyFile(WinPath::fromWindows(folder + "\\quelle"),
                     WinPath::fromWindows(QString(drive) + ":\\" + zielOrdner + "\\kopie"),
                     before.isEmpty());
        QCOMPARE(copied.code(), error);
        QCOMPARE(contentOf(host + "/aussen/datei.txt"), QByteArray("bleibt"));
        QCOMPARE(entriesOf(zielHost).size(), error == ERROR_SUCCESS || !before.isEmpty() ? 1 : 0);
        if (error != ERROR_SUCCESS)
            return;
        const struct stat st = statOf(zielHost + "/kopie");
        QVERIFY(S_ISLNK(st.st_mode));
        QCOMPARE(st.st_mtim.tv_sec, 1500000000);
        const Ergebnis<QByteArray> text =
            linkTarget(WinPath::fromWindows(QString(drive) + ":\\" + zielOrdner + "\\kopie"));
        QVERIFY(text.ok());
        QCOMPARE(text.value(), target);
    }

    // A sparse file stays sparse: its copy has as few blocks as its data
    // needs and the same content, holes read as zeros.
    void copyKeepsHoles_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<qint64>>("data"); // offsets of 4 KiB of data each
        QTest::newRow("data in the middle") << qint64(64 << 20) << QList<qint64>{1 << 20};
        QTest::newRow("data at both ends")
            << qint64(64 << 20) << QList<qint64>{0, (64 << 20) - 4096};
        QTest::newRow("only a hole") << qint64(64 << 20) << QList<qint64>{};
        QTest::newRow("hole at the end") << qint64(32 << 20) << QList<qint64>{8192, 1 << 20};
    }
    void copyKeepsHoles() {
        QFETCH(qint64, size);
        QFETCH(QList<qint64>, data);
        QString host;
        const QString folder = freshFolder(&host);
        const QByteArray source = enc(host + "/abbild.img");
        const int fd = ::open(source.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::ftruncate(fd, size), 0);
        for (const qint64 at : data)
            QCOMPARE(::pwrite(fd, QByteArray(4096, 'd').constData(), 4096, at), 4096);
        ::close(fd);

        QVERIFY(copyFile(folder + "\\abbild.img", folder + "\\kopie.img", true));
        const struct stat copy = statOf(host + "/kopie.img");
        QCOMPARE(qint64(copy.st_size), size);
        QVERIFY2(qint64(copy.st_blocks) * 512 <=
                     statOf(host + "/abbild.img").st_blocks * 512 + 65536,
                 qPrintable(QString::number(copy.st_blocks)));
        QCOMPARE(contentOf(host + "/kopie.img"), contentOf(host + "/abbild.img"));
    }

    // A file-size limit: the copy fails with EFBIG instead of SIGXFSZ ending
    // the process, and nothing of it stays behind.
    void copyUnderFileSizeLimit() {
        QString host;
        const QString folder = freshFolder(&host);
        drives_->writeFile(folder + "\\gross.bin", QByteArray(256 * 1024, 'g'));
        drives_->writeFile(folder + "\\ziel.bin", "alt");

        struct rlimit saved;
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        struct rlimit limited = saved;
        limited.rlim_cur = 64 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool copied = copyFile(folder + "\\gross.bin", folder + "\\ziel.bin", false);
        const int code = lastError().code;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &saved), 0);

        QVERIFY(!copied);
        QCOMPARE(code, int(ERROR_FILE_TOO_LARGE));
        QCOMPARE(contentOf(host + "/ziel.bin"), QByteArray("alt"));
        QCOMPARE(entriesOf(host), (QStringList{"gross.bin", "ziel.bin"}));
    }

    void moveNeverReplaces_data() {
        QTest::addColumn<bool>("folders");
        QTest::newRow("file onto file") << false;
        QTest::newRow("folder onto empty folder") << true;
    }
    void moveNeverReplaces() {
        QFETCH(bool, folders);
        QString host;
        const QString folder = freshFolder(&host);
        if (folders) {
            drives_->writeFile(folder + "\\a\\inhalt.txt", "a");
            QVERIFY(QDir(host).mkdir("b"));
        } else {
            drives_->writeFile(folder + "\\a", "a");
            drives_->writeFile(folder + "\\b", "b");
        }
        QVERIFY(!moveFile(folder + "\\a", folder + "\\b"));
        QCOMPARE(lastError().code, int(ERROR_ALREADY_EXISTS));
        QCOMPARE(entriesOf(host), (QStringList{"a", "b"}));
        if (!folders)
            QCOMPARE(contentOf(host + "/b"), QByteArray("b"));

        QVERIFY(moveFile(folder + "\\a", folder + "\\c"));
        QCOMPARE(entriesOf(host), (QStringList{"b", "c"}));
    }

    // The keyword stream and the attributes go along to another file system.
    void moveAcrossVolumes() {
        QTemporaryDir shm("/dev/shm/sihof-XXXXXX");
        if (!shm.isValid())
            QSKIP("/dev/shm is not available");
        struct stat a, b;
        if (::stat(enc(t_).constData(), &a) != 0 || ::stat(enc(shm.path()).constData(), &b) != 0 ||
            a.st_dev == b.st_dev)
            QSKIP("the temp folder and /dev/shm are one file system");

        const QByteArray previous = qgetenv("SICHERHOF_LAUFWERKE");
        qputenv("SICHERHOF_LAUFWERKE", "T=" + enc(t_) + ";S=" + enc(shm.path()));
        reloadDriveTable();
        const QString src = drives_->writeFile("T:\\wandert.txt", "Inhalt");
        QVERIFY(rawSet(src, "user.SiHofDSc", "Stichwort"));
        QVERIFY(rawSet(src, "user.DOSATTRIB", "0x21"));
        setTimes(src, {1600000000, 5}, {1500000000, 987654321});
        const bool moved = moveFile("T:\\wandert.txt", "S:\\wandert.txt");
        const bool movedOnto = moveFile("S:\\wandert.txt", "T:\\Fehlt\\x.txt");
        qputenv("SICHERHOF_LAUFWERKE", previous);
        reloadDriveTable();

        QVERIFY(moved);
        QVERIFY(!movedOnto);
        const QString dst = shm.path() + "/wandert.txt";
        QVERIFY(!QFile::exists(src));
        QCOMPARE(contentOf(dst), QByteArray("Inhalt"));
        QCOMPARE(rawGet(dst, "user.SiHofDSc"), QByteArray("Stichwort"));
        QCOMPARE(rawGet(dst, "user.DOSATTRIB"), QByteArray("0x21"));
        QCOMPARE(statOf(dst).st_mtim.tv_nsec, 987654321L);
        QCOMPARE(entriesOf(shm.path()), QStringList{"wandert.txt"});
    }

    void deleteFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error"); // 0: deleted
        QTest::newRow("plain file") << "datei" << 0;
        QTest::newRow("read-only file") << "schreibgeschuetzt" << int(ERROR_ACCESS_DENIED);
        QTest::newRow("folder") << "ordner" << int(ERROR_ACCESS_DENIED);
        QTest::newRow("missing") << "fehlt" << int(ERROR_FILE_NOT_FOUND);
    }
    void deleteFile() {
        QFETCH(QString, name);
        QFETCH(int, error);
        QString host;
        const QString folder = freshFolder(&host);
        drives_->writeFile(folder + "\\datei", "x");
        drives_->writeFile(folder + "\\schreibgeschuetzt", "x");
        QCOMPARE(::chmod(enc(host + "/schreibgeschuetzt").constData(), 0444), 0);
        QVERIFY(QDir(host).mkdir("ordner"));

        QCOMPARE(platform::deleteFile(folder + "\\" + name), error == 0);
        if (error != 0)
            QCOMPARE(lastError().code, error);
        QStringList remaining{"datei", "ordner", "schreibgeschuetzt"};
        if (error == 0)
            remaining.removeOne(name);
        QCOMPARE(entriesOf(host), remaining);
    }

    // Links inside the tree and the tree itself being a link: what they point
    // to is outside and survives.
    void deleteTreeKeepsWhatLinksPointTo() {
        QString host;
        const QString folder = freshFolder(&host);
        drives_->writeFile(folder + "\\aussen\\wichtig.txt", "bleibt");
        drives_->writeFile(folder + "\\baum\\a\\b\\tief.txt", "x");
        drives_->writeFile(folder + "\\baum\\nurlesen.txt", "x");
        QCOMPARE(::chmod(enc(host + "/baum/nurlesen.txt").constData(), 0444), 0);
        QVERIFY(QFile::link(host + "/aussen", host + "/baum/a/nach-aussen"));
        QVERIFY(QFile::link(host + "/aussen/wichtig.txt", host + "/baum/datei-aussen"));
        QVERIFY(QFile::link(host + "/aussen", host + "/verweis"));

        QVERIFY(deleteTree(folder + "\\baum", false));
        QVERIFY(deleteTree(folder + "\\verweis", false));
        QCOMPARE(entriesOf(host), QStringList{"aussen"});
        QCOMPARE(contentOf(host + "/aussen/wichtig.txt"), QByteArray("bleibt"));

        QVERIFY(!deleteTree("T:\\", false));
        QVERIFY(QFile::exists(host + "/aussen/wichtig.txt"));
    }

    // On a resolved path a deletion says why in its result and leaves the
    // thread's last error alone.
    void resolvedDeletionFailures_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("toTrash"); // deleteTree's; trash alone: moveToTrash
        QTest::addColumn<bool>("tree");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        const QString dateiFehlt = "Das System kann die angegebene Datei nicht finden.";
        QTest::newRow("tree missing")
            << "T:\\fehlt" << false << true << int(ERROR_FILE_NOT_FOUND) << dateiFehlt;
        QTest::newRow("tree to trash missing")
            << "T:\\fehlt" << true << true << int(ERROR_FILE_NOT_FOUND) << dateiFehlt;
        QTest::newRow("tree is a drive")
            << "T:\\" << false << true << int(ERROR_ACCESS_DENIED) << "Zugriff verweigert";
        QTest::newRow("tree on a drive not connected")
            << "M:\\ordner" << false << true << int(ERROR_NOT_READY)
            << "Das Gerät ist nicht bereit.";
        QTest::newRow("trash missing")
            << "T:\\fehlt.txt" << true << false << int(ERROR_FILE_NOT_FOUND) << dateiFehlt;
        QTest::newRow("trash on an unknown drive")
            << "Q:\\datei.txt" << true << false << int(ERROR_PATH_NOT_FOUND)
            << "Das System kann den angegebenen Pfad nicht finden.";
    }
    void resolvedDeletionFailures() {
        QFETCH(QString, path);
        QFETCH(bool, toTrash);
        QFETCH(bool, tree);
        QFETCH(int, error);
        QFETCH(QString, message);
        setLastError(ERROR_DISK_FULL);
        const WinPath ort = WinPath::fromWindows(path);
        const Ergebnis<void> result = tree ? deleteTree(ort, toTrash) : moveToTrash(ort);
        QVERIFY(!result.ok());
        QCOMPARE(result.code(), error);
        QCOMPARE(result.message(), message);
        QCOMPARE(lastError().code, int(ERROR_DISK_FULL));
    }

    // The recycle bin is the user's trash even when its folders do not exist
    // yet; never a files/ and info/ in the working folder.
    void trashMadeWhereMissing() {
        const QString daten = drives_->basePath() + "/fehlt/daten";
        EnvGuard xdg("XDG_DATA_HOME", daten);
        QTemporaryDir arbeit;
        const QString vorher = QDir::currentPath();
        QVERIFY(QDir::setCurrent(arbeit.path()));
        QString host;
        const QString ordner = freshFolder(&host);
        QVERIFY(!drives_->writeFile(ordner + "\\weg.txt", "eins").isEmpty());
        const bool erstes = moveToTrash(ordner + "\\weg.txt");
        QVERIFY(!drives_->writeFile(ordner + "\\weg.txt", "zwei").isEmpty());
        const bool zweites = moveToTrash(ordner + "\\weg.txt");
        QVERIFY(QDir::setCurrent(vorher));

        QVERIFY(erstes && zweites);
        QCOMPARE(
            QDir(arbeit.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        QVERIFY(!QFile::exists(host + "/weg.txt"));
        const QString trash = daten + "/Trash";
        QCOMPARE(contentOf(trash + "/files/weg.txt"), QByteArray("eins"));
        QCOMPARE(contentOf(trash + "/files/weg.txt.2"), QByteArray("zwei"));
        const QByteArray info = contentOf(trash + "/info/weg.txt.trashinfo");
        QVERIFY2(info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(host, "/") +
                                 "/weg.txt\nDeletionDate="),
                 info.constData());
        QVERIFY(QFile::exists(trash + "/info/weg.txt.2.trashinfo"));
    }

    void createDirectories() {
        QString host;
        const QString folder = freshFolder(&host);
        QVERIFY(platform::createDirectories(folder + "\\a\\b\\c"));
        QVERIFY(QFileInfo(host + "/a/b/c").isDir());
        QVERIFY(platform::createDirectories(folder + "\\a\\b\\c")); // exists: fine

        drives_->writeFile(folder + "\\datei", "x");
        QVERIFY(!platform::createDirectories(folder + "\\datei\\unter"));

        // A medium not connected: its folder is not made up on the system disk.
        QVERIFY(!platform::createDirectories("M:\\Sicherung\\Montag"));
        QCOMPARE(lastError().code, int(ERROR_NOT_READY));
        QVERIFY(!QFileInfo::exists(drives_->hostRoot('M')));
    }

    void removeDirectoryAndSync() {
        QString host;
        const QString folder = freshFolder(&host);
        drives_->writeFile(folder + "\\voll\\x", "x");
        QVERIFY(!removeDirectory(folder + "\\voll"));
        QCOMPARE(lastError().code, int(ERROR_DIR_NOT_EMPTY));
        QVERIFY(QFile::remove(host + "/voll/x"));
        QVERIFY(removeDirectory(folder + "\\voll"));
        QVERIFY(syncVolume(folder));
        QVERIFY(!syncVolume("M:\\"));
    }

    void temporaryNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("temporary");
        QTest::newRow("ours") << ".brief.txt.SiHof-aZ09xQ" << true;
        QTest::newRow("no leading dot") << "brief.txt.SiHof-aZ09xQ" << false;
        QTest::newRow("suffix too short") << ".brief.txt.SiHof-aZ09x" << false;
        QTest::newRow("user's dot file") << ".bashrc" << false;
        QTest::newRow("marker without a name") << ".SiHof-aZ09xQ" << false;
        QTest::newRow("suffix not letters or digits") << ".brief.txt.SiHof-aZ_9x!" << false;
        QTest::newRow("suffix too long") << ".brief.txt.SiHof-aZ09xQ7" << false;
    }
    // Only a leftover is removed, read-only as a copy of a read-only source
    // leaves it; a user's file of a similar name stays.
    void temporaryNames() {
        QFETCH(QString, name);
        QFETCH(bool, temporary);
        QCOMPARE(isTemporaryCopyName(name), temporary);
        QString host;
        const QString folder = freshFolder(&host);
        drives_->writeFile(folder + "\\" + name, "halb");
        QVERIFY(QFile::setPermissions(host + "/" + name, QFile::ReadOwner));
        const Ergebnis<void> removed =
            removeTemporaryCopy(WinPath::fromWindows(folder + "\\" + name));
        QCOMPARE(removed.ok(), temporary);
        QCOMPARE(entriesOf(host).isEmpty(), temporary);
        if (!temporary) {
            QCOMPARE(removed.code(), int(ERROR_ACCESS_DENIED));
            return;
        }
        // A folder of such a name is never the copier's.
        QVERIFY(QDir(host).mkdir(name));
        QVERIFY(!removeTemporaryCopy(WinPath::fromWindows(folder + "\\" + name)).ok());
        QVERIFY(QFileInfo(host + "/" + name).isDir());
    }
};

QTEST_GUILESS_MAIN(TestFileOperations)
#include "tst_fileoperations.moc"
