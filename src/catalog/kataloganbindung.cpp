#include "catalog/kataloganbindung.h"

#include "core/enginestate.h"
#include "files/dateihilfen.h"
#include "files/md5.h"
#include "keywords/schlagwortstrom.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/volumes.h"

#include <algorithm>
#include <utility>

namespace {

constexpr qint64 kBestaetigungsabstandMs = 1000;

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
    Bestaetigen();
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
    if (PFList.isEmpty() || !katalog_.Base().offen() || !schreibbereit())
        return;
    const QDateTime aufnahme =
        jobZeitstempel_.isValid() ? jobZeitstempel_ : QDateTime::currentDateTime();
    for (const QString& eintrag : std::as_const(PFList)) {
        state_.Log.ToLogN(5, QStringLiteral("Form08.UpdateDisksSub: \"") + eintrag + u'"');
        const qsizetype trenner = eintrag.indexOf(u';');
        const QString datentraeger = eintrag.left(trenner);
        const QString ordner = eintrag.mid(trenner + 1);
        SqlErgebnis<void> e =
            DatentraegerZeileSchreiben(ordner, datentraeger, QStringLiteral("X"), aufnahme);
        // The history tells when a place's rows last changed, by intake or
        // by a backup.
        if (e.ok())
            e = VerlaufSchreiben(ordner, datentraeger, aufnahme, QStringLiteral("Sicherung"),
                                 QStringLiteral("UpdateDisks"));
        if (!e.ok())
            fehler(QStringLiteral("UpdateDisks"), e.message());
    }
    PFList.clear();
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
        {{QStringLiteral("Datentraeger"), Eingerahmt(datentraeger)},
         {QStringLiteral("Ordner"), u' ' + AdjustOrdner(ordner).trimmed()},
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
    TKopie kopie{pfad, aufnahme, datentraeger.isEmpty() ? volumeVon(pfad) : datentraeger,
                 state_.Maschinenname};
    const SqlErgebnis<bool> vertreten =
        !state_.Einstellungen.CheckDBOption || vertreten_.contains(kopie.datentraeger)
            ? SqlErgebnis<bool>(true)
            : katalog_.Base().liefertZeile(
                  QStringLiteral("SELECT 1 FROM Files WHERE Datenträger = :Datentraeger LIMIT 1"),
                  {{QStringLiteral("Datentraeger"), Eingerahmt(kopie.datentraeger)}});
    if (!vertreten.ok()) {
        fehler(QStringLiteral("ProcessFiles"), vertreten.message());
    } else if (!vertreten.value()) {
        // Said only of a file that is there, as a row would only be.
        const platform::Ergebnis<platform::Dateistatus> status =
            platform::eintragsstatus(platform::WinPath::fromWindows(pfad));
        if (status.ok() && !status.value().isFolder)
            state_.Log.ToLog(QStringLiteral("Datenträger ") + kopie.datentraeger +
                             QStringLiteral(" nicht im Katalog vertreten. Datei ") + nameVon(pfad) +
                             QStringLiteral(" wird deswegen nicht in DB übernommen"));
    } else if (schreibbereit()) {
        vertreten_.insert(kopie.datentraeger);
        // One row per file and place: a later copy replaces the earlier.
        pfListeErgaenzen(kopie.datentraeger + u';' + ordnerVon(pfad));
        // With the console's hash mode on, a copy's row carries its digest
        // as an intake with hashes would give it; reading the file and
        // logging it stay on this thread.
        if (state_.Einstellungen.UseHash || !nebenherBereit()) {
            // The hash mode may have been switched on while copies were on
            // their way: the caches of places are the second thread's until
            // it has written them.
            abwarten();
            zeileEintragen(kopie, state_.Einstellungen.UseHash);
        } else
            uebergeben(std::move(kopie));
        nachSchreiben();
    }
    state_.Log.LeavingN(5, QStringLiteral("ProcessFile"));
}

void TKatalogAnbindung::zeileEintragen(const TKopie& kopie, bool mitHash) {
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
    if (mitHash)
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
        if (!e.ok())
            db.ausfuehren(QStringLiteral("DELETE FROM Files WHERE rowid = last_insert_rowid()"));
    }
    if (!e.ok())
        melden(QStringLiteral("ProcessFiles"), e.message());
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

void TKatalogAnbindung::uebergeben(TKopie kopie) {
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
            std::deque<TKopie> stapel;
            stapel.swap(eingang_);
            arbeitet_ = true;
            l.unlock();
            for (const TKopie& kopie : stapel)
                zeileEintragen(kopie, false);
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
    if (!katalog_.Base().offen() || !schreibbereit())
        return;
    vertreten_.clear(); // it may have been the volume's last row
    const SqlErgebnis<void> e = zeileEntfernen(
        katalog_.Base(), pfad, datentraeger.isEmpty() ? volumeVon(pfad) : datentraeger);
    if (!e.ok())
        fehler(QStringLiteral("ProcessFiles"), e.message());
    nachSchreiben();
}

void TKatalogAnbindung::OrdnerGetilgt(const QString& ordner, bool istDelete) {
    if (!katalog_.Base().offen() || !schreibbereit())
        return;
    vertreten_.clear();
    QString o = ordner;
    while (o.endsWith(u'\\'))
        o.chop(1);
    // The folder and what lies below it, never a sibling that only starts
    // with the same letters; a range the place index reads directly.
    const QString datentraeger = Eingerahmt(VolumeNameFunction(state_, o));
    QList<std::pair<QString, QVariant>> dateiWerte = ordnerUndDarunterWerte(o);
    dateiWerte << std::pair<QString, QVariant>(QStringLiteral("Datentraeger"), datentraeger);
    SqlErgebnis<void> e = katalog_.Base().ausfuehren(
        QStringLiteral("DELETE FROM Files WHERE Datenträger = :Datentraeger AND ") +
            kOrdnerUndDarunter,
        dateiWerte);
    if (e.ok() && !istDelete) {
        QList<std::pair<QString, QVariant>> werte = diskOrdnerWerte(o);
        werte << std::pair<QString, QVariant>(QStringLiteral("Datentraeger"), datentraeger);
        e = katalog_.Base().ausfuehren(
            QStringLiteral("DELETE FROM Disks WHERE Datenträger = :Datentraeger AND ") +
                kDiskOrdnerUndDarunter,
            werte);
    }
    if (!e.ok())
        fehler(QStringLiteral("OrdnerTilgen"), e.message());
    nachSchreiben();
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
    abwarten();
    // Rows others wrote or removed meanwhile count from here on.
    vertreten_.clear();
    frischerOrdner_.clear();
    frischeNamen_.clear();
    if (!transaktion_)
        return;
    const SqlErgebnis<void> e = transaktion_->bestaetigen();
    transaktion_.reset();
    // An intake runs in one transaction over a whole volume: with the higher
    // mark its cache would grow with the volume.
    katalog_.Base().ausfuehren(kSpillWieUeblich);
    if (!e.ok()) {
        unbestaetigt_ = true;
        fehler(QStringLiteral("Bestaetigen"), e.message());
    }
}

bool TKatalogAnbindung::schreibbereit() {
    if (transaktion_)
        return true;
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
        return false;
    }
    seitBestaetigung_.start();
    return true;
}

void TKatalogAnbindung::nachSchreiben() {
    if (seitBestaetigung_.elapsed() >= kBestaetigungsabstandMs)
        Bestaetigen();
}

void TKatalogAnbindung::fehler(const QString& wo, const QString& meldung) {
    state_.Log.ToLog(QStringLiteral("In Form08.") + wo + QStringLiteral(" Exception \"") + meldung +
                     u'"');
}
