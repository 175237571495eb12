#include "platform/drivelist.h"
#include "platform/drivetable.h"
#include "platform/lasterror.h"
#include "platform/volumes.h"
#include "support/testdrives.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace platform;

namespace {

// Whether the folder's file system keeps user attributes, asked directly.
bool folderKeepsUserAttributes(const QString& folder) {
    const QString path = folder + "/probe-of-the-test";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    const bool ok = ::setxattr(QFile::encodeName(path).constData(), "user.test", "1", 1, 0) == 0;
    QFile::remove(path);
    return ok;
}

} // namespace

class TestVolumes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void labelMarkerWins_data();
    void labelMarkerWins();
    void setVolumeLabelRoundTrip();
    void volumeInformation();
    void resolvedVolumeInformation_data();
    void resolvedVolumeInformation();
    void driveType_data();
    void driveType();
    void streams_data();
    void streams();
    void probeTouchesNothing();
    void freeSpace();
    void logicalDrivesInOrder();
    void driveRowsShowTheTable();
    void mediumOfTheDrive_data();
    void mediumOfTheDrive();
    void mountedMedium();
    void fifoAsMarkerIsNotRead();
};

void TestVolumes::labelMarkerWins_data() {
    QTest::addColumn<bool>("hasMarker");
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QString>("label");

    QTest::newRow("no marker: table label") << false << QByteArray() << "SYSTEM";
    QTest::newRow("marker") << true << QByteArray("Urlaub\n") << "Urlaub";
    QTest::newRow("first line, trimmed, UTF-8 with BOM")
        << true << QByteArray("\xEF\xBB\xBF  Ärger  \r\nzweite Zeile\n") << "Ärger";
    QTest::newRow("empty marker clears the label") << true << QByteArray() << "";
}

void TestVolumes::labelMarkerWins() {
    QFETCH(bool, hasMarker);
    QFETCH(QByteArray, marker);
    QFETCH(QString, label);

    TestDrives drives;
    const QString root = drives.add('T', "SYSTEM");
    drives.apply();
    if (hasMarker) {
        QFile f(root + "/" + kVolumeLabelFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(marker);
    }
    const VolumeInformation info = getVolumeInformation("T:\\");
    QVERIFY(info.ok);
    QCOMPARE(info.label, label);
}

void TestVolumes::setVolumeLabelRoundTrip() {
    TestDrives drives;
    const QString root = drives.add('T', "SYSTEM");
    drives.apply();

    QVERIFY(setVolumeLabel("t:\\", "Sicherung Ü 2024"));
    QCOMPARE(getVolumeInformation("T:\\Daten").label, QStringLiteral("Sicherung Ü 2024"));
    QVERIFY(setVolumeLabel("T:", "Neu"));
    QCOMPARE(getVolumeInformation("T:\\").label, QStringLiteral("Neu"));
    // Only the marker is there: no temporary file of the atomic write stays behind.
    QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{kVolumeLabelFile});

    clearLastError();
    QVERIFY(!setVolumeLabel("Q:\\", "x"));
    QCOMPARE(lastError().code, int(ERROR_PATH_NOT_FOUND));
}

void TestVolumes::volumeInformation() {
    TestDrives drives;
    drives.add('F', "STICK", "FAT32", "wechselbar|ordner");
    drives.add('T');
    drives.addMissing('M');
    drives.apply();

    const VolumeInformation fat = getVolumeInformation("F:\\");
    QVERIFY(fat.ok);
    QCOMPARE(fat.fileSystemName, QStringLiteral("FAT32"));
    QCOMPARE(fat.label, QStringLiteral("STICK"));

    // Without a file system in the entry the host's own name shows.
    const VolumeInformation plain = getVolumeInformation("T:\\");
    QVERIFY(plain.ok);
    QVERIFY(!plain.fileSystemName.isEmpty());
    QCOMPARE(getVolumeInformation("T:\\").serialNumber, plain.serialNumber);
    // Both folders live on the same host volume.
    QCOMPARE(fat.serialNumber, plain.serialNumber);

    clearLastError();
    QVERIFY(!getVolumeInformation("M:\\").ok);
    QCOMPARE(lastError().code, int(ERROR_NOT_READY));
    clearLastError();
    QVERIFY(!getVolumeInformation("Q:\\").ok);
    QCOMPARE(lastError().code, int(ERROR_PATH_NOT_FOUND));
}

