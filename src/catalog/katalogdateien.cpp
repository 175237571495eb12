#include "catalog/katalogdateien.h"

#include "catalog/dateiexistenz.h"
#include "core/enginestate.h"
#include "platform/attributebits.h"
#include "platform/dialogport.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/volumes.h"

#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

using Answer = platform::DialogPort::Answer;

const char kEintrag[] = "Database.sqlite";
// A read-only target has had its own warning.
constexpr int kSchreibgeschuetzt = -1;

SqlFehler fehler(const QString& meldung) {
    return SqlFehler{0, meldung};
}

bool gepackt(const QString& name) {
    return name.endsWith(QLatin1String(".shzip"), Qt::CaseInsensitive);
}

QString ordnerVon(const QString& windowsPfad) {
    return windowsPfad.left(windowsPfad.lastIndexOf(u'\\'));
}

// Files of the catalog's own making beside the working file; they never
// carry a name a user would give a catalog.
platform::WinPath nebendatei(TKatalog& katalog, const char* endung) {
    return platform::WinPath::fromWindows(katalog.DatabaseFilename().windows() +
                                          QLatin1String(endung));
}

bool existiert(const platform::WinPath& datei) {
    if (!datei.isValid())
        return false;
    const platform::Ergebnis<platform::PathState> zustand = platform::pathState(datei);
    return zustand.ok() && zustand.value() == platform::PathState::Exists;
}

void wegraeumen(const platform::WinPath& datei) {
    if (existiert(datei))
        platform::deleteFile(datei);
}

// Status line, controls and the end of the program stay as the user expects
// them for as long as a catalog file is being written or read.
class TBeschaeftigt {
public:
    TBeschaeftigt(TEngineState& state, const QString& status) : state_(state) {
        state_.setStatuszeile(status);
        state_.setSteuerelementeAktiv(false);
        state_.BeendbarFlag = false;
    }
    ~TBeschaeftigt() {
        state_.BeendbarFlag = true;
        state_.setSteuerelementeAktiv(true);
        state_.setStatuszeile(QStringLiteral("Bereit"));
    }
    TBeschaeftigt(const TBeschaeftigt&) = delete;
    TBeschaeftigt& operator=(const TBeschaeftigt&) = delete;

private:
    TEngineState& state_;
};

struct ZipSchliesser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipArchiv = std::unique_ptr<zip_t, ZipSchliesser>;
struct ZipDateiSchliesser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

