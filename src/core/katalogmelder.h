#pragma once

#include "platform/findfiles.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the backup tells the file catalog, and the one question it asks it.
// The catalog lives above the backup and implements this; until it is
// connected (TEngineState::Katalog) the null catalog answers: it knows no
// file and takes every notice without a word. Paths in Windows form; folders
// with a trailing "\".
class TKatalogMelder {
public:
    virtual ~TKatalogMelder() = default;

    // Solo mode takes only files the catalog does not know yet.
    virtual bool KenntDatei(const QString& ordner, const QString& name) = 0;
    virtual void DateiKopiert(const QString& pfad) = 0;
    virtual void DateiGeloescht(const QString& pfad, const QDateTime& zeitpunkt) = 0;
    // A folder removed by a "delete" (istDelete) or "erase" line.
    virtual void OrdnerGetilgt(const QString& ordner, bool istDelete) = 0;
    // Around each job line: copies take the job's time stamp as their
    // intake time, and what a job wrote is kept once the job is over.
    virtual void JobBeginnt(const QDateTime&) {}
    virtual void JobEndet() {}
    // Rows of copies and deletions the catalog was told of and could not
    // write, counted since it was connected. Rows still waiting for a
    // locked or full catalog get their last try first: the pass asks at its
    // end.
    virtual qint64 ZeilenNichtGeschrieben() { return 0; }
    // A pass broken off leaves copies whose rows never came. The next pass
    // tells the catalog each destination folder planning lists, with what
    // the listing found there, and at its end whether it went through every
    // job: the catalog brings in the missing rows from there.
    virtual void ZielordnerGelesen(const QString&, const QList<platform::FindData>&) {}
    virtual void DurchgangEndet(bool) {}
};

class TKeinKatalog final : public TKatalogMelder {
public:
    bool KenntDatei(const QString&, const QString&) override { return false; }
    void DateiKopiert(const QString&) override {}
    void DateiGeloescht(const QString&, const QDateTime&) override {}
    void OrdnerGetilgt(const QString&, bool) override {}
};
