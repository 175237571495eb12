#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class TLog;

// The text forms catalog values are stored and shown in. The catalog date
// form is "yyyy-mm-dd hh:nn:ss" in local time, so that text order is time
// order. A date that cannot be read is an invalid QDateTime (the zero of
// the conversions).

QString DateTimeToIso(const QDateTime& t);        // invalid: empty
QString FileTimeToLocalIso(const QDateTime& utc); // a file time to local time
// A file time as the wall clock showed it then, the value toLocalTime gives,
// read from the time zone the process started with: an intake or a
// catalogued backup converts three times a file, and toLocalTime asks the
// system for its zone file each time.
QDateTime Ortszeit(const QDateTime& t);
QString DateTimeToStrEx(const QDateTime& t); // "yyyymmddhhnnss"
// Malformed text: beep and a log line naming the text.
QDateTime IsoToDateTime(TLog& log, const QString& s);
QDateTime StrToDateTimeEx(TLog& log, const QString& s); // "yyyymmddhhnnss"
// By length: 14 characters as StrToDateTimeEx, 19 in catalog form, other 19
// in the German display form; anything else gives an invalid value.
QDateTime ToDateTime(TLog& log, const QString& s);
// "dd.mm.yyyy[ time]" <-> "yyyy-mm-dd[ time]"; empty stays empty.
QString XDateTimeStr(const QString& s);

// Attribute letters in the order R H S D A N T C O I E V ("RA").
QString AttribString(quint32 attribute);
// A network folder becomes the folders below its share root ("\\nas\foto\2019"
// -> "\2019\", "\\nas\foto" -> "\"); any other folder stays as it is.
QString AdjustOrdner(const QString& ordner);
// "\\server\share" of a network path ("\\nas\foto\2019\" -> "\\nas\foto").
QString Freigabewurzel(const QString& pfad);
// One space, the trimmed text, one space: whole-word searches look for
// "% word %", so every writer of names, volumes, folders, computers and
// keywords wraps them this way and every reader trims.
QString Eingerahmt(const QString& text);
// A folder as the file rows keep it: adjusted, with a trailing "\", framed.
QString OrdnerSpeicherform(const QString& ordner);

// Rows of a folder and of the folders below it, as a literal prefix ending
// in a backslash: C:\Fotos never takes C:\Fotos2 along, and "_" or "%" in a
// name are those characters. Every folder that starts with the prefix sorts
// between it and the prefix with its last character raised: the place index
// finds them without reading every row of the volume. The condition binds
// :Praefix and :Ende, the values for a folder in Windows form.
inline const QString kOrdnerUndDarunter = QStringLiteral("Ordner >= :Praefix AND Ordner < :Ende");
QList<std::pair<QString, QVariant>> ordnerUndDarunterWerte(const QString& ordner);

// One file row of Files, ZFiles or FoundTable as its writer has it.
struct TDateizeile {
    QString Name;
    qint64 Groesse = 0;
    QString Datentraeger;
    QString Ordner;   // in Windows form, with or without trailing "\"
    QDateTime DDatum; // last write
    QDateTime EDatum; // creation
    QDateTime ZDatum; // last access
    QDateTime ADatum; // intake
    QString Rechner;
    QString Schlagwoerter;
    quint32 Attribs = 0;
    QString Hash;
};

// The statement every writer of file rows binds; table is Files, ZFiles or
// FoundTable.
QString DateizeileEinfuegenSql(const QString& tabelle);
// The parameter names of that statement with the stored form of each value.
QList<std::pair<QString, QVariant>> Speicherform(const TDateizeile& zeile);
