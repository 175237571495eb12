#include "platform/fileattributes.h"
#include "platform/lasterror.h"
#include "platform/pathmapping.h"
#include "support/testdrives.h"

#include <QFile>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr quint32 R = FILE_ATTRIBUTE_READONLY;
constexpr quint32 H = FILE_ATTRIBUTE_HIDDEN;
constexpr quint32 S = FILE_ATTRIBUTE_SYSTEM;
constexpr quint32 D = FILE_ATTRIBUTE_DIRECTORY;
constexpr quint32 A = FILE_ATTRIBUTE_ARCHIVE;
constexpr quint32 N = FILE_ATTRIBUTE_NORMAL;

QByteArray rawGet(const QString& host, const char* name) {
    char buf[512];
    const ssize_t n = ::getxattr(QFile::encodeName(host).constData(), name, buf, sizeof buf);
    return n < 0 ? QByteArray() : QByteArray(buf, n);
}

bool rawSet(const QString& host, const char* name, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(host).constData(), name, value.constData(),
                      size_t(value.size()), 0) == 0;
}

qsizetype xattrCount(const QString& host) {
    char buf[1024];
    const ssize_t n = ::listxattr(QFile::encodeName(host).constData(), buf, sizeof buf);
    return n <= 0 ? 0 : QByteArray(buf, n).count('\0');
}

