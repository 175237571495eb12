#pragma once

#include "catalogdb/katalog.h"
#include "platform/winpath.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

class TEngineState;

// How one intake run goes; each mode is set only for the command that asks
// for it.
struct TAufnahmeOptionen {
    TListe liste = TListe::Hauptliste; // Files and Disks, or ZFiles and ZDisks
    bool mitHash = false;              // MD5 of every file's content
    bool mitHashdatei = false;         // digests from the folder's hash file
    bool einzelOrdner = false;         // the folder itself, no subfolders
    bool total = false;                // the whole volume's rows are replaced
};

// The fixed places the console's menu takes in, in menu order: the fixed
// folders 0 to 8 (the number of a "FesterOrdner" entry), then the areas (a
// "Bereich" entry's number plus 9).
enum class TAufnahmebereich {
    Nutzerbereich,
    Gemeinschaftsbereich,
    PrivateDokumente,
    GemeinsameDokumente,
    PrivateAnwendungsdaten,
    GemeinsameAnwendungsdaten,
    GemeinsameBilder,
    GemeinsameMusik,
    GemeinsameVideos,
    Arbeitsbereich,
    Sicherungsbereich,
    Archivbereich,
    Demobereich,
    Testbereich,
};

// The intake commands that ask for a folder: the plain one, "Mit &Hash
// aufnehmen", "Mit Hashdatei a&ufnehmen" and "In Ne&benliste aufnehmen".
enum class TAufnahmebefehl { Aufnehmen, MitHash, MitHashdatei, InNebenliste };

// Intake: every regular file of a folder (and below) becomes a Files row;
// the rows the catalog held for that place are replaced in the same
// transaction, so a stopped or failed scan leaves them as they were.
class TAufnahme {
public:
    TAufnahme(TEngineState& state, TKatalog& katalog);

    // "Aufnehmen...": asks for the folder, starting at the last one, then
    // AufnahmeHauptroutine. The command's hash mode or side list holds for
    // this run only; the settings give the rest.
    bool AufnehmenButtonClick(TAufnahmebefehl befehl = TAufnahmebefehl::Aufnehmen);
    // The folder of a menu place in Windows form; empty where this computer
    // has none.
    QString Bereichsordner(TAufnahmebereich bereich) const;
    // Its menu entry can be used: the folder exists.
    bool BereichVerfuegbar(TAufnahmebereich bereich) const;
    bool BereichAufnehmen(TAufnahmebereich bereich);
    // "Erneut aufnehmen" of a catalog row: its place again, when the user
    // agrees, without the questions about replacing.
    bool ErneutAufnehmen(const QString& datentraeger, const QString& ordner,
                         TListe liste = TListe::Hauptliste);
    // "A&ktualisieren": every place of Disks in turn, as the user agrees;
    // "Abbrechen" or a stop ends the series. A place whose drive holds
    // another medium now is left out. The number of places taken in.
    int Aktualisieren();
    // Removes every row of the volume from the list and from its Disks
    // (ZDisks) table, when the user agrees; a failure keeps them all.
    bool EntfernenRoutineSub(TListe liste, const QString& datentraeger);
    // The path of a catalogued place: a share's folder gets its share root
    // back.
    static QString Ortspfad(const QString& datentraeger, const QString& ordner);

    // What a run takes from the settings: the hash modes.
    TAufnahmeOptionen Grundoptionen() const;

    // A folder the user chose: when the catalog knows its volume, asks
    // whether the earlier rows may be replaced (a volume root replaces all
    // rows of the volume), then Aufnehmen. "No" changes nothing. The single
    // folder option comes from the settings.
    bool AufnahmeHauptroutine(const QString& ordner, TAufnahmeOptionen optionen);
    // The folder's volume name, then AufnehmenSub; the catalog is modified
    // after a successful run. A failure is told in the message list.
    bool Aufnehmen(const QString& ordner, const TAufnahmeOptionen& optionen);
    // Removal of the old rows, the scan, then the Disks and DiskHist rows.
    // The volume name of the folder's drive, in vol. An unnamed volume is
    // named by the user now (1 to 11 characters, a time stamp offered);
    // false when that is refused or fails, or nobody is there to ask.
    bool VolumeNameOk(const QString& ordner, QString& vol);
    bool AufnehmenSub(const QString& ordner, const QString& datentraeger,
                      const TAufnahmeOptionen& optionen);

    // The state's StopFlag (the stop button, the end of the program) ends
    // the walk after the current file; the run then changes nothing.
    qint64 Recordzaehler = 0;
    // Intake time of the last run, the same for all of its rows.
    QDateTime ADatum;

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

    // "V" for a volume root, else "T"; "S" and "H" for skipped system and
    // hidden files.
    static QString Art(const QString& ordner, bool ohneSystem, bool ohneVersteckte);

private:
    struct Lauf;
    bool Abtasten(Lauf& lauf, const platform::WinPath& dir);
    bool InKatalogAufnehmen(Lauf& lauf, const TDateizeile& zeile);
    bool gestoppt() const;
    SqlErgebnis<void> alteZeilenEntfernen(const QString& ordner, const QString& datentraeger,
                                          const TAufnahmeOptionen& optionen);

    TEngineState& state_;
    TKatalog& katalog_;
};
