#pragma once

#include "backup/sicherungsjob.h"
#include "platform/fileoperations.h"
#include "platform/winpath.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class TEngineState;

// Carrying out a job's order list (TEngineState::Auftragsliste, lines of
// auftrag.h). Every step counts Erledigt or Gescheitert unless it is "not
// counted"; fehler is the order's error mark.
//
// One execution per job. It holds what one run through the orders learns
// on the way: the destination folder the last copy went to, and the
// resolved folders of the last orders, so the orders of one folder derive
// their paths from it instead of resolving each anew.
class TAusfuehrung {
public:
    TAusfuehrung(TEngineState& state, TSicherungsjob& job);

    // Works through the orders from top to bottom. fehler is set when any
    // order failed; the stop flag, the abort command and program termination
    // end the loop before the next order. A target that changed since
    // planning (TSicherungsjob::AuftragsZielstaende) is not touched: the
    // order is skipped, logged and counted as failed. Orders whose planner
    // recorded nothing are held against their targets as they are at the start.
    void Ausfuehrungsteil(const QStringList& liste, bool& fehler);

    // The order operations below say whether they succeeded; the caller
    // keeps the order's error mark and calls none of them once it is set.

    // Copies von to nach, creating nach's folder. n is the order's number,
    // for the report. dauerhaft: the copy is on disk before it counts (a
    // move deletes the source afterwards). A blind destination succeeds.
    bool Kopierauftrag(const QString& von, const QString& nach, bool nichtGezaehlt, int n,
                       bool dauerhaft = false);
    // Replaces nach by von: overwriting, or keeping the old version under an
    // extended name (bit 8) or in a fallback folder (bits 8 and 11). The old
    // version is never overwritten when it cannot be moved aside, and it is
    // put back when the copy fails.
    bool Ersetzauftrag(const QString& von, const QString& nach, bool nichtGezaehlt,
                       bool dauerhaft = false);
    bool ErsetzauftragDirekt(const QString& von, const QString& nach, bool nichtGezaehlt,
                             bool dauerhaft = false);
    bool ErsetzauftragSammelnd(const QString& von, const QString& nach, bool nichtGezaehlt,
                               bool dauerhaft = false);
    bool ErsetzauftragSammelndEx(const QString& von, const QString& nach, bool nichtGezaehlt,
                                 bool dauerhaft = false);

    // The copy primitive: an atomic copy (the destination is whole or as it
    // was), refused while the stop flag is set and for paths over 260
    // characters. nichtUeberschreiben: fails on an existing destination.
    // Under FixCreationDateOption the copy carries the source's creation time.
    bool KopierErfolg(const QString& von, const QString& nach, bool dauerhaft = false,
                      bool nichtUeberschreiben = false);

    // Makes the folder nach ("\\" at the end) with the mode of the source
    // folder von, as an order of its own.
    bool Ordnerauftrag(const QString& von, const QString& nach, bool nichtGezaehlt);

    // Gives every destination folder this execution wrote into the last
    // write time of its source folder, deepest first; not where the job
    // collects into one fixed folder or copies one file.
    void OrdnerzeitenUebertragen();

    // Deletes one file (into the recycle bin with its option). Bit 9 clears
    // the attributes and tries once more when the first attempt fails.
    // Nothing happens for a blind destination, which counts as success.
    bool Loeschauftrag(const QString& pfad, bool nichtGezaehlt);

    // Appends the file's line to Exportliste (nine fields separated by
    // Trennzeichen; a line break inside a field becomes a blank) and gives
    // back its modification time as text.
    void ExportRoutine(const QString& pfad, QString& datumText);

    // Takes the targets of the current order list as they are now, for a
    // planner that recorded nothing: the job calls it right after planning,
    // so what changes while the user looks at the orders is noticed.
    void AuftragsZielstandErfassen();

    // Removes the leftover temporary copies planning found
    // (TSicherungsjob::Kopiereste), each with a log line; neither an order
    // nor counted, and a failure only logged. The job calls it before its
    // orders run, or instead of them when there are none.
    void KopierresteEntfernen();

private:
    // How many orders still to come change each path: a path no later order
    // touches needs no fresh state after its order.
    using TRestauftraege = QHash<QString, int>;

    void auftragAusfuehren(const QString& zeile, int n, bool& fehler, TRestauftraege& rest);
    platform::WinPath ort(const QString& pfad);
    bool zielstandLesen(const QString& pfad, TZielstand* stand);
    void standErfassen(const QString& pfad);
    bool zielWieGeplant(const QString& pfad, bool loeschen, int n, bool& fehler);
    bool zielFehlteBeiPlanung(const QString& pfad) const;
    void uebersprungenMelden(const QString& pfad, int n, bool bekannt);
    bool quelleNachKopieLoeschen(const QString& von, const QString& nach);
    bool quelleNochDa(const QString& pfad);
    void altversionZurueck(const QString& kopie, const QString& ziel);
    void zaehlen(bool ok, bool nichtGezaehlt);
    bool laufwerkBereit(const QString& pfad, bool erneut = false);
    void ordnerBeschrieben(QString ordner);

    TEngineState& s_;
    TSicherungsjob& job_;
    // The destination folder the last copy of the running execution part
    // went to: the orders of one folder come together, and each would
    // otherwise ask for it. Empty outside Ausfuehrungsteil.
    QString bekannterZielordner_;
    bool zielordnerMerken_ = false;
    // The copy at hand goes to that folder without having looked for it:
    // should the folder be gone after all, the copy makes it again and
    // tries once more.
    bool zielordnerUngeprueft_ = false;
    // The number of the order whose copy must find its target missing (0:
    // none), and whether it found a file there after all.
    int zielMussFehlen_ = 0;
    bool zielWarDa_ = false;
    // The source as the last durable copy (a move's) read it.
    std::optional<platform::FileIdentity> kopierquelle_;
    // The source of the orphan deletions was found gone (logged once).
    bool quelleVerschwunden_ = false;
    // The last two folders resolved, by their text: the source folder and
    // the destination folder of the orders at hand.
    struct Ordner {
        QString text;
        platform::WinPath pfad;
    };
    Ordner ordner_[2];
    int naechsterOrdner_ = 0;
    // The drive roots the job found ready, each with the folder of the last
    // order that looked at it; once one is gone the job ends.
    struct Wache {
        TSicherungsjob::TLaufwerkswurzel wurzel;
        QString ordner;
    };
    QList<Wache> wachen_;
    // Destination folders written into, for OrdnerzeitenUebertragen.
    QSet<QString> beschrieben_;
    bool laufwerkVerloren_ = false;
};

// Saves the order list as MyDir + "AuftragsListe-<date time>.txt".
void AuftragsdateiSchreiben(TEngineState& state);
// At the end of a pass: the export list as MyDir + "Exportliste.csv" when it
// has lines.
void ExportlisteSpeichern(TEngineState& state);
