#pragma once

#include <QDateTime>

// What the log needs to know of the session it records: whether anybody is
// there to see a message box, and when the session began. The engine state
// is a session; the log sees only this part of it.
struct TSitzung {
    bool Batchmode = false;
    bool AutoBatchmode = false;
    bool DelayedBatchMode = false;
    QDateTime SessionStart;

    bool batchModeSet() const { return Batchmode || AutoBatchmode || DelayedBatchMode; }
};
