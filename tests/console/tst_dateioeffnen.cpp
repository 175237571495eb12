#include "console/dateioeffnen.h"
#include "console/konsole.h"
#include "core/inidatei.h"
#include "support/oeffnerattrappe.h"
#include "support/piepzaehler.h"
#include "support/testkatalog.h"

#include <QFile>
#include <QtTest>

#include <memory>

using Answer = platform::DialogPort::Answer;

class TstDateiOeffnen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void ausfuehrbareDateien_data();
    void ausfuehrbareDateien();
    void nachnameEinmalZulassen();
    void zulassenAbgelehnt();
    void zeilenpfad_data();
    void zeilenpfad();
    void nichtOnline();
    void misslungenErweitertNichts();
    void vordergrundWarten_data();
    void vordergrundWarten();

private:
    QString datei(const QString& name, bool ausfuehrbar = false);
    std::unique_ptr<Piepzaehler> piep_;
    std::unique_ptr<TestUmgebung> umgebung_;
    std::unique_ptr<TKatalog> katalog_;
    TOeffnerAttrappe oeffner_;
};

void TstDateiOeffnen::init() {
    umgebung_ = std::make_unique<TestUmgebung>();
    katalog_ = testkatalog(*umgebung_);
    QVERIFY(katalog_);
    umgebung_->state().VolumesListe = {QStringLiteral("DATEN=t:\\")};
    TEinstellungen& e = umgebung_->state().Einstellungen;
    e.ExecutablesOption = false;
    e.NachnamenErgaenzung.clear();
    e.Nachnamen = QStringLiteral(".txt .doc .exe ");
    oeffner_ = TOeffnerAttrappe();
    piep_ = std::make_unique<Piepzaehler>();
}

void TstDateiOeffnen::cleanup() {
    piep_.reset();
    katalog_.reset();
    umgebung_.reset();
}

QString TstDateiOeffnen::datei(const QString& name, bool ausfuehrbar) {
    const QString pfad = QStringLiteral("T:\\Daten\\") + name;
    const QString host = umgebung_->drives().writeFile(pfad, "Inhalt");
    if (ausfuehrbar)
        QFile::setPermissions(host, QFile::permissions(host) | QFile::ExeUser | QFile::ExeOwner);
    return pfad;
}

void TstDateiOeffnen::ausfuehrbareDateien_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ausfuehrbit");
    QTest::addColumn<QString>("nachname");

    // .exe is even among the allowed extensions: the refusal comes first.
    QTest::newRow("exe") << QStringLiteral("setup.exe") << false << QStringLiteral(".exe");
    QTest::newRow("grossgeschrieben")
        << QStringLiteral("SETUP.BAT") << false << QStringLiteral(".bat");
    QTest::newRow("skript") << QStringLiteral("start.sh") << false << QStringLiteral(".sh");
    QTest::newRow("starter") << QStringLiteral("Spiel.desktop") << false
                             << QStringLiteral(".desktop");
    QTest::newRow("programmabbild")
        << QStringLiteral("Werkzeug.AppImage") << false << QStringLiteral(".appimage");
    QTest::newRow("ausfuehrbitOhneNachnamen") << QStringLiteral("werkzeug") << true << QString();
    QTest::newRow("ausfuehrbitBeiText")
        << QStringLiteral("notiz.txt") << true << QStringLiteral(".txt");
}

void TstDateiOeffnen::ausfuehrbareDateien() {
    QFETCH(QString, name);
    QFETCH(bool, ausfuehrbit);
    QFETCH(QString, nachname);

    const QString pfad = datei(name, ausfuehrbit);
    TEngineState& s = umgebung_->state();
    QCOMPARE(DateiOeffnen(s, pfad, oeffner_), TOeffnenAusgang::Ausfuehrbar);
    QVERIFY(oeffner_.geoeffnet.isEmpty());
    ScriptedDialogPort& d = umgebung_->dialog();
    QCOMPARE(d.questions.size(), 1);
    QCOMPARE(d.questions.first().caption, QStringLiteral("Sorry..."));
    QVERIFY(d.questions.first().text.startsWith(
        QStringLiteral("Ausführbare Dateien wie solche mit dem\r\nNachnamen \"") + nachname +
        QStringLiteral("\" dürfen im Ausgabe-\r\nfenster nur dann gestartet werden, wenn\r\ndie "
                       "ExecutablesOption eingeschaltet ist.")));

    // With the option the file is opened like any other (its extension
    // asked for when it is not allowed yet).
    s.Einstellungen.ExecutablesOption = true;
    if (!s.Einstellungen.Nachnamen.contains(nachname + u' ', Qt::CaseInsensitive))
        d.answer(Answer::Yes);
    QCOMPARE(DateiOeffnen(s, pfad, oeffner_), TOeffnenAusgang::Geoeffnet);
    QCOMPARE(oeffner_.geoeffnet, QStringList(pfad));
}

