#pragma once

#include "platform/fileoperations.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

// A folder's files as the real program left them, for comparing trees.
using Baum = QMap<QString, QByteArray>; // path below the folder -> content

// Every file below the folder with its content. Leftover temporary copies
// are no user files: listed in reste when asked for, never in the tree.
inline Baum lesenBaum(const QString& ordner, QStringList* reste = nullptr) {
    Baum baum;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        if (platform::isTemporaryCopyName(it.fileName())) {
            if (reste)
                *reste << pfad;
            continue;
        }
        QFile f(pfad);
        baum[QDir(ordner).relativeFilePath(pfad)] =
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    return baum;
}

// How many files lie below the folder, leftovers included.
inline int anzahlDateien(const QString& ordner) {
    int n = 0;
    for (QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++n;
    return n;
}
