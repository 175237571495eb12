#include "kennzeil/kennzeillog.h"

#include "platform/dialogport.h"
#include "platform/germanformat.h"
#include "platform/textfiles.h"

#include <QDateTime>
#include <QDir>

QStringList TKennzeilLog::StandardOrdner(const QString& programmOrdner) {
    QString zustand = qEnvironmentVariable("XDG_STATE_HOME");
    if (zustand.isEmpty() || !QDir::isAbsolutePath(zustand))
        zustand = QDir::homePath() + QStringLiteral("/.local/state");
    return {programmOrdner, zustand + QStringLiteral("/Sicherhof")};
}

bool TKennzeilLog::schreiben(const QString& pfad) const {
    platform::TextFileContent inhalt;
    inhalt.lines = zeilen_;
    return platform::writeTextFileHost(pfad, inhalt);
}

bool TKennzeilLog::Oeffnen(const QStringList& ordner) {
    pfad_.clear();
    zeilen_ = {QStringLiteral("Aufzeichnungsbeginn: ") +
               platform::formatDateTimeC(QDateTime::currentDateTime())};
    for (const QString& o : ordner) {
        if (o.isEmpty() || !QDir().mkpath(o))
            continue;
        const QString pfad = QDir(o).filePath(kDateiname);
        if (schreiben(pfad)) {
            pfad_ = pfad;
            return true;
        }
    }
    return false;
}

void TKennzeilLog::Schliessen() {
    pfad_.clear();
    zeilen_.clear();
}

// The file is small and written whole on every line, so it is complete
// whenever the tool ends, however it ends, and holds one encoding throughout.
void TKennzeilLog::Zeile(int, const QString& text) {
    if (pfad_.isEmpty())
        return;
    zeilen_ << text;
    schreiben(pfad_);
}

void TKennzeilLog::Spur(int stufe, const QString& name, bool betreten) {
    Zeile(stufe, (betreten ? QStringLiteral("Vor ") : QStringLiteral("Nach ")) + name);
}

void TKennzeilLog::Meldung(const QString& caption, const QString& text) {
    platform::dialogPort().message(caption, text);
}
