#include "testumgebung.h"

#include "platform/pathmapping.h"

#include <QDir>
#include <QTest>

namespace {

// Called from the member initialisers: the drives must be in the table
// before the state and its program folder are set up on them.
TestDrives& mitLaufwerken(TestDrives& drives, const QString& laufwerke) {
    for (const QChar laufwerk : laufwerke)
        drives.add(laufwerk);
    drives.apply();
    return drives;
}

} // namespace

TestUmgebung::TestUmgebung() : TestUmgebung(Optionen{}) {}

TestUmgebung::TestUmgebung(const Optionen& optionen)
    : root_(mitLaufwerken(drives_, optionen.laufwerke).hostRoot(optionen.laufwerke.front())),
      dialog_(optionen.dialog ? optionen.dialog : &eigenerDialog_), dialogGuard_(dialog_) {
    const QString myDir = optionen.myDir.isEmpty()
                              ? optionen.laufwerke.front() + QStringLiteral(":\\")
                              : optionen.myDir;
    state_.MyDir = myDir;
    // Start-up is over, so edits of the job list are checked at once.
    state_.Initializing = false;
    state_.Einstellungen.Wartezeit = 0;
    state_.DoWriteIniFile = false;
    // A failure here fails the test that init() prepares; it is not run then.
    QVERIFY2(QDir().mkpath(platform::toHostPath(myDir)), qPrintable(myDir));
}

TestUmgebung::~TestUmgebung() = default;
