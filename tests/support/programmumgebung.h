#pragma once

#include "platform/environment.h"
#include "support/testdrives.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

// The environment of the real program started by a test: its program folder,
// runtime, configuration and data folders under root, and no display.
inline QProcessEnvironment programmumgebung(const QString& root) {
    QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("SICHERHOF_HOME"), root);
    umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), root);
    umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    // Deleted files go to a trash of the test's own, not the user's, unless
    // the test names a data folder itself.
    if (!qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        umgebung.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return umgebung;
}

#ifdef SICHERHOF_PROGRAMM
// The real program on a fresh drive T: that is its program folder, with a
// settings file (without one the command line is ignored) and the control
// file "Woche.dsd" backing up T:\Q\ to T:\Z\.
class Programm {
public:
    Programm() {
        root_ = drives_.add('T');
        drives_.apply();
        const QString ini =
            QStringLiteral("T:\\IniFolder\\Sicherhof_%1.ini").arg(platform::userName());
        drives_.writeFile(ini, "Wartezeit=0\r\n");
        drives_.writeFile(QStringLiteral("T:\\DsdFolder\\Woche.dsd"), "T:\\Q\\ > T:\\Z\\\r\n");
    }
    TestDrives& drives() { return drives_; }
    QString wurzel() const { return root_; }

    // Starts one batch pass; vorbereiten runs in the child before the program.
    void starten(QProcess& p, std::function<void()> vorbereiten = {}) const {
        const QProcessEnvironment umgebung = programmumgebung(root_);
        p.setProcessEnvironment(umgebung);
        if (vorbereiten)
            p.setChildProcessModifier(vorbereiten);
        p.start(QStringLiteral(SICHERHOF_PROGRAMM),
                {QStringLiteral("Woche.dsd"), QStringLiteral("/B")});
    }

    // A whole pass; its exit status, -1 when it did not end normally.
    int durchlaufen(std::function<void()> vorbereiten = {}) const {
        QProcess p;
        starten(p, vorbereiten);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }

    // The newest log whole (its text is Windows-1252; compare ASCII parts).
    QString logText() const {
        QFile f(root_ +
                QStringLiteral("/LogFolder/Sicherhof_%1-Log-01.txt").arg(platform::userName()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // The ends of the logs, for the failure message.
    QString log() const {
        QString text;
        const QDir ordner(root_ + QStringLiteral("/LogFolder"));
        for (const QFileInfo& datei : ordner.entryInfoList(QDir::Files, QDir::Name)) {
            QFile f(datei.filePath());
            if (f.open(QIODevice::ReadOnly))
                text += datei.fileName() + u'\n' + QString::fromLatin1(f.readAll().right(1500));
        }
        return text.isEmpty() ? QStringLiteral("(kein Log)") : text;
    }

private:
    TestDrives drives_;
    QString root_;
};
#endif
