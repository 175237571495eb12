#include "joblang/jobzeilen.h"

#include "core/enginestate.h"
#include "joblang/einbeziehen.h"
#include "joblang/platzhalter.h"
#include "joblang/umschaltzeilen.h"
#include "platform/fileattributes.h"
#include "platform/germanformat.h"
#include "platform/winpath.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {

using enum TJobZeilenart;
using G = TJobZeileGueltigkeit;

// Ordinal 34 keeps the spelling the logs have always shown.
constexpr std::array<const char*, 49> kNamen = {
    "zaUndefiniert",       "zaLeer",         "zaAbschnitt",       "zaAbschnittsende",
    "zaIgnorieranweisung", "zaDeleteJob",    "zaEraseJob",        "zaInclude",
    "zaDirective",         "zaForLine",      "zaForEndLine",      "zaSetVarName",
    "zaSetBereichName",    "zaRenew",        "zaKommentar",       "zaUmschaltjob",
    "zaSicherungsjob",     "zaMasterjob",    "zaClear",           "zaClearEx",
    "zaWhitelist",         "zaBlacklist",    "zaPWhiteList",      "zaPBlacklist",
    "zaClearWhiteList",    "zaToWhiteList",  "zaClearBlacklist",  "zaToBlacklist",
    "zaClearPWhiteList",   "zaToPWhiteList", "zaClearPBlackList", "zaToPBlackList",
    "zaSetSolo",           "zaResetSolo",    "zaTestCall",        "zaFehleroption",
    "zaFehlermaximum",     "zaShowCommand",  "zaSpecFrom",        "zaSpecIs",
    "zaFestzielEin",       "zaFestzielAus",  "zaSysEin",          "zaSysAus",
    "zaHiddenEin",         "zaHiddenAus",    "zaFortsetzenzeile", "zaDeltaJob",
    "zaNichtWarnen",
};
static_assert(int(zaNichtWarnen) + 1 == int(kNamen.size()));

bool gleich(const QString& s, std::initializer_list<QStringView> woerter) {
    for (QStringView w : woerter)
        if (s == w)
            return true;
    return false;
}

bool beginnt(const QString& s, std::initializer_list<QStringView> anfaenge) {
    for (QStringView a : anfaenge)
        if (s.startsWith(a))
            return true;
    return false;
}

// The text after the first blank; empty when there is none.
QString nachErstemBlank(const QString& s) {
    const qsizetype pos = s.indexOf(u' ');
    return pos < 0 ? QString() : s.mid(pos + 1);
}

bool ganzzahlIn(const QString& s, int von, int bis) {
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok && n >= von && n <= bis;
}

bool istSteuerzeichen(QChar c) {
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
}

