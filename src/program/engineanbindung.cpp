#include "program/engineanbindung.h"

#include "core/enginestate.h"
#include "engine/dauerbetrieb.h"
#include "engine/durchgang.h"
#include "program/katalogbetrieb.h"
#include "program/programmleben.h"

void EngineAnbinden(TEngineState& state) {
    ProgrammlebenAnbinden(state);
    // Continuous operation lives with the state; the main window finds it there.
    if (!TDauerbetrieb::von(state))
        new TDauerbetrieb(state, Durchgangsstarter(state), {}, &state);
    state.setDauerbetrieb(TDauerbetrieb::von(state));
    KatalogAnbinden(state);
}
