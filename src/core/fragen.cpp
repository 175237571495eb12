#include "core/fragen.h"

#include "core/enginestate.h"

using Answer = platform::DialogPort::Answer;

Answer JaNeinFrage(TEngineState& state, const QString& caption, const QString& text,
                   Answer vorgabe) {
    if (state.batchModeSet()) {
        state.Log.ToLog(
            QStringLiteral("Frage im Batchbetrieb mit \"%1\" beantwortet: %2")
                .arg(vorgabe == Answer::Yes ? QStringLiteral("Ja") : QStringLiteral("Nein"),
                     QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
        return vorgabe;
    }
    return platform::dialogPort().yesNo(caption, text, vorgabe);
}
