#include "envguard.h"

#include <QtGlobal>

EnvGuard::EnvGuard(const char* name)
    : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}

EnvGuard::EnvGuard(const char* name, const QString& value) : EnvGuard(name) {
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

EnvGuard::~EnvGuard() {
    if (had_)
        qputenv(name_.constData(), old_);
    else
        qunsetenv(name_.constData());
}
