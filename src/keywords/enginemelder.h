#pragma once

#include "keywords/schlagwortmelder.h"

class TEngineState;

// The main program's reporting: the session log of the engine state, and
// ShowMessageEx, which stays silent (and logs) while a batch mode is set.
class TEngineMelder : public TSchlagwortMelder {
public:
    explicit TEngineMelder(TEngineState& state) : state_(state) {}

    void Zeile(int stufe, const QString& text) override;
    void Spur(int stufe, const QString& name, bool betreten) override;
    void Meldung(const QString& caption, const QString& text) override;

private:
    TEngineState& state_;
};