QString zipMeldung(zip_error_t* e) {
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

QString zipMeldung(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = zipMeldung(&e);
    zip_error_fini(&e);
    return text;
}

void fortschritt(zip_t*, double wert, void* daten) {
    TKatalog& katalog = *static_cast<TKatalog*>(daten);
    if (katalog.ItsShowtime())
        katalog.State().setStatuszeile(QString::number(int(wert * 100)) + u'%');
}

QStringList namenLesen(TSqlVerbindung& db, const QString& sql, SqlFehler* f) {
    QStringList namen;
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(sql);
    if (!a.ok()) {
        *f = a.fehler();
        return namen;
    }
    for (;;) {
        const SqlErgebnis<bool> s = a.value().schritt();
        if (!s.ok()) {
            *f = s.fehler();
            return namen;
        }
        if (!s.value())
            return namen;
        namen << a.value().text(0);
    }
}

// A column of sqlite_master for the tables of a schema, SQLite's own left
// out, in the order they were made.
QStringList tabellenLesen(TSqlVerbindung& db, const char* schema, const char* spalte,
                          SqlFehler* f) {
    return namenLesen(db,
                      QStringLiteral("SELECT %1 FROM %2.sqlite_master WHERE type = 'table' AND "
                                     "substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid")
                          .arg(QLatin1String(spalte), QLatin1String(schema)),
                      f);
}

// The saved catalog holds the tables only: the indexes double its size and
// are built again when it is loaded. A new file gets the working file's
// tables, as they were created, and their rows; copying the whole file and
// dropping the indexes from the copy wrote it twice over.
SqlErgebnis<void> ohneIndizesKopieren(const platform::WinPath& arbeitsdatei,
                                      const platform::WinPath& kopie) {
    wegraeumen(kopie);
    TSqlVerbindung db;
    SqlErgebnis<void> e = db.oeffnen(kopie);
    // A scratch copy: a crash costs nothing but the copy, which the next
    // save makes again, so its writes need neither a journal on disk nor
    // disk syncs. (The connection's defensive mode refuses journal_mode OFF.)
    if (e.ok())
        e = db.ausfuehren(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    if (e.ok())
        e = db.ausfuehren(QStringLiteral("PRAGMA synchronous = OFF"));
    // The host path byte for byte, whatever its names hold.
    if (e.ok())
        e = db.ausfuehren(QStringLiteral("ATTACH DATABASE :datei AS arbeit"),
                          {{QStringLiteral("datei"), arbeitsdatei.host()}});
    if (!e.ok())
        return e;
    // The header's settings as the working file has them.
    for (const char* einstellung : {"page_size", "auto_vacuum", "user_version", "application_id"}) {
        const QString name = QString::fromLatin1(einstellung);
        const SqlErgebnis<qint64> wert = db.zahlLesen(QStringLiteral("PRAGMA arbeit.") + name);
        if (!wert.ok())
            return wert.fehler();
        e = db.ausfuehren(QStringLiteral("PRAGMA main.") + name + QStringLiteral(" = ") +
                          QString::number(wert.value()));
        if (!e.ok())
            return e;
    }
    SqlFehler f;
    const QStringList tabellen = tabellenLesen(db, "arbeit", "name", &f);
    const QStringList anweisungen = tabellenLesen(db, "arbeit", "sql", &f);
    // Views and triggers after the rows, so no trigger runs for them.
    const QStringList spaeter = namenLesen(
        db,
        QStringLiteral("SELECT sql FROM arbeit.sqlite_master WHERE type IN ('view', 'trigger') "
                       "AND sql IS NOT NULL ORDER BY type = 'trigger', rowid"),
        &f);
    if (f.code != 0)
        return f;
    TSqlTransaktion t(db);
    if (!t.beginn().ok())
        return t.beginn();
    for (qsizetype i = 0; i < tabellen.size(); ++i) {
        e = db.ausfuehren(anweisungen.at(i));
        if (e.ok())
            e = db.ausfuehren(QStringLiteral("INSERT INTO main.") + SqlBezeichner(tabellen.at(i)) +
                              QStringLiteral(" SELECT * FROM arbeit.") +
                              SqlBezeichner(tabellen.at(i)));
        if (!e.ok())
            return e;
    }
    // Counters of AUTOINCREMENT tables, made with those tables.
    const SqlErgebnis<bool> zaehler = db.liefertZeile(
        QStringLiteral("SELECT 1 FROM arbeit.sqlite_master WHERE name = 'sqlite_sequence'"), {});
    if (!zaehler.ok())
        return zaehler.fehler();
    if (zaehler.value()) {
        e = db.ausfuehren(QStringLiteral(
            "INSERT INTO main.sqlite_sequence SELECT * FROM arbeit.sqlite_sequence"));
        if (!e.ok())
            return e;
    }
    for (const QString& sql : spaeter) {
        e = db.ausfuehren(sql);
        if (!e.ok())
            return e;
    }
    e = t.bestaetigen();
    if (e.ok())
        e = db.ausfuehren(QStringLiteral("DETACH DATABASE arbeit"));
    return e;
}

SqlErgebnis<void> packen(TKatalog& katalog, const platform::WinPath& quelle,
                         const platform::WinPath& archiv) {
    int code = 0;
    ZipArchiv z(zip_open(archiv.host().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!z)
        return fehler(zipMeldung(code));
    zip_source_t* src = zip_source_file(z.get(), quelle.host().constData(), 0, -1);
    if (src == nullptr)
        return fehler(zipMeldung(zip_get_error(z.get())));
    const zip_int64_t index = zip_file_add(z.get(), kEintrag, src, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(src);
        return fehler(zipMeldung(zip_get_error(z.get())));
    }
    // Level 6, not the library's default 9: 9 takes more than twice as long
    // and makes a catalog only a few per cent smaller.
    if (zip_set_file_compression(z.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 6) != 0)
        return fehler(zipMeldung(zip_get_error(z.get())));
    zip_register_progress_callback_with_state(z.get(), 0.01, fortschritt, nullptr, &katalog);
    if (zip_close(z.get()) != 0)
        return fehler(zipMeldung(zip_get_error(z.get())));
    z.release();
    return {};
}

// Only the entry "Database.sqlite" is read, and into a name of our own: an
// entry is never written to a path it names itself.
SqlErgebnis<void> entpacken(TKatalog& katalog, const platform::WinPath& archiv,
                            const platform::WinPath& ziel) {
    TLog& log = katalog.State().Log;
    int code = 0;
    ZipArchiv z(zip_open(archiv.host().constData(), ZIP_RDONLY, &code));
    if (!z)
        return fehler(QStringLiteral("Keine lesbare ZIP-Datei: ") + zipMeldung(code));
    zip_int64_t gefunden = -1;
    const zip_int64_t anzahl = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < anzahl; ++i) {
        const char* name = zip_get_name(z.get(), zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (name != nullptr && std::strcmp(name, kEintrag) == 0 && gefunden < 0)
            gefunden = i;
        else
            log.ToLog(QStringLiteral("Eintrag \"") +
                      QString::fromUtf8(name != nullptr ? name : "") +
                      QStringLiteral("\" im Katalog ") + archiv.windows() +
                      QStringLiteral(" übergangen"));
    }
    if (gefunden < 0)
        return fehler(QStringLiteral("Die Datei enthält keinen Eintrag \"Database.sqlite\"."));
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), zip_uint64_t(gefunden), 0, &st) != 0 ||
        (st.valid & ZIP_STAT_SIZE) == 0)
        return fehler(zipMeldung(zip_get_error(z.get())));
    qint64 frei = 0;
    qint64 gesamt = 0;
    if (platform::getDiskFreeSpace(ordnerVon(ziel.windows()), &frei, &gesamt) &&
        zip_uint64_t(frei) < st.size)
        return fehler(QStringLiteral("Zu wenig freier Platz für den entpackten Katalog (%1 Bytes).")
                          .arg(st.size));
    std::unique_ptr<zip_file_t, ZipDateiSchliesser> eintrag(
        zip_fopen_index(z.get(), zip_uint64_t(gefunden), 0));
    if (!eintrag)
        return fehler(zipMeldung(zip_get_error(z.get())));
    const int fd = ::open(ziel.host().constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return fehler(QString::fromLocal8Bit(std::strerror(errno)));
    QString problem;
    zip_uint64_t gelesen = 0;
    char puffer[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(eintrag.get(), puffer, sizeof puffer);
        if (n < 0) {
            problem = zipMeldung(zip_file_get_error(eintrag.get()));
            break;
        }
        if (n == 0)
            break;
        gelesen += zip_uint64_t(n);
        for (zip_int64_t geschrieben = 0; geschrieben < n && problem.isEmpty();) {
            const ssize_t w = ::write(fd, puffer + geschrieben, size_t(n - geschrieben));
            if (w < 0 && errno != EINTR)
                problem = QString::fromLocal8Bit(std::strerror(errno));
            else if (w > 0)
                geschrieben += w;
        }
        if (!problem.isEmpty())
            break;
        if (katalog.ItsShowtime())
            katalog.State().setStatuszeile(QString::number(gelesen));
    }
    if (problem.isEmpty() && gelesen != st.size)
        problem = QStringLiteral("Der Eintrag \"Database.sqlite\" ist unvollständig.");
    if (problem.isEmpty() && ::fsync(fd) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    if (::close(fd) != 0 && problem.isEmpty())
        problem = QString::fromLocal8Bit(std::strerror(errno));
    if (!problem.isEmpty())
        return fehler(problem);
    return {};
}

// A catalog is a database that passes the quick check and has the file list.
SqlErgebnis<void> katalogPruefen(const platform::WinPath& datei) {
    TSqlVerbindung db;
    SqlErgebnis<void> e = db.oeffnen(datei);
    if (!e.ok())
        return e;
    SqlFehler f;
    const QStringList pruefung = namenLesen(db, QStringLiteral("PRAGMA quick_check"), &f);
    if (f.code != 0)
        return f;
    if (pruefung.value(0) != QLatin1String("ok"))
        return fehler(QStringLiteral("Die Datenbank ist beschädigt: ") + pruefung.value(0));
    const QStringList files = namenLesen(
        db,
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'Files'"),
        &f);
    if (f.code != 0)
        return f;
    if (files.isEmpty())
        return fehler(QStringLiteral("Die Datei ist kein Sicherhof-Katalog."));
    return {};
}

// A loaded catalog keeps its tables, every row of them, and the indexes the
// catalog makes itself. Views, triggers and other indexes are another
// program's doing and would run code of their own, a trigger on Files on
// every row a backup writes: they go before the file becomes the working
// file, each named in the log.
SqlErgebnis<void> nurTabellenBehalten(TLog& log, const platform::WinPath& datei,
                                      const QString& name) {
    TSqlVerbindung db;
    SqlErgebnis<void> e = db.oeffnen(datei);
    if (!e.ok())
        return e;
    struct TObjekt {
        QString anweisung; // DROP ...
        QString text;      // for the log
    };
    const SqlErgebnis<TZeilen> objekte = ZeilenLesen(
        db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', "
                           "'view', 'index') AND sql IS NOT NULL ORDER BY type = 'index', rowid"));
    if (!objekte.ok())
        return objekte.fehler();
    QList<TObjekt> fremde;
    for (const QVariantList& zeile : objekte.value()) {
        const QString art = zeile.value(0).toString();
        if (art == QLatin1String("index") && EigenerIndex(zeile.value(2).toString()))
            continue;
        const QString objekt = zeile.value(1).toString();
        const QString wort = art == QLatin1String("view")      ? QStringLiteral("Sicht")
                             : art == QLatin1String("trigger") ? QStringLiteral("Trigger")
                                                               : QStringLiteral("Index");
        fremde << TObjekt{QStringLiteral("DROP ") + art.toUpper() + QStringLiteral(" IF EXISTS ") +
                              SqlBezeichner(objekt),
                          wort + QStringLiteral(" \"") + objekt + u'"'};
    }
    if (fremde.isEmpty())
        return {};
    TSqlTransaktion t(db);
    if (!t.beginn().ok())
        return t.beginn();
    for (const TObjekt& o : std::as_const(fremde)) {
        e = db.ausfuehren(o.anweisung);
        if (!e.ok())
            return e;
    }
    e = t.bestaetigen();
    if (!e.ok())
        return e;
    for (const TObjekt& o : std::as_const(fremde))
        log.ToLog(QStringLiteral("Laden von ") + name + QStringLiteral(": ") + o.text +
                  QStringLiteral(" entfernt"));
    return {};
}

// Both names lead to one file (a link, another spelling of the folder).
bool dieselbeDatei(const platform::WinPath& a, const platform::WinPath& b) {
    const platform::Ergebnis<platform::FileIdentity> x = platform::fileIdentity(a);
    const platform::Ergebnis<platform::FileIdentity> y = platform::fileIdentity(b);
    return x.ok() && y.ok() && x.value().device == y.value().device &&
           x.value().inode == y.value().inode;
}

bool umbenennen(const platform::WinPath& von, const platform::WinPath& nach) {
    return std::rename(von.host().constData(), nach.host().constData()) == 0;
}

// Save the current catalog under its own name before another one takes the
// working file; false stops the command that asked.
bool vorherSpeichern(TKatalog& katalog) {
    if (!katalog.ModifiedFlag() || katalog.KatalogDateiname.isEmpty())
        return true;
    return KatalogSpeichern(katalog, katalog.KatalogDateiname, false, true).ok();
}

// Asked in the catalog's words after a save dialog that was told not to
// ask itself: the user answers once.
bool ersetzenErlaubt(TKatalog& katalog, const QString& name) {
    if (!FileExistsEx(katalog, name))
        return true;
    return platform::dialogPort().yesNo(
               QStringLiteral("Sicherhof"),
               QStringLiteral("Katalog existiert bereits.\r\nDiesen Katalog ersetzen?"),
               Answer::No) == Answer::Yes;
}

QString dialogStart(TKatalog& katalog, const QString& name) {
    return katalog.State().CatFolderEx + u'\\' + name.mid(name.lastIndexOf(u'\\') + 1);
}

} // namespace

