#pragma once

#include <QString>
#include <QStringList>

class TSchlagwortMelder;

// Keyword text: its single-line form, the flattening of multi-line inputs,
// the length limit of the editor and the quote rule.

inline constexpr qsizetype kSchlagwortGrenze = 1024;

// CR and LF become spaces; of two adjacent spaces the first goes until none
// are left. Single leading or trailing spaces stay; the case is kept.
QString SchlagwortNormalform(const QString& text);

// Every LF CR pair, then every CR LF pair becomes one space; a single CR or LF
// stays.
QString AufbereiteterString(const QString& text);

// The editor's field on every change of its text: when the trimmed text is
// longer than 1024 characters, beeps, shows the message and cuts *text to
// its first 1024 characters. True when it had to cut.
bool SchlagwortLaengeBegrenzen(TSchlagwortMelder& melder, QString* text);

bool HatAnfuehrungszeichen(const QString& text);

// The lines of a keyword text, split at CR LF, CR or LF; a final line break
// opens no further line.
QStringList SchlagwortZeilen(const QString& text);

// The stream's bytes for a keyword text: every line followed by CR LF, in
// Windows-1252 when every character fits, else UTF-8 with a byte order mark
// (which every reader of the stream decodes) so nothing turns into "?".
QByteArray SchlagwortBytes(const QString& text);
// The stream's text: the lines joined, each followed by CR LF. A byte order
// mark decides the encoding; without one Windows-1252, or UTF-8 when the
// bytes are valid UTF-8 with non-ASCII text (streams written on Linux).
QString SchlagwortText(const QByteArray& bytes);
