#include "catalog/kataloganbindung.h"

#include "core/enginestate.h"
#include "files/dateihilfen.h"
#include "platform/fileattributes.h"

namespace {

constexpr qint64 kBestaetigungsabstandMs = 1000;

QString ordnerVon(const QString& pfad) {
    return pfad.left(pfad.lastIndexOf(u'\\') + 1);
}

QString nameVon(const QString& pfad) {
    return pfad.mid(pfad.lastIndexOf(u'\\') + 1);
}

// Runs one statement with its values bound by name.
SqlErgebnis<void> mitWerten(TSqlVerbindung& db, const QString& sql,
                            const QList<std::pair<QString, QVariant>>& werte) {
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(sql);
    if (!a.ok())
        return a.fehler();
    for (const auto& [name, wert] : werte) {
        const SqlErgebnis<void> b = a.value().binden(name, wert);
        if (!b.ok())
            return b;
    }
    return a.value().ausfuehren();
}

SqlErgebnis<void> zeileEntfernen(TSqlVerbindung& db, const QString& pfad,
                                 const QString& datentraeger) {
    return mitWerten(db,
                     QStringLiteral("DELETE FROM Files WHERE Name = :Name AND Datenträger = "
                                    ":Datentraeger AND Ordner = :Ordner"),
                     {{QStringLiteral("Name"), Eingerahmt(nameVon(pfad))},
                      {QStringLiteral("Datentraeger"), Eingerahmt(datentraeger)},
                      {QStringLiteral("Ordner"), OrdnerSpeicherform(ordnerVon(pfad))}});
}

} // namespace

TKatalogAnbindung::TKatalogAnbindung(TEngineState& state, TKatalog& katalog)
    : state_(state), katalog_(katalog) {}

TKatalogAnbindung::~TKatalogAnbindung() {
    Bestaetigen();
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
    jobZeitstempel_ = zeitstempel;
}

void TKatalogAnbindung::JobEndet() {
    Bestaetigen();
    jobZeitstempel_ = QDateTime();
}

void TKatalogAnbindung::ProcessFile(const QString& pfad, const QDateTime& aufnahme,
                                    const QString& datentraeger) {
    state_.Log.EnteringN(5, QStringLiteral("ProcessFile"));
    const platform::Ergebnis<platform::Dateistatus> status =
        platform::eintragsstatus(platform::WinPath::fromWindows(pfad));
    if (status.ok() && !status.value().isFolder && katalog_.Base().offen()) {
        TDateizeile zeile;
        zeile.Name = nameVon(pfad);
        zeile.Ordner = ordnerVon(pfad);
        zeile.Datentraeger =
            datentraeger.isEmpty() ? VolumeNameFunction(state_, pfad) : datentraeger;
        zeile.Groesse = status.value().size;
        zeile.DDatum = status.value().times.lastWrite.toLocalTime();
        zeile.EDatum = status.value().times.creation.toLocalTime();
        zeile.ZDatum = status.value().times.lastAccess.toLocalTime();
        zeile.ADatum = aufnahme;
        zeile.Rechner = state_.Maschinenname;
        zeile.Attribs = status.value().attributes;
        const SqlErgebnis<bool> vertreten = [&]() -> SqlErgebnis<bool> {
            if (!state_.Einstellungen.CheckDBOption)
                return true;
            SqlErgebnis<TSqlAnweisung> a = katalog_.Base().vorbereiten(
                QStringLiteral("SELECT 1 FROM Files WHERE Datenträger = :Datentraeger LIMIT 1"));
            if (!a.ok())
                return a.fehler();
            const SqlErgebnis<void> b =
                a.value().binden(QStringLiteral("Datentraeger"), Eingerahmt(zeile.Datentraeger));
            if (!b.ok())
                return b.fehler();
            return a.value().schritt();
        }();
        if (!vertreten.ok()) {
            fehler(QStringLiteral("ProcessFiles"), vertreten.message());
        } else if (!vertreten.value()) {
            state_.Log.ToLog(QStringLiteral("Datenträger ") + zeile.Datentraeger +
                             QStringLiteral(" nicht im Katalog vertreten. Datei ") + zeile.Name +
                             QStringLiteral(" wird deswegen nicht in DB übernommen"));
        } else if (schreibbereit()) {
            // One row per file and place: a later copy replaces the earlier.
            SqlErgebnis<void> e = zeileEntfernen(katalog_.Base(), pfad, zeile.Datentraeger);
            if (e.ok())
                e = katalog_.DateizeileSchreiben(TListe::Hauptliste, zeile);
            if (!e.ok())
                fehler(QStringLiteral("ProcessFiles"), e.message());
            nachSchreiben();
        }
    }
    state_.Log.LeavingN(5, QStringLiteral("ProcessFile"));
}

