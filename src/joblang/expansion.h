#pragma once

class TEngineState;

// Expands the job list before a pass the start button starts: includes
// merged, loops unrolled, and every line's assignments and placeholders
// applied in order. The text as written is kept in DsdSave; the expanded
// list is judged with messages for invalid lines. Does nothing (false) when
// the list is already expanded or empty.
bool JobslisteExpandieren(TEngineState& state);

// Puts the text as written back and clears DsdSave; false when the list was
// not expanded.
bool JobslisteExpansionZuruecknehmen(TEngineState& state);
