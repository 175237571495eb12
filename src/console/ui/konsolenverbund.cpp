#include "console/ui/konsolenverbund.h"

#include "catalog/katalogdateien.h"
#include "catalogdb/katalog.h"
#include "console/suchausdruck.h"
#include "console/ui/konsolenfenster.h"
#include "console/ui/konsolenmenues.h"
#include "console/ui/suchfenster.h"
#include "core/enginestate.h"
#include "joblang/volumesliste.h"
#include "platform/dialogport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

namespace {

using B = TKonsolenBefehl;

// The work-box fields the row commands read (TKonsole::arbeitsfeld).
constexpr int kNameFeld = 0;
constexpr int kOrdnerFeld = 1;
constexpr int kDatentraegerFeld = 6;

const QString kBitteWarten = QStringLiteral("Bitte warten");

// Commands that write the working file or a catalog file: the console is
// busy meanwhile, as with its own buttons.
bool schreibtKatalog(B befehl) {
    switch (befehl) {
    case B::Speichern:
    case B::SpeichernAls:
    case B::KomprimierteKopie:
    case B::UnkomprimierteKopie:
    case B::DatenbankPflegen:
    case B::DatenbankReparieren:
        return true;
    default:
        return false;
    }
}

QString ersteZeile(const QLineEdit* feld) {
    return feld->text().section(u'\n', 0, 0).trimmed();
}

} // namespace

TKonsolenverbund::TKonsolenverbund(TKonsole& konsole, TDateiOeffner& oeffner)
    : QObject(&konsole), konsole_(konsole), oeffner_(oeffner) {
    setObjectName(QStringLiteral("Konsolenverbund"));
    TKatalog& katalog = konsole.Katalog();
    TEngineState& state = katalog.State();
    logik_ = new TKonsolenLogik(katalog, this);
    suchfenster_ = new TSuchfenster(state, &konsole);

    TKonsolenknoepfe k;
    k.fenster = &konsole;
    k.raster = konsole.ausgabeGrid();
    k.suchen = konsole.suchenButton();
    k.aufnehmen = konsole.aufnehmenButton();
    k.loeschen = konsole.loeschenButton();
    k.speichern = konsole.speichernButton();
    k.tools = konsole.toolsButton();
    k.spalten = konsole.uebersichtButton();
    k.stopp = konsole.stoppButton();
    k.test = konsole.testButton();
    k.sql = konsole.sqlButton();
    for (int i = 0; i < TKonsole::kArbeitsfelder; ++i)
        k.felder << konsole.arbeitsfeld(i);
    bedienung_ = new TKonsolenbedienung(
        *logik_, k, [this](TMenuelage& l) { rasterlage(l); }, this);
    bedienung_->setOeffner(oeffner);
    bedienung_->menues().setVorhanden(&BefehlVorhanden);

    // What the logic decides, the window shows.
    connect(logik_, &TKonsolenLogik::ausgabeGeaendert, this, &TKonsolenverbund::ausgabeZeigen);
    connect(logik_, &TKonsolenLogik::statusGeaendert, this, &TKonsolenverbund::statusZeigen);
    connect(logik_, &TKonsolenLogik::beschaeftigtGeaendert, this,
            [this](bool b) { beschaeftigtSpiegeln(true, b); });
    connect(&konsole, &TKonsole::beschaeftigtGeaendert, this,
            [this](bool b) { beschaeftigtSpiegeln(false, b); });
    // Whatever enables the controls: "S&QL" stays off while the SQL window
    // is not part of the console.
    connect(&konsole, &TKonsole::beschaeftigtGeaendert, konsole.sqlButton(),
            [this] { konsole_.sqlButton()->setEnabled(false); });
    // What the catalog's commands report while they run (intake counters,
    // waits for a share) reaches the console's status field too.
    connect(&state, &TEngineState::statuszeileChanged, this, [this](const QString& text) {
        if (konsole_.isVisible())
            statusZeigen(text);
    });
    connect(&konsole, &TKonsole::katalogGewechselt, logik_, &TKonsolenLogik::ErgebnisVerwerfen);

    // The switch button goes through the logic, which refuses while busy.
    QObject::disconnect(konsole.umschaltButton(), &QPushButton::clicked, &konsole, nullptr);
    connect(konsole.umschaltButton(), &QPushButton::clicked, logik_,
            [this] { logik_->Umschalten(); });

    connect(konsole.suchenButton(), &QPushButton::clicked, this,
            &TKonsolenverbund::SucheButtonClick);
    connect(suchfenster_, &QDialog::accepted, this, &TKonsolenverbund::sucheAusfuehren);
    connect(&konsole, &TKonsole::volumeUebersichtAngefordert, this,
            &TKonsolenverbund::VolumeUebersicht);
    connect(&konsole, &TKonsole::globaleSucheAngefordert, this,
            &TKonsolenverbund::GlobalsucheClick);
    connect(&konsole, &TKonsole::dateiOeffnenAngefordert, this, &TKonsolenverbund::dateiOeffnen);

    connect(bedienung_, &TKonsolenbedienung::weiterreichen, this, &TKonsolenverbund::befehl);
    connect(bedienung_, &TKonsolenbedienung::befehlBeginnt, this, [this](const TMenuepunkt& p) {
        if (schreibtKatalog(p.befehl) && !konsole_.Busy()) {
            konsole_.DisableControls(false);
            konsole_.SetStatusWait();
            befehlBeschaeftigt_ = true;
        }
    });
    connect(bedienung_, &TKonsolenbedienung::befehlBeendet, this, [this] {
        if (befehlBeschaeftigt_) {
            befehlBeschaeftigt_ = false;
            konsole_.EnableControls();
        }
        // A save under another name, a cleared list: name and counts follow.
        konsole_.KatalogfelderZeigen();
    });

    connect(&state, &TEngineState::myColorChanged, this, &TKonsolenverbund::farbeAnwenden);
    farbeAnwenden(state.MyColor());
    // Opening shows the main list; a result the logic still shows from the
    // last time stays one switch away, read anew then: closing closed the
    // connection its rows came from.
    connect(&konsole, &TKonsole::geoeffnet, this, [this] {
        if (konsole_.Query().Offen())
            konsole_.NeedRefresh = true;
        if (logik_->ZeigtFunde())
            logik_->Umschalten();
    });
}

