#pragma once

#include <QStringList>

class TEngineState;

// The file an include line names: beside the control file, or where a full
// path says.
QString InkludatPfad(const TEngineState& state, const QString& name);

// Merges the include lines "einbeziehen <file>" of a job list: each is
// replaced by the lines of the file, which lies beside the control file.
// In the file ";;" starts a comment. Included lines are not searched for
// further includes. An include whose file is missing stays as it is, so
// judging the list reports it. *eingemischt: some include added lines (the
// list is unchanged otherwise).
QStringList IncludesEinmischen(TEngineState& state, const QStringList& zeilen,
                               bool* eingemischt = nullptr);
