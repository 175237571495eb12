#include "core/programmversion.h"
#include "platform/dialogport.h"
#include "platform/pathmapping.h"
#include "platform/singleinstance.h"
#include "platform/ui/displayselection.h"
#include "platform/ui/qtdialogport.h"
#include "shell/ui/form01.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    platform::selectPlatformWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sicherhof"));
    QApplication::setApplicationVersion(FileVersion());

    platform::QtDialogPort port;
    platform::setDialogPort(&port);
    platform::installDesktopBeep();

    platform::SingleInstanceGuard guard(QStringLiteral("Sicherhof"));
    if (!guard.acquire()) {
        platform::dialogPort().message(QStringLiteral("Sicherhof"),
                     QStringLiteral("Sicherhof läuft bereits."));
        return 1;
    }

    const QStringList arguments = QApplication::arguments().mid(1);
    const QString dsdName = arguments.isEmpty()
                                ? QStringLiteral("Sicherhof.dsd")
                                : platform::hostArgumentToWindows(arguments.first());
    TForm01 window(dsdName);
    window.show();
    return app.exec();
}
