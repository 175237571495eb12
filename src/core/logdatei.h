#pragma once

#include "platform/ergebnis.h"
#include "platform/winpath.h"

#include <QByteArray>
#include <QStringList>

// The file the session log goes to while the session runs. It always holds
// the session's lines in order, so a crash or a kill loses at most what was
// not yet written. Windows-1252 as long as every line fits, otherwise the
// whole file in UTF-8 (as the text files of the program are written).
class TLogdatei {
public:
    // The file from now on; the session so far goes there with the next write.
    void oeffnen(const platform::WinPath& datei);
    // No more lines go to the file (the session's end).
    void schliessen() { offen_ = false; }
    bool offen() const { return offen_; }
    const platform::WinPath& datei() const { return datei_; }

    // A line just logged, for the next write.
    void anfuegen(const QString& zeile);

    // Writes what waits: the whole session when the file does not hold it
    // yet (or no longer in the encoding it needs), else the new lines
    // appended. What a failed write left out waits for the next one.
    // dauerhaft: on the disk before it returns.
    platform::Ergebnis<void> schreiben(const QStringList& sitzung, bool dauerhaft);

private:
    platform::WinPath datei_;
    QByteArray ausstehend_;
    bool offen_ = false;
    bool angelegt_ = false;
    bool utf8_ = false;
};
