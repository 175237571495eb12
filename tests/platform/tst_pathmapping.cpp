#include "platform/environment.h"
#include "platform/lasterror.h"
#include "platform/pathmapping.h"
#include "platform/specialfolders.h"
#include "support/envguard.h"
#include "support/testdrives.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace platform;

// The drives of every test: C: and a share side by side, D: nested inside C:.
//   <base>/c        C:
//   <base>/c/data   D:
//   <base>/nas      \\nas\Daten
class TestPathMapping : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void toHostPath_data();
    void toHostPath();
    void toWindowsPath_data();
    void toWindowsPath();
    void hostArgument_data();
    void hostArgument();
    void windowsFormOfHostPath_data();
    void windowsFormOfHostPath();
    void blindDestination();
    void hostNames_data();
    void hostNames();
    void oddNamesOnDisk();
    void specialPlacesInWindowsForm_data();
    void specialPlacesInWindowsForm();

private:
    std::unique_ptr<TestDrives> drives_;
    QString base_;
};

void TestPathMapping::init() {
    drives_ = std::make_unique<TestDrives>();
    base_ = drives_->basePath();
    for (const char* folder : {"/c/data", "/nas"})
        QVERIFY(QDir().mkpath(base_ + folder));
    drives_->addEntry("c=" + base_ + "/c");
    drives_->addEntry("D=" + base_ + "/c/data");
    drives_->addEntry("\\\\nas\\Daten=" + base_ + "/nas");
    drives_->apply();
}

void TestPathMapping::cleanup() {
    drives_.reset();
}

