#include "core/enginestate.h"
#include "files/dateihilfen.h"
#include "files/md5.h"
#include "platform/pathmapping.h"
#include "support/testdrives.h"

#include <QtTest>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool logEnthaelt(const TEngineState& state, const QString& text) {
    for (const QString& zeile : state.Log.Sitzungslog)
        if (zeile.contains(text))
            return true;
    return false;
}

} // namespace

class TstMd5 : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDrives> drives_;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { drives_.reset(); }
    void rfc1321_data();
    void rfc1321();
    void keinDigest_data();
    void keinDigest();
    void groesserAlsVierGiB();
};

void TstMd5::initTestCase() {
    drives_ = std::make_unique<TestDrives>();
    drives_->add('T');
    drives_->addMissing('M');
    drives_->apply();
}

// The test suite of RFC 1321, appendix A.5.
void TstMd5::rfc1321_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("digest");

    QTest::newRow("leer") << QByteArray("") << "D41D8CD98F00B204E9800998ECF8427E";
    QTest::newRow("a") << QByteArray("a") << "0CC175B9C0F1B6A831C399E269772661";
    QTest::newRow("abc") << QByteArray("abc") << "900150983CD24FB0D6963F7D28E17F72";
    QTest::newRow("message digest")
        << QByteArray("message digest") << "F96B697D7CB7938D525A2F31AAF161D0";
    QTest::newRow("a-z") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                         << "C3FCD3D76192E4007DFB496CCA67E13B";
    QTest::newRow("A-Za-z0-9")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        << "D174AB98D277D9F5A5611C2C9F419D9F";
    QTest::newRow("8 mal 1234567890")
        << QByteArray("1234567890").repeated(8) << "57EDF4A22BE3C955AC49DA2E2107B67A";
}

void TstMd5::rfc1321() {
    QFETCH(QByteArray, text);
    QFETCH(QString, digest);
    QCOMPARE(MD5Text(text), digest);

    const QString pfad = QStringLiteral("T:\\rfc\\%1.txt").arg(QTest::currentDataTag());
    QVERIFY(!drives_->writeFile(pfad, text).isEmpty());
    TEngineState state;
    QCOMPARE(MD5(state, pfad), std::optional<QString>(digest));
}

void TstMd5::keinDigest_data() {
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("logzeile");

    QTest::newRow("fehlt") << "T:\\fehlt.txt"
                           << "Funktion MD5: Datei T:\\fehlt.txt nicht gefunden";
    QTest::newRow("Ordner") << "T:\\"
                            << "Funktion MD5: Datei T:\\ nicht lesbar; ";
    QTest::newRow("Laufwerk fehlt") << "M:\\a.txt"
                                    << "Funktion MD5: Datei M:\\a.txt nicht lesbar; ";
}

// No digest at all, never the digest of nothing: the catalog would take every
// unreadable file for a duplicate of every empty one.
void TstMd5::keinDigest() {
    QFETCH(QString, pfad);
    QFETCH(QString, logzeile);
    TEngineState state;
    QCOMPARE(MD5(state, pfad), std::optional<QString>());
    QVERIFY2(logEnthaelt(state, logzeile), qPrintable(state.Log.Sitzungslog.join('\n')));
}

// 4 GiB of zeros and an "x": a size or an offset kept in 32 bits shows.
void TstMd5::groesserAlsVierGiB() {
    const qint64 groesse = (qint64(1) << 32) + 1;
    const QString pfad = QStringLiteral("T:\\gross.bin");
    const QString host = platform::toHostPath(pfad);
    {
        const int fd =
            ::open(QFile::encodeName(host).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        const bool duenn =
            ::ftruncate(fd, groesse - 1) == 0 && ::pwrite(fd, "x", 1, groesse - 1) == 1;
        struct stat st {};
        ::fstat(fd, &st);
        ::close(fd);
        // A file system that cannot hold it sparse would really fill 4 GiB.
        if (!duenn || qint64(st.st_blocks) * 512 > 64 * 1024 * 1024) {
            QFile::remove(host);
            QSKIP("Das Dateisystem der Testordner legt keine dünn besetzten Dateien an");
        }
    }
    TEngineState state;
    QCOMPARE(FilesizeEx(state, pfad), groesse);
    // (head -c 4294967296 /dev/zero; printf x) | md5sum
    QCOMPARE(MD5(state, pfad), std::optional<QString>("946005287BA386E1AA04031FCB20051D"));
    QFile::remove(host);
}

QTEST_GUILESS_MAIN(TstMd5)
#include "tst_md5.moc"
