#pragma once

#include <QString>

class TEngineState;

// The control file: the user's job list on disk. Every operation works on
// the engine state; the main window calls them from its buttons and menus.

inline constexpr int kDsdZuletztAnzahl = 12;

// Reads the file when it exists and reports the two protection marks.
void GetProtection(TEngineState& state, const QString& dateiname, bool* geschuetzt, bool* gesperrt);
bool IstBeispielname(const QString& name);
bool DsdNameReserviert(TEngineState& state, const QString& name, bool melden);

// At start: true means "abort" (the program is being ended).
bool DsdVorhandenPruefen(TEngineState& state);
// false when the file could not be read (the program is then ended).
bool DsdLaden(TEngineState& state, bool meldungUnterdruecken);
// false when nothing was written; gescheitert tells a save that was tried
// and failed (the old file stays) from one that was not to be done.
bool DsdSpeichern(TEngineState& state, bool loggen, bool* gescheitert = nullptr);
// false when a save was tried and failed.
bool DsdSpeichernEx(TEngineState& state);
// Saving under a name; an empty name opens the save dialog.
void Speichernsub(TEngineState& state, const QString& savName);

void NeuButtonClick(TEngineState& state);
void LadenButtonClick(TEngineState& state);
// Shift + click on the load button, middle button, save button clicks.
void DsdNeuLaden(TEngineState& state);
void DsdSpeichernUndNeuLaden(TEngineState& state);
void SpeichernButtonClick(TEngineState& state, bool mitDialog);

void DsdListeMerken(TEngineState& state, const QString& name);
void DsdAusListeLaden(TEngineState& state, const QString& menuText);

// Old files had a job section and an options section; true when converted.
bool AltesFormatKonvertieren(TEngineState& state);

// Commands of the job list editor.
QString PositionsText(TEngineState& state, int zeile);
void Flip(TEngineState& state, int zeile);
void JobslisteLoeschen(TEngineState& state);
void ZeileLoeschen(TEngineState& state, int zeile);
void LetzteZeileLoeschen(TEngineState& state);
void AlleZeilenLoeschen(TEngineState& state);
void BegruessungstextEntfernen(TEngineState& state);
void ToJobslisteIfNeeded(TEngineState& state);
// Edits the job list in an outside text editor and takes the result back.
void JobslisteExternBearbeiten(TEngineState& state);
// Any edit of the job list editor.
void JobslisteGeaendert(TEngineState& state);
