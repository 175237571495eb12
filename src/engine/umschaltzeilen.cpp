#include "umschaltzeilen.h"

#include "core/enginestate.h"
#include "platzhalter.h"

namespace {

struct Schlüsselwort {
    QStringView lang;
    QStringView kurz;
    TUmschaltung umschaltung;
};

constexpr Schlüsselwort kSchlüsselwörter[] = {
    {u"unterordner einschließen", u"ue", TUmschaltung::UnterordnerEin},
    {u"unterordner ausschließen", u"ua", TUmschaltung::UnterordnerAus},
    {u"testbetrieb einschalten", u"te", TUmschaltung::TestbetriebEin},
    {u"testbetrieb ausschalten", u"ta", TUmschaltung::TestbetriebAus},
    {u"zwischenstopp einschalten", u"ze", TUmschaltung::ZwischenstoppEin},
    {u"zwischenstopp ausschalten", u"za", TUmschaltung::ZwischenstoppAus},
    {u"standardsicherung", u"st", TUmschaltung::Standardsicherung},
    {u"sammeln", u"sa", TUmschaltung::Sammeln},
    {u"spiegeln", u"sp", TUmschaltung::Spiegeln},
    {u"abgleichen", u"ab", TUmschaltung::Abgleichen},
    {u"verlagern", u"vl", TUmschaltung::Verlagern},
    {u"zusammenführen", u"zf", TUmschaltung::Zusammenführen},
};

bool istZeitfensterAnfang(const QString& s) {
    return s.startsWith(u"von ") || s.startsWith(u"vn ");
}

bool istZeitfensterEnde(const QString& s) {
    return s.startsWith(u"bis ") || s.startsWith(u"bs ");
}

// "$" and hexadecimal digits, or a decimal integer, as a 32-bit number.
bool istGanzzahl(const QString& s) {
    if (s.startsWith(u'$')) {
        const QStringView ziffern = QStringView(s).mid(1);
        if (ziffern.isEmpty() || ziffern.size() > 8)
            return false;
        for (const QChar c : ziffern)
            if (!(c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f')))
                return false;
        return true;
    }
    bool ok = false;
    s.toInt(&ok, 10);
    return ok;
}

} // namespace

std::optional<TUmschaltung> FUmschaltSchlüsselwort(const QString& s) {
    for (const Schlüsselwort& w : kSchlüsselwörter)
        if (s == w.lang || s == w.kurz)
            return w.umschaltung;
    return std::nullopt;
}

bool IstUmschaltzeile(const QString& s) {
    return FUmschaltSchlüsselwort(s).has_value() || s.startsWith(u'$') || istZeitfensterAnfang(s) ||
           istZeitfensterEnde(s) || s == u"vonende" || s == u"bisende";
}

TJobZeileGueltigkeit UmschaltJobzeileGültigkeit(TEngineState& state, const QString& s) {
    const QString ohneKommentar = s.section(u';', 0, 0);
    if (istGanzzahl(QString(ohneKommentar).remove(u' ')))
        return TJobZeileGueltigkeit::jzGültig;

    const QString t = ohneKommentar.toLower().trimmed();
    if (t.contains(u"start ") || t.contains(u'>')) {
        state.Log.ToLog(
            QStringLiteral("UmschaltJobZeileGültigkeit: Falscher String \"%1\"").arg(t));
        return TJobZeileGueltigkeit::jzUngültig;
    }
    if (t == u"vonende" || t == u"bisende")
        return TJobZeileGueltigkeit::jzGültig;
    const bool von = istZeitfensterAnfang(t);
    if (von || istZeitfensterEnde(t)) {
        QString zeit = t.mid(t.indexOf(u' ') + 1).trimmed();
        AdjustDate(zeit, von);
        return zeit == u"Error" ? TJobZeileGueltigkeit::jzUngültig : TJobZeileGueltigkeit::jzGültig;
    }
    return FUmschaltSchlüsselwort(t) ? TJobZeileGueltigkeit::jzGültig
                                     : TJobZeileGueltigkeit::jzUngültig;
}
