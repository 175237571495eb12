#pragma once

#include <QString>

#include <functional>

class TEngineState;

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
