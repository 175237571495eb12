#include "joblang/platzhalter.h"

#include "core/enginestate.h"
#include "joblang/volumesliste.h"
#include "platform/germanformat.h"

#include <QDate>

#include <iterator>

namespace {

// Tokens are ASCII; a character beyond folds as Qt's case-blind comparison
// folds it.
char16_t gefaltet(char16_t c) {
    if (c < 0x80)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return QChar::toCaseFolded(c);
}

// token fits into s at pos, and s[pos] is ':'.
bool tokenAn(QStringView s, qsizetype pos, QStringView token) {
    for (qsizetype i = 1; i < token.size(); ++i)
        if (gefaltet(s[pos + i].unicode()) != gefaltet(token[i].unicode()))
            return false;
    return true;
}

// Every token begins with ":": a jump from colon to colon (indexOf looks at
// many characters at once) is far quicker than a case-blind search of the
// whole line for each of the tokens, which mattered for lines of megabytes,
// judged again whenever the job list changes.
qsizetype tokenSuchen(QStringView s, QStringView token, qsizetype von) {
    const qsizetype letzte = s.size() - token.size();
    for (qsizetype pos = s.indexOf(u':', von); pos >= 0 && pos <= letzte;
         pos = s.indexOf(u':', pos + 1))
        if (tokenAn(s, pos, token))
            return pos;
    return -1;
}

// Left to right; the inserted value is not searched again for the same token,
// so a value that contains its own token is inserted once. The result is
// built in one pass: replacing in place moved the rest of the line for every
// token, which made a long line of tokens take minutes.
void tokenErsetzen(QString& s, QStringView token, const QString& wert) {
    qsizetype pos = tokenSuchen(s, token, 0);
    if (pos < 0)
        return;
    QString ergebnis;
    ergebnis.reserve(s.size());
    qsizetype von = 0;
    while (pos >= 0) {
        ergebnis += QStringView(s).sliced(von, pos - von);
        ergebnis += wert;
        von = pos + token.size();
        pos = tokenSuchen(s, token, von);
    }
    ergebnis += QStringView(s).sliced(von);
    s = ergebnis;
}

bool nurZiffern(const QString& s) {
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

using S = TEngineState;

// Long forms first; the short area tokens follow the long variable tokens,
// the short variable tokens follow every area token.
const TPlatzhalter kPlatzhalter[] = {
    {u":ArbBereich:", &TEinstellungen::ArbeitsOrdnerName},
    {u":AblBereich:", &TEinstellungen::AblageOrdnerName},
    {u":SBereich:", &TEinstellungen::SichOrdnerName},
    {u":AvBereich:", &TEinstellungen::ArchivOrdnerName},
    {u":DemoBereich:", &TEinstellungen::DemoFolderName},
    {u":TestBereich:", &TEinstellungen::TestOrdnerName},
    {u":TestQuelle:", &S::TestQuelleOrdnerName},
    {u":TestZiel:", &S::TestZielOrdnerName},
    {u":Var1:", &S::VarName1},
    {u":Var2:", &S::VarName2},
    {u":Var3:", &S::VarName3},
    {u":Var:", &S::VarName},
    {u":MyDir:", &S::MyDir},
    {u":Dropbox:", &TEinstellungen::DropboxOrdnerName},
    {u":NBereich:", &S::NutzerBereich},
    {u":GBereich:", &S::Gemeinschaftsbereich},
    {u":Win:", &S::WinOrdnerName},
    {u":Sys:", &S::SysOrdnerName},
    {u":Prog:", &S::ProgOrdnerName},
    {u":Ar:", &TEinstellungen::ArbeitsOrdnerName},
    {u":Ab:", &TEinstellungen::AblageOrdnerName},
    {u":Sb:", &TEinstellungen::SichOrdnerName},
    {u":Av:", &TEinstellungen::ArchivOrdnerName},
    {u":De:", &TEinstellungen::DemoFolderName},
    {u":TB:", &TEinstellungen::TestOrdnerName},
    {u":TQ:", &S::TestQuelleOrdnerName},
    {u":TZ:", &S::TestZielOrdnerName},
    {u":V1:", &S::VarName1},
    {u":V2:", &S::VarName2},
    {u":V3:", &S::VarName3},
    {u":V:", &S::VarName},
    {u":MD:", &S::MyDir},
    {u":Db:", &TEinstellungen::DropboxOrdnerName},
    {u":NB:", &S::NutzerBereich},
    {u":GB:", &S::Gemeinschaftsbereich},
};

// While a line is judged its variables come from the check's own copy.
const QString& wertFuer(const TEngineState& state, QString TEngineState::*feld) {
    if (state.VariablenPruefung) {
        if (feld == &S::VarName)
            return state.PruefVarName;
        if (feld == &S::VarName1)
            return state.PruefVarName1;
        if (feld == &S::VarName2)
            return state.PruefVarName2;
        if (feld == &S::VarName3)
            return state.PruefVarName3;
    }
    return state.*feld;
}

} // namespace

QString& TPlatzhalter::wert(TEngineState& state) const {
    return feld ? state.*feld : state.Einstellungen.*einstellung;
}

const TPlatzhalter* Platzhalter(int* anzahl) {
    *anzahl = int(std::size(kPlatzhalter));
    return kPlatzhalter;
}

bool PlatzhalterErsetzen(TEngineState& state, QString& s) {
    if (s.isEmpty())
        return true;
    QString ergebnis = s;
    if (!VolNamErsetzen(state, ergebnis))
        return false;
    for (const TPlatzhalter& p : kPlatzhalter) {
        if (tokenSuchen(ergebnis, p.token, 0) < 0)
            continue;
        const QString& wert = p.feld ? wertFuer(state, p.feld) : p.wert(state);
        if (wert.isEmpty()) {
            state.Log.ToLog(QStringLiteral("Platzhalter %1 ohne Wert in \"%2\"").arg(p.token, s));
            return false;
        }
        tokenErsetzen(ergebnis, p.token, wert);
    }
    s = ergebnis;
    return true;
}

void AdjustDate(QString& s, bool neujahr) {
    const QString angabe = s.trimmed();
    static const QString fehler = QStringLiteral("Error");
    if (angabe.size() <= 2) {
        if (!nurZiffern(angabe)) {
            s = fehler;
            return;
        }
        const int y = angabe.toInt();
        const int jahr = y < 71 ? 2000 + y : 1900 + y;
        s = neujahr ? QStringLiteral("01.01.%1 00:00:00").arg(jahr)
                    : QStringLiteral("31.12.%1 23:59:59").arg(jahr);
        return;
    }
    QString ergebnis = angabe;
    if (angabe.contains(u':') && !angabe.contains(u'.')) {
        const QString h = angabe.section(u':', 0, 0);
        const QString m = angabe.section(u':', 1);
        if (!nurZiffern(h) || !nurZiffern(m)) {
            s = fehler;
            return;
        }
        ergebnis = platform::formatDate(QDate::currentDate()) + u' ' + h + u':' + m + u':' +
                   (neujahr ? QStringLiteral("00") : QStringLiteral("59"));
    }
    s = platform::parseGermanDateTime(ergebnis).isValid() ? ergebnis : fehler;
}