QString KatalogAnzeigename(const QString& katalogdatei) {
    const QString datei = katalogdatei.mid(katalogdatei.lastIndexOf(u'\\') + 1);
    const qsizetype punkt = datei.lastIndexOf(u'.');
    return punkt > 0 ? datei.left(punkt) : datei;
}

SqlErgebnis<void> SaveBase(TKatalog& katalog, const QString& ziel) {
    TLog& log = katalog.State().Log;
    const platform::WinPath zielPfad = platform::WinPath::fromWindows(ziel);
    if (!zielPfad.isValid())
        return fehler(QStringLiteral("Ungültiger Dateiname \"") + ziel + u'"');
    const platform::Ergebnis<quint32> attribute = platform::getFileAttributes(zielPfad);
    if (attribute.ok() && (attribute.value() & platform::FILE_ATTRIBUTE_READONLY) != 0) {
        katalog.State().Log.ShowMessageEx(
            QStringLiteral("Warnung"),
            QStringLiteral("Die Datei \r\n\r\n\"") + ziel + u'"' + QStringLiteral("\r\n\r\n") +
                QStringLiteral("ist schreibgeschützt. ") +
                QStringLiteral("Deswegen kann der aktuelle") + QStringLiteral("\r\n") +
                QStringLiteral("Katalog nicht in diese Datei abgespeichert werden.") +
                QStringLiteral("\r\n\r\n") +
                QStringLiteral("Speichern Sie ihn unter einem anderen Namen ab."));
        log.ToLog(QStringLiteral("Abspeichern von \"") + ziel +
                  QStringLiteral("\" wegen R/O-Attribut gescheitert"));
        return SqlFehler{kSchreibgeschuetzt, QStringLiteral("Die Datei ist schreibgeschützt.")};
    }
    if (dieselbeDatei(zielPfad, katalog.DatabaseFilename()))
        return fehler(QStringLiteral("Die Datei ist die Arbeitsdatei des Katalogs."));
    const platform::WinPath kopie = nebendatei(katalog, ".speichern");
    const platform::WinPath archiv = nebendatei(katalog, ".zip");
    const auto ablauf = [&]() -> SqlErgebnis<void> {
        SqlErgebnis<void> e = ohneIndizesKopieren(katalog.DatabaseFilename(), kopie);
        if (!e.ok())
            return e;
        if (gepackt(ziel)) {
            e = packen(katalog, kopie, archiv);
            if (!e.ok())
                return e;
        }
        // The platform's copy takes the target's name only once the file is
        // complete and on disk; until then the old file stays.
        const platform::Ergebnis<void> s =
            platform::copyFile(gepackt(ziel) ? archiv : kopie, zielPfad, false, true);
        if (!s.ok())
            return fehler(s.message());
        return {};
    };
    const SqlErgebnis<void> e = ablauf();
    wegraeumen(kopie);
    wegraeumen(archiv);
    if (!e.ok())
        log.ToLog(QStringLiteral("Abspeichern von \"") + ziel + QStringLiteral("\" gescheitert: ") +
                  e.message());
    return e;
}

