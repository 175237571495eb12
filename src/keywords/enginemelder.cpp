#include "keywords/enginemelder.h"

#include "core/enginestate.h"

void TEngineMelder::Zeile(int stufe, const QString& text) {
    if (stufe == kImmer)
        state_.Log.ToLog(text);
    else if (stufe == kTest)
        state_.Log.ToLogT(text);
    else
        state_.Log.ToLogN(stufe, text);
}

void TEngineMelder::Spur(int stufe, const QString& name, bool betreten) {
    TLog& log = state_.Log;
    if (stufe == kImmer)
        betreten ? log.Entering(name) : log.Leaving(name);
    else if (stufe == kTest)
        betreten ? log.EnteringT(name) : log.LeavingT(name);
    else
        betreten ? log.EnteringN(stufe, name) : log.LeavingN(stufe, name);
}

void TEngineMelder::Meldung(const QString& caption, const QString& text) {
    state_.Log.ShowMessageEx(caption, text);
}
