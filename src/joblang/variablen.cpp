#include "joblang/variablen.h"

#include "core/enginestate.h"

#include <initializer_list>

namespace {

// A variable of the engine state or an area of its settings.
struct TZuweisung {
    QStringView lang;
    QStringView kurz;
    QString TEngineState::*feld = nullptr;
    QString TEinstellungen::*einstellung = nullptr;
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
            (z.feld ? state.*z.feld : state.Einstellungen.*z.einstellung) = wert;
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
    using E = TEinstellungen;
    return zuweisen(state, s,
                    {{u":arbbereich", u":ar", nullptr, &E::ArbeitsOrdnerName},
                     {u":ablbereich", u":ab", nullptr, &E::AblageOrdnerName},
                     {u":sbereich", u":sb", nullptr, &E::SichOrdnerName},
                     {u":avbereich", u":av", nullptr, &E::ArchivOrdnerName},
                     {u":demobereich", u":de", nullptr, &E::DemoFolderName}},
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
