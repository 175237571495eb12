#pragma once

#include "joblang/jobzeilenart.h"

#include <QString>

#include <optional>

class TEngineState;

// The switching keywords, in the order in which a switching line is applied.
// "$" codes and the time-window lines are switching lines without a keyword.
enum class TUmschaltung : quint8 {
    UnterordnerEin,
    UnterordnerAus,
    TestbetriebEin,
    TestbetriebAus,
    ZwischenstoppEin,
    ZwischenstoppAus,
    Standardsicherung,
    Sammeln,
    Spiegeln,
    Abgleichen,
    Verlagern,
    Zusammenfuehren,
};

// The keyword a lower-cased, trimmed line is (long or short form), if any.
std::optional<TUmschaltung> FUmschaltSchluesselwort(const QString& s);

// Whether a lower-cased, trimmed line without comment is a switching line:
// a keyword, a "$" code or a time-window line.
bool IstUmschaltzeile(const QString& s);

// Validity of a switching line as written.
TJobZeileGueltigkeit UmschaltJobzeileGueltigkeit(TEngineState& state, const QString& s);

// Executes one switching line (lower-cased and trimmed here, its comment
// cut): a keyword, a "$" code or a time-window line. ok is false for text
// that is none of them or a time that cannot be read; then fehler is set
// (the pass passes its StopFlag, so a failed switch ends the pass).
// jobnummer names the job in the log.
void Optionenumschaltung(TEngineState& state, const QString& zeile, bool& ok, bool& fehler,
                         int jobnummer);

// Executes a line of one of the kinds that set options, switches,
// variables, areas or the Specifyer (switching lines, "festziel",
// "sysoption", "hiddenoption", error policy and limit, "delta", "specfrom",
// "specis", assignments). False when the kind is none of these. Failures of
// "specfrom" and "specis" go to the error policy.
bool OptionszeileAusfuehren(TEngineState& state, const QString& zeile, TJobZeilenart art,
                            int jobnummer);
