#include "program/katalogbetrieb.h"

#include "catalog/katalog.h"
#include "catalog/kataloganbindung.h"
#include "core/enginestate.h"

#include <QObject>

namespace {

const char* const kName = "Katalogbetrieb";

// Lives as a child of the state, so it goes when the state goes.
class TKatalogBetrieb : public QObject {
public:
    explicit TKatalogBetrieb(TEngineState& state)
        : QObject(&state), katalog(state), anbindung(state, katalog) {
        setObjectName(QString::fromLatin1(kName));
    }
    ~TKatalogBetrieb() override { anbindung.Bestaetigen(); }

    TKatalog katalog;
    TKatalogAnbindung anbindung;
};

TKatalogBetrieb* betrieb(TEngineState& state) {
    return static_cast<TKatalogBetrieb*>(
        state.findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
}

} // namespace

void KatalogAnbinden(TEngineState& state) {
    TKatalogBetrieb* b = betrieb(state);
    if (!b)
        b = new TKatalogBetrieb(state);
    state.setKatalog(&b->anbindung);
}

bool KatalogOeffnen(TEngineState& state) {
    TKatalogBetrieb* b = betrieb(state);
    if (!b)
        return false;
    b->anbindung.Bestaetigen(); // what the old connection holds stays with it
    if (!b->katalog.CreateConnection(TKatalog::DatabaseFilenameErmitteln(state)).ok()) {
        state.Log.ToLog(
            QStringLiteral("Katalog nicht verfügbar; die Sicherung läuft ohne Katalog."));
        return false;
    }
    b->anbindung.DTListeLaden();
    return true;
}

TKatalog* OffenerKatalog(TEngineState& state) {
    TKatalogBetrieb* b = betrieb(state);
    if (!b)
        return nullptr;
    b->anbindung.Bestaetigen();
    return &b->katalog;
}

void KatalogSchliessen(TEngineState& state) {
    if (TKatalogBetrieb* b = betrieb(state)) {
        b->anbindung.Bestaetigen();
        b->katalog.Schliessen();
    }
}
