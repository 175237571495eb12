#include "platform/environment.h"
#include "platform/fileoperations.h"
#include "support/baum.h"
#include "support/envguard.h"
#include "support/programmumgebung.h"
#include "support/vollerdatentraeger.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The real program meeting faults from outside during a batch pass: killed
// at some moment, or a disk that takes no more. Whatever happens, no file of
// the user's is lost or left half written under its own name.

namespace {

// A tree as the host has it, names as bytes: "d" for a folder, "f:" and the
// content for a file, "l:" and the target text for a symbolic link.
void rohLesen(const QByteArray& wurzel, const QByteArray& unter,
              QMap<QByteArray, QByteArray>* baum) {
    DIR* ordner = ::opendir((wurzel + unter).constData());
    if (!ordner)
        return;
    while (const dirent* e = ::readdir(ordner)) {
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray rel = unter + '/' + name;
        struct stat st {};
        if (::lstat((wurzel + rel).constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            (*baum)[rel] = "d";
            rohLesen(wurzel, rel, baum);
        } else if (S_ISLNK(st.st_mode)) {
            char ziel[4096];
            const ssize_t n = ::readlink((wurzel + rel).constData(), ziel, sizeof ziel);
            (*baum)[rel] = "l:" + QByteArray(ziel, n < 0 ? 0 : n);
        } else {
            QFile f(QFile::decodeName(wurzel + rel));
            (*baum)[rel] = "f:" + (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?"));
        }
    }
    ::closedir(ordner);
}

QMap<QByteArray, QByteArray> rohbaum(const QString& ordner) {
    QMap<QByteArray, QByteArray> baum;
    rohLesen(QFile::encodeName(ordner), {}, &baum);
    return baum;
}

bool rohSchreiben(const QByteArray& pfad, const QByteArray& inhalt) {
    const int fd = ::open(pfad.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, inhalt.constData(), size_t(inhalt.size())) == inhalt.size();
    return ::close(fd) == 0 && ok;
}

// Removes a tree whose names need not be UTF-8, which QDir cannot.
struct RohEntfernen {
    QByteArray pfad;
    ~RohEntfernen() {
        ::nftw(
            pfad.constData(),
            [](const char* p, const struct stat*, int art, FTW*) {
                return art == FTW_DP ? ::rmdir(p) : ::unlink(p);
            },
            16, FTW_DEPTH | FTW_PHYS);
    }
};

// Everything below the folder handed to an ordinary account, so a test run
// as root can meet permission bits the way a user's backup does.
constexpr uid_t kNiemand = 65534;
void niemandemGeben(const QByteArray& pfad) {
    [[maybe_unused]] const int r = ::lchown(pfad.constData(), kNiemand, kNiemand);
    struct stat st {};
    if (::lstat(pfad.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    DIR* ordner = ::opendir(pfad.constData());
    if (!ordner)
        return;
    while (const dirent* e = ::readdir(ordner)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..")
            niemandemGeben(pfad + '/' + name);
    }
    ::closedir(ordner);
}

} // namespace

class TestProgrammfehler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedAndRunAgain_data() {
        QTest::addColumn<quint32>("seed");
        // Each seed gives other contents and another moment, counted in
        // files already copied (0: right after the start).
        for (const quint32 seed : {0u, 17u, 90210u})
            QTest::newRow(qPrintable(QStringLiteral("Saat %1").arg(seed))) << seed;
    }

    // 1,000 files in ten folders, a few of them large enough for a kill to
    // meet a copy under way.
    void killedAndRunAgain() {
        QFETCH(quint32, seed);
        QRandomGenerator zufall(seed);
        Programm programm;
        const QString quelle = programm.wurzel() + QStringLiteral("/Q");
        const QString ziel = programm.wurzel() + QStringLiteral("/Z");
        for (int i = 0; i < 1000; ++i) {
            const qsizetype groesse = i % 50 == 7 ? 512 * 1024 : zufall.bounded(4096);
            QByteArray inhalt(groesse, Qt::Uninitialized);
            for (char& c : inhalt)
                c = char(zufall.bounded(256));
            const QString pfad = QStringLiteral("T:\\Q\\Ordner%1\\Datei%2.bin").arg(i % 10).arg(i);
            QVERIFY(!programm.drives().writeFile(pfad, inhalt).isEmpty());
        }
        // A destination copy from an earlier pass, older than its source.
        QVERIFY(!programm.drives().writeFile("T:\\Z\\Ordner7\\Datei7.bin", "alt").isEmpty());
        QFile alt(ziel + QStringLiteral("/Ordner7/Datei7.bin"));
        QVERIFY(alt.open(QIODevice::ReadWrite));
        QVERIFY(alt.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                QFileDevice::FileModificationTime));
        alt.close();
        const Baum vorher = lesenBaum(quelle);
        QCOMPARE(vorher.size(), 1000);

        const int moment = seed == 0 ? 0 : int(zufall.bounded(1000));
        {
            QProcess p;
            programm.starten(p);
            QVERIFY(p.waitForStarted(30000));
            while (p.state() == QProcess::Running && (moment == 0 || anzahlDateien(ziel) < moment))
                if (moment == 0 || p.waitForFinished(1))
                    break;
            // The pass may end on its own before the moment comes; waiting
            // for a process that has already finished reports false.
            if (p.state() == QProcess::Running) {
                ::kill(pid_t(p.processId()), SIGKILL);
                QVERIFY(p.waitForFinished(30000));
            }
        }
        // Whatever the kill met: no destination under a real name differs
        // from its source, except the untouched old copy.
        for (const auto& [pfad, inhalt] : lesenBaum(ziel).asKeyValueRange())
            QVERIFY2(inhalt == vorher.value(pfad) ||
                         (pfad == QStringLiteral("Ordner7/Datei7.bin") && inhalt == "alt"),
                     qPrintable(pfad));

        // A lock left by the killed session is a crash's leftover: the next
        // unattended start lifts it, names it in the log and runs.
        const QString sperre = programm.wurzel() + QStringLiteral("/Sicherhof.Lock");
        const bool verwaist = QFile::exists(sperre);
        const int status = programm.durchlaufen();
        QVERIFY2(status == 0, qPrintable(QString::number(status) + u' ' + programm.log()));
        if (verwaist)
            QVERIFY2(programm.logText().contains(QStringLiteral("Verwaiste Sperre von ")),
                     qPrintable(programm.log()));
        QVERIFY(!QFile::exists(sperre));
        QCOMPARE(lesenBaum(quelle), vorher);
        QStringList reste;
        const Baum nachher = lesenBaum(ziel, &reste);
        QCOMPARE(nachher.keys(), vorher.keys());
        for (const auto& [pfad, inhalt] : vorher.asKeyValueRange())
            QVERIFY2(nachher.value(pfad) == inhalt, qPrintable(pfad));
        // Copies are written unnamed: a kill while one is written leaves
        // nothing; only the moment between naming the replacement and
        // renaming it could leave its temporary file, which the next pass
        // removes.
        QCOMPARE(reste, QStringList());
    }

    // Killed while a pass waits for a program of the job list: the log
    // file already holds the session up to that moment, the pass's lines
    // with it (the log used to reach its file only at the program's end).
    void logUeberstehtKill() {
        Programm programm;
        QVERIFY(!programm.drives().writeFile("T:\\Q\\a.txt", "a").isEmpty());
        // Notes its process so the test can end it, then waits long.
        const QString skript = programm.drives().writeFile(
            "T:\\bin\\warten.sh",
            "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 300\n");
        QVERIFY(
            QFile::setPermissions(skript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(!programm.drives()
                     .writeFile("T:\\DsdFolder\\Woche.dsd",
                                "T:\\Q\\ > T:\\Z\\\r\nstart T:\\bin\\warten.sh\r\n")
                     .isEmpty());
        // The waiting script outlives the killed program: it goes with the test.
        struct SkriptBeenden {
            QString pid;
            ~SkriptBeenden() {
                QFile f(pid);
                const int nummer = f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toInt() : 0;
                if (nummer > 0)
                    ::kill(pid_t(nummer), SIGKILL);
            }
        } ende{programm.wurzel() + QStringLiteral("/bin/pid")};
        QProcess p;
        programm.starten(p);
        QVERIFY(p.waitForStarted(30000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ende.pid), 60000);
        // The lines before the wait reach the file within a second or so.
        QTRY_VERIFY_WITH_TIMEOUT(programm.logText().contains(QStringLiteral("Vor Job 002")), 30000);
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(30000));

        const QString log = programm.logText();
        for (const QString& zeile :
             {QStringLiteral("Sicherhof-Logdatei. Erzeugt: "), QStringLiteral("Jobsliste:"),
              QStringLiteral("| T:\\Q\\ > T:\\Z\\"), QStringLiteral("Nach Job 001")})
            QVERIFY2(log.contains(zeile), qPrintable(zeile + u'\n' + log));
        QVERIFY(!log.contains(QStringLiteral("Aufzeichnung beendet")));
        QVERIFY(QFile::exists(programm.wurzel() + QStringLiteral("/Z/a.txt")));
    }

    // A folder or file the pass cannot read fails the job (status 3) through
    // the error policy; under "fortsetzen" the rest is backed up all the same.
    void unlesbares_data() {
        QTest::addColumn<QByteArray>("gesperrt"); // below Q
        QTest::newRow("Ordner") << QByteArray("Gesperrt");
        QTest::newRow("Datei") << QByteArray("geheim.txt");
    }
    void unlesbares() {
        QFETCH(QByteArray, gesperrt);
        Programm programm;
        QVERIFY(!programm.drives()
                     .writeFile(QStringLiteral("T:\\DsdFolder\\Woche.dsd"),
                                "fortsetzen\r\nT:\\Q\\ > T:\\Z\\\r\n")
                     .isEmpty());
        QVERIFY(!programm.drives().writeFile(QStringLiteral("T:\\Q\\a.txt"), "a").isEmpty());
        QVERIFY(
            !programm.drives().writeFile(QStringLiteral("T:\\Q\\Gesperrt\\b.txt"), "b").isEmpty());
        QVERIFY(!programm.drives().writeFile(QStringLiteral("T:\\Q\\geheim.txt"), "g").isEmpty());
        const QByteArray q = QFile::encodeName(programm.wurzel()) + "/Q/";
        QCOMPARE(::chmod((q + gesperrt).constData(), 0), 0);
        const bool root = ::geteuid() == 0;
        if (root)
            niemandemGeben(QFile::encodeName(programm.drives().basePath()));
        // The program names its settings and logs after the user it runs as.
        const EnvGuard benutzer("USERNAME", platform::userName());
        const int status = programm.durchlaufen([root] {
            if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNiemand) != 0 ||
                         ::setuid(kNiemand) != 0))
                ::_exit(99);
        });
        ::chmod((q + gesperrt).constData(), 0755);
        QVERIFY2(status == 3, qPrintable(programm.log()));
        QVERIFY2(programm.logText().contains(QString::fromLatin1(gesperrt)),
                 qPrintable(programm.log()));
        QVERIFY(QFile::exists(programm.wurzel() + QStringLiteral("/Z/a.txt")));
    }

