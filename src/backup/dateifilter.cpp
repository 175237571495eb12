#include "backup/dateifilter.h"

#include "core/enginestate.h"
#include "files/treffer.h"

bool ListeEnthaelt(const QStringList& liste, const QString& text) {
    for (const QString& eintrag : liste)
        if (text.contains(eintrag, Qt::CaseInsensitive))
            return true;
    return false;
}

bool SoloMatching(const TEngineState& state, const QString& ordner, const QString& name) {
    return !state.SoloFlag || !state.Katalog->KenntDatei(ordner, name);
}

bool DateiZulaessig(TEngineState& state, const QString& maske, const QString& pfad) {
    const qsizetype schnitt = pfad.lastIndexOf(u'\\') + 1;
    const QString name = pfad.mid(schnitt);
    const QString ordner = pfad.left(schnitt);
    if (!maske.isEmpty() && !Treffer(state, pfad, maske))
        return false;
    if (!state.Whitelist.isEmpty() && !ListeEnthaelt(state.Whitelist, name))
        return false;
    if (!state.PWhitelist.isEmpty() && !ListeEnthaelt(state.PWhitelist, ordner))
        return false;
    if (!state.Blacklist.isEmpty() && ListeEnthaelt(state.Blacklist, name))
        return false;
    if (!state.PBlacklist.isEmpty() && ListeEnthaelt(state.PBlacklist, ordner))
        return false;
    return SoloMatching(state, ordner, name);
}

bool AllesZulaessig(const TEngineState& state, const QString& maske) {
    const bool jederName =
        maske.isEmpty() || maske == QLatin1String("\\*.*") || maske == QLatin1String("\\*");
    return jederName && state.Whitelist.isEmpty() && state.PWhitelist.isEmpty() &&
           state.Blacklist.isEmpty() && state.PBlacklist.isEmpty() && !state.SoloFlag &&
           !state.VonZeitpunkt.isValid() && !state.BisZeitpunkt.isValid();
}

bool ImZeitfenster(const TEngineState& state, const QDateTime& zeit) {
    if (state.VonZeitpunkt.isValid() && zeit < state.VonZeitpunkt)
        return false;
    if (state.BisZeitpunkt.isValid() && zeit > state.BisZeitpunkt)
        return false;
    return true;
}
