#include "joblang/variablen.h"

#include "core/enginestate.h"

#include <initializer_list>

namespace {

struct TZuweisung {
    QStringView lang;
    QStringView kurz;
    QString TEngineState::*feld;
};

bool zuweisen(TEngineState& state, const QString& s, std::initializer_list<TZuweisung> ziele,
              bool protokollieren) {
    const qsizetype gleich = s.indexOf(u'=');
    if (gleich < 0)
        return false;
    const QString name = s.left(gleich).toLower().trimmed();
    const QString wert = s.mid(gleich + 1).trimmed();
    for (const TZuweisung& z : ziele)
        if (name == z.lang || name == z.kurz) {
            state.*z.feld = wert;
            if (protokollieren)
                state.Log.ToLogT(QStringLiteral("Habe %1 auf %2 gesetzt.-").arg(name, wert));
            return true;
        }
    return false;
}

} // namespace

bool VariableSetzen(TEngineState& state, const QString& s) {
    using S = TEngineState;
    return zuweisen(state, s,
                    {{u":var1", u":v1", &S::VarName1},
                     {u":var2", u":v2", &S::VarName2},
                     {u":var3", u":v3", &S::VarName3},
                     {u":var", u":v", &S::VarName}},
                    true);
}

bool BereichSetzen(TEngineState& state, const QString& s) {
    using S = TEngineState;
    return zuweisen(state, s,
                    {{u":arbbereich", u":ar", &TEinstellungen::ArbeitsOrdnerName},
                     {u":ablbereich", u":ab", &TEinstellungen::AblageOrdnerName},
                     {u":sbereich", u":sb", &TEinstellungen::SichOrdnerName},
                     {u":avbereich", u":av", &TEinstellungen::ArchivOrdnerName},
                     {u":demobereich", u":de", &TEinstellungen::DemoFolderName}},
                    false);
}

bool SetDelta(TEngineState& state, const QString& s) {
    const QString t = s.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    bool ok = false;
    const int n = blank < 0 ? -1 : t.mid(blank + 1).trimmed().toInt(&ok);
    // Beyond 16 units a changed file could pass as unchanged for over half a
    // minute; the validity rule allows no more either.
    if (!ok || n < 0 || n > 16) {
        state.Log.ToLog(QStringLiteral("Fehler in SetDelta"));
        return false;
    }
    state.Einstellungen.Delta = n;
    return true;
}
