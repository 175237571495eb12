#include "console/ui/konsolenmenues.h"

#include "catalogdb/katalog.h"
#include "console/konsole.h"

#include <QAbstractButton>
#include <QMenu>

#include <algorithm>

TKonsolenmenues::TKonsolenmenues(TLagegeber lage, QObject* parent)
    : QObject(parent), lage_(std::move(lage)) {
    for (int i = 0; i <= int(TKonsolenmenue::Zwischenablage); ++i)
        menues_ << new QMenu();
}

TKonsolenmenues::~TKonsolenmenues() {
    // Without a parent widget: a menu opens over whichever widget asked.
    qDeleteAll(menues_);
}

QMenu* TKonsolenmenues::menue(TKonsolenmenue menue) {
    return menues_.at(int(menue));
}

void TKonsolenmenues::eintragen(QMenu* menue, const QList<TMenuepunkt>& punkte) {
    for (const TMenuepunkt& p : punkte) {
        if (p.trenner) {
            menue->addSeparator();
            continue;
        }
        if (!p.unter.isEmpty()) {
            QMenu* unter = menue->addMenu(p.text);
            // A submenu of nothing the console can run is off as a whole.
            const bool etwas =
                !vorhanden_ || std::any_of(p.unter.begin(), p.unter.end(), [this](const auto& u) {
                    return !u.trenner && (!u.unter.isEmpty() || vorhanden_(u.befehl));
                });
            unter->setEnabled(p.aktiv && etwas);
            unter->menuAction()->setVisible(p.sichtbar);
            eintragen(unter, p.unter);
            continue;
        }
        QAction* a = menue->addAction(p.text);
        a->setEnabled(p.aktiv && (!vorhanden_ || vorhanden_(p.befehl)));
        a->setVisible(p.sichtbar);
        a->setCheckable(p.abhakbar);
        a->setChecked(p.abgehakt);
        connect(a, &QAction::triggered, this, [this, p] { Q_EMIT befehl(p); });
    }
}

bool TKonsolenmenues::fuellen(TKonsolenmenue menue) {
    const TMenuelage lage = lage_(menue);
    if (!MenueOeffnet(menue, lage))
        return false;
    QMenu* m = this->menue(menue);
    m->clear();
    // Submenus are children of the menu, which clear() leaves alone.
    for (QMenu* unter : m->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        delete unter;
    eintragen(m, MenueAuswerten(menue, lage));
    return true;
}

bool TKonsolenmenues::zeigen(TKonsolenmenue menue, const QPoint& global) {
    if (!fuellen(menue))
        return false;
    this->menue(menue)->popup(global);
    return true;
}

void TKonsolenmenues::anRechtsklick(QWidget* widget, TKonsolenmenue menue) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget, menue](const QPoint& pos) { zeigen(menue, widget->mapToGlobal(pos)); });
}

void TKonsolenmenues::anKlick(QAbstractButton* knopf, TKonsolenmenue menue, QWidget* fenster) {
    connect(knopf, &QAbstractButton::clicked, this, [this, knopf, menue, fenster] {
        zeigen(menue, fenster ? fenster->mapToGlobal(
                                    QPoint(fenster->width() - 160, fenster->height() - 120))
                              : knopf->mapToGlobal(QPoint(0, knopf->height())));
    });
}

TKonsolenbedienung::TKonsolenbedienung(TKonsolenLogik& logik, const TKonsolenknoepfe& knoepfe,
                                       TRasterlage rasterlage, QObject* parent)
    : QObject(parent), logik_(logik) {
    const auto lage = [this, rasterlage](TKonsolenmenue menue) {
        TMenuelage l = MenuelageErmitteln(logik_, menue);
        if (rasterlage)
            rasterlage(l);
        return l;
    };
    menues_ = new TKonsolenmenues(lage, this);
    const auto rechts = [this](QWidget* w, TKonsolenmenue m) {
        if (w)
            menues_->anRechtsklick(w, m);
    };
    rechts(knoepfe.raster, TKonsolenmenue::Ausgabe);
    rechts(knoepfe.suchen, TKonsolenmenue::Suche);
    rechts(knoepfe.aufnehmen, TKonsolenmenue::Aufnahme);
    rechts(knoepfe.loeschen, TKonsolenmenue::Loeschen);
    rechts(knoepfe.speichern, TKonsolenmenue::Speichern);
    rechts(knoepfe.spalten, TKonsolenmenue::Spalten);
    for (QWidget* feld : knoepfe.felder)
        rechts(feld, TKonsolenmenue::Zwischenablage);
    if (knoepfe.tools)
        menues_->anKlick(knoepfe.tools, TKonsolenmenue::Tools, knoepfe.fenster);

    // The grid menu's row commands take the row that is current when the
    // entry is chosen.
    connect(menues_, &TKonsolenmenues::befehl, this, [this, lage](const TMenuepunkt& punkt) {
        Q_EMIT befehlBeginnt(punkt);
        if (!BefehlAusfuehren(logik_, punkt, lage(TKonsolenmenue::Ausgabe), *oeffner_).erledigt)
            Q_EMIT weiterreichen(punkt);
        Q_EMIT befehlBeendet(punkt);
    });
    if (QAbstractButton* stopp = knoepfe.stopp) {
        stopp->setEnabled(logik_.StoppAktiv());
        connect(stopp, &QAbstractButton::clicked, &logik_, &TKonsolenLogik::StoppButtonClick);
        connect(&logik_, &TKonsolenLogik::beschaeftigtGeaendert, stopp,
                [this, stopp] { stopp->setEnabled(logik_.StoppAktiv()); });
    }
    if (QAbstractButton* test = knoepfe.test)
        connect(test, &QAbstractButton::clicked, this,
                [this] { Testroutine(logik_.Katalog().State()); });
    if (knoepfe.sql)
        knoepfe.sql->setEnabled(false);
}
