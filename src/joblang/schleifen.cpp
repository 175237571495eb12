#include "joblang/schleifen.h"

#include "core/enginestate.h"

namespace {

bool istSchleifenkopf(const QString& klein) {
    return klein.startsWith(u"for :v=") || klein.startsWith(u"for :var=");
}

QString klein(const QString& zeile) {
    return zeile.trimmed().toLower();
}

// One loop from its head at index n; returns the index to go on from.
qsizetype ForCommandSub(TEngineState& state, const QStringList& zeilen, qsizetype n,
                        QStringList& ergebnis) {
    state.Log.EnteringN(10, QStringLiteral("ForCommandSub"));
    state.Log.ToLogN(10, QStringLiteral("At Line %1").arg(n + 1));
    const QString kopf = zeilen.at(n).trimmed().section(u';', 0, 0);
    const QStringList werte = kopf.mid(kopf.indexOf(u'=') + 1).split(u',', Qt::SkipEmptyParts);

    qsizetype ende = n + 1;
    while (ende < zeilen.size() && klein(zeilen.at(ende)) != u"forend" &&
           !istSchleifenkopf(klein(zeilen.at(ende))))
        ++ende;
    for (const QString& roh : werte) {
        const QString wert = roh.trimmed();
        if (wert.isEmpty())
            continue;
        ergebnis << QStringLiteral(":var=") + wert;
        for (qsizetype i = n + 1; i < ende; ++i)
            ergebnis << zeilen.at(i);
    }
    state.Log.LeavingN(10, QStringLiteral("ForCommandSub"));
    return ende < zeilen.size() && klein(zeilen.at(ende)) == u"forend" ? ende + 1 : ende;
}

} // namespace

QStringList ForCommand(TEngineState& state, const QStringList& zeilen) {
    state.Log.EnteringN(10, QStringLiteral("ForCommand"));
    QStringList ergebnis;
    qsizetype i = 0;
    while (i < zeilen.size()) {
        const QString k = klein(zeilen.at(i));
        if (istSchleifenkopf(k)) {
            i = ForCommandSub(state, zeilen, i, ergebnis);
            continue;
        }
        if (k.startsWith(u"forend"))
            state.Log.ToMeldungen(QStringLiteral("Error: ForEnd ohne For-Anweisung. Ignoriert"));
        else
            ergebnis << zeilen.at(i);
        ++i;
    }
    state.Log.LeavingN(10, QStringLiteral("ForCommand"));
    return ergebnis;
}
