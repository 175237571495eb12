#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// One drive of the drive table as the user is shown it: in the window
// "Laufwerke" and in the log's start block.
struct DriveRow {
    QString root;       // "C:" or "\\server\share"
    QString hostFolder; // the host folder it stands for
    QString label;      // the marker file's label when ready, else the table's
    QString fileSystem;
    QString type;       // "fest", "wechselbar", "Netz", "CD-ROM"
    bool ready = false; // the drive can be read now (a medium is in)
};

// The drives of the table in letter order, shares last. Asks every drive
// whether it is ready, so it may wait as long as a dead mount does.
QList<DriveRow> driveRows();

// The column titles and a row's cells in the same order.
QStringList driveRowTitles();
QStringList driveRowCells(const DriveRow& row);

// The rows as aligned text lines, titles first, for the log.
QStringList driveRowLines(const QList<DriveRow>& rows);

} // namespace platform
