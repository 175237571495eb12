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

void Anfrage(TEngineState& state, const QString& s) {
    state.AbbrechenKommando = false;
    state.FehlerAnzahl += 1;
    const bool unbeaufsichtigt = state.batchModeSet() || state.EmulationsFlag;

    if (qint64(state.FehlerAnzahl) > qint64(state.Einstellungen.FehlerMaximum)) {
        state.AbbrechenKommando = true;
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
            state.AbbrechenKommando = true;
            state.Log.ToLog(QStringLiteral("Abbruch eingeleitet wegen Fehler"));
            break;
        case TFehlerreaktion::Fortsetzen:
            state.AbbrechenKommando = false;
            break;
        case TFehlerreaktion::Anfragen:
            if (unbeaufsichtigt) {
                state.AbbrechenKommando = true;
            } else if (state.Jobindex < state.Jobscount) {
                platform::beep();
                state.AbbrechenKommando =
                    platform::dialogPort().yesNo(QStringLiteral("Sicherhof"),
                                                 s + QStringLiteral("\r\nDen Durchgang abbrechen?"),
                                                 Answer::No, 15) == Answer::Yes;
            } else {
                platform::dialogPort().timedMessage(
                    QStringLiteral("Sicherhof"),
                    s + QStringLiteral("\r\nDer Durchgang wird abgebrochen."), 15);
                state.AbbrechenKommando = true;
            }
            break;
        }
    }
    state.Log.ToLog(QStringLiteral("Abbruch. Ursache: ") + s);
}
