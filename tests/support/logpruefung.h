#pragma once

#include "core/enginestate.h"

// True when a line of the session log ends with the text (the time stamp
// and indentation in front of it do not matter).
inline bool geloggt(const TEngineState& state, const QString& text) {
    for (const QString& zeile : state.Log.Sitzungslog)
        if (zeile.endsWith(text))
            return true;
    return false;
}
