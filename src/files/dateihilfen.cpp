#include "files/dateihilfen.h"
#include "files/textfunktionen.h"

#include "core/enginestate.h"
#include "core/rootlaufwerk.h"
#include "platform/eventpump.h"
#include "platform/fileoperations.h"
#include "platform/findfiles.h"
#include "platform/folderprotection.h"
#include "platform/germanformat.h"
#include "platform/lasterror.h"
#include "platform/volumes.h"

namespace {

std::optional<platform::FileTimes> zeiten(const QString& pfad) {
    platform::FileTimes t;
    if (!platform::getFileTimes(pfad, &t))
        return std::nullopt;
    return t;
}

QDateTime lokal(TEngineState& state, const QString& pfad, bool erstellung, const QString& fehler) {
    const std::optional<platform::FileTimes> t = zeiten(pfad);
    const QDateTime zeit = t ? (erstellung ? t->creation : t->lastWrite) : QDateTime();
    if (!zeit.isValid()) {
        state.Log.ShowMessageEx(QStringLiteral("Sicherhof"), fehler);
        return {};
    }
    return zeit.toLocalTime();
}

// Why a folder must not be deleted as a whole; empty when it may.
QString verweigerungsgrund(TEngineState& state, const QString& ordner) {
    const platform::WinPath programmordner =
        state.MyDir.isEmpty() ? platform::WinPath() : platform::WinPath::fromWindows(state.MyDir);
    switch (
        platform::folderProtection(platform::WinPath::fromWindows(ordner), programmordner, true)) {
    case platform::FolderProtection::Unreachable:
        return QStringLiteral("kein erreichbarer Ordner");
    case platform::FolderProtection::Drive:
        return QStringLiteral("ein Laufwerk");
    case platform::FolderProtection::MountPoint:
        return QStringLiteral("ein Einhängepunkt");
    case platform::FolderProtection::ProgramFolder:
        return QStringLiteral("der Programmordner oder enthält ihn");
    case platform::FolderProtection::HomeFolder:
        return QStringLiteral("der Benutzerordner oder enthält ihn");
    case platform::FolderProtection::Missing: // the deletion itself tells why it fails
    case platform::FolderProtection::None:
        break;
    }
    return {};
}

} // namespace

// --- dates and sizes ---

QDateTime DateiDatum(TEngineState& state, const QString& pfad) {
    return lokal(state, pfad, false, QStringLiteral("Fehler in THauptfenster.Dateidatum"));
}

QDateTime DateiDatumEx(TEngineState& state, const QString& pfad) {
    return lokal(state, pfad, true, QStringLiteral("Fehler in THauptfenster.DateiDatumEx"));
}

QString DateiDatumString(TEngineState& state, const QString& pfad) {
    const QDateTime t = DateiDatum(state, pfad);
    return t.isValid() ? platform::formatDateTimeC(t) : QString();
}

QString DateiDatumStringEx(TEngineState& state, const QString& pfad) {
    const QDateTime t = DateiDatumEx(state, pfad);
    return t.isValid() ? platform::formatDateTimeC(t) : QString();
}

qint64 FilesizeEx(TEngineState& state, const QString& pfad) {
    const platform::Ergebnis<qint64> groesse =
        platform::fileSize(platform::WinPath::fromWindows(pfad));
    if (!groesse.ok()) {
        state.ErrorFlag = true;
        return -1;
    }
    return groesse.value();
}

void FixDate(TEngineState& state, const QString& quelle, const QString& ziel) {
    if (state.Einstellungen.FixCreationDateOption && !platform::isBlindDestination(ziel))
        RestoreCreationDate(state, quelle, ziel);
}

void RestoreCreationDate(TEngineState& state, const QString& quelle, const QString& ziel) {
    if (!DFExists(state, quelle)) {
        state.Log.ToLog(QStringLiteral("RestoreCreationDate: Source File ") + Anfuehrung(quelle) +
                        QStringLiteral(" not found"));
        return;
    }
    if (!DFExists(state, ziel)) {
        state.Log.ToLog(QStringLiteral("RestoreCreationDate: Destination File ") +
                        Anfuehrung(ziel) + QStringLiteral(" not found"));
        return;
    }
    const platform::Ergebnis<platform::FileTimes> t =
        platform::getFileTimes(platform::WinPath::fromWindows(quelle));
    const platform::Ergebnis<void> gesetzt =
        t.ok() ? platform::setFileTimes(platform::WinPath::fromWindows(ziel), t.value().creation,
                                        QDateTime(), QDateTime())
               : platform::Ergebnis<void>(t.fehler());
    if (!gesetzt.ok())
        state.Log.ToLog(QStringLiteral("In Form07.RestoreCreationDate: ") +
                        Anfuehrung(gesetzt.message()) + QStringLiteral("; ") + quelle);
}

// --- existence and deletion ---

platform::PathState DFZustand(TEngineState& state, const QString& pfad) {
    return DFZustandMitGrund(state, pfad, platform::WinPath::fromWindows(pfad)).value();
}