void TestPathMapping::toHostPath_data() {
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("host");    // below the base folder; empty: not mappable
    QTest::addColumn<QString>("canonic"); // what the host path maps back to

    QTest::newRow("plain") << "C:\\Daten\\a.txt"
                           << "/c/Daten/a.txt"
                           << "C:\\Daten\\a.txt";
    QTest::newRow("lower-case letter, slashes") << "c:/Daten/a.txt"
                                                << "/c/Daten/a.txt"
                                                << "C:\\Daten\\a.txt";
    QTest::newRow("umlauts and blanks") << "C:\\Ärger mit Öl\\Übersicht ß.txt"
                                        << "/c/Ärger mit Öl/Übersicht ß.txt"
                                        << "C:\\Ärger mit Öl\\Übersicht ß.txt";
    QTest::newRow("dots and doubled separators") << "C:\\.\\a\\\\b\\.\\c\\..\\d\\"
                                                 << "/c/a/b/d"
                                                 << "C:\\a\\b\\d";
    QTest::newRow("names with dots stay") << "C:\\.versteckt\\..x\\a..b\\..."
                                          << "/c/.versteckt/..x/a..b/..."
                                          << "C:\\.versteckt\\..x\\a..b\\...";
    QTest::newRow("trailing separator") << "C:\\a\\"
                                        << "/c/a"
                                        << "C:\\a";
    QTest::newRow("dot-dot stops at the root") << "C:\\a\\..\\..\\..\\x"
                                               << "/c/x"
                                               << "C:\\x";
    QTest::newRow("drive alone") << "C:"
                                 << "/c"
                                 << "C:\\";
    QTest::newRow("drive root") << "c:\\"
                                << "/c"
                                << "C:\\";
    QTest::newRow("nested drive") << "D:\\f.txt"
                                  << "/c/data/f.txt"
                                  << "D:\\f.txt";
    QTest::newRow("dot-dot never leaves a nested drive") << "D:\\..\\f.txt"
                                                         << "/c/data/f.txt"
                                                         << "D:\\f.txt";
    QTest::newRow("share, other case") << "\\\\NAS\\daten\\x\\y.txt"
                                       << "/nas/x/y.txt"
                                       << "\\\\nas\\Daten\\x\\y.txt";
    QTest::newRow("share root") << "\\\\nas\\Daten\\"
                                << "/nas"
                                << "\\\\nas\\Daten\\";
    QTest::newRow("dot-dot stops at the share") << "\\\\nas\\Daten\\..\\..\\z"
                                                << "/nas/z"
                                                << "\\\\nas\\Daten\\z";
    QTest::newRow("long path prefix") << "\\\\?\\C:\\x"
                                      << "/c/x"
                                      << "C:\\x";
    QTest::newRow("unknown drive") << "Q:\\x"
                                   << ""
                                   << "";
    QTest::newRow("unknown share") << "\\\\nas\\Fremd\\x"
                                   << ""
                                   << "";
    QTest::newRow("server without share") << "\\\\nas"
                                          << ""
                                          << "";
    QTest::newRow("blind destination") << "\\\\\\nas\\Daten\\x"
                                       << ""
                                       << "";
    QTest::newRow("relative") << "Daten\\a.txt"
                              << ""
                              << "";
    QTest::newRow("relative to a drive") << "C:Daten"
                                         << ""
                                         << "";
    QTest::newRow("rooted without drive") << "\\Daten"
                                          << ""
                                          << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestPathMapping::toHostPath() {
    QFETCH(QString, windows);
    QFETCH(QString, host);
    QFETCH(QString, canonic);

    clearLastError();
    const QString mapped = platform::toHostPath(windows);
    if (host.isEmpty()) {
        QCOMPARE(mapped, QString());
        QCOMPARE(lastError().code, int(ERROR_PATH_NOT_FOUND));
        return;
    }
    QCOMPARE(mapped, base_ + host);
    QCOMPARE(platform::toWindowsPath(mapped), canonic);
}

void TestPathMapping::toWindowsPath_data() {
    QTest::addColumn<QString>("host"); // below the base folder unless it starts with "!"
    QTest::addColumn<QString>("windows");

    QTest::newRow("below C:") << "/c/x/y"
                              << "C:\\x\\y";
    QTest::newRow("root of C:") << "/c"
                                << "C:\\";
    QTest::newRow("root with slash") << "/c/"
                                     << "C:\\";
    QTest::newRow("longest prefix wins") << "/c/data/f.txt"
                                         << "D:\\f.txt";
    QTest::newRow("root of nested drive") << "/c/data"
                                          << "D:\\";
    QTest::newRow("prefix by name only") << "/c/data2/f.txt"
                                         << "C:\\data2\\f.txt";
    QTest::newRow("share") << "/nas/sub/ü b.txt"
                           << "\\\\nas\\Daten\\sub\\ü b.txt";
    QTest::newRow("unclean") << "/c//x/./y/../z"
                             << "C:\\x\\z";
    QTest::newRow("dot-dot out of the drive") << "/c/data/../x"
                                              << "C:\\x";
    QTest::newRow("outside every drive") << "/anderswo/x"
                                         << "";
    QTest::newRow("sibling of the base") << "!/"
                                         << "";
    QTest::newRow("relative") << "!c/x"
                              << "";
}

void TestPathMapping::toWindowsPath() {
    QFETCH(QString, host);
    QFETCH(QString, windows);

    const QString path = host.startsWith('!') ? host.mid(1) : base_ + host;
    QCOMPARE(platform::toWindowsPath(path), windows);
}

void TestPathMapping::hostArgument_data() {
    QTest::addColumn<QString>("argument"); // "@" stands for the base folder
    QTest::addColumn<QString>("expected");

    QTest::newRow("switch") << "/B"
                            << "/B";
    QTest::newRow("plain name") << "Woche.dsd"
                                << "Woche.dsd";
    QTest::newRow("windows path") << "C:\\Jobs\\Woche.dsd"
                                  << "C:\\Jobs\\Woche.dsd";
    QTest::newRow("windows path with slashes") << "c:/Jobs/x"
                                               << "c:/Jobs/x";
    QTest::newRow("share") << "\\\\nas\\Daten"
                           << "\\\\nas\\Daten";
    QTest::newRow("absolute, not yet there") << "@/c/Jobs/Neu.dsd"
                                             << "C:\\Jobs\\Neu.dsd";
    QTest::newRow("dot slash") << "./Neu.dsd"
                               << "C:\\Jobs\\Neu.dsd";
    QTest::newRow("dot dot slash") << "../data/x"
                                   << "D:\\x";
    QTest::newRow("existing relative file") << "Teil/Woche.dsd"
                                            << "C:\\Jobs\\Teil\\Woche.dsd";
    QTest::newRow("missing relative file") << "Teil/Fehlt.dsd"
                                           << "Teil/Fehlt.dsd";
    QTest::newRow("home") << "~/Woche.dsd"
                          << "C:\\home\\Woche.dsd";
    QTest::newRow("outside every drive") << "/nirgends/x.dsd"
                                         << "/nirgends/x.dsd";
    QTest::newRow("plain name beside the shell") << "Beiliegend.dsd"
                                                 << "C:\\Jobs\\Beiliegend.dsd";
    QTest::newRow("folder keeps its separator") << "@/c/Jobs/"
                                                << "C:\\Jobs\\";
}

void TestPathMapping::hostArgument() {
    QFETCH(QString, argument);
    QFETCH(QString, expected);

    EnvGuard home("HOME");
    qputenv("HOME", QFile::encodeName(base_ + "/c/home"));
    QVERIFY(QDir().mkpath(base_ + "/c/Jobs/Teil"));
    for (const char* name : {"/c/Jobs/Teil/Woche.dsd", "/c/Jobs/Beiliegend.dsd"}) {
        QFile existing(base_ + name);
        QVERIFY(existing.open(QIODevice::WriteOnly));
    }
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(base_ + "/c/Jobs"));

    argument.replace('@', base_);
    const QString result = hostArgumentToWindows(argument);
    QDir::setCurrent(previous);
    QCOMPARE(result, expected);
}

