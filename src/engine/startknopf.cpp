#include "engine/startknopf.h"

#include "core/enginestate.h"
#include "engine/durchgang.h"
#include "joblang/expansion.h"
#include "joblang/jobzeilen.h"
#include "platform/dialogport.h"

QString Testbericht(TEngineState& state) {
    QString bericht;
    for (int i = 0; i < state.Jobsliste.size(); ++i) {
        if (FJobZeileStatus(state, i, true) != TJobZeileGueltigkeit::jzUngueltig)
            continue;
        const QString eintrag = QStringLiteral("Ungültige Jobzeile %1:\r\n\"%2\"\r\n")
                                    .arg(i + 1)
                                    .arg(state.Jobsliste.at(i));
        state.Log.ToLog(eintrag);
        bericht += eintrag;
    }
    return bericht;
}

void StartButtonRoutine(TEngineState& state) {
    if (state.BlockStartButton)
        return;
    state.BlockStartButton = true;
    state.Log.EnteringN(50, QStringLiteral("StartButtonRoutine"));
    state.Log.ToLogIfNeeded(2);
    if (state.JobsListeBereitFlag) {
        Durchgang(state);
    } else {
        const QString bericht = Testbericht(state);
        platform::dialogPort().message(
            QStringLiteral("Testbericht"),
            bericht.isEmpty() ? QStringLiteral("Die Jobsliste enthält keine gültige Jobzeile.")
                              : bericht);
    }
    state.Log.LeavingN(50, QStringLiteral("StartButtonRoutine"));
    state.BlockStartButton = false;
}

void StartButtonClick(TEngineState& state, TStartKnopf knopf) {
    const bool gesperrt = state.JobsChangeEventBlocked;
    state.JobsChangeEventBlocked = true;
    switch (knopf) {
    case TStartKnopf::Links:
        JobslisteExpandieren(state);
        StartButtonRoutine(state);
        JobslisteExpansionZuruecknehmen(state);
        break;
    case TStartKnopf::Rechts:
        if (!state.DsdSave.isEmpty() || !JobslisteExpandieren(state))
            platform::dialogPort().timedMessage(
                QStringLiteral("Hinweis"), QStringLiteral("Jobsliste ist bereits expandiert"), 20);
        break;
    case TStartKnopf::Mitte:
        if (!JobslisteExpansionZuruecknehmen(state))
            platform::dialogPort().timedMessage(
                QStringLiteral("Hinweis"), QStringLiteral("Jobsliste ist nicht expandiert"), 20);
        break;
    }
    state.JobsChangeEventBlocked = gesperrt;
}