SqlErgebnis<void> KatalogSpeichern(TKatalog& katalog, const QString& name, bool changeName,
                                   bool resetModified) {
    TEngineState& state = katalog.State();
    state.Log.ToLog(QStringLiteral("Abspeichern von ") + name);
    const TBeschaeftigt beschaeftigt(state, QStringLiteral("Bitte warten"));
    katalog.AnzahlDatensaetzeErmitteln();
    const platform::Ergebnis<qint64> vorher = platform::fileSize(katalog.DatabaseFilename());
    if (katalog.Base().inTransaktion())
        katalog.Base().ausfuehren(QStringLiteral("COMMIT"));
    if (katalog.Base().ausfuehren(QStringLiteral("VACUUM")).ok()) {
        const platform::Ergebnis<qint64> nachher = platform::fileSize(katalog.DatabaseFilename());
        state.Log.ToLog(QStringLiteral("Vacuum-Gewinn: ") +
                        QString::number(vorher.value() - nachher.value()));
    } else {
        state.Log.ToLog(
            QStringLiteral("Konnte Anweisung \"VACUUM\" in \"KatalogSpeichern\" nicht ausführen"));
    }
    const SqlErgebnis<void> e = SaveBase(katalog, name);
    if (!e.ok()) {
        if (e.code() != kSchreibgeschuetzt)
            state.Log.ShowMessageEx(
                QStringLiteral("Warnung"),
                QStringLiteral("Der Katalog konnte nicht in die Datei\r\n\r\n\"") + name +
                    QStringLiteral("\"\r\n\r\nabgespeichert werden: ") + e.message() +
                    QStringLiteral("\r\n\r\nDie bisherige Datei bleibt erhalten."));
        return e;
    }
    if (changeName) {
        katalog.KatalogDateiname = name;
        katalog.KatalogDateinameSave = name;
    }
    if (resetModified)
        katalog.setModifiedFlag(false);
    return {};
}

