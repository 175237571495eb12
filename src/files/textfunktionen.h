#pragma once

#include <QDateTime>
#include <QString>

// Small text and number helpers the engine and the catalog share. Positions
// are 1-based as the rest of the program counts them; 0 means "not found".

int LastBackslash(const QString& s);
// The last occurrence of pattern in s, case-sensitive.
int lastpos(const QString& pattern, const QString& s);
// Occurrences of pattern in s, case-insensitive, overlapping ones counted
// ("aa" in "aaaa" is 3); 0 when either is empty or pattern is longer than s.
int Vorkommen(const QString& pattern, const QString& s);
// s begins with pattern (case-sensitive); false for an empty pattern.
bool StringStartetMit(const QString& pattern, const QString& s);
// s is strictly longer than pattern and ends with it (case-sensitive).
bool StringEndetMit(const QString& pattern, const QString& s);

// Takes the part of s before the first delimiter off s (the delimiter goes
// too) and returns it; without a delimiter all of s, which is emptied.
QString FTeilString(QString& s, const QString& delimiter);
QString StringTeil(QString& s, const QString& delimiter);

// Puts c in front of s until s has at least n characters.
void FillString(QString& s, QChar c, int n);
// Removes every c from s.
void Purge(QString& s, QChar c);

// Replaces every occurrence of token in s, found in any letter case, by
// value. The search goes on after each inserted value and never looks into
// it again, so a value that contains the token is inserted once and the
// replacement always ends. An empty s or token leaves s alone.
void TextErsetzen(QString& s, const QString& token, const QString& value);

// The number in s with its thousands separators (".") removed; def when s
// is no number. 64 bits: sizes and counters pass through here.
qint64 StrToIntDefEx(QString s, qint64 def);
// The number with German thousands separators and no decimals ("1.234.567").
QString IntToStrEx(qint64 n);
QString Int64ToStrEx(qint64 n);

// "yyMMdd-hhmm-sszzz" of t, every part zero-padded; compact leaves out the
// two "-" ("260305-0708-09045", compact "260305070809045").
QString Zeitstring(const QDateTime& t, bool compact);

// The text in double quotes, as the log and message lines show paths.
QString Anfuehrung(const QString& s);
