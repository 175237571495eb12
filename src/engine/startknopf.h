#pragma once

#include <QString>

class TEngineState;

// The start button: a ready job list starts a pass; otherwise every invalid
// line is reported in the "Testbericht".
void StartButtonRoutine(TEngineState& state);
// The text of the report for the current job list; empty when all lines are valid.
QString Testbericht(TEngineState& state);

// The start button's mouse buttons: left expands the job list, runs the
// start routine and puts the text as written back; right only expands;
// middle takes the expansion back.
enum class TStartKnopf { Links, Mitte, Rechts };
void StartButtonClick(TEngineState& state, TStartKnopf knopf);