    // Every name the file system allows, links of every kind, a sparse file
    // and hard links: a mirror backs up each entry byte for byte (links as
    // links, never followed), deletes only what the source lacks, and a
    // second pass finds nothing to do.
    void ungewoehnlicherBaum() {
        Programm programm;
        // What the mirror deletes goes to a trash of the test's own.
        const EnvGuard papierkorb("XDG_DATA_HOME", programm.wurzel() + QStringLiteral("/daten"));
        const RohEntfernen aufraeumen{QFile::encodeName(programm.drives().basePath())};
        QVERIFY(!programm.drives()
                     .writeFile(QStringLiteral("T:\\DsdFolder\\Woche.dsd"),
                                "spiegeln\r\nT:\\Q\\ > T:\\Z\\\r\n")
                     .isEmpty());
        const QByteArray wurzel = QFile::encodeName(programm.wurzel());
        const QByteArray q = wurzel + "/Q/";
        const QByteArray z = wurzel + "/Z/";
        for (const QByteArray& ordner :
             {wurzel + "/aussen", q, z, q + "Ordner\xe9", q + "weird:dir", q + "Ordner\xe9/tief\\"})
            QCOMPARE(::mkdir(ordner.constData(), 0755), 0);
        QVERIFY(rohSchreiben(wurzel + "/aussen/datei.txt", "aussen"));
        for (const QByteArray& name :
             {QByteArray("normal.txt"), QByteArray("a\\b.txt"), QByteArray("a>b"),
              QByteArray("st*r?"), QByteArray("zeile\nneu"), QByteArray("tab\there"),
              QByteArray("co:lon\"<|>"), QByteArray("M\xfcller.txt"), QByteArray("\xef\x80\xba"),
              QByteArray("Ordner\xe9/inner.txt"), QByteArray("weird:dir/x\x01y"),
              QByteArray("Ordner\xe9/tief\\/ganz unten.txt"), QByteArray("hart1")})
            QVERIFY2(rohSchreiben(q + name, "Inhalt von " + name), name.constData());
        QCOMPARE(::link((q + "hart1").constData(), (q + "hart2").constData()), 0);
        for (const auto& [name, ziel] :
             {std::pair{QByteArray("zu-datei-aussen"), QByteArray("../aussen/datei.txt")},
              {QByteArray("zu-ordner-aussen"), QByteArray("../aussen")},
              {QByteArray("schleife"), QByteArray(".")},
              {QByteArray("tot"), QByteArray("nirgends")},
              {QByteArray("verweis\xff"), QByteArray("normal.txt")}})
            QCOMPARE(::symlink(ziel.constData(), (q + name).constData()), 0);
        const int fd = ::open((q + "abbild.img").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::ftruncate(fd, 16 << 20), 0);
        QCOMPARE(::pwrite(fd, QByteArray(4096, 'd').constData(), 4096, 1 << 20), 4096);
        ::close(fd);
        // What the source lacks goes, whatever its name and kind.
        QVERIFY(rohSchreiben(z + "waise\x80", "weg"));
        QCOMPARE(::symlink("normal.txt", (z + "alter verweis").constData()), 0);

        QVERIFY2(programm.durchlaufen() == 0, qPrintable(programm.log()));
        const QMap<QByteArray, QByteArray> quelle = rohbaum(programm.wurzel() + "/Q");
        QCOMPARE(quelle.size(), 23);
        QCOMPARE(rohbaum(programm.wurzel() + "/Z"), quelle);
        struct stat abbild {};
        QCOMPARE(::stat((z + "abbild.img").constData(), &abbild), 0);
        QVERIFY2(abbild.st_blocks * 512 < (1 << 20), qPrintable(QString::number(abbild.st_blocks)));
        QCOMPARE(rohbaum(programm.wurzel() + "/aussen").size(), 1);

        QVERIFY2(programm.durchlaufen() == 0, qPrintable(programm.log()));
        QVERIFY2(programm.logText().contains(QStringLiteral("Job 002: Kein Auftrag")),
                 qPrintable(programm.log()));
        QCOMPARE(rohbaum(programm.wurzel() + "/Z"), quelle);
    }