// The tests in this order decide every ambiguity of the language, e.g. an
// assignment of a path with ">" stays an assignment.
TJobZeilenart klassifizieren(QString s) {
    s = s.trimmed();
    if (s.isEmpty())
        return zaLeer;
    if (s.startsWith(u';'))
        return zaKommentar;
    // Not section(): it copies the whole line piece by piece, which a line
    // of megabytes, judged several times, paid for in seconds.
    if (const qsizetype kommentar = s.indexOf(u';'); kommentar >= 0)
        s.truncate(kommentar);
    s = std::move(s).trimmed();

    if (s.startsWith(u"start "))
        return zaMasterjob;
    if (s == u"abschnitte ignorieren")
        return zaIgnorieranweisung;
    if (beginnt(s, {u"abschnitt ", u"at "}))
        return zaAbschnitt;
    if (beginnt(s, {u"delete ", u"del "}))
        return zaDeleteJob;
    if (beginnt(s, {u"erase ", u"era "}))
        return zaEraseJob;
    if (gleich(s, {u"geschützt", u"gesperrt"}))
        return zaDirective;

    const qsizetype gleichheitszeichen = s.indexOf(u'=');
    if (gleichheitszeichen > 0) {
        const QString name = s.left(gleichheitszeichen).trimmed();
        const QString wert = s.mid(gleichheitszeichen + 1).trimmed();
        if (!wert.isEmpty()) {
            if (gleich(name,
                       {u":v", u":v1", u":v2", u":v3", u":var", u":var1", u":var2", u":var3"}))
                return zaSetVarName;
            if (gleich(name, {u":arbbereich", u":ar", u":ablbereich", u":ab", u":sbereich", u":sb",
                              u":avbereich", u":av", u":demobereich", u":de"}))
                return zaSetBereichName;
        }
    }

    if (IstUmschaltzeile(s))
        return zaUmschaltjob;
    if (s == u"abschnittsende")
        return zaAbschnittsende;
    const qsizetype pfeil = s.indexOf(u'>', 1);
    if (pfeil > 0 && pfeil < s.size() - 1)
        return zaSicherungsjob;

    if (s.startsWith(u"einbeziehen "))
        return zaInclude;
    if (beginnt(s, {u"for :v=", u"for :var="}))
        return zaForLine;
    if (s == u"forend")
        return zaForEndLine;

    if (gleich(s, {u"renew testbereich", u"renew tb", u"renew qzbereich", u"renew qz",
                   u"renew demobereich", u"renew de", u"rn testbereich", u"rn tb", u"rn qzbereich",
                   u"rn qz", u"rn demobereich", u"rn de"}))
        return zaRenew;

    if (beginnt(s, {u"whitelist ", u"wl "}))
        return zaWhitelist;
    if (beginnt(s, {u"pwhitelist ", u"pwl "}))
        return zaPWhiteList;
    if (beginnt(s, {u"blacklist ", u"bl "}))
        return zaBlacklist;
    if (beginnt(s, {u"pblacklist ", u"pbl "}))
        return zaPBlacklist;
    if (gleich(s, {u"clear whitelist", u"cw"}))
        return zaClearWhiteList;
    if (gleich(s, {u"clear blacklist", u"cb"}))
        return zaClearBlacklist;
    if (gleich(s, {u"clear pwhitelist", u"cpw"}))
        return zaClearPWhiteList;
    if (gleich(s, {u"clear pblacklist", u"cpb"}))
        return zaClearPBlackList;
    if (gleich(s, {u"clear", u"cl"}))
        return zaClear;
    if (gleich(s, {u"clearex", u"cx"}))
        return zaClearEx;
    if (beginnt(s, {u"towhitelist ", u"tw "}))
        return zaToWhiteList;
    if (beginnt(s, {u"topwhitelist ", u"tpw "}))
        return zaToPWhiteList;
    if (beginnt(s, {u"toblacklist ", u"tb "}))
        return zaToBlacklist;
    if (beginnt(s, {u"topblacklist ", u"ptb "}))
        return zaToPBlackList;

    if (gleich(s, {u"show", u"sh"}))
        return zaShowCommand;
    if (beginnt(s, {u"specfrom ", u"sf "}))
        return zaSpecFrom;
    if (beginnt(s, {u"specis ", u"si "}))
        return zaSpecIs;
    if (s.startsWith(u"fehlermaximum"))
        return zaFehlermaximum;
    if (gleich(s, {u"fortsetzen", u"abbrechen", u"anfragen"}))
        return zaFehleroption;
    if (gleich(s, {u"festziel einschalten", u"fe"}))
        return zaFestzielEin;
    if (gleich(s, {u"festziel ausschalten", u"fa"}))
        return zaFestzielAus;
    if (gleich(s, {u"setsoloflag", u"ssf"}))
        return zaSetSolo;
    if (gleich(s, {u"resetsoloflag", u"rsf"}))
        return zaResetSolo;
    if (gleich(s, {u"fortsetzung", u"fo"}))
        return zaFortsetzenzeile;
    if (s.startsWith(u"delta "))
        return zaDeltaJob;
    if (gleich(s, {u"sysoption einschalten", u"sys ein"}))
        return zaSysEin;
    if (gleich(s, {u"sysoption ausschalten", u"sys aus"}))
        return zaSysAus;
    if (gleich(s, {u"hiddenoption einschalten", u"hidden ein"}))
        return zaHiddenEin;
    if (gleich(s, {u"hiddenoption ausschalten", u"hidden aus"}))
        return zaHiddenAus;
    if (gleich(s, {u"testcall", u"tc"}))
        return zaTestcall;
    if (gleich(s, {u"nicht warnen", u"nw"}))
        return zaNichtWarnen;
    return zaUndefiniert;
}

