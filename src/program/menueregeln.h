#pragma once

#include <QString>

class TEngineState;

// What the main window's menus do to the state, apart from the menus
// themselves: the windows call these, tests drive them without a window.

// The shutdown line: a job line that runs the shutdown script beside the
// program at the end of a pass.
QString HerunterfahrenZeile(const TEngineState& state);
// A job list line equal to it (wherever it stands) checks the menu entry.
bool HerunterfahrenEingetragen(const TEngineState& state);
// Checked: every line that contains it goes; otherwise it is appended.
// The job list is judged anew either way.
void HerunterfahrenUmschalten(TEngineState& state);

// The technician menu's password: the trimmed input's SHA-256 digest is
// one of those the setting "Technikerkennwort" holds.
bool TechnikerkennwortStimmt(const TEngineState& state, const QString& eingabe);
// Asks for the password unless the menu is unlocked already; true when the
// technician menu may open. The typed text goes nowhere but the comparison.
bool TechnikermenueFreigeben(TEngineState& state);

// The lists the menus save into the program folder.
enum class TListe : quint8 { Auftragsliste, Ergebnisliste, Meldungen };
QString ListenDatei(const TEngineState& state, TListe liste);
// Writes the list whole or not at all: a failure keeps the old file and is
// only logged.
bool ListeSpeichern(TEngineState& state, TListe liste);

// A document of the program folder's "DocFolder" ("Handbuch.pdf" opens
// "Sicherhof-Handbuch.pdf"), and any file, opened with the desktop; false
// (after telling the user) when that failed.
bool Dokumentausgabe(TEngineState& state, const QString& name);
bool DokumentOeffnen(TEngineState& state, const QString& pfad);

// An entry whose feature is not there yet.
void NichtVerfuegbar(TEngineState& state, const QString& eintrag);

// "Sicherhof anhalten": stops what runs (stoppbar: the stop button is
// enabled); bringing the window to the front is the window's part.
void SicherhofAnhalten(TEngineState& state, bool stoppbar);
