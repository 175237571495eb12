#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// Builds drives in temporary folders through SICHERHOF_LAUFWERKE:
//   TestDrives d;  d.add('T');  d.add('F', "STICK", "FAT32", "wechselbar|ordner");  d.apply();
// and removes them again when it goes out of scope. A removable, remote or
// CD drive on a plain folder has no medium; its type carries the entry's
// fifth field "ordner" where the folder is to count as the medium.
class TestDrives {
public:
    TestDrives();
    ~TestDrives();

    // A drive letter with its own fresh host folder; returns the host folder.
    QString add(QChar letter, const QString& label = {}, const QString& fileSystem = {},
                const QString& type = {});
    // A drive letter whose host folder does not exist (a missing drive).
    void addMissing(QChar letter);
    // Any entry as written in SICHERHOF_LAUFWERKE, for nested folders and shares;
    // host folders below basePath() are removed with the drives.
    void addEntry(const QString& entry);
    QString basePath() const;
    // Sets SICHERHOF_LAUFWERKE and reloads the drive table.
    void apply();

    QString hostRoot(QChar letter) const;
    // Creates a file under a Windows path of one of the drives; returns its host path.
    QString writeFile(const QString& windowsPath, const QByteArray& content);

private:
    std::unique_ptr<QTemporaryDir> base_;
    QStringList entries_;
    QString previous_;
    bool hadPrevious_ = false;
};
