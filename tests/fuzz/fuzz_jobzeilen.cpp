#include "core/enginestate.h"
#include "joblang/jobzeilen.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// A job list as typed into the editor: every line classified and judged,
// the assignment lines filling the variables the lines below use.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    TEngineState state;
    state.Batchmode = true;
    state.Jobsliste = text.split(u'\n');
    for (const QString& zeile : state.Jobsliste)
        FJobZeilenart(state, zeile.trimmed().toLower());
    for (int i = 0; i < state.Jobsliste.size(); ++i)
        FJobZeileStatus(state, i, true);
    FJobslisteBereit(state, false);
    return 0;
}
