#pragma once

#include "platform/findfiles.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class TEngineState;

// Turns a backup job into order lines (TEngineState::Auftragsliste, format in
// auftrag.h) without changing a file: walks the source tree and, for copying
// back, deleting orphans and removing empty folders, the destination tree;
// compares every file that passes the filters with its counterpart by
// last-write time (UTC, so a clock change never reverses two files).
//
// The counterparts are looked up in one listing per folder instead of one
// status call per file, so planning stays linear in the number of files.
// What cannot be told for sure is never planned as missing: an unreadable
// folder, a counterpart path too long, a name that exists only in another
// letter case. Copies back and orphan deletions are planned only below
// source folders that were read completely.
//
// For every order it writes, the planner records what it saw of the order's
// target (ZielstandMerken, ausfuehrung.h), so execution leaves alone a
// target that changed in the meantime.

// Reads one folder as platform::findFilesForScan does: files kept by the
// first mask, folders by the second. Tests put in a reader that fails for
// chosen folders, since root reads every folder.
using TOrdnerleser = std::function<bool(const QString& muster, quint32 dateimaske,
                                        quint32 ordnermaske, QList<platform::FindData>* ergebnis)>;

// True when one folder lies inside the other or both are the same, compared
// on the resolved host paths (links and nested drives followed as far as the
// folders exist; letter case ignored, to be on the safe side). A path that
// cannot be resolved (blind destination, unknown drive) overlaps nothing.
bool QuelleUndZielUeberlappen(const QString& quelle, const QString& ziel);

// Order lines whose code is not 0: what the intermediate stop asks about.
int ZuBeruecksichtigendeAuftraege(const TEngineState& state);

// The attribute mask of the listings of counterpart folders: every
// attribute class, since a hidden or system file is there even when the walk
// does not take such files. All bits set, so a reader can tell these
// listings from the walk's own, whatever the walk's masks are.
constexpr quint32 kGegenstueckListe = 0xFFFFFFFFu;

// One planner per job, made after the job has cleared the order list.
class TPlanung {
public:
    explicit TPlanung(TEngineState& state, TOrdnerleser leser = {});

    // The job's planning step for the fields SourceBase, SourceName, Maske
    // and DestiBase: a single file, or the source tree and then, when bit 2,
    // 5 or 10 asks, the destination tree. False, with botschaft for the
    // error policy and ErrorFlag set, when source and destination overlap.
    bool Planen(QString& botschaft);

    void ScanDir(const QString& von, const QString& nach);
    void DateiBehandeln(const QString& pfad, const QDateTime& zeit, qint64 groesse);
    void Einzeldateibehandlung();
    void QuellDateiVergleichen(const QString& quelle, const QDateTime& qt, qint64 groesse);
    void ZielDateiVergleichen(const QString& ziel);
    void VerschiedenaltSubroutine(const QString& q, const QString& z, const QDateTime& qt,
                                  const QDateTime& zt);
    void AuftragEintragen(int code, const QString& von, const QString& nach);
    // Whether an order line already has this to-path; constant time.
    bool ZielBereitsBeauftragt(const QString& pfad) const;

    // A folder could not be read while planning (counted as failed).
    bool Lesefehler() const { return lesefehler_; }

private:
    enum class Befund { Vorhanden, Fehlt, Unklar };
    // What planning saw of a file; unbekannt for an order written through
    // the public AuftragEintragen, whose caller saw nothing.
    struct Stand {
        bool bekannt = false;
        bool vorhanden = false;
        qint64 groesse = 0;
        QDateTime zeit;
    };
    static Stand fehlend() { return {true, false, 0, {}}; }
    static Stand vorhanden(qint64 groesse, const QDateTime& zeit) {
        return {true, true, groesse, zeit};
    }
    struct Gegenstueck {
        Befund befund = Befund::Unklar;
        platform::FindData daten;
    };
    // One folder listed with every attribute class.
    struct Ordnerbild {
        QString ordner;
        enum class Lage { Gelesen, Fehlt, Unklar } lage = Lage::Unklar;
        QHash<QString, platform::FindData> namen;
        QSet<QString> gefaltet; // case-folded names, made on the first miss
        bool gefaltetGebildet = false;
        bool unvollstaendigeQuelle = false;
    };

    void eintragen(int code, const QString& von, const QString& nach, const Stand& ziel);
    void zielDateiVergleichen(const QString& ziel, const Stand& selbst);
    Gegenstueck nachsehen(const QString& pfad, bool rueckwaerts);
    void ordnerbildLaden(const QString& ordner, bool rueckwaerts);
    bool imUnvollstaendigenQuellbaum(const QString& ordner) const;
    void ordnerNichtLesbar(const QString& ordner);

    TEngineState& s_;
    TOrdnerleser leser_;
    QSet<QString> zielpfade_;
    QSet<QString> unvollstaendig_; // source folders not read completely
    Ordnerbild bild_;
    bool bildGueltig_ = false;
    bool ordnerVollstaendig_ = true; // the source folder whose files are compared
    // The pair at hand in QuellDateiVergleichen, for VerschiedenaltSubroutine.
    Stand quellStand_;
    Stand zielStand_;
    bool lesefehler_ = false;
};
