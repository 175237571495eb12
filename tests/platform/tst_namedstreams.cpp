#include "platform/fileattributes.h"
#include "platform/lasterror.h"
#include "platform/namedstreams.h"
#include "support/testdrives.h"

#include <QFile>
#include <QtTest>

#include <memory>
#include <tuple>

#include <sys/xattr.h>

using namespace platform;

namespace {

bool rawSet(const QString& host, const char* name, const QByteArray& value) {
    return ::setxattr(QFile::encodeName(host).constData(), name, value.constData(),
                      size_t(value.size()), 0) == 0;
}

QStringList rawNames(const QString& host) {
    char buf[4096];
    const ssize_t n = ::listxattr(QFile::encodeName(host).constData(), buf, sizeof buf);
    QStringList names;
    if (n > 0)
        for (const QByteArray& name : QByteArray(buf, n).split('\0'))
            if (!name.isEmpty())
                names << QString::fromUtf8(name);
    names.sort();
    return names;
}

} // namespace

class TestNamedStreams : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestDrives> drives_;
    int counter_ = 0;

    QString freshFile(const QString& drive, QString* host) {
        const QString path = drive + ":\\datei" + QString::number(++counter_) + ".txt";
        *host = drives_->writeFile(path, "Inhalt");
        return path;
    }

