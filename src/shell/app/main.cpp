#include "core/enginestate.h"
#include "core/programmversion.h"
#include "platform/dialogport.h"
#include "platform/germanformat.h"
#include "platform/singleinstance.h"
#include "platform/ui/displayselection.h"
#include "platform/ui/qtdialogport.h"
#include "program/engineanbindung.h"
#include "program/programmleben.h"
#include "shell/ui/hauptfenster.h"

#include <QApplication>
#include <QThread>

namespace {

const QString kSchonGestartet = QStringLiteral(
    "Es wurde versucht, das Programm Sicherhof\r\nzu starten.\r\n\r\nIm Augenblick laufen "
    "Sicherhof oder das \r\nSicherhof-Installationsprogramm jedoch\r\nbereits auf diesem "
    "Rechner - vielleicht\r\nverborgen im Hintergrund.\r\n\r\nSicherhof kann deswegen zur Zeit "
    "leider\r\nnicht gestartet werden.");

} // namespace

int main(int argc, char* argv[]) {
    platform::selectPlatformWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sicherhof"));
    QApplication::setApplicationVersion(FileVersion());

    platform::QtDialogPort port([]() -> QWidget* { return QApplication::activeWindow(); });
    // On the offscreen platform nobody can click a box: a batch run from
    // cron must never wait for one.
    const bool unbeaufsichtigt = QGuiApplication::platformName() == QStringLiteral("offscreen");
    platform::setDialogPort(unbeaufsichtigt ? &platform::unattendedDialogPort() : &port);
    platform::installDesktopBeep();

    platform::SingleInstanceGuard guard(QStringLiteral("Sicherhof"));
    if (!guard.acquire()) {
        platform::beep();
        QThread::sleep(3);
        if (!guard.acquire()) {
            platform::dialogPort().message(QStringLiteral("Sicherhof"), kSchonGestartet);
            return 1;
        }
    }

    TEngineState state;
    EngineAnbinden(state);
    state.ProgrammDatei = QCoreApplication::applicationFilePath();
    state.OhneBildschirm = unbeaufsichtigt;
    FormCreate(state, state.ProgrammDatei);
    auto* hauptfenster = new THauptfenster(state, QApplication::arguments().mid(1));
    hauptfenster->show();
    hauptfenster->startTimerEinschalten();
    const int status = app.exec();
    FormDestroy(state);
    delete hauptfenster;
    return status;
}
