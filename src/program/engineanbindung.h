#pragma once

class TEngineState;

// Connects what the layers below the engine reach up to (continuous
// operation for the backup code) and what program life listens to, and puts
// continuous operation with the real pass beside the state.
void EngineAnbinden(TEngineState& state);