TKonsolenverbund* TKonsolenverbund::von(TKonsole& konsole) {
    return konsole.findChild<TKonsolenverbund*>(QStringLiteral("Konsolenverbund"),
                                                Qt::FindDirectChildrenOnly);
}

// --- the grid follows the logic ---

void TKonsolenverbund::ausgabeZeigen(const TAusfuehrEntscheidung& d) {
    konsole_.DisksModus = logik_->DisksModus;
    const bool neu = d.lauf != gezeigterLauf_;
    gezeigterLauf_ = d.lauf;
    if (d.ansicht != TAnsicht::Hauptliste) {
        // New rows are read by the grid itself, a window at a time.
        if (neu || !konsole_.Query().Offen())
            konsole_.ShowQuery(d.anweisung);
        else if (!konsole_.ShowingQuery())
            konsole_.UmschaltButtonClick();
        return;
    }
    if (neu || d.zeilenGeaendert) {
        if (d.zeilen == 0)
            konsole_.Query().Schliessen();
        else
            konsole_.NeedRefresh = true; // the result kept may have lost rows
        konsole_.UpdateKatalogausgabe();
        konsole_.KatalogfelderZeigen();
        konsole_.ShowKatalog();
    } else if (konsole_.ShowingQuery()) {
        konsole_.UmschaltButtonClick();
    }
}

void TKonsolenverbund::beschaeftigtSpiegeln(bool vonLogik, bool beschaeftigt) {
    if (spiegelt_)
        return;
    const QScopedValueRollback<bool> schutz(spiegelt_, true);
    if (vonLogik) {
        if (!beschaeftigt) {
            if (konsole_.Busy())
                konsole_.EnableControls();
        } else if (konsole_.Busy()) {
            // "St&opp" was pressed: only the stop button changes.
            konsole_.stoppButton()->setEnabled(logik_->StoppAktiv());
        } else {
            konsole_.DisableControls(logik_->StoppAktiv());
        }
        return;
    }
    if (beschaeftigt)
        logik_->DisableControls(konsole_.stoppButton()->isEnabled());
    else if (logik_->Beschaeftigt())
        logik_->EnableControls();
}

// --- searches ---

void TKonsolenverbund::SucheButtonClick() {
    if (konsole_.Busy() || !FVolumesListeOk(konsole_.Katalog().State()))
        return;
    suchfenster_->open();
}

void TKonsolenverbund::sucheAusfuehren() {
    TLog& log = konsole_.Katalog().State().Log;
    const QString sql = suchfenster_->anweisung();
    const TAusfuehrEntscheidung d = logik_->SqlAusfuehrRoutine(sql);
    logik_->PushSuche(sql);
    if (d.fehler)
        log.ToLog(QStringLiteral("SchnellsucheButtonClick: ") + d.meldung + QStringLiteral("; ") +
                  sql);
    else if (d.zeilen > 0)
        log.ToLog(QStringLiteral("Standardsuche. Funde: ") + QString::number(d.zeilen));
    if (d.zeilen > 0)
        konsole_.ausgabeGrid()->setFocus();
    konsole_.SetStatusReady();
}

