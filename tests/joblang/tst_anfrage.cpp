#include "core/enginestate.h"
#include "joblang/anfrage.h"
#include "support/logpruefung.h"
#include "support/scripteddialogport.h"

#include <QTest>

using Answer = platform::DialogPort::Answer;
using Kind = ScriptedDialogPort::Kind;

Q_DECLARE_METATYPE(TFehlerreaktion)

namespace {

enum class Betrieb { Interaktiv, Batch, Emulation };
// What the user does with a question: nothing asked, "Ja", "Nein", walks away.
enum class Antwort { Keine, Ja, Nein, Zeitablauf };

const QString kGrund = QStringLiteral("Zeile 3: Ordner \"c:\\daten\\\" nicht gefunden.");

} // namespace

Q_DECLARE_METATYPE(Betrieb)
Q_DECLARE_METATYPE(Antwort)

class TstAnfrage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anfrage_data();
    void anfrage();
    void fehlermaximumZaehltDurchgang();
};

void TstAnfrage::anfrage_data() {
    QTest::addColumn<TFehlerreaktion>("reaktion");
    QTest::addColumn<Betrieb>("betrieb");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("letzterJob");
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("abbruch");
    QTest::addColumn<QString>("kasten"); // caption of what the user saw, empty: nothing
    QTest::addColumn<QString>("text");   // its text
    QTest::addColumn<int>("sekunden");   // its self-answering time
    QTest::addColumn<QString>("logzeile");

    using R = TFehlerreaktion;
    using B = Betrieb;
    using A = Antwort;
    const QString frage = kGrund + QStringLiteral("\r\nDen Durchgang abbrechen?");
    const QString letzter = kGrund + QStringLiteral("\r\nDer Durchgang wird abgebrochen.");
    const QString nullMax = kGrund + QStringLiteral(" Der Durchgang wird abgebrochen.");
    const QString abbruch = QStringLiteral("Abbruch eingeleitet wegen Fehler");
    const QString maxNull = QStringLiteral("Fehlermaximum 0 überschritten. Abbruch eingeleitet.");

    const auto fall = [](const char* name, R r, B b, int max, bool letzter, A a, bool ab,
                         const QString& kasten = {}, const QString& text = {}, int sek = 0,
                         const QString& log = {}) {
        QTest::newRow(name) << r << b << max << letzter << a << ab << kasten << text << sek << log;
    };
    const QString sh = QStringLiteral("Sicherhof");
    const QString am = QStringLiteral("Abbruch-Meldung");

    // FehlerMaximum 6: the first failure goes by the policy.
    fall("abbrechen interaktiv", R::Abbrechen, B::Interaktiv, 6, false, A::Keine, true, {}, {}, 0,
         abbruch);
    fall("abbrechen batch", R::Abbrechen, B::Batch, 6, false, A::Keine, true, {}, {}, 0, abbruch);
    fall("fortsetzen interaktiv", R::Fortsetzen, B::Interaktiv, 6, false, A::Keine, false);
    fall("fortsetzen batch", R::Fortsetzen, B::Batch, 6, false, A::Keine, false);
    fall("anfragen batch fragt nicht", R::Anfragen, B::Batch, 6, false, A::Keine, true);
    fall("anfragen emulation fragt nicht", R::Anfragen, B::Emulation, 6, false, A::Keine, true);
    fall("anfragen ja", R::Anfragen, B::Interaktiv, 6, false, A::Ja, true, sh, frage, 15);
    fall("anfragen nein", R::Anfragen, B::Interaktiv, 6, false, A::Nein, false, sh, frage, 15);
    fall("anfragen ohne antwort", R::Anfragen, B::Interaktiv, 6, false, A::Zeitablauf, false, sh,
         frage, 15);
    fall("anfragen nach letztem job", R::Anfragen, B::Interaktiv, 6, true, A::Keine, true, sh,
         letzter, 15);
    // FehlerMaximum 0: the first failure ends the pass whatever the policy.
    fall("maximum 0 fortsetzen interaktiv", R::Fortsetzen, B::Interaktiv, 0, false, A::Keine, true,
         am, nullMax, 20, maxNull);
    fall("maximum 0 anfragen interaktiv", R::Anfragen, B::Interaktiv, 0, false, A::Keine, true, am,
         nullMax, 20, maxNull);
    fall("maximum 0 fortsetzen batch", R::Fortsetzen, B::Batch, 0, false, A::Keine, true, {}, {}, 0,
         maxNull);
    fall("maximum 0 anfragen emulation", R::Anfragen, B::Emulation, 0, false, A::Keine, true, {},
         {}, 0, maxNull);
}

