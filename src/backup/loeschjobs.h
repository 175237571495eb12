#pragma once

#include <QString>

class TEngineState;

// Removing whole folders: the job lines "delete"/"del" and "erase"/"era",
// the confirmation before a pass that holds them, and the empty folders
// below a backup job's destination (bit 10).

// Runs a "delete" (istDelete) or "erase" line: the folder is the text after
// the first blank.
void DeleteJob(TEngineState& state, const QString& zeile, bool istDelete);

// Removes the folder with everything in it. "delete" creates it again,
// empty; "erase" leaves it gone. Refuses what DelTree refuses (drive roots,
// mount points, MyDir, the home folder and what holds them), a missing
// folder and a file; a symbolic link is removed as a link, never followed.
// Counts Geprüft and Erteilt, then Erledigt or Gescheitert (reported to the
// error policy).
void OrdnerTilgen(TEngineState& state, const QString& ordner, bool istDelete, bool& fehler);

// The catalog forgets the removed folder's files (and with "erase" its
// intake records). Does nothing until the catalog connects
// KatalogOrdnerGetilgt.
void KatalogNachOrdnerTilgenBereinigen(TEngineState& state, const QString& ordner, bool istDelete);

// mussFragen: the job list holds "delete" or "erase" lines and no line
// "nicht warnen".
void PreScan(TEngineState& state, bool& mussFragen);
// The question before a pass that would delete: true when the pass may run.
// Unattended, nobody can confirm, so the answer is "Nein" ("nicht warnen"
// is the way to run such a list unattended).
bool LoeschbestaetigungEinholen(TEngineState& state);

// Removes the empty folders below start and start itself when it ends up
// empty. Each removal climbs on to the parent while that becomes empty, but
// never above start, and never removes a drive's root, MyDir or the home
// folder. Hidden and system folders count; folders behind symbolic links
// are not entered. Every attempt counts Geprüft, every removal Erteilt and
// Erledigt. quelle: the source folder of a backup into start; a folder
// whose counterpart there exists stays, as a copy of that folder (the
// climb ends there too).
void LeereOrdnerLoeschen(TEngineState& state, const QString& start,
                         const QString& quelle = QString());
