#pragma once

#include "joblang/jobzeilen.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TEngineState;

// One line of the job list run as a job during a pass. s is the line as
// written, trimmed (its paths keep their blanks); n its index in the job
// list; Jobart its kind. A failure reported to the error policy while the
// job runs leaves ErrorFlag set, so the job counts as failed.
void Job(TEngineState& state, const QString& s, int n, TJobZeilenart Jobart);

// Whether a section runs. "Alle ausführen" runs this and every later section
// without asking; "Geschlossen" is the question closed without an answer.
// The dialog port offers neither yet.
enum class TAbschnittsentscheidung : quint8 {
    Ausfuehren,
    Uebergehen,
    Abbrechen,
    AlleAusfuehren,
    Geschlossen
};
TAbschnittsentscheidung AbschnittsVorRoutine(TEngineState& state, const QString& name);

// The intermediate stop before a job's orders are carried out; "Nein" sets
// abbrechen and takes the job's orders back from the Erteilt counter.
void Ausfuehrungsanfrage(TEngineState& state, const QString& s, int n, bool& abbrechen);

// A program line's text after "start ": the program, then after "|" its
// parameters. False when the program could not be started.
bool ProgrammAusfuehren(TEngineState& state, const QString& dateiname);
// Starts an existing program file without a shell and waits for its end.
// Params are split at blanks, double quotes group; nothing else is
// interpreted (";", "$(...)", single quotes arrive as written). The exit
// code does not matter: true when the program was started.
bool ExecuteAndWait(TEngineState& state, const QString& Filename, const QString& Params);
// The arguments ExecuteAndWait hands over for a parameter text.
QStringList Programmargumente(const QString& Params);

// Adds the comma-separated entries after the command word to liste.
void ToListe(TEngineState& state, const QString& s, QStringList& liste);

// The "show" report; with Ask and jobs left, asks whether to end the pass.
void ShowSub(TEngineState& state, bool& DurchgangBeenden, bool Ask);

// The one-line summary of a job in the message box.
void JobZusammenfassung(TEngineState& state, bool fehler, bool stopp, TJobZeilenart Jobart,
                        const QString& s);

void Dauerprotokoll(TEngineState& state, const QDateTime& t0, const QDateTime& t1,
                    const QDateTime& t2, const QDateTime& t3);

// A duration as "h:nn:ss:zzz", or "hh:nn:ss:zzz" with two-digit hours.
QString Dauerformat(qint64 ms, bool zweistelligeStunden);
