#include "catalog/like.h"

#include <QList>

namespace {

// The pattern with its wildcards marked; an escaped "%" or "_" is plain text.
struct TMuster {
    QString text;
    QList<bool> wild;
};

TMuster musterLesen(const QString& muster, std::optional<QChar> escape) {
    TMuster m;
    for (qsizetype i = 0; i < muster.size(); ++i) {
        const QChar c = muster[i];
        if (escape && c == *escape && i + 1 < muster.size()) {
            m.text += muster[++i];
            m.wild << false;
            continue;
        }
        m.text += c;
        m.wild << (c == u'%' || c == u'_');
    }
    return m;
}

bool prozentRegeln(const TMuster& m, const QString& x) {
    QList<qsizetype> prozent;
    for (qsizetype i = 0; i < m.text.size(); ++i)
        if (m.wild[i] && m.text[i] == u'%')
            prozent << i;
    const QString& p = m.text;
    const qsizetype n = p.size();
    switch (prozent.size()) {
    case 0:
        return p == x;
    case 1: {
        const qsizetype i = prozent[0];
        if (i == 0)
            return x.endsWith(p.mid(1));
        if (i == n - 1)
            return x.startsWith(p.left(n - 1));
        return x.startsWith(p.left(i)) && x.endsWith(p.mid(i + 1));
    }
    case 2: {
        if (prozent[0] != 0 || prozent[1] != n - 1)
            return false;
        const QString mitte = p.mid(1, n - 2);
        return !mitte.isEmpty() && x.contains(mitte);
    }
    default:
        return false;
    }
}

bool unterstrichRegel(const TMuster& m, const QString& x) {
    if (m.text.size() != x.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i) {
        const bool beliebig = m.wild[i] && m.text[i] == u'_';
        if (!beliebig && m.text[i] != x[i])
            return false;
    }
    return true;
}

} // namespace

bool LikeTrifft(const QString& muster, const QString& wert, std::optional<QChar> escape) {
    if (escape)
        escape = escape->toLower();
    const TMuster m = musterLesen(muster.toLower(), escape);
    const QString x = wert.toLower();
    if (prozentRegeln(m, x))
        return true;
    for (qsizetype i = 0; i < m.text.size(); ++i)
        if (m.wild[i] && m.text[i] == u'_')
            return unterstrichRegel(m, x);
    return false;
}

SqlErgebnis<QVariant> LikeFunktion(const QList<QVariant>& argumente) {
    std::optional<QChar> escape;
    if (argumente.size() == 3) {
        const QString e = argumente[2].toString();
        if (argumente[2].isNull() || e.size() != 1)
            return SqlFehler{1, QStringLiteral("ESCAPE expression must be a single character")};
        escape = e[0];
    }
    if (argumente.size() < 2 || argumente[0].isNull() || argumente[1].isNull())
        return QVariant();
    return QVariant(LikeTrifft(argumente[0].toString(), argumente[1].toString(), escape));
}