private Q_SLOTS:
    void initTestCase() {
        drives_ = std::make_unique<TestDrives>();
        drives_->add('T');
        drives_->add('F', "STICK", "FAT32", "wechselbar|ordner");
        drives_->apply();
    }
    void cleanupTestCase() { drives_.reset(); }

    void roundTrip_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("keyword stream") << "SiHofDSc"
                                        << "SiHofDSc" << QString("Urlaub;Brücke").toUtf8();
        QTest::newRow("other case") << "SiHofDSc"
                                    << "SIHOFDSC" << QByteArray("x");
        QTest::newRow("binary") << "Bild"
                                << "bild" << QByteArray("\0\1\2\xff", 4);
        QTest::newRow("empty") << "leer"
                               << "leer" << QByteArray();
        QTest::newRow("umlaut name") << "Überblick"
                                     << "überblick" << QByteArray("ü");
    }
    void roundTrip() {
        QFETCH(QString, written);
        QFETCH(QString, read);
        QFETCH(QByteArray, content);
        QString host;
        const QString path = freshFile("T", &host);
        QVERIFY(writeStream(path, written, content));
        QByteArray back("vorher");
        QVERIFY(readStream(path, read, &back));
        QCOMPARE(back, content);
        QCOMPARE(listStreams(path), QStringList{written});
        QVERIFY(deleteStream(path, read));
        QVERIFY(!readStream(path, written, &back));
        QCOMPARE(lastError().code, int(ERROR_FILE_NOT_FOUND));
        QVERIFY(deleteStream(path, written)); // none left: still fine
    }

    // A stream another system wrote under another spelling is replaced, not doubled.
    void otherSpellings() {
        QString host;
        const QString path = freshFile("T", &host);
        QVERIFY(rawSet(host, "user.sihofdsc", "alt"));
        QVERIFY(writeStream(path, "SiHofDSc", "neu"));
        QCOMPARE(rawNames(host), QStringList{"user.sihofdsc"});
        QByteArray back;
        QVERIFY(readStream(path, "SiHofDSc", &back));
        QCOMPARE(back, QByteArray("neu"));

        QVERIFY(rawSet(host, "user.SIHOFDSC", "zweite"));
        QVERIFY(writeStream(path, "SIHOFDSC", "eins"));
        QCOMPARE(rawNames(host), QStringList{"user.SIHOFDSC"});
        QVERIFY(rawSet(host, "user.sihofDSC", "dritte"));
        QVERIFY(deleteStream(path, "SiHofDSc"));
        QVERIFY(rawNames(host).isEmpty());
    }

    void attributesAreNoStreams() {
        QString host;
        const QString path = freshFile("T", &host);
        // The look at a file tells whether it has streams, attributes aside.
        const auto hatStroeme = [&] {
            return dateistatus(WinPath::fromWindows(path)).value().hasStreams;
        };
        QCOMPARE(hatStroeme(), std::optional<bool>(false));
        QVERIFY(rawSet(host, "user.DOSATTRIB", "0x20"));
        QVERIFY(rawSet(host, "user.SiHofCTime", "1.0"));
        QVERIFY(rawSet(host, "user.SiHofAClear", "1.0"));
        QCOMPARE(hatStroeme(), std::optional<bool>(false));
        QVERIFY(rawSet(host, "user.SiHofDSc", "x"));
        QCOMPARE(hatStroeme(), std::optional<bool>(true));
        QCOMPARE(listStreams(path), QStringList{"SiHofDSc"});
        QVERIFY(!writeStream(path, "dosattrib", "0x7"));
        QCOMPARE(lastError().code, int(ERROR_INVALID_NAME));
        QByteArray back;
        QVERIFY(!readStream(path, "DOSATTRIB", &back));
    }

    void invalidNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("colon") << "a:$DATA";
        QTest::newRow("backslash") << "a\\b";
    }
    void invalidNames() {
        QFETCH(QString, name);
        QString host;
        const QString path = freshFile("T", &host);
        QVERIFY(!writeStream(path, name, "x"));
        QCOMPARE(lastError().code, int(ERROR_INVALID_NAME));
        QVERIFY(rawNames(host).isEmpty());
    }

    void fatVolumeHasNoStreams() {
        QString host;
        const QString path = freshFile("F", &host);
        QCOMPARE(dateistatus(WinPath::fromWindows(path)).value().hasStreams, std::nullopt);
        QVERIFY(!writeStream(path, "SiHofDSc", "x"));
        QCOMPARE(lastError().code, int(ERROR_NOT_SUPPORTED));
        QVERIFY(rawNames(host).isEmpty());
        QByteArray back;
        QVERIFY(!readStream(path, "SiHofDSc", &back));
        QCOMPARE(lastError().code, int(ERROR_FILE_NOT_FOUND));
        QVERIFY(listStreams(path).isEmpty());
        QVERIFY(deleteStream(path, "SiHofDSc"));
    }

    void missingFile() {
        QVERIFY(!writeStream("T:\\fehlt.txt", "SiHofDSc", "x"));
        QCOMPARE(lastError().code, int(ERROR_FILE_NOT_FOUND));
    }

    // The calls on a resolved path say why in their result and leave the
    // thread's last error alone. An empty path column stands for a fresh file
    // on the drive.
    void resolvedPathResults_data() {
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("stream");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString dateiFehlt = "Das System kann die angegebene Datei nicht finden.";
        const QString pfadFehlt = "Das System kann den angegebenen Pfad nicht finden.";
        for (const QString call : {"read", "write", "delete", "list"})
            QTest::newRow(qPrintable("missing file, " + call))
                << "T"
                << "T:\\fehlt.txt" << call << "SiHofDSc" << int(ERROR_FILE_NOT_FOUND) << dateiFehlt;
        QTest::newRow("missing folder") << "T"
                                        << "T:\\fehlt\\datei.txt"
                                        << "write"
                                        << "SiHofDSc" << int(ERROR_PATH_NOT_FOUND) << pfadFehlt;
        QTest::newRow("unknown drive") << "T"
                                       << "Q:\\datei.txt"
                                       << "read"
                                       << "SiHofDSc" << int(ERROR_PATH_NOT_FOUND) << pfadFehlt;
        QTest::newRow("FAT, write")
            << "F"
            << ""
            << "write"
            << "SiHofDSc" << int(ERROR_NOT_SUPPORTED) << "Die Anforderung wird nicht unterstützt.";
        QTest::newRow("FAT, read") << "F"
                                   << ""
                                   << "read"
                                   << "SiHofDSc" << int(ERROR_FILE_NOT_FOUND) << dateiFehlt;
        QTest::newRow("FAT, delete") << "F"
                                     << ""
                                     << "delete"
                                     << "SiHofDSc" << int(ERROR_SUCCESS) << "";
        QTest::newRow("FAT, list") << "F"
                                   << ""
                                   << "list"
                                   << "" << int(ERROR_SUCCESS) << "";
        QTest::newRow("no such stream") << "T"
                                        << ""
                                        << "read"
                                        << "SiHofDSc" << int(ERROR_FILE_NOT_FOUND) << dateiFehlt;
        QTest::newRow("attribute name")
            << "T"
            << ""
            << "write"
            << "DOSATTRIB" << int(ERROR_INVALID_NAME)
            << "Die Syntax für den Dateinamen, Verzeichnisnamen oder die Datenträgerbezeichnung "
               "ist falsch.";
    }
    void resolvedPathResults() {
        QFETCH(QString, drive);
        QFETCH(QString, path);
        QFETCH(QString, call);
        QFETCH(QString, stream);
        QFETCH(int, code);
        QFETCH(QString, message);
        QString host;
        const WinPath ort = WinPath::fromWindows(path.isEmpty() ? freshFile(drive, &host) : path);
        setLastError(ERROR_DISK_FULL);
        // Every call's failure as one: whether it failed, its number, its message.
        const auto bericht = [](const auto& r) {
            return std::tuple{r.ok(), r.code(), r.message()};
        };
        std::tuple<bool, int, QString> gemeldet;
        if (call == "read") {
            gemeldet = bericht(readStream(ort, stream));
        } else if (call == "write") {
            gemeldet = bericht(writeStream(ort, stream, "x"));
        } else if (call == "delete") {
            gemeldet = bericht(deleteStream(ort, stream));
        } else {
            const Ergebnis<QStringList> r = listStreams(ort);
            gemeldet = bericht(r);
            QVERIFY(r.value().isEmpty());
        }
        QCOMPARE(std::get<0>(gemeldet), code == ERROR_SUCCESS);
        QCOMPARE(std::get<1>(gemeldet), code);
        QCOMPARE(std::get<2>(gemeldet), message);
        QCOMPARE(lastError().code, int(ERROR_DISK_FULL));
    }

    void resolvedPathRoundTrip() {
        QString host;
        const WinPath ort = WinPath::fromWindows(freshFile("T", &host));
        QVERIFY(writeStream(ort, "SiHofDSc", "Urlaub").ok());
        QCOMPARE(readStream(ort, "sihofdsc").value(), QByteArray("Urlaub"));
        QCOMPARE(listStreams(ort).value(), QStringList{"SiHofDSc"});
        QVERIFY(deleteStream(ort, "SIHOFDSC").ok());
        QVERIFY(rawNames(host).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestNamedStreams)
#include "tst_namedstreams.moc"
