#pragma once

class TEngineState;

// Connects what the control file and the start sequence need from the job
// engine (they live below it and cannot call it directly).
void EngineAnbinden(TEngineState& state);
