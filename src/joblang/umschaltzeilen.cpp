#include "joblang/umschaltzeilen.h"

#include "core/enginestate.h"
#include "joblang/anfrage.h"
#include "joblang/kennung.h"
#include "joblang/optionencode.h"
#include "joblang/platzhalter.h"
#include "joblang/sicherungsart.h"
#include "joblang/variablen.h"
#include "platform/germanformat.h"

namespace {

struct Schluesselwort {
    QStringView lang;
    QStringView kurz;
    TUmschaltung umschaltung;
};

constexpr Schluesselwort kSchluesselwoerter[] = {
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
    {u"zusammenführen", u"zf", TUmschaltung::Zusammenfuehren},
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

std::optional<TUmschaltung> FUmschaltSchluesselwort(const QString& s) {
    for (const Schluesselwort& w : kSchluesselwoerter)
        if (s == w.lang || s == w.kurz)
            return w.umschaltung;
    return std::nullopt;
}

bool IstUmschaltzeile(const QString& s) {
    return FUmschaltSchluesselwort(s).has_value() || s.startsWith(u'$') ||
           istZeitfensterAnfang(s) || istZeitfensterEnde(s) || s == u"vonende" || s == u"bisende";
}

TJobZeileGueltigkeit UmschaltJobzeileGueltigkeit(TEngineState& state, const QString& s) {
    const QString ohneKommentar = s.section(u';', 0, 0);
    if (istGanzzahl(QString(ohneKommentar).remove(u' ')))
        return TJobZeileGueltigkeit::jzGueltig;

    const QString t = ohneKommentar.toLower().trimmed();
    if (t.contains(u"start ") || t.contains(u'>')) {
        state.JobzeilenGrund =
            QStringLiteral("UmschaltJobZeileGültigkeit: Falscher String \"%1\"").arg(t);
        return TJobZeileGueltigkeit::jzUngueltig;
    }
    if (t == u"vonende" || t == u"bisende")
        return TJobZeileGueltigkeit::jzGueltig;
    const bool von = istZeitfensterAnfang(t);
    if (von || istZeitfensterEnde(t)) {
        QString zeit = t.mid(t.indexOf(u' ') + 1).trimmed();
        AdjustDate(zeit, von);
        return zeit == u"Error" ? TJobZeileGueltigkeit::jzUngueltig
                                : TJobZeileGueltigkeit::jzGueltig;
    }
    return FUmschaltSchluesselwort(t) ? TJobZeileGueltigkeit::jzGueltig
                                      : TJobZeileGueltigkeit::jzUngueltig;
}

namespace {

// The presets: what the options are reset from, the code and the mode.
struct TVoreinstellung {
    TUmschaltung umschaltung;
    bool listenLoeschen;
    quint16 code;
    int art;
    QStringView meldung;
};

constexpr TVoreinstellung kVoreinstellungen[] = {
    {TUmschaltung::Standardsicherung, false, 0x083, kSicherungsartStandard,
     u"Umschaltung auf Standardsicherung"},
    {TUmschaltung::Sammeln, false, 0x183, kSicherungsartSammeln, u"Umschaltung auf \"Sammeln\""},
    {TUmschaltung::Spiegeln, true, 0x4A3, kSicherungsartSpiegeln, u"Umschaltung auf \"Spiegeln\""},
    {TUmschaltung::Abgleichen, true, 0x08F, kSicherungsartAbgleichen,
     u"Umschaltung auf \"Abgleichen\""},
    {TUmschaltung::Verlagern, false, 0x193, kSicherungsartVerlagern,
     u"Umschaltung auf \"Verlagern\""},
    {TUmschaltung::Zusammenfuehren, false, 0x1C3, kSicherungsartZusammenfuehren,
     u"Umschaltung auf \"Zusammenführen\""},
};

void schluesselwortAusfuehren(TEngineState& state, TUmschaltung u) {
    switch (u) {
    case TUmschaltung::UnterordnerEin:
        SetBit(state, int(TOptionsbit::Unterordner));
        state.Log.ToLogT(QStringLiteral("Unterordner-Option wurde eingeschaltet"));
        SicherungsartAnzeigen(state, kSicherungsartSpeziell);
        return;
    case TUmschaltung::UnterordnerAus:
        ClearBit(state, int(TOptionsbit::Unterordner));
        state.Log.ToLogT(QStringLiteral("Unterordner-Option wurde ausgeschaltet"));
        SicherungsartAnzeigen(state, kSicherungsartSpeziell);
        return;
    case TUmschaltung::TestbetriebEin:
        state.Log.TestFlag = true;
        state.Log.ToLogT(QStringLiteral("Testbetrieb wurde eingeschaltet"));
        return;
    case TUmschaltung::TestbetriebAus:
        // Said while the channel is still open, so the switch shows in the log.
        state.Log.ToLogT(QStringLiteral("Testbetrieb wurde ausgeschaltet"));
        state.Log.TestFlag = false;
        return;
    case TUmschaltung::ZwischenstoppEin:
        state.Einstellungen.ZwischenstoppOption = true;
        state.Log.ToLogT(QStringLiteral("Umschaltung auf \"Zwischenstopp ein\""));
        return;
    case TUmschaltung::ZwischenstoppAus:
        state.Einstellungen.ZwischenstoppOption = false;
        state.Log.ToLogT(QStringLiteral("Umschaltung auf \"Zwischenstopp aus\""));
        return;
    case TUmschaltung::Standardsicherung:
    case TUmschaltung::Sammeln:
    case TUmschaltung::Spiegeln:
    case TUmschaltung::Abgleichen:
    case TUmschaltung::Verlagern:
    case TUmschaltung::Zusammenfuehren:
        break;
    }
    for (const TVoreinstellung& v : kVoreinstellungen) {
        if (v.umschaltung != u)
            continue;
        const bool spiegeln = u == TUmschaltung::Spiegeln;
        if (spiegeln)
            state.Log.Entering(QStringLiteral("OptionenumschaltungSp"));
        OptionenInGrundstellungSetzen(state, v.listenLoeschen);
        state.Optionencode = v.code;
        state.Log.ToLogT(v.meldung.toString());
        SicherungsartAnzeigen(state, v.art);
        if (spiegeln)
            state.Log.Leaving(QStringLiteral("OptionenumschaltungSp"));
    }
}

// The start ("von") or end of the time window; false when the time cannot
// be read, since an open window would quietly take in every file.
bool zeitfensterSetzen(TEngineState& state, const QString& s, bool von) {
    QString zeit = s.mid(s.indexOf(u' ') + 1).trimmed();
    AdjustDate(zeit, von);
    if (zeit == u"Error")
        return false;
    if (!zeit.contains(u':'))
        zeit += von ? QStringLiteral(" 0:0:0") : QStringLiteral(" 23:59:59");
    const QDateTime zeitpunkt = platform::parseGermanDateTime(zeit);
    if (!zeitpunkt.isValid())
        return false;
    if (von) {
        state.VonZeitpunkt = zeitpunkt;
        state.Log.ToLogN(10, QStringLiteral("Setze VonZeitpunkt auf ") +
                                 platform::formatDateTimeC(zeitpunkt));
    } else {
        state.BisZeitpunkt = zeitpunkt;
        state.Log.ToLogN(10, QStringLiteral("Setze BisZeitpunkt auf  ") +
                                 platform::formatDateTimeC(zeitpunkt));
    }
    return true;
}

void hexcodeSetzen(TEngineState& state, const QString& s) {
    bool ok = false;
    const uint wert = QString(s).remove(u' ').mid(1).toUInt(&ok, 16);
    if (ok && wert <= 0xFFFF) {
        state.Optionencode = quint16(wert);
    } else {
        state.tell(QStringLiteral("Falscher Hexstring \"%1\"").arg(s));
        state.Optionencode = 0;
    }
    SicherungsartAnzeigen(state, kSicherungsartSpeziell);
}

QString nachErstemBlank(const QString& s) {
    const qsizetype pos = s.indexOf(u' ');
    return pos < 0 ? QString() : s.mid(pos + 1).trimmed();
}

} // namespace

void Optionenumschaltung(TEngineState& state, const QString& zeile, bool& ok, bool& fehler,
                         int jobnummer) {
    state.Log.Entering(QStringLiteral("Optionenumschaltung"));
    ok = true;
    const QString s = zeile.toLower().trimmed().section(u';', 0, 0).trimmed();
    if (s.startsWith(u'$') && istGanzzahl(QString(s).remove(u' '))) {
        hexcodeSetzen(state, s);
    } else if (const auto u = FUmschaltSchluesselwort(s)) {
        schluesselwortAusfuehren(state, *u);
    } else if (istZeitfensterAnfang(s) || istZeitfensterEnde(s)) {
        ok = zeitfensterSetzen(state, s, istZeitfensterAnfang(s));
    } else if (s == u"vonende") {
        state.VonZeitpunkt = QDateTime();
    } else if (s == u"bisende") {
        state.BisZeitpunkt = QDateTime();
    } else {
        ok = false;
    }
    if (ok) {
        state.Log.ToLog(QStringLiteral("Job %1: Optionencode umgeschaltet auf %2")
                            .arg(jobnummer)
                            .arg(OptionencodeText(state.Optionencode)));
    } else {
        state.tell(QStringLiteral("Falscher Jobparameter \"%1\"").arg(s));
        state.Log.ToLog(QStringLiteral("Konnte Umschaltung nicht ausführen: \"%1\"").arg(s));
        fehler = true;
    }
    state.Log.Leaving(QStringLiteral("Optionenumschaltung"));
}

bool OptionszeileAusfuehren(TEngineState& state, const QString& zeile, TJobZeilenart art,
                            int jobnummer) {
    const QString s = zeile.trimmed();
    switch (art) {
    case TJobZeilenart::zaUmschaltjob: {
        bool ok = true;
        Optionenumschaltung(state, s, ok, state.StopFlag, jobnummer);
        return true;
    }
    case TJobZeilenart::zaSetVarName:
        VariableSetzen(state, s);
        return true;
    case TJobZeilenart::zaSetBereichName:
        BereichSetzen(state, s);
        return true;
    case TJobZeilenart::zaFestzielEin:
    case TJobZeilenart::zaFestzielAus:
        FestzielSetzen(state, art == TJobZeilenart::zaFestzielEin);
        return true;
    case TJobZeilenart::zaSysEin:
    case TJobZeilenart::zaSysAus:
        SysOptionSetzen(state, art == TJobZeilenart::zaSysEin);
        return true;
    case TJobZeilenart::zaHiddenEin:
    case TJobZeilenart::zaHiddenAus:
        HiddenOptionSetzen(state, art == TJobZeilenart::zaHiddenEin);
        return true;
    case TJobZeilenart::zaFehleroption: {
        const QString k = s.toLower();
        FehlerreaktionSetzen(state, k == u"abbrechen"    ? TFehlerreaktion::Abbrechen
                                    : k == u"fortsetzen" ? TFehlerreaktion::Fortsetzen
                                                         : TFehlerreaktion::Anfragen);
        return true;
    }
    case TJobZeilenart::zaFehlermaximum: {
        bool ok = false;
        const int n = nachErstemBlank(s).toInt(&ok);
        if (ok && n >= 0 && n <= 4096)
            state.Einstellungen.FehlerMaximum = n;
        return true;
    }
    case TJobZeilenart::zaDeltaJob:
        SetDelta(state, s);
        return true;
    case TJobZeilenart::zaSpecFrom:
        if (!SpecifyerHolen(state, nachErstemBlank(s)))
            Anfrage(state, QStringLiteral("Fehler mit SpecFrom."));
        return true;
    case TJobZeilenart::zaSpecIs:
        if (!SpecifyerSetzen(state, nachErstemBlank(s)))
            Anfrage(state, QStringLiteral("Fehler mit SpecIs."));
        return true;
    default:
        return false;
    }
}
