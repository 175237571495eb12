#include "keywords/kennzeilstrom.h"

#include "keywords/schlagwortmelder.h"
#include "keywords/schlagwortstrom.h"
#include "keywords/schlagworttext.h"

#include "core/rootlaufwerk.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/germanformat.h"
#include "platform/namedstreams.h"
#include "platform/volumes.h"

#include <QCoreApplication>

namespace {

bool stromSchreiben(const QString& path, const QString& content) {
    return platform::writeStream(path, TSchlagwortStrom::kStromName, SchlagwortBytes(content));
}

bool stromLoeschen(const QString& path, const QString&) {
    return TKennzeilStrom::DeleteAds(path);
}

// The folder of a Windows path, with its trailing backslash.
QString ordnerVon(const QString& path) {
    return path.left(path.lastIndexOf(u'\\') + 1);
}

} // namespace

bool TKennzeilStrom::HasAds(const QString& path, QString* content) {
    return TSchlagwortStrom::HasADS(path, content);
}

bool TKennzeilStrom::DeleteAds(const QString& path) {
    return TSchlagwortStrom::DeleteADS(path);
}

bool TKennzeilStrom::DFExists(const QString& path) {
    const platform::Ergebnis<platform::PathState> zustand =
        platform::pathState(platform::WinPath::fromWindows(path));
    switch (zustand.value()) {
    case platform::PathState::Exists:
        return true;
    case platform::PathState::Missing:
        return false;
    case platform::PathState::Unknown:
        break;
    }
    melder_.Meldung(zustand.message() + u';', QStringLiteral("DFExists: ") + path);
    return false;
}

QString TKennzeilStrom::VolumeInformation(const QString& path) {
    melder_.Zeile(TSchlagwortMelder::kImmer,
                  QStringLiteral("In VolumeInformation. Vor ExtractFileDrive. s: \"") + path +
                      u'"');
    melder_.Zeile(TSchlagwortMelder::kImmer,
                  QStringLiteral("Länge von s: ") + QString::number(path.size()));
    const QString laufwerk = RootLaufwerk(path);
    melder_.Zeile(TSchlagwortMelder::kImmer,
                  QStringLiteral("In VolumeInformation. Nach ExtractFileDrive. ss: \"") + laufwerk +
                      u'"');
    return platform::getVolumeInformation(laufwerk + u'\\').fileSystemName;
}

bool TKennzeilStrom::NtfsError(const QString& path, bool tell) {
    VolumeInformation(path);
    if (platform::streamsPossible(path))
        return false;
    if (tell)
        melder_.Meldung(QStringLiteral("NTFS-Fehler"),
                        QStringLiteral("Die ausgewählte Datei\r\n\"") + path +
                            QStringLiteral("\"\r\nliegt auf einem Datenträger,\r\nder nicht mit "
                                           "NTFS formatiert wurde.\r\n\r\nDeswegen können auf "
                                           "diesem Datenträger keine\r\nSchlagwörter eingesetzt "
                                           "werden.\r\n\r\nDas Schlagwort-Werkzeug wird "
                                           "abgebrochen."));
    return true;
}

bool TKennzeilStrom::QuotationError(const QString& text, bool tell) {
    if (!HatAnfuehrungszeichen(text))
        return false;
    if (tell)
        melder_.Meldung(QStringLiteral("Fehleingabe"),
                        QStringLiteral("Anführungszeichen in Schlagwörtern sind unzulässig.\r\n"
                                       "Bitte korrigieren Sie den Text in der "
                                       "Schlagwörteranzeige."));
    return true;
}

bool TKennzeilStrom::AccessError(const QString& path, bool tell) {
    const bool beschreibbar = platform::folderAcceptsNewFiles(
        platform::WinPath::fromWindows(ordnerVon(path)),
        QStringLiteral("SiHofKennzeilFlag-%1-").arg(QCoreApplication::applicationPid()));
    if (beschreibbar)
        return false;
    if (tell)
        melder_.Meldung(QStringLiteral("Zugriffsfehler"),
                        QStringLiteral("In den Ordner der ausgewählten Datei kann\r\nnicht "
                                       "geschrieben werden. Bitte korrigieren Sie,\r\nwenn "
                                       "möglich, die entsprechenden Zugriffsrechte."));
    return true;
}

bool TKennzeilStrom::OhneSchreibschutz(const QString& path,
                                       bool (*schreiben)(const QString&, const QString&),
                                       const QString& content) {
    const quint32 attribute = platform::getFileAttributes(path);
    const bool schreibgeschuetzt = attribute != platform::INVALID_FILE_ATTRIBUTES &&
                                   (attribute & platform::FILE_ATTRIBUTE_READONLY);
    if (schreibgeschuetzt &&
        !platform::setFileAttributes(path, attribute & ~quint32(platform::FILE_ATTRIBUTE_READONLY)))
        return false;
    const bool gelungen = schreiben(path, content);
    if (!schreibgeschuetzt)
        return gelungen;
    const platform::Ergebnis<void> wieder =
        platform::setFileAttributes(platform::WinPath::fromWindows(path), attribute);
    if (!wieder.ok())
        melder_.Zeile(TSchlagwortMelder::kImmer, QStringLiteral("Schreibschutz von ") + path +
                                                     QStringLiteral(" nicht wiederhergestellt: ") +
                                                     wieder.message());
    return gelungen;
}

bool TKennzeilStrom::WriteAds(const QString& path, const QString& content) {
    bool gelungen = true;
    if (content.isEmpty()) {
        if (DFExists(path))
            gelungen = OhneSchreibschutz(path, stromLoeschen, content);
    } else {
        if (AccessError(path, true) || NtfsError(path, true) || QuotationError(content, true))
            return false;
        gelungen = OhneSchreibschutz(path, stromSchreiben, content);
    }
    if (!gelungen)
        melder_.Meldung(kCaption, QStringLiteral("WriteADS für ") + path +
                                      QStringLiteral(" misslungen.\r\nDas Schlagwort-Werkzeug "
                                                     "wird abgebrochen."));
    return gelungen;
}
