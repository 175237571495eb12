#include "core/enginestate.h"
#include "joblang/platzhalter.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// The first line is a job line; the lines after it are the values of the
// placeholders in their fixed order, so values may hold tokens themselves.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    const QStringList zeilen = text.split(u'\n');
    TEngineState state;
    state.Batchmode = true;
    int anzahl = 0;
    const TPlatzhalter* platzhalter = Platzhalter(&anzahl);
    for (int i = 0; i < anzahl && i + 1 < zeilen.size(); ++i)
        platzhalter[i].wert(state) = zeilen[i + 1];
    QString zeile = zeilen.value(0);
    const QString vorher = zeile;
    if (!PlatzhalterErsetzen(state, zeile) && zeile != vorher)
        __builtin_trap(); // a failed replacement leaves the line as it was
    for (const bool neujahr : {true, false}) {
        QString datum = zeilen.value(0);
        AdjustDate(datum, neujahr);
    }
    return 0;
}
