#include "platform/drivetable.h"
#include "support/envguard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using platform::Drive;
using platform::DriveTable;

namespace {

// One drive as a line, so a whole table compares in one QCOMPARE.
QString describe(const Drive& d) {
    return QStringLiteral("%1|%2|%3|%4|%5")
               .arg(d.root, d.hostFolder, d.label, d.fileSystem)
               .arg(d.type) +
           (d.folderIsMedium ? QStringLiteral("|ordner") : QString());
}

QStringList describe(const QList<Drive>& drives) {
    QStringList lines;
    for (const Drive& d : drives)
        lines << describe(d);
    return lines;
}

QStringList gReported;
void collect(const QString& line) {
    gReported << line;
}

// The same mounts, in the two forms the kernel offers.
const char* kMountInfo = R"(21 27 0:20 / /proc rw,relatime - proc proc rw
22 27 0:21 / /sys rw,relatime - sysfs sysfs rw
23 27 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw,size=123k
25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw
27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/sda2 rw
31 22 0:28 / /sys/fs/cgroup rw,relatime - cgroup2 cgroup2 rw
40 27 8:3 / /home rw,relatime shared:2 - ext4 /dev/sda3 rw
41 27 8:1 / /boot/efi rw,relatime shared:3 - vfat /dev/sda1 rw
42 27 8:17 / /media/anna/STICK rw,relatime shared:4 - vfat /dev/sdb1 rw
43 27 8:33 / /mnt/Meine\040Daten rw,relatime shared:5 - ext4 /dev/sdc1 rw
44 27 0:50 / /mnt/nas rw,relatime shared:6 - cifs //nas/daten rw
45 27 0:51 / /mnt/nfs rw,relatime shared:7 master:1 - nfs4 server:/export rw
46 27 11:0 / /mnt/cd ro,relatime shared:8 - iso9660 /dev/sr0 ro
47 27 8:49 / /mnt/usb rw,relatime shared:9 - xfs /dev/sdd1 rw
50 27 0:60 / /run/user/1000 rw,relatime - tmpfs tmpfs rw
51 27 0:61 / /var/lib/docker/overlay2/abc/merged rw - overlay overlay rw
52 27 7:0 / /snap/core/17 ro - squashfs /dev/loop0 ro
53 27 254:0 /data/hosts /etc/hosts rw - ext4 /dev/sda2 rw
54 27 0:62 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw
)";

const char* kProcMounts = R"(proc /proc proc rw 0 0
sysfs /sys sysfs rw 0 0
devtmpfs /dev devtmpfs rw,size=123k 0 0
tmpfs /dev/shm tmpfs rw 0 0
/dev/sda2 / ext4 rw 0 0
cgroup2 /sys/fs/cgroup cgroup2 rw 0 0
/dev/sda3 /home ext4 rw 0 0
/dev/sda1 /boot/efi vfat rw 0 0
/dev/sdb1 /media/anna/STICK vfat rw 0 0
/dev/sdc1 /mnt/Meine\040Daten ext4 rw 0 0
//nas/daten /mnt/nas cifs rw 0 0
server:/export /mnt/nfs nfs4 rw 0 0
/dev/sr0 /mnt/cd iso9660 ro 0 0
/dev/sdd1 /mnt/usb xfs rw 0 0
tmpfs /run/user/1000 tmpfs rw 0 0
overlay /var/lib/docker/overlay2/abc/merged overlay rw 0 0
/dev/loop0 /snap/core/17 squashfs ro 0 0
/dev/sda2 /etc/hosts ext4 rw 0 0
binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw 0 0
)";

} // namespace

class TestDriveTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entries_data();
    void entries();
    void commentsAndLines();
    void mounts_data();
    void mounts();
    void find_data();
    void find();
    void findByHostPath_data();
    void findByHostPath();
    void sourcesInOrder();
    void problemsReportedOnce();
};

