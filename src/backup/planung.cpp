#include "backup/planung.h"

#include "backup/auftrag.h"
#include "backup/dateifilter.h"
#include "core/enginestate.h"
#include "core/fragen.h"
#include "core/rootlaufwerk.h"
#include "files/dateihilfen.h"
#include "files/textfunktionen.h"
#include "joblang/anfrage.h"
#include "joblang/optionencode.h"
#include "platform/eventpump.h"
#include "platform/fileoperations.h"
#include "platform/germanformat.h"
#include "platform/lasterror.h"
#include "platform/volumes.h"

namespace {

using platform::FILE_ATTRIBUTE_DIRECTORY;
using Zaehler = TEngineState::TZaehler;

// The counterpart path of a destination file may not be longer than this.
constexpr int kGegenstueckMaxLaenge = 255;

// A name that cannot stand in an order line or a Windows path: ">" would
// split the line, "\" would name another file, wildcards would make a later
// search find other files. A listing gives such characters in their
// private-use form, so only a name from elsewhere can fail here.
bool nameVerwendbar(const QString& name) {
    for (const QChar c : name)
        if (c == u'\\' || c == u'>' || c == u'*' || c == u'?' || c.unicode() < 0x20)
            return false;
    return true;
}

// What the system keeps at a drive's root for itself: the label marker and
// the trash of the volume (where deletions with the recycle-bin option go).
// A mirror to a stick's root must not delete them as orphans, nor a backup
// of a drive carry them along; Windows hides its own as system entries.
bool laufwerksVerwaltung(const QString& ordner, const QString& name, bool istOrdner) {
    if (ordner.size() != 2 || ordner[1] != u':')
        return false;
    if (istOrdner)
        return name == QLatin1String(".Trash") || name.startsWith(QLatin1String(".Trash-"));
    return name == QLatin1String(platform::kVolumeLabelFile);
}

// The temporary name of a copy that never got its own (fileoperations.h):
// the program's debris, not a user's file. The dot is asked first, so an
// ordinary name costs one comparison.
bool kopierrest(const QString& name) {
    return name.startsWith(u'.') && platform::isTemporaryCopyName(name);
}

QString ordnerTeil(const QString& pfad) {
    return pfad.left(qMax<qsizetype>(pfad.lastIndexOf(u'\\'), 0));
}

QString namensTeil(const QString& pfad) {
    return pfad.mid(pfad.lastIndexOf(u'\\') + 1);
}

// The host path with every existing part resolved (links, nested drives);
// the part that does not exist yet is appended as written.
QString aufgeloest(const platform::WinPath& pfad) {
    return platform::resolvedHostPath(pfad);
}

QString aufgeloest(const QString& windowsPfad) {
    return aufgeloest(platform::WinPath::fromWindows(windowsPfad));
}

bool liegtIn(const QString& innen, const QString& aussen) {
    if (aussen == QLatin1String("/"))
        return true;
    return innen.compare(aussen, Qt::CaseInsensitive) == 0 ||
           innen.startsWith(aussen + u'/', Qt::CaseInsensitive);
}

bool dateiGleichAlt(const QDateTime& qt, const QDateTime& zt, int delta) {
    return qAbs(qt.msecsTo(zt)) <= qint64(delta) * 2000;
}

QString zeitC(const QDateTime& t) {
    return platform::formatDateTimeC(t.toLocalTime());
}

bool irgendeinBit(const TEngineState& s, std::initializer_list<TOptionsbit> bits) {
    for (const TOptionsbit b : bits)
        if (BitGesetzt(s, b))
            return true;
    return false;
}

} // namespace

bool QuelleUndZielUeberlappen(const QString& quelle, const QString& ziel) {
    const QString q = aufgeloest(quelle);
    const QString z = aufgeloest(ziel);
    if (q.isEmpty() || z.isEmpty())
        return false;
    return liegtIn(q, z) || liegtIn(z, q);
}

int ZuBeruecksichtigendeAuftraege(const TEngineState& state) {
    int n = 0;
    for (const QString& zeile : state.Auftragsliste)
        if (!zeile.startsWith(u'0'))
            ++n;
    return n;
}

TPlanung::TPlanung(TEngineState& state, TSicherungsjob& job, TOrdnerleser leser)
    : s_(state), job_(job),
      leser_(leser ? std::move(leser)
                   : TOrdnerleser(static_cast<platform::Ergebnis<QList<platform::FindData>> (*)(
                                      const platform::WinPath&, const QString&, quint32, quint32)>(
                         platform::findFilesForScan))) {
    for (const QString& zeile : s_.Auftragsliste)
        if (const QString z = AuftragZielpfad(zeile); !z.isEmpty())
            zielpfade_.insert(z);
}

