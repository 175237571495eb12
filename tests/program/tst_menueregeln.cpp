#include "core/enginestate.h"
#include "core/inidatei.h"
#include "program/menueregeln.h"
#include "support/logpruefung.h"
#include "support/testumgebung.h"
#include "support/vollerdatentraeger.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

#include <memory>

// What the main window's menus do to the state, without a window.
class TstMenueregeln : public QObject {
    Q_OBJECT

    std::unique_ptr<TestUmgebung> umgebung_;

    static QString sha256(const QString& text) {
        return QString::fromLatin1(
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
    }

private Q_SLOTS:
    void init() { umgebung_ = std::make_unique<TestUmgebung>(); }
    void cleanup() { umgebung_.reset(); }

    // The entry is checked for a line equal to the shutdown line wherever it
    // stands; a click on a checked entry removes every line containing it,
    // on an unchecked one appends it.
    void herunterfahren_data() {
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<bool>("eingetragen");
        QTest::addColumn<QStringList>("nachher");
        const QString z = QStringLiteral("Start T:\\Herunterfahren.bat");
        const QString job = QStringLiteral("T:\\Q\\ > T:\\Z\\");
        QTest::newRow("leer") << QStringList{} << false << QStringList{z};
        QTest::newRow("angehaengt") << QStringList{job, QString()} << false << QStringList{job, z};
        QTest::newRow("erste Zeile") << QStringList{z, job} << true << QStringList{job};
        QTest::newRow("ueberall entfernt")
            << QStringList{z, job, QStringLiteral("; ") + z, z} << true << QStringList{job};
        QTest::newRow("nur enthalten zaehlt nicht")
            << QStringList{QStringLiteral("; ") + z} << false
            << QStringList{QStringLiteral("; ") + z, z};
    }
    void herunterfahren() {
        QFETCH(QStringList, vorher);
        QFETCH(bool, eingetragen);
        QFETCH(QStringList, nachher);
        TEngineState& s = umgebung_->state();
        s.setJobsliste(vorher);
        QCOMPARE(HerunterfahrenEingetragen(s), eingetragen);
        HerunterfahrenUmschalten(s);
        QCOMPARE(s.Jobsliste, nachher);
        QCOMPARE(HerunterfahrenEingetragen(s), !eingetragen);
    }

    // The passwords come from the setting as digests; the default keeps the
    // two known words working. Wrong input leaves the menu locked and may be
    // tried again; once unlocked nobody is asked until "Service" is cleared.
    // What was typed reaches no log.
    void technikerkennwort() {
        TEngineState& s = umgebung_->state();
        ScriptedDialogPort& d = umgebung_->dialog();
        s.Log.TestFlag = true;
        QVERIFY(TechnikerkennwortStimmt(s, QStringLiteral("  wendo ")));
        QVERIFY(TechnikerkennwortStimmt(s, QStringLiteral("mulVan58")));
        QVERIFY(!TechnikerkennwortStimmt(s, QStringLiteral("Wendo")));
        QVERIFY(!TechnikerkennwortStimmt(s, QString()));

        d.answerText(QStringLiteral("geheimXY"));
        QVERIFY(!TechnikermenueFreigeben(s));
        QCOMPARE(d.questions.size(), 2);
        QCOMPARE(d.questions[0].caption,
                 QStringLiteral("Zum Techniker-Menü (für Sicherhof-Servicemitarbeiter)"));
        QCOMPARE(d.questions[0].text, QStringLiteral("Bitte Kennwort eingeben:"));
        QCOMPARE(d.questions[1].caption, QStringLiteral("Fehleingabe"));
        QCOMPARE(d.questions[1].text,
                 QStringLiteral("Kein korrektes Kennwort eingegeben.\r\n\r\nDeswegen konnte das "
                                "Techniker-Menü\r\nleider nicht freigegeben werden."));
        d.answerCancelled();
        QVERIFY(!TechnikermenueFreigeben(s));
        QCOMPARE(d.questions.size(), 3);

        d.answerText(QStringLiteral(" wendo"));
        QVERIFY(TechnikermenueFreigeben(s));
        QVERIFY(TechnikermenueFreigeben(s));
        QCOMPARE(d.questions.size(), 4);
        s.Einstellungen.ServiceFlag = false;
        d.answerText(QStringLiteral("mulVan58"));
        QVERIFY(TechnikermenueFreigeben(s));
        QCOMPARE(d.questions.size(), 5);
        QCOMPARE(d.pendingAnswers(), 0);
        for (const QString& geheim :
             {QStringLiteral("geheimXY"), QStringLiteral("wendo"), QStringLiteral("mulVan58")})
            QVERIFY2(!s.Log.Sitzungslog.join(u'\n').contains(geheim), qPrintable(geheim));

        // Another digest in the settings file replaces the built-in words;
        // the file never holds a word itself, and without the key the
        // built-in ones count again.
        EinstellungenLesen(
            s, {QStringLiteral("Technikerkennwort=") + sha256(QStringLiteral("neu")).toUpper()},
            true);
        QVERIFY(TechnikerkennwortStimmt(s, QStringLiteral("neu")));
        QVERIFY(!TechnikerkennwortStimmt(s, QStringLiteral("wendo")));
        EinstellungenLesen(s, {}, true);
        QVERIFY(TechnikerkennwortStimmt(s, QStringLiteral("wendo")));
        QStringList datei;
        EinstellungenSchreiben(s, datei);
        QVERIFY(datei.contains(QStringLiteral("Technikerkennwort=") +
                               TEinstellungen::TechnikerkennwortVorgabe()));
        QVERIFY(!datei.join(u'\n').contains(QStringLiteral("wendo")));
    }

    void listeSpeichernSchreibtDieListe() {
        TEngineState& s = umgebung_->state();
        s.Ergebnisliste = {QStringLiteral("Kopiert: a.txt"), QStringLiteral("Gelöscht: ü.txt")};
        QVERIFY(ListeSpeichern(s, TListe::Ergebnisliste));
        QFile f(umgebung_->root() + QStringLiteral("/Ergebnisliste.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("Kopiert: a.txt\r\nGel\xf6scht: \xfc.txt\r\n"));
        QCOMPARE(s.Log.Meldungen.last(), QStringLiteral(" Habe Ergebnisliste abgespeichert"));
    }

    // A full disk: the old list stays whole, the failure is only logged.
    void listeSpeichernAufVollePlatteBehaeltDieAlte() {
        TestUmgebung::Optionen o;
        o.myDir = QStringLiteral("T:\\Voll\\");
        umgebung_.reset();
        umgebung_ = std::make_unique<TestUmgebung>(o);
        TEngineState& s = umgebung_->state();
        const QString ordner = umgebung_->root() + QStringLiteral("/Voll");
        VollerDatentraeger platte(ordner);
        const QByteArray alt = "alte Auftragsliste\r\n";
        {
            QFile f(ordner + QStringLiteral("/Auftragsliste.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(alt), alt.size());
        }
        QString grund;
        if (!platte.fuellen(&grund))
            QSKIP(qPrintable(grund));
        while (s.Auftragsliste.join(QStringLiteral("\r\n")).size() < VollerDatentraeger::kGroesse)
            s.Auftragsliste << QStringLiteral("1 T:\\Q\\datei.txt > T:\\Z\\datei.txt");

        QVERIFY(!ListeSpeichern(s, TListe::Auftragsliste));
        QVERIFY(geloggt(s, QStringLiteral("Konnte Auftragsliste nicht abspeichern")));
        QVERIFY(!s.Log.Meldungen.join(u'\n').contains(QStringLiteral("abgespeichert")));
        QFile f(ordner + QStringLiteral("/Auftragsliste.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), alt);
    }

    // A missing document: logged with its path and told with the name as caption.
    void fehlendesDokument() {
        TEngineState& s = umgebung_->state();
        QVERIFY(!Dokumentausgabe(s, QStringLiteral("Handbuch.pdf")));
        QVERIFY(geloggt(s, QStringLiteral("Dokument \"T:\\DocFolder\\Sicherhof-Handbuch.pdf\" "
                                          "konnte nicht geöffnet werden")));
        QVERIFY(!DokumentOeffnen(s, QStringLiteral("T:\\fehlt.txt")));
        const QString text =
            QStringLiteral("Fehler bei Dokumentausgabe. Bitte prüfen Sie, ob die Datei\r\n"
                           "existiert und der PDF-Reader oder Editor korrekt installiert sind.");
        const auto& q = umgebung_->dialog().questions;
        QCOMPARE(q.size(), 2);
        QCOMPARE(q[0].caption, QStringLiteral("Handbuch.pdf"));
        QCOMPARE(q[0].text, text);
        QCOMPARE(q[1].caption, QStringLiteral("Form01"));
        QCOMPARE(q[1].text, text);
    }

    void nichtVerfuegbar() {
        TEngineState& s = umgebung_->state();
        NichtVerfuegbar(s, QStringLiteral("Saver"));
        QVERIFY(geloggt(s, QStringLiteral("Nicht verfügbar: Saver")));
        QCOMPARE(umgebung_->dialog().questions.size(), 1);
        QCOMPARE(umgebung_->dialog().questions[0].caption, QStringLiteral("Hinweis"));
        QCOMPARE(umgebung_->dialog().questions[0].text,
                 QStringLiteral("Diese Funktion gehört zum Katalog und steht noch nicht zur "
                                "Verfügung."));
    }
};

QTEST_GUILESS_MAIN(TstMenueregeln)
#include "tst_menueregeln.moc"
