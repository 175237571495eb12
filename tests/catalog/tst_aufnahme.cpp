#include "catalog/aufnahme.h"
#include "files/dateihilfen.h"
#include "files/md5.h"
#include "platform/attributebits.h"
#include "platform/fileattributes.h"
#include "support/testkatalog.h"
#include "support/testumgebung.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>

#include <memory>

// Intake of a folder into the catalog on a real working file: which entries
// become rows, which old rows a re-intake replaces, and that a failed scan
// leaves the catalog as it was.
class TstAufnahme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void nurRegulaereDateienInSpeicherform();
    void alteZeilenErsetzt_data();
    void alteZeilenErsetzt();
    void fehlerBehaeltAlteZeilen();
    void mitHash();
    void mitHashdatei();

private:
    void datei(const QString& windowsPfad, const QByteArray& inhalt = "x") {
        umgebung_->drives().writeFile(windowsPfad, inhalt);
    }
    void zeile(const QString& datentraeger, const QString& ordner, const QString& name) {
        TDateizeile z;
        z.Name = name;
        z.Datentraeger = datentraeger;
        z.Ordner = ordner;
        QVERIFY(katalog_->DateizeileSchreiben(TListe::Hauptliste, z).ok());
    }
    QStringList werte(const QString& sql) {
        QStringList ergebnis;
        const SqlErgebnis<TZeilen> z = katalog_->TExecute(sql);
        for (const QVariantList& r : z.value()) {
            QStringList teile;
            for (const QVariant& v : r)
                teile << v.toString();
            ergebnis << teile.join(u'|');
        }
        ergebnis.sort();
        return ergebnis;
    }
    // The fixture drive has no label; the name the intake is given.
    const QString kVolume = QStringLiteral("Fotoplatte");

    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
};

void TstAufnahme::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    katalog_ = testkatalog(*umgebung_);
    QVERIFY(katalog_);
    katalog_->setModifiedFlag(false);
}

void TstAufnahme::cleanup() {
    katalog_.reset();
    umgebung_.reset();
}

void TstAufnahme::nurRegulaereDateienInSpeicherform() {
    const QStringList namen{QStringLiteral("a'b.txt"),     QStringLiteral("zit\"at.txt"),
                            QStringLiteral("100%.txt"),    QStringLiteral("a_b.txt"),
                            QStringLiteral("Größe ü.txt"), QStringLiteral(" blank .txt ")};
    for (const QString& n : namen)
        datei(QStringLiteral("T:\\Fotos\\") + n, "12345");
    datei(QStringLiteral("T:\\Fotos\\.versteckt"));
    datei(QStringLiteral("T:\\Fotos\\Unter\\schreibgeschützt.txt"), "abc");
    QVERIFY(platform::setFileAttributes(platform::WinPath::fromWindows(QStringLiteral(
                                            "T:\\Fotos\\Unter\\schreibgeschützt.txt")),
                                        platform::FILE_ATTRIBUTE_READONLY)
                .ok());
    datei(QStringLiteral("T:\\Fotos2\\daneben.txt"));
    const QByteArray fifo = QFile::encodeName(umgebung_->root() + QStringLiteral("/Fotos/rohr"));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);

    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QVERIFY(aufnahme.AufnehmenSub(QStringLiteral("T:\\Fotos"), kVolume, {}));
    QCOMPARE(aufnahme.Recordzaehler, 8);

    QStringList erwartet;
    // A '"' is not allowed in a Windows name; the listing gives the name in
    // its Windows form, with the character from the private use area.
    for (QString n : namen)
        erwartet << u' ' + n.replace(u'"', QChar(0xF022)).trimmed() +
                        QStringLiteral(" | T:\\Fotos\\ |5|");
    erwartet << QStringLiteral(" .versteckt | T:\\Fotos\\ |1|H")
             << QStringLiteral(" schreibgeschützt.txt | T:\\Fotos\\Unter\\ |3|R");
    erwartet.sort();
    QStringList ist = werte(QStringLiteral("SELECT Name, Ordner, Größe, Attribs FROM Files"));
    // The archive letter depends on the file system; the tested letters are R and H.
    for (QString& z : ist)
        z.remove(u'A');
    for (QString& z : erwartet)
        z.remove(u'A');
    QCOMPARE(ist, erwartet);
    const QString vol = u' ' + kVolume + u' ';
    QCOMPARE(werte(QStringLiteral("SELECT DISTINCT Datenträger FROM Files")).size(), 1);
    QCOMPARE(werte(QStringLiteral("SELECT Datenträger FROM Files")).value(0), vol);
    const QString adatum = DateTimeToIso(aufnahme.ADatum);
    QCOMPARE(werte(QStringLiteral("SELECT Datenträger, Ordner, Art, Aufnahmedatum FROM Disks")),
             QStringList{vol + QStringLiteral("| T:\\Fotos|T|") + adatum});
    QCOMPARE(werte(QStringLiteral("SELECT * FROM DiskHist")),
             QStringList{vol + QStringLiteral("| T:\\Fotos|") + adatum +
                         QStringLiteral("|Aufnahme|ok|AufnehmenSub")});
    QVERIFY(katalog_->ModifiedFlag());
}

void TstAufnahme::alteZeilenErsetzt_data() {
    QTest::addColumn<bool>("einzelOrdner");
    QTest::addColumn<QStringList>("bleiben");
    // Siblings that sort just before the folder and just after all below it.
    const QStringList immer{
        QStringLiteral("T:\\Fotos2\\|alt2"), QStringLiteral("T:\\Fotos_\\|altx"),
        QStringLiteral("T:\\Fotos[\\|altk"), QStringLiteral("T:\\Fotos]\\|alte"),
        QStringLiteral("T:\\Fotos\\|fremd")};
    QTest::newRow("mit Unterordnern") << false << immer;
    QTest::newRow("einzelner Ordner")
        << true << (immer + QStringList{QStringLiteral("T:\\Fotos\\Unter\\|altu")});
}

