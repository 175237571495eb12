#pragma once

#include "core/enginestate.h"
#include "support/scripteddialogport.h"
#include "support/testdrives.h"

#include <QString>

// What most tests of the logic stand on: fresh drives, an engine state as the
// program has it once started, but ending without its pause and without
// writing the settings file, and the scripted dialog double in place of the
// user. Build one per test (in init()) and drop it in cleanup():
//   umgebung_ = std::make_unique<TestUmgebung>();
class TestUmgebung {
public:
    struct Optionen {
        // One drive with a fresh host folder for each letter; the first is
        // the one root() and the default program folder lie on.
        QString laufwerke = QStringLiteral("T");
        // The state's program folder, created when missing; empty: the first
        // drive's root.
        QString myDir;
        // A double the test class keeps across its tests, installed instead
        // of the fixture's own.
        ScriptedDialogPort* dialog = nullptr;
    };

    TestUmgebung();
    explicit TestUmgebung(const Optionen& optionen);
    ~TestUmgebung();

    TestUmgebung(const TestUmgebung&) = delete;
    TestUmgebung& operator=(const TestUmgebung&) = delete;

    TestDrives& drives() { return drives_; }
    TEngineState& state() { return state_; }
    ScriptedDialogPort& dialog() { return *dialog_; }
    // The host folder of the first drive.
    QString root() const { return root_; }

private:
    TestDrives drives_;
    QString root_;
    ScriptedDialogPort eigenerDialog_;
    ScriptedDialogPort* dialog_;
    ScopedDialogPort dialogGuard_;
    TEngineState state_;
};