QDateTime utc(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QByteArray le(quint32 value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

} // namespace

class TestFileAttributes : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDrives> drives_;
    int counter_ = 0;

    // A fresh file per row, so rows never see each other's attributes.
    QString freshFile(const QString& drive, const QString& name, QString* host = nullptr) {
        const QString path = drive + ":\\" + QString::number(++counter_) + "\\" + name;
        const QString h = drives_->writeFile(path, "Inhalt");
        if (host)
            *host = h;
        return path;
    }

private Q_SLOTS:
    void initTestCase() {
        drives_ = std::make_unique<TestDrives>();
        drives_->add('T');
        drives_->add('F', "STICK", "FAT32", "wechselbar|ordner");
        drives_->addMissing('M');
        drives_->apply();
    }
    void cleanupTestCase() { drives_.reset(); }

    void roundTrip_data() {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("set");
        QTest::addColumn<quint32>("expected");

        QTest::newRow("read-only") << "T"
                                   << "a.txt" << (R | A) << (R | A);
        QTest::newRow("read-only, archive cleared") << "T"
                                                    << "a.txt" << R << R;
        QTest::newRow("hidden stored") << "T"
                                       << "a.txt" << H << H;
        QTest::newRow("hidden system archive") << "T"
                                               << "a.txt" << (H | S | A) << (H | S | A);
        QTest::newRow("normal") << "T"
                                << "a.txt" << N << N;
        QTest::newRow("nothing is normal") << "T"
                                           << "a.txt" << 0u << N;
        QTest::newRow("dot name stays hidden") << "T"
                                               << ".profil" << N << H;
        QTest::newRow("FAT keeps R only") << "F"
                                          << "a.txt" << (R | H | S) << (R | A);
        QTest::newRow("FAT cannot clear A") << "F"
                                            << "a.txt" << N << A;
        QTest::newRow("FAT dot name") << "F"
                                      << ".profil" << 0u << (H | A);
    }
    void roundTrip() {
        QFETCH(QString, drive);
        QFETCH(QString, name);
        QFETCH(quint32, set);
        QFETCH(quint32, expected);
        QString host;
        const QString path = freshFile(drive, name, &host);
        const quint32 dot = name.startsWith('.') ? H : 0;

        QCOMPARE(getFileAttributes(path), A | dot); // no stored attribute: A
        QVERIFY(setFileAttributes(path, set));
        QCOMPARE(getFileAttributes(path), expected);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(host).constData(), &st), 0);
        QCOMPARE(bool(st.st_mode & S_IWUSR), !(expected & R));
        if (drive == "F")
            QCOMPARE(xattrCount(host), 0);

        QVERIFY(setFileAttributes(path, A));
        QCOMPARE(getFileAttributes(path), A | dot);
        QCOMPARE(hostFileAttributes(host), A | dot);
    }

    void storedForms_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<quint32>("expected");

        QTest::newRow("Wine text") << QByteArray("0x2") << H;
        QTest::newRow("text with archive") << QByteArray("0x22") << (H | A);
        QTest::newRow("text with NUL") << QByteArray("0x24", 5) << (S | A);
        QTest::newRow("stored R is not the mode") << QByteArray("0x1") << N;
        QTest::newRow("Samba blob with text")
            << QByteArray("0x26", 5) + le(3, 2) + le(0x26, 4) + QByteArray(40, '\0') << (H | S | A);
        QTest::newRow("Samba blob v1, empty text")
            << QByteArray(1, '\0') + le(1, 2) + le(0x02, 4) + QByteArray(36, '\0') << H;
        QTest::newRow("Samba blob v4, empty text")
            << QByteArray(1, '\0') + le(4, 2) + le(1, 4) + le(0x04, 4) + QByteArray(8, '\0') << S;
        QTest::newRow("unreadable counts as absent") << QByteArray("Quatsch") << A;
    }
    void storedForms() {
        QFETCH(QByteArray, value);
        QFETCH(quint32, expected);
        QString host;
        const QString path = freshFile("T", "a.txt", &host);
        QVERIFY(rawSet(host, "user.DOSATTRIB", value));
        QCOMPARE(getFileAttributes(path), expected);
    }

    // Windows sets A on every write; Linux programs do not know user.DOSATTRIB.
    void archiveReturnsAfterWrite() {
        QString host;
        const QString path = freshFile("T", "a.txt", &host);
        QVERIFY(setFileAttributes(path, N));
        QCOMPARE(rawGet(host, "user.DOSATTRIB"), QByteArray("0x0"));
        QVERIFY(setFileTimes(path, {}, {}, utc(1600000000000)));
        QCOMPARE(getFileAttributes(path), N); // SetFileTime does not set A

        QFile f(host);
        QVERIFY(f.open(QIODevice::Append));
        f.write("mehr");
        f.close();
        QCOMPARE(getFileAttributes(path), A);
        QVERIFY(setFileAttributes(path, A));
        QCOMPARE(rawGet(host, "user.SiHofAClear"), QByteArray());
    }

    void folders() {
        const QString path = "T:\\Ordner" + QString::number(++counter_);
        const QString host = toHostPath(path);
        QVERIFY(QDir().mkpath(host));
        QCOMPARE(getFileAttributes(path), D);
        QVERIFY(setFileAttributes(path, D | R | H | A));
        QCOMPARE(getFileAttributes(path), D | R | H | A);
        // R of a folder is only stored: the backup can still write into it.
        QVERIFY(QFileInfo(host).permission(QFile::WriteOwner));
        QVERIFY(setFileAttributes(path, 0));
        QCOMPARE(getFileAttributes(path), D);
    }

    void times_data() {
        QTest::addColumn<QString>("drive");
        QTest::newRow("normal volume") << "T";
        QTest::newRow("FAT volume") << "F";
    }
    void times() {
        QFETCH(QString, drive);
        QString host;
        const QString path = freshFile(drive, "a.txt", &host);
        const QDateTime creation = utc(1500000000123);
        const QDateTime access = utc(1600000000456);
        const QDateTime write = utc(-86400001); // before 1970 too
        QVERIFY(setFileTimes(path, creation, access, write));

        FileTimes t;
        QVERIFY(getFileTimes(path, &t));
        QCOMPARE(t.lastAccess, access);
        QCOMPARE(t.lastWrite, write);
        QVERIFY(t.change.isValid());
        if (drive == "T") {
            QCOMPARE(t.creation, creation);
            QCOMPARE(rawGet(host, "user.SiHofCTime"), QByteArray("1500000000.123000000"));
        } else {
            QVERIFY(t.creation != creation); // not kept on FAT
            QCOMPARE(xattrCount(host), 0);
        }

        // An invalid time leaves that time alone.
        QVERIFY(setFileTimes(path, {}, {}, utc(1700000000000)));
        QVERIFY(hostFileTimes(host, &t));
        QCOMPARE(t.lastAccess, access);
        QCOMPARE(t.lastWrite, utc(1700000000000));
    }

    // On a resolved path the times, or why there are none, come in the
    // result; the thread's last error stays as it was.
    void resolvedTimes_data() {
        QTest::addColumn<QString>("path"); // empty: a fresh file on T:
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("file") << "" << 0 << "";
        QTest::newRow("missing") << "T:\\fehlt.txt" << int(ERROR_FILE_NOT_FOUND)
                                 << "Das System kann die angegebene Datei nicht finden.";
        QTest::newRow("drive not connected")
            << "M:\\datei.txt" << int(ERROR_NOT_READY) << "Das Gerät ist nicht bereit.";
        QTest::newRow("unknown drive") << "Q:\\datei.txt" << int(ERROR_PATH_NOT_FOUND)
                                       << "Das System kann den angegebenen Pfad nicht finden.";
    }
    void resolvedTimes() {
        QFETCH(QString, path);
        QFETCH(int, error);
        QFETCH(QString, message);
        const QString pfad = path.isEmpty() ? freshFile("T", "a.txt") : path;
        const QDateTime creation = utc(1500000000123);
        const QDateTime write = utc(1600000000456);
        if (path.isEmpty())
            QVERIFY(setFileTimes(pfad, creation, {}, write));
        setLastError(ERROR_DISK_FULL);
        const Ergebnis<FileTimes> t = getFileTimes(WinPath::fromWindows(pfad));
        QCOMPARE(t.ok(), error == 0);
        QCOMPARE(t.code(), error);
        QCOMPARE(t.message(), message);
        QCOMPARE(lastError().code, int(ERROR_DISK_FULL));
        if (t.ok()) {
            QCOMPARE(t.value().creation, creation);
            QCOMPARE(t.value().lastWrite, write);
        }
    }

    void creationEncoding_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("ms"); // -1: the fallback (birth or last write)
        QTest::newRow("nanoseconds") << QByteArray("1700000000.123456789") << qint64(1700000000123);
        QTest::newRow("before 1970") << QByteArray("-1.250000000") << qint64(-750);
        QTest::newRow("whole seconds") << QByteArray("1700000000") << qint64(1700000000000);
        QTest::newRow("short fraction") << QByteArray("1700000000.5") << qint64(1700000000500);
        QTest::newRow("unreadable") << QByteArray("gestern") << qint64(-1);
    }
    void creationEncoding() {
        QFETCH(QByteArray, value);
        QFETCH(qint64, ms);
        QString host;
        const QString path = freshFile("T", "a.txt", &host);
        FileTimes before;
        QVERIFY(getFileTimes(path, &before));
        QVERIFY(rawSet(host, "user.SiHofCTime", value));
        FileTimes t;
        QVERIFY(getFileTimes(path, &t));
        QCOMPARE(t.creation, ms == -1 ? before.creation : utc(ms));
    }

    void pathStates_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("error"); // of getFileAttributes; 0: it succeeds

        QTest::newRow("file") << "T:\\da.txt" << int(PathState::Exists) << 0;
        QTest::newRow("dangling link") << "T:\\tot" << int(PathState::Exists) << 0;
        QTest::newRow("missing file")
            << "T:\\fehlt.txt" << int(PathState::Missing) << int(ERROR_FILE_NOT_FOUND);
        QTest::newRow("missing folder")
            << "T:\\fehlt\\x.txt" << int(PathState::Missing) << int(ERROR_PATH_NOT_FOUND);
        QTest::newRow("file as folder")
            << "T:\\da.txt\\x" << int(PathState::Missing) << int(ERROR_PATH_NOT_FOUND);
        QTest::newRow("link loop") << "T:\\kreis\\x" << int(PathState::Unknown) << -1;
        QTest::newRow("drive not connected")
            << "M:\\x.txt" << int(PathState::Unknown) << int(ERROR_NOT_READY);
        QTest::newRow("unknown drive")
            << "Q:\\x.txt" << int(PathState::Unknown) << int(ERROR_PATH_NOT_FOUND);
    }
    void pathStates() {
        QFETCH(QString, path);
        QFETCH(int, state);
        QFETCH(int, error);
        const QString root = drives_->hostRoot('T');
        drives_->writeFile("T:\\da.txt", "x");
        QFile::link(root + "/weg", root + "/tot");
        QFile::link(root + "/kreis", root + "/kreis");

        QCOMPARE(int(pathState(path)), state);
        const quint32 attributes = getFileAttributes(path);
        if (error == 0) {
            QVERIFY(attributes != INVALID_FILE_ATTRIBUTES);
        } else {
            QCOMPARE(attributes, INVALID_FILE_ATTRIBUTES);
            if (error > 0)
                QCOMPARE(lastError().code, error);
        }
    }
};

QTEST_GUILESS_MAIN(TestFileAttributes)
#include "tst_fileattributes.moc"
