#pragma once

// Continuous operation lives in the engine, above the backup code that must
// be able to end it (a pass that cannot go on must not be repeated every few
// minutes). The engine implements this and sets it on the state
// (TEngineState::Dauerbetrieb); until then switching off does nothing.
class TDauerbetriebsschalter {
public:
    virtual ~TDauerbetriebsschalter() = default;
    // Switches continuous operation off when it is on.
    virtual void DauerbetriebAusschalten() = 0;
};

class TKeinDauerbetrieb final : public TDauerbetriebsschalter {
public:
    void DauerbetriebAusschalten() override {}
};