bool TPlanung::Planen(QString& botschaft) {
    const bool einzeldatei = !job_.SourceName.isEmpty();
    // The roots are resolved here once; everything below them is derived.
    quelle_ = {job_.SourceBase, platform::WinPath::fromWindows(job_.SourceBase + u'\\')};
    ziel_ = {job_.DestiBase, job_.DestiBase.isEmpty()
                                 ? platform::WinPath()
                                 : platform::WinPath::fromWindows(job_.DestiBase + u'\\')};
    if (!job_.DestiBase.isEmpty()) {
        bool ueberlappend;
        if (!einzeldatei) {
            const QString q = aufgeloest(quelle_.pfad);
            const QString z = aufgeloest(ziel_.pfad);
            ueberlappend = !q.isEmpty() && !z.isEmpty() && (liegtIn(q, z) || liegtIn(z, q));
        } else {
            // A single file clashes only with itself.
            const QString q = aufgeloest(job_.SourceBase + job_.SourceName);
            ueberlappend =
                !q.isEmpty() && q.compare(aufgeloest(job_.DestiBase + u'\\' + job_.SourceName),
                                          Qt::CaseInsensitive) == 0;
        }
        if (ueberlappend) {
            // A mirror of a folder into its own parent would delete its source.
            botschaft = QStringLiteral("Quelle ") + Anfuehrung(job_.SourceBase + job_.SourceName) +
                        QStringLiteral(" und Ziel ") + Anfuehrung(job_.DestiBase) +
                        QStringLiteral(" liegen ineinander. Der Job wird nicht ausgeführt, "
                                       "weil er seine eigenen Dateien kopieren oder löschen "
                                       "könnte.");
            s_.Log.ToLog(botschaft);
            s_.ErrorFlag = true;
            return false;
        }
    }
    if (job_.DestiBase.isEmpty() &&
        irgendeinBit(s_,
                     {TOptionsbit::ZielErgaenz, TOptionsbit::ZielErsetz, TOptionsbit::QuellErgaenz,
                      TOptionsbit::QuellErsetz, TOptionsbit::Waisen}))
        s_.Log.ToLog(QStringLiteral("Job ohne Ziel: es wird nichts kopiert und nichts "
                                    "verglichen"));

    // ErrorFlag may still hold an earlier job's failure; only a failure of
    // this walk (an invalid mask) is to end it.
    // Records of a job that was planned but never carried out.
    if (s_.Auftragsliste.isEmpty())
        job_.AuftragsZielstaende.clear();
    const bool fehlerVorher = s_.ErrorFlag;
    s_.ErrorFlag = false;
    bildGueltig_ = false;
    unvollstaendig_.clear();
    gelesen_.clear();
    quellDateien_ = zielDateien_ = 0;
    waisen_.clear();
    job_.Quellwurzel.reset();
    laufwerkswurzelnMerken();
    if (!einzeldatei && WaisenGesetzt(s_))
        if (const platform::Ergebnis<platform::FileIdentity> wurzel =
                platform::fileIdentity(quelle_.pfad);
            wurzel.ok())
            job_.Quellwurzel = wurzel.value();
    if (einzeldatei) {
        Einzeldateibehandlung();
    } else {
        weiche_ = 1;
        ordnerAbbilden_ = ordnerAbbildenGilt();
        scanDir(quelle_, job_.DestiBase, ziel_);
        if (irgendeinBit(
                s_, {TOptionsbit::QuellErgaenz, TOptionsbit::Waisen, TOptionsbit::LeereLoeschen})) {
            if (job_.DestiBase.isEmpty() || platform::isBlindDestination(job_.DestiBase + u'\\')) {
                s_.Log.ToLogN(20, QStringLiteral("Kein Zielbaum zu durchsuchen"));
            } else {
                weiche_ = 2;
                ordnerAbbilden_ = ordnerAbbildenGilt();
                bildGueltig_ = false;
                scanDir(ziel_, job_.SourceBase, quelle_);
                loeschungenPruefen();
            }
        }
    }
    s_.ErrorFlag = s_.ErrorFlag || fehlerVorher || lesefehler_;
    return true;
}

void TPlanung::laufwerkswurzelnMerken() {
    job_.Laufwerkswurzeln.clear();
    job_.FassungBehalten.clear();
    const auto merken = [&](const QString& ordner, bool ziel) {
        if (ordner.isEmpty() || platform::isBlindDestination(ordner + u'\\'))
            return;
        const QString wurzel = RootLaufwerk(ordner) + u'\\';
        const platform::Ergebnis<platform::FileIdentity> id =
            platform::fileIdentity(platform::WinPath::fromWindows(wurzel));
        if (wurzel.size() > 1 && id.ok())
            job_.Laufwerkswurzeln.append(
                {wurzel, ordner + u'\\', ziel, id.value().device, id.value().inode});
    };
    merken(job_.DestiBase, true);
    merken(job_.SourceBase.endsWith(u'\\') ? job_.SourceBase.chopped(1) : job_.SourceBase, false);
}

void TPlanung::waisenZuruecknehmen() {
    for (auto it = waisen_.crbegin(); it != waisen_.crend(); ++it)
        s_.Auftragsliste.removeAt(*it);
    waisen_.clear();
    s_.IncTZaehler(Zaehler::Gescheitert);
    s_.ErrorFlag = true;
}

