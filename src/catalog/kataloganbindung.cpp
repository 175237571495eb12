#include "catalog/kataloganbindung.h"

#include "core/enginestate.h"
#include "core/rootlaufwerk.h"
#include "files/dateihilfen.h"
#include "files/md5.h"
#include "keywords/schlagwortstrom.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/germanformat.h"
#include "platform/volumes.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr qint64 kBestaetigungsabstandMs = 1000;
// After a failed try the next comes later each time, up to a minute: the
// rows of a whole job are written again each time.
constexpr int kHoechsteVerdopplung = 6;
// After a confirmation the lock stays free for a moment before the next
// file's row takes it again: another program waiting for the catalog looks
// every millisecond and gets its turn.
constexpr std::chrono::milliseconds kSperrpause(2);

// A second of a first backup's rows can dirty more pages than SQLite's
// default cache holds (2 MB). Once the cache is full SQLite writes pages to
// the file before the commit, and each such spill syncs the journal first,
// on top of the syncs of the commit itself. While the hook's transaction is
// open the cache may hold that many dirty pages instead; after the commit the
// pages above the cache's size are freed again. A negative value counts
// KiB, as cache_size does; 1 is SQLite's own setting (spill once the cache
// is full).
const QString kSpillErstAb = QStringLiteral("PRAGMA cache_spill = -65536");
const QString kSpillWieUeblich = QStringLiteral("PRAGMA cache_spill = 1");

QString ordnerVon(const QString& pfad) {
    return pfad.left(pfad.lastIndexOf(u'\\') + 1);
}

QString nameVon(const QString& pfad) {
    return pfad.mid(pfad.lastIndexOf(u'\\') + 1);
}

bool istDatei(const QString& pfad) {
    const platform::Ergebnis<platform::Dateistatus> status =
        platform::eintragsstatus(platform::WinPath::fromWindows(pfad));
    return status.ok() && !status.value().isFolder;
}

QString zeilenText(qint64 n) {
    return platform::formatThousands(n) +
           (n == 1 ? QStringLiteral(" Zeile") : QStringLiteral(" Zeilen"));
}

// The file's row; with ausserNeuester, its older rows beside the one just
// written.
SqlErgebnis<void> zeileEntfernen(TSqlVerbindung& db, const QString& pfad,
                                 const QString& datentraeger, bool ausserNeuester = false) {
    return db.ausfuehren(ausserNeuester
                             ? QStringLiteral("DELETE FROM Files WHERE Name = :Name AND "
                                              "Datenträger = :Datentraeger AND Ordner = :Ordner "
                                              "AND rowid <> last_insert_rowid()")
                             : QStringLiteral("DELETE FROM Files WHERE Name = :Name AND "
                                              "Datenträger = :Datentraeger AND Ordner = :Ordner"),
                         {{QStringLiteral("Name"), Eingerahmt(nameVon(pfad))},
                          {QStringLiteral("Datentraeger"), Eingerahmt(datentraeger)},
                          {QStringLiteral("Ordner"), OrdnerSpeicherform(ordnerVon(pfad))}});
}

// Rows of a Disks folder and of the folders below it: the folder is kept
// with one leading blank, with or without its trailing backslash.
const QString kDiskOrdnerUndDarunter =
    QStringLiteral("(trim(Ordner) = :Ordner OR substr(Ordner, 1, length(:Praefix)) = :Praefix)");

QList<std::pair<QString, QVariant>> diskOrdnerWerte(const QString& ordner) {
    QString o = AdjustOrdner(ordner).trimmed();
    while (o.size() > 1 && o.endsWith(u'\\') && !o.endsWith(QLatin1String(":\\")))
        o.chop(1);
    const QString praefix = u' ' + (o.endsWith(u'\\') ? o : o + u'\\');
    return {{QStringLiteral("Ordner"), o}, {QStringLiteral("Praefix"), praefix}};
}

} // namespace

QString Dateihash(TEngineState& state, const QString& pfad) {
    const std::optional<QString> hash = MD5(state, pfad);
    state.Log.ToLogN(5,
                     (hash ? QStringLiteral("Hashed: ") : QStringLiteral("Not Hashed: ")) + pfad);
    return hash.value_or(QString());
}

TKatalogAnbindung::TKatalogAnbindung(TEngineState& state, TKatalog& katalog)
    : state_(state), katalog_(katalog) {}

bool TKatalogAnbindung::nebenherBereit() {
    // Asked once, at the first copy: bindings that never see one (those of
    // an intake or a console command) start no thread. With one core the
    // thread would only take turns with the pass; a connection already
    // handed to another binding's thread stays with it.
    if (!nebenherGefragt_) {
        nebenherGefragt_ = true;
        if (std::thread::hardware_concurrency() > 1 &&
            katalog_.Base().vorgangSetzen([this] { abwarten(); })) {
            nebenher_ = true;
            arbeiter_ = std::thread([this] { arbeiten(); });
        }
    }
    return nebenher_;
}

