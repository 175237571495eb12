#include "kennzeil/kennzeil.h"

#include "core/programmversion.h"
#include "keywords/kennzeilstrom.h"
#include "keywords/schlagwortmelder.h"
#include "keywords/schlagworttext.h"
#include "platform/dialogport.h"
#include "platform/germanformat.h"
#include "platform/textfiles.h"
#include "platform/winpath.h"

#include <QDir>

namespace {

const QString kFilter = QStringLiteral("Schlagwortdateien (*.txt)|*.TXT");

} // namespace

QString KennzeilVersion(bool voll) {
    const QStringList teile = FileVersion().split(u'.');
    auto zahl = [&](int i) { return i < teile.size() ? teile[i].toInt() : 0; };
    QString text = QStringLiteral("Version %1.%2.%3").arg(zahl(0)).arg(zahl(1)).arg(zahl(2));
    if (voll)
        text += QStringLiteral(", Build %1").arg(zahl(3));
    return text;
}

QString KennzeilPfad(const QString& argument) {
    const bool windowsForm = (argument.size() >= 2 && argument.at(1) == u':') ||
                             argument.startsWith(u'\\') || argument.isEmpty();
    if (windowsForm)
        return argument;
    const bool absolut =
        argument.startsWith(u'/') || argument == u'~' || argument.startsWith(QLatin1String("~/"));
    const QString host = absolut ? argument : QDir::current().absoluteFilePath(argument);
    return platform::windowsFormOfHostPath(host).path;
}

bool AdsLaden(TKennzeilStrom& strom, const QString& path, TKennzeilDatei* datei) {
    if (!platform::WinPath::fromWindows(path).isValid()) {
        strom.Melder().Meldung(TKennzeilStrom::kCaption,
                               QStringLiteral("Die Datei \"%1\" liegt auf keinem Laufwerk der "
                                              "Laufwerkstabelle.")
                                   .arg(path));
        return false;
    }
    if (!strom.DFExists(path)) {
        strom.Melder().Meldung(TKennzeilStrom::kCaption, QStringLiteral("Datei \"") + path +
                                                             QStringLiteral("\" existiert nicht"));
        return false;
    }
    if (strom.NtfsError(path, true) || strom.AccessError(path, true))
        return false;
    const qsizetype trenner = path.lastIndexOf(u'\\');
    datei->Ordner = path.left(trenner + 1);
    datei->Datei = path.mid(trenner + 1);
    QString inhalt;
    TKennzeilStrom::HasAds(path, &inhalt);
    // The field shows the lines; the final line break is not a line of its own.
    if (inhalt.endsWith(QStringLiteral("\r\n")))
        inhalt.chop(2);
    datei->Text = inhalt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return true;
}

bool SchlagwortdateiLaden(TKennzeilStrom& strom, QString* text) {
    QString pfad;
    if (!platform::dialogPort().openFile(QStringLiteral("Schlagwörter laden"), kFilter,
                                         QStringLiteral("txt"), &pfad))
        return false;
    const platform::Ergebnis<platform::TextFileContent> inhalt =
        platform::readTextFile(platform::WinPath::fromWindows(pfad));
    if (!inhalt.ok()) {
        strom.Melder().Meldung(TKennzeilStrom::kCaption, inhalt.message());
        return false;
    }
    *text = inhalt.value().lines.join(u'\n');
    return true;
}

bool SchlagwortdateiSpeichern(TKennzeilStrom& strom, const QString& text) {
    if (text.contains(u'"')) {
        platform::beep();
        strom.QuotationError(text, true);
        return false;
    }
    QString pfad;
    if (!platform::dialogPort().saveFile(QStringLiteral("Schlagwörter abspeichern"), kFilter,
                                         QStringLiteral("txt"), &pfad,
                                         platform::DialogPort::Overwrite::DialogAsks))
        return false;
    platform::TextFileContent inhalt;
    inhalt.lines = SchlagwortZeilen(text);
    const platform::Ergebnis<void> geschrieben =
        platform::writeTextFile(platform::WinPath::fromWindows(pfad), inhalt);
    if (!geschrieben.ok()) {
        strom.Melder().Meldung(TKennzeilStrom::kCaption, geschrieben.message());
        return false;
    }
    return true;
}
