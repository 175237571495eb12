#include "core/enginestate.h"
#include "platform/textfiles.h"
#include "program/dsd.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A control file's bytes as read from disk: decoded in whatever encoding
// they claim or look like, then an old two-part layout converted.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    const platform::TextFileContent inhalt = platform::decodeText(bytes);
    TEngineState state;
    state.Batchmode = true;
    state.DsdListe = inhalt.lines;
    const qsizetype vorher = state.DsdListe.size();
    if (AltesFormatKonvertieren(state) && state.DsdListe.size() >= vorher)
        __builtin_trap(); // the conversion drops at least its marker line
    // What was decoded must encode again without loss of lines.
    if (platform::decodeText(platform::encodeText(inhalt)).lines.size() < inhalt.lines.size())
        __builtin_trap();
    return 0;
}
