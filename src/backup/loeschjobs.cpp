#include "backup/loeschjobs.h"

#include "core/enginestate.h"
#include "core/fragen.h"
#include "files/dateihilfen.h"
#include "files/textfunktionen.h"
#include "joblang/anfrage.h"
#include "joblang/jobzeilen.h"
#include "platform/eventpump.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/findfiles.h"
#include "platform/folderprotection.h"
#include "platform/winpath.h"

namespace {

using TZaehler = TEngineState::TZaehler;

// A folder whose removal would take a drive, the program or the user's home
// with it, even when it happens to be empty; and one that is not there.
bool geschuetzterOrdner(const TEngineState& state, const QString& ordner) {
    const platform::WinPath programmordner =
        state.MyDir.isEmpty() ? platform::WinPath() : platform::WinPath::fromWindows(state.MyDir);
    return platform::folderProtection(platform::WinPath::fromWindows(ordner), programmordner,
                                      false) != platform::FolderProtection::None;
}

// Parents come before their children, each followed directly by its own subfolders.
void unterordnerSammeln(const QString& ordner, QStringList& liste) {
    QList<platform::FindData> eintraege;
    if (!platform::findFiles(ordner + QStringLiteral("\\*.*"),
                             platform::FILE_ATTRIBUTE_READONLY | platform::FILE_ATTRIBUTE_HIDDEN |
                                 platform::FILE_ATTRIBUTE_SYSTEM |
                                 platform::FILE_ATTRIBUTE_DIRECTORY |
                                 platform::FILE_ATTRIBUTE_ARCHIVE,
                             &eintraege))
        return;
    for (const platform::FindData& e : eintraege) {
        if (!(e.attributes & platform::FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const QString unter = ordner + u'\\' + e.name;
        liste << unter;
        unterordnerSammeln(unter, liste);
    }
}

// quelle: the folder the tree below grenze is a copy of (empty: none); a
// folder the source has stays, empty or not.
void ordnerKetteEntfernen(TEngineState& state, const QString& ordner, const QString& grenze,
                          const QString& quelle) {
    QString f = ordner;
    while (!f.isEmpty()) {
        if (f != grenze && !f.startsWith(grenze + u'\\'))
            return;
        if (geschuetzterOrdner(state, f))
            return;
        state.IncTZaehler(TZaehler::Geprueft);
        if (!quelle.isEmpty() && platform::pathState(quelle + f.mid(grenze.size()) + u'\\') ==
                                     platform::PathState::Exists)
            return;
        if (!platform::removeDirectory(f))
            return;
        state.Log.ToLogT(QStringLiteral("Ordner gelöscht: ") + Anfuehrung(f));
        state.IncTZaehler(TZaehler::Erteilt);
        state.IncTZaehler(TZaehler::Erledigt);
        const qsizetype trenner = f.lastIndexOf(u'\\');
        f = trenner < 0 ? QString() : f.left(trenner);
    }
}

} // namespace

void DeleteJob(TEngineState& state, const QString& zeile, bool istDelete) {
    const QString trace = QStringLiteral("DeleteJob");
    state.Log.EnteringN(8, trace);
    const qsizetype blank = zeile.indexOf(u' ');
    const QString ordner = blank < 0 ? QString() : zeile.mid(blank + 1).trimmed();
    bool fehler = false;
    OrdnerTilgen(state, ordner, istDelete, fehler);
    if (fehler)
        state.Log.ToLog(QStringLiteral("Kann ") + Anfuehrung(ordner) +
                        QStringLiteral(" nicht entfernen"));
    state.Log.LeavingN(8, trace);
}

void OrdnerTilgen(TEngineState& state, const QString& ordner, bool istDelete, bool& fehler) {
    state.IncTZaehler(TZaehler::Geprueft);
    state.IncTZaehler(TZaehler::Erteilt);
    QString o = ordner;
    if (o.endsWith(u'\\'))
        o.chop(1);
    fehler = false;

    if (o.isEmpty() || platform::isBlindDestination(o)) {
        fehler = true;
    } else if (!DFExists(state, o)) {
        state.Log.ToLog(QStringLiteral("Ordner nicht angetroffen: ") + o);
        fehler = true;
    } else if (!(platform::getFileAttributes(o) & platform::FILE_ATTRIBUTE_DIRECTORY)) {
        state.Log.ToLog(QStringLiteral("Kein Ordner: ") + o);
        fehler = true;
    } else if (!DelTree(state, o)) {
        fehler = true;
    } else {
        KatalogNachOrdnerTilgenBereinigen(state, o, istDelete);
        if (istDelete) {
            if (platform::createDirectories(o)) {
                state.Log.ToLog(QStringLiteral("Erased: ") + o);
            } else {
                state.Log.ToLog(QStringLiteral("Kann Ordner ") + o +
                                QStringLiteral(" nicht anlegen"));
                fehler = true;
            }
        } else {
            state.Log.ToLog(QStringLiteral("Deleted: ") + o);
        }
    }

    if (fehler) {
        state.IncTZaehler(TZaehler::Gescheitert);
        Anfrage(state,
                QStringLiteral("Delete mit ") + Anfuehrung(o) + QStringLiteral(" nicht möglich."));
    } else {
        state.IncTZaehler(TZaehler::Erledigt);
    }
}

void KatalogNachOrdnerTilgenBereinigen(TEngineState& state, const QString& ordner, bool istDelete) {
    state.Katalog->OrdnerGetilgt(ordner, istDelete);
}

void PreScan(TEngineState& state, bool& mussFragen) {
    bool loeschzeilen = false;
    bool nichtWarnen = false;
    for (const QString& zeile : state.Jobsliste) {
        switch (FJobZeilenart(state, zeile.trimmed().toLower())) {
        case TJobZeilenart::zaDeleteJob:
        case TJobZeilenart::zaEraseJob:
            loeschzeilen = true;
            break;
        case TJobZeilenart::zaNichtWarnen:
            nichtWarnen = true;
            break;
        default:
            break;
        }
    }
    mussFragen = loeschzeilen && !nichtWarnen;
}

bool LoeschbestaetigungEinholen(TEngineState& state) {
    bool mussFragen = false;
    PreScan(state, mussFragen);
    if (!mussFragen)
        return true;
    const QString text = QStringLiteral("Die Jobsliste enthält \"Delete\" und/oder \"Erase\".\r\n"
                                        "Sind Sie sicher, dass wirklich gelöscht werden soll?");
    return JaNeinFrage(state, QStringLiteral("Sicherhof"), text,
                       platform::DialogPort::Answer::No) == platform::DialogPort::Answer::Yes;
}

void LeereOrdnerLoeschen(TEngineState& state, const QString& start, const QString& quelle) {
    platform::processPendingMessages();
    QString s = start;
    if (s.endsWith(u'\\'))
        s.chop(1);
    if (s.isEmpty() || platform::isBlindDestination(s))
        return;
    QString q = quelle;
    if (q.endsWith(u'\\'))
        q.chop(1);
    QStringList liste;
    unterordnerSammeln(s, liste);
    liste << s;
    for (const QString& ordner : liste)
        ordnerKetteEntfernen(state, ordner, s, q);
}
