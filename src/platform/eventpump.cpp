#include "eventpump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace platform {

namespace {
// Often enough for the stop button to feel immediate, rarely enough that a
// scan over many small files does not spend its time in the event loop.
constexpr qint64 kIntervalMs = 40;
} // namespace

void processPendingMessagesNow() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        QCoreApplication::processEvents();
}

void processPendingMessages() {
    static QElapsedTimer timer;
    if (timer.isValid() && timer.elapsed() < kIntervalMs)
        return;
    timer.start();
    processPendingMessagesNow();
}

} // namespace platform
