#pragma once

#include <QByteArray>
#include <QString>

// Puts an environment variable back as it was when the guard goes out of
// scope; the second form also sets it for that time (a null value unsets it).
class EnvGuard {
public:
    explicit EnvGuard(const char* name);
    EnvGuard(const char* name, const QString& value);
    ~EnvGuard();

    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    QByteArray name_;
    bool had_;
    QByteArray old_;
};
