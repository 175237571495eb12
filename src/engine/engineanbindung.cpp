#include "engineanbindung.h"

#include "core/enginestate.h"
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
}
