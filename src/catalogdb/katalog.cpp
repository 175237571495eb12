#include "catalogdb/katalog.h"

#include "catalogdb/like.h"
#include "core/enginestate.h"
#include "platform/environment.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/germanformat.h"
#include "platform/volumes.h"

#include <QRegularExpression>

namespace {

// Created when missing at every opening, in this order; a catalog of an
// older version gets what it lacks and keeps its rows.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS Files  (Name Text, Größe NUMERIC, Datenträger Text, Ordner Text, "
    "DDatum Text, EDatum Text, ZDatum Text, ADatum Text, Rechner Text, Schlagwörter Text COLLATE "
    "NOCASE, Attribs Text, Hash Text)",
    "CREATE TABLE IF NOT EXISTS ZFiles  (Name Text, Größe NUMERIC, Datenträger Text, Ordner Text, "
    "DDatum Text, EDatum Text, ZDatum Text, ADatum Text, Rechner Text, Schlagwörter Text COLLATE "
    "NOCASE, Attribs Text, Hash Text)",
    "CREATE TABLE IF NOT EXISTS FoundTable  (Name Text, Größe NUMERIC, Datenträger Text, Ordner "
    "Text, DDatum Text, EDatum Text, ZDatum Text, ADatum Text, Rechner Text, Schlagwörter Text "
    "COLLATE NOCASE, Attribs Text, Hash Text)",
    "CREATE TABLE IF NOT EXISTS Disks  (Datenträger Text, Ordner Text, Größe NUMERIC, Belegt "
    "NUMERIC, Frei NUMERIC, Art Text, Aufnahmedatum Text)",
    "CREATE TABLE IF NOT EXISTS ZDisks  (Datenträger Text, Ordner Text, Größe NUMERIC, Belegt "
    "NUMERIC, Frei NUMERIC, Art Text, Aufnahmedatum Text)",
    "CREATE TABLE IF NOT EXISTS DiskHist  (Datenträger Text, Ordner Text, Aufnahmedatum Text, Art "
    "Text, Erfolg Text, Bemerkung Text)",
    "CREATE TABLE IF NOT EXISTS VmList  (Zeile Text)",
    "CREATE TABLE IF NOT EXISTS StatusTable  (Modified Text)",
    "CREATE TABLE IF NOT EXISTS LastSQLTable  (Statement Text)",
    "DROP TABLE IF EXISTS TextTable",
    "DROP TABLE IF EXISTS Found",
    "DROP TABLE IF EXISTS LastSql",
    // Lookups by name, by content and by place would otherwise read every
    // row of a catalog of millions.
    "CREATE INDEX IF NOT EXISTS Files_Name ON Files (Name)",
    "CREATE INDEX IF NOT EXISTS Files_Hash ON Files (Hash)",
    // A backup replaces a copy's row by place and name: with the name in the
    // place index that is one look, not one per row of the folder. It
    // replaces the place index of older catalogs.
    "DROP INDEX IF EXISTS Files_Ort",
    "CREATE INDEX IF NOT EXISTS Files_Platz ON Files (Datenträger, Ordner, Name)",
    "CREATE INDEX IF NOT EXISTS ZFiles_Name ON ZFiles (Name)",
    "CREATE INDEX IF NOT EXISTS ZFiles_Ort ON ZFiles (Datenträger, Ordner)",
};

