#pragma once

#include <QString>

class TKennzeilStrom;

// "Version 1.2.3" of the compiled-in version, with ", Build n" when voll.
QString KennzeilVersion(bool voll);

// The file the keyword tool works on, as its two name fields show it.
struct TKennzeilDatei {
    QString Ordner; // with trailing backslash
    QString Datei;
    QString Text; // the keywords, lines separated by LF as the text field holds them
    QString Pfad() const { return Ordner + Datei; }
};

// The file named on the command line in Windows form: a Windows path as it
// is; a host path, or a name relative to the working folder, through the
// drive whose folder holds it. A file on no drive comes back as the host path
// it is, and loading it says so.
QString KennzeilPfad(const QString& argument);

// Loads a file: it must lie on a drive of the drive table, exist, lie on a volume that keeps
// streams and sit in a folder that takes new files (each refusal with its message).
bool AdsLaden(TKennzeilStrom& strom, const QString& path, TKennzeilDatei* datei);

// The text of a keyword file the user picks ("Laden"); false when cancelled
// or unreadable (with a message).
bool SchlagwortdateiLaden(TKennzeilStrom& strom, QString* text);
// Writes the text into a file the user picks ("Speichern"); a text with a
// double quote is refused first.
bool SchlagwortdateiSpeichern(TKennzeilStrom& strom, const QString& text);
