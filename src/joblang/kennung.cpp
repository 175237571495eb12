#include "joblang/kennung.h"

#include "core/enginestate.h"
#include "core/programmversion.h"
#include "platform/fileattributes.h"
#include "platform/germanformat.h"
#include "platform/textfiles.h"
#include "platform/winpath.h"

namespace {

const QString kKennungsdatei = QStringLiteral("SicherhofSpec.txt");

void gesetzt(TEngineState& state, const QString& wert) {
    state.Specifyer = wert;
    state.Log.ToLogN(10, QStringLiteral("Specifyer gesetzt auf ") + wert);
}

void gescheitert(TEngineState& state, const QString& text) {
    state.Log.ToLogN(10, text);
    state.Specifyer.clear();
    platform::beep();
}

bool istProgrammdatei(const TEngineState& state, const QString& pfad) {
    if (pfad == u"*")
        return true;
    if (state.ProgrammDatei.isEmpty())
        return false;
    return platform::leadsToHostFile(platform::WinPath::fromWindows(pfad), state.ProgrammDatei);
}

} // namespace

bool SpecifyerZulaessig(const QString& wert) {
    if (wert == u"." || wert == u"..")
        return false;
    for (const QChar c : wert)
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    return true;
}

bool SpecifyerHolen(TEngineState& state, const QString& argument) {
    const QString arg = argument.trimmed();
    if (arg.isEmpty()) {
        state.Log.ToLogN(10, QStringLiteral("Argument bei SpecFrom fehlt"));
        return false;
    }
    if (!arg.endsWith(u'\\')) {
        if (istProgrammdatei(state, arg)) {
            gesetzt(state, FileVersion());
            return true;
        }
        const quint32 attribute = platform::getFileAttributes(arg);
        if (attribute == platform::INVALID_FILE_ATTRIBUTES ||
            (attribute & platform::FILE_ATTRIBUTE_DIRECTORY)) {
            gescheitert(state, QStringLiteral("GetSpec: Datei %1 nicht gefunden").arg(arg));
            return false;
        }
        // Files here carry no version resource; an empty value would quietly
        // send every "?" destination to "DefSpec".
        gescheitert(state, QStringLiteral("GetSpec: Datei %1 hat keine Versionsangabe").arg(arg));
        return false;
    }
    const QString datei = arg + kKennungsdatei;
    platform::TextFileContent inhalt;
    if (!platform::readTextFile(datei, &inhalt)) {
        gescheitert(state, QStringLiteral("GetSpec: Datei SicherhofSpec.txt nicht gefunden"));
        return false;
    }
    const QString wert = inhalt.lines.isEmpty() ? QString() : inhalt.lines.first().trimmed();
    if (wert.isEmpty() || !SpecifyerZulaessig(wert)) {
        state.Log.ToLogN(10, QStringLiteral("GetSpec: Specifyer aus %1 nicht setzbar").arg(datei));
        return false;
    }
    gesetzt(state, wert);
    return true;
}

bool SpecifyerSetzen(TEngineState& state, const QString& text) {
    const QString wert = text.trimmed();
    if (wert.isEmpty()) {
        state.Specifyer.clear();
        state.Log.ToLogN(10, QStringLiteral("Specifyer wurde zurückgesetzt"));
        return true;
    }
    if (!SpecifyerZulaessig(wert)) {
        state.Log.ToLogN(10, QStringLiteral("Falsches Argument bei SpecIs"));
        return false;
    }
    gesetzt(state, wert);
    return true;
}