// "row 3 missing from index Files_Hash" and its kin: the entries of an
// index differ from the rows of its table, and built anew from those rows
// it is right again. Any other finding of the integrity check concerns the
// rows themselves (empty).
QString beschaedigterIndex(const QString& befund) {
    static const QRegularExpression index(
        QStringLiteral("^(?:row \\d+ missing from index|wrong # of entries in index|"
                       "non-unique entry in UNIQUE index) (\\S+)$"));
    const QRegularExpressionMatch m = index.match(befund);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

bool EigenerIndex(const QString& sql) {
    // SQLite keeps the statement without its "IF NOT EXISTS".
    const QLatin1String wennFehlt("CREATE INDEX IF NOT EXISTS ");
    for (const char* anweisung : kSchema) {
        const QString eigene = QString::fromUtf8(anweisung);
        if (eigene.startsWith(wennFehlt) &&
            sql == QStringLiteral("CREATE INDEX ") + eigene.mid(wennFehlt.size()))
            return true;
    }
    return false;
}

QString SqlBezeichner(const QString& name) {
    return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
}

SqlErgebnis<TZeilen> ZeilenLesen(TSqlVerbindung& db, const QString& sql,
                                 const QList<std::pair<QString, QVariant>>& werte) {
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(sql);
    if (!a.ok())
        return a.fehler();
    for (const auto& [name, wert] : werte) {
        const SqlErgebnis<void> b = a.value().binden(name, wert);
        if (!b.ok())
            return b.fehler();
    }
    TZeilen zeilen;
    for (;;) {
        const SqlErgebnis<bool> s = a.value().schritt();
        if (!s.ok())
            return s.fehler();
        if (!s.value())
            return zeilen;
        QVariantList zeile;
        for (int i = 0; i < a.value().spaltenanzahl(); ++i)
            zeile << a.value().wert(i);
        zeilen << zeile;
    }
}

QString Tabellenname(TListe liste) {
    switch (liste) {
    case TListe::Hauptliste:
        return QStringLiteral("Files");
    case TListe::Nebenliste:
        return QStringLiteral("ZFiles");
    case TListe::Funde:
        break;
    }
    return QStringLiteral("FoundTable");
}

TKatalog::TKatalog(TEngineState& state)
    : Rechnername(platform::computerName()), KatalogDateiname(state.Einstellungen.Katalogdatei),
      KatalogDateinameSave(state.Einstellungen.Katalogdatei), state_(state),
      databaseFilename_(DatabaseFilenameErmitteln(state)) {}

platform::WinPath TKatalog::DatabaseFilenameErmitteln(const TEngineState& state) {
    const QString ordner =
        state.Einstellungen.DBFolder.isEmpty() ? state.CatFolderEx : state.Einstellungen.DBFolder;
    return platform::WinPath::fromWindows(ordner + QStringLiteral("\\Database.sqlite"));
}

void TKatalog::SetAbbilden(bool an) {
    abbilden_ = an;
    if (!base_.offen())
        return;
    constexpr qint64 kAbbildHoechstens = qint64(1) << 30;
    // Without the map the file is read as before: nothing to report.
    base_.abbilden(an && platform::onLocalFixedDisk(base_.datei()) ? kAbbildHoechstens : 0);
}

SqlErgebnis<void> TKatalog::CreateConnection() {
    return CreateConnection(databaseFilename_);
}

SqlErgebnis<void> TKatalog::CreateConnection(const platform::WinPath& datei) {
    Schliessen();
    SqlErgebnis<void> e = base_.oeffnen(datei);
    if (e.ok() && abbilden_)
        SetAbbilden(true);
    // Looked at before anything is written to it.
    if (e.ok() && DurchgangOffen()) {
        const platform::Ergebnis<platform::FileIdentity> id = platform::fileIdentity(datei);
        const std::pair<quint64, quint64> welche{id.value().device, id.value().inode};
        if (!id.ok() || geprueft_ != welche)
            e = nachAbbruchPruefen();
        if (e.ok() && id.ok())
            geprueft_ = welche;
    }
    if (e.ok())
        e = schemaAnlegen();
    if (e.ok())
        e = base_.rohfunktionRegistrieren(QStringLiteral("like"), 2, LikeRoh);
    if (e.ok())
        e = base_.rohfunktionRegistrieren(QStringLiteral("like"), 3, LikeRoh);
    if (!e.ok()) {
        state_.Log.ToLog(QStringLiteral("Katalog ") + datei.windows() +
                         QStringLiteral(" nicht geöffnet: ") + e.message());
        base_.schliessen();
        return e;
    }
    GetModified();
    state_.Log.ToLog(QStringLiteral("SQLite Client Library Version: ") +
                     TSqlVerbindung::bibliotheksversion());
    return {};
}

SqlErgebnis<void> TKatalog::schemaAnlegen() {
    // All or nothing: a catalog of an older version is never left half changed.
    TSqlTransaktion t(base_);
    if (!t.beginn().ok())
        return t.beginn();
    for (const char* anweisung : kSchema) {
        const SqlErgebnis<void> e = base_.ausfuehren(QString::fromUtf8(anweisung));
        if (!e.ok())
            return e;
    }
    const SqlErgebnis<bool> markeDa = base_.liefertZeile(
        QStringLiteral("SELECT 1 FROM pragma_table_info('StatusTable') WHERE name = 'Durchgang'"),
        {});
    if (!markeDa.ok())
        return markeDa.fehler();
    if (!markeDa.value()) {
        const SqlErgebnis<void> e =
            base_.ausfuehren(QStringLiteral("ALTER TABLE StatusTable ADD COLUMN Durchgang Text"));
        if (!e.ok())
            return e;
    }
    return t.bestaetigen();
}

SqlErgebnis<void> TKatalog::nachAbbruchPruefen() {
    const QString datei = base_.datei().windows();
    state_.Log.ToLog(QStringLiteral("Katalog ") + datei +
                     QStringLiteral(": der letzte Durchgang wurde nicht beendet; die Datei wird "
                                    "geprüft"));
    // At most one round of rebuilding: what it leaves is no index's fault.
    for (int runde = 0;; ++runde) {
        const SqlErgebnis<TZeilen> z = ZeilenLesen(base_, QStringLiteral("PRAGMA integrity_check"));
        QStringList befunde;
        for (const QVariantList& zeile : z.value())
            befunde << zeile.value(0).toString().simplified();
        if (z.ok() && befunde == QStringList{QStringLiteral("ok")})
            return {};
        QStringList indizes;
        for (const QString& befund : std::as_const(befunde))
            indizes << beschaedigterIndex(befund);
        indizes.removeDuplicates();
        if (!z.ok() || runde > 0 || indizes.contains(QString()))
            return SqlFehler{z.code(), QStringLiteral("Die Datenbank ist beschädigt und bleibt "
                                                      "unverändert: ") +
                                           (z.ok() ? befunde.value(0) : z.message())};
        for (const QString& index : std::as_const(indizes)) {
            const SqlErgebnis<void> e =
                base_.ausfuehren(QStringLiteral("REINDEX ") + SqlBezeichner(index));
            if (!e.ok())
                return e;
            state_.Log.ToLog(QStringLiteral("Katalog ") + datei + QStringLiteral(": Index ") +
                             index + QStringLiteral(" war beschädigt und wurde neu aufgebaut"));
        }
    }
}

void TKatalog::Schliessen() {
    base_.schliessen();
}

void TKatalog::setModifiedFlag(bool modified) {
    if (modified == modifiedFlag_)
        return;
    modifiedFlag_ = modified;
    PutModified();
}

bool TKatalog::GetModified() {
    const SqlErgebnis<TZeilen> z =
        ZeilenLesen(base_, QStringLiteral("SELECT Modified FROM StatusTable"));
    modifiedFlag_ = z.ok() && !z.value().isEmpty() &&
                    z.value().first().value(0).toString() == QLatin1String("an");
    return modifiedFlag_;
}

SqlErgebnis<void> TKatalog::statusSchreiben(const QString& sql,
                                            const QList<std::pair<QString, QVariant>>& werte) {
    TSqlTransaktion t(base_);
    if (!t.beginn().ok())
        return t.beginn();
    const SqlErgebnis<bool> da =
        base_.liefertZeile(QStringLiteral("SELECT * FROM StatusTable"), {});
    if (!da.ok())
        return da.fehler();
    if (!da.value()) {
        // The column named: the table may have the mark's column as well.
        const SqlErgebnis<void> e =
            base_.ausfuehren(QStringLiteral("INSERT INTO StatusTable (Modified) VALUES ('init')"));
        if (!e.ok())
            return e;
    }
    const SqlErgebnis<void> e = base_.ausfuehren(sql, werte);
    if (!e.ok())
        return e;
    return t.bestaetigen();
}

bool TKatalog::DurchgangOffen() {
    // A catalog of an older version has no such column, and no mark.
    const SqlErgebnis<bool> z = base_.liefertZeile(
        QStringLiteral("SELECT 1 FROM StatusTable WHERE Durchgang IS NOT NULL"), {});
    return z.ok() && z.value();
}

SqlErgebnis<void> TKatalog::setDurchgangOffen(bool offen) {
    if (!offen)
        return statusSchreiben(QStringLiteral("UPDATE StatusTable SET Durchgang = NULL"));
    return statusSchreiben(QStringLiteral("UPDATE StatusTable SET Durchgang = :Seit"),
                           {{QStringLiteral("Seit"), DateTimeToIso(QDateTime::currentDateTime())}});
}

SqlErgebnis<void> TKatalog::PutModified() {
    const SqlErgebnis<void> e =
        statusSchreiben(modifiedFlag_ ? QStringLiteral("UPDATE StatusTable SET Modified = 'an'")
                                      : QStringLiteral("UPDATE StatusTable SET Modified = 'aus'"));
    if (!e.ok())
        state_.Log.ToLog(QStringLiteral("Exception \"") + e.message() +
                         QStringLiteral("\" in PutModified"));
    return e;
}

bool TKatalog::TableIsEmpty(const QString& tabelle) {
    SqlErgebnis<TSqlAnweisung> a =
        base_.vorbereiten(QStringLiteral("SELECT * FROM ") + tabelle + QStringLiteral(" LIMIT 1"));
    const SqlErgebnis<bool> s = a.ok() ? a.value().schritt() : SqlErgebnis<bool>(a.fehler());
    if (!s.ok()) {
        state_.Log.ToLog(QStringLiteral("Exception in TableIsEmpty with argument ") + tabelle);
        return false;
    }
    return !s.value();
}

SqlErgebnis<void> TKatalog::ZExecute(const QString& sql) {
    state_.Log.ToLogN(6, QStringLiteral("ZExecute: Ausführung von \"") + sql + u'"');
    return base_.ausfuehren(sql);
}

SqlErgebnis<TZeilen> TKatalog::TExecute(const QString& sql) {
    state_.Log.ToLogN(4, QStringLiteral("TExecute: Ausführung von ") + sql);
    return ZeilenLesen(base_, sql);
}

qint64 TKatalog::AnzahlDatensaetzeErmitteln() {
    const SqlErgebnis<TZeilen> z =
        ZeilenLesen(base_, QStringLiteral("SELECT COUNT (Name) FROM Files"));
    if (!z.ok()) {
        state_.Log.ToLog(QStringLiteral("Exception in AnzahldatensätzeErmitteln: \"") +
                         z.message() + u'"');
        AnzahlDatensaetze = 0;
    } else {
        AnzahlDatensaetze = z.value().value(0).value(0).toLongLong();
    }
    return AnzahlDatensaetze;
}

SqlErgebnis<void> TKatalog::DateizeileSchreiben(TListe liste, const TDateizeile& zeile) {
    return base_.ausfuehren(DateizeileEinfuegenSql(Tabellenname(liste)), Speicherform(zeile));
}

SqlErgebnis<bool> TKatalog::DateiBekannt(TListe liste, const QString& ordner, const QString& name) {
    SqlErgebnis<TSqlAnweisung> a =
        base_.vorbereiten(QStringLiteral("SELECT 1 FROM ") + Tabellenname(liste) +
                          QStringLiteral(" WHERE Name = :Name AND Ordner = :Ordner LIMIT 1"));
    if (!a.ok())
        return a.fehler();
    SqlErgebnis<void> b = a.value().binden(QStringLiteral("Name"), Eingerahmt(name));
    if (b.ok())
        b = a.value().binden(QStringLiteral("Ordner"), OrdnerSpeicherform(ordner));
    if (!b.ok())
        return b.fehler();
    return a.value().schritt();
}

QString TKatalog::KatalogDatumErmitteln() const {
    const QString kandidaten[] = {KatalogDateiname,
                                  state_.CatFolderEx + QStringLiteral("\\Database.sqlite")};
    for (const QString& datei : kandidaten) {
        const platform::Ergebnis<platform::FileTimes> zeiten =
            platform::getFileTimes(platform::WinPath::fromWindows(datei));
        if (zeiten.ok())
            return platform::formatDateTimeC(zeiten.value().lastWrite.toLocalTime());
    }
    return QStringLiteral("---");
}

bool TKatalog::ItsShowtime() {
    if (showtime_.isValid() && showtime_.elapsed() <= 500)
        return false;
    showtime_.start();
    return true;
}
