#pragma once

#include "core/iniwerte.h"

#include <QString>
#include <QStringList>

class TEngineState;

// The settings file: one "key=value" list per program, user and computer,
// read once at start and written once at the end.

// The field of a Cockpit check box by component name ("PapierkorbCheckbox");
// nullptr for an unknown name. The boxes are keys of the settings table
// (core/einstellungen.h) that name their component.
bool* SchalterFeld(TEngineState& state, const QString& checkbox);

// IniFolder + StammnameEx + "_" + Maschinenname + ".ini", and the file read
// instead when that one does not exist.
QString IniDateiname(const TEngineState& state);
QString IniDateinameErsatz(const TEngineState& state);

// Start: reads the settings, writes them back at once to prove that MyDir is
// writable, creates the program's folders. False when the start must end;
// state.Inibotschaft then holds the message for the user, and systemgrund
// (when given) what the system said of the failed read or write. Sets
// IniFoundFlag.
bool IniDateiLesen(TEngineState& state, QString* systemgrund = nullptr);
// End: writes every setting (atomically: a failed write keeps the old file).
// Does nothing while KeinInidateiSchreiben is set. False when writing failed.
bool IniDateiSchreiben(TEngineState& state);

// Applies a key list to the state, one key of the settings table after the
// other. gefunden: an ini file with content was found; only then the folder
// keys count and missing boxes are logged. The state then signals
// einstellungenChanged.
void EinstellungenLesen(TEngineState& state, const QStringList& liste, bool gefunden);
// Appends every key the settings file keeps.
void EinstellungenSchreiben(TEngineState& state, QStringList& liste);

// One check box from a key list: by component name, else by the stored name.
void SchalterLesen(TEngineState& state, const QString& checkbox, const QStringList& liste,
                   bool vorgabe, bool melden);
// Appends "<stored name>=an" or "=aus".
void SchalterSchreiben(TEngineState& state, const QString& checkbox, QStringList& liste);
// The option-code and error-policy boxes, "FehlerMaximum", "IconByte" and
// "RepeaterSeconds"; also used by the Cockpit's settings import.
void ListToOptions(TEngineState& state, const QStringList& liste, bool show);
// i = the value of key s, or ersatzwert when it is missing or not a number.
void SetIntegerValue(const QString& s, const QStringList& liste, int& i, int ersatzwert);
// "PapierkorbCheckbox" -> "PapierkorbOption".
QString OptionenNameKonvertieren(const QString& s);
