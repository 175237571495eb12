#include "catalogdb/katalogformen.h"

#include "core/log.h"
#include "platform/germanformat.h"

#include <ctime>

namespace {

const QString kIsoFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct TAttributbuchstabe {
    quint32 bit;
    char16_t buchstabe;
};
constexpr TAttributbuchstabe kAttributbuchstaben[] = {
    {0x1, u'R'},   {0x2, u'H'},   {0x4, u'S'},    {0x10, u'D'},   {0x20, u'A'},   {0x80, u'N'},
    {0x100, u'T'}, {0x800, u'C'}, {0x1000, u'O'}, {0x2000, u'I'}, {0x4000, u'E'}, {0x10000, u'V'},
};

// Reads the numbers at the given 0-based positions and lengths in the order
// year, month, day, hour, minute, second; stops at the first that is no number.
struct TZeitteile {
    int werte[6] = {0, 0, 0, 0, 0, 0};
    bool ok = false;
};

TZeitteile zeitteileLesen(const QString& s, const int (&stellen)[6][2]) {
    TZeitteile t;
    for (int i = 0; i < 6; ++i) {
        const QString teil = s.mid(stellen[i][0], stellen[i][1]);
        bool ok = teil.size() == stellen[i][1];
        for (const QChar c : teil)
            ok = ok && c >= u'0' && c <= u'9';
        if (!ok)
            return t;
        t.werte[i] = teil.toInt();
    }
    const QDate datum(t.werte[0], t.werte[1], t.werte[2]);
    const QTime zeit(t.werte[3], t.werte[4], t.werte[5]);
    t.ok = datum.isValid() && zeit.isValid();
    return t;
}

struct TGelesen {
    TZeitteile teile;
    QDateTime zeit; // invalid when the text is malformed
};

// Malformed text beeps and is logged under the name of the conversion.
TGelesen zeitLesen(TLog& log, const QString& s, const int (&stellen)[6][2],
                   const QString& funktion) {
    TGelesen g{zeitteileLesen(s, stellen), {}};
    const int* w = g.teile.werte;
    if (g.teile.ok) {
        g.zeit = QDateTime(QDate(w[0], w[1], w[2]), QTime(w[3], w[4], w[5]));
        return g;
    }
    platform::beep();
    log.ToLog(funktion + QStringLiteral(": Falscher String \"") + s + u'"');
    return g;
}

} // namespace

QString DateTimeToIso(const QDateTime& t) {
    if (!t.isValid())
        return {};
    const QDate tag = t.date();
    if (tag.year() < 0 || tag.year() > 9999)
        return t.toString(kIsoFormat);
    // Digit by digit: toString reads its format anew for every value, and
    // an intake or a catalogued backup writes four dates a file.
    const QTime zeit = t.time();
    QString text(19, u'-');
    const auto ziffern = [&text](qsizetype ab, int wert, int stellen) {
        for (qsizetype i = ab + stellen - 1; i >= ab; --i, wert /= 10)
            text[i] = QChar(char16_t(u'0' + wert % 10));
    };
    ziffern(0, tag.year(), 4);
    ziffern(5, tag.month(), 2);
    ziffern(8, tag.day(), 2);
    text[10] = u' ';
    ziffern(11, zeit.hour(), 2);
    text[13] = u':';
    ziffern(14, zeit.minute(), 2);
    text[16] = u':';
    ziffern(17, zeit.second(), 2);
    return text;
}

QString FileTimeToLocalIso(const QDateTime& utc) {
    return DateTimeToIso(Ortszeit(utc));
}

QDateTime Ortszeit(const QDateTime& t) {
    // Times before 1970 or after 2037 are rare and left to Qt, which has
    // its own rules for instants the C library may not cover.
    constexpr qint64 kBis = qint64(0x7fffffff) * 1000;
    const qint64 ms = t.isValid() ? t.toMSecsSinceEpoch() : -1;
    if (ms < 0 || ms > kBis)
        return t.toLocalTime();
    // localtime_r reads the zone once, where tzset reads it on every call.
    static const bool zoneGelesen = (tzset(), true);
    Q_UNUSED(zoneGelesen);
    const std::time_t sekunden = std::time_t(ms / 1000);
    std::tm teile{};
    if (localtime_r(&sekunden, &teile) == nullptr)
        return t.toLocalTime();
    // With the offset of that moment, not of today: summer and winter time
    // stay apart as toLocalTime keeps them.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::OffsetFromUTC, int(teile.tm_gmtoff));
}

QString DateTimeToStrEx(const QDateTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("yyyyMMddHHmmss")) : QString();
}

QDateTime IsoToDateTime(TLog& log, const QString& s) {
    static const int stellen[6][2] = {{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}};
    return zeitLesen(log, s, stellen, QStringLiteral("IsoToDateTime")).zeit;
}

