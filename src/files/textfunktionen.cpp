#include "files/textfunktionen.h"

#include "platform/germanformat.h"

int LastBackslash(const QString& s) {
    return int(s.lastIndexOf(u'\\')) + 1;
}

int lastpos(const QString& pattern, const QString& s) {
    if (pattern.isEmpty())
        return 0;
    return int(s.lastIndexOf(pattern, -1, Qt::CaseSensitive)) + 1;
}

int Vorkommen(const QString& pattern, const QString& s) {
    if (pattern.isEmpty() || s.isEmpty() || pattern.size() > s.size())
        return 0;
    int n = 0;
    for (qsizetype i = 0; i + pattern.size() <= s.size(); ++i)
        if (QStringView(s).mid(i, pattern.size()).compare(pattern, Qt::CaseInsensitive) == 0)
            ++n;
    return n;
}

bool StringStartetMit(const QString& pattern, const QString& s) {
    return !pattern.isEmpty() && s.startsWith(pattern, Qt::CaseSensitive);
}

bool StringEndetMit(const QString& pattern, const QString& s) {
    return s.size() > pattern.size() && s.endsWith(pattern, Qt::CaseSensitive);
}

QString FTeilString(QString& s, const QString& delimiter) {
    const qsizetype p = delimiter.isEmpty() ? -1 : s.indexOf(delimiter);
    if (p < 0) {
        const QString alles = s;
        s.clear();
        return alles;
    }
    const QString teil = s.left(p);
    s.remove(0, p + delimiter.size());
    return teil;
}

QString StringTeil(QString& s, const QString& delimiter) {
    return FTeilString(s, delimiter);
}

void FillString(QString& s, QChar c, int n) {
    if (s.size() < n)
        s.prepend(QString(n - s.size(), c));
}

void Purge(QString& s, QChar c) {
    s.remove(c);
}

void TextErsetzen(QString& s, const QString& token, const QString& value) {
    if (s.isEmpty() || token.isEmpty())
        return;
    qsizetype von = 0;
    for (;;) {
        const qsizetype p = s.indexOf(token, von, Qt::CaseInsensitive);
        if (p < 0)
            return;
        s.replace(p, token.size(), value);
        von = p + value.size();
    }
}

qint64 StrToIntDefEx(QString s, qint64 def) {
    s.remove(u'.');
    bool ok = false;
    const qint64 n = s.trimmed().toLongLong(&ok);
    return ok ? n : def;
}

QString IntToStrEx(qint64 n) {
    return platform::formatThousands(n);
}

QString Int64ToStrEx(qint64 n) {
    return platform::formatThousands(n);
}

QString Zeitstring(const QDateTime& t, bool compact) {
    return t.toString(compact ? QStringLiteral("yyMMddhhmmsszzz")
                              : QStringLiteral("yyMMdd-hhmm-sszzz"));
}

QString Anfuehrung(const QString& s) {
    return u'"' + s + u'"';
}
