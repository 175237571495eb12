#pragma once

#include "catalog/konsolenmenue.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QMenu;
class QPoint;
class QWidget;

// The console's pop-up menus, built from the menu tables each time one
// opens. A chosen entry is reported with befehl(); the console runs it.
class TKonsolenmenues : public QObject {
    Q_OBJECT
public:
    // lage gives the situation when a menu opens.
    using TLagegeber = std::function<TMenuelage(TKonsolenmenue)>;
    explicit TKonsolenmenues(TLagegeber lage, QObject* parent = nullptr);
    ~TKonsolenmenues() override;

    // The menu opens on a right click on the widget (a button, the grid, a
    // work-box field).
    void anRechtsklick(QWidget* widget, TKonsolenmenue menue);
    // The menu opens when the button is clicked (the Tools button): below
    // the button, or with a window given 160 pixels left of and 120 above
    // its lower right corner.
    void anKlick(QAbstractButton* knopf, TKonsolenmenue menue, QWidget* fenster = nullptr);
    // Fills the menu for the situation and opens it at the point; false (and
    // nothing shown) when the situation keeps it closed.
    bool zeigen(TKonsolenmenue menue, const QPoint& global);

    // The menu as it was filled last; the tests look into it.
    QMenu* menue(TKonsolenmenue menue);
    // Fills the menu for the situation now.
    bool fuellen(TKonsolenmenue menue);

Q_SIGNALS:
    void befehl(const TMenuepunkt& punkt);

private:
    void eintragen(QMenu* menue, const QList<TMenuepunkt>& punkte);

    TLagegeber lage_;
    QList<QMenu*> menues_;
};
