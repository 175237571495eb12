#include "core/programmversion.h"
#include "kennzeil/kennzeil.h"
#include "kennzeil/ui/kennzeilfenster.h"
#include "platform/dialogport.h"
#include "platform/ui/displayselection.h"
#include "platform/ui/programmsymbol.h"
#include "platform/ui/qtdialogport.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    platform::selectPlatformWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kennzeil"));
    QApplication::setApplicationVersion(FileVersion());
    QApplication::setWindowIcon(platform::programmSymbol());

    platform::QtDialogPort port;
    // On the offscreen platform nobody can click a box: a batch run from
    // cron must never wait for one.
    const bool unbeaufsichtigt = QGuiApplication::platformName() == QStringLiteral("offscreen");
    platform::setDialogPort(unbeaufsichtigt ? &platform::unattendedDialogPort() : &port);
    platform::installDesktopBeep();

    const QStringList arguments = QApplication::arguments().mid(1);
    TKennzeilfenster window(arguments.isEmpty() ? QString() : KennzeilPfad(arguments.first()));
    window.show();
    app.exec();
    return window.exitStatus();
}