// One path of a line: [anfang, ende) of zeile, rewritten in place when it
// is a host path. False, with the reason, when no drive holds it.
bool pfadInWindowsform(QString& zeile, qsizetype anfang, qsizetype ende, const QString& rolle,
                       QString* grund) {
    const QString teil = zeile.mid(anfang, ende - anfang);
    const QString pfad = teil.trimmed();
    if (pfad.isEmpty())
        return true;
    const platform::WindowsForm form = platform::windowsFormOfHostPath(pfad);
    if (form.form == platform::HostPathForm::OnNoDrive) {
        *grund = QStringLiteral("%1 \"%2\" liegt auf keinem Laufwerk der Laufwerkstabelle")
                     .arg(rolle, pfad);
        return false;
    }
    if (form.form == platform::HostPathForm::Mapped)
        zeile.replace(anfang + teil.indexOf(pfad), pfad.size(), form.path);
    return true;
}

// Where the comment of a line starts (its first ";"), or its end.
qsizetype kommentarAnfang(const QString& zeile, qsizetype ab = 0) {
    const qsizetype pos = zeile.indexOf(u';', ab);
    return pos < 0 ? zeile.size() : pos;
}

// An include names a file beside the control file, or anywhere by its full path.
G includeStatus(TEngineState& state, const QString& zeileWieGeschrieben) {
    const QString zeile = zeileWieGeschrieben.trimmed();
    const QString name = nachErstemBlank(zeile).trimmed();
    if (name.isEmpty()) {
        state.JobzeilenGrund = QStringLiteral("Fehlerhafte Einbeziehen-Anweisung ") + zeile;
        return G::jzUngueltig;
    }
    const QString inkludat = InkludatPfad(state, name);
    if (platform::getFileAttributes(inkludat) != platform::INVALID_FILE_ATTRIBUTES)
        return G::jzGueltig;
    state.JobzeilenGrund = QStringLiteral("Inkludat %1 nicht gefunden").arg(inkludat);
    return G::jzUngueltig;
}

// The check's copy takes the value as written: a value reaches paths, and
// on Linux "Ziel7" and "ziel7" are two folders.
void zuweisungMerken(TEngineState& state, const QString& geschrieben) {
    const struct {
        QStringView lang;
        QStringView kurz;
        QString& wert;
    } variablen[] = {
        {u":var1=", u":v1=", state.PruefVarName1},
        {u":var2=", u":v2=", state.PruefVarName2},
        {u":var3=", u":v3=", state.PruefVarName3},
        {u":var=", u":v=", state.PruefVarName},
    };
    for (const auto& v : variablen)
        if (geschrieben.startsWith(v.lang, Qt::CaseInsensitive))
            v.wert = geschrieben.mid(v.lang.size());
    for (const auto& v : variablen)
        if (geschrieben.startsWith(v.kurz, Qt::CaseInsensitive))
            v.wert = geschrieben.mid(v.kurz.size());
}

// Placeholders read the check's copy of the variables while a line is judged.
class TVariablenPruefung {
public:
    explicit TVariablenPruefung(TEngineState& state)
        : state_(state), vorher_(state.VariablenPruefung) {
        state_.VariablenPruefung = true;
    }
    ~TVariablenPruefung() { state_.VariablenPruefung = vorher_; }
    TVariablenPruefung(const TVariablenPruefung&) = delete;
    TVariablenPruefung& operator=(const TVariablenPruefung&) = delete;

private:
    TEngineState& state_;
    bool vorher_;
};

// Logs the reason of an invalid line once, not again while it stays the
// reason of that line.
void grundMerken(TEngineState& state, int index, bool ungueltig) {
    if (!ungueltig) {
        state.JobzeilenGruende.remove(index);
        return;
    }
    const auto bekannt = state.JobzeilenGruende.constFind(index);
    if (!state.JobzeilenGrund.isEmpty() &&
        (bekannt == state.JobzeilenGruende.cend() || *bekannt != state.JobzeilenGrund))
        state.Log.ToLog(state.JobzeilenGrund);
    state.JobzeilenGruende.insert(index, state.JobzeilenGrund);
}

} // namespace

