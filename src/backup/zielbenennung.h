#pragma once

#include <QDateTime>
#include <QString>

class TEngineState;

// Splits a wildcard source into its folder and its mask: "C:\Daten\*.TXT"
// gives base "C:\Daten" and mask "\*.txt". Without wildcard, or without a
// backslash, base stays and mask is "\*.*". A wildcard in a folder part is an
// error: fehler holds "Falsche Quellangabe "<source>"" and base stays.
void SourceBaseTrennen(QString& base, QString& maske, QString& fehler);

// What the date and name patterns of a destination are filled with.
struct TZielwerte {
    QDateTime zeitpunkt;     // the start of the pass
    QString specifyer;       // "DefSpec" stands in when empty
    QDateTime programmDatum; // last change of the program file
    QString programmVersion; // "a.b.c.d"; the build number is its fourth part
};

// Replaces the first date or name pattern of the destination (one pattern
// per destination, the longest of its kind first): "******" to "*" give
// "Zeitpunkt yyyy\mm\dd\hh\nn" down to the week "yyyyKwNN", "?7" to "?1"
// the program file's date and build number and dated names, "??????" to
// "??" blank-separated dates, and a single "?" the specifier. The week is the
// ISO week with the year it belongs to: 29 December 2025 is 2026Kw01, which
// with the calendar year would be 2025Kw01, the folder of January 2025.
void ExpandDestibase(QString& ziel, const TZielwerte& werte);
// The same with the values of the run: DurchgangStartzeit (now, before the
// first pass), Specifyer, and the program file.
void ExpandDestibase(TEngineState& state, QString& ziel);
