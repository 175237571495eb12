#include "backup/bereitschaft.h"

#include "core/enginestate.h"
#include "core/rootlaufwerk.h"
#include "files/dateihilfen.h"
#include "files/wartezeitprobe.h"
#include "platform/drivetable.h"
#include "platform/eventpump.h"
#include "platform/findfiles.h"
#include "platform/volumes.h"

namespace {

// Every attribute but directory.
constexpr quint32 kAlleAusserOrdner = 239;

QString wahrheit(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

void warteMeldungEntfernen(TEngineState& state, const QString& zeile) {
    const qsizetype i = state.Log.Meldungen.lastIndexOf(u' ' + zeile);
    if (i < 0)
        return;
    state.Log.Meldungen.removeAt(i);
    Q_EMIT state.Log.meldungenGeaendert();
}

// Logs why a drive is not ready; true when it is.
bool mediumDa(TEngineState& state, const QString& pfad) {
    const platform::Ergebnis<void> medium = platform::mediumState(pfad);
    if (medium.ok())
        return true;
    state.Log.ToLog(QStringLiteral("Datenträger von \"") + pfad +
                    QStringLiteral("\" nicht bereit") + Fehlerzusatz(medium.code()));
    return false;
}

} // namespace

bool QuelleBereit(TEngineState& state, const QString& ordner, const QString& name) {
    bool bereit = false;
    // An empty mount folder exists too: read as the source it would look
    // like a medium without files.
    if (!mediumDa(state, ordner)) {
        bereit = false;
    } else if (!name.isEmpty()) {
        QList<platform::FindData> gefunden;
        bereit =
            platform::findFiles(ordner + name, kAlleAusserOrdner, &gefunden) && !gefunden.isEmpty();
    } else {
        bereit = DFExists(state, ordner);
    }
    if (!bereit)
        state.Log.ToLog(QStringLiteral("Quelle \"") + ordner + name +
                        QStringLiteral("\" nicht bereit"));
    return bereit;
}

bool ZielBereit(TEngineState& state, const QString& ziel) {
    return ZielBereit(state, ziel, platform::hostFolderAnswers);
}

bool ZielBereit(TEngineState& state, const QString& ziel, const TDatentraegerprobe& probe) {
    const QString trace = QStringLiteral("ZielBereit");
    state.Log.EnteringN(10, trace);
    const auto ende = [&](bool ergebnis) {
        state.Log.LeavingN(10, trace);
        return ergebnis;
    };
    if (ziel == QLatin1String("\\\\"))
        return ende(true);
    if (ziel.startsWith(QLatin1String("\\\\\\"))) {
        const QString name = ziel.mid(3).section(u'\\', 0, 0);
        state.Log.ToLog(QStringLiteral("Datenträger \"") + name +
                        QStringLiteral("\" nicht gefunden; Ziel \"") + ziel +
                        QStringLiteral("\" nicht bereit"));
        return ende(false);
    }

    platform::processPendingMessagesNow();
    const QString wartezeile = QStringLiteral("Warte auf Speichermedium ") + ziel;
    state.Log.ToMeldungen(wartezeile);
    state.LoopStopFlag = false;
    state.Log.ToLogN(10, QStringLiteral("GetDiskName: ") + ziel);

    // The drive table is read here, on this thread; the probe gets a copy of
    // the host folder and nothing that a reload of the table could free.
    const platform::Drive* laufwerk = platform::driveTable().find(RootLaufwerk(ziel));
    const QString hostOrdner = laufwerk ? laufwerk->hostFolder : QString();
    const TProbenausgang a =
        MitWartezeitPruefen(state, [probe, hostOrdner] { return probe(hostOrdner); });
    bool ergebnis = a.antwort;
    switch (a.art) {
    case TProbenausgang::Art::NichtStartbar:
        state.Log.ToLog(QStringLiteral("ZielBereit: Prüfung nicht startbar: ") + a.grund);
        warteMeldungEntfernen(state, wartezeile);
        return ende(false);
    case TProbenausgang::Art::Beantwortet:
        state.Log.ToLogN(10, QStringLiteral("SiHofThread: DiskResult:= ") + wahrheit(ergebnis));
        break;
    case TProbenausgang::Art::Abgebrochen:
        state.Log.ToLog(QStringLiteral("Warten auf Speichermedium ") + ziel +
                        QStringLiteral(" abgebrochen"));
        break;
    case TProbenausgang::Art::Zeitablauf:
        state.Log.ToLog(QStringLiteral("Speichermedium ") + ziel +
                        QStringLiteral(" antwortet nicht; Wartezeit abgelaufen"));
        break;
    }
    const bool fertig = a.art == TProbenausgang::Art::Beantwortet;
    // The folder answered; whether it holds the medium is asked here, where
    // the drive table may be read. An empty mount folder takes every write
    // onto the wrong disk.
    if (fertig && ergebnis && laufwerk)
        ergebnis = mediumDa(state, ziel);
    warteMeldungEntfernen(state, wartezeile);
    return ende(fertig && ergebnis);
}