QDateTime StrToDateTimeEx(TLog& log, const QString& s) {
    static const int stellen[6][2] = {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}};
    const TGelesen g = zeitLesen(log, s, stellen, QStringLiteral("StrToDateTimeEx"));
    if (!g.zeit.isValid()) {
        const auto n = [&](int i) { return QString::number(g.teile.werte[i]); };
        log.ToLog(QStringLiteral("Year:  ") + n(0) + QStringLiteral("  Month: ") + n(1) +
                  QStringLiteral("  Day:   ") + n(2) + QStringLiteral("  Hour:  ") + n(3) +
                  QStringLiteral("  Sec:   ") + n(5));
    }
    return g.zeit;
}

QDateTime ToDateTime(TLog& log, const QString& s) {
    const QString t = s.trimmed();
    if (t.size() == 14)
        return StrToDateTimeEx(log, t);
    if (t.size() == 19 && t[4] == u'-')
        return IsoToDateTime(log, t);
    if (t.size() == 19)
        return platform::parseGermanDateTime(t);
    return {};
}

QString XDateTimeStr(const QString& s) {
    if (s.isEmpty())
        return s;
    if (s.size() > 2 && s[2] == u'.') {
        const QString rest = s.mid(11, 9);
        return s.mid(6, 4) + u'-' + s.mid(3, 2) + u'-' + s.left(2) +
               (rest.isEmpty() ? QString() : u' ' + rest);
    }
    const QString rest = s.mid(11, 8);
    return s.mid(8, 2) + u'.' + s.mid(5, 2) + u'.' + s.left(4) +
           (rest.isEmpty() ? QString() : u' ' + rest);
}

QString AttribString(quint32 attribute) {
    QString s;
    for (const TAttributbuchstabe& a : kAttributbuchstaben)
        if (attribute & a.bit)
            s += QChar(a.buchstabe);
    return s;
}

QString AdjustOrdner(const QString& ordner) {
    if (!ordner.startsWith(QLatin1String("\\\\")))
        return ordner;
    QString s = ordner;
    if (!s.endsWith(u'\\'))
        s += u'\\';
    const QString rest = s.mid(Freigabewurzel(s).size());
    return rest.isEmpty() ? QStringLiteral("\\") : rest;
}

QString Freigabewurzel(const QString& pfad) {
    const qsizetype nachServer = pfad.indexOf(u'\\', 2);
    const qsizetype nachFreigabe = nachServer < 0 ? -1 : pfad.indexOf(u'\\', nachServer + 1);
    return nachFreigabe < 0 ? pfad : pfad.left(nachFreigabe);
}

QString Eingerahmt(const QString& text) {
    return u' ' + text.trimmed() + u' ';
}

QString OrdnerSpeicherform(const QString& ordner) {
    QString o = AdjustOrdner(ordner.trimmed());
    if (!o.endsWith(u'\\'))
        o += u'\\';
    return Eingerahmt(o);
}

QList<std::pair<QString, QVariant>> ordnerUndDarunterWerte(const QString& ordner) {
    const QString praefix = OrdnerSpeicherform(ordner).chopped(1);
    return {{QStringLiteral("Praefix"), praefix},
            {QStringLiteral("Ende"),
             praefix.chopped(1) + QChar(char16_t(praefix.back().unicode() + 1))}};
}

QString DateizeileEinfuegenSql(const QString& tabelle) {
    return QStringLiteral("INSERT INTO ") + tabelle +
           QStringLiteral(" VALUES (:Name, :Größe, :Datenträger, :Ordner, :DDatum, :EDatum, "
                          ":ZDatum, :ADatum, :Rechnername, :Schlagwörter, :Attribs, :Hash)");
}

QList<std::pair<QString, QVariant>> Speicherform(const TDateizeile& z) {
    QString schlagwoerter = z.Schlagwoerter.trimmed();
    schlagwoerter.replace(u'"', u'\'');
    return {
        {QStringLiteral("Name"), Eingerahmt(z.Name)},
        // Decimal text; the column's numeric affinity stores it as a number.
        {QStringLiteral("Größe"), QString::number(z.Groesse)},
        {QStringLiteral("Datenträger"), Eingerahmt(z.Datentraeger)},
        {QStringLiteral("Ordner"), OrdnerSpeicherform(z.Ordner)},
        {QStringLiteral("DDatum"), DateTimeToIso(z.DDatum)},
        {QStringLiteral("EDatum"), DateTimeToIso(z.EDatum)},
        {QStringLiteral("ZDatum"), DateTimeToIso(z.ZDatum)},
        {QStringLiteral("ADatum"), DateTimeToIso(z.ADatum)},
        {QStringLiteral("Rechnername"), Eingerahmt(z.Rechner)},
        {QStringLiteral("Schlagwörter"),
         schlagwoerter.isEmpty() ? QString() : Eingerahmt(schlagwoerter)},
        {QStringLiteral("Attribs"), AttribString(z.Attribs)},
        {QStringLiteral("Hash"), z.Hash},
    };
}
