#pragma once

#include "catalogdb/katalog.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class TLog;

// A size as the grid shows it: from 1024 bytes on in KB, MB, GB or TB with
// one decimal and a trailing space ("1,5 KB "), below that "500 Bytes".
// Dots and commas of the text are ignored; a text that is no number logs,
// beeps and counts as -1.
QString BytesMeldung(TLog& log, const QString& text);

// The twelve columns of one catalog row, trimmed, joined by TAB in s; s is
// empty once no row is left. The columns are read out of s: a walk over a
// million rows builds one string a row instead of thirteen.
struct TRowRecord {
    QString s;
    // Where each column lies in s: start and length.
    std::array<std::pair<int, int>, 12> felder{};

    QStringView Feld(int i) const {
        return QStringView(s).mid(felder[size_t(i)].first, felder[size_t(i)].second);
    }
    QStringView Nam() const { return Feld(0); }
    QStringView Groesse() const { return Feld(1); }
    QStringView DTraeger() const { return Feld(2); }
    QStringView Ordner() const { return Feld(3); }
    QStringView DDatum() const { return Feld(4); }
    QStringView EDatum() const { return Feld(5); }
    QStringView ZDatum() const { return Feld(6); }
    QStringView ADatum() const { return Feld(7); }
    QStringView Rechner() const { return Feld(8); }
    QStringView Schlagw() const { return Feld(9); }
    QStringView Attribs() const { return Feld(10); }
    QStringView Hash() const { return Feld(11); }
};

// The rows of one statement of the catalog for the console's grid. Rows are
// read in windows as the grid asks for them and the count comes from SQLite,
// so a catalog of a million rows costs the memory of a few hundred.
//
// The selection is held by row identity, never by row number: the row id
// where the statement reads one table, else the row's values. A refresh
// between choosing rows and acting on them (deleting!) therefore never moves
// the action to other rows; rows gone meanwhile simply drop out.
class TAusgabeModell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TAusgabeModell(TKatalog& katalog, QObject* parent = nullptr);

    // Shows the rows of sql and drops the selection. A statement without
    // rows (an UPDATE) is run and leaves the model empty. On failure the
    // model is empty and closed.
    SqlErgebnis<void> Zeigen(const QString& sql);
    // Reads the statement anew; the selection stays with its rows.
    SqlErgebnis<void> Auffrischen();
    void Schliessen();
    bool Offen() const { return offen_; }
    const QString& Sql() const { return sql_; }
    // Rows are known by their row id (else by their values).
    bool HatRowid() const { return hatRowid_; }

    const QStringList& Spalten() const { return spalten_; }
    // Column by name, in any letter case; -1 when the statement lacks it.
    int Spalte(const QString& name) const;
    // A cell as stored, and trimmed text by column name (empty when missing).
    QVariant Wert(int zeile, int spalte) const;
    QString Text(int zeile, const QString& spaltenname) const;

    bool Gewaehlt(int zeile) const;
    void SetGewaehlt(int zeile, bool gewaehlt);
    void AlleWaehlen();
    void AuswahlLeeren();
    qint64 AnzahlGewaehlt() const;

    // Walks the selected rows in the grid's order, one a call; first starts
    // again. With nothing selected the row aktuelleZeile is the only one.
    // False (and an empty record) after the last row; zeilennummer gets the
    // row's 0-based place in the grid as it is now.
    bool GetString(TRowRecord& record, bool first, int aktuelleZeile, int* zeilennummer = nullptr);

    // Display formats: integers grouped by thousands (precise) or sizes as
    // BytesMeldung; catalog dates in display form either way.
    void SetPraezis(bool praezis);
    bool Praezis() const { return praezis_; }
    // Colours as 0xRRGGBB, since this layer knows no painting: the grid
    // reads them under kFarbrolle and kGewaehltRolle.
    void SetZeilenfarben(quint32 gerade, quint32 ungerade);
    // A colour for one cell instead of its row's, or nothing.
    using TZellfarbe = std::function<std::optional<quint32>(int zeile, int spalte)>;
    void SetZellfarbe(TZellfarbe zellfarbe) { zellfarbe_ = std::move(zellfarbe); }
    static constexpr int kFarbrolle = Qt::UserRole + 1;
    static constexpr int kGewaehltRolle = Qt::UserRole + 2;

    // The text a cell shows, and a value of a column would show.
    QString Anzeige(int zeile, int spalte) const;
    QString Anzeige(int spalte, const QVariant& wert) const;
    // Every row once, in order, as one pass of the statement: what must see
    // all rows (the widest text of a column) reads them so, not window by
    // window.
    SqlErgebnis<void> Durchlaufen(const std::function<void(const QVariantList& werte)>& f) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static constexpr int kFenstergroesse = 200;
    // Rows of a walk read at a time.
    static constexpr int kVorratgroesse = 1000;

