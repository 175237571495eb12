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
#include "platform/textfiles.h"

#include <algorithm>
#include <utility>

namespace {

using TZaehler = TEngineState::TZaehler;

const QString kCrLf = QStringLiteral("\r\n");

QString ordnerVon(const QString& pfad) {
    return pfad.left(pfad.lastIndexOf(u'\\'));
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

QString ohneZeilenumbruch(QString s) {
    s.replace(kCrLf, QStringLiteral(" "));
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

} // namespace

TAusfuehrung::TAusfuehrung(TEngineState& state, TSicherungsjob& job) : s_(state), job_(job) {}

void TAusfuehrung::zaehlen(bool ok, bool nichtGezaehlt) {
    if (!nichtGezaehlt)
        s_.IncTZaehler(ok ? TZaehler::Erledigt : TZaehler::Gescheitert);
}

// The orders of one folder come one after the other, and each names a file
// of the source folder and one of the destination folder: each path is
// derived from its folder, which is resolved once while its orders last.
platform::WinPath TAusfuehrung::ort(const QString& pfad) {
    const qsizetype trenner = pfad.lastIndexOf(u'\\');
    if (trenner < 0)
        return platform::WinPath::fromWindows(pfad);
    const QStringView ordner = QStringView(pfad).left(trenner);
    const QString name = pfad.mid(trenner + 1);
    for (const Ordner& o : ordner_)
        if (o.pfad.isValid() && o.text == ordner) {
            const platform::WinPath abgeleitet = o.pfad.child(name);
            // A name a listing never gives ("/" in it) is read as written.
            return abgeleitet.isValid() ? abgeleitet : platform::WinPath::fromWindows(pfad);
        }
    Ordner& neu = ordner_[naechsterOrdner_];
    naechsterOrdner_ = 1 - naechsterOrdner_;
    neu.text = ordner.toString();
    neu.pfad = platform::WinPath::fromWindows(neu.text + u'\\');
    const platform::WinPath abgeleitet = neu.pfad.child(name);
    return abgeleitet.isValid() ? abgeleitet : platform::WinPath::fromWindows(pfad);
}

// The file as it is now, from one look at it; false when that cannot be told.
bool TAusfuehrung::zielstandLesen(const QString& pfad, TZielstand* stand) {
    *stand = TZielstand();
    const platform::Ergebnis<platform::Dateistatus> status =
        platform::eintragsstatus(ort(pfad), false);
    if (!status.ok()) {
        switch (status.value().state) {
        case platform::PathState::Missing:
            return true;
        case platform::PathState::Unknown:
            DFZustandUnklar(s_, pfad, status.error());
            return false;
        case platform::PathState::Exists:
            return false;
        }
    }
    stand->vorhanden = true;
    stand->groesse = status.value().size;
    stand->geaendert = status.value().times.lastWrite.toUTC();
    return true;
}

void TAusfuehrung::standErfassen(const QString& pfad) {
    if (pfad.isEmpty() || platform::isBlindDestination(pfad))
        return;
    TZielstand stand;
    if (!zielstandLesen(pfad, &stand)) {
        // Unknown now: nothing later can be compared with it, so it never matches.
        stand.vorhanden = true;
        stand.groesse = -1;
    }
    job_.AuftragsZielstaende.insert(pfad, stand);
}

// Logs and shows an order skipped because its target is not as planned.
void TAusfuehrung::uebersprungenMelden(const QString& pfad, int n, bool bekannt) {
    s_.Log.ToLog(QStringLiteral("Auftrag %1 übersprungen: ").arg(n) + Anfuehrung(pfad) +
                 (bekannt ? QStringLiteral(" wurde seit der Planung verändert")
                          : QStringLiteral(" ist nicht erreichbar")));
    s_.Ergebnisliste << QStringLiteral("== Übersprungen, seit der Planung verändert: ") + pfad;
}

// True when the target is as planning saw it (a delete target may be gone
// as well). Otherwise the order is skipped: logged, shown, counted as failed.
bool TAusfuehrung::zielWieGeplant(const QString& pfad, bool loeschen, int n, bool& fehler) {
    if (pfad.isEmpty() || platform::isBlindDestination(pfad))
        return true;
    const auto geplant = job_.AuftragsZielstaende.constFind(pfad);
    if (geplant == job_.AuftragsZielstaende.cend())
        return true;
    TZielstand jetzt;
    const bool bekannt = zielstandLesen(pfad, &jetzt);
    if (bekannt && (gleicherStand(jetzt, *geplant) || (loeschen && !jetzt.vorhanden)))
        return true;
    uebersprungenMelden(pfad, n, bekannt);
    s_.IncTZaehler(TZaehler::Gescheitert);
    fehler = true;
    return false;
}

// A target that was missing when planned needs no look before its copy:
// the copy never replaces (it fails on a file that appeared meanwhile, at
// the very moment it would take the name), which is the same check made
// atomic. Most orders of a first backup are of this kind.
bool TAusfuehrung::zielFehlteBeiPlanung(const QString& pfad) const {
    if (pfad.isEmpty() || platform::isBlindDestination(pfad))
        return false;
    const auto geplant = job_.AuftragsZielstaende.constFind(pfad);
    return geplant != job_.AuftragsZielstaende.cend() && !geplant->vorhanden;
}

// The source of a move goes only while it is the very file the copy read:
// the same inode, size and last write to the nanosecond as when the copy
// opened it. A source written to since (even within the tolerance of the
// comparison) keeps its new content; the copy stays too. A blind
// destination holds no copy, so its source stays.
bool TAusfuehrung::quelleNachKopieLoeschen(const QString& von, const QString& nach) {
    if (platform::isBlindDestination(nach)) {
        s_.Log.ToLog(QStringLiteral("Quelle bleibt erhalten, Blindziel: ") + von);
        return true;
    }
    const platform::Ergebnis<platform::FileIdentity> quelle = platform::fileIdentity(ort(von));
    if (!quelle.ok() && quelle.code() == platform::ERROR_FILE_NOT_FOUND)
        return true; // gone meanwhile: nothing left to delete
    const platform::Ergebnis<platform::FileIdentity> kopie = platform::fileIdentity(ort(nach));
    const bool passt = kopierquelle_ && quelle.ok() && quelle.value() == *kopierquelle_ &&
                       kopie.ok() && kopie.value().size == kopierquelle_->size;
    if (!passt) {
        s_.Log.ToLog(QStringLiteral("Quelle nicht gelöscht, sie wurde seit Beginn der Kopie "
                                    "verändert: ") +
                     Anfuehrung(von));
        s_.Ergebnisliste << QStringLiteral("== Quelle nicht gelöscht: ") + von;
        return false;
    }
    return Loeschauftrag(von, true);
}

// An orphan of the destination goes only while the source it is missing
// from is still the folder planning read: a stick pulled, a mount gone or
// the folder renamed meanwhile would make every backup file look orphaned.
bool TAusfuehrung::quelleNochDa(const QString& pfad) {
    if (!job_.Quellwurzel || job_.DestiBase.isEmpty() || !pfad.startsWith(job_.DestiBase + u'\\'))
        return true;
    const platform::Ergebnis<platform::FileIdentity> jetzt =
        platform::fileIdentity(platform::WinPath::fromWindows(job_.SourceBase + u'\\'));
    if (jetzt.ok() && jetzt.value().device == job_.Quellwurzel->device &&
        jetzt.value().inode == job_.Quellwurzel->inode)
        return true;
    if (!quelleVerschwunden_) {
        quelleVerschwunden_ = true;
        s_.Log.ToLog(QStringLiteral("Quelle ") + Anfuehrung(job_.SourceBase + u'\\') +
                     QStringLiteral(" ist nicht mehr der Ordner der Planung; verwaiste Dateien "
                                    "werden nicht gelöscht") +
                     (jetzt.ok() ? QString() : Fehlerzusatz(jetzt.code())));
    }
    s_.Ergebnisliste << QStringLiteral("== Nicht gelöscht, Quelle verschwunden: ") + pfad;
    s_.IncTZaehler(TZaehler::Gescheitert);
    return false;
}

void TAusfuehrung::auftragAusfuehren(const QString& zeile, int n, bool& fehler,
                                     TRestauftraege& rest) {
    const std::optional<TAuftrag> a = AuftragLesen(zeile);
    if (!a) {
        s_.Log.ToLog(QStringLiteral("Unlesbare Auftragszeile %1: ").arg(n) + Anfuehrung(zeile));
        fehler = true;
        return;
    }
    const QString& von = a->Von;
    const QString& nach = a->Nach;
    if (!laufwerkBereit(von) || !laufwerkBereit(nach)) {
        s_.IncTZaehler(TZaehler::Gescheitert);
        fehler = true;
        return;
    }
    bool uebersprungen = false;
    const auto wieGeplant = [&](const QString& pfad, bool loeschen) {
        uebersprungen = !zielWieGeplant(pfad, loeschen, n, fehler);
        return !uebersprungen;
    };
    // Once the order's mark is set, its remaining steps are left out.
    const auto schritt = [&](const auto& tun) {
        if (!fehler)
            fehler = !tun();
    };
    switch (a->Auftragsart) {
    case 0: {
        QString datum;
        ExportRoutine(nach, datum);
        s_.Ergebnisliste << nach + QStringLiteral("     ") + datum;
        s_.IncTZaehler(TZaehler::Erledigt);
        break;
    }
    case 1:
        if (wieGeplant(von, true))
            schritt([&] { return Loeschauftrag(von, false); });
        break;
    case 2:
        if (nach.endsWith(u'\\')) {
            schritt([&] { return Ordnerauftrag(von, nach, false); });
        } else if (zielFehlteBeiPlanung(nach)) {
            zielMussFehlen_ = n;
            schritt([&] { return Kopierauftrag(von, nach, false, n); });
            zielMussFehlen_ = 0;
            uebersprungen = std::exchange(zielWarDa_, false);
        } else if (wieGeplant(nach, false)) {
            schritt([&] { return Kopierauftrag(von, nach, false, n); });
        }
        break;
    case 3:
        if (wieGeplant(nach, false))
            schritt([&] { return Ersetzauftrag(von, nach, false); });
        break;
    case 4:
        if (nach.endsWith(u'\\'))
            s_.Log.ToLog(QStringLiteral("--> OrdnerLoeschauftrag im Ausführungsteil"));
        else if (!quelleNochDa(nach))
            fehler = true;
        else if (wieGeplant(nach, true))
            schritt([&] { return Loeschauftrag(nach, false); });
        break;
    case 5:
        if (wieGeplant(von, true) && wieGeplant(nach, true)) {
            schritt([&] { return Loeschauftrag(von, true); });
            schritt([&] { return Loeschauftrag(nach, false); });
        }
        break;
    case 6:
    case 7:
        // A move: copied (or replaced as code 3 does, keeping the old version
        // under bit 8) and counted once; the source goes only after its copy
        // is on disk.
        if (nach.endsWith(u'\\')) {
            // A folder is made; the source's folders stay where they are.
            schritt([&] { return Ordnerauftrag(von, nach, true); });
            zaehlen(!fehler, false);
        } else if (wieGeplant(nach, false)) {
            kopierquelle_.reset();
            if (a->Auftragsart == 6)
                schritt([&] { return Kopierauftrag(von, nach, true, n, true); });
            else if (job_.FassungBehalten.contains(nach))
                schritt([&] { return ErsetzauftragSammelnd(von, nach, true, true); });
            else
                schritt([&] { return Ersetzauftrag(von, nach, true, true); });
            schritt([&] { return quelleNachKopieLoeschen(von, nach); });
            zaehlen(!fehler, false);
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
            job_.AuftragsZielstaende.remove(pfad);
        } else if (!uebersprungen && job_.AuftragsZielstaende.contains(pfad)) {
            standErfassen(pfad);
        }
    }
}

// One look at the drive's root when the orders move on to another folder,
// and again before a folder is made: a medium pulled mid-job leaves its bare
// mount folder under the same name, and whatever went on there would land
// on the system disk while the sources of a move were deleted. Logs once;
// the order that finds it counts its failure.
bool TAusfuehrung::laufwerkBereit(const QString& pfad, bool erneut) {
    if (laufwerkVerloren_)
        return false;
    if (pfad.isEmpty())
        return true;
    for (Wache& w : wachen_) {
        if (!pfad.startsWith(w.wurzel.wurzel, Qt::CaseInsensitive))
            continue;
        const QString ordner = ordnerVon(pfad);
        if (!erneut && ordner == w.ordner)
            return true;
        const platform::Ergebnis<platform::FileIdentity> jetzt =
            platform::fileIdentity(platform::WinPath::fromWindows(w.wurzel.wurzel));
        if (jetzt.ok() && jetzt.value().device == w.wurzel.device &&
            jetzt.value().inode == w.wurzel.inode) {
            w.ordner = ordner;
            return true;
        }
        laufwerkVerloren_ = true;
        const QString text = (w.wurzel.ziel ? QStringLiteral("Ziel ") : QStringLiteral("Quelle ")) +
                             Anfuehrung(w.wurzel.anzeige) +
                             QStringLiteral(" ist nicht mehr bereit");
        s_.Log.ToLog(text + (jetzt.ok() ? QString() : Fehlerzusatz(jetzt.code())) +
                     QStringLiteral("; der Job wird abgebrochen"));
        s_.Ergebnisliste << QStringLiteral("== ") + text;
        return false;
    }
    return true;
}

bool TAusfuehrung::Ordnerauftrag(const QString& von, const QString& nach, bool nichtGezaehlt) {
    const QString ordner = nach.chopped(1);
    const platform::Ergebnis<void> angelegt =
        laufwerkBereit(nach, true)
            ? platform::createFolderAs(platform::WinPath::fromWindows(ordner),
                                       platform::WinPath::fromWindows(von.chopped(1)))
            : platform::Ergebnis<void>(platform::Fehler{platform::ERROR_NOT_READY, ENODEV});
    if (!angelegt.ok()) {
        s_.Log.ToLog(QStringLiteral("Kann Ordner ") + ordner + QStringLiteral(" nicht anlegen") +
                     Fehlerzusatz(angelegt.code()));
        Anfrage(s_, QStringLiteral("Fehlgeschlagener Job %1, Ordnerauftrag:").arg(s_.Jobindex) +
                        kCrLf + kCrLf + ordner + kCrLf);
        zaehlen(false, nichtGezaehlt);
        return false;
    }
    s_.Log.ToLog(QStringLiteral("Ordner angelegt: ") + Anfuehrung(nach));
    s_.Ergebnisliste << QStringLiteral("-> ") + nach;
    ordnerBeschrieben(ordner);
    zaehlen(true, nichtGezaehlt);
    return true;
}

// A folder of the destination tree that this execution changed, with every
// folder above it up to the job's destination: each gets its source
// folder's time once the orders are through.
void TAusfuehrung::ordnerBeschrieben(QString ordner) {
    if (job_.DestiBase.isEmpty() ||
        (ordner != job_.DestiBase && !ordner.startsWith(job_.DestiBase + u'\\')))
        return;
    while (ordner.size() >= job_.DestiBase.size()) {
        if (beschrieben_.contains(ordner))
            return;
        beschrieben_.insert(ordner);
        if (ordner.size() == job_.DestiBase.size())
            return;
        ordner.truncate(ordner.lastIndexOf(u'\\'));
    }
}

void TAusfuehrung::OrdnerzeitenUebertragen() {
    const bool baumTreu = job_.SourceName.isEmpty() && !FestzielGesetzt(s_);
    QStringList ordner(beschrieben_.cbegin(), beschrieben_.cend());
    beschrieben_.clear();
    if (!baumTreu || ordner.isEmpty())
        return;
    // Deepest first: setting a folder's time does not touch its parent's.
    std::sort(ordner.begin(), ordner.end(), [](const QString& a, const QString& b) {
        const qsizetype ta = a.count(u'\\');
        const qsizetype tb = b.count(u'\\');
        return ta != tb ? ta > tb : a < b;
    });
    for (const QString& z : std::as_const(ordner)) {
        const QString q = job_.SourceBase + z.mid(job_.DestiBase.size());
        const platform::Ergebnis<platform::Dateistatus> quelle =
            platform::eintragsstatus(platform::WinPath::fromWindows(q + u'\\'), true);
        if (!quelle.ok() || !(quelle.value().attributes & platform::FILE_ATTRIBUTE_DIRECTORY))
            continue; // a folder the source does not have, such as a fallback folder
        const platform::Ergebnis<void> gesetzt =
            platform::setFileTimes(platform::WinPath::fromWindows(z + u'\\'), QDateTime(),
                                   QDateTime(), quelle.value().times.lastWrite);
        if (!gesetzt.ok())
            s_.Log.ToLog(QStringLiteral("Ordnerzeit nicht übertragen: ") + Anfuehrung(z) +
                         Fehlerzusatz(gesetzt.code()));
    }
}

// After a failed copy the kept old version goes back to its place.
void TAusfuehrung::altversionZurueck(const QString& kopie, const QString& ziel) {
    const platform::Ergebnis<void> zurueck = platform::moveFile(
        platform::WinPath::fromWindows(kopie), platform::WinPath::fromWindows(ziel));
    if (zurueck.ok())
        s_.Log.ToLog(QStringLiteral("Altversion zurückgelegt: ") + Anfuehrung(ziel));
    else
        s_.Log.ToLog(QStringLiteral("Altversion bleibt unter ") + Anfuehrung(kopie) +
                     QStringLiteral(", konnte nicht zurückgelegt werden: ") + zurueck.message());
}

void TAusfuehrung::Ausfuehrungsteil(const QStringList& liste, bool& fehler) {
    const QString trace = QStringLiteral("Ausführungsteil");
    s_.Log.EnteringT(trace);
    fehler = false;
    int ausgefuehrt = 0;
    const QStringList auftraege = liste;
    const int anzahl = int(auftraege.size());

    beschrieben_.clear();
    wachen_.clear();
    for (const TSicherungsjob::TLaufwerkswurzel& w : job_.Laufwerkswurzeln)
        wachen_.append({w, QString()});
    laufwerkVerloren_ = false;
    // Orders whose planner recorded nothing are held against the state at
    // the start, so no order acts on what an earlier one or a user changed.
    bekannterZielordner_.clear();
    zielordnerMerken_ = true;
    TRestauftraege rest;
    for (const QString& zeile : auftraege)
        if (const std::optional<TAuftrag> a = AuftragLesen(zeile))
            for (const QString& pfad : auftragsziele(*a)) {
                ++rest[pfad];
                if (!job_.AuftragsZielstaende.contains(pfad))
                    standErfassen(pfad);
            }

    for (int i = 1; i <= anzahl; ++i) {
        platform::processPendingMessages();
        if (s_.Terminating)
            break;
        if (s_.AbbrechenKommando || s_.StopFlag) {
            s_.Log.ToLog(QStringLiteral("Abbruch bei Auftrag %1 von %2").arg(i).arg(anzahl));
            break;
        }
        bool auftragsfehler = false;
        auftragAusfuehren(auftraege[i - 1], i, auftragsfehler, rest);
        if (auftragsfehler)
            fehler = true;
        if (!fehler)
            ++ausgefuehrt;
        if (laufwerkVerloren_)
            break;
    }
    job_.AuftragsZielstaende.clear();
    zielordnerMerken_ = false;
    bekannterZielordner_.clear();
    OrdnerzeitenUebertragen();
    s_.Log.ToLogT(QStringLiteral("Verlassen des Ausführungsteils. %1 von %2 Aufträgen ausgeführt")
                      .arg(ausgefuehrt)
                      .arg(anzahl));
    platform::processPendingMessagesNow();
    s_.Log.LeavingT(trace);
}

bool TAusfuehrung::Kopierauftrag(const QString& von, const QString& nach, bool nichtGezaehlt, int n,
                                 bool dauerhaft) {
    const QString trace = QStringLiteral("Kopierauftrag");
    s_.Log.EnteringN(10, trace);
    platform::processPendingMessages();
    if (platform::isBlindDestination(nach)) {
        zaehlen(true, nichtGezaehlt);
        s_.Log.ToLog(QStringLiteral("Kopierauftrag mit Blindziel: ") + von);
        s_.Log.LeavingN(10, trace);
        return true;
    }
    const QString ordner = ordnerVon(nach);
    zielordnerUngeprueft_ = !ordner.isEmpty() && ordner == bekannterZielordner_;
    if (!ordner.isEmpty() && !zielordnerUngeprueft_) {
        const platform::WinPath ordnerPfad = ort(nach).parent();
        if (DFZustand(s_, ordner, ordnerPfad) != platform::PathState::Exists &&
            (!laufwerkBereit(nach, true) || !platform::createDirectories(ordnerPfad).ok())) {
            s_.Log.ToLog(QStringLiteral("Kann Ordner ") + ordner +
                         QStringLiteral(" nicht anlegen"));
            Anfrage(s_,
                    QStringLiteral("Fehlgeschlagener Job %1, Auftrag %2:").arg(s_.Jobindex).arg(n) +
                        kCrLf + kCrLf + ordner + kCrLf);
            zaehlen(false, nichtGezaehlt);
            s_.Log.LeavingN(10, trace);
            return false;
        }
    }
    // A copy that failed may have lost its folder: the next one looks again.
    if (zielordnerMerken_)
        bekannterZielordner_ = ordner;
    const bool ok = KopierErfolg(von, nach, dauerhaft);
    zielordnerUngeprueft_ = false;
    if (!ok)
        bekannterZielordner_.clear();
    zaehlen(ok, nichtGezaehlt);
    s_.Log.LeavingN(10, trace);
    return ok;
}

bool TAusfuehrung::Ersetzauftrag(const QString& von, const QString& nach, bool nichtGezaehlt,
                                 bool dauerhaft) {
    const QString trace = QStringLiteral("Ersetzauftrag");
    s_.Log.EnteringT(trace);
    bool ok = true;
    if (platform::isBlindDestination(nach)) {
        zaehlen(true, nichtGezaehlt);
        s_.Log.ToLog(QStringLiteral("Kopierauftrag mit Blindziel: ") + von);
    } else if (!SammelnGesetzt(s_)) {
        ok = ErsetzauftragDirekt(von, nach, nichtGezaehlt, dauerhaft);
    } else if (SammelOrdnerGesetzt(s_)) {
        ok = ErsetzauftragSammelndEx(von, nach, nichtGezaehlt, dauerhaft);
    } else {
        ok = ErsetzauftragSammelnd(von, nach, nichtGezaehlt, dauerhaft);
    }
    s_.Log.LeavingT(trace);
    return ok;
}

bool TAusfuehrung::ErsetzauftragDirekt(const QString& von, const QString& nach, bool nichtGezaehlt,
                                       bool dauerhaft) {
    // A replacement overwrites a read-only copy as well: the copy carries the
    // source's mode, so a read-only source would otherwise be backed up once
    // and never again. "Schreibschutz beachten" guards deletions only.
    // A link in the destination is replaced as itself: what it points to is
    // never touched.
    const platform::WinPath ziel = ort(nach);
    const platform::Ergebnis<platform::Dateistatus> status = platform::eintragsstatus(ziel, false);
    const bool schreibgeschuetzt =
        status.ok() && (status.value().attributes & platform::FILE_ATTRIBUTE_READONLY);
    // Cleared for the overwrite; the old attributes come back when it fails.
    quint32 alteAttribute = 0;
    if (schreibgeschuetzt) {
        alteAttribute = status.value().attributes;
        const quint32 ohne = alteAttribute & ~quint32(platform::FILE_ATTRIBUTE_READONLY);
        platform::setFileAttributes(ziel, ohne ? ohne : platform::FILE_ATTRIBUTE_NORMAL);
    }
    const bool ok = KopierErfolg(von, nach, dauerhaft);
    if (!ok && alteAttribute)
        platform::setFileAttributes(ziel, alteAttribute);
    zaehlen(ok, nichtGezaehlt);
    return ok;
}

bool TAusfuehrung::ErsetzauftragSammelnd(const QString& von, const QString& nach,
                                         bool nichtGezaehlt, bool dauerhaft) {
    const QString t = Namenskorrektur(s_, nach);
    if (t.isEmpty() || (t != nach && !platform::moveFile(nach, t))) {
        s_.Log.ToLog(QStringLiteral("Renaming von ") + Anfuehrung(nach) + QStringLiteral(" in ") +
                     Anfuehrung(t) + QStringLiteral(" gescheitert."));
        zaehlen(false, nichtGezaehlt);
        return false;
    }
    // The old version is out of the way: the copy must not overwrite
    // whatever may have taken its place meanwhile.
    const bool ok = KopierErfolg(von, nach, dauerhaft, true);
    if (!ok) {
        s_.Log.ToLog(QStringLiteral("Kopieren von ") + Anfuehrung(von) + QStringLiteral(" nach ") +
                     Anfuehrung(nach) + QStringLiteral(" gescheitert."));
        if (t != nach)
            altversionZurueck(t, nach);
    } else if (t != nach && job_.FassungBehalten.contains(nach)) {
        s_.Log.ToLog(QStringLiteral("Abweichendes Ziel behalten als ") + Anfuehrung(t));
    } else if (t != nach) {
        s_.Log.ToLogT(QStringLiteral("Altversion: ") + t);
    }
    zaehlen(ok, nichtGezaehlt);
    return ok;
}

bool TAusfuehrung::ErsetzauftragSammelndEx(const QString& von, const QString& nach,
                                           bool nichtGezaehlt, bool dauerhaft) {
    QString b;
    const platform::PathState zustand = DFZustand(s_, nach, ort(nach));
    if (zustand != platform::PathState::Missing) {
        if (zustand == platform::PathState::Exists)
            b = AusweichordnerErmitteln(s_, nach);
        if (b.isEmpty() || !platform::moveFile(nach, b)) {
            // The version meant to be kept is still in place: copying now
            // would overwrite it.
            s_.Log.ToLog(QStringLiteral("Verlagern von ") + Anfuehrung(nach) +
                         QStringLiteral(" nach ") + Anfuehrung(b) +
                         QStringLiteral(" gescheitert."));
            s_.Ergebnisliste << QStringLiteral("--> Altversion nicht verlagert: ") + nach;
            zaehlen(false, nichtGezaehlt);
            return false;
        }
        s_.Log.ToLogT(QStringLiteral("Verlagert: ") + b);
    }
    const bool ok = KopierErfolg(von, nach, dauerhaft, true);
    if (!ok) {
        s_.tell(QStringLiteral("Konnte ") + Anfuehrung(von) + QStringLiteral(" nicht kopieren"),
                QStringLiteral("Kopierfehler"));
        if (!b.isEmpty())
            altversionZurueck(b, nach);
    }
    zaehlen(ok, nichtGezaehlt);
    return ok;
}

bool TAusfuehrung::KopierErfolg(const QString& von, const QString& nach, bool dauerhaft,
                                bool nichtUeberschreiben) {
    const QString trace = QStringLiteral("KopierErfolg");
    s_.Log.EnteringN(5, trace);
    platform::processPendingMessages();
    if (s_.StopFlag) {
        s_.Log.ToLog(QStringLiteral("'KopierErfolg' wird wegen StopFlag abgebrochen"));
        s_.Log.LeavingN(5, trace);
        return false;
    }
    bool ok = false;
    if (!PfadZuLang(s_, von) && !PfadZuLang(s_, nach)) {
        // The creation time travels with the copy (what FixDate would set
        // after it), saving four calls a file.
        const bool keinErsatz = nichtUeberschreiben || zielMussFehlen_ > 0;
        const platform::WinPath quelle = ort(von);
        const platform::WinPath ziel = ort(nach);
        // A durable copy is a move's: what it read decides whether the source may go.
        platform::FileIdentity gelesen;
        platform::FileIdentity* merken = dauerhaft ? &gelesen : nullptr;
        platform::Ergebnis<void> kopiert = platform::copyFile(
            quelle, ziel, keinErsatz, dauerhaft, s_.Einstellungen.FixCreationDateOption, merken);
        if (!kopiert.ok() && zielordnerUngeprueft_ &&
            kopiert.code() == platform::ERROR_PATH_NOT_FOUND) {
            zielordnerUngeprueft_ = false;
            const platform::Ergebnis<void> angelegt =
                laufwerkBereit(nach, true)
                    ? platform::createDirectories(ziel.parent())
                    : platform::Ergebnis<void>(platform::Fehler{platform::ERROR_NOT_READY, ENODEV});
            kopiert = angelegt.ok()
                          ? platform::copyFile(quelle, ziel, keinErsatz, dauerhaft,
                                               s_.Einstellungen.FixCreationDateOption, merken)
                          : angelegt;
        }
        ok = kopiert.ok();
        if (ok && merken)
            kopierquelle_ = gelesen;
        if (!ok && zielMussFehlen_ > 0 && kopiert.code() == platform::ERROR_FILE_EXISTS) {
            // Skipped as any order whose target changed since planning.
            uebersprungenMelden(nach, zielMussFehlen_, true);
            zielWarDa_ = true;
            s_.Log.LeavingN(5, trace);
            return false;
        }
        if (!ok) {
            const int c = kopiert.code();
            s_.Log.ToLog(QStringLiteral("*** Fehlercode KopierErfolg: ") +
                         QString::number(c, 16).toUpper().rightJustified(4, u'0') +
                         Fehlerzusatz(c));
            if (c == platform::ERROR_DISK_FULL)
                s_.Log.ToLog(QStringLiteral("*** Datenträger vermutlich voll."));
        }
    }
    if (ok) {
        ordnerBeschrieben(ordnerVon(nach));
        s_.Katalog->DateiKopiert(nach);
        s_.Ergebnisliste << QStringLiteral("-> ") + nach;
    } else {
        Anfrage(s_, QStringLiteral("--> Kopierfehler von ") + Anfuehrung(von) +
                        QStringLiteral(" nach ") + Anfuehrung(nach));
    }
    s_.Log.LeavingN(5, trace);
    platform::processPendingMessages();
    return ok;
}

bool TAusfuehrung::Loeschauftrag(const QString& pfad, bool nichtGezaehlt) {
    if (platform::isBlindDestination(pfad))
        return true;
    if (pfad.isEmpty()) {
        s_.Log.ToLog(QStringLiteral("Löschauftrag ohne Pfad"));
        zaehlen(false, nichtGezaehlt);
        return false;
    }
    const bool zeigen = !nichtGezaehlt;
    if (LoeschErfolg(s_, pfad, PapierkorbOption(s_), zeigen, true, false)) {
        ordnerBeschrieben(ordnerVon(pfad));
        zaehlen(true, nichtGezaehlt);
        return true;
    }
    if (!UnlockGesetzt(s_)) {
        zaehlen(false, nichtGezaehlt);
        return false;
    }
    if (!platform::setFileAttributes(pfad, platform::FILE_ATTRIBUTE_NORMAL)) {
        s_.tell(Anfuehrung(pfad) + QStringLiteral(" Konnte Attribute nicht zurücksetzen"),
                QStringLiteral("Attribut-Fehler. "));
        zaehlen(false, nichtGezaehlt);
        s_.Ergebnisliste << QStringLiteral("== Attributfehler mit ") + Anfuehrung(pfad);
        return false;
    }
    s_.Ergebnisliste << QStringLiteral("== Attribute zurückgesetzt: ") + pfad;
    const bool ok = LoeschErfolg(s_, pfad, PapierkorbOption(s_), zeigen, true, false);
    if (ok)
        ordnerBeschrieben(ordnerVon(pfad));
    zaehlen(ok, nichtGezaehlt);
    return ok;
}

void TAusfuehrung::ExportRoutine(const QString& pfad, QString& datumText) {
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
        s_.Log.ShowMessageEx(QStringLiteral("Sicherhof"),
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
        job_.VolumeName,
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
    s_.Exportliste << zeile.join(QChar(s_.Einstellungen.Trennzeichen));
    datumText = geaendert;
}

void TAusfuehrung::AuftragsZielstandErfassen() {
    for (const QString& zeile : s_.Auftragsliste)
        if (const std::optional<TAuftrag> a = AuftragLesen(zeile))
            for (const QString& pfad : auftragsziele(*a))
                if (!job_.AuftragsZielstaende.contains(pfad))
                    standErfassen(pfad);
}

void TAusfuehrung::KopierresteEntfernen() {
    for (const platform::WinPath& rest : std::as_const(job_.Kopiereste)) {
        const platform::Ergebnis<void> entfernt = platform::removeTemporaryCopy(rest);
        if (entfernt.ok())
            s_.Log.ToLog(QStringLiteral("Rest einer abgebrochenen Kopie entfernt: ") +
                         Anfuehrung(rest.windows()));
        else if (entfernt.code() != platform::ERROR_FILE_NOT_FOUND)
            s_.Log.ToLog(QStringLiteral("Rest einer abgebrochenen Kopie nicht entfernt: ") +
                         Anfuehrung(rest.windows()) + Fehlerzusatz(entfernt.code()));
    }
    job_.Kopiereste.clear();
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
