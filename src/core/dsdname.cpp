#include "core/dsdname.h"

#include "core/enginestate.h"
#include "core/ordner.h"

void DsdnameErgaenzen(TEngineState& state, QString& s) {
    s = s.trimmed();
    if (!s.contains(u'\\')) {
        if (state.Einstellungen.DsdFolder.isEmpty())
            s = state.MyDir + s;
        else
            s = ImProgrammordner(state, state.Einstellungen.DsdFolder) + u'\\' + s;
    }
    // Only the first ".dsd" counts: "Woche.dsd.alt" is no control file name
    // yet, and neither is "Woche.dsd.dsd.alt".
    const QString endung = QStringLiteral(".dsd");
    const qsizetype erste = s.toLower().indexOf(endung);
    if (erste < 0 || erste != s.size() - endung.size())
        s += endung;
}
