#include "catalogdb/sqlite.h"

#include <QStringDecoder>

#include <sqlite3.h>

#include <chrono>

namespace {

qint64 jetztMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Stored text as it was written: QString::fromUtf8 would drop a byte order
// mark at the start, and a file name may begin with one.
QString textAus(const unsigned char* t, int bytes) {
    if (!t)
        return {};
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8(QByteArrayView(reinterpret_cast<const char*>(t), bytes));
}

QVariant wertAus(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(textAus(sqlite3_value_text(v), sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

// How a QVariant goes into SQLite: the one place that sorts Qt's types.
enum class TWertart { Null, Zahl, Kommazahl, Blob, Text };

TWertart wertart(const QVariant& wert) {
    switch (wert.typeId()) {
    case QMetaType::UnknownType:
        return TWertart::Null;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return TWertart::Zahl;
    case QMetaType::Double:
        return TWertart::Kommazahl;
    case QMetaType::QByteArray:
        return TWertart::Blob;
    default:
        return TWertart::Text;
    }
}

// Blobs and texts (UTF-8) as the bytes SQLite copies.
QByteArray wertbytes(const QVariant& wert, TWertart art) {
    if (art == TWertart::Blob)
        return wert.toByteArray();
    return art == TWertart::Text ? wert.toString().toUtf8() : QByteArray();
}

void ergebnisSetzen(sqlite3_context* ctx, const QVariant& wert) {
    const TWertart art = wertart(wert);
    const QByteArray bytes = wertbytes(wert, art);
    switch (art) {
    case TWertart::Null:
        return sqlite3_result_null(ctx);
    case TWertart::Zahl:
        return sqlite3_result_int64(ctx, wert.toLongLong());
    case TWertart::Kommazahl:
        return sqlite3_result_double(ctx, wert.toDouble());
    case TWertart::Blob:
        return sqlite3_result_blob64(ctx, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
    case TWertart::Text:
        return sqlite3_result_text64(ctx, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
    }
}

void funktionAufrufen(sqlite3_context* ctx, int n, sqlite3_value** werte) {
    const auto* funktion = static_cast<const TSqlFunktion*>(sqlite3_user_data(ctx));
    QList<QVariant> argumente;
    argumente.reserve(n);
    for (int i = 0; i < n; ++i)
        argumente << wertAus(werte[i]);
    const SqlErgebnis<QVariant> ergebnis = (*funktion)(argumente);
    if (ergebnis.ok()) {
        ergebnisSetzen(ctx, ergebnis.value());
        return;
    }
    const QByteArray meldung = ergebnis.message().toUtf8();
    sqlite3_result_error(ctx, meldung.constData(), int(meldung.size()));
}

void funktionFreigeben(void* p) {
    delete static_cast<TSqlFunktion*>(p);
}

} // namespace

// --- TSqlAnweisung ---

TSqlAnweisung::TSqlAnweisung(TSqlAnweisung&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), abwarten_(std::move(other.abwarten_)),
      parameter_(std::move(other.parameter_)), naechster_(std::exchange(other.naechster_, 0)) {}

TSqlAnweisung& TSqlAnweisung::operator=(TSqlAnweisung&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        abwarten_ = std::move(other.abwarten_);
        parameter_ = std::move(other.parameter_);
        naechster_ = std::exchange(other.naechster_, 0);
    }
    return *this;
}

int TSqlAnweisung::parameterIndex(const QString& name) {
    if (parameter_.isEmpty()) {
        const int n = sqlite3_bind_parameter_count(stmt_);
        parameter_.reserve(n);
        for (int i = 1; i <= n; ++i) {
            const char* p = sqlite3_bind_parameter_name(stmt_, i);
            parameter_ << (p != nullptr && p[0] == ':' ? QString::fromUtf8(p + 1) : QString());
        }
    }
    // Rows are bound in the statement's order: the parameter after the last
    // one bound is the one asked for, found without a search.
    const auto passt = [&](qsizetype i) {
        return !parameter_[i].isNull() && parameter_[i] == name;
    };
    qsizetype i = naechster_ < parameter_.size() && passt(naechster_) ? naechster_ : 0;
    while (i < parameter_.size() && !passt(i))
        ++i;
    if (i == parameter_.size())
        return 0;
    naechster_ = i + 1;
    return int(i + 1);
}

TSqlAnweisung::~TSqlAnweisung() {
    if (stmt_)
        warten();
    sqlite3_finalize(stmt_);
}

SqlFehler TSqlAnweisung::fehler(int code) const {
    sqlite3* db = stmt_ ? sqlite3_db_handle(stmt_) : nullptr;
    return {code,
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code))};
}

SqlErgebnis<void> TSqlAnweisung::binden(const QString& name, const QVariant& wert) {
    if (!stmt_)
        return SqlFehler{SQLITE_MISUSE, QStringLiteral("Keine Anweisung vorbereitet")};
    warten();
    const int i = parameterIndex(name);
    if (i == 0)
        return SqlFehler{SQLITE_RANGE, QStringLiteral("Unbekannter Parameter :") + name};
    const TWertart art = wertart(wert);
    const QByteArray bytes = wertbytes(wert, art);
    int rc = SQLITE_OK;
    switch (art) {
    case TWertart::Null:
        rc = sqlite3_bind_null(stmt_, i);
        break;
    case TWertart::Zahl:
        rc = sqlite3_bind_int64(stmt_, i, wert.toLongLong());
        break;
    case TWertart::Kommazahl:
        rc = sqlite3_bind_double(stmt_, i, wert.toDouble());
        break;
    case TWertart::Blob:
        rc = sqlite3_bind_blob64(stmt_, i, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT);
        break;
    case TWertart::Text:
        rc = sqlite3_bind_text64(stmt_, i, bytes.constData(), sqlite3_uint64(bytes.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    if (rc != SQLITE_OK)
        return fehler(rc);
    return {};
}

SqlErgebnis<bool> TSqlAnweisung::schritt() {
    if (!stmt_)
        return SqlFehler{SQLITE_MISUSE, QStringLiteral("Keine Anweisung vorbereitet")};
    warten();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return fehler(rc);
}

SqlErgebnis<void> TSqlAnweisung::ausfuehren() {
    for (;;) {
        const SqlErgebnis<bool> s = schritt();
        if (!s.ok())
            return s.fehler();
        if (!s.value())
            return {};
    }
}

void TSqlAnweisung::zuruecksetzen() {
    warten();
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    naechster_ = 0;
}

int TSqlAnweisung::spaltenanzahl() const {
    return sqlite3_column_count(stmt_);
}

QString TSqlAnweisung::spaltenname(int i) const {
    return QString::fromUtf8(sqlite3_column_name(stmt_, i));
}

bool TSqlAnweisung::istNull(int i) const {
    return sqlite3_column_type(stmt_, i) == SQLITE_NULL;
}

QString TSqlAnweisung::text(int i) const {
    const unsigned char* t = sqlite3_column_text(stmt_, i);
    return t ? textAus(t, sqlite3_column_bytes(stmt_, i)) : QString();
}

QByteArrayView TSqlAnweisung::utf8(int i) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return t ? QByteArrayView(t, sqlite3_column_bytes(stmt_, i)) : QByteArrayView();
}

qint64 TSqlAnweisung::zahl(int i) const {
    return sqlite3_column_int64(stmt_, i);
}

QVariant TSqlAnweisung::wert(int i) const {
    return wertAus(sqlite3_column_value(stmt_, i));
}

// --- TSqlVerbindung ---

bool BeendetTransaktion(const SqlFehler& fehler) {
    switch (fehler.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
        return true;
    default:
        return false;
    }
}

// SQLite's own wait looks again only every 100 ms once it has waited a
// while. A backup that holds the lock takes it again soon after its
// confirmation: a look that rare hardly ever finds the moment between, and a
// second program would wait in vain.
int TSqlVerbindung::sperreAbwarten(void* sperrwarten, int versuch) {
    auto* w = static_cast<TSperrwarten*>(sperrwarten);
    if (versuch == 0)
        w->seit = jetztMs();
    if (jetztMs() - w->seit >= w->ms)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

void TSqlVerbindung::setSperrwartezeit(int ms) {
    warten();
    sperrwarten_.ms = ms;
}

namespace {

constexpr size_t kKompiliertHoechstens = 32;

SqlErgebnis<void> bindenAlle(TSqlAnweisung& a, const QList<std::pair<QString, QVariant>>& werte) {
    for (const auto& [name, wert] : werte) {
        const SqlErgebnis<void> e = a.binden(name, wert);
        if (!e.ok())
            return e;
    }
    return {};
}

} // namespace

TSqlVerbindung::~TSqlVerbindung() {
    schliessen();
}

SqlFehler TSqlVerbindung::fehler(int code) const {
    return {code,
            db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code))};
}

SqlErgebnis<void> TSqlVerbindung::abbilden(qint64 bytes) {
    return ausfuehren(QStringLiteral("PRAGMA mmap_size = ") + QString::number(bytes));
}

SqlErgebnis<void> TSqlVerbindung::oeffnen(const platform::WinPath& datei) {
    schliessen();
    if (!datei.isValid())
        return SqlFehler{SQLITE_CANTOPEN,
                         QStringLiteral("Pfad nicht erreichbar: ") + datei.windows()};
    // The host path goes to SQLite byte for byte, as the platform resolved it.
    // Before SQLite starts: otherwise it counts its memory under one lock
    // for every allocation, which nothing here reads.
    static const int ohneZaehlung = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(ohneZaehlung);
    // Without the connection's own mutex: a connection is used by one
    // thread, and a search or a walk over a million rows would take and give
    // it back for every value read.
    const int rc =
        sqlite3_open_v2(datei.host().constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const SqlFehler f = fehler(rc);
        schliessen();
        return f;
    }
    datei_ = datei;
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, &TSqlVerbindung::sperreAbwarten, &sperrwarten_);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
    // A catalog may come from anywhere: a view or trigger in it runs no
    // function that could reach outside the file, and no statement can
    // rewrite the schema or pages behind SQLite's back.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // A file last used in write-ahead mode keeps that mode until told otherwise.
    const SqlErgebnis<void> journal = ausfuehren(QStringLiteral("PRAGMA journal_mode = DELETE"));
    if (!journal.ok()) {
        schliessen();
        return journal;
    }
    return {};
}

void TSqlVerbindung::schliessen() {
    warten();
    kompiliert_.clear();
    zeilenzahl_.reset();
    if (!db_)
        return;
    // Statements still alive belong to their owners; close_v2 waits for them.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    datei_ = platform::WinPath();
}

SqlErgebnis<TSqlAnweisung> TSqlVerbindung::vorbereiten(const QString& sql) {
    if (!db_)
        return SqlFehler{SQLITE_MISUSE, QStringLiteral("Keine Datenbank geöffnet")};
    warten();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return fehler(rc);
    }
    if (!stmt) // only white space or a comment
        return SqlFehler{SQLITE_MISUSE, QStringLiteral("Leere Anweisung")};
    return TSqlAnweisung(stmt, abwarten_);
}

SqlErgebnis<void> TSqlVerbindung::ausfuehren(const QString& sql) {
    return ausfuehren(sql, {});
}

SqlErgebnis<void> TSqlVerbindung::funktionRegistrieren(const QString& name, int argumente,
                                                       TSqlFunktion funktion) {
    if (!db_)
        return SqlFehler{SQLITE_MISUSE, QStringLiteral("Keine Datenbank geöffnet")};
    warten();
    auto* kopie = new TSqlFunktion(std::move(funktion));
    // SQLite frees the copy, also when registering fails.
    const int rc = sqlite3_create_function_v2(
        db_, name.toUtf8().constData(), argumente, SQLITE_UTF8 | SQLITE_DETERMINISTIC, kopie,
        funktionAufrufen, nullptr, nullptr, funktionFreigeben);
    if (rc != SQLITE_OK)
        return fehler(rc);
    return {};
}

SqlErgebnis<void> TSqlVerbindung::rohfunktionRegistrieren(const QString& name, int argumente,
                                                          TSqlRohfunktion funktion) {
    if (!db_)
        return SqlFehler{SQLITE_MISUSE, QStringLiteral("Keine Datenbank geöffnet")};
    warten();
    const int rc = sqlite3_create_function_v2(db_, name.toUtf8().constData(), argumente,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, funktion, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return fehler(rc);
    return {};
}

namespace {

QString ohneSchluss(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.left(sql.size() - 1).trimmed();
    return sql;
}

} // namespace

std::pair<qint64, qint64> TSqlVerbindung::aenderungsstand() {
    SqlFehler f;
    TSqlAnweisung* version = kompiliert(QStringLiteral("PRAGMA data_version"), f);
    qint64 andere = -1;
    if (version) {
        const SqlErgebnis<bool> s = version->schritt();
        if (s.ok() && s.value())
            andere = version->zahl(0);
        version->zuruecksetzen();
    }
    return {eigeneAenderungen(), andere};
}

qint64 TSqlVerbindung::eigeneAenderungen() const {
    warten();
    return db_ ? qint64(sqlite3_total_changes64(db_)) : -1;
}

void TSqlVerbindung::zeilenzahlMerken(const QString& sql, qint64 anzahl) {
    warten();
    if (!db_)
        return;
    zeilenzahl_ = TZeilenzahl{ohneSchluss(sql), anzahl, aenderungsstand()};
}

std::optional<qint64> TSqlVerbindung::gemerkteZeilenzahl(const QString& sql) {
    warten();
    if (!db_ || !zeilenzahl_ || zeilenzahl_->stand.second < 0 ||
        zeilenzahl_->stand != aenderungsstand() || zeilenzahl_->sql != ohneSchluss(sql))
        return std::nullopt;
    return zeilenzahl_->anzahl;
}

bool TSqlVerbindung::inTransaktion() const {
    warten();
    return db_ && !sqlite3_get_autocommit(db_);
}

bool TSqlVerbindung::vorgangSetzen(TSqlAbwarten abwarten) {
    if (*abwarten_)
        return false;
    *abwarten_ = std::move(abwarten);
    return true;
}

void TSqlVerbindung::vorgangLoesen() {
    *abwarten_ = TSqlAbwarten();
}

QString TSqlVerbindung::bibliotheksversion() {
    return QString::fromUtf8(sqlite3_libversion());
}

// --- TSqlTransaktion ---

TSqlTransaktion::TSqlTransaktion(TSqlVerbindung& db)
    : db_(db), beginn_(db.ausfuehren(QStringLiteral("BEGIN IMMEDIATE"))), offen_(beginn_.ok()) {}

TSqlTransaktion::~TSqlTransaktion() {
    // A failed COMMIT may leave the transaction open; it goes back too.
    if (offen_ && db_.inTransaktion())
        db_.ausfuehren(QStringLiteral("ROLLBACK"));
}

SqlErgebnis<void> TSqlTransaktion::bestaetigen() {
    if (!offen_)
        return beginn_.ok() ? SqlErgebnis<void>(
                                  SqlFehler{SQLITE_MISUSE, QStringLiteral("Bereits bestätigt")})
                            : beginn_;
    const SqlErgebnis<void> e = db_.ausfuehren(QStringLiteral("COMMIT"));
    if (e.ok())
        offen_ = false;
    return e;
}

TSqlAnweisung* TSqlVerbindung::kompiliert(const QString& sql, SqlFehler& f) {
    warten(); // the statements kept are shared with the second thread's work
    auto it = kompiliert_.find(sql);
    if (it == kompiliert_.end()) {
        SqlErgebnis<TSqlAnweisung> a = vorbereiten(sql);
        if (!a.ok()) {
            f = a.fehler();
            return nullptr;
        }
        // A handful of statement texts in normal use; many means texts made
        // up on the fly, which are not worth keeping.
        if (kompiliert_.size() >= kKompiliertHoechstens)
            kompiliert_.clear();
        it = kompiliert_.emplace(sql, std::move(a.value())).first;
    }
    return &it->second;
}

SqlErgebnis<void> TSqlVerbindung::ausfuehren(const QString& sql,
                                             const QList<std::pair<QString, QVariant>>& werte) {
    SqlFehler f;
    TSqlAnweisung* a = kompiliert(sql, f);
    if (!a)
        return f;
    SqlErgebnis<void> e = bindenAlle(*a, werte);
    if (e.ok())
        e = a->ausfuehren();
    // Reset at once: a kept statement must not hold a lock or a value.
    a->zuruecksetzen();
    return e;
}

SqlErgebnis<qint64> TSqlVerbindung::zahlLesen(const QString& sql) {
    SqlErgebnis<TSqlAnweisung> a = vorbereiten(sql);
    if (!a.ok())
        return a.fehler();
    const SqlErgebnis<bool> s = a.value().schritt();
    if (!s.ok())
        return s.fehler();
    return s.value() ? a.value().zahl(0) : qint64(0);
}

SqlErgebnis<bool> TSqlVerbindung::liefertZeile(const QString& sql,
                                               const QList<std::pair<QString, QVariant>>& werte) {
    SqlFehler f;
    TSqlAnweisung* a = kompiliert(sql, f);
    if (!a)
        return f;
    const SqlErgebnis<void> b = bindenAlle(*a, werte);
    const SqlErgebnis<bool> e = b.ok() ? a->schritt() : SqlErgebnis<bool>(b.fehler());
    a->zuruecksetzen();
    return e;
}