void TstDateiOeffnen::nachnameEinmalZulassen() {
    TEngineState& s = umgebung_->state();
    ScriptedDialogPort& d = umgebung_->dialog();
    const QString brief = datei(QStringLiteral("Brief.pdf"));
    d.answer(Answer::Yes);
    QCOMPARE(DateiOeffnen(s, brief, oeffner_), TOeffnenAusgang::Geoeffnet);
    QCOMPARE(d.questions.size(), 1);
    QCOMPARE(d.questions.first().kind, ScriptedDialogPort::Kind::YesNo);
    QCOMPARE(d.questions.first().text,
             QStringLiteral("Dateien mit Nachnamen \".pdf\"\r\nsind zum Öffnen aus der "
                            "Tabelle\r\nheraus noch nicht zugelassen. \r\n\r\nJetzt und künftig "
                            "zulassen?"));
    QCOMPARE(s.Einstellungen.NachnamenErgaenzung, QStringLiteral(".pdf "));
    QCOMPARE(s.Einstellungen.Nachnamen, QStringLiteral(".txt .doc .exe .pdf "));

    // Allowed now: a second file of that kind opens without a question, in
    // any spelling, and the extension is not added twice.
    const QString bericht = datei(QStringLiteral("Bericht.PDF"));
    QCOMPARE(DateiOeffnen(s, bericht, oeffner_), TOeffnenAusgang::Geoeffnet);
    QCOMPARE(d.questions.size(), 1);
    QCOMPARE(oeffner_.geoeffnet, QStringList({brief, bericht}));
    QCOMPARE(s.Einstellungen.NachnamenErgaenzung, QStringLiteral(".pdf "));

    QStringList liste;
    EinstellungenSchreiben(s, liste);
    QVERIFY(liste.contains(QStringLiteral("NachnamenErgänzung=.pdf ")));
}

void TstDateiOeffnen::zulassenAbgelehnt() {
    TEngineState& s = umgebung_->state();
    umgebung_->dialog().answer(Answer::No);
    QCOMPARE(DateiOeffnen(s, datei(QStringLiteral("Bild.jpg")), oeffner_),
             TOeffnenAusgang::NichtZugelassen);
    QVERIFY(oeffner_.geoeffnet.isEmpty());
    QVERIFY(s.Einstellungen.NachnamenErgaenzung.isEmpty());
    QCOMPARE(s.Einstellungen.Nachnamen, QStringLiteral(".txt .doc .exe "));
}

void TstDateiOeffnen::zeilenpfad_data() {
    QTest::addColumn<QString>("datentraeger");
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("pfad");

    QTest::newRow("laufwerk") << QStringLiteral(" Daten ") << QStringLiteral(" T:\\Daten\\ ")
                              << QStringLiteral(" a.txt ") << QStringLiteral("T:\\Daten\\a.txt");
    QTest::newRow("freigabe") << QStringLiteral(" \\\\nas\\foto ") << QStringLiteral(" \\2019\\ ")
                              << QStringLiteral(" Bild.txt ")
                              << QStringLiteral("\\\\nas\\foto\\2019\\Bild.txt");
}

