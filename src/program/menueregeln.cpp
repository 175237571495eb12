#include "program/menueregeln.h"

#include "core/enginestate.h"
#include "engine/durchgang.h"
#include "platform/dialogport.h"
#include "platform/processes.h"
#include "platform/textfiles.h"
#include "platform/winpath.h"
#include "program/dsd.h"

#include <QCryptographicHash>

QString HerunterfahrenZeile(const TEngineState& state) {
    return QStringLiteral("Start ") + state.MyDir + QStringLiteral("Herunterfahren.bat");
}

bool HerunterfahrenEingetragen(const TEngineState& state) {
    return state.Jobsliste.contains(HerunterfahrenZeile(state));
}

void HerunterfahrenUmschalten(TEngineState& state) {
    const QString zeile = HerunterfahrenZeile(state);
    QStringList liste = state.Jobsliste;
    if (HerunterfahrenEingetragen(state)) {
        liste.removeIf([&zeile](const QString& z) { return z.contains(zeile); });
    } else {
        // The editor's last line is empty after a final line break: the
        // new line takes its place instead of following a gap.
        if (!liste.isEmpty() && liste.last().isEmpty())
            liste.removeLast();
        liste << zeile;
    }
    state.setJobsliste(liste);
    JobslisteGeaendert(state);
}

bool TechnikerkennwortStimmt(const TEngineState& state, const QString& eingabe) {
    const QByteArray summe =
        QCryptographicHash::hash(eingabe.trimmed().toUtf8(), QCryptographicHash::Sha256).toHex();
    const QStringList erlaubt =
        state.Einstellungen.Technikerkennwort.split(u',', Qt::SkipEmptyParts);
    for (const QString& s : erlaubt)
        if (s.trimmed().toLower().toLatin1() == summe)
            return true;
    return false;
}

bool TechnikermenueFreigeben(TEngineState& state) {
    bool& frei = state.Einstellungen.ServiceFlag;
    if (frei)
        return true;
    QString eingabe;
    if (!platform::dialogPort().passwordBox(
            QStringLiteral("Zum Techniker-Menü (für Sicherhof-Servicemitarbeiter)"),
            QStringLiteral("Bitte Kennwort eingeben:"), &eingabe))
        return false;
    frei = TechnikerkennwortStimmt(state, eingabe);
    if (!frei)
        platform::dialogPort().message(
            QStringLiteral("Fehleingabe"),
            QStringLiteral("Kein korrektes Kennwort eingegeben.\r\n\r\nDeswegen konnte das "
                           "Techniker-Menü\r\nleider nicht freigegeben werden."));
    return frei;
}

namespace {

struct TListenart {
    const char16_t* datei;
    const char16_t* name;
};

TListenart listenart(TListe liste) {
    switch (liste) {
    case TListe::Auftragsliste:
        return {u"Auftragsliste.txt", u"Auftragsliste"};
    case TListe::Ergebnisliste:
        return {u"Ergebnisliste.txt", u"Ergebnisliste"};
    case TListe::Meldungen:
        break;
    }
    return {u"Meldungen.txt", u"Meldungen"};
}

const QStringList& listeVon(const TEngineState& state, TListe liste) {
    switch (liste) {
    case TListe::Auftragsliste:
        return state.Auftragsliste;
    case TListe::Ergebnisliste:
        return state.Ergebnisliste;
    case TListe::Meldungen:
        break;
    }
    return state.Log.Meldungen;
}

} // namespace

QString ListenDatei(const TEngineState& state, TListe liste) {
    return state.MyDir + QString::fromUtf16(listenart(liste).datei);
}

bool ListeSpeichern(TEngineState& state, TListe liste) {
    const QString name = QString::fromUtf16(listenart(liste).name);
    platform::TextFileContent inhalt;
    inhalt.lines = listeVon(state, liste);
    const auto ergebnis =
        platform::writeTextFile(platform::WinPath::fromWindows(ListenDatei(state, liste)), inhalt);
    if (!ergebnis.ok()) {
        state.Log.ToLog(QStringLiteral("Konnte %1 nicht abspeichern").arg(name));
        return false;
    }
    if (liste == TListe::Meldungen) {
        state.Log.ToLogT(QStringLiteral("Habe Meldungen abgespeichert"));
    } else {
        state.Log.ToLogT(QStringLiteral("Habe %1 abgespeichert").arg(name));
        state.Log.ToMeldungen(QStringLiteral("Habe %1 abgespeichert").arg(name));
    }
    return true;
}

namespace {

bool oeffnen(TEngineState& state, const QString& pfad, const QString& titel) {
    if (platform::openWithDesktop(pfad))
        return true;
    state.Log.ToLog(QStringLiteral("Dokument \"") + pfad +
                    QStringLiteral("\" konnte nicht geöffnet werden"));
    state.Log.ShowMessageEx(
        titel, QStringLiteral("Fehler bei Dokumentausgabe. Bitte prüfen Sie, ob die Datei\r\n"
                              "existiert und der PDF-Reader oder Editor korrekt installiert "
                              "sind."));
    return false;
}

} // namespace

bool Dokumentausgabe(TEngineState& state, const QString& name) {
    return oeffnen(state, state.MyDir + QStringLiteral("DocFolder\\Sicherhof-") + name, name);
}

bool DokumentOeffnen(TEngineState& state, const QString& pfad) {
    return oeffnen(state, pfad, QStringLiteral("Form01"));
}

void NichtVerfuegbar(TEngineState& state, const QString& eintrag) {
    state.Log.ToLog(QStringLiteral("Nicht verfügbar: ") + eintrag);
    state.Log.ShowMessageEx(QStringLiteral("Hinweis"),
                            QStringLiteral("Diese Funktion gehört zum Katalog und steht noch "
                                           "nicht zur Verfügung."));
}

void SicherhofAnhalten(TEngineState& state, bool stoppbar) {
    if (stoppbar)
        StoppKommando(state);
    state.Log.ToLog(QStringLiteral("Sicherhof wird angehalten"));
}