SqlErgebnis<void> Laderoutine(TKatalog& katalog, const QString& name) {
    TLog& log = katalog.State().Log;
    if (!FileExistsEx(katalog, name))
        return fehler(QStringLiteral("Die Datei wurde nicht gefunden."));
    const platform::WinPath quelle = platform::WinPath::fromWindows(name);
    const platform::WinPath arbeitsdatei = katalog.DatabaseFilename();
    if (dieselbeDatei(quelle, arbeitsdatei))
        return fehler(QStringLiteral("Die Datei ist die Arbeitsdatei des Katalogs."));

    const platform::WinPath neu = nebendatei(katalog, ".laden");
    const platform::WinPath alt = nebendatei(katalog, ".alt");
    wegraeumen(neu);
    SqlErgebnis<void> e;
    if (gepackt(name)) {
        e = entpacken(katalog, quelle, neu);
    } else {
        const platform::Ergebnis<void> c = platform::copyFile(quelle, neu, false, true);
        if (!c.ok())
            e = fehler(c.message());
    }
    if (e.ok())
        e = katalogPruefen(neu);
    if (e.ok())
        e = nurTabellenBehalten(log, neu, name);
    if (!e.ok()) {
        wegraeumen(neu);
        return e;
    }

    // The old working file is kept aside until the new one opens.
    katalog.Schliessen();
    wegraeumen(alt);
    const bool altDa = existiert(arbeitsdatei);
    const bool altBeiseite = altDa && umbenennen(arbeitsdatei, alt);
    if (altDa != altBeiseite || !umbenennen(neu, arbeitsdatei)) {
        e = fehler(QString::fromLocal8Bit(std::strerror(errno)));
        if (altBeiseite)
            umbenennen(alt, arbeitsdatei);
        wegraeumen(neu);
        katalog.CreateConnection();
        return e;
    }
    e = katalog.CreateConnection();
    if (!e.ok()) {
        log.ToLog(QStringLiteral("In LadeRoutine Exception ") + e.message());
        if (altBeiseite)
            umbenennen(alt, arbeitsdatei);
        else
            wegraeumen(arbeitsdatei);
        katalog.CreateConnection();
        return e;
    }
    wegraeumen(alt);
    katalog.KatalogDateiname = name;
    katalog.KatalogDateinameSave = name;
    log.ToLog(QStringLiteral("Fuß Laderoutine"));
    return {};
}

