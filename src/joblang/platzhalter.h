#pragma once

#include <QString>

class TEngineState;
struct TEinstellungen;

// Replaces the placeholders of a job line: first the volume labels
// (\\\label\, volumesliste.h), then the area, variable and folder tokens
// (":ArbBereich:", ":Var1:", ":MyDir:", ... and their short forms) in one
// fixed order, each in any letter case. The order decides what a value that
// holds another token becomes: a long variable token's value still meets the
// short area tokens, a short variable token's value does not.
// Fails (returns false, s unchanged) when a token's value is empty or a
// label is on no drive: dropping the token would turn "d:\projekte\:v:\"
// into "d:\projekte\", a different and still plausible folder.
bool PlatzhalterErsetzen(TEngineState& state, QString& s);

// The tokens in the order they are replaced, with the field that fills each:
// one of the engine state, or of its settings for the areas and the Dropbox
// folder the settings file keeps.
struct TPlatzhalter {
    constexpr TPlatzhalter(QStringView t, QString TEngineState::*f) : token(t), feld(f) {}
    constexpr TPlatzhalter(QStringView t, QString TEinstellungen::*e) : token(t), einstellung(e) {}
    QString& wert(TEngineState& state) const;

    QStringView token;
    QString TEngineState::*feld = nullptr;
    QString TEinstellungen::*einstellung = nullptr;
};
const TPlatzhalter* Platzhalter(int* anzahl);

// Normalises the time of a "von"/"bis" line in place; "Error" when it
// cannot. neujahr: the time is the start of the window (a year means its
// first second, a time of day gets ":00"); otherwise its end.
void AdjustDate(QString& s, bool neujahr);
