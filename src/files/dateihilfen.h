#pragma once

#include "platform/fileattributes.h"

#include <QChar>
#include <QDateTime>
#include <QString>

class TEngineState;

// File, folder and volume helpers on Windows-form paths, shared by the
// engine and the catalog. They read a few options of the state, log, and
// set ErrorFlag where a caller has to notice.

// --- dates and sizes ---
// Last-write respectively creation time in local time; an invalid QDateTime
// (after the message "Fehler in THauptfenster.Dateidatum" / "...DateiDatumEx")
// when the times cannot be read.
QDateTime DateiDatum(TEngineState& state, const QString& pfad);
QDateTime DateiDatumEx(TEngineState& state, const QString& pfad);
// The same in the format "c" ("dd.MM.yyyy hh:mm:ss"); empty on failure.
QString DateiDatumString(TEngineState& state, const QString& pfad);
QString DateiDatumStringEx(TEngineState& state, const QString& pfad);
// The size of a file in bytes (64 bits); -1 and ErrorFlag when it is no
// readable file.
qint64 FilesizeEx(TEngineState& state, const QString& pfad);
// With FixCreationDateOption on and a destination that is written at all
// (no blind destination): the destination gets the source's creation time.
// The copies of KopierErfolg carry it themselves and need no call of it.
void FixDate(TEngineState& state, const QString& quelle, const QString& ziel);
void RestoreCreationDate(TEngineState& state, const QString& quelle, const QString& ziel);

// --- existence and deletion ---
// Exists, Missing, or Unknown when it cannot be told (no permission, I/O
// error, dead mount, a medium not connected). Only Missing may lead to a
// copy back or a deletion elsewhere: a file that merely cannot be seen
// right now is not gone. Unknown is logged on the test channel.
platform::PathState DFZustand(TEngineState& state, const QString& pfad);
// The same for a path already resolved (ort); pfad is what the log names.
platform::PathState DFZustand(TEngineState& state, const QString& pfad,
                              const platform::WinPath& ort);
// The same with why the state is not Exists, for the log lines that name it.
platform::Ergebnis<platform::PathState> DFZustandMitGrund(TEngineState& state, const QString& pfad,
                                                          const platform::WinPath& ort);
// What DFZustand logs when the state cannot be told.
void DFZustandUnklar(TEngineState& state, const QString& pfad, const platform::LastError& fehler);
// True only when the path is known to exist.
bool DFExists(TEngineState& state, const QString& pfad);
// True only when the path is known to be missing.
bool DFFehlt(TEngineState& state, const QString& pfad);

bool PapierkorbOption(const TEngineState& state);
// SchreibschutzBeachtenOption is on and the file is read-only.
bool RoSperrung(TEngineState& state, const QString& pfad);

// Deletes one file (never a folder), into the trash with papierkorb. A file
// that is already gone counts as deleted unless mussExistieren; one whose
// existence cannot be told does not. Read-only files stay while
// "Schreibschutz beachten" is on, with one line in the message box per pass.
// zeigen puts the outcome into the result list; the catalog hears of each
// deletion through KatalogDateiGelöscht.
bool LoeschErfolg(TEngineState& state, const QString& pfad, bool papierkorb, bool zeigen,
                  bool erfolgLoggen, bool mussExistieren);
bool DeleteFileEx(TEngineState& state, const QString& pfad);

// Deletes a folder with everything in it (into the trash with the recycle-bin
// option). Refuses a drive root, a mount point, the program folder (MyDir),
// the user's home folder and every folder that holds one of them; a symbolic
// link is removed as a link and never followed, and no other mount inside the
// tree is entered.
bool DelTree(TEngineState& state, const QString& ordner);
// True when the folder is known to be missing; otherwise DelTree.
bool DelTreeEx(TEngineState& state, const QString& ordner);

// --- attribute masks of the scans ---
inline constexpr int kAttributesForDirsVorgabe = 51;  // R, H, D, A
inline constexpr int kAttributesForFilesVorgabe = 39; // R, H, S, A
// At the start of every pass.
void AttributmaskenGrundstellung(TEngineState& state);
// "sys ein"/"hidden ein" and their opposites switch the option together with
// its bit in both masks: SysOptionSetzen/HiddenOptionSetzen in joblang/optionencode.h.

// --- paths, volumes and drives ---
inline constexpr int kMaxPfadlaenge = 260;
// More than 260 characters (logged).
bool PfadZuLang(TEngineState& state, const QString& pfad);
// Any of * ? | / : " < > and backslash.
bool ContainsIllegalChar(const QString& text);
// The label of the volume holding a drive path ("|" when the network path
// was not found), or "\\server\share" of a network path.
QString VolumeNameFunction(TEngineState& state, const QString& pfad);
// GetDriveType of "X:" (platform::DriveType numbers).
int FLaufwerkArt(QChar laufwerk);

// "; " and the system message of a Windows error number, or nothing for
// ERROR_SUCCESS.
QString Fehlerzusatz(int windowsCode);
