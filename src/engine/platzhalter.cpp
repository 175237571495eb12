#include "platzhalter.h"

#include "core/enginestate.h"
#include "platform/germanformat.h"

#include <QDate>

namespace {

// Left to right; the inserted value is not searched again for the same token,
// so a value that contains its own token is inserted once.
void tokenErsetzen(QString& s, QStringView token, const QString& wert) {
    qsizetype pos = s.indexOf(token, 0, Qt::CaseInsensitive);
    while (pos >= 0) {
        s.replace(pos, token.size(), wert);
        pos = s.indexOf(token, pos + wert.size(), Qt::CaseInsensitive);
    }
}

bool nurZiffern(const QString& s) {
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

bool PlatzhalterErsetzen(TEngineState& state, QString& s) {
    if (s.isEmpty())
        return true;
    // The long forms first, so the order is the one the placeholder component keeps.
    const struct {
        QStringView token;
        const QString& wert;
    } tokens[] = {
        {u":var1:", state.VarName1}, {u":var2:", state.VarName2}, {u":var3:", state.VarName3},
        {u":var:", state.VarName},   {u":v1:", state.VarName1},   {u":v2:", state.VarName2},
        {u":v3:", state.VarName3},   {u":v:", state.VarName},
    };
    QString ergebnis = s;
    for (const auto& t : tokens) {
        if (!ergebnis.contains(t.token, Qt::CaseInsensitive))
            continue;
        if (t.wert.isEmpty())
            return false;
        tokenErsetzen(ergebnis, t.token, t.wert);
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