void TPlanung::loeschungenPruefen() {
    if (waisen_.isEmpty())
        return;
    // An empty source is far more often a missing medium or a failed mount
    // than a wish to empty the backup.
    if (quellDateien_ == 0) {
        s_.Log.ToLog(QStringLiteral("Quelle ") + job_.SourceBase + u'\\' +
                     QStringLiteral(" ist leer: Spiegeln würde das ganze Ziel löschen; nichts "
                                    "gelöscht"));
        waisenZuruecknehmen();
        return;
    }
    const qint64 anzahl = waisen_.size();
    if (anzahl <= qMax(s_.Einstellungen.LoeschGrenze, 0) || anzahl * 2 <= zielDateien_)
        return;
    const QString frage =
        QStringLiteral("Der Job würde im Ziel %1\r\n%2 von %3 Dateien löschen,\r\nderen "
                       "Gegenstück in der Quelle %4 fehlt.\r\n\r\nDiese Dateien wirklich "
                       "löschen?")
            .arg(job_.DestiBase + u'\\', platform::formatThousands(anzahl),
                 platform::formatThousands(zielDateien_), job_.SourceBase + u'\\');
    if (JaNeinFrage(s_, QStringLiteral("Sicherhof"), frage) == platform::DialogPort::Answer::Yes) {
        s_.Log.ToLog(QStringLiteral("Löschen von %1 Dateien bestätigt")
                         .arg(platform::formatThousands(anzahl)));
        return;
    }
    s_.Log.ToLog(QStringLiteral("%1 von %2 Dateien im Ziel %3 wären zu löschen; ohne Bestätigung "
                                "nichts gelöscht")
                     .arg(platform::formatThousands(anzahl),
                          platform::formatThousands(zielDateien_), job_.DestiBase + u'\\'));
    waisenZuruecknehmen();
}

// Whatever planning could not read is a failure of the job: counted, and
// the error policy decides whether the rest of the job and the pass go on.
// The walk itself goes on, so everything else is planned; the job's
// ErrorFlag is set when planning ends.
void TPlanung::fehlschlag(const QString& text) {
    lesefehler_ = true;
    s_.IncTZaehler(Zaehler::Gescheitert);
    s_.Log.ToLog(text);
    Anfrage(s_, text);
}

void TPlanung::ordnerNichtLesbar(const QString& ordner, int grund) {
    fehlschlag(QStringLiteral("Ordner nicht vollständig lesbar: ") + Anfuehrung(ordner) +
               Fehlerzusatz(grund));
    s_.Log.ToMeldungen(QStringLiteral("    Ordner nicht vollständig lesbar: ") + ordner);
    if (weiche_ == 1) {
        unvollstaendig_.insert(ordner);
        if (irgendeinBit(
                s_, {TOptionsbit::QuellErgaenz, TOptionsbit::QuellErsetz, TOptionsbit::Waisen}))
            s_.Log.ToLog(QStringLiteral("Zurückkopieren und Löschen verwaister Dateien "
                                        "entfallen für ") +
                         Anfuehrung(ordner) + QStringLiteral(" und seine Unterordner"));
    }
}

void TPlanung::nameNichtVerwendbar(const QString& pfad) {
    fehlschlag(QStringLiteral("Name nicht verwendbar, übergangen: ") + Anfuehrung(pfad));
}

void TPlanung::ScanDir(const QString& von, const QString& nach) {
    // A walk started from outside: its folders are resolved from here.
    const auto ort = [](const QString& text) {
        return Ort{text, platform::WinPath::fromWindows(text + u'\\')};
    };
    scanDir(ort(von), nach, weiche_ == 2 ? ort(job_.SourceBase) : ort(job_.DestiBase));
}

platform::Ergebnis<QList<platform::FindData>>
TPlanung::lesen(const Ort& ordner, const QString& muster, quint32 dateimaske, quint32 ordnermaske) {
    // The folder is the pattern's part up to its last separator, as a
    // search pattern names it; nearly always the folder at hand.
    const qsizetype trenner = std::max(muster.lastIndexOf(u'\\'), muster.lastIndexOf(u'/'));
    const QString maske = muster.mid(trenner + 1);
    platform::Ergebnis<QList<platform::FindData>> gelesen =
        trenner == ordner.text.size() && muster.startsWith(ordner.text)
            ? leser_(ordner.pfad, maske, dateimaske, ordnermaske)
            : leser_(platform::WinPath::fromWindows(muster.left(trenner + 1)), maske, dateimaske,
                     ordnermaske);
    return gelesen;
}

