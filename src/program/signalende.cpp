#include "program/signalende.h"

#include "core/enginestate.h"
#include "program/programmleben.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

int gSignalrohr[2] = {-1, -1};

// Only what is async-signal-safe: one write, errno kept for the code the
// signal interrupted.
extern "C" void signalAngekommen(int signal) {
    const int gesichert = errno;
    const unsigned char nummer = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t geschrieben = ::write(gSignalrohr[1], &nummer, 1);
    errno = gesichert;
}

QString signalname(int signal) {
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QString::number(signal);
    }
}

// The pass ends at its next file by itself; the program ends after it, so
// the pass can still write its end into the log.
void beendenNachDurchgang(TEngineState& state) {
    if (state.Terminating)
        return;
    if (state.ProgrammStatus == TProgrammStatus::DurchgangStatus) {
        QTimer::singleShot(50, &state, [&state] { beendenNachDurchgang(state); });
        return;
    }
    ProgrammBeenden(state, 3);
}

} // namespace

bool SignaleAnbinden(TEngineState& state) {
    if (gSignalrohr[0] >= 0)
        return true;
    if (::pipe2(gSignalrohr, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto* melder = new QSocketNotifier(gSignalrohr[0], QSocketNotifier::Read, &state);
    QObject::connect(melder, &QSocketNotifier::activated, &state, [&state] {
        unsigned char nummer = 0;
        while (::read(gSignalrohr[0], &nummer, 1) == 1)
            SignalEnde(state, nummer);
    });
    struct sigaction aktion {};
    aktion.sa_handler = signalAngekommen;
    sigemptyset(&aktion.sa_mask);
    // Interrupted system calls go on: a copy under way finishes.
    aktion.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &aktion, nullptr);
    return true;
}

void SignalEnde(TEngineState& state, int signal) {
    if (state.Terminating)
        return;
    state.Log.ToLog(
        QStringLiteral("Signal %1 empfangen: Sicherhof wird beendet").arg(signalname(signal)));
    state.StopFlag = true;
    state.AbbrechenKommando = true;
    state.LoopStopFlag = true; // no waiting for a destination that does not answer
    // Whatever the jobs did so far, the run did not finish: status 3.
    state.GeneralErrorFlag = true;
    beendenNachDurchgang(state);
}