void TstAufnahme::alteZeilenErsetzt() {
    QFETCH(bool, einzelOrdner);
    QFETCH(QStringList, bleiben);
    datei(QStringLiteral("T:\\Fotos\\neu.txt"));
    // A volume name a like pattern would take for another one.
    const QString vol = QStringLiteral("USB_1");
    zeile(vol, QStringLiteral("T:\\Fotos\\"), QStringLiteral("alt"));
    zeile(vol, QStringLiteral("T:\\Fotos\\Unter\\"), QStringLiteral("altu"));
    zeile(vol, QStringLiteral("T:\\Fotos2\\"), QStringLiteral("alt2"));
    zeile(vol, QStringLiteral("T:\\Fotos_\\"), QStringLiteral("altx"));
    zeile(vol, QStringLiteral("T:\\Fotos[\\"), QStringLiteral("altk"));
    zeile(vol, QStringLiteral("T:\\Fotos]\\"), QStringLiteral("alte"));
    zeile(QStringLiteral("USBX1"), QStringLiteral("T:\\Fotos\\"), QStringLiteral("fremd"));

    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    TAufnahmeOptionen optionen;
    optionen.einzelOrdner = einzelOrdner;
    QVERIFY(aufnahme.AufnehmenSub(QStringLiteral("T:\\Fotos"), vol, optionen));
    QStringList erwartet = bleiben;
    erwartet << QStringLiteral("T:\\Fotos\\|neu.txt");
    erwartet.sort();
    QCOMPARE(werte(QStringLiteral("SELECT trim(Ordner), trim(Name) FROM Files")), erwartet);
}

void TstAufnahme::fehlerBehaeltAlteZeilen() {
    datei(QStringLiteral("T:\\Fotos\\a.txt"));
    datei(QStringLiteral("T:\\Fotos\\b.txt"));
    const QString vol = kVolume;
    zeile(vol, QStringLiteral("T:\\Fotos\\"), QStringLiteral("alt"));
    QVERIFY(katalog_
                ->ZExecute(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON Files WHEN "
                                          "trim(NEW.Name) = 'b.txt' BEGIN SELECT "
                                          "RAISE(ABORT, 'kaputt'); END"))
                .ok());
    katalog_->setModifiedFlag(false);

    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QVERIFY(!aufnahme.AufnehmenSub(QStringLiteral("T:\\Fotos"), kVolume, {}));
    QCOMPARE(werte(QStringLiteral("SELECT trim(Ordner), trim(Name) FROM Files")),
             QStringList{QStringLiteral("T:\\Fotos\\|alt")});
    QVERIFY(werte(QStringLiteral("SELECT * FROM Disks")).isEmpty());
    QVERIFY(werte(QStringLiteral("SELECT * FROM DiskHist")).isEmpty());
    QVERIFY(!katalog_->ModifiedFlag());
}

void TstAufnahme::mitHash() {
    datei(QStringLiteral("T:\\Fotos\\inhalt.bin"), "Sicherhof");
    datei(QStringLiteral("T:\\Fotos\\leer.bin"), "");
    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    TAufnahmeOptionen optionen;
    optionen.mitHash = true;
    QVERIFY(aufnahme.AufnehmenSub(QStringLiteral("T:\\Fotos"), kVolume, optionen));
    QCOMPARE(werte(QStringLiteral("SELECT trim(Name), Hash FROM Files")),
             (QStringList{QStringLiteral("inhalt.bin|") + MD5Text("Sicherhof"),
                          QStringLiteral("leer.bin|") + MD5Text("")}));
}

void TstAufnahme::mitHashdatei() {
    datei(QStringLiteral("T:\\Fotos\\genau.jpg"));
    datei(QStringLiteral("T:\\Fotos\\Gross.jpg"));
    datei(QStringLiteral("T:\\Fotos\\zwei.jpg"));
    datei(QStringLiteral("T:\\Fotos\\ZWEI.jpg"));
    datei(QStringLiteral("T:\\Fotos\\Unter\\tief.jpg"));
    datei(QStringLiteral("T:\\Fotos\\ohne.jpg"));
    const QString a(32, u'a'), b(32, u'B'), c(32, u'c'), d(32, u'd');
    // Both case forms of "zwei" exist and the file names only one of them in
    // another case: no digest for either rather than a wrong one.
    datei(QStringLiteral("T:\\Fotos\\SiHofChecksums.md5"),
          (a + QStringLiteral(" *genau.jpg\r\n") + b + QStringLiteral(" *gross.jpg\r\n") + c +
           QStringLiteral(" *Zwei.jpg\r\nkaputt *ohne.jpg\r\n") + d +
           QStringLiteral(" *Unter\\tief.jpg\r\n"))
              .toUtf8());
    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    TAufnahmeOptionen optionen;
    optionen.mitHashdatei = true;
    QVERIFY(aufnahme.AufnehmenSub(QStringLiteral("T:\\Fotos"), kVolume, optionen));
    QCOMPARE(werte(QStringLiteral("SELECT trim(Name), Hash FROM Files WHERE Name LIKE '%.jpg%'")),
             (QStringList{QStringLiteral("Gross.jpg|") + b.toUpper(), QStringLiteral("ZWEI.jpg|"),
                          QStringLiteral("genau.jpg|") + a.toUpper(), QStringLiteral("ohne.jpg|"),
                          QStringLiteral("tief.jpg|") + d.toUpper(), QStringLiteral("zwei.jpg|")}));
}

QTEST_GUILESS_MAIN(TstAufnahme)
#include "tst_aufnahme.moc"
