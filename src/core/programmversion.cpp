#include "core/programmversion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

QString FileVersion() {
    return QStringLiteral(SICHERHOF_VERSION);
}

QString FileVersion(const QString& datei, bool full, bool onlyBuild) {
    const QString programm = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    if (programm.isEmpty() || QFileInfo(datei).canonicalFilePath() != programm)
        return {};
    QStringList teile = FileVersion().split(u'.');
    while (teile.size() < 4)
        teile << QStringLiteral("0");
    if (full)
        return QStringLiteral("Version ") + teile.mid(0, 4).join(u'.');
    if (onlyBuild)
        return teile.at(3);
    return QStringLiteral("Version ") + teile.mid(0, 3).join(u'.');
}
