#pragma once

#include "console/dateioeffnen.h"
#include "console/konsole.h"
#include "console/konsolenmenue.h"

#include <QObject>

class TKatalog;
class TKonsole;
class TKonsolenbedienung;
class TSuchfenster;

// The console as the program uses it: the window, its logic, the menus on
// its buttons and the search window, wired into one. The logic decides what
// the grid shows and when the console is busy; the window follows, and a
// busy spell of the window's own (loading, keyword input) makes the logic
// busy too, so both refuse alike.
class TKonsolenverbund : public QObject {
    Q_OBJECT
public:
    // Lives as long as the window, as its child.
    TKonsolenverbund(TKonsole& konsole, TDateiOeffner& oeffner);

    // The wiring of a console built by KonsoleAufbauen; null for a bare one.
    static TKonsolenverbund* von(TKonsole& konsole);

    TKonsole& Konsole() { return konsole_; }
    TKonsolenLogik& Logik() { return *logik_; }
    TKonsolenbedienung& Bedienung() { return *bedienung_; }
    TSuchfenster& Suchfenster() { return *suchfenster_; }

    // "Such&en...": the search window, window-modal; its statement runs once
    // it closes with "Starten".
    void SucheButtonClick();
    // A click on the command bar: the global search over name, folder and
    // keywords.
    void GlobalsucheClick();
    // The middle button on "Such&en...".
    void VolumeUebersicht();
    // A catalog file by name, loaded or started empty (the test areas' reset).
    void KatalogOeffnenOderAnlegen(const QString& name);

Q_SIGNALS:
    // A command of a part of the program the console does not hold.
    void weiterreichen(const TMenuepunkt& punkt);

private:
    void ausgabeZeigen(const TAusfuehrEntscheidung& d);
    void sucheAusfuehren();
    void befehl(const TMenuepunkt& punkt);
    void rasterlage(TMenuelage& l);
    void dateiOeffnen(int zeile);
    void farbeAnwenden(quint32 rgb);
    void statusZeigen(const QString& text);
    void beschaeftigtSpiegeln(bool vonLogik, bool beschaeftigt);

    TKonsole& konsole_;
    TKonsolenLogik* logik_;
    TKonsolenbedienung* bedienung_;
    TSuchfenster* suchfenster_;
    TDateiOeffner& oeffner_;
    quint64 gezeigterLauf_ = 0;
    bool spiegelt_ = false;
    bool befehlBeschaeftigt_ = false;
};

// A complete console for the catalog: what the main window creates once and
// opens with KonsoleOeffnen.
TKonsole* KonsoleAufbauen(TKatalog& katalog, QWidget* parent = nullptr,
                          TDateiOeffner& oeffner = desktopOeffner());
