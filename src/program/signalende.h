#pragma once

class TEngineState;

// SIGTERM, SIGINT and SIGHUP (a systemd stop, a shutdown, Ctrl+C, a closed
// terminal) end the program as the stop button ends a pass: the pass stops
// before its next file (a copy under way finishes), then the orderly end
// writes the log, lifts the lock and exits with status 3. The handler only
// writes the signal's number into a pipe; the main thread reads it through
// a socket notifier and does the rest. False when the pipe cannot be made.
bool SignaleAnbinden(TEngineState& state);

// What a caught signal does, on the main thread.
void SignalEnde(TEngineState& state, int signal);
