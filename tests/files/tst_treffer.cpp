#include "core/enginestate.h"
#include "files/treffer.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"

#include <QtTest>

class TstTreffer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void treffer_data();
    void treffer();
    void unzulaessigeMaskeImStapelbetrieb();
};

void TstTreffer::treffer_data() {
    QTest::addColumn<QString>("pfad");
    QTest::addColumn<QString>("maske");
    QTest::addColumn<bool>("erwartet");
    QTest::addColumn<bool>("unzulaessig");

    const struct {
        const char* name;
        const char* pfad;
        const char* maske;
        bool erwartet;
        bool unzulaessig;
    } faelle[] = {
        // a mask without extension accepts any extension
        {"ohne Erweiterung, Name mit", "C:\\a\\Bericht.txt", "bericht", true, false},
        {"ohne Erweiterung, Name ohne", "C:\\a\\bericht", "bericht", true, false},
        {"Sternpunktstern", "C:\\a\\x.doc", "*.*", true, false},
        {"Sternpunktstern ohne Erweiterung", "C:\\a\\Makefile", "*.*", true, false},
        {"Maske mit Backslash vorn", "C:\\a\\b.TXT", "\\*.txt", true, false},
        {"andere Erweiterung", "C:\\a\\b.txt", "*.doc", false, false},
        {"Maske mit Erweiterung, Name ohne", "C:\\a\\b", "b.txt", false, false},
        // "?" stands for exactly one character
        {"Fragezeichen", "C:\\a\\abc.txt", "a?c.txt", true, false},
        {"Fragezeichen zu kurz", "C:\\a\\ac.txt", "a?c.txt", false, false},
        {"Fragezeichen nicht leer", "C:\\a\\abc.txt", "abc?.txt", false, false},
        // one "*" at the start, the end or inside
        {"Stern vorn", "C:\\a\\Jahresbericht.txt", "*bericht.txt", true, false},
        {"Stern vorn, Name kürzer", "C:\\a\\cht.txt", "*bericht.txt", false, false},
        {"Stern vorn mit Fragezeichen", "C:\\a\\abx.txt", "*b?.txt", true, false},
        {"Stern hinten", "C:\\a\\Bericht2026.txt", "bericht*.txt", true, false},
        {"Stern hinten, Name kürzer", "C:\\a\\Be.txt", "bericht*.txt", false, false},
        {"Stern innen", "C:\\a\\Bericht-Mai.txt", "ber*mai.txt", true, false},
        {"Stern innen überlappend", "C:\\a\\aba.txt", "ab*ba.txt", true, false},
        {"Stern innen, Ende fehlt", "C:\\a\\Bericht.txt", "ber*mai.txt", false, false},
        {"Stern innen mit Fragezeichen", "C:\\a\\xb-z.txt", "?b*z.txt", true, false},
        // two "*" at both ends: contains
        {"enthält", "C:\\a\\Alte Rechnung.pdf", "*rech*.pdf", true, false},
        {"enthält nicht", "C:\\a\\Brief.pdf", "*rech*.pdf", false, false},
        {"enthält mit Fragezeichen", "C:\\a\\Brief.pdf", "*r?e*", true, false},
        {"zwei Sterne leer", "C:\\a\\x.pdf", "**.pdf", true, false},
        // letter case, umlauts included
        {"Umlaute groß und klein", "C:\\a\\ÜBERSICHT.TXT", "übersicht.txt", true, false},
        {"Umlaut als Fragezeichen", "C:\\a\\Männer.txt", "m?nner.txt", true, false},
        {"Umlaut ist kein anderer Buchstabe", "C:\\a\\Manner.txt", "männer.txt", false, false},
        {"ß", "C:\\a\\Straße.txt", "*ß*", true, false},
        // bounds
        {"leerer Name", "C:\\a\\", "*", true, false},
        {"leerer Name, Maske mit Text", "C:\\a\\", "a", false, false},
        {"Name beginnt mit Punkt", "C:\\a\\.profile", "*.profile", true, false},
        {"mehrere Punkte", "C:\\a\\x.tar.gz", "*.gz", true, false},
        {"mehrere Punkte Stamm", "C:\\a\\x.tar.gz", "x.tar.*", true, false},
        // invalid masks match nothing and say so
        {"drei Sterne", "C:\\a\\abc.txt", "a*b*c", false, true},
        {"vier Sterne", "C:\\a\\x.txt", "**x**", false, true},
        {"zwei Sterne nicht außen", "C:\\a\\abc.txt", "a*c*.txt", false, true},
        {"Erweiterung unzulässig", "C:\\a\\abc.txt", "abc.t*x*", false, true},
    };
    for (const auto& f : faelle)
        QTest::newRow(f.name) << QString::fromUtf8(f.pfad) << QString::fromUtf8(f.maske)
                              << f.erwartet << f.unzulaessig;
}

void TstTreffer::treffer() {
    QFETCH(QString, pfad);
    QFETCH(QString, maske);
    QFETCH(bool, erwartet);
    QFETCH(bool, unzulaessig);
    ScriptedDialogPort port;
    ScopedDialogPort scoped(&port);
    TEngineState state;

    QCOMPARE(Treffer(state, pfad, maske), erwartet);
    QCOMPARE(state.ErrorFlag, unzulaessig);
    QCOMPARE(port.questions.size(), unzulaessig ? 1 : 0);
    if (unzulaessig)
        QVERIFY(port.texts().first().startsWith(QStringLiteral("Unzulässige Suchmaske \"")));
}

void TstTreffer::unzulaessigeMaskeImStapelbetrieb() {
    ScriptedDialogPort port;
    ScopedDialogPort scoped(&port);
    TEngineState state;
    state.Batchmode = true;

    QVERIFY(!TeilTreffer(state, QStringLiteral("abc"), QStringLiteral("a*B*c")));
    QVERIFY(state.ErrorFlag);
    QVERIFY(port.questions.isEmpty()); // nobody is there to close a box
    QVERIFY(geloggt(state, QStringLiteral("Unzulässige Suchmaske \"a*b*c\"")));
}

QTEST_GUILESS_MAIN(TstTreffer)
#include "tst_treffer.moc"
