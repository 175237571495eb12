#pragma once

#include "joblang/jobzeilenart.h"

#include <QString>

class TEngineState;

// The log text of a kind.
QString JobZeilenartName(TJobZeilenart art);

// Classifies one line. The caller passes it trimmed and lower-cased; keywords
// are compared exactly.
TJobZeilenart FJobZeilenart(TEngineState& state, const QString& s);

// Validity of line `index` of state.Jobsliste. Assignment lines fill
// VarName..VarName3 on the way, so the lines below are judged with their values.
TJobZeileGueltigkeit FJobZeileStatus(TEngineState& state, int index, bool melden);

// Why the line's characters make it invalid, whatever it says: a control
// character (NUL from a UTF-16 file read without its byte order mark, binary
// content, a stray byte) is part of no job line and would cut a path short
// at the system call. Empty when there is none.
QString JobzeileZeichenfehler(const QString& zeile);
// The line for a message: control characters as "<hex>", so a log or a
// terminal shows them instead of stopping at them; a very long line is cut
// and its length told.
QString JobzeileLesbar(const QString& zeile);

// Judges the whole job list, sets Jobscount and JobsListeBereitFlag.
bool FJobslisteBereit(TEngineState& state, bool melden);

// The rules of single kinds, each on the line as written.
TJobZeileGueltigkeit JobzeileSicherungStatus(TEngineState& state, const QString& s);
TJobZeileGueltigkeit JobzeileMasterStatus(const QString& s);
bool FDeltaJobGueltig(const QString& s);
bool BereichBeginnGueltig(const QString& s);

// Some line of the job list, lower-cased and trimmed, starts with the
// lower-cased, trimmed zeilenAnfang.
bool JobslisteEnthaelt(const TEngineState& state, const QString& zeilenAnfang);