TKatalogAnbindung::~TKatalogAnbindung() {
    Abschliessen();
    auslassungenMelden();
    if (!nebenher_)
        return;
    {
        const std::lock_guard<std::mutex> l(sperre_);
        ende_ = true;
    }
    arbeitDa_.notify_one();
    arbeiter_.join();
    katalog_.Base().vorgangLoesen();
}

bool TKatalogAnbindung::KenntDatei(const QString& ordner, const QString& name) {
    if (!katalog_.Base().offen())
        return false;
    const SqlErgebnis<bool> bekannt = katalog_.DateiBekannt(TListe::Hauptliste, ordner, name);
    if (!bekannt.ok()) {
        fehler(QStringLiteral("SoloMatching"), bekannt.message());
        return false;
    }
    return bekannt.value();
}

void TKatalogAnbindung::DateiKopiert(const QString& pfad) {
    ProcessFile(pfad, jobZeitstempel_.isValid() ? jobZeitstempel_ : QDateTime::currentDateTime(),
                QString());
}

void TKatalogAnbindung::DateiGeloescht(const QString& pfad, const QDateTime&) {
    ProcessFileEx(pfad, QString());
}

void TKatalogAnbindung::JobBeginnt(const QDateTime& zeitstempel) {
    abwarten();
    auslassungenMelden();
    if (!imDurchgang_) {
        imDurchgang_ = true;
        unbestaetigt_ = false;
        nachtragen_ = katalog_.Base().offen() && katalog_.DurchgangOffen();
        nachgetragen_ = 0;
        if (nachtragen_)
            state_.Log.ToLog(QStringLiteral("Ein Durchgang wurde unterbrochen: fehlende "
                                            "Katalogzeilen der Zielordner werden nachgetragen"));
        // Before the first copy: a kill right after it finds the mark set.
        markeSetzen();
    }
    jobZeitstempel_ = zeitstempel;
    volumes_.clear(); // a medium may have been changed between jobs
    letzteWurzel_.clear();
    vertreten_.clear();
    frischerOrdner_.clear();
    frischeNamen_.clear();
}

void TKatalogAnbindung::JobEndet() {
    abwarten();
    UpdateDisks();
    // Rows a locked or full catalog did not take wait for the next job's
    // confirmations, or for the pass's end.
    bestaetigen();
    auslassungenMelden();
    jobZeitstempel_ = QDateTime();
    volumes_.clear();
    letzteWurzel_.clear();
    vertreten_.clear();
}

QString TKatalogAnbindung::volumeVon(const QString& pfad) {
    // The copies of a job mostly go to one drive: its root is compared
    // before a root is cut out and looked up.
    const qsizetype n = letzteWurzel_.size();
    if (n > 0 && pfad.startsWith(letzteWurzel_) && (pfad.size() == n || pfad[n] == u'\\'))
        return letztesVolume_;
    const QString wurzelWieGeschrieben = RootLaufwerk(pfad);
    const QString wurzel = wurzelWieGeschrieben.toUpper();
    if (wurzel.isEmpty())
        return VolumeNameFunction(state_, pfad);
    auto it = volumes_.constFind(wurzel);
    if (it == volumes_.constEnd())
        it = volumes_.insert(wurzel, VolumeNameFunction(state_, pfad));
    letzteWurzel_ = wurzelWieGeschrieben;
    letztesVolume_ = *it;
    return *it;
}

void TKatalogAnbindung::pfListeErgaenzen(const QString& eintrag) {
    // The files of a folder come one after another: the place that covered
    // the last file covers this one, without a walk over a list that has a
    // place for every folder of the job.
    if (letzterOrt_ < PFList.size() && eintrag.startsWith(PFList.at(letzterOrt_)))
        return;
    // The list is kept sorted and its places end with the folder's
    // backslash (or the volume's ";"): a place above this one is one of its
    // own beginnings up to such a character, the first in the list the
    // shortest; a place below it starts right where it would stand.
    for (qsizetype n = 1; n <= eintrag.size(); ++n) {
        if (n < eintrag.size() && eintrag[n - 1] != u'\\' && eintrag[n - 1] != u';')
            continue;
        const QStringView anfang = QStringView(eintrag).left(n);
        const auto it = std::lower_bound(PFList.cbegin(), PFList.cend(), anfang,
                                         [](const QString& a, QStringView b) { return a < b; });
        if (it != PFList.cend() && *it == anfang) {
            letzterOrt_ = it - PFList.cbegin();
            return; // a place above it is listed
        }
    }
    const qsizetype stelle =
        std::lower_bound(PFList.cbegin(), PFList.cend(), eintrag) - PFList.cbegin();
    if (stelle < PFList.size() && PFList.at(stelle).startsWith(eintrag))
        PFList[stelle] = eintrag;
    else
        PFList.insert(stelle, eintrag);
    letzterOrt_ = stelle;
}

