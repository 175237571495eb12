#include "console/dateioeffnen.h"

#include "catalog/aufnahme.h"
#include "catalog/dateiexistenz.h"
#include "catalogdb/katalog.h"
#include "console/konsole.h"
#include "core/enginestate.h"
#include "platform/dialogport.h"
#include "platform/eventpump.h"
#include "platform/germanformat.h"
#include "platform/processes.h"

#include <QThread>

namespace {

// Extensions of files the system would start as programs. Besides the
// Windows kinds the desktop's launchers, scripts and images of programs.
const QStringList kAusfuehrbar = {
    QStringLiteral(".com"),      QStringLiteral(".cmd"),     QStringLiteral(".exe"),
    QStringLiteral(".bat"),      QStringLiteral(".js"),      QStringLiteral(".vbs"),
    QStringLiteral(".cs"),       QStringLiteral(".pif"),     QStringLiteral(".lnk"),
    QStringLiteral(".sh"),       QStringLiteral(".desktop"), QStringLiteral(".run"),
    QStringLiteral(".appimage"),
};

class TDesktopOeffner : public TDateiOeffner {
public:
    int oeffnen(const platform::WinPath& pfad) override {
        // 31: no program is associated with the file, the shell's answer
        // when nothing could take it.
        return platform::openWithDesktop(pfad.windows()) ? 42 : 31;
    }
    std::optional<QString> vordergrund() override { return std::nullopt; }
    void warten(int ms) override {
        platform::processPendingMessagesNow();
        QThread::msleep(ms);
    }
};

// Until the window in front changed and then once more: the opened file's
// window came up and the user went on from it. Where nobody can see the
// window in front there is nothing to wait for.
void aufVordergrundWarten(TDateiOeffner& oeffner, const std::optional<QString>& vorher) {
    if (!vorher)
        return;
    constexpr int kSchritt = 50;
    QString bisher = *vorher;
    for (int wechsel = 0, gewartet = 0; wechsel < 2 && gewartet < kVordergrundWartezeitMs;
         gewartet += kSchritt) {
        oeffner.warten(kSchritt);
        const std::optional<QString> jetzt = oeffner.vordergrund();
        if (!jetzt)
            return;
        if (*jetzt != bisher) {
            bisher = *jetzt;
            ++wechsel;
        }
    }
}

QString sorryText(const QString& nachname) {
    return QStringLiteral("Ausführbare Dateien wie solche mit dem\r\nNachnamen \"") + nachname +
           QStringLiteral("\" dürfen im Ausgabe-") + QStringLiteral("\r\n") +
           QStringLiteral("fenster nur dann ") + QStringLiteral("gestartet werden, wenn") +
           QStringLiteral("\r\n") + QStringLiteral("die ExecutablesOption eingeschaltet ist.") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("Sie können die Umschaltung in der Box") +
           QStringLiteral("\r\n") + QStringLiteral("Zusatzoptionen des Cockpits vornehmen.");
}

QString zulassenFrage(const QString& nachname) {
    return QStringLiteral("Dateien mit Nachnamen \"") + nachname + u'"' + QStringLiteral("\r\n") +
           QStringLiteral("sind zum Öffnen aus der Tabelle") + QStringLiteral("\r\n") +
           QStringLiteral("heraus noch nicht zugelassen. ") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Jetzt und künftig zulassen?");
}

QString nichtBereitText(const QString& pfad, int code) {
    return QStringLiteral("Die Datei\r\n\r\n\"") + pfad + u'"' + QStringLiteral("\r\n") +
           QStringLiteral("\r\n") +
           QStringLiteral("oder ein zu ihr gehörendes Bearbeitungsprogramm") +
           QStringLiteral("\r\n") +
           QStringLiteral("sind nicht bereit, oder es wurde noch kein solches") +
           QStringLiteral("\r\n") +
           QStringLiteral("Bearbeitungsprogramm mit dieser Dateiart verbunden,") +
           QStringLiteral("\r\n") +
           QStringLiteral("oder der Anwender hat den Vorgang abgebrochen.") +
           QStringLiteral("\r\n") + QStringLiteral("\r\n") + QStringLiteral("Error Code: ") +
           QString::number(code);
}

} // namespace

