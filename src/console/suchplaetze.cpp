#include "console/suchplaetze.h"

#include "core/enginestate.h"
#include "core/fragen.h"

using Answer = platform::DialogPort::Answer;

TSuchfelder SuchplatzLesen(const TEinstellungen& e, int slot) {
    QStringList texte;
    for (int feld = 1; feld <= kSuchFelder; ++feld)
        texte << e.Suchfelder.value(SuchfeldSchluessel(slot, feld));
    return SuchfelderAusTexten(texte);
}

void SuchplatzSchreiben(TEinstellungen& e, int slot, const TSuchfelder& f) {
    const QStringList texte = SuchfelderTexte(f);
    for (int feld = 1; feld <= kSuchFelder; ++feld)
        e.Suchfelder.insert(SuchfeldSchluessel(slot, feld), texte[feld - 1]);
}

bool SuchplatzBelegt(const TEinstellungen& e, int slot) {
    return SuchfelderBelegt(SuchplatzLesen(e, slot));
}

bool SuchplatzSpeichern(TEngineState& state, int slot, const TSuchfelder& f) {
    bool textDa = false;
    for (int feld = 1; feld <= 10; ++feld)
        textDa = textDa ||
                 !state.Einstellungen.Suchfelder.value(SuchfeldSchluessel(slot, feld)).isEmpty();
    if (textDa &&
        JaNeinFrage(
            state, QStringLiteral("Sicherhof"),
            QStringLiteral("Bestehenden Speicherinhalt auf Platz %1 überschreiben?").arg(slot)) !=
            Answer::Yes)
        return false;
    SuchplatzSchreiben(state.Einstellungen, slot, f);
    return true;
}
