#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

class TEngineState;

// Carrying out a job's order list (TEngineState::Auftragsliste, lines of
// auftrag.h). Every step counts Erledigt or Gescheitert unless it is "not
// counted"; fehler is the order's error mark.

// Works through the orders from top to bottom. fehler is set when any order
// failed; the stop flag, the abort command and program termination end the
// loop before the next order. A target that changed since planning (see
// ZielstandMerken) is not touched: the order is skipped, logged and counted
// as failed.
void Ausfuehrungsteil(TEngineState& state, const QStringList& liste, bool& fehler);

// Copies von to nach, creating nach's folder. n is the order's number, for
// the report. dauerhaft: the copy is on disk before it counts (a move
// deletes the source afterwards).
void Kopierauftrag(TEngineState& state, const QString& von, const QString& nach, bool nichtGezaehlt,
                   bool& fehler, int n, bool dauerhaft = false);
// Replaces nach by von: overwriting, or keeping the old version under an
// extended name (bit 8) or in a fallback folder (bits 8 and 11). The old
// version is never overwritten when it cannot be moved aside, and it is put
// back when the copy fails. Nothing happens while fehler is set.
void Ersetzauftrag(TEngineState& state, const QString& von, const QString& nach, bool nichtGezaehlt,
                   bool& fehler, bool dauerhaft = false);
void ErsetzauftragDirekt(TEngineState& state, const QString& von, const QString& nach,
                         bool nichtGezaehlt, bool& fehler, bool dauerhaft = false);
void ErsetzauftragSammelnd(TEngineState& state, const QString& von, const QString& nach,
                           bool nichtGezaehlt, bool& fehler, bool dauerhaft = false);
void ErsetzauftragSammelndEx(TEngineState& state, const QString& von, const QString& nach,
                             bool nichtGezaehlt, bool& fehler, bool dauerhaft = false);

// The copy primitive: an atomic copy (the destination is whole or as it was),
// refused while the stop flag is set and for paths over 260 characters.
// nichtÜberschreiben: fails on an existing destination. Under
// FixCreationDateOption the copy carries the source's creation time.
bool KopierErfolg(TEngineState& state, const QString& von, const QString& nach,
                  bool dauerhaft = false, bool nichtUeberschreiben = false);

// Deletes one file (into the recycle bin with its option). Bit 9 clears the
// attributes and tries once more when the first attempt fails. Nothing
// happens while fehler is set or for a blind destination.
void Loeschauftrag(TEngineState& state, const QString& pfad, bool nichtGezaehlt, bool& fehler);

// Appends the file's line to Exportliste (nine fields separated by
// Trennzeichen; a line break inside a field becomes a blank) and gives back
// its modification time as text.
void ExportRoutine(TEngineState& state, const QString& pfad, QString& datumText);

// Saves the order list as MyDir + "AuftragsListe-<date time>.txt".
void AuftragsdateiSchreiben(TEngineState& state);
// At the end of a pass: the export list as MyDir + "Exportliste.csv" when it
// has lines.
void ExportlisteSpeichern(TEngineState& state);

// What planning saw of an order's target (the to-path, or the path of a
// delete order): missing, or present with this size and last-write time
// (UTC). Execution carries out the order only while the target is still so;
// a delete order also when the target is gone.
void ZielstandMerken(TEngineState& state, const QString& pfad, bool vorhanden, qint64 groesse,
                     const QDateTime& geaendertUtc);
// Takes the targets of the current order list as they are now, for a
// planner that recorded nothing: the job calls it right after planning, so
// what changes while the user looks at the orders is noticed.
void AuftragsZielstandErfassen(TEngineState& state);
