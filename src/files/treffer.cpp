#include "files/treffer.h"

#include "core/enginestate.h"

namespace {

// Same length, and every character of m is "?" or the one of s at its place.
bool fragezeichenGleich(QStringView s, QStringView m) {
    if (s.size() != m.size())
        return false;
    for (qsizetype i = 0; i < m.size(); ++i)
        if (m[i] != u'?' && m[i] != s[i])
            return false;
    return true;
}

bool enthaeltFragezeichenGleich(QStringView s, QStringView m) {
    for (qsizetype i = 0; i + m.size() <= s.size(); ++i)
        if (fragezeichenGleich(s.mid(i, m.size()), m))
            return true;
    return false;
}

void unzulaessig(TEngineState& state, const QString& m) {
    state.Log.ShowMessageEx(QStringLiteral("Sicherhof"),
                            QStringLiteral("Unzulässige Suchmaske \"") + m + u'"');
    state.ErrorFlag = true;
}

void zerlegen(const QString& pfad, QString* stamm, QString* erweiterung) {
    const QString name = pfad.mid(pfad.lastIndexOf(u'\\') + 1);
    const qsizetype punkt = name.lastIndexOf(u'.');
    if (punkt < 0) {
        *stamm = name;
        erweiterung->clear();
        return;
    }
    *stamm = name.left(punkt);
    *erweiterung = name.mid(punkt + 1);
}

} // namespace

bool TeilTreffer(TEngineState& state, const QString& teil, const QString& maskenteil) {
    if (teil.isEmpty() && maskenteil.isEmpty())
        return true;
    if (maskenteil.isEmpty())
        return false;
    if (maskenteil == QLatin1String("*"))
        return true; // the usual mask "*.*", asked for every file
    const QString s = teil.toLower();
    const QString m = maskenteil.toLower();
    if (s == m || fragezeichenGleich(s, m))
        return true;

    const qsizetype sterne = m.count(u'*');
    if (sterne == 0)
        return false;
    if (sterne >= 3) {
        unzulaessig(state, m);
        return false;
    }
    if (sterne == 2) {
        if (!m.startsWith(u'*') || !m.endsWith(u'*')) {
            unzulaessig(state, m);
            return false;
        }
        return enthaeltFragezeichenGleich(s, QStringView(m).mid(1, m.size() - 2));
    }
    const qsizetype stern = m.indexOf(u'*');
    const QStringView vorher = QStringView(m).left(stern);
    const QStringView nachher = QStringView(m).mid(stern + 1);
    if (stern == 0)
        return s.size() >= nachher.size() &&
               fragezeichenGleich(QStringView(s).right(nachher.size()), nachher);
    if (stern == m.size() - 1)
        return s.size() >= vorher.size() &&
               fragezeichenGleich(QStringView(s).left(vorher.size()), vorher);
    // Start and end are tested on their own, so they may overlap ("ab*ba"
    // matches "aba"); the end must leave at least one character before it.
    // "?" counts here as everywhere else in a mask.
    return s.size() >= vorher.size() && s.size() > nachher.size() &&
           fragezeichenGleich(QStringView(s).left(vorher.size()), vorher) &&
           fragezeichenGleich(QStringView(s).right(nachher.size()), nachher);
}

bool Treffer(TEngineState& state, const QString& dateipfad, const QString& maske) {
    const QStringView maskenname = QStringView(maske).mid(maske.lastIndexOf(u'\\') + 1);
    if (maskenname == QLatin1String("*.*") || maskenname == QLatin1String("*"))
        return true;
    QString stamm, erweiterung, maskenstamm, maskenerweiterung;
    zerlegen(dateipfad, &stamm, &erweiterung);
    zerlegen(maske, &maskenstamm, &maskenerweiterung);
    if (maskenerweiterung.isEmpty())
        maskenerweiterung = QStringLiteral("*");
    return TeilTreffer(state, stamm, maskenstamm) &&
           TeilTreffer(state, erweiterung, maskenerweiterung);
}
