#include "core/enginestate.h"
#include "core/programmversion.h"
#include "platform/dialogport.h"
#include "platform/environment.h"
#include "platform/germanformat.h"
#include "platform/singleinstance.h"
#include "platform/ui/displayselection.h"
#include "platform/ui/programmsymbol.h"
#include "platform/ui/qtdialogport.h"
#include "program/engineanbindung.h"
#include "program/programmleben.h"
#include "program/signalende.h"
#include "shell/ui/hauptfenster.h"

#include <QApplication>
#include <QThread>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace {

const QString kSchonGestartet = QStringLiteral(
    "Es wurde versucht, das Programm Sicherhof\r\nzu starten.\r\n\r\nIm Augenblick laufen "
    "Sicherhof oder das \r\nSicherhof-Installationsprogramm jedoch\r\nbereits auf diesem "
    "Rechner - vielleicht\r\nverborgen im Hintergrund.\r\n\r\nSicherhof kann deswegen zur Zeit "
    "leider\r\nnicht gestartet werden.");

// Qt's own remarks ("This plugin does not support propagateSizeHints()",
// runtime-folder permissions) belong in the session log's trace, not on the
// terminal of a run from cron. Those before the log exists wait for it.
TEngineState* gQtLog = nullptr;
QStringList gQtFrueh;

void qtMeldung(QtMsgType typ, const QMessageLogContext&, const QString& text) {
    if (typ == QtFatalMsg) {
        platform::printErrorLine(text);
        std::abort();
    }
    // The log is the main thread's; a remark from elsewhere is dropped.
    if (QCoreApplication::instance() &&
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    const QString zeile = QStringLiteral("Qt: ") + text;
    if (gQtLog)
        gQtLog->Log.ToLogT(zeile);
    else
        gQtFrueh << zeile;
}

// "--help", "--version" and unknown words starting with "-" are answered
// before any window opens; -1: go on with the start.
int aufrufwortBeantworten(const QStringList& argumente) {
    QString unbekannt;
    switch (AufrufwortPruefen(argumente, &unbekannt)) {
    case TAufrufwort::Hilfe:
        std::fputs(Aufrufhilfe().toLocal8Bit().constData(), stdout);
        return 0;
    case TAufrufwort::Version:
        std::printf("Sicherhof %s\n", FileVersion().toLocal8Bit().constData());
        return 0;
    case TAufrufwort::Unbekannt:
        platform::printErrorLine(
            QStringLiteral("Unbekannter Schalter \"%1\" (Hilfe: sicherhof --help)").arg(unbekannt));
        return 3;
    case TAufrufwort::Keins:
        break;
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList argumente;
    for (int i = 1; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    if (const int status = aufrufwortBeantworten(argumente); status >= 0)
        return status;
    qInstallMessageHandler(qtMeldung);
    platform::selectPlatformWithoutDisplay();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sicherhof"));
    QApplication::setApplicationVersion(FileVersion());
    QApplication::setWindowIcon(platform::programmSymbol());
    // Qt's own dialogs and buttons speak German like the rest of the program.
    QTranslator qtDeutsch;
    platform::installGermanQtTranslations(&qtDeutsch);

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
            // Unattended, the box goes nowhere: the caller reads the reason here.
            platform::printErrorLine(
                QStringLiteral("Sicherhof läuft für diesen Nutzer bereits (Sperre \"%1\"); "
                               "dieser Start wird abgebrochen.")
                    .arg(guard.lockFile()));
            platform::dialogPort().message(QStringLiteral("Sicherhof"), kSchonGestartet);
            return 1;
        }
    }

    TEngineState state;
    gQtLog = &state;
    for (const QString& zeile : std::as_const(gQtFrueh))
        state.Log.ToLogT(zeile);
    gQtFrueh.clear();
    EngineAnbinden(state);
    SignaleAnbinden(state);
    state.ProgrammDatei = QCoreApplication::applicationFilePath();
    state.OhneBildschirm = unbeaufsichtigt;
    state.EinzelinstanzGehalten = guard.held();
    FormCreate(state, state.ProgrammDatei);
    auto* hauptfenster = new THauptfenster(state, QApplication::arguments().mid(1));
    hauptfenster->show();
    // The wait lets a window appear before the start's work; a batch start
    // nobody watches begins at once.
    if (unbeaufsichtigt && BatchSchalterGesetzt(argumente))
        hauptfenster->startTimerEinschalten(0);
    else
        hauptfenster->startTimerEinschalten();
    const int status = app.exec();
    FormDestroy(state);
    // Whoever started a batch run from a script or a timer reads there what
    // it did; a window run has shown it and leaves the terminal alone.
    if (state.batchModeSet()) {
        std::fputs((Zusammenfassungszeile(state) + u'\n').toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    }
    delete hauptfenster;
    gQtLog = nullptr;
    return status;
}
