#pragma once

#include <QString>

class TEngineState;

// Where a replaced file's old version is kept.

// The first free name of stem + " (°n)" + extension, n = 1, 2, ...; the path
// itself while it is free. A leading dot belongs to the stem (".profile"
// becomes ".profile (°1)"). Empty when a candidate cannot be examined (a free
// name that cannot be told is not free) or no n up to 99999 is free.
QString Namenskorrektur(TEngineState& state, const QString& pfad);

// The first fallback folder folder\[BAK-nnnn]\ (n zero-padded to four digits)
// that exists without the file's name, or that is created for it; returns
// the path the old version goes to. Past 9999 folders the message box
// "Mehr als 9999 Ausweichordner. Abbruch", StopFlag and an empty result, and
// continuous operation goes off. Empty as well when a candidate cannot be
// examined or created.
QString AusweichordnerErmitteln(TEngineState& state, const QString& pfad);
