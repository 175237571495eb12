#pragma once

#include "catalogdb/katalogformen.h"
#include "catalogdb/sqlite.h"
#include "platform/winpath.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class TEngineState;

// The file lists of the catalog and their tables.
enum class TListe { Hauptliste, Nebenliste, Funde };
QString Tabellenname(TListe liste); // Files, ZFiles, FoundTable

// Rows of a query as their values, in the order the query names the columns.
using TZeilen = QList<QVariantList>;

// The statement of an index as SQLite keeps it is one the catalog makes
// itself at every opening.
bool EigenerIndex(const QString& sql);
// A table's or index's name quoted for a statement, whatever it holds.
QString SqlBezeichner(const QString& name);
// The rows of a statement, its values bound by name.
SqlErgebnis<TZeilen> ZeilenLesen(TSqlVerbindung& db, const QString& sql,
                                 const QList<std::pair<QString, QVariant>>& werte = {});

// The file catalog: one open database, the working file Database.sqlite in
// the database folder. A catalog the user saves or loads is a copy of it.
class TKatalog {
public:
    explicit TKatalog(TEngineState& state);

    // DBFolder + "\Database.sqlite" (DBFolder empty: the catalog folder),
    // resolved once.
    static platform::WinPath DatabaseFilenameErmitteln(const TEngineState& state);
    const platform::WinPath& DatabaseFilename() const { return databaseFilename_; }
    // Another database folder: the next CreateConnection() opens this file.
    void setDatabaseFilename(const platform::WinPath& datei) { databaseFilename_ = datei; }

    // Closes what is open, opens the file (created when missing), brings the
    // tables up to date, registers like and reads the modified state.
    SqlErgebnis<void> CreateConnection(const platform::WinPath& datei);
    // Opens DatabaseFilename.
    SqlErgebnis<void> CreateConnection();
    void Schliessen();
    // While the console shows the catalog, a working file on a local fixed
    // disk is read through a memory map: a search or a walk reads all of it,
    // page by page. Kept over a reconnection; off again, the program's memory
    // no longer counts the file's pages.
    void SetAbbilden(bool an);
    TSqlVerbindung& Base() { return base_; }
    TEngineState& State() { return state_; }

    // True when the working file differs from the last saved catalog file.
    // Kept in StatusTable and written there whenever it changes, so that a
    // program that ends abruptly still knows it at the next start.
    bool ModifiedFlag() const { return modifiedFlag_; }
    void setModifiedFlag(bool modified);
    bool GetModified();
    SqlErgebnis<void> PutModified();

    // A backup pass whose rows are not all confirmed: marked from its first
    // job on, before anything is copied, and cleared once they are. Found at an opening, a
    // pass was broken off: the file is checked before it is used (an index
    // that lost entries is built anew, any other fault leaves the file as
    // it is and the catalog closed), and the next pass brings in the rows
    // its copies lack. A column of its own in StatusTable, which older
    // versions of the program neither read nor clear.
    bool DurchgangOffen();
    SqlErgebnis<void> setDurchgangOffen(bool offen);

    // False also when the table cannot be read (logged).
    bool TableIsEmpty(const QString& tabelle);
    // A single statement, rows ignored (log level 6).
    SqlErgebnis<void> ZExecute(const QString& sql);
    // A statement whose rows the main list shows (log level 4).
    SqlErgebnis<TZeilen> TExecute(const QString& sql);
    // Rows of Files; 0 when the count fails (logged).
    qint64 AnzahlDatensaetzeErmitteln();
    qint64 AnzahlDatensaetze = 0;

    // One file row in its stored form; a batch of them goes in one transaction.
    SqlErgebnis<void> DateizeileSchreiben(TListe liste, const TDateizeile& zeile);
    // The list has a row for the file. Name and folder are compared with "=",
    // never with like: a "_" or "%" in a name is that character.
    SqlErgebnis<bool> DateiBekannt(TListe liste, const QString& ordner, const QString& name);

    // Last-write time of KatalogDateiname in the platform's date-time text,
    // else of the working file in the catalog folder, else "---".
    QString KatalogDatumErmitteln() const;
    // The computer's name as the environment gives it, for the rows' Rechner
    // column; the program's own Maschinenname is its lower-case form, which
    // names the settings file.
    const QString Rechnername;
    QString KatalogDateiname;
    // The name the file dialogs offer: the last one shown or chosen.
    QString KatalogDateinameSave;

    // True when more than half a second has passed since it last said true:
    // long runs show their counters at that pace.
    bool ItsShowtime();

    // Share roots ("\\server\share") that gave no answer to the existence
    // test (catalog/dateiexistenz.h): not asked again until the list is cleared.
    QStringList OfflineListe;

private:
    SqlErgebnis<void> schemaAnlegen();
    SqlErgebnis<void> nachAbbruchPruefen();
    // One statement on the one row of StatusTable, made first when missing.
    SqlErgebnis<void> statusSchreiben(const QString& sql,
                                      const QList<std::pair<QString, QVariant>>& werte = {});

    TEngineState& state_;
    platform::WinPath databaseFilename_;
    TSqlVerbindung base_;
    bool modifiedFlag_ = false;
    bool abbilden_ = false;
    QElapsedTimer showtime_;
    // The file (device, inode) checked after a broken-off pass, once a run:
    // opened again (the console closed it), it still carries the mark until
    // a pass has brought in the missing rows. A loaded catalog is another file.
    std::optional<std::pair<quint64, quint64>> geprueft_;
};