TJobzeileWindowsform JobzeileInWindowsform(const QString& zeile) {
    QString s = zeile;
    QString grund;
    const QString klein = zeile.trimmed().toLower();
    const qsizetype einzug = zeile.indexOf(zeile.trimmed());
    const qsizetype nachWort = einzug + klein.indexOf(u' ') + 1;
    bool gut = true;
    switch (klassifizieren(klein)) {
    case zaSicherungsjob: {
        const qsizetype pfeil = s.indexOf(u'>', einzug + 1);
        gut = pfadInWindowsform(s, pfeil + 1, kommentarAnfang(s, pfeil), QStringLiteral("Ziel"),
                                &grund) &&
              pfadInWindowsform(s, einzug, pfeil, QStringLiteral("Quelle"), &grund);
        break;
    }
    case zaDeleteJob:
    case zaEraseJob:
        gut = pfadInWindowsform(s, nachWort, kommentarAnfang(s), QStringLiteral("Ordner"), &grund);
        break;
    case zaInclude: {
        const qsizetype ende = s.indexOf(QStringLiteral(";;"));
        gut = pfadInWindowsform(s, nachWort, ende < 0 ? s.size() : ende, QStringLiteral("Datei"),
                                &grund);
        break;
    }
    case zaMasterjob: {
        const qsizetype strich = s.indexOf(u'|');
        gut = pfadInWindowsform(s, nachWort, strich < 0 ? kommentarAnfang(s) : strich,
                                QStringLiteral("Programm"), &grund);
        break;
    }
    default:
        break;
    }
    return gut ? TJobzeileWindowsform{s, QString()} : TJobzeileWindowsform{zeile, grund};
}

QString JobZeilenartName(TJobZeilenart art) {
    const auto i = std::size_t(art);
    return i < kNamen.size() ? QString::fromLatin1(kNamen[i]) : QString::number(i);
}

TJobZeilenart FJobZeilenart(TEngineState& state, const QString& s) {
    state.Log.EnteringN(4, QStringLiteral("FJobZeilenArt"));
    // Asked first: the line is copied into the text even when it is not logged.
    if (2 >= state.Log.LogMindestWertEff)
        state.Log.ToLogN(2, QStringLiteral("Jobzeile: ") + s);
    const TJobZeilenart art = klassifizieren(s);
    state.Log.ToLogN(6, QStringLiteral("Jobzeilenart: ") + JobZeilenartName(art));
    state.Log.LeavingN(4, QStringLiteral("FJobZeilenArt"));
    return art;
}

