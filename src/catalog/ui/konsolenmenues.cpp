#include "catalog/ui/konsolenmenues.h"

#include <QAbstractButton>
#include <QMenu>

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
            unter->setEnabled(p.aktiv);
            unter->menuAction()->setVisible(p.sichtbar);
            eintragen(unter, p.unter);
            continue;
        }
        QAction* a = menue->addAction(p.text);
        a->setEnabled(p.aktiv);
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
