#include "catalog/dateiexistenz.h"

#include "catalogdb/katalog.h"
#include "core/enginestate.h"
#include "files/wartezeitprobe.h"
#include "platform/drivetable.h"
#include "platform/fileattributes.h"
#include "platform/volumes.h"

namespace {

QString wahrheit(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// The drive letter is one of the mounted volumes ("label=e:\").
bool laufwerkEingehaengt(const QStringList& volumesListe, QChar buchstabe) {
    for (const QString& zeile : volumesListe) {
        const qsizetype gleich = zeile.indexOf(u'=');
        if (gleich >= 0 &&
            zeile.mid(gleich + 1, 1).compare(QString(buchstabe), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

bool FileExistsEx(TKatalog& katalog, const QString& pfad) {
    return FileExistsEx(katalog, pfad,
                        [](const platform::WinPath& p) { return platform::pathState(p).ok(); });
}

bool FileExistsEx(TKatalog& katalog, const QString& pfad, const TDateiprobe& probe) {
    TEngineState& state = katalog.State();
    const platform::WinPath ziel = platform::WinPath::fromWindows(pfad);
    bool ergebnis = false;
    if (pfad.size() >= 2 && pfad[1] == u':') {
        // A fixed drive holds its folder whether or not its file system has
        // a label (on Linux the root file system mostly has none), and
        // looking there cannot hang: the catalog files in the program
        // folder must stay reachable. Other drives are touched only when a
        // mounted volume names them.
        ergebnis = (laufwerkEingehaengt(state.VolumesListe, pfad[0]) ||
                    platform::getDriveType(pfad.left(2)) == platform::DRIVE_FIXED) &&
                   probe(ziel);
    } else if (pfad.startsWith(QLatin1String("\\\\"))) {
        const QString wurzel = Freigabewurzel(pfad);
        if (katalog.OfflineListe.contains(wurzel, Qt::CaseInsensitive)) {
            state.Log.ToLogN(16, QStringLiteral("Eintragung ") + wurzel +
                                     QStringLiteral(" ist in der OfflineListe verzeichnet."));
            return false;
        }
        const QString statusAlt = state.Statuszeile();
        state.setSteuerelementeAktiv(false);
        state.setStatuszeile(QStringLiteral("Warte auf ") + pfad.left(pfad.indexOf(u'\\', 2) + 1));
        state.LoopStopFlag = false;
        state.Log.ToLogN(96, QStringLiteral("FileThread. FileName set: ") + pfad);
        // The path was resolved here; the thread only looks at the file.
        const TProbenausgang a = MitWartezeitPruefen(state, [probe, ziel] { return probe(ziel); });
        ergebnis = a.art == TProbenausgang::Art::Beantwortet && a.antwort;
        state.Log.ToLogN(96, QStringLiteral("Thread. FileResult:= ") + wahrheit(ergebnis));
        state.Log.ToLogN(96, QStringLiteral("Thread. FileDone:= ") +
                                 wahrheit(a.art == TProbenausgang::Art::Beantwortet));
        // Only a share that gave no answer is offline; one that answered
        // "no such file" is there for the next file.
        if (a.art != TProbenausgang::Art::Beantwortet)
            katalog.OfflineListe << wurzel;
        state.setStatuszeile(statusAlt);
        state.setSteuerelementeAktiv(true);
    } else {
        ergebnis = probe(ziel);
    }
    state.Log.ToLogN(4, QStringLiteral("Name: ") + pfad + QStringLiteral("; Result: ") +
                            wahrheit(ergebnis));
    return ergebnis;
}
