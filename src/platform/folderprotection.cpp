#include "folderprotection.h"

#include "drivetable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform {

namespace {

// The host path of the entry itself: the folder above is resolved, a link
// at the end is not, so a link is judged as the link it is.
QString ownHostPath(const QString& host) {
    const QFileInfo info(QDir::cleanPath(host));
    const QString above = QFileInfo(info.path()).canonicalFilePath();
    if (above.isEmpty())
        return info.absoluteFilePath();
    return above == QLatin1String("/") ? u'/' + info.fileName() : above + u'/' + info.fileName();
}

bool covers(const QString& folder, const QString& kept, bool holding) {
    if (kept.isEmpty())
        return false;
    if (folder == kept)
        return true;
    return holding && (folder == QLatin1String("/") || kept.startsWith(folder + u'/'));
}

bool isMountPoint(const QString& host) {
    struct stat self {
    }, above{};
    const QByteArray h = QFile::encodeName(host);
    const QByteArray a = QFile::encodeName(QFileInfo(host).path());
    if (::lstat(h.constData(), &self) == 0 && S_ISDIR(self.st_mode) &&
        ::lstat(a.constData(), &above) == 0 && self.st_dev != above.st_dev)
        return true;
    // Bind mounts keep the device; the mount table knows them.
    for (const MountEntry& m : DriveTable::systemMounts())
        if (QDir::cleanPath(m.mountPoint) == host)
            return true;
    return false;
}

bool driveFolder(const WinPath& folder, const QString& self, bool holding) {
    if (folder.isRoot() || self == QLatin1String("/"))
        return true;
    for (const Drive& d : driveTable().drives) {
        const QString root = QFileInfo(d.hostFolder).canonicalFilePath();
        if (covers(self, root.isEmpty() ? QDir::cleanPath(d.hostFolder) : root, holding))
            return true;
    }
    return false;
}

} // namespace

bool isDriveFolder(const WinPath& folder) {
    return folder.isValid() && driveFolder(folder, ownHostPath(hostPathText(folder)), false);
}

FolderProtection folderProtection(const WinPath& folder, const WinPath& programFolder,
                                  bool holding) {
    if (!folder.isValid())
        return FolderProtection::Unreachable;
    const QString self = ownHostPath(hostPathText(folder));
    if (driveFolder(folder, self, holding))
        return FolderProtection::Drive;
    struct stat st {};
    if (::lstat(QFile::encodeName(self).constData(), &st) != 0)
        return FolderProtection::Missing;
    if (holding && isMountPoint(self))
        return FolderProtection::MountPoint;
    if (programFolder.isValid() &&
        covers(self, QFileInfo(hostPathText(programFolder)).canonicalFilePath(), holding))
        return FolderProtection::ProgramFolder;
    if (covers(self, QFileInfo(QDir::homePath()).canonicalFilePath(), holding))
        return FolderProtection::HomeFolder;
    return FolderProtection::None;
}

} // namespace platform