SqlErgebnis<void> LadenSub(TKatalog& katalog, const QString& name) {
    TEngineState& state = katalog.State();
    state.Log.ToLog(QStringLiteral("Vor Laden von ") + name);
    if (katalog.ModifiedFlag() && name != katalog.KatalogDateiname &&
        !katalog.KatalogDateiname.isEmpty()) {
        state.Log.ToLog(QStringLiteral("Katalog vor Laden eines neuen Katalogs speichern"));
        const SqlErgebnis<void> s =
            KatalogSpeichern(katalog, katalog.KatalogDateiname, false, true);
        if (!s.ok())
            return s;
    }
    SqlErgebnis<void> e;
    {
        const TBeschaeftigt beschaeftigt(state, QStringLiteral("Laden"));
        e = Laderoutine(katalog, name);
    }
    if (!e.ok()) {
        state.Log.ToLog(QStringLiteral("Nach Laden. Gescheitert."));
        state.Log.ShowMessageEx(QStringLiteral("Laden"),
                                QStringLiteral("Der Katalog\r\n\r\n\"") + name +
                                    QStringLiteral("\"\r\n\r\nkonnte nicht geladen werden: ") +
                                    e.message() +
                                    QStringLiteral("\r\n\r\nDer bisherige Katalog bleibt aktiv."));
        return e;
    }
    state.Log.ToLog(QStringLiteral("Nach Laden, gelungen"));
    katalog.setModifiedFlag(false);
    katalog.AnzahlDatensaetzeErmitteln();
    return {};
}

SqlErgebnis<void> TabellenLeeren(TKatalog& katalog) {
    TSqlVerbindung& db = katalog.Base();
    const auto ablauf = [&]() -> SqlErgebnis<void> {
        TSqlTransaktion t(db);
        if (!t.beginn().ok())
            return t.beginn();
        SqlFehler f;
        const QStringList tabellen = tabellenLesen(db, "main", "name", &f);
        if (f.code != 0)
            return f;
        for (const QString& tabelle : tabellen) {
            const SqlErgebnis<void> e =
                db.ausfuehren(QStringLiteral("DELETE FROM ") + SqlBezeichner(tabelle));
            if (!e.ok())
                return e;
        }
        return t.bestaetigen();
    };
    const SqlErgebnis<void> e = ablauf();
    if (!e.ok())
        katalog.State().Log.ShowMessageEx(QStringLiteral("In ResetTableSub"),
                                          QStringLiteral("Exception \"") + e.message() + u'"');
    return e;
}

SqlErgebnis<void> NeuButtonSub(TKatalog& katalog, const QString& name) {
    const SqlErgebnis<void> e = TabellenLeeren(katalog);
    if (!e.ok())
        return e;
    katalog.KatalogDateiname = name;
    katalog.KatalogDateinameSave = name;
    katalog.AnzahlDatensaetzeErmitteln();
    // The status row went with the tables: written again whatever the flag was.
    katalog.setModifiedFlag(true);
    katalog.PutModified();
    return {};
}

