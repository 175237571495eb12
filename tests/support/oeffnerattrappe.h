#pragma once

#include "console/dateioeffnen.h"

#include <QList>
#include <QStringList>

#include <optional>

// Records what it opens; the window in front follows a script, one entry
// per look, the last one staying.
class TOeffnerAttrappe : public TDateiOeffner {
public:
    int ergebnis = 42;
    QStringList geoeffnet;
    QList<std::optional<QString>> vordergruende{std::nullopt};
    int gewartet = 0;

    int oeffnen(const platform::WinPath& pfad) override {
        geoeffnet << pfad.windows();
        return ergebnis;
    }
    std::optional<QString> vordergrund() override {
        return vordergruende.size() > 1 ? vordergruende.takeFirst() : vordergruende.first();
    }
    void warten(int ms) override { gewartet += ms; }
};
