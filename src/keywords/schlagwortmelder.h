#pragma once

#include <QString>

// How the keyword stream reports what it did. The stream is linked into both
// programs, and only the main program has TEngineState: there the lines go
// into the session log and the messages through ShowMessageEx (TEngineMelder,
// enginemelder.h); kennzeil writes the lines into its own log file and shows
// the messages itself. An abstract class rather than loose callbacks, so a
// program that forgets one of the three channels does not compile.
class TSchlagwortMelder {
public:
    // The channel of a line: always (ToLog), the test channel (ToLogT), or
    // any other number as the level of ToLogN.
    static constexpr int kImmer = -1;
    static constexpr int kTest = -2;

    virtual ~TSchlagwortMelder() = default;

    virtual void Zeile(int stufe, const QString& text) = 0;
    // The "Vor "/"Nach " pair around an operation, on the channel of stufe.
    virtual void Spur(int stufe, const QString& name, bool betreten) = 0;
    // A message box with this caption.
    virtual void Meldung(const QString& caption, const QString& text) = 0;
};