void TestDriveTable::entries_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("drives");
    QTest::addColumn<QStringList>("badEntries");

    QTest::newRow("letter only") << "X=/srv/x" << QStringList{"X:|/srv/x|||3"} << QStringList{};
    QTest::newRow("all fields, lower case, trailing slash")
        << "f:=/media/stick/|STICK|FAT32|wechselbar" << QStringList{"F:|/media/stick|STICK|FAT32|2"}
        << QStringList{};
    QTest::newRow("types and spelling of the letter")
        << " A:\\=/a|||fest ; B=/b||udf|cdrom;N=/n|||NETZ"
        << QStringList{"A:|/a|||3", "B:|/b||udf|5", "N:|/n|||4"} << QStringList{};
    QTest::newRow("folder is the medium")
        << "F=/tmp/stick|STICK|FAT32|wechselbar|ordner;N=/n|||netz|;R=/r||udf|cdrom| Ordner "
        << QStringList{"F:|/tmp/stick|STICK|FAT32|2|ordner", "N:|/n|||4", "R:|/r||udf|5|ordner"}
        << QStringList{};
    QTest::newRow("blanks and umlauts in folder and label")
        << "D=/home/anna/Meine Dateien/Übung|Jürgens Platte"
        << QStringList{"D:|/home/anna/Meine Dateien/Übung|Jürgens Platte||3"} << QStringList{};
    QTest::newRow("network share")
        << "\\\\nas\\Daten=/mnt/nas|Archiv;//srv/pub/=/mnt/pub"
        << QStringList{"\\\\nas\\Daten|/mnt/nas|Archiv||4", "\\\\srv\\pub|/mnt/pub|||4"}
        << QStringList{};
    QTest::newRow("every kind of malformed entry, good ones kept")
        << "C=/;xyz;1=/a;XY=/a;Q=;R=relativ/x;S=/s||ext4|hart;c=/doppelt;"
           "\\\\srv=/x;\\\\srv\\a\\b=/x;T=/t|a|b|fest|zuviel;V=/v||||ordner|x;U=/u"
        << QStringList{"C:|/|||3", "U:|/u|||3"}
        << QStringList{"xyz",
                       "1=/a",
                       "XY=/a",
                       "Q=",
                       "R=relativ/x",
                       "S=/s||ext4|hart",
                       "c=/doppelt",
                       "\\\\srv=/x",
                       "\\\\srv\\a\\b=/x",
                       "T=/t|a|b|fest|zuviel",
                       "V=/v||||ordner|x"};
    QTest::newRow("share given twice, in another case")
        << "\\\\nas\\daten=/a;\\\\NAS\\Daten=/b" << QStringList{"\\\\nas\\daten|/a|||4"}
        << QStringList{"\\\\NAS\\Daten=/b"};
}

void TestDriveTable::entries() {
    QFETCH(QString, text);
    QFETCH(QStringList, drives);
    QFETCH(QStringList, badEntries);

    const DriveTable table = DriveTable::fromEntries(text);
    QCOMPARE(describe(table.drives), drives);
    QCOMPARE(table.problems.size(), badEntries.size());
    for (qsizetype i = 0; i < badEntries.size(); ++i) {
        const QString expected =
            QStringLiteral("Laufwerkseintrag \"%1\" ist fehlerhaft und wird übergangen")
                .arg(badEntries[i]);
        QVERIFY2(table.problems[i].startsWith(expected), qPrintable(table.problems[i]));
    }
}

void TestDriveTable::commentsAndLines() {
    const DriveTable table = DriveTable::fromEntries(
        "# C=/kommentar; D=/auch\r\n\n   \nC=/\r\n  # eingerückt\nD=/daten;E=/e\n");
    QCOMPARE(describe(table.drives), (QStringList{"C:|/|||3", "D:|/daten|||3", "E:|/e|||3"}));
    QVERIFY(table.problems.isEmpty());
}

void TestDriveTable::mounts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("mountinfo") << QString::fromUtf8(kMountInfo);
    QTest::newRow("proc mounts") << QString::fromUtf8(kProcMounts);
}

void TestDriveTable::mounts() {
    QFETCH(QString, text);

    platform::DeviceFacts facts;
    facts.labels.insert("/dev/sda2", "System");
    facts.labels.insert("/dev/sdc1", "Meine Daten");
    facts.labels.insert("/dev/sdb1", "STICK");
    facts.removable.insert("/dev/sdd1");

    const DriveTable table = DriveTable::fromMountEntries(DriveTable::parseMountTable(text), facts);
    QCOMPARE(describe(table.drives), (QStringList{
                                         "C:|/|System|ext4|3",
                                         "D:|/boot/efi||vfat|3",
                                         "E:|/home||ext4|3",
                                         "F:|/media/anna/STICK|STICK|vfat|2",
                                         "G:|/mnt/Meine Daten|Meine Daten|ext4|3",
                                         "H:|/mnt/cd||iso9660|5",
                                         "I:|/mnt/nas||cifs|4",
                                         "J:|/mnt/nfs||nfs4|4",
                                         "K:|/mnt/usb||xfs|2",
                                     }));
    QCOMPARE(describe(table.mountedShares), (QStringList{"\\\\nas\\daten|/mnt/nas||cifs|4",
                                                         "\\\\server\\export|/mnt/nfs||nfs4|4"}));
    QVERIFY(table.problems.isEmpty());
}

void TestDriveTable::find_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("root"); // empty: no drive

    QTest::newRow("letter alone") << "c"
                                  << "C:";
    QTest::newRow("letter and colon") << "C:"
                                      << "C:";
    QTest::newRow("path, lower case") << "d:\\Daten\\x"
                                      << "D:";
    QTest::newRow("forward slashes") << "d:/Daten"
                                     << "D:";
    QTest::newRow("long path prefix") << "\\\\?\\D:\\x"
                                      << "D:";
    QTest::newRow("share entry, other case") << "\\\\NAS\\daten\\x"
                                             << "\\\\nas\\Daten";
    QTest::newRow("share with slashes") << "//nas/Daten"
                                        << "\\\\nas\\Daten";
    QTest::newRow("mounted share fallback") << "\\\\Server\\Export\\a"
                                            << "\\\\server\\export";
    QTest::newRow("unknown letter") << "Z:\\"
                                    << "";
    QTest::newRow("two letters") << "CD"
                                 << "";
    QTest::newRow("server without share") << "\\\\nas"
                                          << "";
    QTest::newRow("unknown share") << "\\\\nas\\fremd\\x"
                                   << "";
    QTest::newRow("blind destination") << "\\\\\\nas\\Daten"
                                       << "";
    QTest::newRow("relative") << "Daten\\x"
                              << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDriveTable::find() {
    QFETCH(QString, path);
    QFETCH(QString, root);

    DriveTable table = DriveTable::fromEntries("C=/;D=/daten;\\\\nas\\Daten=/mnt/nas");
    table.mountedShares =
        DriveTable::fromMountEntries(
            DriveTable::parseMountTable("server:/export /mnt/nfs nfs4 rw 0 0"), {})
            .mountedShares;
    const Drive* drive = table.find(path);
    QCOMPARE(drive ? drive->root : QString(), root);
}

