#pragma once

#include "platform/winpath.h"

#include <QString>

#include <optional>

class TEngineState;
class TKonsolenLogik;

// Opening a catalogued file from the console's grid with the desktop's
// handler: program files only with the ExecutablesOption, other kinds of file
// once the user has allowed their extension.

// How the desktop is asked. Tests give one that records itself.
class TDateiOeffner {
public:
    virtual ~TDateiOeffner() = default;
    // The shell's "open"; a result above 32 is success, as the shell counts.
    virtual int oeffnen(const platform::WinPath& pfad) = 0;
    // Who is in front; nothing where this desktop cannot tell, and then
    // nobody waits for the opened window.
    virtual std::optional<QString> vordergrund() = 0;
    // A pause with the window kept responsive.
    virtual void warten(int ms) = 0;
};
// The desktop's handler; it sees no foreground window.
TDateiOeffner& desktopOeffner();

// At most this long the console waits for the opened file's window.
constexpr int kVordergrundWartezeitMs = 10000;

enum class TOeffnenAusgang {
    Geoeffnet,
    NichtOnline,     // the file is not there
    Ausfuehrbar,     // a program file without the ExecutablesOption
    NichtZugelassen, // the user did not allow its extension
    Misslungen,      // the desktop could not open it
};

// The real path of a row: a share's volume is its root and the folder lies
// below it; any other folder begins with its drive. Values are trimmed.
QString Zeilenpfad(const QString& datentraeger, const QString& ordner, const QString& name);
// ".pdf" of "C:\a\Brief.PDF"; empty without one.
QString Nachname(const QString& pfad);

// The checks and the opening of one file; an extension allowed here is
// kept in the settings (Nachnamen, NachnamenErgänzung) once the file opened.
TOeffnenAusgang DateiOeffnen(TEngineState& state, const QString& pfad, TDateiOeffner& oeffner);
// "... öffnen/ausführen" on a grid row: busy meanwhile, the file looked for
// first (not online: beep and message), then DateiOeffnen.
TOeffnenAusgang ZeileOeffnen(TKonsolenLogik& logik, const QString& datentraeger,
                             const QString& ordner, const QString& name,
                             TDateiOeffner& oeffner = desktopOeffner());
