#pragma once

#include <QString>

class TEngineState;
class TKatalog;

// The catalog of one program run. EngineAnbinden puts it beside the state,
// where the backup reaches it; until it is open it answers as no catalog.
void KatalogAnbinden(TEngineState& state);
// Opens the working file under the catalog name of the settings; a catalog
// that cannot be opened is logged and the backup runs without it. Either way
// the windows are told (TEngineState::katalogGewechselt).
bool KatalogOeffnen(TEngineState& state);
// The catalog of the run for whatever else works on it (saving, loading, the
// windows), with the rows of the running job confirmed first; null before
// EngineAnbinden.
TKatalog* OffenerKatalog(TEngineState& state);
// The catalog of the run with its connection open: opened again when the
// console closed it. Null without a catalog or when the working file cannot
// be opened (logged).
TKatalog* KatalogBereit(TEngineState& state);
// KatalogDateiname of the run's catalog, read without touching the rows of
// a running job; empty without a catalog.
QString AktuelleKatalogdatei(TEngineState& state);
// Keeps what is written and closes the working file.
void KatalogSchliessen(TEngineState& state);
// The current catalog file goes back into the settings, so the next start
// opens the catalog this run ended with (an empty name: the default again).
void KatalognameMerken(TEngineState& state);

// The database folder, switched without a window: the caller has chosen the
// folder. The catalog goes along: a sound catalog already in the new folder
// is used, otherwise the current one is copied there.
enum class TOrdnerwechsel { Umgeschaltet, BereitsAktiv, Fehlgeschlagen };
TOrdnerwechsel DatenbankordnerUmschalten(TEngineState& state, const QString& neuerOrdner);
// Back to the catalog folder of the program folder.
TOrdnerwechsel DatenbankordnerZuruecksetzen(TEngineState& state);
// Whether there is a way back: the database folder is not the program's own.
bool DatenbankordnerZuruecksetzbar(const QString& dbFolder, const QString& catFolderEx);

// The technician's "Create HTable" and "Delete HTable" on the catalog of the
// run, its connection opened again when the console closed it. False when
// there is no catalog or the table could not be made or dropped.
bool KatalogHTableErzeugen(TEngineState& state);
bool KatalogHTableLoeschen(TEngineState& state);
