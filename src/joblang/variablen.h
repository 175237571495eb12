#pragma once

#include <QString>

class TEngineState;

// The assignment lines. Name: the lower-cased, trimmed text before the first
// "="; value: the trimmed text after it, in the case it was written.

// ":var1="/":v1=" .. ":var3="/":v3=" and ":var="/":v=" set VarName1..3 and
// VarName. False when the line names no variable.
bool VariableSetzen(TEngineState& state, const QString& s);

// ":arbbereich="/":ar=", ":ablbereich="/":ab=", ":sbereich="/":sb=",
// ":avbereich="/":av=", ":demobereich="/":de=" set the area folders, the
// value as written (no backslash is added). False when the line names no area.
bool BereichSetzen(TEngineState& state, const QString& s);

// "delta <n>": the date tolerance of the comparison, 0 to 16 units of two
// seconds. Anything else keeps Delta and logs "Fehler in SetDelta".
bool SetDelta(TEngineState& state, const QString& s);
