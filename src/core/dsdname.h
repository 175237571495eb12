#pragma once

#include <QString>

class TEngineState;

// Completes a control file name in place: a bare name goes into the control
// file folder, and ".dsd" is added unless the name already ends with it.
void DsdnameErgaenzen(TEngineState& state, QString& s);