void TestPathMapping::windowsFormOfHostPath_data() {
    QTest::addColumn<QString>("text"); // "@" stands for the base folder
    QTest::addColumn<HostPathForm>("form");
    QTest::addColumn<QString>("path");

    QTest::newRow("source folder") << "@/c/Fotos/" << HostPathForm::Mapped << "C:\\Fotos\\";
    QTest::newRow("file, no separator")
        << "@/c/data/a b.txt" << HostPathForm::Mapped << "D:\\a b.txt";
    QTest::newRow("root of a nested drive") << "@/c/data/" << HostPathForm::Mapped << "D:\\";
    QTest::newRow("root without separator") << "@/c/data" << HostPathForm::Mapped << "D:\\";
    QTest::newRow("wildcard stays") << "@/c/x/*.jpg" << HostPathForm::Mapped << "C:\\x\\*.jpg";
    QTest::newRow("home") << "~/Fotos/" << HostPathForm::Mapped << "C:\\home\\Fotos\\";
    QTest::newRow("home alone") << "~" << HostPathForm::Mapped << "C:\\home\\";
    QTest::newRow("on no drive") << "/nirgends/x/" << HostPathForm::OnNoDrive << "/nirgends/x/";
    QTest::newRow("windows path") << "D:\\x\\" << HostPathForm::NotHostPath << "D:\\x\\";
    QTest::newRow("blind destination")
        << "///Sicherung/x" << HostPathForm::NotHostPath << "///Sicherung/x";
    QTest::newRow("relative") << "x/y" << HostPathForm::NotHostPath << "x/y";
}

void TestPathMapping::windowsFormOfHostPath() {
    QFETCH(QString, text);
    QFETCH(HostPathForm, form);
    QFETCH(QString, path);

    EnvGuard home("HOME");
    qputenv("HOME", QFile::encodeName(base_ + "/c/home"));
    const WindowsForm result = platform::windowsFormOfHostPath(text.replace('@', base_));
    QCOMPARE(result.form, form);
    QCOMPARE(result.path, path.replace('@', base_));
}

void TestPathMapping::blindDestination() {
    QVERIFY(isBlindDestination("\\\\\\"));
    QVERIFY(isBlindDestination("\\\\\\Sicherung\\x.txt"));
    QVERIFY(!isBlindDestination("\\\\nas\\Daten"));
    QVERIFY(!isBlindDestination("C:\\\\\\x"));
    QVERIFY(!isBlindDestination("\\\\"));
}

void TestPathMapping::specialPlacesInWindowsForm_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("profile") << "csidl"
                             << "C:\\home\\";
    QTest::newRow("userprofile, odd case") << "UserProfile"
                                           << "C:\\home";
    QTest::newRow("appdata") << "APPDATA"
                             << "C:\\home\\.config";
    QTest::newRow("localappdata") << "localappdata"
                                  << "C:\\home\\.local\\share";
    QTest::newRow("homedrive") << "HOMEDRIVE"
                               << "C:";
    QTest::newRow("homepath") << "homepath"
                              << "\\home";
    QTest::newRow("temp from TMPDIR") << "Temp"
                                      << "D:\\tmp";
    QTest::newRow("username from USERNAME") << "username"
                                            << "anna";
    QTest::newRow("computername") << "COMPUTERNAME"
                                  << "BUERO-PC";
    QTest::newRow("any other, any case") << "sicherhof_probe"
                                         << "Wert 1";
    QTest::newRow("unset") << "SICHERHOF_GIBTESNICHT"
                           << "";
}