platform::PathState DFZustand(TEngineState& state, const QString& pfad,
                              const platform::WinPath& ort) {
    return DFZustandMitGrund(state, pfad, ort).value();
}

platform::Ergebnis<platform::PathState> DFZustandMitGrund(TEngineState& state, const QString& pfad,
                                                          const platform::WinPath& ort) {
    platform::Ergebnis<platform::PathState> zustand = platform::pathState(ort);
    if (zustand.value() == platform::PathState::Unknown)
        state.Log.ToLogT(zustand.message() + QStringLiteral("; DFExists: ") + pfad);
    return zustand;
}

void DFZustandUnklar(TEngineState& state, const QString& pfad, const platform::LastError& fehler) {
    state.Log.ToLogT(fehler.message + QStringLiteral("; DFExists: ") + pfad);
}

bool DFExists(TEngineState& state, const QString& pfad) {
    return DFZustand(state, pfad) == platform::PathState::Exists;
}

bool DFFehlt(TEngineState& state, const QString& pfad) {
    return DFZustand(state, pfad) == platform::PathState::Missing;
}

bool PapierkorbOption(const TEngineState& state) {
    return state.Einstellungen.PapierkorbOption;
}

bool RoSperrung(TEngineState& state, const QString& pfad) {
    if (!state.Einstellungen.SchreibschutzBeachtenOption)
        return false;
    // A link is looked at as itself: the mode of what it points to says
    // nothing about the link.
    const platform::Ergebnis<platform::Dateistatus> status =
        platform::eintragsstatus(platform::WinPath::fromWindows(pfad), false);
    return status.ok() && (status.value().attributes & platform::FILE_ATTRIBUTE_READONLY);
}

bool LoeschErfolg(TEngineState& state, const QString& pfad, bool papierkorb, bool zeigen,
                  bool erfolgLoggen, bool mussExistieren) {
    const auto misslungen = [&](int grund) {
        const QString m = Fehlerzusatz(grund);
        state.Log.ToLog(QStringLiteral("--> Löschen misslungen: ") + Anfuehrung(pfad) + m);
        if (zeigen)
            state.Ergebnisliste << QStringLiteral("--> Löschen misslungen: ") + pfad + m;
        platform::processPendingMessages();
        return false;
    };

    const platform::WinPath ort = platform::WinPath::fromWindows(pfad);
    const platform::Ergebnis<platform::PathState> zustand = DFZustandMitGrund(state, pfad, ort);
    switch (zustand.value()) {
    case platform::PathState::Missing:
        if (mussExistieren) {
            state.Log.ToLog(QStringLiteral("Error; Datei nicht angetroffen: ") + pfad);
            state.Log.ToMeldungen(QStringLiteral("    Datei nicht angetroffen: ") + pfad);
            return false;
        }
        state.Log.ToLogN(20, QStringLiteral("Info; Datei nicht angetroffen: ") + pfad);
        return true;
    case platform::PathState::Unknown:
        // Whether it is gone cannot be told: reporting it deleted would let
        // the caller go on as if it were.
        return misslungen(zustand.code());
    case platform::PathState::Exists:
        break;
    }
    if (RoSperrung(state, pfad)) {
        if (!state.RoProblemGemeldet) {
            state.RoProblemGemeldet = true;
            state.Log.ToMeldungen(QStringLiteral("    Schreibschutz hat Löschen verhindert"));
        }
        state.Log.ToLog(QStringLiteral("--> Datei wegen R/O-Attribut nicht löschbar: ") + pfad);
        return false;
    }
    if (PfadZuLang(state, pfad))
        return false;
    QList<platform::FindData> gefunden;
    if (!platform::findFiles(pfad,
                             platform::FILE_ATTRIBUTE_READONLY | platform::FILE_ATTRIBUTE_HIDDEN |
                                 platform::FILE_ATTRIBUTE_SYSTEM | platform::FILE_ATTRIBUTE_ARCHIVE,
                             &gefunden) ||
        gefunden.isEmpty()) {
        state.Log.ToLog(QStringLiteral("Form01.LöschErfolg: Datei ") + Anfuehrung(pfad) +
                        QStringLiteral(" nicht gefunden"));
        return false;
    }

    platform::Ergebnis<void> geloescht;
    if (papierkorb) {
        geloescht = platform::moveToTrash(ort);
    } else {
        // The shell deletes a read-only file when asked to; DeleteFile does
        // not. "Schreibschutz beachten" was checked above. A link is never
        // read-only itself, so what it points to is never touched.
        const platform::Ergebnis<platform::Dateistatus> status =
            platform::eintragsstatus(ort, false);
        const quint32 attribute = status.ok() ? status.value().attributes : 0;
        const bool schreibgeschuetzt = attribute & platform::FILE_ATTRIBUTE_READONLY;
        if (schreibgeschuetzt) {
            const quint32 ohne = attribute & ~quint32(platform::FILE_ATTRIBUTE_READONLY);
            platform::setFileAttributes(ort, ohne ? ohne : platform::FILE_ATTRIBUTE_NORMAL);
        }
        geloescht = platform::deleteFile(ort);
        if (!geloescht.ok() && schreibgeschuetzt)
            platform::setFileAttributes(ort, attribute);
    }
    if (!geloescht.ok())
        return misslungen(geloescht.code());

    if (erfolgLoggen)
        state.Log.ToLogT((papierkorb ? QStringLiteral("In den Papierkorb verbracht: ")
                                     : QStringLiteral("Gelöscht: ")) +
                         Anfuehrung(pfad));
    if (zeigen)
        state.Ergebnisliste << QStringLiteral("xx ") + pfad;
    state.Katalog->DateiGeloescht(pfad, QDateTime::currentDateTime());
    platform::processPendingMessages();
    return true;
}

