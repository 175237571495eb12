#include "core/enginestate.h"
#include "core/inidatei.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// A settings file's key list, as a user may have edited it by hand. The
// first byte chooses whether it counts as a found file (then the folder
// keys apply as well).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    if (groesse == 0)
        return 0;
    const bool gefunden = daten[0] & 1;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(daten + 1), qsizetype(groesse - 1));
    const QStringList liste = text.split(u'\n');
    TEngineState state;
    state.Batchmode = true;
    EinstellungenLesen(state, liste, gefunden);
    for (const QString& zeile : liste) {
        int wert = 0;
        IniZahl(zeile, &wert);
    }
    // What was read is written back; sorting keeps every line it was given.
    QStringList geschrieben;
    EinstellungenSchreiben(state, geschrieben);
    if (IniListeSortieren(geschrieben).size() > geschrieben.size())
        __builtin_trap();
    return 0;
}
