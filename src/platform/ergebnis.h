#pragma once

#include "lasterror.h"

#include <QString>

#include <utility>

namespace platform {

// A failure on its way into an Ergebnis of any type: "return Fehler{...};"
// fits every function that returns one.
struct Fehler {
    int code = ERROR_SUCCESS; // Windows number
    int errnoValue = 0;       // the host's errno behind it, 0 when none
};

inline Fehler fehlerAusErrno(int errnoValue) {
    return {windowsCodeForErrno(errnoValue), errnoValue};
}

// What a platform call gives back: its value, or why it failed. Unlike the
// thread's last error it travels with the value, so nothing in between can
// overwrite it. A failure may still carry a value that says more than the
// code (pathState: Missing or Unknown); otherwise value() is T's default.
// The German message is made only when asked for.
template <typename T> class Ergebnis {
public:
    Ergebnis(T value) : value_(std::move(value)) {}
    Ergebnis(Fehler fehler, T valueOnFailure = T())
        : value_(std::move(valueOnFailure)), fehler_(fehler), ok_(false) {}

    bool ok() const { return ok_; }
    const T& value() const { return value_; }
    T& value() { return value_; }
    int code() const { return fehler_.code; }
    int errnoValue() const { return fehler_.errnoValue; }
    QString message() const { return systemMessage(fehler_.code); }
    LastError error() const { return {fehler_.code, fehler_.errnoValue, message()}; }
    // Passes a failure on as another type's: "return result.fehler();".
    Fehler fehler() const { return fehler_; }

private:
    T value_;
    Fehler fehler_;
    bool ok_ = true;
};

template <> class Ergebnis<void> {
public:
    Ergebnis() = default;
    Ergebnis(Fehler fehler) : fehler_(fehler), ok_(false) {}

    bool ok() const { return ok_; }
    int code() const { return fehler_.code; }
    int errnoValue() const { return fehler_.errnoValue; }
    QString message() const { return systemMessage(fehler_.code); }
    LastError error() const { return {fehler_.code, fehler_.errnoValue, message()}; }
    Fehler fehler() const { return fehler_; }

private:
    Fehler fehler_;
    bool ok_ = true;
};

} // namespace platform