TJobZeileGueltigkeit FJobZeileStatus(TEngineState& state, int index, bool melden) {
    if (index < 0 || index >= state.Jobsliste.size())
        return G::jzLeer;
    const QString wieGeschrieben = state.Jobsliste.at(index);
    const TJobzeileWindowsform form = JobzeileInWindowsform(wieGeschrieben);
    const QString& zeileInWindowsform = form.zeile;
    const TVariablenPruefung pruefung(state);
    QString geschrieben = zeileInWindowsform.trimmed();
    QString s = geschrieben.toLower();
    // A loop head is judged as the assignment it starts with.
    if (s.startsWith(u"for ")) {
        geschrieben = geschrieben.mid(4).trimmed();
        s = geschrieben.toLower();
    }
    const QString zeichenfehler = JobzeileZeichenfehler(wieGeschrieben);
    if (zeichenfehler.isEmpty())
        zuweisungMerken(state, geschrieben);

    G ergebnis = G::jzUngueltig;
    TJobZeilenart art = zaUndefiniert; // what no line may be holds no kind
    if (!zeichenfehler.isEmpty())
        state.JobzeilenGrund =
            QStringLiteral("Ungültige Jobzeile %1: %2").arg(index + 1).arg(zeichenfehler);
    else if (!form.grund.isEmpty())
        state.JobzeilenGrund = form.grund; // a path that leads nowhere makes any kind invalid
    else {
        state.JobzeilenGrund.clear();
        art = FJobZeilenart(state, s);
    }
    switch (art) {
    case zaLeer:
        ergebnis = G::jzLeer;
        break;
    case zaKommentar:
        ergebnis = G::jzKommentar;
        break;
    case zaUndefiniert:
        ergebnis = G::jzUngueltig;
        break;
    case zaDeleteJob:
    case zaEraseJob:
        ergebnis = nachErstemBlank(s).trimmed().isEmpty() ? G::jzUngueltig : G::jzGueltig;
        break;
    case zaInclude:
        ergebnis = includeStatus(state, zeileInWindowsform);
        break;
    case zaForLine: {
        const qsizetype pos = s.indexOf(u'=');
        ergebnis = pos >= 0 && pos < s.size() - 1 ? G::jzGueltig : G::jzUngueltig;
        break;
    }
    case zaForEndLine:
        ergebnis = s.size() == 6 ? G::jzGueltig : G::jzUngueltig;
        break;
    case zaUmschaltjob:
        ergebnis = UmschaltJobzeileGueltigkeit(state, zeileInWindowsform);
        break;
    case zaSicherungsjob:
        ergebnis = JobzeileSicherungStatus(state, zeileInWindowsform);
        break;
    case zaMasterjob:
        ergebnis = JobzeileMasterStatus(zeileInWindowsform);
        break;
    case zaFehlermaximum:
        ergebnis = ganzzahlIn(nachErstemBlank(s), 0, 4096) ? G::jzGueltig : G::jzUngueltig;
        break;
    case zaDeltaJob:
        ergebnis = FDeltaJobGueltig(s) ? G::jzGueltig : G::jzUngueltig;
        break;
    case zaAbschnitt:
    case zaAbschnittsende:
    case zaIgnorieranweisung:
    case zaDirective:
    case zaSetVarName:
    case zaSetBereichName:
    case zaRenew:
    case zaClear:
    case zaClearEx:
    case zaWhitelist:
    case zaBlacklist:
    case zaPWhiteList:
    case zaPBlacklist:
    case zaClearWhiteList:
    case zaToWhiteList:
    case zaClearBlacklist:
    case zaToBlacklist:
    case zaClearPWhiteList:
    case zaToPWhiteList:
    case zaClearPBlackList:
    case zaToPBlackList:
    case zaSetSolo:
    case zaResetSolo:
    case zaTestcall:
    case zaFehleroption:
    case zaShowCommand:
    case zaSpecFrom:
    case zaSpecIs:
    case zaFestzielEin:
    case zaFestzielAus:
    case zaSysEin:
    case zaSysAus:
    case zaHiddenEin:
    case zaHiddenAus:
    case zaFortsetzenzeile:
    case zaNichtWarnen:
        ergebnis = G::jzGueltig;
        break;
    }

    grundMerken(state, index, ergebnis == G::jzUngueltig);
    if (ergebnis == G::jzUngueltig) {
        const QString zeile = JobzeileLesbar(zeileInWindowsform.trimmed());
        state.Log.ToLogT(QStringLiteral("FJobZeileStatus: Ungültige Jobzeile ") + zeile);
        if (melden)
            state.Log.ToMeldungen(
                QStringLiteral("Ungültige JobZeile %1: \"%2\"").arg(index + 1).arg(zeile), true);
    }
    return ergebnis;
}

QString JobzeileZeichenfehler(const QString& zeile) {
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        const QChar c = zeile.at(i);
        if (!istSteuerzeichen(c))
            continue;
        QString grund = QStringLiteral("Steuerzeichen 0x%1 an Stelle %2")
                            .arg(uint(c.unicode()), 2, 16, QLatin1Char('0'))
                            .arg(i + 1);
        if (c.isNull())
            grund +=
                QStringLiteral(" (Datei in UTF-16 ohne Byte-Order-Mark oder keine Textdatei?)");
        return grund;
    }
    return {};
}

QString JobzeileLesbar(const QString& zeile) {
    // A line of megabytes would flood the message box and the terminal.
    constexpr qsizetype kHoechstens = 300;
    QString lesbar;
    for (const QChar c : QStringView(zeile).first(qMin(zeile.size(), kHoechstens))) {
        if (istSteuerzeichen(c))
            lesbar += QStringLiteral("<%1>").arg(uint(c.unicode()), 2, 16, QLatin1Char('0'));
        else
            lesbar += c;
    }
    if (zeile.size() > kHoechstens)
        lesbar += QStringLiteral(" … (%1 Zeichen)").arg(zeile.size());
    return lesbar;
}

QString JobzeileImEditor(const QString& zeile, bool* gekuerzt) {
    if (zeile.size() <= kEditorzeileHoechstens)
        return zeile;
    *gekuerzt = true;
    constexpr qsizetype kAnfang = 1000;
    return zeile.left(kAnfang) +
           QStringLiteral(" … (%1 Zeichen, nur der Anfang gezeigt; die Jobsliste ist deshalb hier "
                          "nicht bearbeitbar)")
               .arg(platform::formatThousands(zeile.size()));
}

