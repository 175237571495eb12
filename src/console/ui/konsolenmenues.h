#pragma once

#include "console/konsolenmenue.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QMenu;
class TKonsolenLogik;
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

    // Entries whose command the console cannot run are shown switched off;
    // without a test every entry follows its rule alone.
    void setVorhanden(std::function<bool(TKonsolenBefehl)> vorhanden) {
        vorhanden_ = std::move(vorhanden);
    }

    // The menu as it was filled last; the tests look into it.
    QMenu* menue(TKonsolenmenue menue);
    // Fills the menu for the situation now.
    bool fuellen(TKonsolenmenue menue);

Q_SIGNALS:
    void befehl(const TMenuepunkt& punkt);

private:
    void eintragen(QMenu* menue, const QList<TMenuepunkt>& punkte);

    TLagegeber lage_;
    std::function<bool(TKonsolenBefehl)> vorhanden_;
    QList<QMenu*> menues_;
};

// The console's widgets the menus and commands attach to, handed over by the
// window; a null one is left out.
struct TKonsolenknoepfe {
    QWidget* fenster = nullptr; // Tools opens relative to it
    QWidget* raster = nullptr;  // the grid menu
    QAbstractButton* suchen = nullptr;
    QAbstractButton* aufnehmen = nullptr;
    QAbstractButton* loeschen = nullptr;
    QAbstractButton* speichern = nullptr;
    QAbstractButton* tools = nullptr;
    QAbstractButton* spalten = nullptr; // " = ": the column menu
    QAbstractButton* stopp = nullptr;
    QAbstractButton* test = nullptr;
    QAbstractButton* sql = nullptr;
    QList<QWidget*> felder; // work-box fields: the clipboard menu
};

// Wires the menus and buttons to the console's logic. A chosen entry runs
// there when the logic holds its command and is handed on otherwise; Stopp
// and Test run there; "S&QL" stays off while the SQL window is not part of
// the console.
class TKonsolenbedienung : public QObject {
    Q_OBJECT
public:
    // The grid's part of the situation (selection, current row), filled in
    // by the window when a menu opens.
    using TRasterlage = std::function<void(TMenuelage&)>;
    TKonsolenbedienung(TKonsolenLogik& logik, const TKonsolenknoepfe& knoepfe,
                       TRasterlage rasterlage = {}, QObject* parent = nullptr);

    TKonsolenmenues& menues() { return *menues_; }
    // Who opens a row's file; the desktop's handler unless set.
    void setOeffner(TDateiOeffner& oeffner) { oeffner_ = &oeffner; }

Q_SIGNALS:
    // A command of another part of the program (intake, file actions,
    // keywords, the clipboard ...).
    void weiterreichen(const TMenuepunkt& punkt);
    // Around every chosen entry, whoever runs it: the window shows its busy
    // state and its fields follow afterwards.
    void befehlBeginnt(const TMenuepunkt& punkt);
    void befehlBeendet(const TMenuepunkt& punkt);

private:
    TKonsolenLogik& logik_;
    TKonsolenmenues* menues_;
    TDateiOeffner* oeffner_ = &desktopOeffner();
};
