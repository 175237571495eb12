#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment of the real program started by a test: its program folder,
// runtime and configuration folders under root, and no display.
inline QProcessEnvironment programmumgebung(const QString& root) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("SICHERHOF_HOME"), root);
    umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return umgebung;
}
