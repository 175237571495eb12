#include "joblang/optionencode.h"

#include "core/enginestate.h"
#include "joblang/anfrage.h"
#include "joblang/sicherungsart.h"
#include "platform/fileattributes.h"

void SetBit(TEngineState& state, int n) {
    if (n >= 0 && n < 16)
        state.Optionencode = quint16(state.Optionencode | (1u << n));
}

void ClearBit(TEngineState& state, int n) {
    if (n >= 0 && n < 16)
        state.Optionencode = quint16(state.Optionencode & ((1u << n) ^ kOptionencodeMaske));
}

bool BitGesetzt(const TEngineState& state, TOptionsbit bit) {
    return (state.Optionencode >> int(bit)) & 1u;
}

bool ZielErgaenzGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::ZielErgaenz);
}
bool ZielErsetzGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::ZielErsetz);
}
bool QuellErgaenzGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::QuellErgaenz);
}
bool QuellErsetzGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::QuellErsetz);
}
bool QuellLoeschGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::QuellLoesch);
}
bool WaisenGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::Waisen);
}
bool FestzielGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::Festziel);
}
bool UnterordnerGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::Unterordner);
}
bool SammelnGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::Sammeln);
}
bool UnlockGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::Unlock);
}
bool LeereLoeschenGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::LeereLoeschen);
}
bool SammelOrdnerGesetzt(const TEngineState& state) {
    return BitGesetzt(state, TOptionsbit::SammelOrdner);
}

QString OptionencodeText(quint32 code) {
    return QStringLiteral("%1").arg(code, 3, 16, QLatin1Char('0')).toUpper();
}

QString SammelnHinweis(quint32 code) {
    return (code >> int(TOptionsbit::SammelOrdner)) & 1u
               ? QStringLiteral("Ersetzte Dateien in besonderen Ordnern ablegen")
               : QStringLiteral("Ersetzte Dateien unter erweitertem Namen ablegen");
}

void OptionenInGrundstellungSetzen(TEngineState& state, bool listenLoeschen) {
    state.Log.Entering(QStringLiteral("OptionenInGrundstellungSetzen"));
    state.Optionencode = kOptionencodeVorgabe;
    state.PapierkorbOption = true;
    if (listenLoeschen) {
        state.Whitelist.clear();
        state.Blacklist.clear();
        state.PWhitelist.clear();
        state.PBlacklist.clear();
    }
    state.Log.Leaving(QStringLiteral("OptionenInGrundstellungSetzen"));
}

void OptionenZuruecksetzen(TEngineState& state) {
    OptionenInGrundstellungSetzen(state, true);
    SicherungsartAnzeigen(state, SicherungsartErmitteln(state.Optionencode));
    state.RepeaterSeconds = 300;
    FehlerreaktionSetzen(state, TFehlerreaktion::Anfragen);
    state.FehlerMaximum = 6;
    state.Whitelist.clear();
    state.Blacklist.clear();
}

void DurchgangsoptionenSetzen(TEngineState& state) {
    state.Optionencode = kOptionencodeVorgabe;
    SicherungsartAnzeigen(state, SicherungsartErmitteln(state.Optionencode));
    state.SysOption = true;
    state.HiddenOption = true;
    state.AttributesForFiles = 39;
    state.AttributesForDirs = 51;
    state.VonZeitpunkt = QDateTime();
    state.BisZeitpunkt = QDateTime();
    state.FehlerAnzahl = 0;
    state.VariablenLoeschen();
}

namespace {

void attributSchalten(TEngineState& state, bool& option, int attribut, bool ein) {
    option = ein;
    if (ein) {
        state.AttributesForDirs |= attribut;
        state.AttributesForFiles |= attribut;
    } else {
        state.AttributesForDirs &= ~attribut;
        state.AttributesForFiles &= ~attribut;
    }
}

} // namespace

void SysOptionSetzen(TEngineState& state, bool ein) {
    attributSchalten(state, state.SysOption, platform::FILE_ATTRIBUTE_SYSTEM, ein);
}

void HiddenOptionSetzen(TEngineState& state, bool ein) {
    attributSchalten(state, state.HiddenOption, platform::FILE_ATTRIBUTE_HIDDEN, ein);
}

void FestzielSetzen(TEngineState& state, bool ein) {
    if (ein)
        SetBit(state, int(TOptionsbit::Festziel));
    else
        ClearBit(state, int(TOptionsbit::Festziel));
}

bool OptionenUnzulaessig(const TEngineState& state, QString& botschaft) {
    if (FestzielGesetzt(state) && (QuellErgaenzGesetzt(state) || WaisenGesetzt(state))) {
        botschaft = QStringLiteral("Festzieloption mit gewählten Optionen nicht zulässig");
        return true;
    }
    const bool listen = !state.Whitelist.isEmpty() || !state.Blacklist.isEmpty() ||
                        !state.PWhitelist.isEmpty() || !state.PBlacklist.isEmpty();
    if (listen &&
        (QuellErgaenzGesetzt(state) || QuellErsetzGesetzt(state) || WaisenGesetzt(state))) {
        botschaft =
            QStringLiteral("Auswahl über Liste in dieser Optionenkombination nicht zulässig");
        return true;
    }
    return false;
}
