#pragma once

#include <QString>

#include <optional>

// One line of the order list (TEngineState::Auftragsliste), as the planner
// writes it and the execution reads it:
//
//   "<code> <from> > <to>"   codes 1, 2, 3, 5, 6, 7, 9 (copy, replace, ...)
//   "<code> <path>"          codes 0 (export), 4 (delete), 8 (nothing)
//
// The code is one decimal digit. The paths are Windows paths and are kept
// exactly: a host file name may begin or end with a blank, and trimming it
// would make an order act on a different file. The planner never lets a
// path with ">" into the list, so the first " > " is the separator.

struct TAuftrag {
    int Auftragsart = 0; // 0..9
    // From and to as the execution sees them: a line without " > " has an
    // empty from and its whole path in to (the path to export or delete).
    QString Von;
    QString Nach;
};

// Codes whose line carries " > to": all but 0, 4 and 8.
bool AuftragHatZiel(int code);

// The line for code (0..9). " > " + nach follows only when the code has a
// target and nach is not empty (a job without destination has none).
// For a code without target, von is the path.
QString AuftragZeile(int code, const QString& von, const QString& nach = {});

// Reads a line of the form above. A line as the planner writes it comes back
// with both paths exactly as written. A line typed by hand is read leniently:
// surrounding blanks are dropped and the paths split at the first ">" and
// trimmed. No value for an empty line or one that does not begin with a digit.
std::optional<TAuftrag> AuftragLesen(const QString& zeile);

// The to-path of a line as the "already ordered" test compares it: the path
// after " > "; empty for a line without target or one that cannot be read.
QString AuftragZielpfad(const QString& zeile);
