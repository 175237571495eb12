#pragma once

#include <QString>

class TEngineState;

// What happens after a failed job: the Cockpit's three boxes "Abbrechen",
// "Anfragen" and "Fortsetzen", exactly one of them checked.
enum class TFehlerreaktion { Abbrechen, Anfragen, Fortsetzen };

TFehlerreaktion Fehlerreaktion(const TEngineState& state);
// Checks exactly the box of r (job lines "abbrechen", "anfragen", "fortsetzen").
void FehlerreaktionSetzen(TEngineState& state, TFehlerreaktion r);

// What the error policy decided: whether the pass ends after the current job.
enum class TFehlerentscheidung { Fortsetzen, Abbrechen };

// The error policy after a failed job or a refused line; s is the reason.
// Counts the failure and decides "Abbrechen" (the pass ends after the
// current job) past FehlerMaximum, under "Abbrechen", and under "Anfragen"
// when the user says so. Unattended (batch modes, background emulation)
// "Anfragen" ends the pass without asking; a question answers "Nein" by
// itself after 15 seconds. The decision also stands in AbbrechenKommando,
// where the pass and the order execution look for it.
TFehlerentscheidung Anfrage(TEngineState& state, const QString& s);
