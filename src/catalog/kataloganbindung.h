#pragma once

#include "catalogdb/katalog.h"
#include "core/katalogmelder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TEngineState;

// The MD5 digest of a file's content, logged "Hashed: " or "Not Hashed: ";
// empty when the file cannot be read.
QString Dateihash(TEngineState& state, const QString& pfad);

// The open catalog as the backup reaches it: copies and deletions of a job
// become Files rows, removed folders take their rows with them, and solo
// mode asks it. The rows of a job go in one transaction that is confirmed at
// the job's end and at least every second, so a first backup of many files
// does not wait for a disk sync per file and a crash loses at most a second.
// Every value travels as a bound parameter: names hold ', ", % and _.
// The look at each copy and its row go to a second thread, which works on
// the catalog's connection while the pass copies on; anything else that
// uses the connection, the confirmation included, waits for it first.
// What a transaction held is kept until its confirmation holds: a catalog
// another program has locked, or one on a full disk, gets the same rows
// again at the next confirmation, and only what the last try (the pass's
// end, or closing the catalog) cannot write is lost, counted and named.
class TKatalogAnbindung final : public TKatalogMelder {
public:
    TKatalogAnbindung(TEngineState& state, TKatalog& katalog);
    ~TKatalogAnbindung() override;

    bool KenntDatei(const QString& ordner, const QString& name) override;
    void DateiKopiert(const QString& pfad) override;
    void DateiGeloescht(const QString& pfad, const QDateTime& zeitpunkt) override;
    void OrdnerGetilgt(const QString& ordner, bool istDelete) override;
    void JobBeginnt(const QDateTime& zeitstempel) override;
    void JobEndet() override;
    qint64 ZeilenNichtGeschrieben() override;
    // The catalog is marked while a pass writes (TKatalog::DurchgangOffen).
    // A pass that finds the mark of one broken off brings in a row for each
    // file of the destination folders it lists that has none, and clears
    // the mark once it has gone through every job.
    void ZielordnerGelesen(const QString& ordner,
                           const QList<platform::FindData>& eintraege) override;
    void DurchgangEndet(bool vollstaendig) override;

    // The copy's row with the given intake time, replacing the row of the
    // same name, folder and volume; an empty volume is looked up.
    void ProcessFile(const QString& pfad, const QDateTime& aufnahme, const QString& datentraeger);
    // Removes the file's row.
    void ProcessFileEx(const QString& pfad, const QString& datentraeger);
    // Confirms the open transaction: the last try for the rows waiting for
    // a locked or full catalog, before the connection closes or changes.
    void Bestaetigen();
    // Confirms, and clears the mark of the pass when all its rows are in:
    // the catalog closes cleanly.
    void Abschliessen();

    // Volume + ";" + folder of each place a copy went to since the last
    // UpdateDisks; an entry stands for the folders below it as well.
    QStringList PFList;
    // Writes the Disks row of each PFList place with the mark "X" (its
    // capacity now) and empties the list; the job's end runs it.
    void UpdateDisks();
    // Replaces the Disks (ZDisks for the side list) rows of the folder and
    // below on the volume by one row with the capacity of the folder's drive
    // now.
    SqlErgebnis<void> DatentraegerZeileSchreiben(const QString& ordner, const QString& datentraeger,
                                                 const QString& art, const QDateTime& aufnahme,
                                                 TListe liste = TListe::Hauptliste);
    // One DiskHist row: the place's rows changed at that time (art
    // "Aufnahme" or "Sicherung"; bemerkung names the operation).
    SqlErgebnis<void> VerlaufSchreiben(const QString& ordner, const QString& datentraeger,
                                       const QDateTime& zeit, const QString& art,
                                       const QString& bemerkung);
    // The one Disks row taken in at that time gets the used and free space
    // of its drive now (and the kind, when given); false when there is not
    // exactly one such row, the drive gives no capacity or the update fails.
    bool UpdateDiskSuccess(const QString& aufnahmedatum, const QString& art);