SqlErgebnis<void> KatalogOeffnenOderAnlegen(TKatalog& katalog, const QString& name) {
    if (FileExistsEx(katalog, name))
        return LadenSub(katalog, name);
    if (!vorherSpeichern(katalog))
        return fehler(QStringLiteral("Der bisherige Katalog konnte nicht gespeichert werden."));
    return NeuButtonSub(katalog, name);
}

void NeuKommando(TKatalog& katalog) {
    TEngineState& state = katalog.State();
    QString name = dialogStart(katalog, katalog.KatalogDateinameSave);
    if (!platform::dialogPort().saveFile(
            QStringLiteral("Sicherhof-Katalog anlegen"),
            QStringLiteral("Sicherhof-Kataloge (*.shzip)|*.shzip|Alle Dateien (*.* )|*.*"),
            QStringLiteral(".shzip"), &name, platform::DialogPort::Overwrite::CallerAsks)) {
        state.Log.ToLog(QStringLiteral("Form07.NeuButtonClick: OpenDialog.Execute returned False"));
        return;
    }
    // An existing file of that name stays until the new catalog is saved over it.
    if (!ersetzenErlaubt(katalog, name) || !vorherSpeichern(katalog))
        return;
    NeuButtonSub(katalog, name);
}

void LadenKommando(TKatalog& katalog) {
    QString name = dialogStart(katalog, katalog.KatalogDateinameSave);
    if (!platform::dialogPort().openFile(
            QStringLiteral("Sicherhof-Katalog laden"),
            QStringLiteral("Komprimierte Kataloge (*.shzip)|*.shzip|"
                           "Unkomprimierte Kataloge (*.sqlite)|*.sqlite"),
            QStringLiteral(".shzip"), &name))
        return;
    LadenSub(katalog, name);
}

void SpeichernKommando(TKatalog& katalog, TSpeicherart art) {
    if (art == TSpeicherart::Speichern) {
        if (katalog.ModifiedFlag())
            KatalogSpeichern(katalog, katalog.KatalogDateiname, false, true);
        return;
    }
    QString titel = QStringLiteral("Sicherhof-Katalog speichern");
    QString filter = QStringLiteral("Sicherhof-Kataloge (*.shzip)|*.shzip");
    QString endung = QStringLiteral(".shzip");
    QString name = katalog.KatalogDateinameSave;
    if (art == TSpeicherart::UnkomprimierteKopie) {
        titel = QStringLiteral("Katalog unkomprimiert abspeichern");
        filter = QStringLiteral("Unkomprimierte Kataloge (*.sqlite)|*.sqlite");
        endung = QStringLiteral(".sqlite");
        name = katalog.State().CatFolderEx + u'\\';
    } else if (art == TSpeicherart::KomprimierteKopie) {
        titel = QStringLiteral("Katalog komprimiert abspeichern");
        filter = QStringLiteral("Komprimierte Kataloge (*.shzip)|*.shzip|");
        name = katalog.State().CatFolderEx + u'\\';
    } else {
        name = dialogStart(katalog, name);
    }
    if (!platform::dialogPort().saveFile(titel, filter, endung, &name,
                                         platform::DialogPort::Overwrite::CallerAsks) ||
        !ersetzenErlaubt(katalog, name))
        return;
    const bool alsNeuerName = art == TSpeicherart::SpeichernAls;
    KatalogSpeichern(katalog, name, alsNeuerName, alsNeuerName);
}

void KatalogLoeschen(TKatalog& katalog) {
    TEngineState& state = katalog.State();
    const QString name = katalog.KatalogDateiname;
    if (platform::dialogPort().yesNo(QStringLiteral("Sicherhof"),
                                     QStringLiteral("Möchten Sie den Katalog \"") +
                                         KatalogAnzeigename(name) + u'"' + QStringLiteral("\r\n") +
                                         QStringLiteral("im Ordner \"") + ordnerVon(name) +
                                         QStringLiteral("\" ") + QStringLiteral("\r\n") +
                                         QStringLiteral("wirklich endgültig löschen?"),
                                     Answer::No) != Answer::Yes)
        return;
    const TBeschaeftigt beschaeftigt(state, QStringLiteral("Bitte warten"));
    katalog.Schliessen();
    wegraeumen(katalog.DatabaseFilename());
    const platform::WinPath datei = platform::WinPath::fromWindows(name);
    if (existiert(datei))
        platform::deleteFile(datei);
    katalog.CreateConnection();
    katalog.KatalogDateiname.clear();
    katalog.AnzahlDatensaetze = 0;
}