bool FJobslisteBereit(TEngineState& state, bool melden) {
    if (state.Jobsliste.isEmpty()) {
        state.setJobscount(0);
        state.JobsListeBereitFlag = false;
        return false;
    }
    // Judging fills the variables only; the editor must not see a change.
    const bool warGesperrt = state.JobsChangeEventBlocked;
    state.JobsChangeEventBlocked = true;
    int gueltig = 0;
    int ungueltig = 0;
    for (int i = 0; i < state.Jobsliste.size(); ++i) {
        const G g = FJobZeileStatus(state, i, melden);
        if (g == G::jzGueltig)
            ++gueltig;
        else if (g == G::jzUngueltig)
            ++ungueltig;
    }
    state.JobsChangeEventBlocked = warGesperrt;
    state.JobzeilenGruende.removeIf(
        [&state](const auto& eintrag) { return eintrag.key() >= state.Jobsliste.size(); });
    state.setJobscount(gueltig);
    state.JobsListeBereitFlag = gueltig > 0 && ungueltig == 0;
    return state.JobsListeBereitFlag;
}

TJobZeileGueltigkeit JobzeileSicherungStatus(TEngineState& state, const QString& s) {
    if (s.count(u'>') != 1 || s.contains(u'<') || s.contains(u"start ", Qt::CaseInsensitive) ||
        s.contains(u'|'))
        return G::jzUngueltig;
    QString zeile = s.trimmed();
    if (!PlatzhalterErsetzen(state, zeile))
        return G::jzUngueltig;
    zeile = zeile.section(u';', 0, 0);
    const qsizetype pfeil = zeile.indexOf(u'>');
    if (pfeil < 0)
        return G::jzUngueltig;
    const QString quelle = zeile.left(pfeil).trimmed();
    const QString ziel = zeile.mid(pfeil + 1).trimmed();
    if (!ziel.endsWith(u'\\')) {
        state.JobzeilenGrund =
            QStringLiteral("Zielangabe \"%1\" endet nicht mit BackSlash").arg(ziel);
        return G::jzUngueltig;
    }
    return BereichBeginnGueltig(quelle) && BereichBeginnGueltig(ziel) ? G::jzGueltig
                                                                      : G::jzUngueltig;
}

TJobZeileGueltigkeit JobzeileMasterStatus(const QString& s) {
    const QString parameter = s.trimmed().mid(6);
    return !parameter.contains(u'>') && parameter.count(u'|') <= 1 ? G::jzGueltig : G::jzUngueltig;
}

bool FDeltaJobGueltig(const QString& s) {
    return ganzzahlIn(nachErstemBlank(s.trimmed()), 0, 16);
}

bool BereichBeginnGueltig(const QString& s) {
    // The beginning without blanks is all it looks at.
    QString t;
    for (qsizetype i = 0; i < s.size() && t.size() < 5; ++i)
        if (s.at(i) != u' ')
            t += s.at(i).toLower();
    return (t.size() >= 2 && t.at(1) == u':') || t.startsWith(u"\\\\") || t.startsWith(u":v:") ||
           t.startsWith(u":var:");
}

QString JobslisteFehlergrund(TEngineState& state) {
    for (int i = 0; i < state.Jobsliste.size(); ++i) {
        if (FJobZeileStatus(state, i, false) != G::jzUngueltig)
            continue;
        const QString& zeile = state.Jobsliste.at(i);
        QString text = QStringLiteral("Ungültige Jobzeile %1: \"%2\"")
                           .arg(i + 1)
                           .arg(JobzeileLesbar(zeile.trimmed()));
        const QString zeichenfehler = JobzeileZeichenfehler(zeile);
        const QString grund = state.JobzeilenGruende.value(i);
        if (!zeichenfehler.isEmpty())
            text += QStringLiteral("; ") + zeichenfehler;
        else if (!grund.isEmpty())
            text += QStringLiteral(" (%1)").arg(grund);
        return text;
    }
    return QStringLiteral("Die Jobsliste enthält keinen Job");
}

bool JobslisteEnthaelt(const TEngineState& state, const QString& zeilenAnfang) {
    const QString anfang = zeilenAnfang.toLower().trimmed();
    for (const QString& zeile : state.Jobsliste)
        if (zeile.toLower().trimmed().startsWith(anfang))
            return true;
    return false;
}
