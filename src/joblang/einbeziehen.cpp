#include "joblang/einbeziehen.h"

#include "core/enginestate.h"
#include "platform/textfiles.h"

QString InkludatPfad(const TEngineState& state, const QString& name) {
    const bool vollstaendig = (name.size() >= 2 && name.at(1) == u':') || name.startsWith(u'\\');
    if (vollstaendig)
        return name;
    return state.DsdName.left(state.DsdName.lastIndexOf(u'\\') + 1) + name;
}

namespace {

QString ohneKommentar(const QString& zeile) {
    const qsizetype pos = zeile.indexOf(QStringLiteral(";;"));
    return pos < 0 ? zeile : zeile.left(pos);
}

// One include line; true when it added lines.
bool EinbeziehenSub(TEngineState& state, const QString& zeile, QStringList& ergebnis) {
    state.Log.ToLogT(QStringLiteral("Vor EinbeziehenSub"));
    const QString name = ohneKommentar(zeile.trimmed().mid(12)).trimmed();
    const QString pfad = InkludatPfad(state, name);
    bool did = false;
    platform::TextFileContent inhalt;
    if (name.isEmpty() || !platform::readTextFile(pfad, &inhalt)) {
        state.Log.ToLog(QStringLiteral("Datei \"%1\" für Einbeziehen nicht gefunden.").arg(pfad));
        ergebnis << zeile;
    } else if (inhalt.lines.isEmpty() ||
               (inhalt.lines.size() == 1 && inhalt.lines.first().isEmpty())) {
        state.Log.ToLog(QStringLiteral("Datei \"%1\" für Einbeziehen ist leer.").arg(pfad));
    } else {
        for (const QString& z : inhalt.lines)
            ergebnis << ohneKommentar(z);
        did = true;
    }
    state.Log.ToLogT(QStringLiteral("Nach EinbeziehenSub. DidFlag: %1")
                         .arg(did ? QStringLiteral("True") : QStringLiteral("False")));
    return did;
}

} // namespace

QStringList IncludesEinmischen(TEngineState& state, const QStringList& zeilen, bool* eingemischt) {
    QStringList ergebnis;
    bool did = false;
    for (const QString& zeile : zeilen) {
        if (zeile.trimmed().toLower().startsWith(u"einbeziehen "))
            did = EinbeziehenSub(state, zeile, ergebnis) || did;
        else
            ergebnis << zeile;
    }
    if (eingemischt)
        *eingemischt = did;
    return did ? ergebnis : zeilen;
}