void KatalogBeimSchliessenSichern(TKatalog& katalog) {
    TLog& log = katalog.State().Log;
    const QString name = katalog.KatalogDateiname;
    log.ToLog(QStringLiteral("ModifiedFlag: ") +
              (katalog.ModifiedFlag() ? QStringLiteral("True") : QStringLiteral("False")));
    qint64 anzahl = 0;
    if (!name.isEmpty()) {
        anzahl = katalog.AnzahlDatensaetzeErmitteln();
        log.ToLog(QStringLiteral("Anzahl Datensätze: ") + QString::number(anzahl));
    }
    if (katalog.ModifiedFlag() && !name.isEmpty() && anzahl > 0) {
        QString frage = QStringLiteral("Der aktuelle Katalog wurde noch nicht gesichert.\r\n"
                                       "Soll er jetzt gesichert werden?\r\n");
        if (FileExistsEx(katalog, name))
            frage +=
                QStringLiteral("\r\n") + QStringLiteral("Dabei wird eine ältere Sicherung des") +
                QStringLiteral("\r\n") + QStringLiteral("Katalogs \"") + KatalogAnzeigename(name) +
                QStringLiteral("\" überschrieben.") + QStringLiteral("\r\n");
        if (platform::dialogPort().yesNo(QStringLiteral("Sicherhof"), frage, Answer::Yes) ==
            Answer::Yes) {
            log.ToLog(QStringLiteral("Nutzer hat Sichern angefordert"));
            KatalogSpeichern(katalog, name, false, true);
        } else {
            log.ToLog(QStringLiteral("Nutzer hat Sichern abgelehnt"));
        }
    } else {
        log.ToLog(QStringLiteral("Sichern nicht erforderlich"));
    }
    katalog.PutModified();
    katalog.Schliessen();
}

bool DatenbankPflegen(TKatalog& katalog) {
    TEngineState& state = katalog.State();
    const TBeschaeftigt beschaeftigt(state, QStringLiteral("Bitte warten"));
    const platform::Ergebnis<qint64> vorher = platform::fileSize(katalog.DatabaseFilename());
    const bool gelungen = katalog.Base().ausfuehren(QStringLiteral("VACUUM")).ok();
    const platform::Ergebnis<qint64> nachher = platform::fileSize(katalog.DatabaseFilename());
    state.Log.ToLog(QStringLiteral("Vacuum-Gewinn: ") +
                    QString::number(vorher.value() - nachher.value()) + QStringLiteral(" Bytes"));
    state.Log.ToLog(gelungen ? QStringLiteral("Datenbank-Pflege gelungen")
                             : QStringLiteral("DatenBank-Pflege misslungen"));
    return gelungen;
}

QString DatenbankPruefen(TKatalog& katalog) {
    const SqlErgebnis<TZeilen> z = katalog.TExecute(QStringLiteral("PRAGMA integrity_check"));
    if (!z.ok()) {
        katalog.State().Log.ToLog(QStringLiteral("Datenbank-Reparatur: ") + z.message());
        return z.message();
    }
    const QString befund = z.value().value(0).value(0).toString();
    katalog.State().Log.ToLog(QStringLiteral("Data Integrity: ") + befund);
    return befund;
}

SqlErgebnis<void> ArbeitsdateiBereitstellen(const platform::WinPath& bisher,
                                            const platform::WinPath& ziel, const QDateTime& jetzt) {
    if (existiert(ziel)) {
        if (katalogPruefen(ziel).ok())
            return {};
        // Whatever the user keeps under that name stays, only renamed.
        const QString beiseite = ordnerVon(ziel.windows()) + QStringLiteral("\\Database-") +
                                 jetzt.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                                 QStringLiteral(".sqlite");
        const platform::Ergebnis<void> m =
            platform::moveFile(ziel, platform::WinPath::fromWindows(beiseite));
        if (!m.ok())
            return fehler(QStringLiteral("Datei ") + ziel.windows() +
                          QStringLiteral(" kann nicht umbenannt werden: ") + m.message());
    }
    if (!existiert(bisher))
        return {}; // the connection starts an empty catalog
    const platform::Ergebnis<void> c = platform::copyFile(bisher, ziel, true, true);
    if (!c.ok())
        return fehler(QStringLiteral("Datei ") + bisher.windows() +
                      QStringLiteral(" kann nicht kopiert werden: ") + c.message());
    return {};
}
