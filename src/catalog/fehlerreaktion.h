#pragma once

#include <QString>

class TEngineState;

// After a failed file of a multi-file operation: counts it and decides
// from the error policy whether the operation stops; with more files to
// come, "Anfragen" asks the user.
void ReaktionAufFehler(TEngineState& state, int& anzahl, bool more, bool& stop,
                       const QString& meldung);