void TKatalogAnbindung::UpdateDisks() {
    if (PFList.isEmpty() || !katalog_.Base().offen())
        return;
    const QDateTime aufnahme =
        jobZeitstempel_.isValid() ? jobZeitstempel_ : QDateTime::currentDateTime();
    const QStringList orte = std::exchange(PFList, {});
    for (const QString& eintrag : orte) {
        state_.Log.ToLogN(5, QStringLiteral("Form08.UpdateDisksSub: \"") + eintrag + u'"');
        const qsizetype trenner = eintrag.indexOf(u';');
        TVorgang platz;
        platz.art = TVorgang::Art::Platz;
        platz.datentraeger = eintrag.left(trenner);
        platz.pfad = eintrag.mid(trenner + 1);
        platz.aufnahme = aufnahme;
        vormerken(std::move(platz));
    }
}

void TKatalogAnbindung::platzSchreiben(const TVorgang& platz) {
    SqlErgebnis<void> e = DatentraegerZeileSchreiben(platz.pfad, platz.datentraeger,
                                                     QStringLiteral("X"), platz.aufnahme);
    // The history tells when a place's rows last changed, by intake or
    // by a backup.
    if (e.ok())
        e = VerlaufSchreiben(platz.pfad, platz.datentraeger, platz.aufnahme,
                             QStringLiteral("Sicherung"), QStringLiteral("UpdateDisks"));
    if (!e.ok())
        gescheitert(QStringLiteral("UpdateDisks"), e.fehler(), false);
}

SqlErgebnis<void> TKatalogAnbindung::DatentraegerZeileSchreiben(const QString& ordner,
                                                                const QString& datentraeger,
                                                                const QString& art,
                                                                const QDateTime& aufnahme,
                                                                TListe liste) {
    const QString laufwerk = RootLaufwerk(ordner);
    qint64 frei = 0;
    qint64 groesse = 0;
    if (!platform::getDiskFreeSpace(laufwerk + u'\\', &frei, &groesse)) {
        state_.Log.ToLogN(3, QStringLiteral("Laufwerk ") + laufwerk +
                                 QStringLiteral(" gibt keinen Speicherplatz an"));
        frei = 0;
        groesse = 0;
    }
    const QString tabelle =
        liste == TListe::Nebenliste ? QStringLiteral("ZDisks") : QStringLiteral("Disks");
    QList<std::pair<QString, QVariant>> werte = diskOrdnerWerte(ordner);
    werte << std::pair<QString, QVariant>(QStringLiteral("Datentraeger"), Eingerahmt(datentraeger));
    SqlErgebnis<void> e = katalog_.Base().ausfuehren(
        QStringLiteral("DELETE FROM ") + tabelle +
            QStringLiteral(" WHERE Datenträger = :Datentraeger AND ") + kDiskOrdnerUndDarunter,
        werte);
    if (!e.ok())
        return e;
    const QString ordnerSpalte = u' ' + AdjustOrdner(ordner).trimmed();
    return katalog_.Base().ausfuehren(
        QStringLiteral("INSERT INTO ") + tabelle +
            QStringLiteral(" VALUES (:Datentraeger, :Ordner, :Groesse, :Belegt, "
                           ":Frei, :Art, :Aufnahme)"),
        {{QStringLiteral("Datentraeger"), Eingerahmt(datentraeger)},
         {QStringLiteral("Ordner"), ordnerSpalte},
         {QStringLiteral("Groesse"), groesse},
         {QStringLiteral("Belegt"), groesse - frei},
         {QStringLiteral("Frei"), frei},
         {QStringLiteral("Art"), art},
         {QStringLiteral("Aufnahme"), DateTimeToIso(aufnahme)}});
}

SqlErgebnis<void> TKatalogAnbindung::VerlaufSchreiben(const QString& ordner,
                                                      const QString& datentraeger,
                                                      const QDateTime& zeit, const QString& art,
                                                      const QString& bemerkung) {
    return katalog_.Base().ausfuehren(
        QStringLiteral("INSERT INTO DiskHist VALUES (:Datentraeger, :Ordner, :Aufnahme, :Art, "
                       ":Erfolg, :Bemerkung)"),
        {{QStringLiteral("Datentraeger"), datentraeger},
         {QStringLiteral("Ordner"), ordner},
         {QStringLiteral("Aufnahme"), DateTimeToIso(zeit)},
         {QStringLiteral("Art"), art},
         {QStringLiteral("Erfolg"), QStringLiteral("ok")},
         {QStringLiteral("Bemerkung"), bemerkung}});
}

