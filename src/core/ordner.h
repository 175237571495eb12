#pragma once

#include <QString>
#include <QStringList>

class TEngineState;

// The program's folders and the areas jobs work on. Every folder is in
// Windows form; the platform layer maps it to the host at the system call.

// The program folder with a trailing "\": SICHERHOF_HOME when set; for an
// installed program (its data beside it, InstallierteDatenHost)
// ~/.local/share/Sicherhof/; else the program file's folder when it is
// writable (a portable installation or the build tree), else
// ~/.local/share/Sicherhof/. Empty when no drive holds it.
QString MyDirErmitteln();
// The data an installation delivers beside its programs (bin/../share/sicherhof:
// demo data, examples) as a host folder; empty for a build tree or a portable folder.
QString InstallierteDatenHost();
// The first start of an installed program makes its program folder: the
// demo data and a settings file, so that the first start, too, reads its
// command line. Nothing happens when the folder exists or SICHERHOF_HOME
// names one.
void ProgrammordnerEinrichten(TEngineState& state);
// The same folder as a host path, whether a drive holds it or not.
QString ProgrammordnerHost();
// Why the start cannot go on when no drive holds the program folder: names
// the folder and where the drive table came from.
QString ProgrammordnerOhneLaufwerkText();

// At window creation: MyDir and everything fixed by it, and the shell
// folders. The folders the settings can change get their defaults when the
// settings are read (OrdnerEinstellungenLesen).
void OrdnerBestimmen(TEngineState& state);

// A shell special folder by its CSIDL number, with a trailing "\" (the
// variant without it serves launchers); empty when there is none.
QString Ordnername(int csidl, bool mitBackslash = true);

// Asks the user for a folder that a command needs and nobody has set yet.
// True with the chosen folder (trailing "\") in *folder; false on "No" or
// cancel, and without asking while a batch mode runs, since nobody is there
// to answer.
bool OrdnerErfragen(TEngineState& state, const QString& name, QString* folder);

// The folder part of the settings reader: takes the folder and area keys
// (only when an ini file with content was found), fills the empty ones with
// their defaults, derives the "...Ex" folders and finds the Dropbox folder.
void OrdnerEinstellungenLesen(TEngineState& state, const QStringList& liste, bool gefunden);

// The first existing Dropbox folder of the usual places, empty when none.
QString DropboxSuchen();

// A folder of the settings named relative to the program folder (LogFolder,
// DsdFolder, CatFolder, DocFolder), or by its full path when the user gave one.
QString ImProgrammordner(const TEngineState& state, const QString& name);

// Creates the program's own folders at start, after the settings file was
// written back. A folder that cannot be created is reported by the first
// operation that writes into it.
void OrdnerAnlegen(TEngineState& state);
