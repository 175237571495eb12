#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TEngineState;

// The technician's hash table "HTable" (columns Nam, Ordner, Datenträger,
// Hash, h) in the catalog: one row per distinct program source file and
// content, with the folders it was seen in collected in h.

// What HTable needs of the catalog connection. Rows come back as the column
// texts in the order the query names them ("SELECT *": the table's order).
class THTableDatenbank {
public:
    virtual ~THTableDatenbank() = default;
    virtual bool ausfuehren(const QString& sql) = 0;
    virtual std::optional<QList<QStringList>> abfragen(const QString& sql) = 0;
};

// Stands in until the catalog connection exists: every call fails and logs
// "Katalog nicht verfügbar".
class TKatalogNichtVerfuegbar : public THTableDatenbank {
public:
    explicit TKatalogNichtVerfuegbar(TEngineState& state) : state_(state) {}
    bool ausfuehren(const QString& sql) override;
    std::optional<QList<QStringList>> abfragen(const QString& sql) override;

private:
    TEngineState& state_;
};

// x as an SQL text literal: in single quotes, inner quotes doubled.
QString SqlText(const QString& x);

// The setting FoldersList holds SQL text literals separated by ", " and ends
// with ")" ("' C:\a\ ', ' C:\b\ ')"). Read back into the folder texts, so the
// query quotes them itself and a setting never reaches the SQL unquoted;
// nullopt when it is not of that form.
std::optional<QStringList> FoldersListLesen(const QString& foldersList);

// The statements, built from values that are quoted here.
QString HTableAuswahlSql(const QStringList& ordner);
QString HTableSucheSql(const QString& name, const QString& datentraeger, const QString& hash);
QString HTableEinfuegenSql(const QString& name, const QString& ordner, const QString& datentraeger,
                           const QString& hash);
QString HTableZeileSql(const QString& name, const QString& hash, const QString& datentraeger);
QString HTableOrdnerSql(const QString& h, const QString& hash);

// "Create HTable" and "Delete HTable" of the technician menu. False when the
// catalog fails or FoldersList is unusable; files that cannot be read are
// left out (a missing digest never stands for a file).
bool HTableErzeugen(TEngineState& state, THTableDatenbank& db);
bool HTableLoeschen(TEngineState& state, THTableDatenbank& db);
