#pragma once

class TEngineState;
class TKatalog;
class QString;

// The catalog of one program run. EngineAnbinden puts it beside the state,
// where the backup reaches it; until it is open it answers as no catalog.
void KatalogAnbinden(TEngineState& state);
// Opens the working file; a catalog that cannot be opened is logged and the
// backup runs without it.
bool KatalogOeffnen(TEngineState& state);
// The catalog of the run for whatever else works on it (saving, loading, the
// windows), with the rows of the running job confirmed first; null before
// EngineAnbinden.
TKatalog* OffenerKatalog(TEngineState& state);
// Keeps what is written and closes the working file.
void KatalogSchliessen(TEngineState& state);

// The database folder, switched without a window: the caller has chosen the
// folder. The catalog goes along: a sound catalog already in the new folder
// is used, otherwise the current one is copied there.
enum class TOrdnerwechsel { Umgeschaltet, BereitsAktiv, Fehlgeschlagen };
TOrdnerwechsel DatenbankordnerUmschalten(TEngineState& state, const QString& neuerOrdner);
// Back to the catalog folder of the program folder.
TOrdnerwechsel DatenbankordnerZuruecksetzen(TEngineState& state);
// Whether there is a way back: the database folder is not the program's own.
bool DatenbankordnerZuruecksetzbar(const QString& dbFolder, const QString& catFolderEx);
