#pragma once

#include "platform/winpath.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_context;
struct sqlite3_value;

// The catalog's own thin layer over the SQLite C API: one connection, prepared
// statements with named parameters, a transaction guard and user functions.
// Values always travel as bound parameters; nothing a user or a file name
// supplies is pasted into a statement's text.

// Why a database call failed: SQLite's extended result code and its message.
struct SqlFehler {
    int code = 0;
    QString meldung;
};

// A lock another program held past the wait, a full disk, a failed write or
// no memory: after such an error SQLite may have rolled back the whole
// transaction, so what it held must be written again, not only this
// statement.
bool BeendetTransaktion(const SqlFehler& fehler);

// The value of a database call, or why it failed; the catalog's sibling of
// platform::Ergebnis, whose messages are Windows errors and cannot carry
// SQLite's own.
template <typename T> class SqlErgebnis {
public:
    SqlErgebnis(T value) : value_(std::move(value)) {}
    SqlErgebnis(SqlFehler fehler) : fehler_(std::move(fehler)), ok_(false) {}

    bool ok() const { return ok_; }
    const T& value() const { return value_; }
    T& value() { return value_; }
    int code() const { return fehler_.code; }
    const QString& message() const { return fehler_.meldung; }
    const SqlFehler& fehler() const { return fehler_; }

private:
    T value_{};
    SqlFehler fehler_;
    bool ok_ = true;
};

template <> class SqlErgebnis<void> {
public:
    SqlErgebnis() = default;
    SqlErgebnis(SqlFehler fehler) : fehler_(std::move(fehler)), ok_(false) {}

    bool ok() const { return ok_; }
    int code() const { return fehler_.code; }
    const QString& message() const { return fehler_.meldung; }
    const SqlFehler& fehler() const { return fehler_; }

private:
    SqlFehler fehler_;
    bool ok_ = true;
};

// Work a second thread does on a connection for a while: every call of any
// other thread waits for it first (see TSqlVerbindung::vorgangSetzen). The
// function answers at once when called on the working thread itself.
using TSqlAbwarten = std::function<void()>;

// A prepared statement. Parameters are named in the text (":Name") and bound
// by that name without its colon; the statement is finalised with the object.
// Binding, stepping and resetting wait for its connection's second thread;
// reading a column does not: it follows a step, and the second thread only
// gets work from the thread that owns the connection.
class TSqlAnweisung {
public:
    TSqlAnweisung() = default;
    TSqlAnweisung(TSqlAnweisung&& other) noexcept;
    TSqlAnweisung& operator=(TSqlAnweisung&& other) noexcept;
    ~TSqlAnweisung();

    // QVariant: null, integers (64-bit), double, QString (UTF-8) and
    // QByteArray (blob).
    SqlErgebnis<void> binden(const QString& name, const QVariant& wert);
    // True while a row is there to read, false once the statement is done.
    SqlErgebnis<bool> schritt();
    // Runs the statement to its end, rows ignored.
    SqlErgebnis<void> ausfuehren();
    // Back to the start with the bindings cleared, for the next row of a batch.
    void zuruecksetzen();

    int spaltenanzahl() const;
    QString spaltenname(int i) const;
    bool istNull(int i) const;
    QString text(int i) const; // NULL reads as empty text
    // The text as SQLite holds it, valid until the next step; what reads
    // every cell of a million rows takes it from here without a copy.
    QByteArrayView utf8(int i) const;
    qint64 zahl(int i) const;
    QVariant wert(int i) const;

private:
    friend class TSqlVerbindung;
    TSqlAnweisung(sqlite3_stmt* stmt, std::shared_ptr<const TSqlAbwarten> abwarten)
        : stmt_(stmt), abwarten_(std::move(abwarten)) {}
    SqlFehler fehler(int code) const;
    void warten() const {
        if (abwarten_ && *abwarten_)
            (*abwarten_)();
    }
    // 1-based index of ":name", 0 when the statement has none.
    int parameterIndex(const QString& name);

    sqlite3_stmt* stmt_ = nullptr;
    std::shared_ptr<const TSqlAbwarten> abwarten_;
    QStringList parameter_; // the names after ":", read at the first binding
    qsizetype naechster_ = 0;
};

// A user function: the argument values, as TSqlAnweisung::wert reads them,
// to the result or an error SQLite reports for the statement.
using TSqlFunktion = std::function<SqlErgebnis<QVariant>(const QList<QVariant>& argumente)>;
// A user function in SQLite's own calling form, for one that runs for every
// row a search reads and cannot afford turning each argument into a QVariant.
using TSqlRohfunktion = void (*)(sqlite3_context* ctx, int anzahl, sqlite3_value** werte);

class TSqlVerbindung {
public:
    TSqlVerbindung() = default;
    TSqlVerbindung(const TSqlVerbindung&) = delete;
    TSqlVerbindung& operator=(const TSqlVerbindung&) = delete;
    ~TSqlVerbindung();

    // How long a statement waits for a lock another program (or another
    // connection) holds on the file before it fails with "database is
    // locked"; kept over a reopening.
    static constexpr int kSperrwartezeitMs = 5000;
    void setSperrwartezeit(int ms);