    // A file-size limit, as a full disk or a quota, while the pass copies:
    // the large copy fails, the old destination stays, the pass says so.
    void fileSizeLimitDuringPass() {
        Programm programm;
        const QByteArray gross(256 * 1024, 'g');
        QVERIFY(!programm.drives().writeFile("T:\\Q\\gross.bin", gross).isEmpty());
        QVERIFY(!programm.drives().writeFile("T:\\Q\\klein.txt", "klein").isEmpty());
        QVERIFY(!programm.drives().writeFile("T:\\Z\\gross.bin", "alt").isEmpty());
        QFile alt(programm.wurzel() + QStringLiteral("/Z/gross.bin"));
        QVERIFY(alt.open(QIODevice::ReadWrite));
        QVERIFY(alt.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                QFileDevice::FileModificationTime));
        alt.close();

        const int status = programm.durchlaufen([] {
            const rlimit grenze{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &grenze);
        });
        QVERIFY2(status == 3, qPrintable(programm.log()));
        QStringList reste;
        const Baum ziel = lesenBaum(programm.wurzel() + QStringLiteral("/Z"), &reste);
        QCOMPARE(ziel.value(QStringLiteral("gross.bin")), QByteArray("alt"));
        QCOMPARE(reste, QStringList());
        QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Q")).value("gross.bin"), gross);

