#pragma once

#include <QString>

class TEngineState;

// Name masks as the job lines and lists write them ("*.txt", "bericht",
// "a?c*"), matched without regard to letter case, umlauts included.
//
// The name and the mask are each split at the last "." into stem and
// extension, and the two parts are matched on their own; a mask without
// extension accepts any extension. A part may hold "?" for any one
// character and "*" once (at the start, inside or at the end) or twice (at
// both ends: "*x*" contains x). Any other use of "*" is an invalid mask: it
// matches nothing, shows "Unzulässige Suchmaske" and sets ErrorFlag.
bool Treffer(TEngineState& state, const QString& dateipfad, const QString& maske);
bool TeilTreffer(TEngineState& state, const QString& teil, const QString& maskenteil);
