#pragma once

#include "platform/fileoperations.h"
#include "platform/winpath.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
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

    // The drive roots of destination and source as the job found them
    // ready (device and inode), destination first: execution writes and
    // deletes on a drive only while its root is still that folder, so a
    // medium pulled mid-job never gets files written into its bare mount
    // folder, nor the sources of its moves deleted.
    struct TLaufwerkswurzel {
        QString wurzel;  // "E:\" or "\\srv\share\", as the order lines write it
        QString anzeige; // the job's folder on it, for the message
        bool ziel = true;
        quint64 device = 0;
        quint64 inode = 0;
    };
    QList<TLaufwerkswurzel> Laufwerkswurzeln;
    // Destinations an unfinished move left with other bytes than its source
    // under the same size and time: execution keeps each as a version
    // ("name (°n).ext") before the source moves in.
    QSet<QString> FassungBehalten;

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