void TKonsolenverbund::GlobalsucheClick() {
    if (konsole_.Busy())
        return;
    TEngineState& s = konsole_.Katalog().State();
    QString text = s.Einstellungen.GlobalsuchString;
    if (!platform::dialogPort().inputBox(QStringLiteral("Globalsuche"),
                                         QStringLiteral("Suchen nach:"), &text))
        return;
    s.Einstellungen.GlobalsuchString = text;
    const QString sql = Globalsuchanweisung(text);
    const TAusfuehrEntscheidung d = logik_->SqlAusfuehrRoutine(sql);
    if (d.zeilen > 0) {
        logik_->PushSuche(sql);
        s.Log.ToLog(QStringLiteral("Globalsuche. Funde: ") + QString::number(d.zeilen));
    } else {
        s.Log.ToLog(QStringLiteral("Globalsuche: Nichts gefunden"));
    }
}

void TKonsolenverbund::VolumeUebersicht() {
    if (konsole_.Busy() || !konsole_.suchenButton()->isEnabled())
        return;
    TMenuepunkt p;
    p.befehl = B::UebersichtHauptliste;
    BefehlAusfuehren(*logik_, p);
}

// --- catalog files ---

void TKonsolenverbund::KatalogOeffnenOderAnlegen(const QString& name) {
    konsole_.KatalogKommando([&name](TKatalog& k) { ::KatalogOeffnenOderAnlegen(k, name); }, true);
}

// --- commands of the window ---

void TKonsolenverbund::rasterlage(TMenuelage& l) {
    TAusgabeModell& m = konsole_.Gezeigt();
    l.beschaeftigt = l.beschaeftigt || konsole_.Busy();
    l.ausgewaehlt = int(m.AnzahlGewaehlt());
    const QModelIndex jetzt = konsole_.ausgabeGrid()->currentIndex();
    if (jetzt.isValid())
        l.zeilenHash = m.Text(jetzt.row(), QStringLiteral("Hash")).trimmed();
    l.zeilenName = ersteZeile(konsole_.arbeitsfeld(kNameFeld));
    l.zeilenOrdner = ersteZeile(konsole_.arbeitsfeld(kOrdnerFeld));
    l.zeilenDatentraeger = ersteZeile(konsole_.arbeitsfeld(kDatentraegerFeld));
    l.ordnerGezeigt = !l.zeilenOrdner.isEmpty();
    l.konsoleSichtbar = konsole_.isVisible();
    l.zwischenablageText = !QGuiApplication::clipboard()->text().isEmpty();
}

void TKonsolenverbund::dateiOeffnen(int zeile) {
    TAusgabeModell& m = konsole_.Gezeigt();
    ZeileOeffnen(*logik_, m.Text(zeile, QStringLiteral("Datenträger")),
                 m.Text(zeile, QStringLiteral("Ordner")), m.Text(zeile, QStringLiteral("Name")),
                 oeffner_);
}

void TKonsolenverbund::befehl(const TMenuepunkt& punkt) {
    switch (punkt.befehl) {
    case B::PraezisOption:
        konsole_.PraezisUmschalten();
        break;
    case B::SpaltenZuruecksetzen:
        konsole_.AufUebersichtSchalten();
        break;
    case B::SpaltenVerkleinern:
        konsole_.SpaltenbreitenAendern(-1);
        break;
    case B::SpaltenVergroessern:
        konsole_.SpaltenbreitenAendern(1);
        break;
    case B::SpaltenOptimieren:
        konsole_.SpaltenbreitenOptimieren();
        break;
    case B::ZwischenablageZeigen:
        platform::dialogPort().message(QStringLiteral("Zwischenablage"),
                                       QGuiApplication::clipboard()->text());
        break;
    case B::ZwischenablageLoeschen:
        QGuiApplication::clipboard()->clear();
        break;
    default:
        Q_EMIT weiterreichen(punkt);
        break;
    }
}

void TKonsolenverbund::statusZeigen(const QString& text) {
    konsole_.SetStatus(text, text == kBitteWarten ? QColor(Qt::red) : QColor(Qt::black));
}

// --- field colour ---

void TKonsolenverbund::farbeAnwenden(quint32 rgb) {
    const QColor farbe = QColor::fromRgb(QRgb(0xFF000000u | rgb));
    // The search window is the console's child: its fields are among these.
    const QList<QLineEdit*> felder = konsole_.findChildren<QLineEdit*>();
    for (QLineEdit* feld : felder) {
        QPalette p = feld->palette();
        p.setColor(QPalette::Base, farbe);
        feld->setPalette(p);
    }
}

TKonsole* KonsoleAufbauen(TKatalog& katalog, QWidget* parent, TDateiOeffner& oeffner) {
    auto* konsole = new TKonsole(katalog, parent);
    new TKonsolenverbund(*konsole, oeffner);
    return konsole;
}