bool TKatalogAnbindung::UpdateDiskSuccess(const QString& aufnahmedatum, const QString& art) {
    const auto ablauf = [&]() -> SqlErgebnis<bool> {
        SqlErgebnis<TSqlAnweisung> a = katalog_.Base().vorbereiten(
            QStringLiteral("SELECT trim(Datenträger), trim(Ordner) FROM Disks WHERE "
                           "Aufnahmedatum = :Aufnahme LIMIT 2"));
        if (!a.ok())
            return a.fehler();
        const SqlErgebnis<void> b = a.value().binden(QStringLiteral("Aufnahme"), aufnahmedatum);
        if (!b.ok())
            return b.fehler();
        QStringList orte;
        for (;;) {
            const SqlErgebnis<bool> s = a.value().schritt();
            if (!s.ok())
                return s.fehler();
            if (!s.value())
                break;
            orte << (a.value().text(0).startsWith(QLatin1String("\\\\"))
                         ? Freigabewurzel(a.value().text(0))
                         : RootLaufwerk(a.value().text(1)));
        }
        if (orte.size() != 1)
            return false;
        qint64 frei = 0;
        qint64 groesse = 0;
        if (!platform::getDiskFreeSpace(orte.first() + u'\\', &frei, &groesse) || groesse == 0)
            return false;
        QList<std::pair<QString, QVariant>> werte = {{QStringLiteral("Belegt"), groesse - frei},
                                                     {QStringLiteral("Frei"), frei},
                                                     {QStringLiteral("Aufnahme"), aufnahmedatum}};
        QString sql = QStringLiteral("UPDATE Disks SET Belegt = :Belegt, Frei = :Frei");
        if (!art.isEmpty()) {
            sql += QStringLiteral(", Art = :Art");
            werte << std::pair<QString, QVariant>(QStringLiteral("Art"), art);
        }
        const SqlErgebnis<void> e = katalog_.Base().ausfuehren(
            sql + QStringLiteral(" WHERE Aufnahmedatum = :Aufnahme"), werte);
        if (!e.ok())
            return e.fehler();
        return true;
    };
    if (!katalog_.Base().offen())
        return false;
    const SqlErgebnis<bool> e = ablauf();
    if (!e.ok()) {
        state_.Log.ToLog(QStringLiteral("Exception in UpdateDiskSuccess: \"") + e.message() + u'"');
        return false;
    }
    return e.value();
}

void TKatalogAnbindung::DTListeLaden() {
    DTListe.clear();
    if (!katalog_.Base().offen())
        return;
    const SqlErgebnis<TZeilen> z = katalog_.TExecute(
        QStringLiteral("SELECT DISTINCT trim(Datenträger) FROM Files ORDER BY 1"));
    if (!z.ok()) {
        fehler(QStringLiteral("DTListeLaden"), z.message());
        return;
    }
    for (const QVariantList& zeile : z.value())
        DTListe << zeile.value(0).toString();
}

bool TKatalogAnbindung::DTGelistet(const QString& datentraeger) const {
    return DTListe.contains(datentraeger.trimmed());
}

void TKatalogAnbindung::ProcessFile(const QString& pfad, const QDateTime& aufnahme,
                                    const QString& datentraeger) {
    state_.Log.EnteringN(5, QStringLiteral("ProcessFile"));
    // Without an open catalog the copy is not looked at: a backup without
    // one pays nothing for the hook.
    if (!katalog_.Base().offen()) {
        state_.Log.LeavingN(5, QStringLiteral("ProcessFile"));
        return;
    }
    TVorgang kopie;
    kopie.pfad = pfad;
    kopie.aufnahme = aufnahme;
    kopie.datentraeger = datentraeger.isEmpty() ? volumeVon(pfad) : datentraeger;
    kopie.rechner = katalog_.Rechnername;
    kopie.mitHash = state_.Einstellungen.UseHash;
    SqlErgebnis<bool> vertreten(true);
    // A volume this job found without rows stays so: it is not asked again.
    if (ausgelassen_.contains(kopie.datentraeger))
        vertreten = false;
    else if (state_.Einstellungen.CheckDBOption && !vertreten_.contains(kopie.datentraeger))
        vertreten = katalog_.Base().liefertZeile(
            QStringLiteral("SELECT 1 FROM Files WHERE Datenträger = :Datentraeger LIMIT 1"),
            {{QStringLiteral("Datentraeger"), Eingerahmt(kopie.datentraeger)}});
    if (!vertreten.ok()) {
        fehler(QStringLiteral("ProcessFiles"), vertreten.message());
        ++nichtGeschrieben_;
    } else if (!vertreten.value()) {
        // Said only of a file that is there, as a row would only be; once a
        // job and volume, with the count at the job's end.
        if (istDatei(pfad) && ausgelassen_[kopie.datentraeger]++ == 0)
            state_.Log.ToLog(QStringLiteral("Datenträger ") + kopie.datentraeger +
                             QStringLiteral(" nicht im Katalog vertreten. Datei ") + nameVon(pfad) +
                             QStringLiteral(" wird deswegen nicht in DB übernommen"));
    } else {
        vertreten_.insert(kopie.datentraeger);
        // One row per file and place: a later copy replaces the earlier.
        pfListeErgaenzen(kopie.datentraeger + u';' + ordnerVon(pfad));
        vormerken(std::move(kopie));
    }
    state_.Log.LeavingN(5, QStringLiteral("ProcessFile"));
}