bool DeleteFileEx(TEngineState& state, const QString& pfad) {
    return LoeschErfolg(state, pfad, PapierkorbOption(state), false, true, false);
}

bool DelTree(TEngineState& state, const QString& ordner) {
    const QString grund = verweigerungsgrund(state, ordner);
    if (!grund.isEmpty()) {
        state.Log.ToLog(QStringLiteral("DelTree verweigert: ") + Anfuehrung(ordner) +
                        QStringLiteral(" ist ") + grund);
        return false;
    }
    const platform::Ergebnis<void> geloescht =
        platform::deleteTree(platform::WinPath::fromWindows(ordner), PapierkorbOption(state));
    if (!geloescht.ok()) {
        state.Log.ToLog(QStringLiteral("DelTree misslungen: ") + Anfuehrung(ordner) +
                        Fehlerzusatz(geloescht.code()));
        return false;
    }
    return true;
}

bool DelTreeEx(TEngineState& state, const QString& ordner) {
    const platform::Ergebnis<platform::PathState> zustand =
        DFZustandMitGrund(state, ordner, platform::WinPath::fromWindows(ordner));
    switch (zustand.value()) {
    case platform::PathState::Missing:
        return true;
    case platform::PathState::Unknown:
        state.Log.ToLog(QStringLiteral("DelTree misslungen: ") + Anfuehrung(ordner) +
                        Fehlerzusatz(zustand.code()));
        return false;
    case platform::PathState::Exists:
        break;
    }
    return DelTree(state, ordner);
}

// --- attribute masks ---

void AttributmaskenGrundstellung(TEngineState& state) {
    state.Einstellungen.AttributesForDirs = kAttributesForDirsVorgabe;
    state.Einstellungen.AttributesForFiles = kAttributesForFilesVorgabe;
}

// --- paths, volumes and drives ---

bool PfadZuLang(TEngineState& state, const QString& pfad) {
    if (pfad.size() <= kMaxPfadlaenge)
        return false;
    state.Log.ToLog(QStringLiteral("Dateiname ") + Anfuehrung(pfad) +
                    QStringLiteral(" ist zu lang."));
    state.Log.ToLog(QStringLiteral("Länge: %1; maximal zulässig: %2 Zeichen")
                        .arg(pfad.size())
                        .arg(kMaxPfadlaenge));
    return true;
}

bool ContainsIllegalChar(const QString& text) {
    static const QString verboten = QStringLiteral("*?|/:\"<>\\");
    for (const QChar c : text)
        if (verboten.contains(c))
            return true;
    return false;
}

QString VolumeNameFunction(TEngineState& state, const QString& pfad) {
    const QString trace = QStringLiteral("VolumeNameFunction");
    state.Log.EnteringN(3, trace);
    QString ergebnis;
    if (!pfad.isEmpty()) {
        if (!pfad.startsWith(QLatin1String("\\\\"))) {
            const QString laufwerk = RootLaufwerk(pfad);
            if (!laufwerk.isEmpty()) {
                const platform::Ergebnis<platform::VolumeInformation> info =
                    platform::getVolumeInformation(
                        platform::WinPath::fromWindows(laufwerk + u'\\'));
                ergebnis = info.code() == platform::ERROR_BAD_NETPATH ? QStringLiteral("|")
                                                                      : info.value().label;
            }
        } else {
            ergebnis = pfad;
            while (ergebnis.count(u'\\') > 3)
                ergebnis.truncate(ergebnis.lastIndexOf(u'\\'));
        }
    }
    state.Log.ToLogN(4, QStringLiteral("Volume found: ") + ergebnis);
    state.Log.LeavingN(3, trace);
    platform::processPendingMessages();
    return ergebnis;
}

int FLaufwerkArt(QChar laufwerk) {
    return platform::getDriveType(QString(laufwerk) + u':');
}

QString Fehlerzusatz(int windowsCode) {
    if (windowsCode == platform::ERROR_SUCCESS)
        return {};
    return QStringLiteral("; ") + platform::systemMessage(windowsCode);
}
