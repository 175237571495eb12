#pragma once

#include <functional>

class TEngineState;

// Converts the sidecar files of earlier versions ("Brief.txt.DSc" beside
// "Brief.txt") of a folder tree the user chooses into keyword streams, and
// deletes them when the user does not want to keep them: each one only after
// its keywords were written. A descriptor whose file is gone is neither
// converted nor deleted (its keywords would have nowhere to go).
// logfensterZeigen shows or hides the log window and returns whether it was
// visible before; the main window passes it (and sets its menu entry there).
void ToVersionEleven(TEngineState& state,
                     const std::function<bool(bool sichtbar)>& logfensterZeigen = {});