void TKatalogAnbindung::auslassungenMelden() {
    QStringList datentraeger = ausgelassen_.keys();
    datentraeger.sort();
    for (const QString& d : std::as_const(datentraeger))
        if (const qint64 n = ausgelassen_.value(d); n > 1)
            state_.Log.ToLog(QStringLiteral("Datenträger ") + d +
                             QStringLiteral(" nicht im Katalog vertreten. ") +
                             platform::formatThousands(n) +
                             QStringLiteral(" Dateien wurden deswegen nicht in DB übernommen"));
    ausgelassen_.clear();
}

void TKatalogAnbindung::vormerken(TVorgang vorgang) {
    ausstehend_.push_back(std::move(vorgang));
    schreiben();
    nachSchreiben();
}

void TKatalogAnbindung::schreiben() {
    if (!schreibbereit())
        return;
    while (geschrieben_ < ausstehend_.size() && !verloren_)
        ausfuehren(ausstehend_[geschrieben_++]);
}

void TKatalogAnbindung::ausfuehren(const TVorgang& vorgang) {
    if (vorgang.art == TVorgang::Art::Kopie) {
        // With the console's hash mode on, a copy's row carries its digest
        // as an intake with hashes would give it; reading the file and
        // logging it stay on this thread.
        if (vorgang.mitHash || !nebenherBereit()) {
            // The hash mode may have been switched on while copies were on
            // their way: the caches of places are the second thread's until
            // it has written them.
            abwarten();
            zeileEintragen(vorgang);
        } else {
            uebergeben(vorgang);
        }
        return;
    }
    // Nothing more goes into a transaction the second thread found lost.
    abwarten();
    if (verloren_)
        return;
    switch (vorgang.art) {
    case TVorgang::Art::Loeschung:
        if (const SqlErgebnis<void> e =
                zeileEntfernen(katalog_.Base(), vorgang.pfad, vorgang.datentraeger);
            !e.ok())
            gescheitert(QStringLiteral("ProcessFiles"), e.fehler());
        return;
    case TVorgang::Art::Tilgung:
        ordnerTilgen(vorgang);
        return;
    case TVorgang::Art::Platz:
        platzSchreiben(vorgang);
        return;
    case TVorgang::Art::Kopie:
        return;
    }
}

void TKatalogAnbindung::gescheitert(const QString& wo, const SqlFehler& fehler, bool zaehlt) {
    melden(wo, fehler.meldung);
    if (BeendetTransaktion(fehler) || !katalog_.Base().inTransaktion())
        verloren_ = true;
    else if (zaehlt)
        ++zeilenfehler_;
}

void TKatalogAnbindung::zeileEintragen(const TVorgang& kopie) {
    if (verloren_)
        return;
    const platform::Ergebnis<platform::Dateistatus> status =
        platform::eintragsstatus(platform::WinPath::fromWindows(kopie.pfad));
    if (!status.ok() || status.value().isFolder)
        return;
    TDateizeile zeile;
    zeile.Name = nameVon(kopie.pfad);
    zeile.Ordner = ordnerVon(kopie.pfad);
    zeile.Datentraeger = kopie.datentraeger;
    zeile.Groesse = status.value().size;
    zeile.DDatum = Ortszeit(status.value().times.lastWrite);
    zeile.EDatum = Ortszeit(status.value().times.creation);
    zeile.ZDatum = Ortszeit(status.value().times.lastAccess);
    zeile.ADatum = kopie.aufnahme;
    zeile.Rechner = kopie.rechner;
    zeile.Attribs = status.value().attributes;
    // The look at the copy listed its streams: a file without any has
    // no keywords to read.
    if (status.value().hasStreams.value_or(true))
        TSchlagwortStrom::HasADS(kopie.pfad, &zeile.Schlagwoerter);
    if (kopie.mitHash)
        zeile.Hash = Dateihash(state_, kopie.pfad);
    // The old row goes only together with the new one coming: the new row
    // is written first, a failed insert changes nothing, and when the old
    // rows cannot go the new one goes again. (A savepoint around the pair
    // would copy every page the row touches, for every file.)
    TSqlVerbindung& db = katalog_.Base();
    const bool aeltereMoeglich = aeltereZeileMoeglich(zeile);
    SqlErgebnis<void> e = katalog_.DateizeileSchreiben(TListe::Hauptliste, zeile);
    if (e.ok()) {
        if (aeltereMoeglich)
            e = zeileEntfernen(db, kopie.pfad, zeile.Datentraeger, true);
        // A lost transaction took the new row with it.
        if (!e.ok() && !BeendetTransaktion(e.fehler()) && db.inTransaktion())
            db.ausfuehren(QStringLiteral("DELETE FROM Files WHERE rowid = last_insert_rowid()"));
    }
    if (!e.ok())
        gescheitert(QStringLiteral("ProcessFiles"), e.fehler());
}

