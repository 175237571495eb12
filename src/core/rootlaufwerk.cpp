#include "core/rootlaufwerk.h"

QString RootLaufwerk(const QString& pfad) {
    if (pfad.startsWith(QLatin1String("\\\\"))) {
        // "\\server\share": up to the backslash after the share.
        const qsizetype server = pfad.indexOf(u'\\', 2);
        if (server < 0)
            return pfad;
        const qsizetype share = pfad.indexOf(u'\\', server + 1);
        return share < 0 ? pfad : pfad.left(share);
    }
    if (pfad.size() >= 2 && pfad[1] == u':' && pfad[0].isLetter())
        return pfad.left(2);
    return {};
}