void TPlanung::scanDir(const Ort& vonOrt, const QString& nach, const Ort& gegenueber) {
    const QString& von = vonOrt.text;
    s_.Log.EnteringN(15, QStringLiteral("ScanDir"));
    const auto verlassen = [&] { s_.Log.LeavingN(15, QStringLiteral("ScanDir")); };
    if (auftragslimitErreicht()) {
        s_.Log.ToLog(QStringLiteral("Auftragslimit überschritten. Abbruch"));
        return verlassen();
    }
    s_.Log.ToLogN(20, QStringLiteral("SourceDir: ") + Anfuehrung(von));
    s_.Log.ToLogN(20, QStringLiteral("DestiDir:  ") + Anfuehrung(nach));
    if (s_.StopFlag)
        return verlassen();
    platform::processPendingMessages();
    if (s_.StopFlag)
        return verlassen();

    const bool unterordner = UnterordnerGesetzt(s_);
    const QString maske = job_.Maske.isEmpty() ? QStringLiteral("\\*.*") : job_.Maske;
    const QString alles = von + QStringLiteral("\\*.*");
    QList<platform::FindData> dateien;
    QList<platform::FindData> ordner;
    // Both listings before any file is compared: whether the folder was read
    // completely decides whether copies back may be planned from it.
    bool gelesen;
    int grund = platform::ERROR_SUCCESS; // why not, for the log
    const quint32 fuerDateien = quint32(s_.Einstellungen.AttributesForFiles);
    const quint32 fuerOrdner = quint32(s_.Einstellungen.AttributesForDirs);
    if (unterordner && (von + maske).trimmed() == alles) {
        // One listing serves both, each entry kept by its own mask.
        platform::Ergebnis<QList<platform::FindData>> alle =
            lesen(vonOrt, alles, fuerDateien, fuerOrdner);
        gelesen = alle.ok();
        grund = alle.code();
        for (platform::FindData& e : alle.value())
            (e.attributes & FILE_ATTRIBUTE_DIRECTORY ? ordner : dateien).push_back(std::move(e));
    } else {
        platform::Ergebnis<QList<platform::FindData>> d =
            lesen(vonOrt, (von + maske).trimmed(), fuerDateien, fuerDateien);
        gelesen = d.ok();
        grund = d.code();
        dateien = std::move(d.value());
        if (gelesen && unterordner) {
            platform::Ergebnis<QList<platform::FindData>> o =
                lesen(vonOrt, alles, fuerOrdner, fuerOrdner);
            gelesen = o.ok();
            grund = o.code();
            ordner = std::move(o.value());
        }
    }
    if (!gelesen) {
        if (weiche_ == 2 && von == job_.DestiBase) {
            const platform::Ergebnis<platform::PathState> zustand =
                DFZustandMitGrund(s_, von, vonOrt.pfad);
            if (zustand.value() == platform::PathState::Missing) {
                s_.Log.ToLogN(20, QStringLiteral("Zielordner noch nicht vorhanden: ") +
                                      Anfuehrung(von));
                return verlassen();
            }
            // A folder that cannot be examined names that reason.
            if (!zustand.ok())
                grund = zustand.code();
        }
        ordnerNichtLesbar(von, grund);
        // A destination folder read in part could make files look orphaned.
        if (weiche_ == 2)
            return verlassen();
    }
    ordnerVollstaendig_ = gelesen;
    gegenueber_ = gegenueber;
    if (gelesen && weiche_ == 1)
        gelesen_.insert(von);

    bool ende = false;
    for (const platform::FindData& eintrag : std::as_const(dateien)) {
        if (s_.StopFlag || ende)
            break;
        if (eintrag.attributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (kopierrest(eintrag.name)) {
            kopierrestMerken(vonOrt.pfad.child(eintrag.name), weiche_ == 2);
            continue;
        }
        s_.IncTZaehler(Zaehler::Geprueft);
        const QString pfad = von + u'\\' + eintrag.name;
        if (!nameVerwendbar(eintrag.name)) {
            nameNichtVerwendbar(pfad);
            continue;
        }
        if (laufwerksVerwaltung(von, eintrag.name, false))
            continue;
        ++(weiche_ == 1 ? quellDateien_ : zielDateien_);
        if (DateiZulaessig(s_, job_.Maske, pfad) && ImZeitfenster(s_, eintrag.lastWrite)) {
            platform::processPendingMessages();
            if (s_.StopFlag || s_.ErrorFlag)
                ende = true;
            verweis_ = eintrag.attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT;
            DateiBehandeln(pfad, eintrag.lastWrite, eintrag.size);
            verweis_ = false;
        }
    }
    if (!unterordner)
        ende = true;
    // A fixed destination keeps every copy in its one folder.
    const bool festziel = weiche_ == 1 && FestzielGesetzt(s_);
    // Which folders the other side lacks is asked of its listing before the
    // walk goes down, which loads other listings.
    const QList<bool> fehlt = ende || festziel ? QList<bool>() : fehlendeOrdner(ordner, gegenueber);
    for (qsizetype i = 0; i < ordner.size(); ++i) {
        const platform::FindData& eintrag = ordner[i];
        if (s_.StopFlag || ende)
            break;
        if (!(eintrag.attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        if (!nameVerwendbar(eintrag.name)) {
            nameNichtVerwendbar(von + u'\\' + eintrag.name);
            if (weiche_ == 1)
                unvollstaendig_.insert(von);
            continue;
        }
        if (laufwerksVerwaltung(von, eintrag.name, true))
            continue;
        const Ort unten = festziel ? gegenueber : gegenueber.unter(eintrag.name);
        // A folder the limit keeps the walk out of gets no order either.
        if (!fehlt.isEmpty() && fehlt[i] && !auftragslimitErreicht())
            eintragen(2, von + u'\\' + eintrag.name + u'\\', unten.text + u'\\', fehlend());
        scanDir(vonOrt.unter(eintrag.name), nach, unten);
    }
    verlassen();
}

// A folder stands for itself only where the job keeps the tree and lets
// every file through; then one the other side lacks is made there, empty
// or not, as an order of its own.
QList<bool> TPlanung::fehlendeOrdner(const QList<platform::FindData>& ordner,
                                     const Ort& gegenueber) {
    QList<bool> fehlt;
    if (!ordnerAbbilden_)
        return fehlt;
    fehlt.reserve(ordner.size());
    for (const platform::FindData& eintrag : ordner) {
        const QString pfad = gegenueber.text + u'\\' + eintrag.name;
        fehlt.append((eintrag.attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                     nameVerwendbar(eintrag.name) && !kopierrest(eintrag.name) &&
                     pfad.size() <= kGegenstueckMaxLaenge &&
                     nachsehen(pfad, weiche_ == 2).befund == Befund::Fehlt);
    }
    return fehlt;
}

bool TPlanung::auftragslimitErreicht() const {
    return s_.Einstellungen.AuftragsLimit > 0 &&
           s_.Auftragsliste.size() >= s_.Einstellungen.AuftragsLimit;
}

bool TPlanung::ordnerAbbildenGilt() const {
    if (!job_.SourceName.isEmpty() || job_.DestiBase.isEmpty() ||
        platform::isBlindDestination(job_.DestiBase + u'\\') || FestzielGesetzt(s_) ||
        !UnterordnerGesetzt(s_))
        return false;
    if (!(weiche_ == 1 ? ZielErgaenzGesetzt(s_) : QuellErgaenzGesetzt(s_)))
        return false;
    return AllesZulaessig(s_, job_.Maske);
}

void TPlanung::kopierrestMerken(const platform::WinPath& pfad, bool imZiel) {
    // The source only as far as copies go back into it.
    if (!pfad.isValid() ||
        !(imZiel || irgendeinBit(s_, {TOptionsbit::QuellErgaenz, TOptionsbit::QuellErsetz})))
        return;
    if (!kopierreste_.contains(pfad.windows())) {
        kopierreste_.insert(pfad.windows());
        job_.Kopiereste.append(pfad);
    }
}

void TPlanung::DateiBehandeln(const QString& pfad, const QDateTime& zeit, qint64 groesse) {
    if (weiche_ == 2)
        zielDateiVergleichen(pfad, vorhanden(groesse, zeit));
    else
        QuellDateiVergleichen(pfad, zeit, groesse);
}

void TPlanung::Einzeldateibehandlung() {
    const QString pfad = job_.SourceBase + job_.SourceName;
    if (!DateiZulaessig(s_, job_.Maske, pfad)) {
        s_.Log.ToLog(QStringLiteral("Ausgelassen wegen Name: ") + pfad);
        return;
    }
    weiche_ = 1;
    ordnerVollstaendig_ = true;
    gegenueber_ = ziel_;
    Ort ordner = quelle_;
    ordner.text.chop(1); // the single file's folder ends with "\\"
    const QList<platform::FindData> gefunden =
        lesen(ordner, pfad, quint32(s_.Einstellungen.AttributesForFiles),
              quint32(s_.Einstellungen.AttributesForFiles))
            .value();
    // The search ignores letter case; the file of exactly this name wins.
    const platform::FindData* datei = nullptr;
    for (const platform::FindData& e : std::as_const(gefunden)) {
        if (e.attributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        if (e.name == job_.SourceName) {
            datei = &e;
            break;
        }
        if (!datei)
            datei = &e;
    }
    if (!datei || !nameVerwendbar(datei->name)) {
        s_.Log.ToLog(QStringLiteral("Fehler in Einzeldateibehandlung mit ") + Anfuehrung(pfad));
        return;
    }
    if (!ImZeitfenster(s_, datei->lastWrite)) {
        s_.Log.ToLog(QStringLiteral("Ausgelassen wegen Dateidatum: ") + pfad);
        return;
    }
    s_.IncTZaehler(Zaehler::Geprueft);
    QuellDateiVergleichen(job_.SourceBase + datei->name, datei->lastWrite, datei->size);
}

bool TPlanung::imUnvollstaendigenQuellbaum(const QString& ordner) const {
    if (unvollstaendig_.isEmpty())
        return false;
    QString o = ordner;
    while (!o.isEmpty()) {
        if (unvollstaendig_.contains(o))
            return true;
        const qsizetype p = o.lastIndexOf(u'\\');
        if (p < 0)
            break;
        o.truncate(p);
    }
    return false;
}

void TPlanung::ordnerbildLaden(const Ort& ort, bool rueckwaerts) {
    const QString& ordner = ort.text;
    bild_ = Ordnerbild();
    bild_.ordner = ort;
    bildGueltig_ = true;
    if (rueckwaerts && imUnvollstaendigenQuellbaum(ordner)) {
        bild_.unvollstaendigeQuelle = true;
        s_.Log.ToLog(QStringLiteral("Quellordner nicht vollständig gelesen, kein Zurückkopieren "
                                    "und kein Löschen für ") +
                     Anfuehrung(ordner));
        return;
    }
    if (platform::isBlindDestination(ordner + u'\\')) {
        bild_.lage = Ordnerbild::Lage::Fehlt; // nothing is ever written there
        return;
    }
    const platform::Ergebnis<QList<platform::FindData>> eintraege =
        lesen(ort, ordner + QStringLiteral("\\*.*"), kGegenstueckListe, kGegenstueckListe);
    if (eintraege.ok()) {
        if (!rueckwaerts)
            s_.Katalog->ZielordnerGelesen(ordner + u'\\', eintraege.value());
        bild_.lage = Ordnerbild::Lage::Gelesen;
        bild_.namen.reserve(eintraege.value().size());
        for (const platform::FindData& e : eintraege.value()) {
            if (kopierrest(e.name) && !(e.attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                // A forward look lists a destination folder, a backward one a source folder.
                kopierrestMerken(ort.pfad.child(e.name), !rueckwaerts);
                continue;
            }
            bild_.namen.insert(e.name, e);
        }
        return;
    }
    const QString zusatz = Fehlerzusatz(eintraege.code());
    if (DFZustand(s_, ordner, ort.pfad) == platform::PathState::Missing) {
        if (!rueckwaerts || !gelesen_.contains(ordner)) {
            bild_.lage = Ordnerbild::Lage::Fehlt;
            return;
        }
        // Read by the walk a moment ago: renamed, moved or unmounted since.
        bild_.lage = Ordnerbild::Lage::Unklar;
        lesefehler_ = true;
        s_.IncTZaehler(Zaehler::Gescheitert);
        s_.ErrorFlag = true;
        s_.Log.ToLog(QStringLiteral("Quellordner seit dem Lesen verschwunden, kein Löschen für ") +
                     Anfuehrung(ordner));
        return;
    }
    bild_.lage = Ordnerbild::Lage::Unklar;
    fehlschlag((rueckwaerts ? QStringLiteral("Quellordner nicht lesbar, keine Aufträge: ")
                            : QStringLiteral("Zielordner nicht lesbar, Dateien übergangen: ")) +
               Anfuehrung(ordner) + zusatz);
}

TPlanung::Gegenstueck TPlanung::nachsehen(const QString& pfad, bool rueckwaerts) {
    const QString ordner = ordnerTeil(pfad);
    if (!bildGueltig_ || bild_.ordner.text != ordner)
        ordnerbildLaden(ordner == gegenueber_.text
                            ? gegenueber_
                            : Ort{ordner, platform::WinPath::fromWindows(ordner + u'\\')},
                        rueckwaerts);
    Gegenstueck g;
    if (bild_.unvollstaendigeQuelle)
        return g;
    switch (bild_.lage) {
    case Ordnerbild::Lage::Fehlt:
        g.befund = Befund::Fehlt;
        return g;
    case Ordnerbild::Lage::Unklar:
        return g;
    case Ordnerbild::Lage::Gelesen:
        break;
    }
    const QString name = namensTeil(pfad);
    if (const auto it = bild_.namen.constFind(name); it != bild_.namen.constEnd()) {
        g.befund = Befund::Vorhanden;
        g.daten = *it;
        return g;
    }
    // Only a name not found as it is needs the folded names: made once a
    // folder, when first asked.
    if (!bild_.gefaltetGebildet) {
        bild_.gefaltetGebildet = true;
        bild_.gefaltet.reserve(bild_.namen.size());
        for (auto it = bild_.namen.cbegin(); it != bild_.namen.cend(); ++it)
            bild_.gefaltet.insert(it.key().toCaseFolded());
    }
    if (!bild_.gefaltet.contains(name.toCaseFolded())) {
        g.befund = Befund::Fehlt;
        return g;
    }
    // The same name in another letter case: on a volume that ignores case it
    // is this very file.
    if (rueckwaerts) {
        s_.Log.ToLog(QStringLiteral("Gegenstück nur in anderer Schreibweise vorhanden, "
                                    "übergangen: ") +
                     Anfuehrung(pfad));
        return g;
    }
    // One look at the file of this very name, derived from its folder.
    platform::WinPath ort = bild_.ordner.pfad.child(name);
    if (!ort.isValid())
        ort = platform::WinPath::fromWindows(pfad);
    const platform::Ergebnis<platform::Dateistatus> status = platform::eintragsstatus(ort, false);
    if (!status.ok()) {
        if (status.value().state == platform::PathState::Missing)
            g.befund = Befund::Fehlt;
        else if (status.value().state == platform::PathState::Unknown)
            DFZustandUnklar(s_, pfad, status.error());
        return g;
    }
    g.befund = Befund::Vorhanden;
    g.daten.name = name;
    g.daten.attributes = status.value().attributes;
    g.daten.lastWrite = status.value().times.lastWrite;
    g.daten.size = status.value().size;
    return g;
}

void TPlanung::QuellDateiVergleichen(const QString& quelle, const QDateTime& qt, qint64 groesse) {
    if (s_.Einstellungen.SkipEmptiesOption && groesse == 0) {
        s_.Log.ToLogT(QStringLiteral("Skipped (empty): ") + quelle);
        return;
    }
    const QString rel = quelle.mid(job_.SourceBase.size());
    QString ziel;
    if (!job_.SourceName.isEmpty())
        ziel = job_.DestiBase + u'\\' + rel;
    else if (FestzielGesetzt(s_))
        ziel = job_.DestiBase + u'\\' + namensTeil(quelle);
    else
        ziel = job_.DestiBase + rel;

    const bool loeschen = QuellLoeschGesetzt(s_);
    const bool andereAktion = irgendeinBit(s_, {TOptionsbit::ZielErgaenz, TOptionsbit::ZielErsetz,
                                                TOptionsbit::QuellErgaenz, TOptionsbit::QuellErsetz,
                                                TOptionsbit::Waisen});
    const Stand quellStand = vorhanden(groesse, qt);
    if (!andereAktion && !loeschen) {
        s_.IncTZaehler(Zaehler::Erteilt);
        eintragen(0, quelle, {}, quellStand);
        return;
    }

    const bool ergaenzen = ZielErgaenzGesetzt(s_);
    const bool ersetzen = ZielErsetzGesetzt(s_) || QuellErsetzGesetzt(s_);
    if ((ergaenzen || ersetzen) && !job_.DestiBase.isEmpty()) {
        const Gegenstueck g = nachsehen(ziel, false);
        if (g.befund == Befund::Fehlt) {
            if (ergaenzen)
                eintragen(ZielBereitsBeauftragt(ziel) ? 3 : 2, quelle, ziel, fehlend());
        } else if (g.befund == Befund::Vorhanden && ersetzen) {
            if (g.daten.attributes & FILE_ATTRIBUTE_DIRECTORY) {
                s_.Log.ToLog(QStringLiteral("Ziel ist ein Ordner, übergangen: ") +
                             Anfuehrung(ziel));
            } else if (verweis_ || (g.daten.attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT)) {
                verweiseVergleichen(quelle, ziel, g.daten);
            } else {
                const QDateTime zt = g.daten.lastWrite;
                if (quelle.contains(QLatin1String("DbDiagnose.joe")))
                    s_.Log.ToLog(quelle + QStringLiteral(": ") + DateiDatumString(s_, quelle) +
                                 QStringLiteral("; ") + ziel + QStringLiteral(": ") +
                                 DateiDatumString(s_, ziel));
                // Built only when it is logged: two local times a file were
                // most of what a pass with nothing to do costs.
                const bool protokolliert = 20 >= s_.Log.LogMindestWertEff;
                const auto zeile = [&] {
                    return quelle + QStringLiteral(": ") + zeitC(qt) + QStringLiteral(" > ") +
                           ziel + QStringLiteral(": ") + zeitC(zt) + QStringLiteral("; ");
                };
                if (dateiGleichAlt(qt, zt, s_.Einstellungen.Delta)) {
                    if (protokolliert)
                        s_.Log.ToLog(zeile() + QStringLiteral("gleich.-"));
                    if (loeschen && g.daten.size == groesse)
                        unvollendetesVerlagern(quelle, ziel, quellStand,
                                               vorhanden(g.daten.size, zt));
                } else {
                    if (protokolliert)
                        s_.Log.ToLog(zeile() + (qt > zt ? QStringLiteral("Quelle jünger.-")
                                                        : QStringLiteral("Quelle älter.-")));
                    quellStand_ = quellStand;
                    zielStand_ = vorhanden(g.daten.size, zt);
                    VerschiedenaltSubroutine(quelle, ziel, qt, zt);
                    quellStand_ = zielStand_ = Stand();
                }
            }
        }
    }
    if (loeschen && !andereAktion)
        eintragen(0, quelle, {}, quellStand);
}

// A move broken off between its copy and the deletion of its source left
// the file on both sides, alike in size and time. Only the bytes tell
// whether the destination is that copy: then the move is finished by
// deleting the source, once the copy is surely on disk. Otherwise the
// destination is another file that merely looks alike; it is kept as a
// version before the source moves in. Neither side's content is lost.
void TPlanung::unvollendetesVerlagern(const QString& quelle, const QString& ziel,
                                      const Stand& quellStand, const Stand& zielStand) {
    const platform::WinPath q = platform::WinPath::fromWindows(quelle);
    const platform::WinPath z = platform::WinPath::fromWindows(ziel);
    const platform::Ergebnis<bool> gleich = platform::sameContent(q, z);
    if (!gleich.ok()) {
        fehlschlag(QStringLiteral("Unvollendetes Verlagern nicht abgeschlossen, Vergleich "
                                  "gescheitert: ") +
                   Anfuehrung(quelle) + Fehlerzusatz(gleich.code()));
        return;
    }
    if (!gleich.value()) {
        s_.Log.ToLog(QStringLiteral("Unvollendetes Verlagern: ") + Anfuehrung(ziel) +
                     QStringLiteral(" hat anderen Inhalt als ") + Anfuehrung(quelle) +
                     QStringLiteral(" und wird als Fassung behalten"));
        job_.FassungBehalten.insert(ziel);
        eintragen(3, quelle, ziel, zielStand);
        return;
    }
    if (const platform::Ergebnis<void> sicher = platform::flushFile(z); !sicher.ok()) {
        fehlschlag(QStringLiteral("Unvollendetes Verlagern nicht abgeschlossen, Kopie nicht "
                                  "gesichert: ") +
                   Anfuehrung(ziel) + Fehlerzusatz(sicher.code()));
        return;
    }
    s_.Log.ToLog(QStringLiteral("Unvollendetes Verlagern wird abgeschlossen: ") +
                 Anfuehrung(quelle) +
                 QStringLiteral("; die Kopie ist gleich, die Quelle wird "
                                "gelöscht"));
    eintragen(4, quelle, {}, quellStand);
}

// A link is the same as its copy when both are links with the same target
// text; times say nothing about that. Anything else is replaced where
// destination files are replaced at all; links are never copied back.
void TPlanung::verweiseVergleichen(const QString& quelle, const QString& ziel,
                                   const platform::FindData& gegenstueck) {
    if (verweis_ && (gegenstueck.attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT)) {
        const platform::Ergebnis<QByteArray> q =
            platform::linkTarget(platform::WinPath::fromWindows(quelle));
        const platform::Ergebnis<QByteArray> z =
            platform::linkTarget(platform::WinPath::fromWindows(ziel));
        if (q.ok() && z.ok() && q.value() == z.value())
            return;
    }
    if (s_.SicherungsartValue == 3 || ZielErsetzGesetzt(s_))
        eintragen(3, quelle, ziel, vorhanden(gegenstueck.size, gegenstueck.lastWrite));
}

void TPlanung::VerschiedenaltSubroutine(const QString& q, const QString& z, const QDateTime& qt,
                                        const QDateTime& zt) {
    if (s_.SicherungsartValue == 3) {
        eintragen(3, q, z, zielStand_);
    } else if (zt < qt) {
        if (ZielErsetzGesetzt(s_))
            eintragen(3, q, z, zielStand_);
    } else if (QuellErsetzGesetzt(s_)) {
        if (ordnerVollstaendig_)
            eintragen(3, z, q, quellStand_);
        else
            s_.Log.ToLog(QStringLiteral("Zurückkopieren entfällt, Ordner nicht vollständig "
                                        "gelesen: ") +
                         Anfuehrung(z + QStringLiteral(" > ") + q));
    }
}

void TPlanung::ZielDateiVergleichen(const QString& ziel) {
    Stand selbst;
    const platform::Ergebnis<platform::Dateistatus> status =
        platform::eintragsstatus(platform::WinPath::fromWindows(ziel), false);
    if (status.ok())
        selbst = vorhanden(status.value().size, status.value().times.lastWrite);
    zielDateiVergleichen(ziel, selbst);
}

void TPlanung::zielDateiVergleichen(const QString& ziel, const Stand& selbst) {
    const bool zurueck = QuellErgaenzGesetzt(s_);
    const bool waisen = WaisenGesetzt(s_);
    if (!zurueck && !waisen)
        return;
    const QString gegenstueck = job_.SourceBase + u'\\' + ziel.mid(job_.DestiBase.size() + 1);
    if (gegenstueck.size() > kGegenstueckMaxLaenge) {
        // Cut to the limit it would name another file, which is missing, and
        // the backup of a file that exists would be deleted.
        s_.Log.ToLog(QStringLiteral("Gegenstück zu lang, übergangen: ") + Anfuehrung(ziel) +
                     QStringLiteral(" (Länge: ") + QString::number(gegenstueck.size()) +
                     QStringLiteral("; maximal zulässig: ") +
                     QString::number(kGegenstueckMaxLaenge) + QStringLiteral(" Zeichen)"));
        return;
    }
    if (nachsehen(gegenstueck, true).befund != Befund::Fehlt)
        return;
    if (zurueck)
        eintragen(2, ziel, gegenstueck, fehlend());
    if (waisen)
        eintragen(4, ziel, {}, selbst);
}

void TPlanung::AuftragEintragen(int code, const QString& von, const QString& nach) {
    eintragen(code, von, nach, Stand());
}

void TPlanung::eintragen(int code, const QString& von, const QString& nach, const Stand& ziel) {
    if (QuellLoeschGesetzt(s_))
        code |= 4;
    const QString nachZiel = job_.DestiBase.isEmpty() ? QString() : nach;
    if (weiche_ == 2 && code == 4)
        waisen_.append(s_.Auftragsliste.size());
    s_.Auftragsliste.append(AuftragZeile(code, von, nachZiel));
    const bool mitZiel = AuftragHatZiel(code) && !nachZiel.isEmpty();
    if (code != 0 && code != 8)
        s_.IncTZaehler(Zaehler::Erteilt);
    // The state before the first order on a path: execution brings it up to
    // date after each order, for the next one on the same path.
    const QString betroffen = mitZiel ? nachZiel : code == 4 ? von : QString();
    if (ziel.bekannt && !betroffen.isEmpty() && !job_.AuftragsZielstaende.contains(betroffen))
        job_.ZielstandMerken(betroffen, ziel.vorhanden, ziel.groesse, ziel.zeit);
    if (!mitZiel)
        return;
    // A to-path with its recorded state is marked there; only the others
    // need a set of their own (a hash entry less for nearly every file).
    const auto stand = job_.AuftragsZielstaende.find(nachZiel);
    if (stand != job_.AuftragsZielstaende.end())
        stand->auftragsziel = true;
    else
        zielpfade_.insert(nachZiel);
}

bool TPlanung::ZielBereitsBeauftragt(const QString& pfad) const {
    if (zielpfade_.contains(pfad))
        return true;
    const auto stand = job_.AuftragsZielstaende.constFind(pfad);
    return stand != job_.AuftragsZielstaende.cend() && stand->auftragsziel;
}