namespace {

// Set on the second thread: its own calls on the connection do not wait.
thread_local bool imArbeiter = false;

// Copies handed over before the second thread is woken: one wake-up for a
// batch, not one for every small file.
constexpr std::size_t kStapel = 32;

} // namespace

void TKatalogAnbindung::melden(const QString& wo, const QString& meldung) {
    if (imArbeiter)
        meldungen_ << QStringLiteral("In Form08.") + wo + QStringLiteral(" Exception \"") +
                          meldung + u'"';
    else
        fehler(wo, meldung);
}

void TKatalogAnbindung::uebergeben(TVorgang kopie) {
    bool wecken = false;
    {
        const std::lock_guard<std::mutex> l(sperre_);
        eingang_.push_back(std::move(kopie));
        wecken = wartet_ && eingang_.size() >= kStapel;
    }
    unterwegs_ = true;
    if (wecken)
        arbeitDa_.notify_one();
}

void TKatalogAnbindung::abwarten() {
    if (imArbeiter || !unterwegs_)
        return;
    QStringList meldungen;
    {
        std::unique_lock<std::mutex> l(sperre_);
        if (!eingang_.empty() || arbeitet_) {
            abholen_ = true;
            arbeitDa_.notify_one();
            fertig_.wait(l, [this] { return !abholen_ && eingang_.empty() && !arbeitet_; });
        }
        meldungen.swap(meldungen_);
    }
    unterwegs_ = false;
    for (const QString& m : std::as_const(meldungen))
        state_.Log.ToLog(m);
}

void TKatalogAnbindung::arbeiten() {
    imArbeiter = true;
    std::unique_lock<std::mutex> l(sperre_);
    for (;;) {
        wartet_ = true;
        arbeitDa_.wait(l, [this] { return ende_ || abholen_ || eingang_.size() >= kStapel; });
        wartet_ = false;
        while (!eingang_.empty()) {
            std::deque<TVorgang> stapel;
            stapel.swap(eingang_);
            arbeitet_ = true;
            l.unlock();
            for (const TVorgang& kopie : stapel)
                zeileEintragen(kopie);
            l.lock();
            arbeitet_ = false;
        }
        abholen_ = false;
        fertig_.notify_all();
        if (ende_)
            return;
    }
}

bool TKatalogAnbindung::aeltereZeileMoeglich(const TDateizeile& zeile) {
    const QString datentraeger = Eingerahmt(zeile.Datentraeger);
    const QString ordner = OrdnerSpeicherform(zeile.Ordner);
    const QString name = Eingerahmt(zeile.Name);
    if (!frischerOrdner_.isEmpty() && ordner == frischerOrdner_ &&
        datentraeger == frischerDatentraeger_) {
        if (frischeNamen_.contains(name))
            return true; // copied twice in a short time
        frischeNamen_.insert(name);
        return false;
    }
    frischerOrdner_.clear();
    frischeNamen_.clear();
    const SqlErgebnis<bool> belegt = katalog_.Base().liefertZeile(
        QStringLiteral(
            "SELECT 1 FROM Files WHERE Datenträger = :Datentraeger AND Ordner = :Ordner LIMIT 1"),
        {{QStringLiteral("Datentraeger"), datentraeger}, {QStringLiteral("Ordner"), ordner}});
    if (!belegt.ok() || belegt.value())
        return true;
    frischerDatentraeger_ = datentraeger;
    frischerOrdner_ = ordner;
    frischeNamen_.insert(name);
    return false;
}

void TKatalogAnbindung::ProcessFileEx(const QString& pfad, const QString& datentraeger) {
    if (!katalog_.Base().offen())
        return;
    vertreten_.clear(); // it may have been the volume's last row
    TVorgang loeschung;
    loeschung.art = TVorgang::Art::Loeschung;
    loeschung.pfad = pfad;
    loeschung.datentraeger = datentraeger.isEmpty() ? volumeVon(pfad) : datentraeger;
    vormerken(std::move(loeschung));
}

