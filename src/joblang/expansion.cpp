#include "joblang/expansion.h"

#include "core/enginestate.h"
#include "joblang/einbeziehen.h"
#include "joblang/jobzeilen.h"
#include "joblang/platzhalter.h"
#include "joblang/schleifen.h"
#include "joblang/variablen.h"

#include <initializer_list>
#include <iterator>

namespace {

bool enthaelt(const QStringList& zeilen, std::initializer_list<QStringView> anfaenge) {
    for (const QString& zeile : zeilen) {
        const QString k = zeile.trimmed().toLower();
        for (QStringView a : anfaenge)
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

// The area assignments the expansion applies serve the lines below them; the
// pass sets the areas again when it reaches those lines. Until then, and if
// the pass never runs (cancelled, or the expansion alone), they stay as
// they were.
class Bereichsstand {
public:
    explicit Bereichsstand(TEinstellungen& e) : e_(e) {
        for (std::size_t i = 0; i < std::size(kBereiche); ++i)
            vorher_[i] = e_.*kBereiche[i];
    }
    ~Bereichsstand() {
        for (std::size_t i = 0; i < std::size(kBereiche); ++i)
            e_.*kBereiche[i] = vorher_[i];
    }
    Bereichsstand(const Bereichsstand&) = delete;
    Bereichsstand& operator=(const Bereichsstand&) = delete;

private:
    // What an assignment line can set (BereichSetzen).
    static constexpr QString TEinstellungen::*kBereiche[] = {
        &TEinstellungen::ArbeitsOrdnerName, &TEinstellungen::AblageOrdnerName,
        &TEinstellungen::SichOrdnerName, &TEinstellungen::ArchivOrdnerName,
        &TEinstellungen::DemoFolderName};
    TEinstellungen& e_;
    QString vorher_[std::size(kBereiche)];
};

} // namespace

bool JobslisteExpandieren(TEngineState& state) {
    if (!state.DsdSave.isEmpty() || state.Jobsliste.isEmpty())
        return false;
    Sperre sperre(state);
    const QStringList geschrieben = state.Jobsliste;
    QStringList zeilen;
    for (const QString& zeile : geschrieben)
        zeilen << JobzeileInWindowsform(zeile).zeile;
    if (enthaelt(zeilen, {u"einbeziehen "}))
        zeilen = IncludesEinmischen(state, zeilen);
    if (enthaelt(zeilen, {u"for :v=", u"for :var="}))
        zeilen = ForCommand(state, zeilen);
    {
        const Bereichsstand bereiche(state.Einstellungen);
        for (QString& zeile : zeilen) {
            VariableSetzen(state, zeile);
            const bool ersetzt = PlatzhalterErsetzen(state, zeile);
            // Included lines and values of variables may bring host paths too.
            zeile = JobzeileInWindowsform(zeile).zeile;
            // An area takes the value the pass will give it: the line as
            // replaced here, and none while a token in it has no value (the
            // pass refuses that line).
            if (ersetzt)
                BereichSetzen(state, zeile.trimmed());
        }
    }
    state.setJobsliste(zeilen);
    state.JobzeilenGruende.clear(); // the lines are numbered anew
    state.DsdSave = geschrieben;
    for (int i = 0; i < state.Jobsliste.size(); ++i)
        FJobZeileStatus(state, i, true);
    return true;
}

bool JobslisteExpansionZuruecknehmen(TEngineState& state) {
    if (state.DsdSave.isEmpty())
        return false;
    Sperre sperre(state);
    state.setJobsliste(state.DsdSave);
    state.JobzeilenGruende.clear();
    state.DsdSave.clear();
    return true;
}
