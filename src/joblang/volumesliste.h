#pragma once

#include <QString>

class TEngineState;

// The volume list: one entry "label=drive root" ("SICHERUNG=e:\") for every
// drive letter of the drive table that has a capacity and a label, sorted.
// Job lines name a drive by its label as three backslashes, the label and a
// backslash: \\\SICHERUNG\Woche\ stands for e:\Woche\.

void VolumesListeFuellen(TEngineState& state);

// Fills the list anew; false (with the warning "Achtung, Bedienfehler") when
// two media carry the same label, since a label must name one drive.
bool FVolumesListeOk(TEngineState& state);

void ShowVolumesListe(TEngineState& state);

// The drive root ("e:\") of a label; labels match in any letter case. Empty
// when no drive carries it.
QString VolumeLaufwerk(const TEngineState& state, const QString& label);

// Replaces every \\\label\ of the line by its drive root. False when a label
// is on no drive; the line is then left as it was, since the unresolved form
// would read as a blind destination where nothing is written. A section line
// naming a volume keeps its label, and three backslashes with no label (the
// blind destination itself) stay.
bool VolNamErsetzen(TEngineState& state, QString& s);

// The job assistants' offer: a line that starts with a labelled drive root
// may use the label instead, if the user agrees.
void DriveNamErsetzen(TEngineState& state, QString& s);
