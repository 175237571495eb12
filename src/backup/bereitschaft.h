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

// How a probe run by MitWartezeitPruefen ended.
struct TProbenausgang {
    enum class Art { Beantwortet, Abgebrochen, Zeitablauf, NichtStartbar };
    Art art = Art::NichtStartbar;
    bool antwort = false; // the probe's answer when Beantwortet
    QString grund;        // why the thread did not start
};

// Runs a probe of something that may hang (a dead network mount) on a
// worker thread while this thread keeps processing window messages. The
// wait ends when the probe answers, when LoopStopFlag is set (the console's
// stop button), or after ZielBereitWartezeitMs, so an unattended run goes
// on. A probe that hangs is left to finish on its own; it holds only its own
// copy of what it needs and reports into a record nobody reads any more, so
// it can outlive this call (and is ended with the process).
TProbenausgang MitWartezeitPruefen(TEngineState& state, std::function<bool()> probe);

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
