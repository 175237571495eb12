#include "joblang/sicherungsart.h"

#include "core/enginestate.h"

#include <iterator>

namespace {

constexpr TSicherungsart kSicherungsarten[] = {
    {kSicherungsartStandard, u"Standard", u"Standardsicherung", 0x083,
     u"Nur jüngste Version wird gesichert"},
    {kSicherungsartSammeln, u"Sammeln", u"Sammeln", 0x183, u"Altversionen bleiben erhalten"},
    {kSicherungsartSpiegeln, u"Spiegeln", u"Spiegeln", 0x4A3, u"Duplizieren und Bereinigen"},
    {kSicherungsartAbgleichen, u"Abgleichen", u"Abgleichen", 0x08F,
     u"Quelle und Ziel aktualisieren"},
    {kSicherungsartVerlagern, u"Verlagern", u"Verlagern", 0x193, u"Quelle nach Kopieren löschen"},
    {kSicherungsartZusammenfuehren, u"Zusammenführen", u"Zusammenführen", 0x1C3,
     u"In festen Ordner sichern"},
};

} // namespace

const TSicherungsart* Sicherungsarten(int* anzahl) {
    *anzahl = int(std::size(kSicherungsarten));
    return kSicherungsarten;
}

int SicherungsartErmitteln(quint32 code) {
    const quint32 ohneSammelordner = code & 0x7FF;
    for (const TSicherungsart& art : kSicherungsarten)
        if (art.optionencode == ohneSammelordner)
            return art.nummer;
    return kSicherungsartSpeziell;
}

void SicherungsartAnzeigen(TEngineState& state, int n) {
    state.SicherungsartValue = n;
    if (n == kSicherungsartSpeziell) {
        state.SicherungsartName = QStringLiteral("Speziell");
        state.SicherungsartHinweis = QStringLiteral("Durch Aktionsoptionen bestimmt");
    } else if (n >= kSicherungsartStandard && n <= kSicherungsartZusammenfuehren) {
        const TSicherungsart& art = kSicherungsarten[n - 1];
        state.SicherungsartName = art.name.toString();
        state.SicherungsartHinweis = art.hinweis.toString();
    } else {
        state.SicherungsartName = QStringLiteral("Error");
        state.SicherungsartHinweis.clear();
    }
    state.SicherungsartRot = n != kSicherungsartStandard;
    Q_EMIT state.sicherungsartChanged();
}
