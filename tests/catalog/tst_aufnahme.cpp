#include "catalog/aufnahme.h"
#include "files/dateihilfen.h"
#include "files/md5.h"
#include "platform/attributebits.h"
#include "platform/fileattributes.h"
#include "support/envguard.h"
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
    void fehlerBehaeltAlteZeilen_data();
    void fehlerBehaeltAlteZeilen();
    void hauptroutineFragtVorDemErsetzen_data();
    void hauptroutineFragtVorDemErsetzen();
    void mitHash();
    void mitHashdatei();
    void unbenannterDatentraegerWirdGetauft_data();
    void unbenannterDatentraegerWirdGetauft();
    void befehleDesMenues_data();
    void befehleDesMenues();
    void feste_Bereiche();
    void versteckteDateien_data();
    void versteckteDateien();
    void ohneAnwenderKeineFrage();
    void ohneMediumBleibtAllesStehen();
    void ohneSchlagwortfaehigkeit_data();
    void ohneSchlagwortfaehigkeit();
    void erneutAufnehmen_data();
    void erneutAufnehmen();
    void aktualisieren_data();
    void aktualisieren();
    void datentraegerEntfernen_data();
    void datentraegerEntfernen();

private:
    void datei(const QString& windowsPfad, const QByteArray& inhalt = "x") {
        umgebung_->drives().writeFile(windowsPfad, inhalt);
    }
    void zeile(const QString& datentraeger, const QString& ordner, const QString& name,
               TListe liste = TListe::Hauptliste) {
        TDateizeile z;
        z.Name = name;
        z.Datentraeger = datentraeger;
        z.Ordner = ordner;
        QVERIFY(katalog_->DateizeileSchreiben(liste, z).ok());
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
    // E: named USB_1, and the share \\\\nas\\Daten on S:.
    void laufwerkEUndFreigabe() {
        TestDrives& d = umgebung_->drives();
        d.add(u'E', QStringLiteral("USB_1"));
        // The share's folder counts as mounted.
        d.addEntry(QStringLiteral("\\\\nas\\Daten=") + d.add(u'S') +
                   QStringLiteral("|||netz|ordner"));
        d.apply();
    }
    void antworten(const QStringList& antworten) {
        using Answer = platform::DialogPort::Answer;
        for (const QString& a : antworten)
            umgebung_->dialog().answer(a == QLatin1String("Ja")     ? Answer::Yes
                                       : a == QLatin1String("Nein") ? Answer::No
                                                                    : Answer::Cancel);
    }
    // The fixture drive has no label; the name the intake is given.
    const QString kVolume = QStringLiteral("Fotoplatte");

    // A Windows computer name is upper case; the rows keep it as it is.
    EnvGuard rechner_{"COMPUTERNAME", QStringLiteral("PRUEFSTAND")};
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
    QCOMPARE(werte(QStringLiteral("SELECT DISTINCT Rechner FROM Files")),
             QStringList{QStringLiteral(" PRUEFSTAND ")});
    const QString adatum = DateTimeToIso(aufnahme.ADatum);
    QCOMPARE(werte(QStringLiteral("SELECT Datenträger, Ordner, Art, Aufnahmedatum FROM Disks")),
             QStringList{vol + QStringLiteral("| T:\\Fotos|T|") + adatum});
    // The history keeps volume and folder as the intake was given them.
    QCOMPARE(werte(QStringLiteral("SELECT * FROM DiskHist")),
             QStringList{kVolume + QStringLiteral("|T:\\Fotos|") + adatum +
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

void TstAufnahme::fehlerBehaeltAlteZeilen_data() {
    QTest::addColumn<QString>("ausloeser");
    QTest::addColumn<int>("geschrieben"); // -1: depends on the listing's order
    // An insert that fails, and the stop button pressed while the first new
    // row goes in: that file is finished, the other one not.
    QTest::newRow("Einfügen scheitert")
        << QStringLiteral("BEFORE INSERT ON Files WHEN trim(NEW.Name) = 'b.txt' BEGIN SELECT "
                          "RAISE(ABORT, 'kaputt'); END")
        << -1;
    QTest::newRow("Stopp") << QStringLiteral("AFTER INSERT ON Files BEGIN SELECT stopp(); END")
                           << 1;
}

void TstAufnahme::fehlerBehaeltAlteZeilen() {
    QFETCH(QString, ausloeser);
    QFETCH(int, geschrieben);
    datei(QStringLiteral("T:\\Fotos\\a.txt"));
    datei(QStringLiteral("T:\\Fotos\\b.txt"));
    const QString vol = kVolume;
    zeile(vol, QStringLiteral("T:\\Fotos\\"), QStringLiteral("alt"));
    TEngineState& state = umgebung_->state();
    QVERIFY(katalog_->Base()
                .funktionRegistrieren(QStringLiteral("stopp"), 0,
                                      [&state](const QList<QVariant>&) -> SqlErgebnis<QVariant> {
                                          state.StopFlag = true;
                                          return QVariant();
                                      })
                .ok());
    QVERIFY(katalog_->ZExecute(QStringLiteral("CREATE TRIGGER kaputt ") + ausloeser).ok());
    // The catalog trusts no schema to call a function with an effect; this
    // trigger is the test's own.
    QVERIFY(katalog_->ZExecute(QStringLiteral("PRAGMA trusted_schema = ON")).ok());
    katalog_->setModifiedFlag(false);

    TAufnahme aufnahme(state, *katalog_);
    QVERIFY(!aufnahme.AufnehmenSub(QStringLiteral("T:\\Fotos"), kVolume, {}));
    if (geschrieben >= 0)
        QCOMPARE(aufnahme.Recordzaehler, geschrieben);
    QCOMPARE(werte(QStringLiteral("SELECT trim(Ordner), trim(Name) FROM Files")),
             QStringList{QStringLiteral("T:\\Fotos\\|alt")});
    QVERIFY(werte(QStringLiteral("SELECT * FROM Disks")).isEmpty());
    QVERIFY(werte(QStringLiteral("SELECT * FROM DiskHist")).isEmpty());
    QVERIFY(!katalog_->ModifiedFlag());
}

void TstAufnahme::hauptroutineFragtVorDemErsetzen_data() {
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<bool>("einzelOrdner");
    QTest::addColumn<bool>("nebenliste");
    QTest::addColumn<QStringList>("alt"); // volume|folder|name
    QTest::addColumn<QString>("frage");   // empty: none
    QTest::addColumn<bool>("ja");
    QTest::addColumn<QStringList>("danach");

    const QStringList alt{
        QStringLiteral("USB_1|E:\\Fotos\\|alt"), QStringLiteral("USB_1|E:\\Fotos\\Unter\\|altu"),
        QStringLiteral("USB_1|E:\\Fotos2\\|alt2"), QStringLiteral("USB_1|E:\\Anderes\\|altx"),
        QStringLiteral("USBX1|E:\\Fotos\\|fremd")};
    const auto ohne = [&alt](const QStringList& weg, const QStringList& neu) {
        QStringList l = alt;
        for (const QString& w : weg)
            l.removeAll(w);
        l += neu;
        l.sort();
        return l;
    };
    const auto kopf = [](const QString& vol, const QString& liste) {
        return QStringLiteral("Es ist bereits ein Datenträger mit dem Namen\r\n\"") + vol +
               QStringLiteral("\" in der ") + liste + QStringLiteral(" vermerkt. \r\n\r\n");
    };
    const auto ganzerDatentraeger = [&](const QString& liste) {
        return kopf(QStringLiteral("USB_1"), liste) +
               QStringLiteral("Dennoch aufnehmen? Dann werden alle früheren\r\nEinträge von "
                              "Dateien dieses Datenträgers aus\r\nder ") +
               liste + QStringLiteral(" entfernt.");
    };
    const QString ordnerSatz = QStringLiteral("Wenn Sie die Aufnahme fortsetzen, werden alle\r\n"
                                              "Einträge zu Dateien im vorgewählten Ordner\r\n\r\n"
                                              "    \"E:\\Fotos\"\r\n\r\n");
    const QString haupt = QStringLiteral("Hauptliste");
    const QStringList neuAlle{QStringLiteral("USB_1|E:\\Anderes\\|x.jpg"),
                              QStringLiteral("USB_1|E:\\Foto\\|e.jpg"),
                              QStringLiteral("USB_1|E:\\Fotos\\Unter\\|tief.jpg"),
                              QStringLiteral("USB_1|E:\\Fotos\\|neu.jpg")};
    const QStringList allesNeu = [&] {
        QStringList l = neuAlle;
        l << QStringLiteral("USBX1|E:\\Fotos\\|fremd");
        l.sort();
        return l;
    }();

    QTest::newRow("Wurzel: ganzer Datenträger") << QStringLiteral("E:\\") << false << false << alt
                                                << ganzerDatentraeger(haupt) << true << allesNeu;
    QTest::newRow("Wurzel: Nein ändert nichts")
        << QStringLiteral("E:\\") << false << false << alt << ganzerDatentraeger(haupt) << false
        << ohne({}, {});
    QTest::newRow("Nebenliste") << QStringLiteral("E:\\") << false << true << alt
                                << ganzerDatentraeger(QStringLiteral("Nebenliste")) << true
                                << allesNeu;
    QTest::newRow("Ordner mit Unterordnern")
        << QStringLiteral("E:\\Fotos") << false << false << alt
        << kopf(QStringLiteral("USB_1"), haupt) + ordnerSatz +
               QStringLiteral("und in seinen Unterordnern ersetzt.\r\n\r\nDennoch aufnehmen?")
        << true
        << ohne({QStringLiteral("USB_1|E:\\Fotos\\|alt"),
                 QStringLiteral("USB_1|E:\\Fotos\\Unter\\|altu")},
                {QStringLiteral("USB_1|E:\\Fotos\\|neu.jpg"),
                 QStringLiteral("USB_1|E:\\Fotos\\Unter\\|tief.jpg")});
    QTest::newRow("einzelner Ordner") << QStringLiteral("E:\\Fotos") << true << false << alt
                                      << kopf(QStringLiteral("USB_1"), haupt) + ordnerSatz +
                                             QStringLiteral("ersetzt. Dennoch aufnehmen?")
                                      << true
                                      << ohne({QStringLiteral("USB_1|E:\\Fotos\\|alt")},
                                              {QStringLiteral("USB_1|E:\\Fotos\\|neu.jpg")});
    // E:\Fotos\ begins with the letters of E:\Foto, but is not below it.
    QTest::newRow("Ordner noch nicht im Katalog")
        << QStringLiteral("E:\\Foto") << false << false << alt << QString() << true
        << ohne({}, {QStringLiteral("USB_1|E:\\Foto\\|e.jpg")});
    QTest::newRow("Datenträger noch nicht im Katalog")
        << QStringLiteral("E:\\Foto") << false << false
        << QStringList{QStringLiteral("USBX1|E:\\Foto\\|fremd")} << QString() << true
        << QStringList{QStringLiteral("USBX1|E:\\Foto\\|fremd"),
                       QStringLiteral("USB_1|E:\\Foto\\|e.jpg")};
    QTest::newRow("Freigabe")
        << QStringLiteral("\\\\nas\\Daten\\Fotos") << false << false
        << QStringList{QStringLiteral("\\\\nas\\Daten|\\\\nas\\Daten\\Fotos\\|alt"),
                       QStringLiteral("\\\\nas\\Daten|\\\\nas\\Daten\\Fotos2\\|alt2")}
        << kopf(QStringLiteral("\\\\nas\\Daten"), haupt) +
               QStringLiteral("Dennoch aufnehmen? Dann werden alle früheren\r\nEinträge von "
                              "Dateien in diesem Ordner vor\r\ndem Aufnehmen aus der Hauptliste "
                              "entfernt.")
        << true
        << QStringList{QStringLiteral("\\\\nas\\Daten|\\Fotos2\\|alt2"),
                       QStringLiteral("\\\\nas\\Daten|\\Fotos\\|neu.jpg")};
}

void TstAufnahme::hauptroutineFragtVorDemErsetzen() {
    QFETCH(QString, ordner);
    QFETCH(bool, einzelOrdner);
    QFETCH(bool, nebenliste);
    QFETCH(QStringList, alt);
    QFETCH(QString, frage);
    QFETCH(bool, ja);
    QFETCH(QStringList, danach);
    laufwerkEUndFreigabe();
    for (const char* f : {"E:\\Fotos\\neu.jpg", "E:\\Fotos\\Unter\\tief.jpg", "E:\\Foto\\e.jpg",
                          "E:\\Anderes\\x.jpg", "S:\\Fotos\\neu.jpg"})
        datei(QString::fromUtf8(f));
    const TListe liste = nebenliste ? TListe::Nebenliste : TListe::Hauptliste;
    for (const QString& a : alt) {
        const QStringList teile = a.split(u'|');
        zeile(teile[0], teile[1], teile[2], liste);
    }
    umgebung_->state().Einstellungen.EinzelOrdnerOption = einzelOrdner;
    if (!frage.isEmpty())
        umgebung_->dialog().answer(ja ? platform::DialogPort::Answer::Yes
                                      : platform::DialogPort::Answer::No);

    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    TAufnahmeOptionen optionen;
    optionen.liste = liste;
    QCOMPARE(aufnahme.AufnahmeHauptroutine(ordner, optionen), ja);
    QCOMPARE(umgebung_->dialog().texts(), frage.isEmpty() ? QStringList() : QStringList{frage});
    const QString tabelle = Tabellenname(liste);
    QCOMPARE(
        werte(QStringLiteral("SELECT trim(Datenträger), trim(Ordner), trim(Name) FROM ") + tabelle),
        danach);
    const QString andere = Tabellenname(nebenliste ? TListe::Hauptliste : TListe::Nebenliste);
    QVERIFY(werte(QStringLiteral("SELECT * FROM ") + andere).isEmpty());
    const QString disks = nebenliste ? QStringLiteral("ZDisks") : QStringLiteral("Disks");
    QCOMPARE(werte(QStringLiteral("SELECT count(*) FROM ") + disks),
             QStringList{ja ? QStringLiteral("1") : QStringLiteral("0")});
    QCOMPARE(werte(QStringLiteral("SELECT count(*) FROM DiskHist")),
             QStringList{ja ? QStringLiteral("1") : QStringLiteral("0")});
    QVERIFY(umgebung_->state().BeendbarFlag);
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

void TstAufnahme::unbenannterDatentraegerWirdGetauft_data() {
    QTest::addColumn<QStringList>("eingaben"); // an empty list entry: cancelled
    QTest::addColumn<QString>("name");         // empty: no name given
    QTest::newRow("ein Zeichen") << QStringList{QStringLiteral("X")} << QStringLiteral("X");
    QTest::newRow("leer, dann elf Zeichen")
        << QStringList{QStringLiteral(""), QStringLiteral("ABCDEFGHIJK")}
        << QStringLiteral("ABCDEFGHIJK");
    QTest::newRow("zwölf Zeichen, dann abgebrochen")
        << QStringList{QStringLiteral("ABCDEFGHIJKL"), QString()} << QString();
}

// The fixture drive T: has no name: the intake has the user name it first.
void TstAufnahme::unbenannterDatentraegerWirdGetauft() {
    QFETCH(QStringList, eingaben);
    QFETCH(QString, name);
    datei(QStringLiteral("T:\\Fotos\\a.txt"));
    ScriptedDialogPort& dialog = umgebung_->dialog();
    for (const QString& e : std::as_const(eingaben)) {
        if (e.isNull())
            dialog.answerCancelled();
        else
            dialog.answerText(e);
    }

    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QCOMPARE(aufnahme.Aufnehmen(QStringLiteral("T:\\Fotos"), {}), !name.isEmpty());

    QCOMPARE(dialog.pendingAnswers(), 0);
    QVERIFY(dialog.questions.size() >= 2);
    QCOMPARE(dialog.questions[0].caption, QStringLiteral("Hinweis"));
    QVERIFY(dialog.questions[0].text.endsWith(
        QStringLiteral("Der Name muss aus 1 bis 11 Zeichen bestehen.")));
    QStringList eingabeboxen;
    QStringList vorgaben;
    int eingabefehler = 0;
    for (const ScriptedDialogPort::Question& q : std::as_const(dialog.questions)) {
        if (q.kind == ScriptedDialogPort::Kind::Input) {
            eingabeboxen << q.caption + u'|' + q.text;
            vorgaben << q.given;
        } else if (q.caption == QLatin1String("Eingabefehler")) {
            QCOMPARE(q.text, QStringLiteral("Der Datenträgername muss\r\nzwischen 1 und 11 "
                                            "Zeichen\r\nlang sein"));
            ++eingabefehler;
        }
    }
    QCOMPARE(eingabeboxen.size(), eingaben.size());
    QCOMPARE(eingabefehler, eingaben.size() - 1);
    for (const QString& box : std::as_const(eingabeboxen))
        QCOMPARE(box, QStringLiteral("Datenträger taufen |Name für T:\\"));
    // Offered: date and time digits; after a refused name, that name again.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{11}$")).match(vorgaben[0]).hasMatch(),
             qPrintable(vorgaben[0]));
    for (int i = 1; i < vorgaben.size(); ++i)
        QCOMPARE(vorgaben[i], eingaben[i - 1]);

    QCOMPARE(VolumeNameFunction(umgebung_->state(), QStringLiteral("T:\\Fotos")), name);
    QCOMPARE(umgebung_->state().Log.Meldungen.contains(QStringLiteral(" Aufnehmen fehlgeschlagen")),
             name.isEmpty());
    if (name.isEmpty())
        QVERIFY(werte(QStringLiteral("SELECT * FROM Files")).isEmpty());
    else
        QCOMPARE(werte(QStringLiteral("SELECT trim(Datenträger), trim(Name) FROM Files")),
                 QStringList{name + QStringLiteral("|a.txt")});
}

void TstAufnahme::befehleDesMenues_data() {
    QTest::addColumn<TAufnahmebefehl>("befehl");
    QTest::addColumn<QString>("gewaehlt"); // null: the folder dialog is cancelled
    QTest::addColumn<bool>("hashdatei");
    QTest::addColumn<QString>("liste");
    QTest::addColumn<QString>("hash");
    const QString md5 = MD5Text("Sicherhof");
    const QString ausDatei(32, u'D');
    const QString fotos = QStringLiteral("E:\\Fotos");
    QTest::newRow("Aufnehmen") << TAufnahmebefehl::Aufnehmen << fotos << true
                               << QStringLiteral("Files") << QString();
    QTest::newRow("Mit Hash") << TAufnahmebefehl::MitHash << fotos << false
                              << QStringLiteral("Files") << md5;
    // The hash file, when there is one, stands in for reading every file.
    QTest::newRow("Mit Hash und Hashdatei")
        << TAufnahmebefehl::MitHash << fotos << true << QStringLiteral("Files") << ausDatei;
    QTest::newRow("Mit Hashdatei")
        << TAufnahmebefehl::MitHashdatei << fotos << true << QStringLiteral("Files") << ausDatei;
    QTest::newRow("In Nebenliste")
        << TAufnahmebefehl::InNebenliste << fotos << true << QStringLiteral("ZFiles") << QString();
    // A file chosen stands for its folder.
    QTest::newRow("Datei gewählt")
        << TAufnahmebefehl::Aufnehmen << QStringLiteral("E:\\Fotos\\a.jpg") << false
        << QStringLiteral("Files") << QString();
    QTest::newRow("abgebrochen") << TAufnahmebefehl::Aufnehmen << QString() << false << QString()
                                 << QString();
}

void TstAufnahme::befehleDesMenues() {
    QFETCH(TAufnahmebefehl, befehl);
    QFETCH(QString, gewaehlt);
    QFETCH(bool, hashdatei);
    QFETCH(QString, liste);
    QFETCH(QString, hash);
    umgebung_->drives().add(u'E', QStringLiteral("FOTOS"));
    umgebung_->drives().apply();
    datei(QStringLiteral("E:\\Fotos\\a.jpg"), "Sicherhof");
    if (hashdatei)
        datei(QStringLiteral("E:\\Fotos\\SiHofChecksums.md5"),
              QString(32, u'd').toLatin1() + " *a.jpg\r\n");
    auto& e = umgebung_->state().Einstellungen;
    e.UseHash = false;
    e.UseHashFile = false;
    e.Aufnahmeordner = QStringLiteral("E:\\");
    if (gewaehlt.isNull())
        umgebung_->dialog().answerCancelled();
    else
        umgebung_->dialog().answerText(gewaehlt);

    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QCOMPARE(aufnahme.AufnehmenButtonClick(befehl), !liste.isEmpty());

    const QList<ScriptedDialogPort::Question>& fragen = umgebung_->dialog().questions;
    QCOMPARE(fragen[0].caption, QStringLiteral("Aufnahmeordner wählen"));
    QCOMPARE(fragen[0].given, QStringLiteral("E:\\"));
    QVERIFY(!e.UseHash && !e.UseHashFile);
    QVERIFY(umgebung_->state().BeendbarFlag);
    if (liste.isEmpty()) {
        QCOMPARE(umgebung_->dialog().texts().last(), QStringLiteral("Aufnahme abgebrochen"));
        QVERIFY(werte(QStringLiteral("SELECT * FROM Files")).isEmpty());
        QCOMPARE(e.Aufnahmeordner, QStringLiteral("E:\\"));
        return;
    }
    QCOMPARE(e.Aufnahmeordner,
             gewaehlt.endsWith(QLatin1String(".jpg")) ? QStringLiteral("E:\\Fotos\\") : gewaehlt);
    const QString andere =
        liste == QLatin1String("Files") ? QStringLiteral("ZFiles") : QStringLiteral("Files");
    QCOMPARE(werte(QStringLiteral("SELECT trim(Ordner), Hash FROM ") + liste +
                   QStringLiteral(" WHERE trim(Name) = 'a.jpg'")),
             QStringList{QStringLiteral("E:\\Fotos\\|") + hash});
    QVERIFY(werte(QStringLiteral("SELECT * FROM ") + andere).isEmpty());
    const QString disks =
        liste == QLatin1String("Files") ? QStringLiteral("Disks") : QStringLiteral("ZDisks");
    const QString andereDisks =
        liste == QLatin1String("Files") ? QStringLiteral("ZDisks") : QStringLiteral("Disks");
    QCOMPARE(werte(QStringLiteral("SELECT trim(Datenträger), trim(Ordner) FROM ") + disks),
             QStringList{QStringLiteral("FOTOS|E:\\Fotos")});
    QVERIFY(werte(QStringLiteral("SELECT * FROM ") + andereDisks).isEmpty());
    QCOMPARE(werte(QStringLiteral("SELECT count(*) FROM DiskHist")), QStringList{"1"});
}

void TstAufnahme::feste_Bereiche() {
    umgebung_->drives().add(u'E', QStringLiteral("ARBEIT"));
    umgebung_->drives().apply();
    datei(QStringLiteral("E:\\Arbeit\\brief.txt"));
    auto& e = umgebung_->state().Einstellungen;
    e.ArbeitsOrdnerName = QStringLiteral("E:\\Arbeit\\");
    e.TestOrdnerName = QStringLiteral("E:\\Test\\");
    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QVERIFY(aufnahme.BereichVerfuegbar(TAufnahmebereich::Arbeitsbereich));
    QVERIFY(!aufnahme.BereichVerfuegbar(TAufnahmebereich::Testbereich));

    QVERIFY(!aufnahme.BereichAufnehmen(TAufnahmebereich::Testbereich));
    QCOMPARE(umgebung_->dialog().texts(),
             QStringList{QStringLiteral("Der Ordner \"E:\\Test\\\" ist nicht vorhanden.")});
    QVERIFY(aufnahme.BereichAufnehmen(TAufnahmebereich::Arbeitsbereich));
    QCOMPARE(werte(QStringLiteral("SELECT trim(Datenträger), trim(Ordner), trim(Name) FROM Files")),
             QStringList{QStringLiteral("ARBEIT|E:\\Arbeit\\|brief.txt")});
}

void TstAufnahme::versteckteDateien_data() {
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<bool>("auslassen");
    QTest::addColumn<QStringList>("namen");
    QTest::addColumn<QString>("art");
    const QStringList alle{QStringLiteral(".versteckt"), QStringLiteral("offen.txt")};
    QTest::newRow("Ordner, mit versteckten")
        << QStringLiteral("E:\\Fotos") << false << alle << QStringLiteral("T");
    QTest::newRow("Ordner, ohne versteckte")
        << QStringLiteral("E:\\Fotos") << true << QStringList{QStringLiteral("offen.txt")}
        << QStringLiteral("TH");
    QTest::newRow("Wurzel, mit versteckten")
        << QStringLiteral("E:\\") << false << alle << QStringLiteral("V");
    QTest::newRow("Wurzel, ohne versteckte")
        << QStringLiteral("E:\\") << true << QStringList{QStringLiteral("offen.txt")}
        << QStringLiteral("VH");
}

void TstAufnahme::versteckteDateien() {
    QFETCH(QString, ordner);
    QFETCH(bool, auslassen);
    QFETCH(QStringList, namen);
    QFETCH(QString, art);
    laufwerkEUndFreigabe();
    datei(QStringLiteral("E:\\Fotos\\.versteckt"));
    datei(QStringLiteral("E:\\Fotos\\offen.txt"));
    umgebung_->state().Einstellungen.SkipHiddenFiles = auslassen;
    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QVERIFY(aufnahme.AufnehmenSub(ordner, QStringLiteral("USB_1"), {}));
    QCOMPARE(werte(QStringLiteral("SELECT trim(Name) FROM Files")), namen);
    QCOMPARE(werte(QStringLiteral("SELECT Art FROM Disks")), QStringList{art});
}

// Unattended nobody can name a volume or agree to replace rows: the intake
// does neither and changes nothing.
void TstAufnahme::ohneAnwenderKeineFrage() {
    laufwerkEUndFreigabe();
    datei(QStringLiteral("T:\\Fotos\\a.txt"));
    datei(QStringLiteral("E:\\Fotos\\b.txt"));
    zeile(QStringLiteral("USB_1"), QStringLiteral("E:\\Alt\\"), QStringLiteral("alt"));
    umgebung_->state().Batchmode = true;
    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QVERIFY(!aufnahme.Aufnehmen(QStringLiteral("T:\\Fotos"), {}));
    QVERIFY(!aufnahme.AufnahmeHauptroutine(QStringLiteral("E:\\"), {}));
    QVERIFY(umgebung_->dialog().questions.isEmpty());
    QCOMPARE(werte(QStringLiteral("SELECT trim(Datenträger), trim(Ordner), trim(Name) FROM Files")),
             QStringList{QStringLiteral("USB_1|E:\\Alt\\|alt")});
    QCOMPARE(VolumeNameFunction(umgebung_->state(), QStringLiteral("T:\\")), QString());
}

// A stick's drive without the stick: its empty mount folder is not the
// stick, and its rows stay.
void TstAufnahme::ohneMediumBleibtAllesStehen() {
    umgebung_->drives().add(u'F', QStringLiteral("STICK"), {}, QStringLiteral("wechselbar"));
    umgebung_->drives().apply();
    zeile(QStringLiteral("STICK"), QStringLiteral("F:\\Alt\\"), QStringLiteral("alt"));
    TAufnahmeOptionen optionen;
    optionen.total = true;
    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QVERIFY(!aufnahme.Aufnehmen(QStringLiteral("F:\\"), optionen));
    QCOMPARE(umgebung_->dialog().texts(),
             QStringList{QStringLiteral("Aufnehmen: Ordner F:\\ ist nicht online")});
    QCOMPARE(werte(QStringLiteral("SELECT trim(Datenträger), trim(Ordner), trim(Name) FROM Files")),
             QStringList{QStringLiteral("STICK|F:\\Alt\\|alt")});
    QVERIFY(werte(QStringLiteral("SELECT * FROM Disks")).isEmpty());
    QVERIFY(umgebung_->state().Log.Meldungen.contains(QStringLiteral(" Aufnehmen fehlgeschlagen")));
}

void TstAufnahme::ohneSchlagwortfaehigkeit_data() {
    QTest::addColumn<bool>("ja");
    QTest::newRow("Ja") << true;
    QTest::newRow("Nein") << false;
}

// A volume that cannot keep keywords is taken in only when the user agrees.
void TstAufnahme::ohneSchlagwortfaehigkeit() {
    QFETCH(bool, ja);
    umgebung_->drives().add(u'F', QStringLiteral("FAT"), QStringLiteral("FAT32"));
    umgebung_->drives().apply();
    datei(QStringLiteral("F:\\Fotos\\a.jpg"));
    umgebung_->dialog().answer(ja ? platform::DialogPort::Answer::Yes
                                  : platform::DialogPort::Answer::No);
    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QCOMPARE(aufnahme.Aufnehmen(QStringLiteral("F:\\Fotos"), {}), ja);
    QCOMPARE(umgebung_->dialog().texts(),
             QStringList{QStringLiteral("Datenträger F:\\Fotos ist nicht mit NTFS formatiert.\r\n"
                                        "Deswegen kann er keine Schlagwörter speichern.\r\n\r\n"
                                        "Dennoch aufnehmen?")});
    QCOMPARE(werte(QStringLiteral("SELECT trim(Name) FROM Files")),
             ja ? QStringList{QStringLiteral("a.jpg")} : QStringList());
}

void TstAufnahme::erneutAufnehmen_data() {
    QTest::addColumn<QString>("datentraeger");
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("antwort"); // Ja, Nein, Abbrechen; empty: no question
    QTest::addColumn<QString>("meldung");
    QTest::addColumn<QStringList>("danach");
    const QStringList alt{QStringLiteral("USB_1|E:\\Fotos\\|alt"),
                          QStringLiteral("\\\\nas\\Daten|\\Fotos\\|altn")};
    const QString frageE = QStringLiteral("Soll E:\\Fotos\\\r\nerneut aufgenommen werden?");
    QTest::newRow("Ja") << QStringLiteral(" USB_1 ") << QStringLiteral(" E:\\Fotos\\ ")
                        << QStringLiteral("Ja") << frageE
                        << QStringList{alt[1], QStringLiteral("USB_1|E:\\Fotos\\|neu.jpg")};
    QTest::newRow("Nein") << QStringLiteral(" USB_1 ") << QStringLiteral(" E:\\Fotos\\ ")
                          << QStringLiteral("Nein") << frageE << alt;
    QTest::newRow("Abbrechen") << QStringLiteral(" USB_1 ") << QStringLiteral(" E:\\Fotos\\ ")
                               << QStringLiteral("Abbrechen") << frageE << alt;
    // A share's rows keep the folder below the share root.
    QTest::newRow("Freigabe") << QStringLiteral(" \\\\nas\\Daten ") << QStringLiteral(" \\Fotos\\ ")
                              << QStringLiteral("Ja")
                              << QStringLiteral(
                                     "Soll \\\\nas\\Daten\\Fotos\\\r\nerneut aufgenommen werden?")
                              << QStringList{alt[0],
                                             QStringLiteral("\\\\nas\\Daten|\\Fotos\\|neu.jpg")};
    QTest::newRow("ohne Ordner") << QStringLiteral(" USB_1 ") << QString() << QString()
                                 << QStringLiteral("Feld 'Ordner' nicht gefunden") << alt;
}

void TstAufnahme::erneutAufnehmen() {
    QFETCH(QString, datentraeger);
    QFETCH(QString, ordner);
    QFETCH(QString, antwort);
    QFETCH(QString, meldung);
    QFETCH(QStringList, danach);
    laufwerkEUndFreigabe();
    datei(QStringLiteral("E:\\Fotos\\neu.jpg"));
    datei(QStringLiteral("S:\\Fotos\\neu.jpg"));
    zeile(QStringLiteral("USB_1"), QStringLiteral("E:\\Fotos\\"), QStringLiteral("alt"));
    zeile(QStringLiteral("\\\\nas\\Daten"), QStringLiteral("\\Fotos\\"), QStringLiteral("altn"));
    if (!antwort.isEmpty())
        antworten({antwort});
    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QCOMPARE(aufnahme.ErneutAufnehmen(datentraeger, ordner), antwort == QLatin1String("Ja"));
    QCOMPARE(umgebung_->dialog().texts(), QStringList{meldung});
    QStringList erwartet = danach;
    erwartet.sort();
    QCOMPARE(werte(QStringLiteral("SELECT trim(Datenträger), trim(Ordner), trim(Name) FROM Files")),
             erwartet);
}

void TstAufnahme::aktualisieren_data() {
    QTest::addColumn<QStringList>("antwortliste"); // Ja, Nein, Abbrechen
    QTest::addColumn<int>("aufgenommen");
    QTest::addColumn<QStringList>("neu");
    QTest::newRow("Ja, Nein, Ja") << QStringList{QStringLiteral("Ja"), QStringLiteral("Nein"),
                                                 QStringLiteral("Ja")}
                                  << 2
                                  << QStringList{QStringLiteral("E:\\Fotos\\|a.jpg"),
                                                 QStringLiteral("\\Fotos\\|c.jpg")};
    QTest::newRow("Abbrechen beendet die Reihe")
        << QStringList{QStringLiteral("Nein"), QStringLiteral("Abbrechen")} << 0 << QStringList();
}

void TstAufnahme::aktualisieren() {
    QFETCH(QStringList, antwortliste);
    QFETCH(int, aufgenommen);
    QFETCH(QStringList, neu);
    umgebung_->drives().add(u'F', QStringLiteral("ANDERS"));
    laufwerkEUndFreigabe();
    datei(QStringLiteral("E:\\Fotos\\a.jpg"));
    datei(QStringLiteral("E:\\Musik\\b.mp3"));
    datei(QStringLiteral("F:\\Alt\\x.txt"));
    datei(QStringLiteral("S:\\Fotos\\c.jpg"));
    for (const char* z : {"' USB_1 ', ' E:\\Fotos'", "' USB_1 ', ' E:\\Musik'",
                          "' WEG ', ' F:\\Alt'", "' \\\\nas\\Daten ', ' \\Fotos'"})
        QVERIFY(katalog_
                    ->ZExecute(QStringLiteral("INSERT INTO Disks VALUES (%1, 0, 0, 0, 'T', "
                                              "'2020-01-01 00:00:00')")
                                   .arg(QString::fromUtf8(z)))
                    .ok());
    antworten(antwortliste);

    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    QCOMPARE(aufnahme.Aktualisieren(), aufgenommen);
    // F: holds another medium than the catalogued one: not offered.
    const QStringList fragen{QStringLiteral("Soll E:\\Fotos\r\naktualisiert werden?"),
                             QStringLiteral("Soll E:\\Musik\r\naktualisiert werden?"),
                             QStringLiteral("Soll \\\\nas\\Daten\\Fotos\r\naktualisiert werden?")};
    QCOMPARE(umgebung_->dialog().texts(), fragen.mid(0, antwortliste.size()));
    QCOMPARE(werte(QStringLiteral("SELECT trim(Ordner), trim(Name) FROM Files")), neu);
    QCOMPARE(umgebung_->state().Statuszeile(), QStringLiteral("Bereit"));
}

void TstAufnahme::datentraegerEntfernen_data() {
    QTest::addColumn<bool>("nebenliste");
    QTest::addColumn<bool>("ja");
    QTest::addColumn<bool>("kaputt");
    QTest::addColumn<QStringList>("danach");
    // The volume name holds ' and _ : only its own rows go, never those of
    // O'BrienX1, which a like pattern would take as well.
    const QStringList alle{QStringLiteral("Disks|O'BrienX1"), QStringLiteral("Disks|O'Brien_1"),
                           QStringLiteral("Files|O'BrienX1"), QStringLiteral("Files|O'Brien_1"),
                           QStringLiteral("Files|O'Brien_1"), QStringLiteral("ZDisks|O'Brien_1"),
                           QStringLiteral("ZFiles|O'Brien_1")};
    const auto ohne = [&alle](const QString& tabelle) {
        QStringList l = alle;
        l.removeAll(tabelle + QStringLiteral("|O'Brien_1"));
        return l;
    };
    QTest::newRow("Hauptliste") << false << true << false
                                << QStringList{QStringLiteral("Disks|O'BrienX1"),
                                               QStringLiteral("Files|O'BrienX1"),
                                               QStringLiteral("ZDisks|O'Brien_1"),
                                               QStringLiteral("ZFiles|O'Brien_1")};
    QTest::newRow("Nebenliste") << true << true << false << [&] {
        QStringList l = ohne(QStringLiteral("ZFiles"));
        l.removeAll(QStringLiteral("ZDisks|O'Brien_1"));
        return l;
    }();
    QTest::newRow("Nein") << false << false << false << alle;
    QTest::newRow("Löschen scheitert") << false << true << true << alle;
}

void TstAufnahme::datentraegerEntfernen() {
    QFETCH(bool, nebenliste);
    QFETCH(bool, ja);
    QFETCH(bool, kaputt);
    QFETCH(QStringList, danach);
    const QString vol = QStringLiteral("O'Brien_1");
    zeile(vol, QStringLiteral("E:\\"), QStringLiteral("a"));
    zeile(vol, QStringLiteral("E:\\Unter\\"), QStringLiteral("b"));
    zeile(QStringLiteral("O'BrienX1"), QStringLiteral("E:\\"), QStringLiteral("c"));
    zeile(vol, QStringLiteral("E:\\"), QStringLiteral("z"), TListe::Nebenliste);
    for (const char* z : {"INSERT INTO Disks VALUES (' O''Brien_1 ', ' E:\\', 0, 0, 0, 'V', '')",
                          "INSERT INTO Disks VALUES (' O''BrienX1 ', ' E:\\', 0, 0, 0, 'V', '')",
                          "INSERT INTO ZDisks VALUES (' O''Brien_1 ', ' E:\\', 0, 0, 0, 'V', '')"})
        QVERIFY(katalog_->ZExecute(QString::fromUtf8(z)).ok());
    if (kaputt)
        QVERIFY(katalog_
                    ->ZExecute(QStringLiteral("CREATE TRIGGER kaputt BEFORE DELETE ON Disks BEGIN "
                                              "SELECT RAISE(ABORT, 'kaputt'); END"))
                    .ok());
    katalog_->setModifiedFlag(false);
    umgebung_->dialog().answer(ja ? platform::DialogPort::Answer::Yes
                                  : platform::DialogPort::Answer::No);

    TAufnahme aufnahme(umgebung_->state(), *katalog_);
    const TListe liste = nebenliste ? TListe::Nebenliste : TListe::Hauptliste;
    QCOMPARE(aufnahme.EntfernenRoutineSub(liste, QStringLiteral(" O'Brien_1 ")), ja && !kaputt);
    const QStringList texte = umgebung_->dialog().texts();
    QCOMPARE(texte.value(0),
             QStringLiteral("Wirklich alle Einträge zu\r\n\r\n\"O'Brien_1\"\r\n\r\nund zu "
                            "den dort gespeicherten Dateien\r\naus der ") +
                 (nebenliste ? QStringLiteral("Nebenliste") : QStringLiteral("Hauptliste")) +
                 QStringLiteral(" löschen?"));
    QCOMPARE(texte.size(), kaputt ? 2 : 1);
    QCOMPARE(werte(QStringLiteral(
                 "SELECT 'Files', trim(Datenträger) FROM Files UNION ALL SELECT 'ZFiles', "
                 "trim(Datenträger) FROM ZFiles UNION ALL SELECT 'Disks', trim(Datenträger) FROM "
                 "Disks UNION ALL SELECT 'ZDisks', trim(Datenträger) FROM ZDisks")),
             danach);
    QCOMPARE(katalog_->ModifiedFlag(), ja && !kaputt);
    if (ja && !kaputt)
        QCOMPARE(katalog_->AnzahlDatensaetze, qint64(nebenliste ? 3 : 1));

    umgebung_->dialog().questions.clear();
    QVERIFY(!aufnahme.EntfernenRoutineSub(liste, QStringLiteral("  ")));
    QCOMPARE(umgebung_->dialog().texts(),
             QStringList{QStringLiteral("Es ist kein Datenträger ausgewählt")});
}

QTEST_GUILESS_MAIN(TstAufnahme)
#include "tst_aufnahme.moc"