private:
    struct TFenster {
        int anfang = 0;
        QList<QVariantList> zeilen; // with the identity first where a row id is read
    };
    SqlErgebnis<void> laden();
    const TFenster* fenster(int zeile) const;
    QString schluessel(const QVariantList& zeile) const;
    QString schluessel(int zeile) const;
    int erste() const { return hatRowid_ ? 1 : 0; }
    bool istGewaehlt(const QString& schluessel) const;
    void alleZeilenGeaendert();

    TKatalog& katalog_;
    QString sql_;
    QString lesesql_; // sql_, with the row id first where it has one
    bool offen_ = false;
    bool hatRowid_ = false;
    bool umhuellbar_ = true; // the statement reads as a subquery
    QStringList spalten_;
    int zeilen_ = 0;
    mutable QList<TFenster> fenster_; // the most recently used first

    bool alleGewaehlt_ = false;
    QSet<QString> ausnahmen_; // chosen rows, or with alleGewaehlt_ the rows left out

    // The selection in grid order at the walk's start: row ids, or the
    // rows themselves where there are none.
    QList<qint64> laufRowids_;
    QList<QVariantList> laufZeilen_;
    QList<int> laufNummern_;
    qsizetype laufIndex_ = 0;
    // The rows of the walk ahead, read by their ids a batch at a time: a
    // statement of its own for every row would take the file's lock a
    // million times for a million rows. A batch is good for the rows
    // [vorratAnfang_, vorratEnde_) of the walk while the connection has
    // changed nothing since it was read.
    SqlErgebnis<void> vorratLaden(qsizetype ab);
    // The statement's rows come in ascending row ids: its ids can then be
    // read alone, sorted, without the columns.
    bool inRowidFolge() const;
    void recordAusWerten(TRowRecord& r, const QVariantList& zeile) const;
    void recordAusAnweisung(TRowRecord& r, const TSqlAnweisung& a) const;
    // The rows and the statements of the walk dropped: another statement
    // is shown or the model closed.
    void vorratVergessen();
    // Prepared at the first batch of their kind: one by id list, one by range.
    std::optional<TSqlAnweisung> laufSuche_;
    std::optional<TSqlAnweisung> laufBereich_;
    // The batch's rows sorted by their ids; a row is handed out once.
    struct TVorratZeile {
        qint64 id = 0;
        bool genommen = false;
        TRowRecord record;
    };
    std::vector<TVorratZeile> vorrat_;
    qsizetype vorratAnfang_ = 0;
    qsizetype vorratEnde_ = 0;
    qint64 vorratStand_ = -1;
    // The places of the record's twelve columns in a read row, -1 for a
    // column the statement lacks.
    std::array<int, 12> feldplaetze_{};

    bool praezis_ = false;
    quint32 gerade_ = 0xFFFFFF;
    quint32 ungerade_ = 0xFFFFFF;
    TZellfarbe zellfarbe_;
};