        // Room again: the next pass completes the backup.
        QVERIFY2(programm.durchlaufen() == 0, qPrintable(programm.log()));
        QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Z")),
                 lesenBaum(programm.wurzel() + QStringLiteral("/Q")));
    }

    // A settings value beyond what the job lines allow is clamped: with a
    // time tolerance of 99999 units every changed file looked unchanged and
    // the run ended "ohne Fehler" without copying anything.
    void settingsValueOutOfRange() {
        Programm programm;
        const QString ini =
            QStringLiteral("T:\\IniFolder\\Sicherhof_%1.ini").arg(platform::userName());
        QVERIFY(!programm.drives().writeFile(ini, "Wartezeit=0\r\nDelta=99999\r\n").isEmpty());
        QVERIFY(!programm.drives().writeFile("T:\\Q\\a.txt", "neu").isEmpty());
        QVERIFY(!programm.drives().writeFile("T:\\Z\\a.txt", "alt").isEmpty());
        QFile alt(programm.wurzel() + QStringLiteral("/Z/a.txt"));
        QVERIFY(alt.open(QIODevice::ReadWrite));
        QVERIFY(alt.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1),
                                QFileDevice::FileModificationTime));
        alt.close();

        QVERIFY2(programm.durchlaufen() == 0, qPrintable(programm.log()));
        QVERIFY2(programm.logText().contains(QStringLiteral(
                     "Wert 99999 für \"Delta\" außerhalb von 0 bis 16. Benutze 16.")),
                 qPrintable(programm.log()));
        QCOMPARE(lesenBaum(programm.wurzel() + QStringLiteral("/Z")).value("a.txt"),
                 QByteArray("neu"));
    }

    // The control file lies on a disk that is full when the pass ends; a
    // line of it ("cl") marked it changed, so the end of the pass saves it.
    // The save fails: the file keeps every byte, no temporary file stays,
    // the log says so and never that it was saved, and the run fails.
    void controlFileSaveOnFullDisk() {
        Programm programm;
        const QString ordner = programm.wurzel() + QStringLiteral("/DsdFolder");
        QVERIFY(QFile::remove(ordner + QStringLiteral("/Woche.dsd")));
        VollerDatentraeger platte(ordner);
        // Blank lines make it larger than a file-size limit without making
        // the log so (the log leaves them out).
        QByteArray steuerdatei = "cl\r\nT:\\Q\\ > T:\\Z\\\r\n";
        while (steuerdatei.size() < VollerDatentraeger::kGroesse)
            steuerdatei += "\r\n";
        {
            QFile f(ordner + QStringLiteral("/Woche.dsd"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(steuerdatei), steuerdatei.size());
        }
        QVERIFY(!programm.drives().writeFile("T:\\Q\\a.txt", "a").isEmpty());
        const bool tmpfs = platte.art() == VollerDatentraeger::Art::Tmpfs;
        QString grund;
        if (tmpfs && !platte.fuellen(&grund))
            QSKIP(qPrintable(grund));
        const QStringList vorher = QDir(ordner).entryList(QDir::Files | QDir::Hidden);

        const int status =
            programm.durchlaufen(tmpfs ? std::function<void()>{}
                                       : std::function<void()>{&VollerDatentraeger::grenzeImKind});
        const QString log = programm.logText();
        QVERIFY2(
            log.contains(QStringLiteral("Fehler beim Abspeichern von T:\\DsdFolder\\Woche.dsd")),
            qPrintable(programm.log()));
        QVERIFY2(!log.contains(QStringLiteral("abgespeichert")), qPrintable(programm.log()));
        QCOMPARE(status, 3);
        QFile f(ordner + QStringLiteral("/Woche.dsd"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), steuerdatei);
        QCOMPARE(QDir(ordner).entryList(QDir::Files | QDir::Hidden), vorher);
        // The pass itself was done.
        QVERIFY(QFile::exists(programm.wurzel() + QStringLiteral("/Z/a.txt")));
    }
};

QTEST_GUILESS_MAIN(TestProgrammfehler)
#include "tst_programmfehler.moc"