void TKatalogAnbindung::OrdnerGetilgt(const QString& ordner, bool istDelete) {
    if (!katalog_.Base().offen())
        return;
    vertreten_.clear();
    TVorgang tilgung;
    tilgung.art = TVorgang::Art::Tilgung;
    tilgung.pfad = ordner;
    while (tilgung.pfad.endsWith(u'\\'))
        tilgung.pfad.chop(1);
    tilgung.datentraeger = VolumeNameFunction(state_, tilgung.pfad);
    tilgung.istDelete = istDelete;
    vormerken(std::move(tilgung));
}

void TKatalogAnbindung::ordnerTilgen(const TVorgang& tilgung) {
    // The folder and what lies below it, never a sibling that only starts
    // with the same letters; a range the place index reads directly.
    const QString datentraeger = Eingerahmt(tilgung.datentraeger);
    QList<std::pair<QString, QVariant>> dateiWerte = ordnerUndDarunterWerte(tilgung.pfad);
    dateiWerte << std::pair<QString, QVariant>(QStringLiteral("Datentraeger"), datentraeger);
    SqlErgebnis<void> e = katalog_.Base().ausfuehren(
        QStringLiteral("DELETE FROM Files WHERE Datenträger = :Datentraeger AND ") +
            kOrdnerUndDarunter,
        dateiWerte);
    if (e.ok() && !tilgung.istDelete) {
        QList<std::pair<QString, QVariant>> werte = diskOrdnerWerte(tilgung.pfad);
        werte << std::pair<QString, QVariant>(QStringLiteral("Datentraeger"), datentraeger);
        e = katalog_.Base().ausfuehren(
            QStringLiteral("DELETE FROM Disks WHERE Datenträger = :Datentraeger AND ") +
                kDiskOrdnerUndDarunter,
            werte);
    }
    if (!e.ok())
        gescheitert(QStringLiteral("OrdnerTilgen"), e.fehler());
}

qint64 TKatalogAnbindung::ZeilenNichtGeschrieben() {
    Bestaetigen();
    return nichtGeschrieben_;
}

void TKatalogAnbindung::ZielordnerGelesen(const QString& ordner,
                                          const QList<platform::FindData>& eintraege) {
    if (!nachtragen_ || !katalog_.Base().offen())
        return;
    const QString datentraeger = volumeVon(ordner);
    const SqlErgebnis<TZeilen> z = ZeilenLesen(
        katalog_.Base(),
        QStringLiteral(
            "SELECT Name FROM Files WHERE Datenträger = :Datentraeger AND Ordner = :Ordner"),
        {{QStringLiteral("Datentraeger"), Eingerahmt(datentraeger)},
         {QStringLiteral("Ordner"), OrdnerSpeicherform(ordner)}});
    if (!z.ok()) {
        fehler(QStringLiteral("Nachtragen"), z.message());
        return;
    }
    QSet<QString> mitZeile; // names as stored
    for (const QVariantList& zeile : z.value())
        mitZeile.insert(zeile.value(0).toString());
    for (const platform::FindData& e : eintraege) {
        if ((e.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) ||
            platform::isTemporaryCopyName(e.name) || mitZeile.contains(Eingerahmt(e.name)))
            continue;
        ProcessFile(ordner + e.name, jobZeitstempel_, datentraeger);
        ++nachgetragen_;
    }
}

void TKatalogAnbindung::DurchgangEndet(bool vollstaendig) {
    Bestaetigen();
    if (nachtragen_)
        state_.Log.ToLog(
            QStringLiteral("Katalogzeilen nachgetragen: ") + QString::number(nachgetragen_) +
            (vollstaendig ? QString()
                          : QStringLiteral("; der nächste Durchgang trägt weiter nach")));
    // A pass stopped early has not listed every folder it was to make good:
    // the mark stays, also when the program ends now.
    if (vollstaendig || !nachtragen_) {
        markeLoesen();
        nachtragen_ = false;
    }
    imDurchgang_ = false;
}

void TKatalogAnbindung::Abschliessen() {
    Bestaetigen();
    if (!nachtragen_)
        markeLoesen();
}

void TKatalogAnbindung::markeSetzen() {
    if (!imDurchgang_ || markiert_ || !katalog_.Base().offen())
        return;
    // The mark found is already there.
    const SqlErgebnis<void> e =
        nachtragen_ ? SqlErgebnis<void>() : katalog_.setDurchgangOffen(true);
    if (e.ok())
        markiert_ = true;
    else
        fehler(QStringLiteral("Durchgangsmarke"), e.message());
}

