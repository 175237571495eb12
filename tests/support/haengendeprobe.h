#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

// A probe that blocks until the test lets it go, as one on a dead mount does.
// Held by a shared_ptr that the probe's function copies: the thread it runs
// on may outlive the call that waited for it.
struct THaengendeProbe {
    std::mutex mutex;
    std::condition_variable cv;
    bool frei = false;
    std::atomic<int> aufrufe{0};
    std::atomic<bool> beendet{false};

    // What the probe does on its thread: waits, then answers "yes".
    bool haengen() {
        ++aufrufe;
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return frei; });
        beendet = true;
        return true;
    }

    void freigeben() {
        std::lock_guard<std::mutex> lock(mutex);
        frei = true;
        cv.notify_all();
    }
};
