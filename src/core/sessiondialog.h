#pragma once

#include <QString>

// How the user closed the session dialog.
enum class TSessiondialogErgebnis : quint8 { Ok, Abbrechen };

// The name the session log gives the result ("mrOk", "mrCancel").
inline QString ModalResultName(TSessiondialogErgebnis ergebnis) {
    return ergebnis == TSessiondialogErgebnis::Ok ? QStringLiteral("mrOk")
                                                  : QStringLiteral("mrCancel");
}

// The session dialog is a window, far above the control file that opens it
// after a save; the window implements this and sets it on the state
// (TEngineState::Sessiondialog).
class TSessiondialog {
public:
    virtual ~TSessiondialog() = default;
    // Shows the dialog modally and returns when it is closed.
    virtual TSessiondialogErgebnis Zeigen() = 0;
};