TDateiOeffner& desktopOeffner() {
    static TDesktopOeffner oeffner;
    return oeffner;
}

QString Zeilenpfad(const QString& datentraeger, const QString& ordner, const QString& name) {
    return TAufnahme::Ortspfad(datentraeger, ordner) + name.trimmed();
}

QString Nachname(const QString& pfad) {
    const QString name = pfad.mid(pfad.lastIndexOf(u'\\') + 1);
    const qsizetype punkt = name.lastIndexOf(u'.');
    return punkt < 0 ? QString() : name.mid(punkt).toLower();
}

TOeffnenAusgang DateiOeffnen(TEngineState& state, const QString& pfad, TDateiOeffner& oeffner) {
    TEinstellungen& e = state.Einstellungen;
    platform::DialogPort& dialog = platform::dialogPort();
    const platform::WinPath datei = platform::WinPath::fromWindows(pfad);
    const QString nachname = Nachname(pfad);

    if (!e.ExecutablesOption &&
        (kAusfuehrbar.contains(nachname) || platform::hasExecuteBit(datei))) {
        dialog.message(QStringLiteral("Sorry..."), sorryText(nachname),
                       platform::DialogPort::Icon::Warning);
        return TOeffnenAusgang::Ausfuehrbar;
    }
    const QString eintrag = nachname + u' ';
    if (!e.Nachnamen.contains(eintrag, Qt::CaseInsensitive) &&
        dialog.yesNo(QStringLiteral("Sicherhof"), zulassenFrage(nachname),
                     platform::DialogPort::Answer::No) != platform::DialogPort::Answer::Yes)
        return TOeffnenAusgang::NichtZugelassen;

    std::optional<QString> vorher = oeffner.vordergrund();
    const int code = oeffner.oeffnen(datei);
    if (code > 32) {
        aufVordergrundWarten(oeffner, vorher);
        state.Log.ToLogT(QStringLiteral("Datei \"") + pfad +
                         QStringLiteral("\" geöffnet. Result: ") + QString::number(code));
        if (!e.Nachnamen.contains(eintrag, Qt::CaseInsensitive)) {
            e.NachnamenErgaenzung += eintrag;
            e.Nachnamen += eintrag;
        }
        return TOeffnenAusgang::Geoeffnet;
    }
    const QString text = nichtBereitText(pfad, code);
    state.Log.ToLog(text);
    dialog.message(QStringLiteral("Sicherhof"), text, platform::DialogPort::Icon::Error);

    vorher = oeffner.vordergrund();
    if (oeffner.oeffnen(datei) <= 32) {
        dialog.message(QStringLiteral("Fehler"),
                       QStringLiteral("Datei \"") + pfad + u'"' + QStringLiteral("\r\n") +
                           QStringLiteral("konnte nicht geöffnet") + QStringLiteral("\r\n") +
                           QStringLiteral("oder gestartet werden."),
                       platform::DialogPort::Icon::Error);
        return TOeffnenAusgang::Misslungen;
    }
    aufVordergrundWarten(oeffner, vorher);
    return TOeffnenAusgang::Geoeffnet;
}

TOeffnenAusgang ZeileOeffnen(TKonsolenLogik& logik, const QString& datentraeger,
                             const QString& ordner, const QString& name, TDateiOeffner& oeffner) {
    logik.DisableControls();
    logik.SetStatus(QStringLiteral("Bitte warten"));
    const QString pfad = Zeilenpfad(datentraeger, ordner, name);
    TOeffnenAusgang ausgang;
    if (!FileExistsEx(logik.Katalog(), pfad)) {
        platform::beep();
        platform::dialogPort().message(QStringLiteral("Sicherhof"),
                                       QStringLiteral("Datei \"") + pfad + QStringLiteral("\":") +
                                           QStringLiteral("\r\n") +
                                           QStringLiteral("Datei ist nicht online."));
        ausgang = TOeffnenAusgang::NichtOnline;
    } else {
        ausgang = DateiOeffnen(logik.Katalog().State(), pfad, oeffner);
    }
    logik.EnableControls();
    return ausgang;
}
