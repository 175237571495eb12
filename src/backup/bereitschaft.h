#pragma once

#include <QString>

#include <functional>

class TEngineState;

// The source of a backup job is there: with a file name, a file of that name
// (any attributes but directory) in the folder; without, the folder itself.
// Its drive must hold its medium (platform::mediumState): an empty mount
// folder of a stick is no source. Logs "Quelle "<folder+name>" nicht bereit" when not.
bool QuelleBereit(TEngineState& state, const QString& ordner, const QString& name);

// Asks whether the volume behind a host folder answers. It runs on a thread
// of its own and may block for as long as the file system does.
using TDatentraegerprobe = std::function<bool(const QString& hostOrdner)>;

// The destination volume answers and holds its medium (platform::mediumState),
// so nothing lands in the bare mount folder of a missing stick. The expanded blind destination
// ("\\") is ready at once. A destination still in the volume-label form ("\\\LABEL\..." after the
// label was not found) is not ready: taken as blind it would count every order as done and write
// nothing.
//
// The probe runs through MitWartezeitPruefen; a wait that ends without an
// answer means "not ready".
bool ZielBereit(TEngineState& state, const QString& ziel);
bool ZielBereit(TEngineState& state, const QString& ziel, const TDatentraegerprobe& probe);
