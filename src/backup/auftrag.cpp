#include "backup/auftrag.h"

namespace {

const QString kTrenner = QStringLiteral(" > ");

} // namespace

bool AuftragHatZiel(int code) {
    return code != 0 && code != 4 && code != 8;
}

// Made to its exact length: a job keeps one line a file until execution.
QString AuftragZeile(int code, const QString& von, const QString& nach) {
    const QString nummer = QString::number(code);
    const bool mitZiel = AuftragHatZiel(code) && !nach.isEmpty();
    QString zeile;
    zeile.reserve(nummer.size() + 1 + von.size() + (mitZiel ? kTrenner.size() + nach.size() : 0));
    zeile += nummer;
    zeile += u' ';
    zeile += von;
    if (mitZiel) {
        zeile += kTrenner;
        zeile += nach;
    }
    return zeile;
}

std::optional<TAuftrag> AuftragLesen(const QString& zeile) {
    if (zeile.isEmpty())
        return std::nullopt;
    TAuftrag a;
    // The planner's own form: digit, blank, paths taken as they are.
    if (zeile.size() >= 3 && zeile[0].isDigit() && zeile[0].unicode() < 128 && zeile[1] == u' ' &&
        !zeile[2].isSpace()) {
        a.Auftragsart = zeile[0].unicode() - u'0';
        const QString rest = zeile.mid(2);
        const qsizetype p = rest.indexOf(kTrenner);
        if (p > 0) {
            a.Von = rest.left(p);
            a.Nach = rest.mid(p + kTrenner.size());
        } else if (!rest.contains(u'>')) {
            a.Nach = rest;
        } else {
            return AuftragLesen(u' ' + zeile); // a ">" without blanks: hand-made
        }
        return a;
    }
    const QString t = zeile.trimmed();
    if (t.isEmpty() || !t[0].isDigit() || t[0].unicode() >= 128)
        return std::nullopt;
    a.Auftragsart = t[0].unicode() - u'0';
    const QString rest = t.mid(1).trimmed();
    const qsizetype p = rest.indexOf(u'>');
    if (p >= 0) {
        a.Von = rest.left(p).trimmed();
        a.Nach = rest.mid(p + 1).trimmed();
    } else {
        a.Nach = rest;
    }
    return a;
}

QString AuftragZielpfad(const QString& zeile) {
    const auto a = AuftragLesen(zeile);
    if (!a || a->Von.isEmpty())
        return {};
    return a->Nach;
}