// On a resolved path the volume's information or why there is none comes
// in the result; the thread's last error stays as it was.
void TestVolumes::resolvedVolumeInformation_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("error"); // 0: ok
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("label");
    QTest::newRow("drive") << "F:\\Daten" << 0 << ""
                           << "STICK";
    QTest::newRow("drive not connected")
        << "M:\\" << int(ERROR_NOT_READY) << "Das Gerät ist nicht bereit."
        << "";
    QTest::newRow("unknown drive") << "Q:\\" << int(ERROR_PATH_NOT_FOUND)
                                   << "Das System kann den angegebenen Pfad nicht finden."
                                   << "";
}

void TestVolumes::resolvedVolumeInformation() {
    QFETCH(QString, path);
    QFETCH(int, error);
    QFETCH(QString, message);
    QFETCH(QString, label);
    TestDrives drives;
    drives.add('F', "STICK", "FAT32", "wechselbar|ordner");
    drives.addMissing('M');
    drives.apply();
    setLastError(ERROR_DISK_FULL);
    const Ergebnis<VolumeInformation> info = getVolumeInformation(WinPath::fromWindows(path));
    QCOMPARE(info.ok(), error == 0);
    QCOMPARE(info.value().ok, error == 0);
    QCOMPARE(info.code(), error);
    QCOMPARE(info.message(), message);
    QCOMPARE(info.value().label, label);
    QCOMPARE(lastError().code, int(ERROR_DISK_FULL));
}

void TestVolumes::driveType_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");

    QTest::newRow("fixed by default") << "T:\\" << int(DRIVE_FIXED);
    QTest::newRow("removable, lower case") << "f:" << int(DRIVE_REMOVABLE);
    QTest::newRow("network") << "N:\\" << int(DRIVE_REMOTE);
    QTest::newRow("cd-rom") << "R:\\" << int(DRIVE_CDROM);
    QTest::newRow("share") << "\\\\nas\\Daten\\" << int(DRIVE_REMOTE);
    QTest::newRow("host folder missing") << "M:\\" << int(DRIVE_NO_ROOT_DIR);
    QTest::newRow("letter not in the table") << "Q:\\" << int(DRIVE_NO_ROOT_DIR);
}

void TestVolumes::driveType() {
    QFETCH(QString, path);
    QFETCH(int, type);

    TestDrives drives;
    const QString t = drives.add('T');
    drives.add('F', "STICK", "FAT32", "wechselbar|ordner");
    drives.add('N', {}, {}, "netz");
    drives.add('R', "CD", "udf", "cdrom");
    drives.addMissing('M');
    drives.addEntry("\\\\nas\\Daten=" + drives.add('S'));
    drives.apply();
    QCOMPARE(getDriveType(path), type);
    // Only a fixed drive in a local disk file system may be read through a
    // memory map; for the test's fixed drive its temporary folder decides.
    const QByteArray art = QStorageInfo(t).fileSystemType();
    const bool lokal =
        type == DRIVE_FIXED &&
        QByteArrayList{"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "zfs", "tmpfs"}.contains(
            art);
    const QString datei = path + (path.endsWith(u'\\') ? "" : "\\") + "Database.sqlite";
    QCOMPARE(onLocalFixedDisk(WinPath::fromWindows(datei)), lokal);
}

void TestVolumes::streams_data() {
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<int>("expected"); // -1: what the host's folder really does

    QTest::newRow("FAT32") << "FAT32" << 0;
    QTest::newRow("exFAT") << "exFAT" << 0;
    QTest::newRow("vfat") << "vfat" << 0;
    QTest::newRow("msdos") << "MSDOS" << 0;
    QTest::newRow("ext4") << "ext4" << 1;
    QTest::newRow("btrfs") << "btrfs" << 1;
    QTest::newRow("unnamed: probed") << "" << -1;
    QTest::newRow("unknown name: probed") << "fuse.irgendwas" << -1;
}

void TestVolumes::streams() {
    QFETCH(QString, fileSystem);
    QFETCH(int, expected);

    TestDrives drives;
    const QString root = drives.add('V', "Platte", fileSystem);
    drives.apply();
    const bool result = streamsPossible("V:\\Daten\\x.txt");
    // The probe leaves nothing at the root.
    QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    if (expected == -1)
        QCOMPARE(result, folderKeepsUserAttributes(root));
    else
        QCOMPARE(result, expected == 1);
}

