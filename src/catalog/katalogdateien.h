#pragma once

#include "catalogdb/katalog.h"

#include <QDateTime>
#include <QString>

// The catalog files the user creates, loads, saves and deletes: copies of the
// working file, packed (".shzip": a ZIP archive with the one entry
// "Database.sqlite") or plain (".sqlite"). A failure never costs the user a
// catalog: the working file, the current name and the modified state stay as
// they were until the new file is complete and in place.

// The name the windows show: the catalog file without folder and extension.
QString KatalogAnzeigename(const QString& katalogdatei);

// Saves the working file to name. changeName: name becomes the current
// catalog; resetModified: the catalog counts as saved. Both happen only once
// the file is in place. A read-only target is refused with a warning.
SqlErgebnis<void> KatalogSpeichern(TKatalog& katalog, const QString& name, bool changeName,
                                   bool resetModified);
// Packs or copies the working file, without its indexes, to ziel.
SqlErgebnis<void> SaveBase(TKatalog& katalog, const QString& ziel);

// Replaces the working file by the catalog in name and reconnects; nothing
// changes unless the file holds a sound catalog.
SqlErgebnis<void> Laderoutine(TKatalog& katalog, const QString& name);
// Loading as the user starts it: the current catalog saved first when it is
// modified and another one is loaded; a failed save stops the load.
SqlErgebnis<void> LadenSub(TKatalog& katalog, const QString& name);

// Empties every table of the working file under the new name; the file of
// that name stays until the catalog is saved.
SqlErgebnis<void> NeuButtonSub(TKatalog& katalog, const QString& name);
SqlErgebnis<void> TabellenLeeren(TKatalog& katalog);

// Loads name when it exists; otherwise saves a modified catalog under its
// own name and starts an empty one called name.
SqlErgebnis<void> KatalogOeffnenOderAnlegen(TKatalog& katalog, const QString& name);

// Readies ziel as the working file of another database folder while the
// catalog is closed. A sound catalog already there is used as it is; any
// other file of that name is kept as "Database-<yyyyMMdd-HHmmss>.sqlite"
// beside it and the current working file is copied in. Nothing is deleted.
SqlErgebnis<void> ArbeitsdateiBereitstellen(const platform::WinPath& bisher,
                                            const platform::WinPath& ziel, const QDateTime& jetzt);

// The commands with their dialogs.
enum class TSpeicherart { Speichern, SpeichernAls, UnkomprimierteKopie, KomprimierteKopie };
void NeuKommando(TKatalog& katalog);
void LadenKommando(TKatalog& katalog);
void SpeichernKommando(TKatalog& katalog, TSpeicherart art);
// Asks, then deletes the working file and the catalog file and starts an
// empty working file without a name.
void KatalogLoeschen(TKatalog& katalog);

// When the console closes: offers to save a modified catalog that has rows,
// writes the modified state and closes the connection.
void KatalogBeimSchliessenSichern(TKatalog& katalog);

// "pflegen": VACUUM with its gain logged. "reparieren": logs the integrity
// check's verdict and changes nothing.
bool DatenbankPflegen(TKatalog& katalog);
QString DatenbankPruefen(TKatalog& katalog);
