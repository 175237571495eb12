#include "testdrives.h"

#include "platform/drivetable.h"
#include "platform/pathmapping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestDrives::TestDrives() : base_(std::make_unique<QTemporaryDir>()) {
    hadPrevious_ = qEnvironmentVariableIsSet("SICHERHOF_LAUFWERKE");
    previous_ = qEnvironmentVariable("SICHERHOF_LAUFWERKE");
}

TestDrives::~TestDrives() {
    if (hadPrevious_)
        qputenv("SICHERHOF_LAUFWERKE", previous_.toUtf8());
    else
        qunsetenv("SICHERHOF_LAUFWERKE");
    platform::reloadDriveTable();
}

QString TestDrives::add(QChar letter, const QString& label, const QString& fileSystem,
                        const QString& type) {
    const QString folder = hostRoot(letter);
    QDir().mkpath(folder);
    QString entry = QString(letter) + "=" + folder;
    if (!label.isEmpty() || !fileSystem.isEmpty() || !type.isEmpty())
        entry += "|" + label;
    if (!fileSystem.isEmpty() || !type.isEmpty())
        entry += "|" + fileSystem;
    if (!type.isEmpty())
        entry += "|" + type;
    entries_ << entry;
    return folder;
}

void TestDrives::addMissing(QChar letter) {
    entries_ << QString(letter) + "=" + hostRoot(letter);
}

void TestDrives::addEntry(const QString& entry) {
    entries_ << entry;
}

QString TestDrives::basePath() const {
    return base_->path();
}

void TestDrives::apply() {
    qputenv("SICHERHOF_LAUFWERKE", entries_.join(';').toUtf8());
    platform::reloadDriveTable();
}

QString TestDrives::hostRoot(QChar letter) const {
    return base_->path() + "/drive-" + QString(letter).toLower();
}

QString TestDrives::writeFile(const QString& windowsPath, const QByteArray& content) {
    const QString host = platform::toHostPath(windowsPath);
    if (host.isEmpty())
        return {};
    QDir().mkpath(QFileInfo(host).path());
    QFile f(host);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return {};
    return host;
}