void TstAnfrage::anfrage() {
    QFETCH(TFehlerreaktion, reaktion);
    QFETCH(Betrieb, betrieb);
    QFETCH(int, maximum);
    QFETCH(bool, letzterJob);
    QFETCH(Antwort, antwort);
    QFETCH(bool, abbruch);
    QFETCH(QString, kasten);
    QFETCH(QString, text);
    QFETCH(int, sekunden);
    QFETCH(QString, logzeile);

    ScriptedDialogPort port;
    ScopedDialogPort installiert(&port);
    if (antwort == Antwort::Ja)
        port.answer(Answer::Yes);
    else if (antwort == Antwort::Nein)
        port.answer(Answer::No);
    else if (antwort == Antwort::Zeitablauf)
        port.answerTimeout();

    TEngineState state;
    FehlerreaktionSetzen(state, reaktion);
    state.FehlerMaximum = maximum;
    state.Batchmode = betrieb == Betrieb::Batch;
    state.EmulationsFlag = betrieb == Betrieb::Emulation;
    // Someone is at the screen except in a batch run.
    state.AnwendungAktiv = betrieb != Betrieb::Batch;
    state.Jobscount = 5;
    state.Jobindex = letzterJob ? 5 : 2;
    state.AbbrechenKommando = true; // left over from before: each call decides anew

    const TFehlerentscheidung entscheidung = Anfrage(state, kGrund);

    QCOMPARE(state.AbbrechenKommando, abbruch);
    QCOMPARE(entscheidung == TFehlerentscheidung::Abbrechen, abbruch);
    QCOMPARE(state.FehlerAnzahl, 1u);
    QCOMPARE(port.pendingAnswers(), 0);
    if (kasten.isEmpty()) {
        QVERIFY2(port.questions.isEmpty(), qPrintable(port.texts().join(u'|')));
    } else {
        QCOMPARE(port.questions.size(), 1);
        const auto& q = port.questions.first();
        QCOMPARE(q.caption, kasten);
        QCOMPARE(q.text, text);
        QCOMPARE(q.timeoutSeconds, sekunden);
        if (q.kind == Kind::YesNo)
            QCOMPARE(int(q.defaultAnswer), int(Answer::No));
        else
            QCOMPARE(int(q.kind), int(Kind::Message));
    }
    if (!logzeile.isEmpty())
        QVERIFY2(geloggt(state, logzeile), qPrintable(state.Log.Sitzungslog.join(u'\n')));
    QVERIFY(geloggt(state, QStringLiteral("Abbruch. Ursache: ") + kGrund));
}

void TstAnfrage::fehlermaximumZaehltDurchgang() {
    ScriptedDialogPort port;
    ScopedDialogPort installiert(&port);
    TEngineState state;
    FehlerreaktionSetzen(state, TFehlerreaktion::Fortsetzen);
    state.AnwendungAktiv = true;
    state.Jobscount = 20;
    // Six failures are tolerated, the seventh ends the pass.
    for (int i = 1; i <= 6; ++i) {
        Anfrage(state, QStringLiteral("Fehler %1").arg(i));
        QVERIFY(!state.AbbrechenKommando);
    }
    QVERIFY(port.questions.isEmpty());
    Anfrage(state, QStringLiteral("Fehler 7"));
    QVERIFY(state.AbbrechenKommando);
    QCOMPARE(state.FehlerAnzahl, 7u);
    QVERIFY(geloggt(state, QStringLiteral("Fehlermaximum 6 überschritten. Abbruch eingeleitet.")));
    QCOMPARE(port.texts(), QStringList{QStringLiteral("Fehler 7 Das Fehlermaximum 6 ist "
                                                      "überschritten.\r\nDeswegen wird der "
                                                      "Durchgang abgebrochen.")});
    QCOMPARE(port.questions.first().timeoutSeconds, 20);
}

QTEST_GUILESS_MAIN(TstAnfrage)
#include "tst_anfrage.moc"
