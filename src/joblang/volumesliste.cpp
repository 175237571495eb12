#include "joblang/volumesliste.h"

#include "core/enginestate.h"
#include "core/fragen.h"
#include "platform/volumes.h"

#include <algorithm>

namespace {

const QString kDreiBackslashes = QStringLiteral("\\\\\\");

QString labelVon(const QString& eintrag) {
    return eintrag.section(u'=', 0, 0);
}

QString laufwerkVon(const QString& eintrag) {
    return eintrag.section(u'=', 1);
}

// The medium in the drive carries the label now (none when it is not ready).
bool traegtLabel(const QString& laufwerk, const QString& label) {
    const platform::VolumeInformation info = platform::getVolumeInformation(laufwerk);
    return info.ok && info.label.compare(label, Qt::CaseInsensitive) == 0;
}

} // namespace

void VolumesListeFuellen(TEngineState& state) {
    QStringList liste;
    for (const QString& root : platform::logicalDrives()) {
        if (root.size() != 2 || root.at(1) != u':')
            continue; // drive letters only, no shares
        const QString laufwerk = root.toLower() + u'\\';
        qint64 frei = 0;
        qint64 gesamt = 0;
        if (!platform::getDiskFreeSpace(laufwerk, &frei, &gesamt) || gesamt <= 0)
            continue;
        const QString label = platform::getVolumeInformation(laufwerk).label;
        if (!label.isEmpty())
            liste << label + u'=' + laufwerk;
    }
    // Case-blind order, as the lookup is: equal labels end up side by side.
    std::sort(liste.begin(), liste.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    state.VolumesListe = liste;
}

bool FVolumesListeOk(TEngineState& state) {
    VolumesListeFuellen(state);
    QString doppelt;
    const QStringList& liste = state.VolumesListe;
    for (qsizetype i = 0; i + 1 < liste.size(); ++i) {
        // "Backup" and "BACKUP" are one label to the lookup, so they clash too.
        if (QString::compare(labelVon(liste[i]), labelVon(liste[i + 1]), Qt::CaseInsensitive) ==
            0) {
            state.Log.ToLog(QStringLiteral("Datenträgername mehrfach benutzt: ") + liste[i + 1]);
            doppelt = labelVon(liste[i + 1]);
        }
    }
    if (doppelt.isEmpty())
        return true;
    ShowVolumesListe(state);
    state.Log.ShowMessageEx(
        QStringLiteral("Achtung, Bedienfehler"),
        QStringLiteral("Zwei oder mehr angeschlossene Speichermedien\r\ntragen den gleichen Namen "
                       "\"%1\".\r\n\r\nDas kann zu Mehrdeutigkeiten führen.\r\n\r\nBitte "
                       "entfernen Sie alle Datenträger mit diesem\r\nNamen vom System oder "
                       "benennen Sie sie um.")
            .arg(doppelt));
    return false;
}

void ShowVolumesListe(TEngineState& state) {
    if (state.VolumesListe.isEmpty()) {
        state.Log.ToLog(QStringLiteral("VolumesListe ist leer"));
        return;
    }
    state.Log.ToLogIfNeeded(7);
    state.Log.ToLogN(7, QStringLiteral("VolumesListe:"));
    for (const QString& eintrag : state.VolumesListe)
        state.Log.ToLogN(7, eintrag);
    state.Log.ToLogN(7, QString());
}

QString VolumeLaufwerk(const TEngineState& state, const QString& label) {
    if (label.isEmpty())
        return {};
    for (const QString& eintrag : state.VolumesListe)
        if (QString::compare(labelVon(eintrag), label, Qt::CaseInsensitive) == 0)
            return laufwerkVon(eintrag);
    return {};
}

bool VolNamErsetzen(TEngineState& state, QString& s) {
    if (!s.contains(kDreiBackslashes) ||
        s.contains(QStringLiteral("abschnitt ") + kDreiBackslashes, Qt::CaseInsensitive) ||
        s.contains(QStringLiteral("at ") + kDreiBackslashes, Qt::CaseInsensitive))
        return true;
    // A list never filled (or filled before a medium came) must not make a
    // known label look unknown.
    if (state.VolumesListe.isEmpty())
        VolumesListeFuellen(state);

    // Built in one pass, the whole line traced once: replacing in place and
    // tracing the line at every label grew with the square of its length.
    state.Log.EnteringN(6, QStringLiteral("VolNamErsetzenSub"));
    state.Log.ToLogN(6, QStringLiteral("Jobzeile zuvor: ") + s);
    QString zeile;
    qsizetype von = 0;
    qsizetype start = s.indexOf(kDreiBackslashes);
    while (start >= 0) {
        const qsizetype labelAnfang = start + kDreiBackslashes.size();
        const qsizetype ende = s.indexOf(u'\\', labelAnfang);
        const QString label = s.mid(labelAnfang, ende < 0 ? -1 : ende - labelAnfang);
        if (label.isEmpty())
            break;
        QString laufwerk = VolumeLaufwerk(state, label);
        // The list may be older than the medium now in that drive: the
        // label must be the one the drive carries now.
        if (!laufwerk.isEmpty() && !traegtLabel(laufwerk, label)) {
            VolumesListeFuellen(state);
            laufwerk = VolumeLaufwerk(state, label);
        }
        if (laufwerk.isEmpty()) {
            state.Log.ToLog(QStringLiteral("Laufwerk für %1 nicht gefunden").arg(label));
            state.Log.ToLog(
                QStringLiteral("Einträge in VolumesListe: %1").arg(state.VolumesListe.size()));
            state.Log.LeavingN(6, QStringLiteral("VolNamErsetzenSub"));
            return false;
        }
        state.Log.ToLogN(6, QStringLiteral("Drive Name: %1; VolumeName: %2").arg(laufwerk, label));
        zeile += QStringView(s).sliced(von, start - von);
        zeile += laufwerk;
        von = ende < 0 ? s.size() : ende + 1;
        start = s.indexOf(kDreiBackslashes, von);
    }
    zeile += QStringView(s).sliced(von);
    state.Log.ToLogN(6, QStringLiteral("Jobzeile danach: ") + zeile);
    state.Log.LeavingN(6, QStringLiteral("VolNamErsetzenSub"));
    s = zeile;
    return true;
}

void DriveNamErsetzen(TEngineState& state, QString& s) {
    state.Log.EnteringN(6, QStringLiteral("DriveNamErsetzen"));
    state.Log.ToLogN(6, QStringLiteral("Jobzeile vor Aktion: ") + s);
    const QString root = s.left(3).toLower();
    QString label;
    for (const QString& eintrag : state.VolumesListe)
        if (laufwerkVon(eintrag) == root)
            label = labelVon(eintrag);
    if (root.size() == 3 && root.at(1) == u':' && root.at(2) == u'\\') {
        if (label.isEmpty()) {
            state.Log.ToLogN(6, QStringLiteral("Kein Datenträgername für %1 gefunden.").arg(root));
        } else if (JaNeinFrage(state, QStringLiteral("Sicherhof"),
                               QStringLiteral("Statt der Laufwerksbezeichnung %1\r\nden "
                                              "Datenträgernamen \"%2\"\r\nverwenden?\r\n")
                                   .arg(root, label)) == platform::DialogPort::Answer::Yes) {
            s = kDreiBackslashes + label + u'\\' + s.mid(3);
        }
    }
    state.Log.ToLogN(6, QStringLiteral("Jobzeile nach Aktion: ") + s);
    state.Log.LeavingN(6, QStringLiteral("DriveNamErsetzen"));
}