void TestVolumes::probeTouchesNothing() {
    QTemporaryDir dir;
    QFile own(dir.path() + "/eigene.txt");
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("Inhalt");
    own.close();
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    QCOMPARE(probeUserAttributes(dir.path()), folderKeepsUserAttributes(dir.path()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
    QCOMPARE(
        ::getxattr(QFile::encodeName(own.fileName()).constData(), "user.SiHofProbe", nullptr, 0),
        ssize_t(-1));
    QVERIFY(!probeUserAttributes(dir.path() + "/fehlt"));
}

void TestVolumes::freeSpace() {
    TestDrives drives;
    drives.add('T');
    drives.addMissing('M');
    drives.apply();

    qint64 free = -1;
    qint64 total = -1;
    QVERIFY(getDiskFreeSpace("T:\\", &free, &total));
    QVERIFY(free > 0);
    QVERIFY(total >= free);
    QVERIFY(getDiskFreeSpace("T:\\", nullptr, nullptr));
    QVERIFY(!getDiskFreeSpace("Q:\\", &free, &total));
    QVERIFY(!getDiskFreeSpace("M:\\", &free, &total));
    QVERIFY(!streamsPossible("M:\\"));
}

void TestVolumes::logicalDrivesInOrder() {
    TestDrives drives;
    drives.add('Z');
    drives.addEntry("\\\\nas\\Daten=" + drives.add('S'));
    drives.add('C');
    drives.addMissing('D');
    drives.apply();
    QCOMPARE(logicalDrives(), (QStringList{"C:", "D:", "S:", "Z:", "\\\\nas\\Daten"}));
}

// What the window "Laufwerke" and the log's start block show: a missing
// medium is not ready and keeps the table's label; a ready one shows the
// label its marker file names (the table names none, so any medium is it).
void TestVolumes::driveRowsShowTheTable() {
    TestDrives drives;
    const QString t = drives.add('T');
    const QString f = drives.add('F', "", "FAT32", "wechselbar");
    drives.addEntry("N=" + drives.basePath() + "/fehlt|ARCHIV|ext4|netz");
    drives.apply();
    QFile marker(f + "/" + kVolumeLabelFile);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write("URLAUB\n");
    marker.close();

    QStringList zeilen;
    for (const DriveRow& row : driveRows())
        zeilen << driveRowCells(row).join(u'|');
    QCOMPARE(zeilen, (QStringList{"F:|" + f + "|URLAUB|FAT32|wechselbar|ja",
                                  "N:|" + drives.basePath() + "/fehlt|ARCHIV|ext4|Netz|nein",
                                  "T:|" + t + "||" + driveRows().at(2).fileSystem + "|fest|ja"}));
    QVERIFY(!driveRows().at(2).fileSystem.isEmpty()); // asked of the system

    // The log's lines: titles first, every column starts at one place.
    const QStringList text = driveRowLines(driveRows());
    QCOMPARE(text.size(), 4);
    QVERIFY(text[0].startsWith("Laufwerk  Ordner"));
    const qsizetype spalte = text[0].indexOf("Bezeichnung");
    QCOMPARE(text[1].indexOf("URLAUB"), spalte);
    QCOMPARE(text[2].indexOf("ARCHIV"), spalte);
    QVERIFY(text[2].endsWith("nein"));
    QCOMPARE(text[2].lastIndexOf("nein"), text[0].indexOf("Bereit"));
}

void TestVolumes::mediumOfTheDrive_data() {
    QTest::addColumn<QString>("type");      // type field, with the fifth field where given
    QTest::addColumn<QString>("label");     // the label the table names
    QTest::addColumn<QByteArray>("marker"); // null: no label marker
    QTest::addColumn<int>("code");

    const QByteArray ohne;
    QTest::newRow("fest, leerer Ordner") << "fest"
                                         << "" << ohne << int(ERROR_SUCCESS);
    QTest::newRow("wechselbar, leerer Ordner") << "wechselbar"
                                               << "STICK" << ohne << int(ERROR_NOT_READY);
    QTest::newRow("netz, leerer Ordner") << "netz"
                                         << "" << ohne << int(ERROR_NOT_READY);
    QTest::newRow("cdrom, leerer Ordner") << "cdrom"
                                          << "CD" << ohne << int(ERROR_NOT_READY);
    QTest::newRow("wechselbar, Marke mit dem Namen")
        << "wechselbar"
        << "STICK" << QByteArray("STICK\n") << int(ERROR_SUCCESS);
    QTest::newRow("Name in anderer Schreibweise")
        << "wechselbar"
        << "STICK" << QByteArray("Stick\n") << int(ERROR_SUCCESS);
    QTest::newRow("wechselbar, anderer Datentraeger")
        << "wechselbar"
        << "STICK" << QByteArray("ANDERS\n") << int(ERROR_WRONG_DISK);
    QTest::newRow("wechselbar, Marke ohne Namen")
        << "wechselbar"
        << "STICK" << QByteArray("") << int(ERROR_WRONG_DISK);
    QTest::newRow("Tabelle nennt keinen Namen")
        << "wechselbar"
        << "" << QByteArray("IRGENDWAS\n") << int(ERROR_SUCCESS);
    QTest::newRow("wechselbar, Ordner ist das Medium") << "wechselbar|ordner"
                                                       << "STICK" << ohne << int(ERROR_SUCCESS);
    QTest::newRow("netz, Ordner ist das Medium") << "netz|ordner"
                                                 << "" << ohne << int(ERROR_SUCCESS);
}

// An empty mount folder is a drive without its medium: nothing may be read,
// written or labelled there.
void TestVolumes::mediumOfTheDrive() {
    QFETCH(QString, type);
    QFETCH(QString, label);
    QFETCH(QByteArray, marker);
    QFETCH(int, code);

    TestDrives drives;
    const QString root = drives.add('G', label, "ext4", type);
    drives.apply();
    if (!marker.isNull()) {
        QFile f(root + "/" + kVolumeLabelFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(marker);
    }
    QCOMPARE(mediumState(QStringLiteral("G:\\Archiv")).code(), code);
    const VolumeInformation info = getVolumeInformation("G:\\");
    QCOMPARE(info.ok, code == ERROR_SUCCESS);
    if (code == ERROR_NOT_READY) {
        // No label marker lands in the bare folder either.
        QVERIFY(!setVolumeLabel("G:", "NEU"));
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
}

// A file system mounted on the folder is the medium; unmounted, the folder
// is empty and the drive not ready. The label the table names must be the
// medium's: a tmpfs has no system label, so its marker must name it.
// Mounting needs root.
void TestVolumes::mountedMedium() {
    if (::geteuid() != 0)
        QSKIP("mounting needs root");
    TestDrives drives;
    const QString root = drives.add('G', "STICK", {}, "wechselbar");
    drives.apply();
    QCOMPARE(mediumState(QStringLiteral("G:\\")).code(), int(ERROR_NOT_READY));
    const QByteArray ziel = QFile::encodeName(root);
    if (::mount("sihof-test", ziel.constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("no tmpfs can be mounted here");
    const int ohneMarke = mediumState(QStringLiteral("G:\\")).code();
    const bool beschriftet = setVolumeLabel("G:", "stick");
    const Ergebnis<void> eingelegt = mediumState(QStringLiteral("G:\\"));
    ::umount(ziel.constData());
    QCOMPARE(ohneMarke, int(ERROR_WRONG_DISK));
    QVERIFY(beschriftet);
    QVERIFY2(eingelegt.ok(), qPrintable(eingelegt.message()));
    QCOMPARE(mediumState(QStringLiteral("G:\\")).code(), int(ERROR_NOT_READY));
}

QTEST_GUILESS_MAIN(TestVolumes)
#include "tst_volumes.moc"

// A FIFO under the marker's name is no marker: reading it would wait for a
// writer and hang every drive check.
void TestVolumes::fifoAsMarkerIsNotRead() {
    TestDrives drives;
    const QString root = drives.add('G', "", "ext4", "wechselbar|ordner");
    drives.apply();
    const QByteArray marker = QFile::encodeName(root + "/" + kVolumeLabelFile);
    QCOMPARE(::mkfifo(marker.constData(), 0600), 0);
    const VolumeInformation info = getVolumeInformation("G:\\");
    QVERIFY(info.ok);
    QCOMPARE(info.label, QString());
}
