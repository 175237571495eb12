#pragma once

#include <QString>
#include <QStringList>

// Reading and ordering the "key=value" lines of the settings file.

// The text after the first "=" of the first line whose key matches without
// regard to case; empty when there is none (an empty value counts as missing).
QString IniWert(const QStringList& liste, const QString& schluessel);
// IniWert of a path: a host path the user wrote ("/home/anna/Arbeit/") in
// its Windows form; one on no drive stays as written and leads nowhere.
QString IniPfadwert(const QStringList& liste, const QString& schluessel);
// Decimal, or hexadecimal after "$" or "0x" ("$033" is 51); leading blanks
// and a sign are allowed, anything after the digits is not.
bool IniZahl(const QString& text, int* wert);
// The order the file is written in: alphabetical without regard to case; a
// line that repeats another exactly is kept once.
QStringList IniListeSortieren(QStringList liste);
