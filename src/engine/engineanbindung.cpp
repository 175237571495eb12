#include "engineanbindung.h"

#include "core/enginestate.h"
#include "dauerbetrieb.h"
#include "jobzeilen.h"
#include "sicherungsart.h"
#include "startknopf.h"

void EngineAnbinden(TEngineState& state) {
    state.JobslistePruefen = [&state](bool melden) { return FJobslisteBereit(state, melden); };
    state.JobZeileGueltig = [&state](int zeile) {
        return FJobZeileStatus(state, zeile, false) == TJobZeileGueltigkeit::jzGültig;
    };
    state.SicherungsartAktualisieren = [&state] {
        SicherungsartAnzeigen(state, SicherungsartErmitteln(state.Optionencode));
    };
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
    state.Verzoegern = [&state] { Verzögern(state); };
}
