#include "joblang/anfrage.h"

#include "core/enginestate.h"
#include "platform/dialogport.h"
#include "platform/germanformat.h"

using Answer = platform::DialogPort::Answer;

TFehlerreaktion Fehlerreaktion(const TEngineState& state) {
    // Stopping is the safe reading should the settings ever check two boxes.
    if (state.Einstellungen.AbbrechenOption)
        return TFehlerreaktion::Abbrechen;
    if (state.Einstellungen.FortsetzenOption && !state.Einstellungen.AnfragenOption)
        return TFehlerreaktion::Fortsetzen;
    return TFehlerreaktion::Anfragen;
}

void FehlerreaktionSetzen(TEngineState& state, TFehlerreaktion r) {
    state.Einstellungen.AbbrechenOption = r == TFehlerreaktion::Abbrechen;
    state.Einstellungen.AnfragenOption = r == TFehlerreaktion::Anfragen;
    state.Einstellungen.FortsetzenOption = r == TFehlerreaktion::Fortsetzen;
}

TFehlerentscheidung Anfrage(TEngineState& state, const QString& s) {
    using E = TFehlerentscheidung;
    // The pass reads the decision from AbbrechenKommando; it stands there as
    // soon as it is made, before a box is shown.
    E entscheidung = E::Fortsetzen;
    const auto entscheiden = [&](E e) {
        entscheidung = e;
        state.AbbrechenKommando = e == E::Abbrechen;
    };
    entscheiden(E::Fortsetzen);
    state.FehlerAnzahl += 1;
    if (state.Jobindex > 0 && !state.JobFehlergruende.contains(state.Jobindex))
        state.JobFehlergruende.insert(state.Jobindex, s.simplified());
    const bool unbeaufsichtigt = state.batchModeSet() || state.EmulationsFlag;

    if (qint64(state.FehlerAnzahl) > qint64(state.Einstellungen.FehlerMaximum)) {
        entscheiden(E::Abbrechen);
        state.Log.ToLog(QStringLiteral("Fehlermaximum %1 überschritten. Abbruch eingeleitet.")
                            .arg(state.Einstellungen.FehlerMaximum));
        if (state.AnwendungAktiv && !state.EmulationsFlag) {
            const QString grund =
                state.Einstellungen.FehlerMaximum <= 0
                    ? QStringLiteral("Der Durchgang wird abgebrochen.")
                    : QStringLiteral("Das Fehlermaximum %1 ist überschritten.\r\nDeswegen wird "
                                     "der Durchgang abgebrochen.")
                          .arg(state.Einstellungen.FehlerMaximum);
            platform::dialogPort().timedMessage(QStringLiteral("Abbruch-Meldung"), s + u' ' + grund,
                                                20);
        }
    } else {
        switch (Fehlerreaktion(state)) {
        case TFehlerreaktion::Abbrechen:
            entscheiden(E::Abbrechen);
            state.Log.ToLog(QStringLiteral("Abbruch eingeleitet wegen Fehler"));
            break;
        case TFehlerreaktion::Fortsetzen:
            entscheiden(E::Fortsetzen);
            break;
        case TFehlerreaktion::Anfragen:
            if (unbeaufsichtigt) {
                entscheiden(E::Abbrechen);
            } else if (state.Jobindex < state.Jobscount) {
                platform::beep();
                const Answer a = platform::dialogPort().yesNo(
                    QStringLiteral("Sicherhof"), s + QStringLiteral("\r\nDen Durchgang abbrechen?"),
                    Answer::No, 15);
                entscheiden(a == Answer::Yes ? E::Abbrechen : E::Fortsetzen);
            } else {
                platform::dialogPort().timedMessage(
                    QStringLiteral("Sicherhof"),
                    s + QStringLiteral("\r\nDer Durchgang wird abgebrochen."), 15);
                entscheiden(E::Abbrechen);
            }
            break;
        }
    }
    state.Log.ToLog(QStringLiteral("Abbruch. Ursache: ") + s);
    return entscheidung;
}
