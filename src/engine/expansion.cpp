#include "expansion.h"

#include "core/enginestate.h"
#include "einbeziehen.h"
#include "jobzeilen.h"
#include "platzhalter.h"
#include "schleifen.h"
#include "variablen.h"

#include <initializer_list>

namespace {

bool enthält(const QStringList& zeilen, std::initializer_list<QStringView> anfänge) {
    for (const QString& zeile : zeilen) {
        const QString k = zeile.trimmed().toLower();
        for (QStringView a : anfänge)
            if (k.startsWith(a))
                return true;
    }
    return false;
}

// Blocks the job list's change events for a scope: the editor must not take
// the expansion for an edit of the user's.
class Sperre {
public:
    explicit Sperre(TEngineState& state) : state_(state), war_(state.JobsChangeEventBlocked) {
        state_.JobsChangeEventBlocked = true;
    }
    ~Sperre() { state_.JobsChangeEventBlocked = war_; }
    Sperre(const Sperre&) = delete;
    Sperre& operator=(const Sperre&) = delete;

private:
    TEngineState& state_;
    bool war_;
};

} // namespace

bool JobslisteExpandieren(TEngineState& state) {
    if (!state.DsdSave.isEmpty() || state.Jobsliste.isEmpty())
        return false;
    Sperre sperre(state);
    const QStringList geschrieben = state.Jobsliste;
    QStringList zeilen = geschrieben;
    if (enthält(zeilen, {u"einbeziehen "}))
        zeilen = IncludesEinmischen(state, zeilen);
    if (enthält(zeilen, {u"for :v=", u"for :var="}))
        zeilen = ForCommand(state, zeilen);
    for (QString& zeile : zeilen) {
        VariableSetzen(state, zeile);
        PlatzhalterErsetzen(state, zeile);
    }
    state.setJobsliste(zeilen);
    state.DsdSave = geschrieben;
    for (int i = 0; i < state.Jobsliste.size(); ++i)
        FJobZeileStatus(state, i, true);
    return true;
}

bool JobslisteExpansionZurücknehmen(TEngineState& state) {
    if (state.DsdSave.isEmpty())
        return false;
    Sperre sperre(state);
    state.setJobsliste(state.DsdSave);
    state.DsdSave.clear();
    return true;
}