void TKatalogAnbindung::ProcessFileEx(const QString& pfad, const QString& datentraeger) {
    if (!katalog_.Base().offen() || !schreibbereit())
        return;
    const SqlErgebnis<void> e =
        zeileEntfernen(katalog_.Base(), pfad,
                       datentraeger.isEmpty() ? VolumeNameFunction(state_, pfad) : datentraeger);
    if (!e.ok())
        fehler(QStringLiteral("ProcessFiles"), e.message());
    nachSchreiben();
}

void TKatalogAnbindung::OrdnerGetilgt(const QString& ordner, bool istDelete) {
    if (!katalog_.Base().offen() || !schreibbereit())
        return;
    QString o = ordner;
    while (o.endsWith(u'\\'))
        o.chop(1);
    // A literal prefix ending in a backslash: the folder and what lies below
    // it, never a sibling that only starts with the same letters.
    const QString dateiPraefix = OrdnerSpeicherform(o).chopped(1);
    const QString datentraeger = Eingerahmt(VolumeNameFunction(state_, o));
    SqlErgebnis<void> e =
        mitWerten(katalog_.Base(),
                  QStringLiteral("DELETE FROM Files WHERE Datenträger = :Datentraeger AND "
                                 "substr(Ordner, 1, length(:Praefix)) = :Praefix"),
                  {{QStringLiteral("Datentraeger"), datentraeger},
                   {QStringLiteral("Praefix"), dateiPraefix}});
    if (e.ok() && !istDelete) {
        // Disks keeps its folder with one leading blank, with or without the
        // trailing backslash.
        const QString diskOrdner = dateiPraefix.chopped(1);
        e = mitWerten(katalog_.Base(),
                      QStringLiteral("DELETE FROM Disks WHERE Datenträger = :Datentraeger AND "
                                     "(trim(Ordner) = trim(:Ordner) OR substr(Ordner, 1, "
                                     "length(:Praefix)) = :Praefix)"),
                      {{QStringLiteral("Datentraeger"), datentraeger},
                       {QStringLiteral("Ordner"), diskOrdner},
                       {QStringLiteral("Praefix"), dateiPraefix}});
    }
    if (!e.ok())
        fehler(QStringLiteral("OrdnerTilgen"), e.message());
    nachSchreiben();
}

void TKatalogAnbindung::Bestaetigen() {
    if (!transaktion_)
        return;
    const SqlErgebnis<void> e = transaktion_->bestaetigen();
    transaktion_.reset();
    if (!e.ok())
        fehler(QStringLiteral("Bestaetigen"), e.message());
}

bool TKatalogAnbindung::schreibbereit() {
    if (transaktion_)
        return true;
    // The modified state is kept in its own short transaction, before the
    // rows it speaks of.
    katalog_.setModifiedFlag(true);
    transaktion_ = std::make_unique<TSqlTransaktion>(katalog_.Base());
    if (!transaktion_->beginn().ok()) {
        fehler(QStringLiteral("BEGIN"), transaktion_->beginn().message());
        transaktion_.reset();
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
