#include "catalogdb/like.h"

#include <QList>

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace {

// The pattern read once, in lower case, with its wildcards marked; an
// escaped "%" or "_" is plain text. A search calls like for every row with
// the same pattern, so a statement keeps this beside its pattern.
struct TMuster {
    std::string roh; // as given (UTF-8), to know it again
    std::optional<QChar> escape;
    QString text;
    QList<bool> wild;
    QList<qsizetype> prozent; // places of the wild "%"
    bool unterstrich = false; // a wild "_"
    // The text as bytes when it is ASCII: a value in ASCII is compared as
    // bytes, without becoming a QString.
    bool ascii = false;
    std::string bytes;
};

TMuster musterLesen(const QString& muster, std::optional<QChar> escape) {
    TMuster m;
    m.roh = muster.toStdString();
    m.escape = escape;
    if (escape)
        escape = escape->toLower();
    const QString klein = muster.toLower();
    for (qsizetype i = 0; i < klein.size(); ++i) {
        const QChar c = klein[i];
        if (escape && c == *escape && i + 1 < klein.size()) {
            m.text += klein[++i];
            m.wild << false;
            continue;
        }
        m.text += c;
        const bool wild = c == u'%' || c == u'_';
        m.wild << wild;
        if (wild && c == u'%')
            m.prozent << m.text.size() - 1;
        m.unterstrich = m.unterstrich || (wild && c == u'_');
    }
    m.ascii = true;
    for (const QChar c : std::as_const(m.text))
        m.ascii = m.ascii && c.unicode() < 0x80;
    if (m.ascii)
        m.bytes = m.text.toStdString();
    return m;
}

// The same rules over a QString or over ASCII bytes.
bool beginntMit(QStringView x, QStringView p) {
    return x.startsWith(p);
}
bool beginntMit(std::string_view x, std::string_view p) {
    return x.starts_with(p);
}
bool endetMit(QStringView x, QStringView p) {
    return x.endsWith(p);
}
bool endetMit(std::string_view x, std::string_view p) {
    return x.ends_with(p);
}
bool enthaelt(QStringView x, QStringView p) {
    return x.contains(p);
}
bool enthaelt(std::string_view x, std::string_view p) {
    return x.find(p) != std::string_view::npos;
}
QStringView teil(QStringView v, qsizetype ab, qsizetype n = -1) {
    return n < 0 ? v.mid(ab) : v.mid(ab, n);
}
std::string_view teil(std::string_view v, qsizetype ab, qsizetype n = -1) {
    return n < 0 ? v.substr(size_t(ab)) : v.substr(size_t(ab), size_t(n));
}

template <typename V> bool prozentRegeln(const TMuster& m, V p, V x) {
    const qsizetype n = qsizetype(p.size());
    switch (m.prozent.size()) {
    case 0:
        return p == x;
    case 1: {
        const qsizetype i = m.prozent[0];
        if (i == 0)
            return endetMit(x, teil(p, 1));
        if (i == n - 1)
            return beginntMit(x, teil(p, 0, n - 1));
        return beginntMit(x, teil(p, 0, i)) && endetMit(x, teil(p, i + 1));
    }
    case 2: {
        if (m.prozent[0] != 0 || m.prozent[1] != n - 1)
            return false;
        const V mitte = teil(p, 1, n - 2);
        return !mitte.empty() && enthaelt(x, mitte);
    }
    default:
        return false;
    }
}

template <typename V> bool unterstrichRegel(const TMuster& m, V p, V x) {
    if (p.size() != x.size())
        return false;
    for (qsizetype i = 0; i < qsizetype(x.size()); ++i) {
        const bool beliebig = m.wild[i] && p[i] == u'_';
        if (!beliebig && p[i] != x[i])
            return false;
    }
    return true;
}

template <typename V> bool trifft(const TMuster& m, V p, V klein) {
    return prozentRegeln(m, p, klein) || (m.unterstrich && unterstrichRegel(m, p, klein));
}

bool trifft(const TMuster& m, const QString& wert) {
    const QString klein = wert.toLower();
    return trifft(m, QStringView(m.text), QStringView(klein));
}

// A value as SQLite holds it (UTF-8): ASCII in lower case into a buffer and
// compared as bytes, anything else as a QString.
bool trifftUtf8(const TMuster& m, const unsigned char* wert, int laenge) {
    if (m.ascii) {
        thread_local std::string klein;
        klein.resize(size_t(laenge));
        bool ascii = true;
        for (int i = 0; i < laenge && ascii; ++i) {
            const unsigned char c = wert[i];
            ascii = c < 0x80;
            klein[size_t(i)] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        if (ascii)
            return trifft(m, std::string_view(m.bytes), std::string_view(klein));
    }
    return trifft(m, QString::fromUtf8(reinterpret_cast<const char*>(wert), laenge));
}

void musterFreigeben(void* p) {
    delete static_cast<TMuster*>(p);
}

const char* const kEscapeFehler = "ESCAPE expression must be a single character";

} // namespace

bool LikeTrifft(const QString& muster, const QString& wert, std::optional<QChar> escape) {
    return trifft(musterLesen(muster, escape), wert);
}

SqlErgebnis<QVariant> LikeFunktion(const QList<QVariant>& argumente) {
    std::optional<QChar> escape;
    if (argumente.size() == 3) {
        const QString e = argumente[2].toString();
        if (argumente[2].isNull() || e.size() != 1)
            return SqlFehler{1, QString::fromLatin1(kEscapeFehler)};
        escape = e[0];
    }
    if (argumente.size() < 2 || argumente[0].isNull() || argumente[1].isNull())
        return QVariant();
    return QVariant(LikeTrifft(argumente[0].toString(), argumente[1].toString(), escape));
}

void LikeRoh(sqlite3_context* ctx, int anzahl, sqlite3_value** werte) {
    std::optional<QChar> escape;
    if (anzahl == 3) {
        const QString e =
            sqlite3_value_type(werte[2]) == SQLITE_NULL
                ? QString()
                : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(werte[2])),
                                    sqlite3_value_bytes(werte[2]));
        if (e.size() != 1)
            return sqlite3_result_error(ctx, kEscapeFehler, -1);
        escape = e[0];
    }
    if (anzahl < 2 || sqlite3_value_type(werte[0]) == SQLITE_NULL ||
        sqlite3_value_type(werte[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // A number or a blob is compared as its text.
    const std::string_view roh(reinterpret_cast<const char*>(sqlite3_value_text(werte[0])),
                               size_t(sqlite3_value_bytes(werte[0])));
    auto* m = static_cast<TMuster*>(sqlite3_get_auxdata(ctx, 0));
    TMuster* neu = nullptr;
    if (!m || m->roh != roh || m->escape != escape)
        m = neu =
            new TMuster(musterLesen(QString::fromUtf8(roh.data(), qsizetype(roh.size())), escape));
    sqlite3_result_int(
        ctx, trifftUtf8(*m, sqlite3_value_text(werte[1]), sqlite3_value_bytes(werte[1])) ? 1 : 0);
    // SQLite may free it at once, so it is handed over last.
    if (neu)
        sqlite3_set_auxdata(ctx, 0, neu, musterFreigeben);
}