    // Opens the file, creating it when missing. Double-quoted string
    // literals are allowed in statements (statements kept from older
    // versions use them) and the journal is the plain rollback journal: a
    // catalog is copied around as one file, and a write-ahead log beside it
    // would be left behind. The file's schema is not trusted (views and
    // triggers call only functions without side effects) and the defensive
    // mode keeps statements from writing the schema or pages directly.
    SqlErgebnis<void> oeffnen(const platform::WinPath& datei);
    void schliessen();
    bool offen() const { return db_ != nullptr; }
    // The file open now (invalid when closed).
    const platform::WinPath& datei() const { return datei_; }
    // Reads the file's first bytes through a memory map instead of a system
    // call a page: a walk over a million rows reads its pages twice. Only
    // for a file on a local disk: an error reading a mapped page stops the
    // program instead of failing one statement.
    SqlErgebnis<void> abbilden(qint64 bytes);

    SqlErgebnis<TSqlAnweisung> vorbereiten(const QString& sql);
    // One statement, its values bound by name, run to its end. The
    // program's statements run once per file of a backup or an intake:
    // each text is compiled once and kept, reset, until the connection
    // closes.
    SqlErgebnis<void> ausfuehren(const QString& sql);
    SqlErgebnis<void> ausfuehren(const QString& sql,
                                 const QList<std::pair<QString, QVariant>>& werte);
    // The first column of the statement's first row as a number, 0 when it
    // gives none (a setting read by PRAGMA).
    SqlErgebnis<qint64> zahlLesen(const QString& sql);
    // Whether the statement gives a row; kept as ausfuehren keeps it.
    SqlErgebnis<bool> liefertZeile(const QString& sql,
                                   const QList<std::pair<QString, QVariant>>& werte);
    // Replaces a function of that name and argument count, built-in ones
    // (like) included, for every statement on this connection.
    SqlErgebnis<void> funktionRegistrieren(const QString& name, int argumente,
                                           TSqlFunktion funktion);
    // A function registered this way has no side effects: a view may call it.
    SqlErgebnis<void> rohfunktionRegistrieren(const QString& name, int argumente,
                                              TSqlRohfunktion funktion);
    bool inTransaktion() const;

    // Rows this connection has written since it opened; what it read
    // before is still the file's while this stays the same (no other
    // program writes the catalog meanwhile).
    qint64 eigeneAenderungen() const;

    // The rows a reading statement gave when it was last read through on
    // this connection, while no row of the file has changed since: a result
    // the console counted is not counted once more by the grid that shows
    // it. Blanks and a semicolon at the end do not make another statement.
    void zeilenzahlMerken(const QString& sql, qint64 anzahl);
    std::optional<qint64> gemerkteZeilenzahl(const QString& sql);

    static QString bibliotheksversion();

    // Hands the connection to a second thread's work until vorgangLoesen:
    // from then on every call here and on its statements first runs
    // abwarten, which waits until that work is done (and returns at once on
    // the working thread). False while another work holds it.
    bool vorgangSetzen(TSqlAbwarten abwarten);
    void vorgangLoesen();

private:
    SqlFehler fehler(int code) const;
    void warten() const {
        if (*abwarten_)
            (*abwarten_)();
    }
    TSqlAnweisung* kompiliert(const QString& sql, SqlFehler& f);

    // Changes of this connection and of others since the file was opened.
    std::pair<qint64, qint64> aenderungsstand();

    sqlite3* db_ = nullptr;
    platform::WinPath datei_;
    // The wait for a lock, on whichever thread runs the statement.
    struct TSperrwarten {
        int ms = kSperrwartezeitMs;
        qint64 seit = 0; // steady clock, ms
    } sperrwarten_;
    static int sperreAbwarten(void* sperrwarten, int versuch);
    std::shared_ptr<TSqlAbwarten> abwarten_ = std::make_shared<TSqlAbwarten>();
    std::unordered_map<QString, TSqlAnweisung> kompiliert_;
    struct TZeilenzahl {
        QString sql;
        qint64 anzahl = 0;
        std::pair<qint64, qint64> stand;
    };
    std::optional<TZeilenzahl> zeilenzahl_;
};

// Begins a transaction and rolls it back when it goes out of scope
// uncommitted, so an operation that fails half way leaves the rows as they
// were. Every transaction of the program is there to write, and takes the
// write lock at its start: a wait for another program's lock happens there,
// where SQLite waits for it. A transaction that read first and wants to
// write later is refused at once while another holds the lock, since
// waiting could deadlock.
class TSqlTransaktion {
public:
    explicit TSqlTransaktion(TSqlVerbindung& db);
    TSqlTransaktion(const TSqlTransaktion&) = delete;
    TSqlTransaktion& operator=(const TSqlTransaktion&) = delete;
    ~TSqlTransaktion();

    const SqlErgebnis<void>& beginn() const { return beginn_; }
    SqlErgebnis<void> bestaetigen();

private:
    TSqlVerbindung& db_;
    SqlErgebnis<void> beginn_;
    bool offen_ = false;
};
