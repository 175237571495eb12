#pragma once

#include <QString>
#include <QtGlobal>

class TEngineState;

// The backup modes: named presets of the option code.
inline constexpr int kSicherungsartSpeziell = 0;
inline constexpr int kSicherungsartStandard = 1;
inline constexpr int kSicherungsartSammeln = 2;
inline constexpr int kSicherungsartSpiegeln = 3;
inline constexpr int kSicherungsartAbgleichen = 4;
inline constexpr int kSicherungsartVerlagern = 5;
inline constexpr int kSicherungsartZusammenfuehren = 6;

struct TSicherungsart {
    int nummer;
    QStringView name;      // the mode field of the main window
    QStringView menuetext; // the Cockpit's preset menu
    quint16 optionencode;
    QStringView hinweis;
};

// Modes 1 to 6 with their codes; mode 0 ("Speziell") is every other code.
const TSicherungsart* Sicherungsarten(int* anzahl);

// The mode of a code, ignoring bit 11 (the collecting folders): 0 when no
// preset matches.
int SicherungsartErmitteln(quint32 code);

// Puts mode n into SicherungsartValue and the mode field (name, red for every
// mode but "Standard", hint) and signals sicherungsartChanged. A number
// outside 0 to 6 shows "Error" without a hint.
void SicherungsartAnzeigen(TEngineState& state, int n);
