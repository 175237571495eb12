#include "core/logdatei.h"

#include "platform/fileoperations.h"
#include "platform/textfiles.h"

#include <algorithm>

#include <cerrno>

void TLogdatei::oeffnen(const platform::WinPath& datei) {
    datei_ = datei;
    offen_ = true;
    angelegt_ = false;
    ausstehend_.clear();
}

void TLogdatei::anfuegen(const QString& zeile) {
    if (!offen_ || !angelegt_)
        return; // the next write brings the whole session
    if (!utf8_ && !platform::fitsWindows1252(zeile)) {
        // The lines written so far must change their encoding with it.
        angelegt_ = false;
        ausstehend_.clear();
        return;
    }
    ausstehend_ += utf8_ ? zeile.toUtf8() : platform::toWindows1252(zeile);
    ausstehend_ += "\r\n";
}

platform::Ergebnis<void> TLogdatei::schreiben(const QStringList& sitzung, bool dauerhaft) {
    if (!offen_)
        return {};
    if (angelegt_) {
        if (ausstehend_.isEmpty() && !dauerhaft)
            return {};
        const platform::Ergebnis<qint64> angefuegt =
            platform::appendToFile(datei_, ausstehend_, dauerhaft);
        ausstehend_.remove(0, angefuegt.value());
        if (angefuegt.ok())
            return {};
        if (angefuegt.errnoValue() != ENOENT)
            return angefuegt.fehler();
        // Removed meanwhile (by hand, or its disk went): made anew, whole.
        angelegt_ = false;
    }
    platform::TextFileContent inhalt;
    inhalt.lines = sitzung;
    utf8_ = !std::all_of(sitzung.cbegin(), sitzung.cend(), platform::fitsWindows1252);
    inhalt.encoding = utf8_ ? platform::TextEncoding::Utf8 : platform::TextEncoding::Windows1252;
    // Written whole and flushed to disk, in place of an older file of the name.
    const platform::Ergebnis<void> geschrieben = platform::writeTextFile(datei_, inhalt);
    if (geschrieben.ok()) {
        angelegt_ = true;
        ausstehend_.clear();
    }
    return geschrieben;
}
