#include "keywords/schlagwortstrom.h"

#include "keywords/schlagwortmelder.h"
#include "keywords/schlagworttext.h"

#include "platform/fileattributes.h"
#include "platform/germanformat.h"
#include "platform/lasterror.h"
#include "platform/namedstreams.h"
#include "platform/volumes.h"

namespace {

// "C:\a.txt:SiHofDSc" -> file and stream; a path without a stream name (the
// colon of a drive letter does not count) gives an empty stream name.
void teileStromPfad(const QString& path, QString* datei, QString* strom) {
    const qsizetype doppelpunkt = path.lastIndexOf(u':');
    const qsizetype trenner = path.lastIndexOf(u'\\');
    if (doppelpunkt > 1 && doppelpunkt > trenner) {
        *datei = path.left(doppelpunkt);
        *strom = path.mid(doppelpunkt + 1);
    } else {
        *datei = path;
        strom->clear();
    }
}

} // namespace

bool TSchlagwortStrom::DFExists(const QString& path) {
    QString datei;
    QString strom;
    teileStromPfad(path, &datei, &strom);
    if (strom.isEmpty())
        return platform::getFileAttributes(datei) != platform::INVALID_FILE_ATTRIBUTES;
    QByteArray inhalt;
    return platform::readStream(datei, strom, &inhalt);
}

bool TSchlagwortStrom::HasADS(const QString& path, QString* content) {
    content->clear();
    QByteArray bytes;
    if (!platform::readStream(path, kStromName, &bytes))
        return false;
    *content = SchlagwortText(bytes);
    return true;
}

bool TSchlagwortStrom::DeleteADS(const QString& path) {
    return platform::deleteStream(path, kStromName);
}

bool TSchlagwortStrom::WriteADSLogged(const QString& path, const QString& content) {
    bool gelungen;
    if (content.isEmpty()) {
        // A removed stream is not worth a line; a failed removal is.
        if (DeleteADS(path))
            return true;
        gelungen = false;
    } else {
        const quint32 attribute = platform::getFileAttributes(path);
        if (attribute != platform::INVALID_FILE_ATTRIBUTES &&
            (attribute & platform::FILE_ATTRIBUTE_READONLY)) {
            platform::setLastError(platform::ERROR_ACCESS_DENIED);
            gelungen = false;
        } else {
            gelungen = platform::writeStream(path, kStromName, SchlagwortBytes(content));
        }
    }
    const QString text = QStringLiteral("WriteADSLogged für ") + path + QStringLiteral(" (\"") +
                         content + u'"' + u')';
    if (gelungen)
        melder_.Zeile(TSchlagwortMelder::kTest, text + QStringLiteral(" gelungen"));
    else
        melder_.Zeile(TSchlagwortMelder::kImmer, text + QStringLiteral(" misslungen"));
    return gelungen;
}

bool TSchlagwortStrom::ADSFaehig(const QString& path) {
    const platform::WinPath ort = platform::WinPath::fromWindows(path);
    const platform::Ergebnis<void> probe =
        platform::writeStream(ort, kProbeStromName, QByteArrayLiteral("TestContent\r\n"));
    if (probe.ok()) {
        platform::deleteStream(ort, kProbeStromName);
        return true;
    }
    // Left for callers that still read the thread's last error.
    platform::setLastError(probe.code(), probe.errnoValue());
    melder_.Zeile(8, QStringLiteral("In ADSFähig Exception ") + probe.message());
    return false;
}

bool TSchlagwortStrom::NtfsCheck(const QString& path, bool tell) {
    melder_.Spur(TSchlagwortMelder::kTest, QStringLiteral("NtfsCheck"), true);
    const bool fehler = !platform::streamsPossible(path);
    if (fehler) {
        melder_.Zeile(TSchlagwortMelder::kImmer, QStringLiteral("NTFS-Fehler bei ") + path);
        if (tell)
            melder_.Meldung(
                QStringLiteral("NTFS-Fehler"),
                QStringLiteral("Die ausgewählte Datei liegt auf einem\r\nDatenträger, der nicht "
                               "mit NTFS forma-\r\ntiert wurde.\r\n\r\nDeswegen können auf "
                               "diesem Datenträger\r\nkeine Schlagwörter verwaltet werden.\r\n\r\n"
                               "Bitte beheben Sie das Problem oder\r\nbrechen Sie den Vorgang "
                               "ab."));
    }
    melder_.Spur(TSchlagwortMelder::kTest, QStringLiteral("NtfsCheck"), false);
    return fehler;
}

bool TSchlagwortStrom::OfflineError(const QString& path) {
    if (DFExists(path))
        return false;
    melder_.Meldung(QStringLiteral("Offline-Fehler"),
                    QStringLiteral("Die ausgewählte Datei ist nicht Online.\r\nDeswegen können "
                                   "ihre Schlagwörter\r\nleider nicht verändert werden.\r\n\r\n"
                                   "Bitte beheben Sie das Problem oder\r\nbrechen Sie den "
                                   "Vorgang ab."));
    return true;
}

bool TSchlagwortStrom::QuotationError(int selektor, const QString& text) {
    QString phrase;
    switch (selektor) {
    case 0:
        phrase = QStringLiteral("in der Schlagwörteranzeige");
        break;
    case 1:
        phrase = QStringLiteral("im Feld \"Hinzufügen\"");
        break;
    case 2:
        phrase = QStringLiteral("im Feld \"Ersetzen durch\"");
        break;
    default:
        return false;
    }
    if (!HatAnfuehrungszeichen(text))
        return false;
    platform::beep();
    melder_.Meldung(QStringLiteral("Fehleingabe"),
                    QStringLiteral("Anführungszeichen in Schlagwörtern sind unzulässig.\r\nBitte "
                                   "korrigieren Sie den Text ") +
                        phrase + u'.');
    return true;
}
