#include "backup/ausfuehrung.h"

#include "backup/auftrag.h"
#include "backup/versionen.h"
#include "core/enginestate.h"
#include "files/dateihilfen.h"
#include "files/textfunktionen.h"
#include "joblang/anfrage.h"
#include "joblang/optionencode.h"
#include "keywords/schlagwortstrom.h"
#include "keywords/schlagworttext.h"
#include "platform/environment.h"
#include "platform/eventpump.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/findfiles.h"
#include "platform/germanformat.h"
#include "platform/lasterror.h"
#include "platform/pathmapping.h"
#include "platform/textfiles.h"

#include <QFileInfo>

#include <utility>

namespace {

using TZaehler = TEngineState::TZaehler;
using TZielstand = TEngineState::TZielstand;

const QString kCrLf = QStringLiteral("\r\n");

void zaehlen(TEngineState& state, bool ok, bool nichtGezaehlt) {
    if (!nichtGezaehlt)
        state.IncTZaehler(ok ? TZaehler::Erledigt : TZaehler::Gescheitert);
}

QString ordnerVon(const QString& pfad) {
    return pfad.left(pfad.lastIndexOf(u'\\'));
}

// The file as it is now; false when that cannot be told.
bool zielstandLesen(TEngineState& state, const QString& pfad, TZielstand* stand) {
    *stand = TZielstand();
    switch (DFZustand(state, pfad)) {
    case platform::PathState::Missing:
        return true;
    case platform::PathState::Unknown:
        return false;
    case platform::PathState::Exists:
        break;
    }
    platform::FileTimes zeiten;
    if (!platform::getFileTimes(pfad, &zeiten))
        return false;
    const QFileInfo info(platform::toHostPath(pfad));
    stand->vorhanden = true;
    stand->groesse = info.isDir() ? 0 : info.size();
    stand->geaendert = zeiten.lastWrite.toUTC();
    return true;
}

bool gleicherStand(const TZielstand& a, const TZielstand& b) {
    if (a.vorhanden != b.vorhanden)
        return false;
    return !a.vorhanden || (a.groesse == b.groesse &&
                            a.geaendert.toMSecsSinceEpoch() == b.geaendert.toMSecsSinceEpoch());
}

// The paths an order changes and whose planned state it needs.
QStringList auftragsziele(const TAuftrag& a) {
    switch (a.Auftragsart) {
    case 1:
        return {a.Von};
    case 2:
    case 3:
    case 6:
    case 7:
        return {a.Nach};
    case 4:
        return a.Nach.endsWith(u'\\') ? QStringList() : QStringList{a.Nach};
    case 5:
        return {a.Von, a.Nach};
    default:
        return {};
    }
}

void standErfassen(TEngineState& state, const QString& pfad) {
    if (pfad.isEmpty() || platform::isBlindDestination(pfad))
        return;
    TZielstand stand;
    if (!zielstandLesen(state, pfad, &stand)) {
        // Unknown now: nothing later can be compared with it, so it never matches.
        stand.vorhanden = true;
        stand.groesse = -1;
    }
    state.AuftragsZielstaende.insert(pfad, stand);
}

// Logs and shows an order skipped because its target is not as planned.
void uebersprungenMelden(TEngineState& state, const QString& pfad, int n, bool bekannt) {
    state.Log.ToLog(QStringLiteral("Auftrag %1 übersprungen: ").arg(n) + Anfuehrung(pfad) +
                    (bekannt ? QStringLiteral(" wurde seit der Planung verändert")
                             : QStringLiteral(" ist nicht erreichbar")));
    state.Ergebnisliste << QStringLiteral("== Übersprungen, seit der Planung verändert: ") + pfad;
}

// True when the target is as planning saw it (a delete target may be gone
// as well). Otherwise the order is skipped: logged, shown, counted as failed.
bool zielWieGeplant(TEngineState& state, const QString& pfad, bool loeschen, int n, bool& fehler) {
    if (pfad.isEmpty() || platform::isBlindDestination(pfad))
        return true;
    const auto geplant = state.AuftragsZielstaende.constFind(pfad);
    if (geplant == state.AuftragsZielstaende.cend())
        return true;
    TZielstand jetzt;
    const bool bekannt = zielstandLesen(state, pfad, &jetzt);
    if (bekannt && (gleicherStand(jetzt, *geplant) || (loeschen && !jetzt.vorhanden)))
        return true;
    uebersprungenMelden(state, pfad, n, bekannt);
    state.IncTZaehler(TZaehler::Gescheitert);
    fehler = true;
    return false;
}

// A target that was missing when planned needs no look before its copy:
// the copy never replaces (it fails on a file that appeared meanwhile, at
// the very moment it would take the name), which is the same check made
// atomic. Most orders of a first backup are of this kind.
bool zielFehlteBeiPlanung(const TEngineState& state, const QString& pfad) {
    if (pfad.isEmpty() || platform::isBlindDestination(pfad))
        return false;
    const auto geplant = state.AuftragsZielstaende.constFind(pfad);
    return geplant != state.AuftragsZielstaende.cend() && !geplant->vorhanden;
}

// The source of a move goes only when its copy is there and matches it; a
// blind destination holds no copy, so its source stays.
void quelleNachKopieLoeschen(TEngineState& state, const QString& von, const QString& nach,
                             bool& fehler) {
    if (fehler)
        return;
    if (platform::isBlindDestination(nach)) {
        state.Log.ToLog(QStringLiteral("Quelle bleibt erhalten, Blindziel: ") + von);
        return;
    }
    TZielstand quelle, kopie;
    const bool gelesen = zielstandLesen(state, von, &quelle) && zielstandLesen(state, nach, &kopie);
    if (gelesen && !quelle.vorhanden)
        return;
    const qint64 toleranzMs = qint64(qMax(state.Einstellungen.Delta, 1)) * 2000;
    const bool passt = gelesen && kopie.vorhanden && quelle.groesse == kopie.groesse &&
                       qAbs(quelle.geaendert.msecsTo(kopie.geaendert)) <= toleranzMs;
    if (!passt) {
        state.Log.ToLog(QStringLiteral("Quelle nicht gelöscht, sie weicht von der Kopie ab: ") +
                        Anfuehrung(von));
        state.Ergebnisliste << QStringLiteral("== Quelle nicht gelöscht: ") + von;
        fehler = true;
        return;
    }
    Loeschauftrag(state, von, true, fehler);
}

// The destination folder the last copy of the running execution part went
// to: the orders of one folder come together, and each would otherwise ask
// for it. Empty outside Ausführungsteil.
QString bekannterZielordner;
bool zielordnerMerken = false;
// The copy at hand goes to that folder without having looked for it: should
// the folder be gone after all, the copy makes it again and tries once more.
bool zielordnerUngeprueft = false;
// The number of the order whose copy must find its target missing (0: none),
// and whether it found a file there after all.
int zielMussFehlen = 0;
bool zielWarDa = false;

// How many orders still to come change each path: a path no later order
// touches needs no fresh state after its order.
using TRestauftraege = QHash<QString, int>;

void auftragAusfuehren(TEngineState& state, const QString& zeile, int n, bool& fehler,
                       TRestauftraege& rest) {
    const std::optional<TAuftrag> a = AuftragLesen(zeile);
    if (!a) {
        state.Log.ToLog(QStringLiteral("Unlesbare Auftragszeile %1: ").arg(n) + Anfuehrung(zeile));
        fehler = true;
        return;
    }
    const QString& von = a->Von;
    const QString& nach = a->Nach;
    bool uebersprungen = false;
    const auto wieGeplant = [&](const QString& pfad, bool loeschen) {
        uebersprungen = !zielWieGeplant(state, pfad, loeschen, n, fehler);
        return !uebersprungen;
    };
    switch (a->Auftragsart) {
    case 0: {
        QString datum;
        ExportRoutine(state, nach, datum);
        state.Ergebnisliste << nach + QStringLiteral("     ") + datum;
        state.IncTZaehler(TZaehler::Erledigt);
        break;
    }
    case 1:
        if (wieGeplant(von, true))
            Loeschauftrag(state, von, false, fehler);
        break;
    case 2:
        if (zielFehlteBeiPlanung(state, nach)) {
            zielMussFehlen = n;
            Kopierauftrag(state, von, nach, false, fehler, n);
            zielMussFehlen = 0;
            uebersprungen = std::exchange(zielWarDa, false);
        } else if (wieGeplant(nach, false)) {
            Kopierauftrag(state, von, nach, false, fehler, n);
        }
        break;
    case 3:
        if (wieGeplant(nach, false))
            Ersetzauftrag(state, von, nach, false, fehler);
        break;
    case 4:
        if (nach.endsWith(u'\\'))
            state.Log.ToLog(QStringLiteral("--> OrdnerLoeschauftrag im Ausführungsteil"));
        else if (wieGeplant(nach, true))
            Loeschauftrag(state, nach, false, fehler);
        break;
    case 5:
        if (wieGeplant(von, true) && wieGeplant(nach, true)) {
            Loeschauftrag(state, von, true, fehler);
            Loeschauftrag(state, nach, false, fehler);
        }
        break;
    case 6:
    case 7:
        // A move: copied (or replaced as code 3 does, keeping the old version
        // under bit 8) and counted once; the source goes only after its copy
        // is on disk.
        if (wieGeplant(nach, false)) {
            if (a->Auftragsart == 6)
                Kopierauftrag(state, von, nach, false, fehler, n, true);
            else
                Ersetzauftrag(state, von, nach, false, fehler, true);
            if (!fehler)
                quelleNachKopieLoeschen(state, von, nach, fehler);
        }
        break;
    default:
        break;
    }
    // What this order left behind is what later orders on the same path
    // expect. A skipped order left a change that is not ours: later orders
    // on that path are held against the planned state too.
    for (const QString& pfad : auftragsziele(*a)) {
        const auto r = rest.find(pfad);
        const bool spaeter = r != rest.end() && --*r > 0;
        if (!spaeter) {
            if (r != rest.end())
                rest.erase(r);
            state.AuftragsZielstaende.remove(pfad);
        } else if (!uebersprungen && state.AuftragsZielstaende.contains(pfad)) {
            standErfassen(state, pfad);
        }
    }
}

// Clears the read-only attribute for an overwrite; gives back the old
// attributes to restore (0 when nothing was changed).
quint32 schreibschutzAufheben(const QString& pfad) {
    const quint32 attribute = platform::getFileAttributes(pfad);
    if (attribute == platform::INVALID_FILE_ATTRIBUTES ||
        !(attribute & platform::FILE_ATTRIBUTE_READONLY))
        return 0;
    const quint32 ohne = attribute & ~quint32(platform::FILE_ATTRIBUTE_READONLY);
    platform::setFileAttributes(pfad, ohne ? ohne : platform::FILE_ATTRIBUTE_NORMAL);
    return attribute;
}

// After a failed copy the kept old version goes back to its place.
void altversionZurueck(TEngineState& state, const QString& kopie, const QString& ziel) {
    if (platform::moveFile(kopie, ziel))
        state.Log.ToLog(QStringLiteral("Altversion zurückgelegt: ") + Anfuehrung(ziel));
    else
        state.Log.ToLog(QStringLiteral("Altversion bleibt unter ") + Anfuehrung(kopie) +
                        QStringLiteral(", konnte nicht zurückgelegt werden: ") +
                        platform::lastError().message);
}

QString ohneZeilenumbruch(QString s) {
    s.replace(kCrLf, QStringLiteral(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

} // namespace

void Ausfuehrungsteil(TEngineState& state, const QStringList& liste, bool& fehler) {
    const QString trace = QStringLiteral("Ausführungsteil");
    state.Log.EnteringT(trace);
    fehler = false;
    int ausgefuehrt = 0;
    const QStringList auftraege = liste;
    const int anzahl = int(auftraege.size());

    // Orders whose planner recorded nothing are held against the state at
    // the start, so no order acts on what an earlier one or a user changed.
    bekannterZielordner.clear();
    zielordnerMerken = true;
    TRestauftraege rest;
    for (const QString& zeile : auftraege)
        if (const std::optional<TAuftrag> a = AuftragLesen(zeile))
            for (const QString& pfad : auftragsziele(*a)) {
                ++rest[pfad];
                if (!state.AuftragsZielstaende.contains(pfad))
                    standErfassen(state, pfad);
            }

    for (int i = 1; i <= anzahl; ++i) {
        platform::processPendingMessages();
        if (state.Terminating)
            break;
        if (state.AbbrechenKommando || state.StopFlag) {
            state.Log.ToLog(QStringLiteral("Abbruch bei Auftrag %1 von %2").arg(i).arg(anzahl));
            break;
        }
        bool auftragsfehler = false;
        auftragAusfuehren(state, auftraege[i - 1], i, auftragsfehler, rest);
        if (auftragsfehler)
            fehler = true;
        if (!fehler)
            ++ausgefuehrt;
    }
    state.AuftragsZielstaende.clear();
    zielordnerMerken = false;
    bekannterZielordner.clear();
    state.Log.ToLogT(
        QStringLiteral("Verlassen des Ausführungsteils. %1 von %2 Aufträgen ausgeführt")
            .arg(ausgefuehrt)
            .arg(anzahl));
    platform::processPendingMessagesNow();
    state.Log.LeavingT(trace);
}

void Kopierauftrag(TEngineState& state, const QString& von, const QString& nach, bool nichtGezaehlt,
                   bool& fehler, int n, bool dauerhaft) {
    const QString trace = QStringLiteral("Kopierauftrag");
    state.Log.EnteringN(10, trace);
    platform::processPendingMessages();
    fehler = false;
    if (platform::isBlindDestination(nach)) {
        zaehlen(state, true, nichtGezaehlt);
        state.Log.ToLog(QStringLiteral("Kopierauftrag mit Blindziel: ") + von);
        state.Log.LeavingN(10, trace);
        return;
    }
    const QString ordner = ordnerVon(nach);
    zielordnerUngeprueft = !ordner.isEmpty() && ordner == bekannterZielordner;
    if (!ordner.isEmpty() && !zielordnerUngeprueft &&
        DFZustand(state, ordner) != platform::PathState::Exists &&
        !platform::createDirectories(ordner)) {
        state.Log.ToLog(QStringLiteral("Kann Ordner ") + ordner + QStringLiteral(" nicht anlegen"));
        Anfrage(state,
                QStringLiteral("Fehlgeschlagener Job %1, Auftrag %2:").arg(state.Jobindex).arg(n) +
                    kCrLf + kCrLf + ordner + kCrLf);
        fehler = true;
        zaehlen(state, false, nichtGezaehlt);
        state.Log.LeavingN(10, trace);
        return;
    }
    // A copy that failed may have lost its folder: the next one looks again.
    if (zielordnerMerken)
        bekannterZielordner = ordner;
    const bool ok = KopierErfolg(state, von, nach, dauerhaft);
    zielordnerUngeprueft = false;
    if (!ok)
        bekannterZielordner.clear();
    fehler = !ok;
    zaehlen(state, ok, nichtGezaehlt);
    state.Log.LeavingN(10, trace);
}

void Ersetzauftrag(TEngineState& state, const QString& von, const QString& nach, bool nichtGezaehlt,
                   bool& fehler, bool dauerhaft) {
    const QString trace = QStringLiteral("Ersetzauftrag");
    state.Log.EnteringT(trace);
    if (!fehler) {
        if (platform::isBlindDestination(nach)) {
            zaehlen(state, true, nichtGezaehlt);
            state.Log.ToLog(QStringLiteral("Kopierauftrag mit Blindziel: ") + von);
        } else if (!SammelnGesetzt(state)) {
            ErsetzauftragDirekt(state, von, nach, nichtGezaehlt, fehler, dauerhaft);
        } else if (SammelOrdnerGesetzt(state)) {
            ErsetzauftragSammelndEx(state, von, nach, nichtGezaehlt, fehler, dauerhaft);
        } else {
            ErsetzauftragSammelnd(state, von, nach, nichtGezaehlt, fehler, dauerhaft);
        }
    }
    state.Log.LeavingT(trace);
}

void ErsetzauftragDirekt(TEngineState& state, const QString& von, const QString& nach,
                         bool nichtGezaehlt, bool& fehler, bool dauerhaft) {
    // Overwriting loses the old version: a read-only one stays while
    // "Schreibschutz beachten" holds, unless bit 9 lifts the attributes.
    if (RoSperrung(state, nach) && !UnlockGesetzt(state)) {
        if (!state.RoProblemGemeldet) {
            state.RoProblemGemeldet = true;
            state.Log.ToMeldungen(QStringLiteral("    Schreibschutz hat Ersetzen verhindert"));
        }
        state.Log.ToLog(QStringLiteral("--> Datei wegen R/O-Attribut nicht ersetzbar: ") + nach);
        state.Ergebnisliste << QStringLiteral("--> Schreibschutz, nicht ersetzt: ") + nach;
        fehler = true;
        zaehlen(state, false, nichtGezaehlt);
        return;
    }
    const quint32 alteAttribute = schreibschutzAufheben(nach);
    const bool ok = KopierErfolg(state, von, nach, dauerhaft);
    if (!ok && alteAttribute)
        platform::setFileAttributes(nach, alteAttribute);
    fehler = !ok;
    zaehlen(state, ok, nichtGezaehlt);
}

void ErsetzauftragSammelnd(TEngineState& state, const QString& von, const QString& nach,
                           bool nichtGezaehlt, bool& fehler, bool dauerhaft) {
    const QString t = Namenskorrektur(state, nach);
    if (t.isEmpty() || (t != nach && !platform::moveFile(nach, t))) {
        fehler = true;
        state.Log.ToLog(QStringLiteral("Renaming von ") + Anfuehrung(nach) +
                        QStringLiteral(" in ") + Anfuehrung(t) + QStringLiteral(" gescheitert."));
        zaehlen(state, false, nichtGezaehlt);
        return;
    }
    // The old version is out of the way: the copy must not overwrite
    // whatever may have taken its place meanwhile.
    const bool ok = KopierErfolg(state, von, nach, dauerhaft, true);
    fehler = !ok;
    if (!ok) {
        state.Log.ToLog(QStringLiteral("Kopieren von ") + Anfuehrung(von) +
                        QStringLiteral(" nach ") + Anfuehrung(nach) +
                        QStringLiteral(" gescheitert."));
        if (t != nach)
            altversionZurueck(state, t, nach);
    } else if (t != nach) {
        state.Log.ToLogT(QStringLiteral("Altversion: ") + t);
    }
    zaehlen(state, ok, nichtGezaehlt);
}

void ErsetzauftragSammelndEx(TEngineState& state, const QString& von, const QString& nach,
                             bool nichtGezaehlt, bool& fehler, bool dauerhaft) {
    QString b;
    const platform::PathState zustand = DFZustand(state, nach);
    if (zustand != platform::PathState::Missing) {
        if (zustand == platform::PathState::Exists)
            b = AusweichordnerErmitteln(state, nach);
        if (b.isEmpty() || !platform::moveFile(nach, b)) {
            // The version meant to be kept is still in place: copying now
            // would overwrite it.
            fehler = true;
            state.Log.ToLog(QStringLiteral("Verlagern von ") + Anfuehrung(nach) +
                            QStringLiteral(" nach ") + Anfuehrung(b) +
                            QStringLiteral(" gescheitert."));
            state.Ergebnisliste << QStringLiteral("--> Altversion nicht verlagert: ") + nach;
            zaehlen(state, false, nichtGezaehlt);
            return;
        }
        state.Log.ToLogT(QStringLiteral("Verlagert: ") + b);
    }
    const bool ok = KopierErfolg(state, von, nach, dauerhaft, true);
    fehler = !ok;
    if (!ok) {
        state.tell(QStringLiteral("Konnte ") + Anfuehrung(von) + QStringLiteral(" nicht kopieren"),
                   QStringLiteral("Kopierfehler"));
        if (!b.isEmpty())
            altversionZurueck(state, b, nach);
    }
    zaehlen(state, ok, nichtGezaehlt);
}

bool KopierErfolg(TEngineState& state, const QString& von, const QString& nach, bool dauerhaft,
                  bool nichtUeberschreiben) {
    const QString trace = QStringLiteral("KopierErfolg");
    state.Log.EnteringN(5, trace);
    platform::processPendingMessages();
    if (state.StopFlag) {
        state.Log.ToLog(QStringLiteral("'KopierErfolg' wird wegen StopFlag abgebrochen"));
        state.Log.LeavingN(5, trace);
        return false;
    }
    bool ok = false;
    if (!PfadZuLang(state, von) && !PfadZuLang(state, nach)) {
        platform::clearLastError();
        // The creation time travels with the copy (what FixDate would set
        // after it), saving four calls a file.
        const bool keinErsatz = nichtUeberschreiben || zielMussFehlen > 0;
        ok = platform::copyFile(von, nach, keinErsatz, dauerhaft,
                                state.Einstellungen.FixCreationDateOption);
        if (!ok && zielordnerUngeprueft &&
            platform::lastError().code == platform::ERROR_PATH_NOT_FOUND) {
            zielordnerUngeprueft = false;
            if (platform::createDirectories(ordnerVon(nach)))
                ok = platform::copyFile(von, nach, keinErsatz, dauerhaft,
                                        state.Einstellungen.FixCreationDateOption);
        }
        if (!ok && zielMussFehlen > 0 &&
            platform::lastError().code == platform::ERROR_FILE_EXISTS) {
            // Skipped as any order whose target changed since planning.
            uebersprungenMelden(state, nach, zielMussFehlen, true);
            zielWarDa = true;
            state.Log.LeavingN(5, trace);
            return false;
        }
        if (!ok) {
            const int c = platform::lastError().code;
            state.Log.ToLog(QStringLiteral("*** Fehlercode KopierErfolg: ") +
                            QString::number(c, 16).toUpper().rightJustified(4, u'0'));
            if (c == platform::ERROR_DISK_FULL)
                state.Log.ToLog(QStringLiteral("*** Datenträger vermutlich voll."));
        }
    }
    if (ok) {
        state.Katalog->DateiKopiert(nach);
        state.Ergebnisliste << QStringLiteral("-> ") + nach;
    } else {
        Anfrage(state, QStringLiteral("--> Kopierfehler von ") + Anfuehrung(von) +
                           QStringLiteral(" nach ") + Anfuehrung(nach));
    }
    state.Log.LeavingN(5, trace);
    platform::processPendingMessages();
    return ok;
}

void Loeschauftrag(TEngineState& state, const QString& pfad, bool nichtGezaehlt, bool& fehler) {
    if (fehler || platform::isBlindDestination(pfad))
        return;
    if (pfad.isEmpty()) {
        state.Log.ToLog(QStringLiteral("Löschauftrag ohne Pfad"));
        fehler = true;
        zaehlen(state, false, nichtGezaehlt);
        return;
    }
    const bool zeigen = !nichtGezaehlt;
    if (LoeschErfolg(state, pfad, PapierkorbOption(state), zeigen, true, false)) {
        zaehlen(state, true, nichtGezaehlt);
        return;
    }
    if (!UnlockGesetzt(state)) {
        fehler = true;
        zaehlen(state, false, nichtGezaehlt);
        return;
    }
    if (!platform::setFileAttributes(pfad, platform::FILE_ATTRIBUTE_NORMAL)) {
        fehler = true;
        state.tell(Anfuehrung(pfad) + QStringLiteral(" Konnte Attribute nicht zurücksetzen"),
                   QStringLiteral("Attribut-Fehler. "));
        zaehlen(state, false, nichtGezaehlt);
        state.Ergebnisliste << QStringLiteral("== Attributfehler mit ") + Anfuehrung(pfad);
        return;
    }
    state.Ergebnisliste << QStringLiteral("== Attribute zurückgesetzt: ") + pfad;
    const bool ok = LoeschErfolg(state, pfad, PapierkorbOption(state), zeigen, true, false);
    fehler = !ok;
    zaehlen(state, ok, nichtGezaehlt);
}

void ExportRoutine(TEngineState& state, const QString& pfad, QString& datumText) {
    const QString name = pfad.mid(pfad.lastIndexOf(u'\\') + 1);
    platform::FindData daten;
    bool gefunden = false;
    QList<platform::FindData> liste;
    if (platform::findFiles(pfad,
                            platform::FILE_ATTRIBUTE_READONLY | platform::FILE_ATTRIBUTE_HIDDEN |
                                platform::FILE_ATTRIBUTE_SYSTEM | platform::FILE_ATTRIBUTE_ARCHIVE,
                            &liste))
        for (const platform::FindData& d : liste)
            if (d.name == name) {
                daten = d;
                gefunden = true;
                break;
            }
    if (!gefunden)
        state.Log.ShowMessageEx(QStringLiteral("Sicherhof"),
                                QStringLiteral("FindFirstError in Exportroutine"));

    // File system times as they are stored (UTC), not converted.
    const QString geaendert =
        gefunden ? platform::formatDateTimeC(daten.lastWrite.toUTC()) : QString();
    const QString erstellt =
        gefunden ? platform::formatDateTimeC(daten.creation.toUTC()) : QString();
    QString schlagwoerter;
    if (gefunden && TSchlagwortStrom::HasADS(pfad, &schlagwoerter))
        schlagwoerter = SchlagwortZeilen(schlagwoerter).join(u' ');

    const QStringList felder = {
        daten.name,
        QString::number(gefunden ? daten.size : 0),
        state.VolumeName,
        pfad.left(pfad.lastIndexOf(u'\\') + 1),
        geaendert,
        erstellt,
        platform::formatDateTimeC(QDateTime::currentDateTime()),
        platform::computerName(),
        schlagwoerter,
    };
    QStringList zeile;
    for (const QString& feld : felder)
        zeile << ohneZeilenumbruch(feld);
    state.Exportliste << zeile.join(QChar(state.Einstellungen.Trennzeichen));
    datumText = geaendert;
}

void AuftragsdateiSchreiben(TEngineState& state) {
    const QString zeit =
        platform::formatDateTimeC(QDateTime::currentDateTime()).replace(u':', u'.');
    const QString name =
        state.MyDir + QStringLiteral("AuftragsListe-") + zeit + QStringLiteral(".txt");
    state.Log.ToLog(QStringLiteral("Auftragsliste abgespeichert als '") + name + u'\'');
    platform::TextFileContent inhalt;
    inhalt.lines = state.Auftragsliste;
    if (!platform::writeTextFile(name, inhalt))
        state.Log.ToLog(QStringLiteral("Konnte Auftragsliste nicht abspeichern"));
}

void ExportlisteSpeichern(TEngineState& state) {
    if (state.Exportliste.isEmpty())
        return;
    platform::TextFileContent inhalt;
    inhalt.lines = state.Exportliste;
    const QString name = state.MyDir + QStringLiteral("Exportliste.csv");
    if (!platform::writeTextFile(name, inhalt))
        state.Log.ToLog(QStringLiteral("Konnte Exportliste nicht abspeichern: ") + name);
}

void ZielstandMerken(TEngineState& state, const QString& pfad, bool vorhanden, qint64 groesse,
                     const QDateTime& geaendertUtc) {
    TZielstand stand;
    stand.vorhanden = vorhanden;
    stand.groesse = vorhanden ? groesse : 0;
    stand.geaendert = vorhanden ? geaendertUtc.toUTC() : QDateTime();
    state.AuftragsZielstaende.insert(pfad, stand);
}

void AuftragsZielstandErfassen(TEngineState& state) {
    for (const QString& zeile : state.Auftragsliste)
        if (const std::optional<TAuftrag> a = AuftragLesen(zeile))
            for (const QString& pfad : auftragsziele(*a))
                if (!state.AuftragsZielstaende.contains(pfad))
                    standErfassen(state, pfad);
}
