#include "catalog/fehlerreaktion.h"

#include "core/enginestate.h"
#include "joblang/anfrage.h"
#include "platform/dialogport.h"

namespace {

using Answer = platform::DialogPort::Answer;

} // namespace

void ReaktionAufFehler(TEngineState& state, int& anzahl, bool more, bool& stop,
                       const QString& meldung) {
    anzahl += 1;
    const TFehlerreaktion reaktion = Fehlerreaktion(state);
    const int maximum = state.Einstellungen.FehlerMaximum;
    if (reaktion == TFehlerreaktion::Abbrechen) {
        stop = true;
        state.Log.ToLog(QStringLiteral("Abbruch eingeleitet wegen Fehler"));
    } else if (anzahl > maximum) {
        stop = true;
        state.Log.ToLog(
            QStringLiteral("Fehlermaximum %1 überschritten. Abbruch eingeleitet.").arg(maximum));
        state.Log.ShowMessageEx(
            QStringLiteral("Abbruch-Meldung"),
            QStringLiteral("Das Fehlermaximum %1 wurde überschritten.").arg(maximum) +
                QStringLiteral("\r\nDeswegen wird die weitere Ausführung "
                               "abgebrochen."));
    } else if (reaktion == TFehlerreaktion::Anfragen) {
        if (!more) {
            stop = true;
        } else if (state.batchModeSet()) {
            // Nobody is there to answer; stopping is what asking would risk least.
            stop = true;
            state.Log.ToLog(QStringLiteral("Fehlschlag mit \"") + meldung +
                            QStringLiteral("\"; ohne Anwender abgebrochen"));
        } else if (platform::dialogPort().yesNo(
                       QStringLiteral("Sicherhof"),
                       QStringLiteral("Fehlschlag mit\r\n\r\n\"") + meldung +
                           QStringLiteral("\".\r\n\r\nWeitere Ausführung abbrechen?"),
                       Answer::No) == Answer::Yes) {
            stop = true;
            state.Log.ToLog(QStringLiteral("Anwender wählt in ReaktionAufFehler Abbruch"));
        }
    }
}
