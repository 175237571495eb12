#include "core/programmversion.h"

QString FileVersion() {
    return QStringLiteral(SICHERHOF_VERSION);
}
