#include "platform/drivetable.h"
#include "platform/ergebnis.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/findfiles.h"
#include "platform/lasterror.h"
#include "platform/pathmapping.h"
#include "platform/winpath.h"
#include "support/testdrives.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <memory>

#include <unistd.h>

using namespace platform;

namespace {

constexpr quint32 H = FILE_ATTRIBUTE_HIDDEN;
constexpr quint32 D = FILE_ATTRIBUTE_DIRECTORY;
constexpr quint32 A = FILE_ATTRIBUTE_ARCHIVE;
constexpr quint32 X = INVALID_FILE_ATTRIBUTES;

} // namespace

// The drives of every test:
//   <base>/c        C:
//   <base>/c/data   D: (inside C:)
//   <base>/nas      \\nas\Daten
//   /               R:
class TestWinPath : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDrives> drives_;
    QString base_;

private Q_SLOTS:
    void initTestCase() {
        drives_ = std::make_unique<TestDrives>();
        base_ = drives_->basePath();
        for (const char* folder : {"/c/data", "/nas"})
            QVERIFY(QDir().mkpath(base_ + folder));
        drives_->addEntry("c=" + base_ + "/c");
        drives_->addEntry("D=" + base_ + "/c/data");
        drives_->addEntry("\\\\nas\\Daten=" + base_ + "/nas");
        drives_->addEntry("R=/");
        drives_->apply();
    }
    void cleanupTestCase() { drives_.reset(); }

    void sameAsToHostPath_data() {
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QString>("normal"); // windows() after resolving; empty: invalid

        QTest::newRow("nested") << "C:\\Daten\\a.txt"
                                << "C:\\Daten\\a.txt";
        QTest::newRow("drive root") << "C:\\"
                                    << "C:\\";
        QTest::newRow("drive alone") << "C:"
                                     << "C:\\";
        QTest::newRow("letter as written") << "c:\\Daten"
                                           << "c:\\Daten";
        QTest::newRow("slashes") << "c:/Daten/a.txt"
                                 << "c:\\Daten\\a.txt";
        QTest::newRow("dot-dot") << "C:\\a\\b\\..\\c"
                                 << "C:\\a\\c";
        QTest::newRow("dot-dot stops at the root") << "C:\\a\\..\\..\\x"
                                                   << "C:\\x";
        QTest::newRow("dots and doubled separators") << "C:\\.\\a\\\\b\\.\\"
                                                     << "C:\\a\\b";
        QTest::newRow("names with dots stay") << "C:\\.versteckt\\..x\\..."
                                              << "C:\\.versteckt\\..x\\...";
        QTest::newRow("dot-dot down to the root") << "C:\\a\\.."
                                                  << "C:\\";
        QTest::newRow("nested drive") << "D:\\..\\f.txt"
                                      << "D:\\f.txt";
        QTest::newRow("drive on the host's root") << "R:\\tmp\\x"
                                                  << "R:\\tmp\\x";
        QTest::newRow("host's root") << "r:"
                                     << "r:\\";
        QTest::newRow("share, other case") << "\\\\NAS\\daten\\x\\y.txt"
                                           << "\\\\NAS\\daten\\x\\y.txt";
        QTest::newRow("share root") << "\\\\nas\\Daten\\"
                                    << "\\\\nas\\Daten\\";
        QTest::newRow("share with slashes and dot-dot") << "//nas/Daten/../z"
                                                        << "\\\\nas\\Daten\\z";
        QTest::newRow("long path prefix") << "\\\\?\\C:\\x"
                                          << "C:\\x";
        QTest::newRow("long share prefix") << "\\\\?\\UNC\\nas\\Daten\\x"
                                           << "\\\\nas\\Daten\\x";
        QTest::newRow("umlauts and blanks") << "C:\\Ärger mit Öl\\Übersicht ß.txt"
                                            << "C:\\Ärger mit Öl\\Übersicht ß.txt";
        // No codec rule: what Windows forbids in a name passes through as it is.
        QTest::newRow("characters Windows forbids") << "C:\\a:b*c?\"<>|.txt"
                                                    << "C:\\a:b*c?\"<>|.txt";
        QTest::newRow("beyond the BMP")
            << QString("C:\\Notiz \U0001F600.txt") << QString("C:\\Notiz \U0001F600.txt");
        QTest::newRow("unknown drive") << "Q:\\x"
                                       << "";
        QTest::newRow("unknown share") << "\\\\nas\\Fremd\\x"
                                       << "";
        QTest::newRow("blind destination") << "\\\\\\nas\\Daten\\x"
                                           << "";
        QTest::newRow("relative") << "Daten\\a.txt"
                                  << "";
        QTest::newRow("relative to a drive") << "C:Daten"
                                             << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void sameAsToHostPath() {
        QFETCH(QString, windows);
        QFETCH(QString, normal);

        const WinPath path = WinPath::fromWindows(windows);
        const QString host = toHostPath(windows);
        QCOMPARE(path.isValid(), !host.isEmpty());
        QCOMPARE(path.host(), QFile::encodeName(host));
        QCOMPARE(path.windows(), normal);
        if (!path.isValid()) {
            QCOMPARE(path.error(), int(ERROR_PATH_NOT_FOUND));
            QVERIFY(!path.parent().isValid());
            QVERIFY(!path.child("x").isValid());
            return;
        }
        QCOMPARE(path.error(), int(ERROR_SUCCESS));
        QCOMPARE(path.drive(), driveTable().find(windows));
        // The normal form is a Windows path of its own that leads to the same place.
        QCOMPARE(WinPath::fromWindows(normal).host(), path.host());
    }

    void derivation_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("windows"); // of the child

        QTest::newRow("below a folder") << "C:\\Daten"
                                        << "a.txt"
                                        << "C:\\Daten\\a.txt";
        QTest::newRow("below a drive root") << "C:\\"
                                            << "a"
                                            << "C:\\a";
        QTest::newRow("below a drive alone") << "C:"
                                             << "a"
                                             << "C:\\a";
        QTest::newRow("below the host's root") << "R:\\"
                                               << "tmp"
                                               << "R:\\tmp";
        QTest::newRow("below a share root") << "\\\\nas\\Daten"
                                            << "x"
                                            << "\\\\nas\\Daten\\x";
        QTest::newRow("below an unclean path") << "c:/a/./b/../"
                                               << "z"
                                               << "c:\\a\\z";
        QTest::newRow("dot name") << "C:\\Daten"
                                  << ".profil"
                                  << "C:\\Daten\\.profil";
        QTest::newRow("umlauts") << "C:\\Daten"
                                 << "Übersicht ß.txt"
                                 << "C:\\Daten\\Übersicht ß.txt";
        QTest::newRow("characters Windows forbids") << "C:\\Daten"
                                                    << "a:b*?.txt"
                                                    << "C:\\Daten\\a:b*?.txt";
    }
    void derivation() {
        QFETCH(QString, start);
        QFETCH(QString, name);
        QFETCH(QString, windows);

        const WinPath parent = WinPath::fromWindows(start);
        const WinPath child = parent.child(name);
        QVERIFY(child.isValid());
        QCOMPARE(child.windows(), windows);
        QCOMPARE(child.host(), QFile::encodeName(toHostPath(windows)));
        QCOMPARE(child.name(), name);
        QCOMPARE(child.drive(), parent.drive());
        QVERIFY(!child.isRoot());

        const WinPath back = child.parent();
        QVERIFY(back.isValid());
        QCOMPARE(back.windows(), parent.windows());
        QCOMPARE(back.host(), parent.host());
        QCOMPARE(back.isRoot(), parent.isRoot());
    }

    void rootsHaveNoParentNorName_data() {
        QTest::addColumn<QString>("root");
        QTest::newRow("letter") << "C:\\";
        QTest::newRow("host's root") << "R:";
        QTest::newRow("share") << "\\\\nas\\Daten";
    }
    void rootsHaveNoParentNorName() {
        QFETCH(QString, root);
        const WinPath path = WinPath::fromWindows(root);
        QVERIFY(path.isRoot());
        QCOMPARE(path.name(), QString());
        QVERIFY(!path.parent().isValid());
        // Walking up from deep inside ends at the root.
        WinPath walk = path.child("a").child("b").child("c");
        int steps = 0;
        while (!walk.isRoot()) {
            walk = walk.parent();
            ++steps;
        }
        QCOMPARE(steps, 3);
        QCOMPARE(walk.host(), path.host());
    }

    void childRejectsWhatIsNoName_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot-dot") << "..";
        QTest::newRow("backslash") << "a\\b";
        QTest::newRow("slash") << "../x";
    }
    void childRejectsWhatIsNoName() {
        QFETCH(QString, name);
        const WinPath child = WinPath::fromWindows("D:\\").child(name);
        QVERIFY(!child.isValid());
        QCOMPARE(child.error(), int(ERROR_INVALID_NAME));
        QCOMPARE(child.host(), QByteArray());
    }

    void statusAgreesWithSeparateCalls_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("code"); // of the failure; 0: ok
        QTest::addColumn<quint32>("attributes");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("isFolder");
        QTest::addColumn<bool>("isLink");

        const int exists = int(PathState::Exists), missing = int(PathState::Missing),
                  unknown = int(PathState::Unknown);
        QTest::newRow("file") << "T:\\a\\datei.txt" << exists << 0 << A << qint64(6) << false
                              << false;
        QTest::newRow("folder") << "T:\\a" << exists << 0 << D << qint64(0) << true << false;
        QTest::newRow("hidden, stored creation")
            << "T:\\a\\versteckt.txt" << exists << 0 << (H | A) << qint64(6) << false << false;
        QTest::newRow("dot name") << "T:\\a\\.profil" << exists << 0 << (H | A) << qint64(6)
                                  << false << false;
        QTest::newRow("link to a file")
            << "T:\\a\\zeiger" << exists << 0 << (H | A) << qint64(6) << false << true;
        QTest::newRow("link to a folder")
            << "T:\\a\\ordnerzeiger" << exists << 0 << D << qint64(0) << true << true;
        QTest::newRow("dangling link")
            << "T:\\a\\ins-leere" << exists << 0 << A << qint64(0) << false << true;
        // Exists, as pathState says, but what it leads to cannot be examined.
        QTest::newRow("link in a loop")
            << "T:\\a\\schleife" << exists << 1000 + ELOOP << X << qint64(0) << false << true;
        QTest::newRow("file on FAT")
            << "F:\\datei.txt" << exists << 0 << A << qint64(6) << false << false;
        QTest::newRow("missing file") << "T:\\a\\fehlt.txt" << missing << int(ERROR_FILE_NOT_FOUND)
                                      << X << qint64(0) << false << false;
        QTest::newRow("missing parent")
            << "T:\\fehlt\\x.txt" << missing << int(ERROR_PATH_NOT_FOUND) << X << qint64(0) << false
            << false;
        QTest::newRow("below a file")
            << "T:\\a\\datei.txt\\x" << missing << int(ERROR_PATH_NOT_FOUND) << X << qint64(0)
            << false << false;
        QTest::newRow("drive folder gone") << "M:\\a\\x.txt" << unknown << int(ERROR_NOT_READY) << X
                                           << qint64(0) << false << false;
        QTest::newRow("unknown drive") << "Q:\\x.txt" << unknown << int(ERROR_PATH_NOT_FOUND) << X
                                       << qint64(0) << false << false;
    }
    void statusAgreesWithSeparateCalls() {
        QFETCH(QString, path);
        QFETCH(int, state);
        QFETCH(int, code);
        QFETCH(quint32, attributes);
        QFETCH(qint64, size);
        QFETCH(bool, isFolder);
        QFETCH(bool, isLink);

        TestDrives drives;
        drives.add('T');
        drives.add('F', "STICK", "FAT32", "wechselbar|ordner");
        drives.addMissing('M');
        drives.apply();
        const QString t = drives.hostRoot('T');
        QVERIFY(!drives.writeFile("T:\\a\\datei.txt", "Inhalt").isEmpty());
        QVERIFY(!drives.writeFile("T:\\a\\versteckt.txt", "Inhalt").isEmpty());
        QVERIFY(!drives.writeFile("T:\\a\\.profil", "Inhalt").isEmpty());
        QVERIFY(!drives.writeFile("F:\\datei.txt", "Inhalt").isEmpty());
        QVERIFY(QFile::link(t + "/a/versteckt.txt", t + "/a/zeiger"));
        QVERIFY(QFile::link(t + "/a", t + "/a/ordnerzeiger"));
        QVERIFY(QFile::link(t + "/a/weg", t + "/a/ins-leere"));
        QVERIFY(QFile::link(t + "/a/schleife", t + "/a/schleife"));
        QVERIFY(setFileAttributes("T:\\a\\versteckt.txt", H | A));
        const QDateTime creation = QDateTime::fromMSecsSinceEpoch(946684800123, Qt::UTC);
        QVERIFY(setFileTimes("T:\\a\\versteckt.txt", creation, {}, {}));

        const WinPath where = WinPath::fromWindows(path);
        const Ergebnis<Dateistatus> status = dateistatus(where);
        const Dateistatus& d = status.value();
        QCOMPARE(int(d.state), state);
        QCOMPARE(status.ok(), code == 0);
        QCOMPARE(status.code(), code);
        QCOMPARE(status.message(), systemMessage(code));
        QCOMPARE(d.attributes, attributes);
        QCOMPARE(d.size, size);
        QCOMPARE(d.isFolder, isFolder);
        QCOMPARE(d.isLink, isLink);

        // The separate calls tell the same, errors included.
        clearLastError();
        QCOMPARE(int(pathState(path)), state);
        QCOMPARE(lastError().code, state == int(PathState::Exists) ? 0 : code);
        clearLastError();
        QCOMPARE(getFileAttributes(path), attributes);
        QCOMPARE(lastError().code, code);
        FileTimes times;
        QCOMPARE(getFileTimes(path, &times), status.ok());
        QCOMPARE(d.times.creation, times.creation);
        // Reading a fresh link updates its access time (relatime), so between
        // the two calls only a plain entry's access time must stay put.
        if (!isLink)
            QCOMPARE(d.times.lastAccess, times.lastAccess);
        QCOMPARE(d.times.lastWrite, times.lastWrite);
        QCOMPARE(d.times.change, times.change);
        if (path.endsWith("versteckt.txt"))
            QCOMPARE(d.times.creation, creation);

        // Without the creation time everything else stays.
        const Ergebnis<Dateistatus> lean = dateistatus(where, false);
        QCOMPARE(lean.code(), code);
        QVERIFY(!lean.value().times.creation.isValid());
        QCOMPARE(lean.value().attributes, attributes);
        QCOMPARE(lean.value().times.lastWrite, times.lastWrite);
    }

    void failedCopyCarriesCodeAndMessage() {
        TestDrives drives;
        drives.add('T');
        drives.apply();
        QVERIFY(QDir().mkpath(drives.hostRoot('T') + "/a"));
        setLastError(ERROR_DISK_FULL);

        const WinPath folder = WinPath::fromWindows("T:\\a");
        const Ergebnis<void> copied =
            copyFile(folder.child("fehlt.txt"), folder.child("b.txt"), true);
        QVERIFY(!copied.ok());
        QCOMPARE(copied.code(), int(ERROR_FILE_NOT_FOUND));
        QCOMPARE(copied.errnoValue(), ENOENT);
        QCOMPARE(copied.message(), QString("Das System kann die angegebene Datei nicht finden."));
        QCOMPARE(copied.error().message, copied.message());
        // The thread's last error is left to the calls that report there.
        QCOMPARE(lastError().code, int(ERROR_DISK_FULL));
    }

    // Every operation fails on a WinPath as it does on the Windows path,
    // reported through the result instead of lastError.
    void failuresAsOnWindowsPaths_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("other"); // destination of copy and move
        QTest::addColumn<int>("code");

        QTest::newRow("copy, source missing") << "copy"
                                              << "T:\\a\\fehlt.txt"
                                              << "T:\\a\\b.txt" << int(ERROR_FILE_NOT_FOUND);
        QTest::newRow("copy into a missing folder")
            << "copy"
            << "T:\\a\\datei.txt"
            << "T:\\fehlt\\b.txt" << int(ERROR_PATH_NOT_FOUND);
        QTest::newRow("copy onto an existing file")
            << "copy"
            << "T:\\a\\datei.txt"
            << "T:\\a\\schreibgeschuetzt.txt" << int(ERROR_FILE_EXISTS);
        QTest::newRow("copy onto a drive not there") << "copy"
                                                     << "T:\\a\\datei.txt"
                                                     << "M:\\b.txt" << int(ERROR_NOT_READY);
        QTest::newRow("copy to an unknown drive") << "copy"
                                                  << "T:\\a\\datei.txt"
                                                  << "Q:\\b.txt" << int(ERROR_PATH_NOT_FOUND);
        QTest::newRow("move onto an existing file")
            << "move"
            << "T:\\a\\datei.txt"
            << "T:\\a\\schreibgeschuetzt.txt" << int(ERROR_ALREADY_EXISTS);
        QTest::newRow("move, source missing") << "move"
                                              << "T:\\a\\fehlt.txt"
                                              << "T:\\a\\b.txt" << int(ERROR_FILE_NOT_FOUND);
        QTest::newRow("delete a read-only file") << "delete"
                                                 << "T:\\a\\schreibgeschuetzt.txt"
                                                 << "" << int(ERROR_ACCESS_DENIED);
        QTest::newRow("delete a folder") << "delete"
                                         << "T:\\a"
                                         << "" << int(ERROR_ACCESS_DENIED);
        QTest::newRow("delete, missing") << "delete"
                                         << "T:\\a\\fehlt.txt"
                                         << "" << int(ERROR_FILE_NOT_FOUND);
        QTest::newRow("create below a file") << "mkdir"
                                             << "T:\\a\\datei.txt\\x"
                                             << "" << int(ERROR_PATH_NOT_FOUND);
        QTest::newRow("create where a file is") << "mkdir"
                                                << "T:\\a\\datei.txt"
                                                << "" << int(ERROR_ALREADY_EXISTS);
        QTest::newRow("create on a drive not there") << "mkdir"
                                                     << "M:\\x"
                                                     << "" << int(ERROR_NOT_READY);
        QTest::newRow("list a missing folder") << "list"
                                               << "T:\\fehlt"
                                               << "" << int(ERROR_PATH_NOT_FOUND);
        QTest::newRow("list on a drive not there") << "list"
                                                   << "M:\\a"
                                                   << "" << int(ERROR_NOT_READY);
        QTest::newRow("attributes of a missing file") << "attributes"
                                                      << "T:\\a\\fehlt.txt"
                                                      << "" << int(ERROR_FILE_NOT_FOUND);
        QTest::newRow("times of a missing file") << "times"
                                                 << "T:\\fehlt\\x.txt"
                                                 << "" << int(ERROR_PATH_NOT_FOUND);
    }
    void failuresAsOnWindowsPaths() {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, other);
        QFETCH(int, code);

        TestDrives drives;
        drives.add('T');
        drives.addMissing('M');
        drives.apply();
        QVERIFY(!drives.writeFile("T:\\a\\datei.txt", "Inhalt").isEmpty());
        QVERIFY(!drives.writeFile("T:\\a\\schreibgeschuetzt.txt", "alt").isEmpty());
        QVERIFY(setFileAttributes("T:\\a\\schreibgeschuetzt.txt", FILE_ATTRIBUTE_READONLY));

        const WinPath p = WinPath::fromWindows(path);
        const WinPath o = WinPath::fromWindows(other);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Fehler viaPath;
        bool viaString = true;
        QList<FindData> listed;
        if (operation == "copy") {
            viaPath = copyFile(p, o, true).fehler();
            viaString = copyFile(path, other, true);
        } else if (operation == "move") {
            viaPath = moveFile(p, o).fehler();
            viaString = moveFile(path, other);
        } else if (operation == "delete") {
            viaPath = deleteFile(p).fehler();
            viaString = deleteFile(path);
        } else if (operation == "mkdir") {
            viaPath = createDirectories(p).fehler();
            viaString = createDirectories(path);
        } else if (operation == "list") {
            viaPath = findFilesForScan(p, "*", ~0u, ~0u).fehler();
            viaString = findFilesForScan(path + "\\*", ~0u, ~0u, &listed);
        } else if (operation == "attributes") {
            viaPath = setFileAttributes(p, FILE_ATTRIBUTE_ARCHIVE).fehler();
            viaString = setFileAttributes(path, FILE_ATTRIBUTE_ARCHIVE);
        } else if (operation == "times") {
            viaPath = setFileTimes(p, now, now, now).fehler();
            viaString = setFileTimes(path, now, now, now);
        } else {
            QFAIL("unknown operation");
        }
        QCOMPARE(viaPath.code, code);
        QVERIFY(!viaString);
        QCOMPARE(lastError().code, code);
        QCOMPARE(lastError().errnoValue, viaPath.errnoValue);
    }

    // A tree built, filled, listed and cleared through paths derived from one root.
    void operationsOnDerivedPaths() {
        TestDrives drives;
        const QString t = drives.add('T');
        drives.apply();
        QVERIFY(!drives.writeFile("T:\\quelle.txt", "Inhalt").isEmpty());
        const WinPath root = WinPath::fromWindows("T:\\");
        const WinPath folder = root.child("neu").child("tief");

        QVERIFY(createDirectories(folder).ok());
        QVERIFY(QFileInfo(t + "/neu/tief").isDir());
        const WinPath copy = folder.child("Übersicht.txt");
        QVERIFY(copyFile(root.child("quelle.txt"), copy, true).ok());
        QVERIFY(setFileAttributes(copy, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE).ok());
        const QDateTime written = QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC);
        QVERIFY(setFileTimes(copy, written, written, written).ok());
        const Ergebnis<Dateistatus> status = dateistatus(copy);
        QVERIFY(status.ok());
        QCOMPARE(status.value().attributes, H | A);
        QCOMPARE(status.value().times.creation, written);
        QCOMPARE(status.value().times.lastWrite, written);
        QCOMPARE(getFileAttributes(copy).value(), H | A);

        const Ergebnis<QList<FindData>> listed = findFilesForScan(folder, "*.txt", ~0u, ~0u);
        QList<FindData> byPattern;
        QVERIFY(findFilesForScan("T:\\neu\\tief\\*.txt", ~0u, ~0u, &byPattern));
        QVERIFY(listed.ok());
        QCOMPARE(listed.value().size(), 1);
        QCOMPARE(listed.value().first().name, QString("Übersicht.txt"));
        QCOMPARE(listed.value().first().attributes, byPattern.first().attributes);
        QCOMPARE(listed.value().first().lastWrite, written);

        const WinPath moved = folder.parent().child("verschoben.txt");
        QVERIFY(moveFile(copy, moved).ok());
        QCOMPARE(pathState(copy).value(), PathState::Missing);
        QCOMPARE(pathState(moved).value(), PathState::Exists);
        QVERIFY(pathState(moved).ok());
        QVERIFY(deleteFile(moved).ok());
        const Ergebnis<PathState> gone = pathState(moved);
        QCOMPARE(gone.value(), PathState::Missing);
        QCOMPARE(gone.code(), int(ERROR_FILE_NOT_FOUND));
    }

    // Asked once for a tree, but a drive that cannot answer yet is asked again.
    void streamsAskedAgainUntilKnown() {
        TestDrives drives;
        drives.add('T');
        drives.add('F', "STICK", "FAT32", "wechselbar|ordner");
        drives.addMissing('M');
        drives.apply();

        QVERIFY(WinPath::fromWindows("T:\\a").child("b").streamsPossible());
        QVERIFY(!WinPath::fromWindows("F:\\a").child("b").streamsPossible());

        const WinPath missing = WinPath::fromWindows("M:\\a");
        QVERIFY(!missing.streamsPossible());
        QVERIFY(QDir().mkpath(drives.hostRoot('M')));
        QVERIFY(missing.child("b").streamsPossible());
    }
};

QTEST_GUILESS_MAIN(TestWinPath)
#include "tst_winpath.moc"
