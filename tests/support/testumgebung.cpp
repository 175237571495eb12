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
      dialog_(optionen.dialog ? optionen.dialog : &eigenerDialog_), dialogGuard_(dialog_),
      state_(std::make_unique<TEngineState>()) {
    const QString myDir = optionen.myDir.isEmpty()
                              ? optionen.laufwerke.front() + QStringLiteral(":\\")
                              : optionen.myDir;
    vorbereiten(*state_, myDir);
    // A failure here fails the test that init() prepares; it is not run then.
    QVERIFY2(QDir().mkpath(platform::toHostPath(myDir)), qPrintable(myDir));
}

TestUmgebung::~TestUmgebung() = default;

void TestUmgebung::vorbereiten(TEngineState& state, const QString& myDir) {
    state.MyDir = myDir;
    state.Initializing = false;
    state.Wartezeit = 0;
    state.DoWriteIniFile = false;
}