void TestDriveTable::findByHostPath_data() {
    QTest::addColumn<QString>("hostPath");
    QTest::addColumn<QString>("root");

    QTest::newRow("root") << "/"
                          << "C:";
    QTest::newRow("below root only") << "/etc/x"
                                     << "C:";
    QTest::newRow("drive folder itself") << "/data"
                                         << "D:";
    QTest::newRow("below drive") << "/data/a/b"
                                 << "D:";
    QTest::newRow("name prefix is not a folder prefix") << "/data2/a"
                                                        << "C:";
    QTest::newRow("nested drive wins") << "/data/inner/x"
                                       << "E:";
    QTest::newRow("letter beats share on the same folder") << "/data/inner"
                                                           << "E:";
    QTest::newRow("unclean path") << "/data//inner/../a"
                                  << "D:";
    QTest::newRow("relative") << "data/a"
                              << "";
}

void TestDriveTable::findByHostPath() {
    QFETCH(QString, hostPath);
    QFETCH(QString, root);

    const DriveTable table =
        DriveTable::fromEntries("\\\\srv\\x=/data/inner;C=/;D=/data;E=/data/inner");
    const Drive* drive = table.findByHostPath(hostPath);
    QCOMPARE(drive ? drive->root : QString(), root);
}

void TestDriveTable::sourcesInOrder() {
    EnvGuard config("XDG_CONFIG_HOME");
    EnvGuard drives("SICHERHOF_LAUFWERKE");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    QDir().mkpath(dir.path() + "/Sicherhof");
    QFile file(dir.path() + "/Sicherhof/Laufwerke.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("# aus der Datei\nK=/aus/datei|Datei\n");
    file.close();

    qputenv("SICHERHOF_LAUFWERKE", "U=/aus/umgebung");
    QCOMPARE(describe(DriveTable::fromSystem().drives), QStringList{"U:|/aus/umgebung|||3"});

    // Nothing usable in the environment: the file, with the environment's problems kept.
    qputenv("SICHERHOF_LAUFWERKE", "kaputt");
    DriveTable table = DriveTable::fromSystem();
    QCOMPARE(describe(table.drives), QStringList{"K:|/aus/datei|Datei||3"});
    QCOMPARE(table.problems.size(), 1);

    qunsetenv("SICHERHOF_LAUFWERKE");
    QCOMPARE(describe(DriveTable::fromSystem().drives), QStringList{"K:|/aus/datei|Datei||3"});

    QVERIFY(file.remove());
    table = DriveTable::fromSystem();
    QVERIFY(!table.drives.isEmpty());
    QCOMPARE(describe(table.drives.first()).section('|', 0, 1), QStringLiteral("C:|/"));

    // A FIFO in the file's place is not opened (that would wait for a
    // writer): the mounts, and a problem that names it.
    QCOMPARE(::mkfifo(QFile::encodeName(file.fileName()).constData(), 0600), 0);
    table = DriveTable::fromSystem();
    QCOMPARE(describe(table.drives.first()).section('|', 0, 1), QStringLiteral("C:|/"));
    QVERIFY2(table.problems.contains("\"" + file.fileName() +
                                     "\" ist keine Datei und wird nicht gelesen."),
             qPrintable(table.problems.join(u'\n')));
}

void TestDriveTable::problemsReportedOnce() {
    EnvGuard drives("SICHERHOF_LAUFWERKE");
    gReported.clear();
    platform::setDriveProblemReporter(&collect);
    qputenv("SICHERHOF_LAUFWERKE", "A=/a;falsch;B=relativ");
    platform::reloadDriveTable();
    QCOMPARE(platform::driveTable().drives.size(), 1);
    QCOMPARE(platform::driveTable().drives.size(), 1);
    QCOMPARE(gReported.size(), 2);
    QVERIFY(gReported[0].contains("\"falsch\""));
    QVERIFY(gReported[1].contains("\"B=relativ\""));

    qputenv("SICHERHOF_LAUFWERKE", "A=/a");
    platform::reloadDriveTable();
    QCOMPARE(gReported.size(), 2);
    platform::setDriveProblemReporter(nullptr);
    platform::reloadDriveTable();
}

QTEST_GUILESS_MAIN(TestDriveTable)
#include "tst_drivetable.moc"
