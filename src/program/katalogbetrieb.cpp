#include "program/katalogbetrieb.h"

#include "catalog/kataloganbindung.h"
#include "catalog/katalogdateien.h"
#include "catalogdb/htable.h"
#include "catalogdb/katalog.h"
#include "core/enginestate.h"

#include "platform/fileoperations.h"

#include <QDateTime>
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
    // The name came from the settings; until then there is none to give back.
    bool benannt = false;
};

TKatalogBetrieb* betrieb(TEngineState& state) {
    return static_cast<TKatalogBetrieb*>(
        state.findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
}

QString ohneSchluss(QString ordner) {
    while (ordner.endsWith(u'\\'))
        ordner.chop(1);
    return ordner;
}

QString aktiverOrdner(const TEngineState& state) {
    return ohneSchluss(state.Einstellungen.DBFolder.isEmpty() ? state.CatFolderEx
                                                              : state.Einstellungen.DBFolder);
}

// HTable's statements on the catalog connection; a failure is logged with
// SQLite's message.
class TKatalogHTable : public THTableDatenbank {
public:
    explicit TKatalogHTable(TKatalog& katalog) : katalog_(katalog) {}
    bool ausfuehren(const QString& sql) override {
        const SqlErgebnis<void> e = katalog_.ZExecute(sql);
        if (!e.ok())
            katalog_.State().Log.ToLog(e.message());
        return e.ok();
    }
    std::optional<QList<QStringList>> abfragen(const QString& sql) override {
        const SqlErgebnis<TZeilen> z = katalog_.TExecute(sql);
        if (!z.ok()) {
            katalog_.State().Log.ToLog(z.message());
            return std::nullopt;
        }
        QList<QStringList> zeilen;
        for (const QVariantList& zeile : z.value()) {
            QStringList texte;
            for (const QVariant& wert : zeile)
                texte << wert.toString();
            zeilen << texte;
        }
        return zeilen;
    }

private:
    TKatalog& katalog_;
};

bool verbinden(TKatalogBetrieb& b, const platform::WinPath& datei) {
    b.katalog.setDatabaseFilename(datei);
    if (!b.katalog.CreateConnection().ok())
        return false;
    b.anbindung.DTListeLaden();
    return true;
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
    // The catalog was made before the settings were read: the name of the
    // catalog file comes from them now.
    if (!state.Einstellungen.Katalogdatei.isEmpty()) {
        b->katalog.KatalogDateiname = state.Einstellungen.Katalogdatei;
        b->katalog.KatalogDateinameSave = state.Einstellungen.Katalogdatei;
    }
    b->benannt = true;
    // The folders are known now, too: the console opens this file again
    // after it closed the connection.
    const bool offen = verbinden(*b, TKatalog::DatabaseFilenameErmitteln(state));
    if (!offen)
        state.Log.ToLog(
            QStringLiteral("Katalog nicht verfügbar; die Sicherung läuft ohne Katalog."));
    state.KatalogGewechselt();
    return offen;
}

TKatalog* KatalogBereit(TEngineState& state) {
    TKatalogBetrieb* b = betrieb(state);
    if (!b)
        return nullptr;
    if (b->katalog.Base().offen() || verbinden(*b, b->katalog.DatabaseFilename()))
        return OffenerKatalog(state);
    return nullptr;
}

QString AktuelleKatalogdatei(TEngineState& state) {
    const TKatalogBetrieb* b = betrieb(state);
    return b ? b->katalog.KatalogDateiname : QString();
}

TKatalog* OffenerKatalog(TEngineState& state) {
    TKatalogBetrieb* b = betrieb(state);
    if (!b)
        return nullptr;
    b->anbindung.Bestaetigen();
    return &b->katalog;
}

void KatalognameMerken(TEngineState& state) {
    if (TKatalogBetrieb* b = betrieb(state); b && b->benannt)
        state.Einstellungen.Katalogdatei = b->katalog.KatalogDateiname;
}

void KatalogSchliessen(TEngineState& state) {
    if (TKatalogBetrieb* b = betrieb(state)) {
        b->anbindung.Abschliessen();
        b->katalog.Schliessen();
    }
}

bool DatenbankordnerZuruecksetzbar(const QString& dbFolder, const QString& catFolderEx) {
    return ohneSchluss(dbFolder) != ohneSchluss(catFolderEx);
}

TOrdnerwechsel DatenbankordnerUmschalten(TEngineState& state, const QString& neuerOrdner) {
    const QString ordner = ohneSchluss(neuerOrdner);
    if (ordner == aktiverOrdner(state)) {
        state.Log.ToLogT(QStringLiteral("DBFolderButtonClick: Gewählter Ordner bereits aktiv"));
        return TOrdnerwechsel::BereitsAktiv;
    }
    TKatalogBetrieb* b = betrieb(state);
    if (!b)
        return TOrdnerwechsel::Fehlgeschlagen;
    if (!platform::createDirectories(platform::WinPath::fromWindows(ordner)).ok()) {
        state.Log.ShowMessageEx(QStringLiteral("Fehler"),
                                QStringLiteral("Ordner ") + ordner + QStringLiteral("\r\n") +
                                    QStringLiteral("kann nicht angelegt werden."));
        return TOrdnerwechsel::Fehlgeschlagen;
    }
    // The old folder keeps what the catalog holds so far.
    b->anbindung.Bestaetigen();
    b->katalog.Schliessen();
    const platform::WinPath bisher = b->katalog.DatabaseFilename();
    const QString bisherEinstellung = state.Einstellungen.DBFolder;
    state.Einstellungen.DBFolder = ordner;
    const platform::WinPath ziel = TKatalog::DatabaseFilenameErmitteln(state);
    const SqlErgebnis<void> e =
        ArbeitsdateiBereitstellen(bisher, ziel, QDateTime::currentDateTime());
    if (e.ok() && verbinden(*b, ziel)) {
        state.Log.ToLogT(QStringLiteral("DBFolder umgeschaltet auf ") + ordner);
        state.KatalogGewechselt();
        return TOrdnerwechsel::Umgeschaltet;
    }
    if (!e.ok())
        state.Log.ToLog(e.message());
    state.Einstellungen.DBFolder = bisherEinstellung;
    verbinden(*b, bisher);
    state.KatalogGewechselt();
    state.Log.ShowMessageEx(
        QStringLiteral("Fehler"),
        QStringLiteral("Der Katalog in ") + ordner +
            QStringLiteral(" kann nicht geöffnet werden; es bleibt bei ") +
            ohneSchluss(bisherEinstellung.isEmpty() ? state.CatFolderEx : bisherEinstellung) +
            u'.');
    return TOrdnerwechsel::Fehlgeschlagen;
}

TOrdnerwechsel DatenbankordnerZuruecksetzen(TEngineState& state) {
    if (!DatenbankordnerZuruecksetzbar(aktiverOrdner(state), state.CatFolderEx))
        return TOrdnerwechsel::BereitsAktiv;
    const TOrdnerwechsel w = DatenbankordnerUmschalten(state, state.CatFolderEx);
    if (w == TOrdnerwechsel::Umgeschaltet)
        state.Log.ToLog(QStringLiteral("Form01.DBFolderEx umgeschaltet auf ") +
                        ohneSchluss(state.CatFolderEx));
    return w;
}

namespace {

template <typename TAktion> bool mitHTable(TEngineState& state, TAktion aktion) {
    if (TKatalog* katalog = KatalogBereit(state)) {
        TKatalogHTable db(*katalog);
        return aktion(state, db);
    }
    TKatalogNichtVerfuegbar keiner(state);
    return aktion(state, keiner);
}

} // namespace

bool KatalogHTableErzeugen(TEngineState& state) {
    return mitHTable(state, HTableErzeugen);
}

bool KatalogHTableLoeschen(TEngineState& state) {
    return mitHTable(state, HTableLoeschen);
}
