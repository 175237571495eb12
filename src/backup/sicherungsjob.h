#pragma once

#include "platform/winpath.h"
#include "platform/fileoperations.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// What planning saw of an order's target (the to-path, or the path of a
// delete order), so execution can tell a target that changed since then.
struct TZielstand {
    bool vorhanden = false;
    bool auftragsziel = false; // the to-path of an order (not only a file to delete)
    qint64 groesse = 0;
    QDateTime geaendert; // last write, UTC
};
// Key: the path as the order line writes it.
using TZielstaende = QHash<QString, TZielstand>;

// The working data of one backup job: what the job routine makes of its line
// (split and expanded, zielbenennung.h) and what planning hands on to
// execution. Paths in Windows form, as the job line and the order lines
// write them.
struct TSicherungsjob {
    // The source folder without "\" at the end ("C:" for a drive's root);
    // for a single file its folder with "\" at the end.
    QString SourceBase;
    // The single file's name; empty for a folder or a mask.
    QString SourceName;
    bool SourceIsFolder = false;
    // The mask of the source's files ("\*.txt"); empty for a single file.
    QString Maske;
    // The expanded destination without "\" at the end; empty for a job
    // without destination.
    QString DestiBase;
    // The source volume's label, for the export list.
    QString VolumeName;
    // Filled by planning, read and brought up to date by execution.
    TZielstaende AuftragsZielstaende;
    // What copies killed before their naming left in the folders this job
    // writes: found by planning, removed by execution, never orders.
    QList<platform::WinPath> Kopiereste;
    // The source folder as planning found it (device and inode) when it
    // planned orphan deletions: execution deletes an orphan only while the
    // source is still that folder, not an empty mount folder or a folder
    // that took the old name.
    std::optional<platform::FileIdentity> Quellwurzel;

    // What planning saw of an order's target: missing, or present with this
    // size and last-write time (UTC). Execution carries out the order only
    // while the target is still so; a delete order also when it is gone.
    void ZielstandMerken(const QString& pfad, bool vorhanden, qint64 groesse,
                         const QDateTime& geaendertUtc) {
        TZielstand stand;
        stand.vorhanden = vorhanden;
        stand.groesse = vorhanden ? groesse : 0;
        stand.geaendert = vorhanden ? geaendertUtc.toUTC() : QDateTime();
        AuftragsZielstaende.insert(pfad, stand);
    }
};
