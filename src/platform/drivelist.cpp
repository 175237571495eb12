#include "drivelist.h"

#include "drivetable.h"
#include "volumes.h"

#include <algorithm>

namespace platform {

namespace {

QString typeName(int type) {
    switch (type) {
    case DRIVE_REMOVABLE:
        return QStringLiteral("wechselbar");
    case DRIVE_REMOTE:
        return QStringLiteral("Netz");
    case DRIVE_CDROM:
        return QStringLiteral("CD-ROM");
    default:
        return QStringLiteral("fest");
    }
}

} // namespace

QList<DriveRow> driveRows() {
    QList<DriveRow> rows;
    const DriveTable& table = driveTable();
    for (const QString& root : logicalDrives()) {
        const Drive* drive = table.find(root);
        if (!drive)
            continue;
        DriveRow row{drive->root, drive->hostFolder, drive->label, drive->fileSystem,
                     typeName(drive->type)};
        const VolumeInformation info = getVolumeInformation(drive->root + u'\\');
        row.ready = info.ok;
        if (info.ok) {
            row.label = info.label;
            row.fileSystem = info.fileSystemName;
        }
        rows << row;
    }
    return rows;
}

QStringList driveRowTitles() {
    return {QStringLiteral("Laufwerk"),    QStringLiteral("Ordner"), QStringLiteral("Bezeichnung"),
            QStringLiteral("Dateisystem"), QStringLiteral("Art"),    QStringLiteral("Bereit")};
}

QStringList driveRowCells(const DriveRow& row) {
    return {row.root,  row.hostFolder,
            row.label, row.fileSystem,
            row.type,  row.ready ? QStringLiteral("ja") : QStringLiteral("nein")};
}

QStringList driveRowLines(const QList<DriveRow>& rows) {
    QList<QStringList> table{driveRowTitles()};
    for (const DriveRow& row : rows)
        table << driveRowCells(row);
    QList<qsizetype> widths(table.first().size(), 0);
    for (const QStringList& cells : table)
        for (qsizetype i = 0; i < cells.size(); ++i)
            widths[i] = std::max(widths[i], cells[i].size());
    QStringList lines;
    for (const QStringList& cells : table) {
        QString line;
        for (qsizetype i = 0; i < cells.size(); ++i)
            line += i + 1 < cells.size() ? cells[i].leftJustified(widths[i] + 2) : cells[i];
        lines << line;
    }
    return lines;
}

} // namespace platform
