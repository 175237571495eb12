#include "program/engineanbindung.h"

#include "core/enginestate.h"
#include "engine/dauerbetrieb.h"
#include "engine/startknopf.h"
#include "joblang/jobzeilen.h"
#include "program/programmleben.h"

void EngineAnbinden(TEngineState& state) {
    state.JobslistePruefen = [&state](bool melden) { return FJobslisteBereit(state, melden); };
    ProgrammlebenAnbinden(state);
    // Continuous operation lives with the state; the main window finds it there.
    if (!TDauerbetrieb::von(state))
        new TDauerbetrieb(state, {}, &state);
    TDauerbetrieb* dauerbetrieb = TDauerbetrieb::von(state);
    state.DauerbetriebEinschalten = [&state, dauerbetrieb] {
        if (!state.AutoMode)
            dauerbetrieb->DauerbetriebSub();
    };
    state.DauerbetriebAusschalten = [&state, dauerbetrieb] {
        if (state.AutoMode)
            dauerbetrieb->DauerbetriebSub();
    };
    state.DauerbetriebNachDurchgang = [dauerbetrieb] { return dauerbetrieb->NachDurchgang(); };
    state.Verzoegern = [&state] { Verzoegern(state); };
}
