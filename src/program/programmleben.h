#pragma once

#include <QString>
#include <QStringList>

class TEngineState;

// Start and end of the main program, apart from the windows themselves.

// The exit status for a selector: 0 after an orderly end (4, 6 and the end
// button), the selector otherwise, so scripts can tell a failed batch run.
int ExitStatusFuer(int selektor);

// Words of a Linux command line that are answered before any window opens:
// "--help"/"-h", "--version", and any other word starting with "-", which
// is no control file but a switch the program does not know.
enum class TAufrufwort { Keins, Hilfe, Version, Unbekannt };
TAufrufwort AufrufwortPruefen(const QStringList& arguments, QString* unbekannt = nullptr);
// The usage text "--help" prints: the switches, the exit statuses and the
// environment variables.
QString Aufrufhilfe();
// A batch switch (/B /b /A /a /D /d) is on the command line.
bool BatchSchalterGesetzt(const QStringList& arguments);

// Window creation: defaults, folders, names, pre-log.
void FormCreate(TEngineState& state, const QString& programmDatei);
// The first tick of the start timer. arguments: the command line without the program.
void Initialize(TEngineState& state, const QStringList& arguments);
void InitializeSub(TEngineState& state, bool delayed);
// The command line; false (after ending the program) when it is wrong.
bool KommandozeileAuswerten(TEngineState& state, const QStringList& arguments);

bool SperrdateiPruefen(TEngineState& state); // true: abort
void SperrdateiFreigeben(TEngineState& state);

void ProgrammBeenden(TEngineState& state, int selektor);
// Lets the pass and the control file end the program (once per state).
void ProgrammlebenAnbinden(TEngineState& state);
void Zwangsabbruch(TEngineState& state);
void NormaleBeendigung(TEngineState& state);
void EndeButtonClick(TEngineState& state);
// Closing the window by the system or the title bar.
void FormCloseQuery(TEngineState& state);
void FormDestroy(TEngineState& state);

// The one line an unattended run leaves on standard output at its end: the
// jobs of the last pass and how many failed, the orders done and failed,
// and the log file as a path of this computer.
QString Zusammenfassungszeile(const TEngineState& state);

void LogdateiFuellen0(TEngineState& state);
// The session header after the start: delta and the command line.
void LogdateiFuellen1(TEngineState& state);
