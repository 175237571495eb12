#pragma once

#include "backup/sicherungsjob.h"
#include "platform/findfiles.h"
#include "platform/winpath.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

class TEngineState;

// Turns a backup job (TSicherungsjob) into order lines
// (TEngineState::Auftragsliste, format in auftrag.h) without changing a file: walks the source tree
// and, for copying back, deleting orphans and removing empty folders, the destination tree;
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
// The job's source and destination folders are resolved once; the walk
// derives every folder below them from there, and the order lines keep the
// paths as the job line writes them.
//
// For every order it writes, the planner records what it saw of the order's
// target (TSicherungsjob::ZielstandMerken), so execution leaves alone a
// target that changed in the meantime.
//
// A copy killed before it got its name leaves ".<name>.SiHof-XXXXXX"
// (platform::isTemporaryCopyName). Such a file is no user's file on either
// side: it is neither counted nor copied, moved, copied back or deleted as an
// orphan. Those in the folders the job writes go to TSicherungsjob::Kopiereste
// for execution to remove.

// Reads the entries of one folder whose names match maske as
// platform::findFilesForScan does: files kept by the first attribute mask,
// folders by the second. What a failed reading did read may come with the
// failure. Tests put in a reader that fails for chosen folders, since root
// reads every folder.
using TOrdnerleser = std::function<platform::Ergebnis<QList<platform::FindData>>(
    const platform::WinPath& ordner, const QString& maske, quint32 dateimaske,
    quint32 ordnermaske)>;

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
    TPlanung(TEngineState& state, TSicherungsjob& job, TOrdnerleser leser = {});

    // The job's planning step for its SourceBase, SourceName, Maske and
    // DestiBase: a single file, or the source tree and then, when bit 2, 5
    // or 10 asks, the destination tree. False, with botschaft for the error
    // policy and ErrorFlag set, when source and destination overlap.
    bool Planen(QString& botschaft);

    // Walks the tree below von (source tree while Weiche is 1, destination
    // tree while it is 2); nach is the other tree's root, for the log.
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

    // A folder could not be read while planning (counted as failed, handed
    // to the error policy, and the job's ErrorFlag set).
    bool Lesefehler() const { return lesefehler_; }
    // 1 while the source tree is walked, 2 while the destination tree is.
    int Weiche() const { return weiche_; }

private:
    // A folder in both forms: as the order lines write it, and resolved.
    struct Ort {
        QString text;
        platform::WinPath pfad;
        Ort unter(const QString& name) const { return {text + u'\\' + name, pfad.child(name)}; }
    };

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
        Ort ordner;
        enum class Lage { Gelesen, Fehlt, Unklar } lage = Lage::Unklar;
        QHash<QString, platform::FindData> namen;
        QSet<QString> gefaltet; // case-folded names, made on the first miss
        bool gefaltetGebildet = false;
        bool unvollstaendigeQuelle = false;
    };

    void scanDir(const Ort& von, const QString& nach, const Ort& gegenueber);
    platform::Ergebnis<QList<platform::FindData>> lesen(const Ort& ordner, const QString& muster,
                                                        quint32 dateimaske, quint32 ordnermaske);
    void eintragen(int code, const QString& von, const QString& nach, const Stand& ziel);
    void zielDateiVergleichen(const QString& ziel, const Stand& selbst);
    Gegenstueck nachsehen(const QString& pfad, bool rueckwaerts);
    void ordnerbildLaden(const Ort& ordner, bool rueckwaerts);
    bool imUnvollstaendigenQuellbaum(const QString& ordner) const;
    // Notes a leftover temporary copy for removal when the job writes its
    // folder: the destination (imZiel), or the source of copies back.
    void kopierrestMerken(const platform::WinPath& pfad, bool imZiel);
    // grund: the Windows error number that kept the folder from being read.
    void ordnerNichtLesbar(const QString& ordner, int grund);
    void verweiseVergleichen(const QString& quelle, const QString& ziel,
                             const platform::FindData& gegenstueck);
    void fehlschlag(const QString& text);
    // A name that cannot stand in an order line: counted as failed.
    void nameNichtVerwendbar(const QString& pfad);
    // Takes back the orphan deletions of the job when the source looked
    // empty or they would be too many without the user's yes.
    void loeschungenPruefen();
    void laufwerkswurzelnMerken();
    bool ordnerAbbildenGilt() const;
    bool auftragslimitErreicht() const;
    QList<bool> fehlendeOrdner(const QList<platform::FindData>& ordner, const Ort& gegenueber);
    void unvollendetesVerlagern(const QString& quelle, const QString& ziel, const Stand& quellStand,
                                const Stand& zielStand);
    void waisenZuruecknehmen();

    TEngineState& s_;
    TSicherungsjob& job_;
    TOrdnerleser leser_;
    int weiche_ = 0;
    // Folders the other side lacks get orders of their own (ordnerAbbildenGilt).
    bool ordnerAbbilden_ = false;
    Ort quelle_; // the job's source folder
    Ort ziel_;   // the job's destination folder
    // The folder that holds the counterparts of the files at hand.
    Ort gegenueber_;
    QSet<QString> zielpfade_;
    QSet<QString> unvollstaendig_; // source folders not read completely
    QSet<QString> kopierreste_;    // in job_.Kopiereste already
    // Source folders read completely by the walk: one of them missing when
    // its counterparts are looked at has vanished since, and is no reason to
    // delete anything.
    QSet<QString> gelesen_;
    qint64 quellDateien_ = 0; // files the source walk listed
    qint64 zielDateien_ = 0;  // files the destination walk listed
    QList<qsizetype> waisen_; // order list rows of the orphan deletions
    Ordnerbild bild_;
    bool bildGueltig_ = false;
    bool ordnerVollstaendig_ = true; // the source folder whose files are compared
    // The pair at hand in QuellDateiVergleichen, for VerschiedenaltSubroutine.
    Stand quellStand_;
    Stand zielStand_;
    bool lesefehler_ = false;
    // The source entry at hand is a symbolic link.
    bool verweis_ = false;
};
