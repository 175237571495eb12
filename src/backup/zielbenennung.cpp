#include "backup/zielbenennung.h"

#include "core/enginestate.h"
#include "core/programmversion.h"
#include "files/textfunktionen.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString zweistellig(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The program's date format: "yyyy", "yy", "mm" (month), "dd", "hh" and "nn"
// (minute); every other character is copied as it is.
QString formatieren(const QDateTime& t, const QString& format) {
    const QDate d = t.date();
    const QTime z = t.time();
    QString text;
    for (qsizetype i = 0; i < format.size();) {
        const QStringView rest = QStringView(format).mid(i);
        if (rest.startsWith(u"yyyy")) {
            text += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            i += 4;
        } else if (rest.startsWith(u"yy")) {
            text += zweistellig(d.year() % 100);
            i += 2;
        } else if (rest.startsWith(u"mm")) {
            text += zweistellig(d.month());
            i += 2;
        } else if (rest.startsWith(u"dd")) {
            text += zweistellig(d.day());
            i += 2;
        } else if (rest.startsWith(u"hh")) {
            text += zweistellig(z.hour());
            i += 2;
        } else if (rest.startsWith(u"nn")) {
            text += zweistellig(z.minute());
            i += 2;
        } else {
            text += format[i];
            ++i;
        }
    }
    return text;
}

QString woche(const QDateTime& t) {
    int jahr = 0;
    const int nummer = t.date().weekNumber(&jahr);
    return QStringLiteral("%1Kw%2").arg(jahr).arg(zweistellig(nummer));
}

QString buildnummer(const QString& version) {
    const QStringList teile = version.split(u'.');
    return teile.size() >= 4 ? QString::number(teile[3].toInt()) : QStringLiteral("0");
}

struct Muster {
    const char16_t* muster;
    const char16_t* bezeichnung;
    // A date format, or one of the special values below.
    const char16_t* format;
};

constexpr const char16_t* kWoche = u"<Woche>";
constexpr const char16_t* kProgrammdatum = u"<Programmdatum>";
constexpr const char16_t* kBuild = u"<Build>";
constexpr const char16_t* kSpecifyer = u"<Specifyer>";

// In this order; the first that occurs is the only one replaced.
constexpr Muster kMuster[] = {
    {u"******", u"Zeitpunkt ", u"yyyy\\mm\\dd\\hh\\nn"},
    {u"*****", u"Zeitpunkt ", u"yyyy\\mm\\dd\\hh"},
    {u"****", u"Datum ", u"yyyy\\mm\\dd"},
    {u"***", u"Monat ", u"mm (yyyy)"},
    {u"**", u"Jahr ", u"yyyy"},
    {u"*", u"", kWoche},
    {u"?7", u"", kProgrammdatum},
    {u"?6", u"", kBuild},
    {u"?5", u"", u"yyyy-mm-dd hh.nn"},
    {u"?4", u"", u"yyyy-mm-dd hh"},
    {u"?3", u"", u"yyyy-mm-dd"},
    {u"?2", u"", u"yyyy-mm"},
    {u"?1", u"", u"yyyy"},
    {u"??????", u"Zeitpunkt ", u"yyyy mm dd hh nn"},
    {u"?????", u"Zeitpunkt ", u"yyyy mm dd hh"},
    {u"????", u"Datum ", u"yyyy mm dd"},
    {u"???", u"Monat ", u"mm (yy)"},
    {u"??", u"Jahr ", u"yy"},
    {u"?", u"", kSpecifyer},
};

QString wert(const Muster& m, const TZielwerte& werte) {
    if (m.format == kWoche)
        return woche(werte.zeitpunkt);
    if (m.format == kProgrammdatum)
        return formatieren(werte.programmDatum, QStringLiteral("yyyy-mm-dd hhnn"));
    if (m.format == kBuild)
        return buildnummer(werte.programmVersion);
    if (m.format == kSpecifyer)
        return werte.specifyer.isEmpty() ? QStringLiteral("DefSpec") : werte.specifyer;
    return formatieren(werte.zeitpunkt, QString::fromUtf16(m.format));
}

} // namespace

void SourceBaseTrennen(QString& base, QString& maske, QString& fehler) {
    maske = QStringLiteral("\\*.*");
    fehler.clear();
    if (!base.contains(u'?') && !base.contains(u'*'))
        return;
    const int p = LastBackslash(base);
    if (p == 0)
        return;
    const QString kopf = base.left(p - 1);
    const QString schwanz = base.mid(p - 1, 255);
    if (kopf.contains(u'?') || kopf.contains(u'*')) {
        fehler = QStringLiteral("Falsche Quellangabe \"") + base + u'"';
        return;
    }
    base = kopf;
    maske = schwanz.toLower();
}

void ExpandDestibase(QString& ziel, const TZielwerte& werte) {
    for (const Muster& m : kMuster) {
        const QString muster = QString::fromUtf16(m.muster);
        const qsizetype p = ziel.indexOf(muster);
        if (p < 0)
            continue;
        ziel.replace(p, muster.size(), QString::fromUtf16(m.bezeichnung) + wert(m, werte));
        return;
    }
}

void ExpandDestibase(TEngineState& state, QString& ziel) {
    const QString trace = QStringLiteral("ExpandDestibase");
    state.Log.EnteringN(3, trace);
    TZielwerte werte;
    werte.zeitpunkt = state.DurchgangStartzeit.isValid() ? state.DurchgangStartzeit
                                                         : QDateTime::currentDateTime();
    werte.specifyer = state.Specifyer;
    const QString programm = state.ProgrammDatei.isEmpty() ? QCoreApplication::applicationFilePath()
                                                           : state.ProgrammDatei;
    werte.programmDatum = QFileInfo(programm).lastModified();
    werte.programmVersion = FileVersion();
    ExpandDestibase(ziel, werte);
    state.Log.LeavingN(3, trace);
}
