#pragma once

#include <memory>

class TEngineState;
class TDurchgangsstarter;

// One pass over the job list: preparation, drive checks, every job line in
// order, the end of the pass. Every way through it reaches the batch end
// (a batch run always ends, with status 3 after a failure) and the
// hand-over to continuous operation.
void Durchgang(TEngineState& state);

// A pass nobody started by hand (a batch start, continuous operation) runs
// the list as the start button does: includes merged and loops unrolled, the
// text as written back afterwards. A save in between writes the text as
// written, so the control file never holds the expansion.
void DurchgangExpandiert(TEngineState& state);

// The preparation of a pass. False when the pass may not run: cancelled
// (the delete question was not answered "Yes") or the volume check failed.
bool DurchgangVorbereiten(TEngineState& state, bool& volumesFehler, bool& abgebrochen);

// The "autocheck <letter> <label>" lines: true when a drive check failed.
bool LaufwerkePruefen(TEngineState& state);

void DurchgangAbschliessen(TEngineState& state);

// The stop button and the menu entry "StopFlag setzen".
void StoppKommando(TEngineState& state);
// Resets the error display.
void FehleranzeigeZuruecksetzen(TEngineState& state);

// The pass as continuous operation starts it (dauerbetrieb.h).
std::unique_ptr<TDurchgangsstarter> Durchgangsstarter(TEngineState& state);
