#include "programmsymbol.h"

#include <QDir>

namespace platform {

QIcon programmSymbol() {
    // Pictures made once from resources/icons/sicherhof.svg (this Qt has no
    // SVG reader), one for each size a window or task bar asks for.
    QIcon symbol;
    const QDir bilder(QStringLiteral(":/sicherhof/icons"));
    for (const QString& name : bilder.entryList(QDir::Files))
        symbol.addFile(bilder.filePath(name));
    return symbol;
}

} // namespace platform
