#pragma once

#include <QString>
#include <QtGlobal>

class TEngineState;

// The twelve action bits of the option code, by bit number. The scan and the
// execution read them through the tests below.
enum class TOptionsbit : quint8 {
    ZielErgaenz = 0,    // copy files missing in the destination
    ZielErsetz = 1,     // replace outdated destination files
    QuellErgaenz = 2,   // copy back what the source lacks
    QuellErsetz = 3,    // replace outdated source files
    QuellLoesch = 4,    // delete the source files after copying
    Waisen = 5,         // delete destination files without a source file
    Festziel = 6,       // fixed destination folder, no subfolders there
    Unterordner = 7,    // include the subfolders of the source
    Sammeln = 8,        // keep replaced files under an extended name
    Unlock = 9,         // clear read-only and similar attributes
    LeereLoeschen = 10, // remove empty folders in the destination
    SammelOrdner = 11,  // collect replaced files in special folders
};

inline constexpr quint16 kOptionencodeMaske = 0xFFF;

// Optionencode OR (1 shl n).
void SetBit(TEngineState& state, int n);
// Optionencode AND ((1 shl n) XOR $FFF): also clears every bit above bit 11.
void ClearBit(TEngineState& state, int n);
bool BitGesetzt(const TEngineState& state, TOptionsbit bit);

bool ZielErgaenzGesetzt(const TEngineState& state);
bool ZielErsetzGesetzt(const TEngineState& state);
bool QuellErgaenzGesetzt(const TEngineState& state);
bool QuellErsetzGesetzt(const TEngineState& state);
bool QuellLoeschGesetzt(const TEngineState& state);
bool WaisenGesetzt(const TEngineState& state);
bool FestzielGesetzt(const TEngineState& state);
bool UnterordnerGesetzt(const TEngineState& state);
bool SammelnGesetzt(const TEngineState& state);
bool UnlockGesetzt(const TEngineState& state);
bool LeereLoeschenGesetzt(const TEngineState& state);
bool SammelOrdnerGesetzt(const TEngineState& state);

// The code as texts write it: three hexadecimal digits, "083".
QString OptionencodeText(quint32 code);

// The hint of the two collecting boxes of the Cockpit for a code.
QString SammelnHinweis(quint32 code);

// Optionencode = $083 and the recycle-bin switch on; with listenLöschen the
// four selection lists are emptied too.
void OptionenInGrundstellungSetzen(TEngineState& state, bool listenLoeschen);

// "Reset Options" of the service menus: options, error policy, error limit
// and repeat time back to their defaults, all four lists emptied.
void OptionenZuruecksetzen(TEngineState& state);

// What every pass starts with: the default code (mode shown), system and
// hidden files included with their masks, no time window, no failures, the
// four variables empty.
void DurchgangsoptionenSetzen(TEngineState& state);

// The independent switches of the job lines "sysoption ...", "hiddenoption
// ..." and "festziel ...". System and hidden files follow into both
// attribute masks.
void SysOptionSetzen(TEngineState& state, bool ein);
void HiddenOptionSetzen(TEngineState& state, bool ein);
void FestzielSetzen(TEngineState& state, bool ein);

// True when the code may not run a backup job; botschaft says why.
bool OptionenUnzulaessig(const TEngineState& state, QString& botschaft);
