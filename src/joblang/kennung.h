#pragma once

#include <QString>

class TEngineState;

// Specifyer: the text that replaces a single "?" in a destination. It
// becomes a folder name there, so a value is refused when it is "." or "..",
// or holds a path separator or a character a Windows file name may not hold.
bool SpecifyerZulaessig(const QString& wert);

// The job line "specfrom <arg>": a folder (ending with "\") whose file
// "SicherhofSpec.txt" gives the value in its first line, or a file whose
// version is the value. Only the program itself carries a version here;
// "*" names it. False on every failure (logged, the pass reports it).
bool SpecifyerHolen(TEngineState& state, const QString& argument);

// The job line "specis <text>": empty text clears the value. False when the
// text is refused.
bool SpecifyerSetzen(TEngineState& state, const QString& text);
