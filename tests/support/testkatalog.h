#pragma once

#include "catalogdb/katalog.h"
#include "support/testumgebung.h"

#include <QDir>

#include <memory>

// A catalog on its working file in the test drive's catalog folder
// T:\Kataloge, connected; null when it could not be opened.
inline std::unique_ptr<TKatalog> testkatalog(TestUmgebung& umgebung) {
    TEngineState& s = umgebung.state();
    s.CatFolderEx = QStringLiteral("T:\\Kataloge");
    if (!QDir().mkpath(umgebung.root() + QStringLiteral("/Kataloge")))
        return nullptr;
    auto katalog = std::make_unique<TKatalog>(s);
    if (!katalog->CreateConnection().ok())
        return nullptr;
    return katalog;
}
