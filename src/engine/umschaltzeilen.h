#pragma once

#include "jobzeilen.h"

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
    Zusammenführen,
};

// The keyword a lower-cased, trimmed line is (long or short form), if any.
std::optional<TUmschaltung> FUmschaltSchlüsselwort(const QString& s);

// Whether a lower-cased, trimmed line without comment is a switching line:
// a keyword, a "$" code or a time-window line.
bool IstUmschaltzeile(const QString& s);

// Validity of a switching line as written.
TJobZeileGueltigkeit UmschaltJobzeileGültigkeit(TEngineState& state, const QString& s);