void TKatalogAnbindung::markeLoesen() {
    // Rows lost to a failed confirmation are made good by the next pass.
    if (unbestaetigt_ || !markiert_ || !katalog_.Base().offen())
        return;
    const SqlErgebnis<void> e = katalog_.setDurchgangOffen(false);
    if (!e.ok()) {
        fehler(QStringLiteral("Durchgangsmarke"), e.message());
        return;
    }
    markiert_ = false;
}

void TKatalogAnbindung::Bestaetigen() {
    bestaetigen();
    // A transaction whose confirmation failed just now gets one try of its
    // own; what that leaves is lost.
    if (wiederholen_ && fehlversuche_ == 1)
        bestaetigen();
    if (!ausstehend_.empty())
        aufgeben();
}

void TKatalogAnbindung::bestaetigen() {
    abwarten();
    // Rows others wrote or removed meanwhile count from here on.
    vertreten_.clear();
    frischerOrdner_.clear();
    frischeNamen_.clear();
    if (wiederholen_) {
        // The rows of the failed try, all of them, in a fresh transaction.
        wiederholen_ = false;
        schreiben();
        abwarten();
    }
    if (!transaktion_)
        return;
    const bool verloren = verloren_;
    const SqlErgebnis<void> e = verloren ? SqlErgebnis<void>() : transaktion_->bestaetigen();
    transaktion_.reset(); // what did not hold goes back
    verloren_ = false;
    // An intake runs in one transaction over a whole volume: with the higher
    // mark its cache would grow with the volume.
    katalog_.Base().ausfuehren(kSpillWieUeblich);
    if (verloren || !e.ok()) {
        if (!e.ok())
            fehler(QStringLiteral("Bestaetigen"), e.message());
        zeilenfehler_ = 0; // counted again when written again
        versuchGescheitert();
        return;
    }
    // Rows lost to a failed confirmation are made good by the next pass.
    if (zeilenfehler_ > 0)
        unbestaetigt_ = true;
    nichtGeschrieben_ += zeilenfehler_;
    zeilenfehler_ = 0;
    ausstehend_.clear();
    geschrieben_ = 0;
    fehlversuche_ = 0;
    std::this_thread::sleep_for(kSperrpause);
}

qint64 TKatalogAnbindung::dateizeilen() const {
    // A place's Disks row is written again by the next copy there.
    return std::count_if(ausstehend_.cbegin(), ausstehend_.cend(),
                         [](const TVorgang& v) { return v.art != TVorgang::Art::Platz; });
}

void TKatalogAnbindung::versuchGescheitert() {
    wiederholen_ = true;
    geschrieben_ = 0;
    ++fehlversuche_;
    seitBestaetigung_.start();
    state_.Log.ToLog(QStringLiteral("Katalog: ") + zeilenText(dateizeilen()) +
                     QStringLiteral(" noch nicht geschrieben"));
}

void TKatalogAnbindung::aufgeben() {
    const qint64 n = dateizeilen();
    nichtGeschrieben_ += n;
    if (n > 0) {
        unbestaetigt_ = true;
        state_.Log.ToLog(QStringLiteral("Katalog: ") + zeilenText(n) +
                         QStringLiteral(" endgültig nicht geschrieben"));
    }
    ausstehend_.clear();
    geschrieben_ = 0;
    wiederholen_ = false;
    fehlversuche_ = 0;
}

bool TKatalogAnbindung::schreibbereit() {
    if (transaktion_)
        return !verloren_;
    // After a failed try the rows wait for the next confirmation: a locked
    // catalog is not waited for at every file.
    if (wiederholen_)
        return false;
    // The modified state is kept in its own short transaction, before the
    // rows it speaks of.
    katalog_.setModifiedFlag(true);
    markeSetzen();                            // the catalog opened in the middle of a pass
    katalog_.Base().ausfuehren(kSpillErstAb); // without it only slower
    transaktion_ = std::make_unique<TSqlTransaktion>(katalog_.Base());
    if (!transaktion_->beginn().ok()) {
        fehler(QStringLiteral("BEGIN"), transaktion_->beginn().message());
        transaktion_.reset();
        katalog_.Base().ausfuehren(kSpillWieUeblich);
        versuchGescheitert();
        return false;
    }
    seitBestaetigung_.start();
    return true;
}

void TKatalogAnbindung::nachSchreiben() {
    if ((transaktion_ || wiederholen_) &&
        seitBestaetigung_.elapsed() >=
            (kBestaetigungsabstandMs << std::min(fehlversuche_, kHoechsteVerdopplung)))
        bestaetigen();
}

void TKatalogAnbindung::fehler(const QString& wo, const QString& meldung) {
    state_.Log.ToLog(QStringLiteral("In Form08.") + wo + QStringLiteral(" Exception \"") + meldung +
                     u'"');
}