    // The volumes the catalog holds files of, read when it opens.
    QStringList DTListe;
    void DTListeLaden();
    bool DTGelistet(const QString& datentraeger) const;

private:
    // A change of the catalog, with what the pass knew of it: kept until the
    // transaction that wrote it is confirmed, to be written again after a
    // failed one.
    struct TVorgang {
        enum class Art { Kopie, Loeschung, Tilgung, Platz };
        Art art = Art::Kopie;
        QString pfad; // the folder, for a Tilgung or a Platz
        QString datentraeger;
        QDateTime aufnahme;
        QString rechner;
        bool mitHash = false;   // Kopie
        bool istDelete = false; // Tilgung
    };
    void vormerken(TVorgang vorgang);
    void ausfuehren(const TVorgang& vorgang);
    // The copy's row (its look at the file included), on either thread;
    // the digest only on this one, as it logs.
    void zeileEintragen(const TVorgang& kopie);
    void ordnerTilgen(const TVorgang& tilgung);
    void platzSchreiben(const TVorgang& platz);
    void melden(const QString& wo, const QString& meldung);
    // A failed statement: either the transaction is lost and all of it is
    // written again, or only this row failed and is counted.
    void gescheitert(const QString& wo, const SqlFehler& fehler, bool zaehlt = true);

    // The second thread: copies handed over wait in eingang_ and are taken
    // in batches; abwarten (on this thread) returns once all are in and
    // logs what went wrong meanwhile.
    void uebergeben(TVorgang kopie);
    void abwarten();
    void arbeiten();
    std::thread arbeiter_;
    bool nebenherBereit();
    bool nebenherGefragt_ = false;
    bool nebenher_ = false;  // the connection waits for arbeiter_
    bool unterwegs_ = false; // copies handed over since the last abwarten
    std::mutex sperre_;
    std::condition_variable arbeitDa_;
    std::condition_variable fertig_;
    std::deque<TVorgang> eingang_;
    bool arbeitet_ = false;
    bool wartet_ = false;
    bool abholen_ = false;
    bool ende_ = false;
    QStringList meldungen_; // written by arbeiter_, read after abwarten

    // Every change since the last confirmation that held, in order; the
    // first geschrieben_ of them are in the open transaction.
    std::vector<TVorgang> ausstehend_;
    std::size_t geschrieben_ = 0;
    // A statement failed in a way that may have ended the transaction: the
    // rest waits, the confirmation rolls back and all is written again.
    std::atomic<bool> verloren_ = false;
    // A try failed: no new one before the next confirmation, which comes
    // later after each failure in a row.
    bool wiederholen_ = false;
    int fehlversuche_ = 0;
    void versuchGescheitert();
    qint64 dateizeilen() const; // of ausstehend_
    // Rows that failed alone in the open transaction (written by arbeiter_,
    // read after abwarten), and all that were finally not written.
    qint64 zeilenfehler_ = 0;
    qint64 nichtGeschrieben_ = 0;
    void schreiben();
    void bestaetigen();
    void aufgeben();

    // Copies left out this job because their volume has no rows, by volume:
    // the line is written for the first and the count at the job's end.
    QHash<QString, qint64> ausgelassen_;
    void auslassungenMelden();

    bool schreibbereit();
    void nachSchreiben();
    void fehler(const QString& wo, const QString& meldung);

    // The pass under way (jobs since the last DurchgangEndet): whether the
    // catalog carries its mark (set before its first copy, or found), whether
    // it makes good a pass broken off (still so after one stopped early) and
    // how many rows that brought, and whether a confirmation failed (rows
    // lost: the mark stays for the next pass).
    bool imDurchgang_ = false;
    bool markiert_ = false;
    bool nachtragen_ = false;
    qint64 nachgetragen_ = 0;
    bool unbestaetigt_ = false;
    void markeSetzen();
    void markeLoesen();

    TEngineState& state_;
    TKatalog& katalog_;
    std::unique_ptr<TSqlTransaktion> transaktion_;
    QElapsedTimer seitBestaetigung_;
    QDateTime jobZeitstempel_;
    // The volume of each drive a job wrote to: asked once per job, not per file.
    QHash<QString, QString> volumes_;
    QString volumeVon(const QString& pfad);
    QString letzteWurzel_; // of the last volumeVon, as written
    QString letztesVolume_;
    void pfListeErgaenzen(const QString& eintrag);
    qsizetype letzterOrt_ = 0; // in PFList: the place of the last copy
    // Volumes with rows in Files, found since the last confirmation: the
    // test for a copy's volume is asked once, not for every file. Any
    // removal of rows empties it.
    QSet<QString> vertreten_;
    // Whether a copy's row can have an older twin to replace. A folder
    // without rows when the first copy went there has, until the next
    // confirmation, only the rows of this run's copies: their names are kept
    // (stored forms), and a copy of another name needs no search for one.
    bool aeltereZeileMoeglich(const TDateizeile& zeile);
    QString frischerDatentraeger_;
    QString frischerOrdner_;
    QSet<QString> frischeNamen_;
};
