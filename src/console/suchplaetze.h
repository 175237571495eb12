#pragma once

#include "console/suchausdruck.h"

struct TEinstellungen;
class TEngineState;

// The search window's sets in the settings: slot 0 is the set the window
// opens with, slots 1..4 are behind its store and recall buttons. They
// outlive the window and go to the settings file with everything else.

TSuchfelder SuchplatzLesen(const TEinstellungen& e, int slot);
void SuchplatzSchreiben(TEinstellungen& e, int slot, const TSuchfelder& f);
// The slot holds anything the cleared window does not: its recall button.
bool SuchplatzBelegt(const TEinstellungen& e, int slot);
// The store button: a slot with any text in it is overwritten only after
// the user's yes. False when the slot was kept.
bool SuchplatzSpeichern(TEngineState& state, int slot, const TSuchfelder& f);