void TestPathMapping::specialPlacesInWindowsForm() {
    QFETCH(QString, name);
    QFETCH(QString, expected);

    EnvGuard home("HOME"), config("XDG_CONFIG_HOME"), data("XDG_DATA_HOME"), temp("TEMP"),
        tmp("TMP"), tmpdir("TMPDIR"), user("USERNAME"), computer("COMPUTERNAME"),
        probe("SICHERHOF_PROBE");
    qputenv("HOME", QFile::encodeName(base_ + "/c/home"));
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("TEMP");
    qunsetenv("TMP");
    qputenv("TMPDIR", QFile::encodeName(base_ + "/c/data/tmp"));
    qputenv("USERNAME", "anna");
    qputenv("COMPUTERNAME", "BUERO-PC");
    qputenv("SICHERHOF_PROBE", "Wert 1");

    const QString value = name == "csidl" ? specialFolder(CSIDL_PROFILE) : environmentValue(name);
    QCOMPARE(value, expected);
}

// Every host name has a Windows form that maps back to its very bytes.
void TestPathMapping::hostNames_data() {
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<QString>("windows");

    QTest::newRow("plain") << QByteArray("Bericht 2024.txt") << QString("Bericht 2024.txt");
    QTest::newRow("umlaut") << QByteArray("M\xc3\xbcller.txt") << QString("Müller.txt");
    QTest::newRow("beyond the BMP")
        << QByteArray("\xf0\x9f\x98\x80") << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("reserved characters")
        << QByteArray("a\\b:c*d?e\"f<g>h|i")
        << QString::fromUtf16(u"a\uF05Cb\uF03Ac\uF02Ad\uF03Fe\uF022f\uF03Cg\uF03Eh\uF07Ci");
    QTest::newRow("newline and tab")
        << QByteArray("a\nb\tc\x01") << QString::fromUtf16(u"a\uF00Ab\uF009c\uF001");
    QTest::newRow("Latin-1") << QByteArray("M\xfcller.txt")
                             << QString::fromUtf16(u"M\uF1FCller.txt");
    QTest::newRow("cut sequence") << QByteArray("a\xc3") << QString::fromUtf16(u"a\uF1C3");
    QTest::newRow("stray continuation") << QByteArray("\x80x") << QString::fromUtf16(u"\uF180x");
    QTest::newRow("overlong slash")
        << QByteArray("\xc0\xaf") << QString::fromUtf16(u"\uF1C0\uF1AF");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80")
                               << QString::fromUtf16(u"\uF1ED\uF1A0\uF180");
    QTest::newRow("private use taken literally")
        << QByteArray("\xef\x80\xba") << QString::fromUtf16(u"\uF1EF\uF180\uF1BA");
    QTest::newRow("other private use")
        << QByteArray("\xee\x80\x80") << QString::fromUtf16(u"\uE000");
    QTest::newRow("host path") << QByteArray("/srv/a:b/c")
                               << QString::fromUtf16(u"/srv/a\uF03Ab/c");
}

void TestPathMapping::hostNames() {
    QFETCH(QByteArray, host);
    QFETCH(QString, windows);
    QCOMPARE(windowsName(host), windows);
    QCOMPARE(hostName(windows), host);
}

// The Windows form leads to the host's bytes, and a host path comes back in it.
void TestPathMapping::oddNamesOnDisk() {
    const QByteArray raw = "M\xfcller:\n.txt";
    const QString windows = "C:\\" + windowsName(raw);
    const WinPath path = WinPath::fromWindows(windows);
    QVERIFY(path.isValid());
    QCOMPARE(path.host(), QFile::encodeName(base_ + "/c/") + raw);
    const WinPath child = WinPath::fromWindows("C:\\").child(windowsName(raw));
    QCOMPARE(child.host(), path.host());
    QCOMPARE(platform::toWindowsPath(base_ + "/c/a:b"), QString::fromUtf16(u"C:\\a\uF03Ab"));
    QCOMPARE(platform::toHostPath(QString::fromUtf16(u"C:\\a\uF03Ab")), base_ + "/c/a:b");
}

QTEST_GUILESS_MAIN(TestPathMapping)
#include "tst_pathmapping.moc"
