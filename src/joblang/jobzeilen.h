#pragma once

#include "joblang/jobzeilenart.h"

#include <QString>

class TEngineState;

// The log text of a kind.
QString JobZeilenartName(TJobZeilenart art);

// A job line with the host paths it names in Windows form: source and
// destination of a backup line, the folder of a delete or erase line, the
// file of an include, the program of a program line. The control file keeps
// what the user wrote; judging, expansion and the pass take this form.
struct TJobzeileWindowsform {
    QString zeile; // the line as written while grund is set
    QString grund; // a host path lies on no drive of the drive table; empty otherwise
};
TJobzeileWindowsform JobzeileInWindowsform(const QString& zeile);

// Classifies one line. The caller passes it trimmed and lower-cased; keywords
// are compared exactly.
TJobZeilenart FJobZeilenart(TEngineState& state, const QString& s);

// Validity of line `index` of state.Jobsliste. Assignment lines fill
// VarName..VarName3 on the way, so the lines below are judged with their values.
// The reason of an invalid line is kept in state.JobzeilenGruende and logged
// when it is new for that line.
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
// The line as the job list's editor shows it: as written, unless it is
// longer than any two paths and a comment could make it
// (kEditorzeileHoechstens characters); then its beginning and its length,
// and gekuerzt is set. The editor lays a line out anew whenever it is
// drawn, which for a line of megabytes took minutes in a run that only
// refuses the line.
inline constexpr qsizetype kEditorzeileHoechstens = 65536;
QString JobzeileImEditor(const QString& zeile, bool* gekuerzt);

// Judges the whole job list, sets Jobscount and JobsListeBereitFlag.
bool FJobslisteBereit(TEngineState& state, bool melden);

// Why the job list cannot run: its first invalid line with the reason the
// log names, else that it has no job.
QString JobslisteFehlergrund(TEngineState& state);

// The rules of single kinds, each on the line in Windows form; the reason of a
// refusal goes to state.JobzeilenGrund.
TJobZeileGueltigkeit JobzeileSicherungStatus(TEngineState& state, const QString& s);
TJobZeileGueltigkeit JobzeileMasterStatus(const QString& s);
bool FDeltaJobGueltig(const QString& s);
bool BereichBeginnGueltig(const QString& s);

// Some line of the job list, lower-cased and trimmed, starts with the
// lower-cased, trimmed zeilenAnfang.
bool JobslisteEnthaelt(const TEngineState& state, const QString& zeilenAnfang);
