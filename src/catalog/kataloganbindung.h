#pragma once

#include "catalog/katalog.h"
#include "core/katalogmelder.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

#include <memory>

class TEngineState;

// The open catalog as the backup reaches it: copies and deletions of a job
// become Files rows, removed folders take their rows with them, and solo
// mode asks it. The rows of a job go in one transaction that is confirmed at
// the job's end and at least every second, so a first backup of many files
// does not wait for a disk sync per file and a crash loses at most a second.
// Every value travels as a bound parameter: names hold ', ", % and _.
class TKatalogAnbindung final : public TKatalogMelder {
public:
    TKatalogAnbindung(TEngineState& state, TKatalog& katalog);
    ~TKatalogAnbindung() override;

    bool KenntDatei(const QString& ordner, const QString& name) override;
    void DateiKopiert(const QString& pfad) override;
    void DateiGeloescht(const QString& pfad, const QDateTime& zeitpunkt) override;
    void OrdnerGetilgt(const QString& ordner, bool istDelete) override;
    void JobBeginnt(const QDateTime& zeitstempel) override;
    void JobEndet() override;

    // The copy's row with the given intake time, replacing the row of the
    // same name, folder and volume; an empty volume is looked up.
    void ProcessFile(const QString& pfad, const QDateTime& aufnahme, const QString& datentraeger);
    // Removes the file's row.
    void ProcessFileEx(const QString& pfad, const QString& datentraeger);
    // Confirms the open transaction.
    void Bestaetigen();

private:
    bool schreibbereit();
    void nachSchreiben();
    void fehler(const QString& wo, const QString& meldung);

    TEngineState& state_;
    TKatalog& katalog_;
    std::unique_ptr<TSqlTransaktion> transaktion_;
    QElapsedTimer seitBestaetigung_;
    QDateTime jobZeitstempel_;
};