void TstDateiOeffnen::zeilenpfad() {
    QFETCH(QString, datentraeger);
    QFETCH(QString, ordner);
    QFETCH(QString, name);
    QFETCH(QString, pfad);

    QCOMPARE(Zeilenpfad(datentraeger, ordner, name), pfad);

    // The row opens the file that lies there.
    TestDrives& d = umgebung_->drives();
    d.addEntry(QStringLiteral("\\\\nas\\foto=") + d.hostRoot(u'T') + QStringLiteral("/foto"));
    d.apply();
    umgebung_->state().ZielBereitWartezeitMs = 5000;
    d.writeFile(pfad, "Inhalt");
    TKonsolenLogik logik(*katalog_);
    QCOMPARE(ZeileOeffnen(logik, datentraeger, ordner, name, oeffner_), TOeffnenAusgang::Geoeffnet);
    QCOMPARE(oeffner_.geoeffnet, QStringList(pfad));
    QVERIFY(!logik.Beschaeftigt());
    QCOMPARE(logik.Status(), QStringLiteral("Bereit"));
}

void TstDateiOeffnen::nichtOnline() {
    TKonsolenLogik logik(*katalog_);
    QCOMPARE(ZeileOeffnen(logik, QStringLiteral(" Daten "), QStringLiteral(" T:\\Daten\\ "),
                          QStringLiteral(" fehlt.txt "), oeffner_),
             TOeffnenAusgang::NichtOnline);
    QVERIFY(oeffner_.geoeffnet.isEmpty());
    QCOMPARE(piep_->anzahl(), 1);
    QCOMPARE(
        umgebung_->dialog().texts(),
        QStringList(QStringLiteral("Datei \"T:\\Daten\\fehlt.txt\":\r\nDatei ist nicht online.")));
    QVERIFY(!logik.Beschaeftigt());
}

void TstDateiOeffnen::misslungenErweitertNichts() {
    TEngineState& s = umgebung_->state();
    ScriptedDialogPort& d = umgebung_->dialog();
    oeffner_.ergebnis = 31;
    const QString pfad = datei(QStringLiteral("Tabelle.ods"));
    d.answer(Answer::Yes);
    QCOMPARE(DateiOeffnen(s, pfad, oeffner_), TOeffnenAusgang::Misslungen);
    // Once, and once more as the shell would.
    QCOMPARE(oeffner_.geoeffnet.size(), 2);
    QCOMPARE(d.questions.size(), 3);
    QVERIFY(d.questions.at(1).text.endsWith(QStringLiteral("Error Code: 31")));
    QCOMPARE(d.questions.at(2).caption, QStringLiteral("Fehler"));
    QCOMPARE(d.questions.at(2).text, QStringLiteral("Datei \"") + pfad +
                                         QStringLiteral("\"\r\nkonnte nicht geöffnet\r\noder "
                                                        "gestartet werden."));
    QVERIFY(s.Einstellungen.NachnamenErgaenzung.isEmpty());
}

void TstDateiOeffnen::vordergrundWarten_data() {
    QTest::addColumn<QList<std::optional<QString>>>("vordergruende");
    QTest::addColumn<int>("gewartet");

    using V = QList<std::optional<QString>>;
    const std::optional<QString> keiner;
    const auto f = [](const char* s) { return std::optional<QString>(QString::fromLatin1(s)); };
    QTest::newRow("nichtSichtbar") << V{keiner} << 0;
    QTest::newRow("zweiWechsel") << V{f("konsole"), f("konsole"), f("leser"), f("leser"),
                                      f("konsole")}
                                 << 200;
    QTest::newRow("hoechstensZehnSekunden") << V{f("konsole")} << kVordergrundWartezeitMs;
    QTest::newRow("unsichtbarGeworden") << V{f("konsole"), keiner} << 50;
}

void TstDateiOeffnen::vordergrundWarten() {
    QFETCH(QList<std::optional<QString>>, vordergruende);
    QFETCH(int, gewartet);

    oeffner_.vordergruende = vordergruende;
    QCOMPARE(DateiOeffnen(umgebung_->state(), datei(QStringLiteral("a.txt")), oeffner_),
             TOeffnenAusgang::Geoeffnet);
    QCOMPARE(oeffner_.gewartet, gewartet);
}

QTEST_GUILESS_MAIN(TstDateiOeffnen)
#include "tst_dateioeffnen.moc"
