#pragma once

#include <QString>

class TEngineState;

// Replaces the placeholders of a job line. For now only the variable tokens
// ":v:"/":var:" and ":v1:".. ":v3:"/":var1:".. ":var3:", in any letter case;
// the area tokens, the volume labels and the remaining tokens come with the
// placeholder component. A token whose variable is empty fails the whole
// line (returns false, s unchanged): dropping it silently would turn
// ":v:\x\ > d:\y\" into a different, still plausible path.
bool PlatzhalterErsetzen(TEngineState& state, QString& s);

// Normalises the time of a "von"/"bis" line in place; "Error" when it
// cannot. neujahr: the time is the start of the window (a year means its
// first second, a time of day gets ":00"); otherwise its end.
void AdjustDate(QString& s, bool neujahr);
