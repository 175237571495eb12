#pragma once

#include "core/katalogmelder.h"

#include <functional>

// A catalog for tests: each notice goes to the function a test puts in;
// unset ones behave as no catalog.
class KatalogAttrappe final : public TKatalogMelder {
public:
    std::function<bool(const QString& ordner, const QString& name)> kenntDatei;
    std::function<void(const QString& pfad)> dateiKopiert;
    std::function<void(const QString& pfad, const QDateTime& zeitpunkt)> dateiGeloescht;
    std::function<void(const QString& ordner, bool istDelete)> ordnerGetilgt;
    std::function<qint64()> zeilenNichtGeschrieben;
    std::function<void(const QString& ordner, const QList<platform::FindData>& eintraege)>
        zielordnerGelesen;

    bool KenntDatei(const QString& ordner, const QString& name) override {
        return kenntDatei && kenntDatei(ordner, name);
    }
    void DateiKopiert(const QString& pfad) override {
        if (dateiKopiert)
            dateiKopiert(pfad);
    }
    void DateiGeloescht(const QString& pfad, const QDateTime& zeitpunkt) override {
        if (dateiGeloescht)
            dateiGeloescht(pfad, zeitpunkt);
    }
    void OrdnerGetilgt(const QString& ordner, bool istDelete) override {
        if (ordnerGetilgt)
            ordnerGetilgt(ordner, istDelete);
    }
    qint64 ZeilenNichtGeschrieben() override {
        return zeilenNichtGeschrieben ? zeilenNichtGeschrieben() : 0;
    }
    void ZielordnerGelesen(const QString& ordner,
                           const QList<platform::FindData>& eintraege) override {
        if (zielordnerGelesen)
            zielordnerGelesen(ordner, eintraege);
    }
};
