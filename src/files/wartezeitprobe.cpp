#include "files/wartezeitprobe.h"

#include "core/enginestate.h"
#include "platform/eventpump.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr int kWarteschrittMs = 20;

// Shared by the waiting caller and its probe thread; the thread may outlive the call.
struct TUebergabe {
    std::mutex mutex;
    std::condition_variable fertig;
    bool DiskDone = false;
    bool DiskResult = false;
};

} // namespace

TProbenausgang MitWartezeitPruefen(TEngineState& state, std::function<bool()> probe) {
    auto uebergabe = std::make_shared<TUebergabe>();
    try {
        std::thread([uebergabe, probe = std::move(probe)] {
            const bool ergebnis = probe();
            std::lock_guard<std::mutex> lock(uebergabe->mutex);
            uebergabe->DiskResult = ergebnis;
            uebergabe->DiskDone = true;
            uebergabe->fertig.notify_all();
        }).detach();
    } catch (const std::system_error& e) {
        return {TProbenausgang::Art::NichtStartbar, false, QString::fromLocal8Bit(e.what())};
    }

    QElapsedTimer uhr;
    uhr.start();
    const qint64 grenze = std::max(0, state.ZielBereitWartezeitMs);
    for (;;) {
        bool fertig = false;
        bool ergebnis = false;
        {
            std::unique_lock<std::mutex> lock(uebergabe->mutex);
            const qint64 rest = grenze - uhr.elapsed();
            if (!uebergabe->DiskDone && rest > 0)
                uebergabe->fertig.wait_for(
                    lock, std::chrono::milliseconds(std::min<qint64>(rest, kWarteschrittMs)));
            fertig = uebergabe->DiskDone;
            ergebnis = uebergabe->DiskResult;
        }
        if (fertig)
            return {TProbenausgang::Art::Beantwortet, ergebnis, {}};
        if (state.LoopStopFlag)
            return {TProbenausgang::Art::Abgebrochen, false, {}};
        if (uhr.elapsed() >= grenze)
            return {TProbenausgang::Art::Zeitablauf, false, {}};
        platform::processPendingMessagesNow();
    }
}
