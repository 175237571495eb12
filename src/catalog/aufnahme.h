#pragma once

#include "catalog/katalog.h"
#include "platform/winpath.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class TEngineState;

// How one intake run goes; each mode is set only for the command that asks
// for it.
struct TAufnahmeOptionen {
    bool mitHash = false;      // MD5 of every file's content
    bool mitHashdatei = false; // digests from the folder's hash file
    bool einzelOrdner = false; // the folder itself, no subfolders
    bool total = false;        // the whole volume's rows are replaced
};

// Intake: every regular file of a folder (and below) becomes a Files row;
// the rows the catalog held for that place are replaced in the same
// transaction, so a stopped or failed scan leaves them as they were.
class TAufnahme {
public:
    TAufnahme(TEngineState& state, TKatalog& katalog);

    // The folder's volume name, then AufnehmenSub; the catalog is modified
    // after a successful run.
    bool Aufnehmen(const QString& ordner, const TAufnahmeOptionen& optionen);
    // Removal of the old rows, the scan, then the Disks and DiskHist rows.
    bool AufnehmenSub(const QString& ordner, const QString& datentraeger,
                      const TAufnahmeOptionen& optionen);

    // Set by the stop button: the current file is finished, the rest skipped.
    bool Stopflag = false;
    qint64 Recordzaehler = 0;
    // Intake time of the last run, the same for all of its rows.
    QDateTime ADatum;

    // "V" for a volume root, else "T"; "S" and "H" for skipped system and
    // hidden files.
    // The hash file of an intake folder: one line per file, 32 hex digits,
    // two separator characters, the name relative to the folder. Malformed
    // lines are skipped (logged).
    static inline const QString kHashdateiname = QStringLiteral("SiHofChecksums.md5");
    struct THashliste {
        QHash<QString, QString> genau;     // full path -> digest
        QHash<QString, QStringList> klein; // lower-case path -> digests
        // einzigInOrdner: no other file of the folder has the name in
        // another case.
        QString Suchen(const QString& pfad, bool einzigInOrdner) const;
    };
    THashliste HashdateiLaden(const platform::WinPath& ordner);

    static QString Art(const QString& ordner, bool ohneSystem, bool ohneVersteckte);

private:
    struct Lauf;
    bool Abtasten(Lauf& lauf, const platform::WinPath& dir);
    bool InKatalogAufnehmen(Lauf& lauf, const TDateizeile& zeile);
    SqlErgebnis<void> alteZeilenEntfernen(const QString& ordner, const QString& datentraeger,
                                          const TAufnahmeOptionen& optionen);

    TEngineState& state_;
    TKatalog& katalog_;
};
