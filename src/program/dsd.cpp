#include "program/dsd.h"

#include "core/dsdname.h"
#include "core/enginestate.h"
#include "core/fragen.h"
#include "files/dateihilfen.h"
#include "joblang/jobzeilen.h"
#include "joblang/sicherungsart.h"
#include "platform/dialogport.h"
#include "platform/environment.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/processes.h"
#include "platform/specialfolders.h"
#include "platform/textfiles.h"
#include "program/linkdatei.h"

#include <QRegularExpression>

#include <cerrno>

using platform::DialogPort;

namespace {

bool existiert(const QString& path) {
    return platform::getFileAttributes(path) != platform::INVALID_FILE_ATTRIBUTES;
}

QString dateiname(const QString& path) {
    const qsizetype i = path.lastIndexOf(u'\\');
    return i < 0 ? path : path.mid(i + 1);
}

QString ordnerVon(const QString& path) {
    const qsizetype i = path.lastIndexOf(u'\\');
    return i < 0 ? QString() : path.left(i + 1);
}

QString kleinerName(const QString& path) {
    return dateiname(path).trimmed().toLower();
}

bool fragen(TEngineState& state, const QString& text) {
    return JaNeinFrage(state, QStringLiteral("Bestätigung"), text) == DialogPort::Answer::Yes;
}

void steuerelementeFreigeben(TEngineState& state) {
    state.setSteuerelementeAktiv(true);
}

// Why a control file could not be read. A folder, FIFO or device is never
// opened (a FIFO would wait for a writer for ever).
QString lesefehlergrund(const QString& name,
                        const platform::Ergebnis<platform::TextFileContent>& gelesen) {
    if (gelesen.errnoValue() == EISDIR)
        return QStringLiteral("Steuerungsdatei \"%1\" ist ein Ordner").arg(name);
    if (gelesen.errnoValue() == EINVAL)
        return QStringLiteral("Steuerungsdatei \"%1\" ist keine gewöhnliche Datei (FIFO oder "
                              "Gerät) und wird nicht gelesen")
            .arg(name);
    return QStringLiteral("Steuerungsdatei \"%1\" nicht lesbar").arg(name) +
           Fehlerzusatz(gelesen.code());
}

// A run nobody watches says on its standard error why it fails.
void unbeaufsichtigtMelden(const TEngineState& state, const QString& text) {
    if (state.OhneBildschirm)
        platform::printErrorLine(text);
}

} // namespace

void GetProtection(TEngineState&, const QString& name, bool* geschuetzt, bool* gesperrt) {
    *geschuetzt = false;
    *gesperrt = false;
    platform::TextFileContent inhalt;
    if (!existiert(name) || !platform::readTextFile(name, &inhalt))
        return;
    for (const QString& zeile : inhalt.lines) {
        const QString t = zeile.toLower().section(u';', 0, 0).trimmed();
        if (t == QStringLiteral("gesperrt")) {
            *gesperrt = true;
            return;
        }
        if (t == QStringLiteral("geschützt"))
            *geschuetzt = true;
    }
}

bool IstBeispielname(const QString& name) {
    QString stamm = dateiname(name).trimmed();
    const qsizetype punkt = stamm.lastIndexOf(u'.');
    if (punkt >= 0)
        stamm = stamm.left(punkt);
    if (!stamm.toLower().startsWith(QStringLiteral("beispiel ")))
        return false;
    bool ok = false;
    stamm.mid(9).toInt(&ok);
    return ok;
}

bool DsdNameReserviert(TEngineState& state, const QString& name, bool melden) {
    const QString n = kleinerName(name);
    QString text;
    if (n == QStringLiteral("automatisch.dsd"))
        text = QStringLiteral(
            "Der Name \"Automatisch\" ist für den\r\nQuickmodus reserviert und steht des-\r\nwegen "
            "hier leider nicht zur Verfügung.\r\n\r\nBitte wiederholen Sie den Vorgang "
            "und\r\nwählen "
            "Sie dabei einen anderen Namen.");
    else if (n == QStringLiteral("neu.dsd"))
        text = QStringLiteral(
            "Der Dateiname \"Neu.dsd\" ist für die Arbeit\r\nmit neu angelegten "
            "Steuerungsdateien\r\nwährend der Zeit vor Ihrem Abspeichern\r\nreserviert und kann "
            "deswegen nicht als\r\nDateiname beim Abspeichern verwendet werden.\r\n\r\nBitte "
            "wiederholen Sie den Vorgang und\r\nwählen Sie dabei einen anderen Namen.");
    else if (n.endsWith(QStringLiteral(".dsd")) && IstBeispielname(n))
        text = QStringLiteral(
            "Namen, die aus  \"Beispiel \" und einer Zahl bestehen,\r\nsind für Beispieldateien "
            "reserviert und dürfen nicht\r\nzum Abspeichern verwendet werden.\r\n\r\nBitte "
            "wiederholen Sie den Vorgang und wählen Sie\r\ndabei einen anderen Namen.");
    else
        return false;
    if (melden)
        state.Log.ShowMessageEx(QStringLiteral("Namenskonflikt"), text);
    return true;
}

bool AltesFormatKonvertieren(TEngineState& state) {
    bool alt = false;
    QStringList behalten;
    for (const QString& zeile : state.DsdListe) {
        const QString t = zeile.trimmed();
        if (t.startsWith(QStringLiteral("{{  Jobsteil"))) {
            alt = true;
            continue;
        }
        if (t.startsWith(QStringLiteral("{{  Optionenteil"))) {
            alt = true;
            break;
        }
        behalten << zeile;
    }
    if (!alt)
        return false;
    state.Log.ToLog(QStringLiteral("Eingelesene Dsd wurde in neues Format konvertiert"));
    state.Log.ShowMessageEx(
        QStringLiteral("Hinweis"),
        QStringLiteral("Es wurde eine Dsd geladen, die von einer\r\nfrüheren Sicherhof-Version "
                       "stammt und\r\nnicht zu der aktuellen Fassung passt.\r\n\r\nDeswegen "
                       "mussten Anpassungen an der Dsd\r\nvorgenommen werden. Mehr dazu finden "
                       "Sie\r\nim Sicherhof-Handbuch unter \"Kompatibi-\r\nlität mit früheren "
                       "Sicherhof-Versionen\"."));
    state.DsdListe = behalten;
    return true;
}

namespace {

// Stands on the status line until the user has written a job list of his own.
const QString kErsatzDsdMeldung =
    QStringLiteral("Es wird eine Ersatz-Steuerungsdatei (Dsd) angelegt");

} // namespace

bool DsdVorhandenPruefen(TEngineState& state) {
    if (existiert(state.DsdName))
        return false;
    state.Log.ToLog(QStringLiteral("Dsd \"%1\" nicht gefunden.").arg(state.DsdName));
    if (!state.DsdName.endsWith(QStringLiteral("Sicherhof.dsd"), Qt::CaseInsensitive) &&
        !fragen(state,
                QStringLiteral("Vorgewählte Sicherhof-Steuerungsdatei \r\n\"%1\"\r\nwurde nicht "
                               "gefunden. Datei nun anlegen?\r\n\r\nWenn Sie jetzt \"Nein\" "
                               "wählen,\r\nwird Sicherhof abgebrochen.")
                    .arg(state.DsdName))) {
        state.Log.ToLog(QStringLiteral("Sicherhof wird abgebrochen."));
        unbeaufsichtigtMelden(state, QStringLiteral("Steuerungsdatei \"%1\" nicht gefunden; "
                                                    "Sicherhof wird abgebrochen.")
                                         .arg(state.DsdName));
        state.ProgrammBeendenAnfordern(2);
        return true;
    }
    state.setStatuszeile(kErsatzDsdMeldung);
    state.Optionencode = kOptionencodeVorgabe;
    platform::TextFileContent inhalt;
    inhalt.lines = QStringList{QString(),
                               QStringLiteral("; Die vorgewählte Dsd wurde nicht gefunden"),
                               QStringLiteral("; und statt ihrer dieser Hinweistext erzeugt."),
                               QString(),
                               QStringLiteral("; Bitte geben Sie den gewünschten Inhalt"),
                               QStringLiteral("; nun ein oder laden Sie eine andere Dsd."),
                               QString()};
    const QString ordner = ordnerVon(state.DsdName);
    if (!ordner.isEmpty())
        platform::createDirectories(ordner);
    if (!platform::writeTextFile(state.DsdName, inhalt)) {
        state.tell(QStringLiteral("Datei \"%1\" konnte nicht geschrieben werden. Abbruch")
                       .arg(state.DsdName));
        state.ProgrammBeendenAnfordern(3);
        return true;
    }
    return false;
}

bool DsdLaden(TEngineState& state, bool meldungUnterdruecken) {
    state.Log.Entering(QStringLiteral("DsdLaden"));
    state.DsdSave.clear();
    const platform::Ergebnis<platform::TextFileContent> gelesen =
        platform::readTextFile(platform::WinPath::fromWindows(state.DsdName));
    if (!gelesen.ok()) {
        state.tell(QStringLiteral("Kann Datei \"%1\" nicht laden.\r\nProgramm wird abgebrochen.")
                       .arg(state.DsdName));
        const QString grund = lesefehlergrund(state.DsdName, gelesen);
        state.Log.ToLog(grund);
        unbeaufsichtigtMelden(state, grund);
        state.Log.Leaving(QStringLiteral("DsdLaden"));
        state.ProgrammBeendenAnfordern(3);
        return false;
    }
    const platform::TextFileContent& inhalt = gelesen.value();
    state.DsdListe = inhalt.lines;
    state.DsdEncoding = inhalt.encoding;
    state.VariablenLoeschen();
    AltesFormatKonvertieren(state);

    state.JobsChangeEventBlocked = true;
    state.setJobsliste(state.DsdListe);
    state.JobzeilenGruende.clear(); // another file: its reasons are all new
    state.JobsChangeEventBlocked = false;
    if (!meldungUnterdruecken) {
        state.Log.MeldungenLoeschen();
        state.setStatuszeile(QStringLiteral("Habe Dsd \"%1\" geladen").arg(state.DsdName));
    }
    state.setDsdModified(false);
    DsdListeMerken(state, state.DsdName);

    state.JobsChangeEventBlocked = true;
    FJobslisteBereit(state, true);
    state.JobsChangeEventBlocked = false;

    if (state.Einstellungen.RepeaterSeconds == 0)
        state.Einstellungen.RepeaterSeconds = 300;
    state.Optionencode = kOptionencodeVorgabe;
    SicherungsartAnzeigen(state, SicherungsartErmitteln(state.Optionencode));
    state.Log.Leaving(QStringLiteral("DsdLaden"));
    return true;
}

bool DsdSpeichern(TEngineState& state, bool loggen, bool* gescheitert) {
    if (gescheitert)
        *gescheitert = false;
    state.Log.Entering(QStringLiteral("DsdSpeichern"));
    state.Log.ToLogN(10, QStringLiteral("DsdName: \"%1\"").arg(state.DsdName));
    auto ende = [&](bool ergebnis) {
        steuerelementeFreigeben(state);
        state.Log.Leaving(QStringLiteral("DsdSpeichern"));
        return ergebnis;
    };
    if (kleinerName(state.DsdName) == QStringLiteral("neu.dsd")) {
        state.Log.ShowMessageEx(
            QStringLiteral("Hinweis"),
            QStringLiteral("Der Dateiname \"Neu.dsd\" ist für die Arbeit mit neu \r\nangelegten "
                           "Sicherhof-Steuerungsdateien während \r\nder Zeit vor Ihrem "
                           "Abspeichern reserviert und kann\r\ndeswegen nicht als Dateiname beim "
                           "Abspeichern\r\nverwendet werden.\r\n\r\nAus diesem Grunde "
                           "unterbleibt das Abspeichern der Dsd."));
        state.Log.ToLog(
            QStringLiteral("Nicht zulässiger Dateiname in Prozedur DsdSpeichern. Abbruch"));
        return ende(false);
    }
    QString stamm = dateiname(state.DsdName);
    stamm = stamm.left(stamm.lastIndexOf(u'.') < 0 ? stamm.size() : stamm.lastIndexOf(u'.'));
    if (state.KeinInidateiSchreiben && stamm == state.Stammname) {
        state.Log.ToLog(QStringLiteral("Abspeichern Dsd unterbunden"));
        return ende(false);
    }
    const quint32 attribute = platform::getFileAttributes(state.DsdName);
    if (attribute != platform::INVALID_FILE_ATTRIBUTES &&
        (attribute & platform::FILE_ATTRIBUTE_READONLY)) {
        state.tell(QStringLiteral("Konnte bestehende Dsd nicht löschen"));
        state.Log.ToLog(QStringLiteral("Fehler beim Abspeichern von %1").arg(state.DsdName));
        state.Log.ToMeldungen(QStringLiteral("Fehler beim Abspeichern von %1").arg(state.DsdName),
                              true);
        if (gescheitert)
            *gescheitert = true;
        return ende(false);
    }
    const QStringList text = state.DsdSave.isEmpty() ? state.Jobsliste : state.DsdSave;
    if (text.isEmpty() || (text.size() == 1 && text.first().isEmpty())) {
        state.Log.ToLog(QStringLiteral("DsdListe leer. Abspeichern abgebrochen"));
        return ende(false);
    }
    // The old file goes only when the new one is complete: writing to a
    // temporary name and renaming over it replaces the delete-then-write,
    // which lost the job list when the disk was full.
    state.DsdListe = text;
    platform::TextFileContent inhalt;
    inhalt.lines = text;
    inhalt.encoding = state.DsdEncoding;
    QString meldung;
    const platform::Ergebnis<void> geschrieben =
        platform::writeTextFile(platform::WinPath::fromWindows(state.DsdName), inhalt);
    const bool ok = geschrieben.ok();
    if (ok) {
        meldung = QStringLiteral("Habe Dsd \"%1\" abgespeichert").arg(state.DsdName);
        state.setDsdModified(false);
        DsdListeMerken(state, state.DsdName);
        if (loggen)
            state.Log.ToLog(meldung);
    } else {
        meldung = QStringLiteral("Fehler beim Abspeichern von %1").arg(state.DsdName);
        state.ErrorFlag = true;
        state.Log.ToLog(meldung + Fehlerzusatz(geschrieben.code()));
        if (gescheitert)
            *gescheitert = true;
    }
    state.Log.ToMeldungen(meldung, true);
    return ende(ok);
}

bool DsdSpeichernEx(TEngineState& state) {
    state.Log.Entering(QStringLiteral("DsdSpeichernEx"));
    state.Log.ToLogN(8, QStringLiteral("Anfänglicher DsdName: %1").arg(state.DsdName));
    bool gescheitert = false;
    auto ende = [&] {
        state.Log.ToLogN(8, QStringLiteral("Abschließender DsdName: %1").arg(state.DsdName));
        state.Log.Leaving(QStringLiteral("DsdSpeichernEx"));
        return !gescheitert;
    };
    if (IstBeispielname(state.DsdName)) {
        state.Log.ToLog(QStringLiteral("Abspeichern von %1 ausgelassen").arg(state.DsdName));
        return ende();
    }
    if (kleinerName(state.DsdName) == QStringLiteral("automatisch.dsd")) {
        LinkdateiErzeugen(state, state.DsdName, 8, platform::CSIDL_STARTUP, true);
        LinkdateiErzeugen(state, state.DsdName, 8, platform::CSIDL_DESKTOPDIRECTORY, true);
    }
    if (!state.DsdModifiedFlag) {
        state.Log.ToLog(
            QStringLiteral("Abspeichern Dsd unterlassen. DsdModifiedFlag nicht gesetzt"));
        return ende();
    }
    if (state.JobsListeBereitFlag) {
        bool geschuetzt = false;
        bool gesperrt = false;
        GetProtection(state, state.DsdName, &geschuetzt, &gesperrt);
        if (gesperrt) {
            if (state.AnwendungAktiv)
                state.Log.ShowMessageEx(
                    QStringLiteral("Abspeichern gesperrt"),
                    QStringLiteral("Hinweis: Unter dem gewählten Namen existiert\r\neine "
                                   "gesperrte Dsd, die nicht überschrieben\r\nwerden "
                                   "kann.\r\n\r\nDeswegen bleibt die aktuelle Dsd ungesichert."));
            state.setLampenfarbe(TLampenfarbe::Gelb);
        } else if (geschuetzt) {
            if (state.AnwendungAktiv &&
                fragen(state,
                       QStringLiteral("Abgespeicherte Dsd\r\n\"%1\"\r\nist geschützt. Dennoch "
                                      "überschreiben?")
                           .arg(state.DsdName))) {
                if (DsdSpeichern(state, false, &gescheitert)) {
                    state.Log.ToLog(QStringLiteral("Gespeichert: %1").arg(state.DsdName));
                    state.setDsdModified(false);
                }
            } else if (state.AnwendungAktiv) {
                state.Log.ToLog(QStringLiteral(
                    "Anwender hat Überschreiben der geschützten Dsd nicht genehmigt"));
                state.setLampenfarbe(TLampenfarbe::Gelb);
            } else {
                state.Log.ToLog(
                    QStringLiteral("Dsd ist geschützt; sie wurde nicht überschrieben."));
                state.setLampenfarbe(TLampenfarbe::Gelb);
            }
        } else if (DsdSpeichern(state, true, &gescheitert)) {
            state.setDsdModified(false);
        }
    } else if (state.batchModeSet()) {
        state.Log.ToLog(QStringLiteral("Abspeichern Dsd unterlassen. Jobsliste nicht bereit"));
    } else if (fragen(state,
                      QStringLiteral("Die Jobsliste in der Steuerungsdatei\r\n%1\r\nist nicht "
                                     "ausführbar.\r\n\r\nDiese Steuerungsdatei dennoch "
                                     "abspeichern?")
                          .arg(state.DsdName))) {
        if (DsdSpeichern(state, false, &gescheitert))
            state.Log.ToLog(QStringLiteral("Gespeichert: %1").arg(state.DsdName));
    } else {
        state.Log.ToLog(
            QStringLiteral("Jobsliste nicht ausführbar. Anwender genehmigt Abspeichern nicht."));
        if (!state.AlterDsdName.isEmpty())
            state.DsdName = state.AlterDsdName;
    }
    return ende();
}

void Speichernsub(TEngineState& state, const QString& savName) {
    state.Log.Entering(QStringLiteral("SpeichernSub"));
    state.Log.ToLogN(10, QStringLiteral("SavName: \"%1\"").arg(savName));
    auto ende = [&] {
        steuerelementeFreigeben(state);
        state.Log.Leaving(QStringLiteral("SpeichernSub"));
    };
    QString ziel = savName;
    if (ziel.isEmpty()) {
        QString gewaehlt =
            kleinerName(state.DsdName) == QStringLiteral("neu.dsd") ? QString() : state.DsdName;
        if (gewaehlt.isEmpty())
            gewaehlt = state.DsdFolderEx;
        if (!platform::dialogPort().saveFile(
                QStringLiteral("Dsd Speichern"),
                QStringLiteral("Steuerungsdateien (*.dsd *.DSD)|*.dsd;*.DSD"),
                QStringLiteral("dsd"), &gewaehlt, platform::DialogPort::Overwrite::DialogAsks))
            return ende();
        state.SpeicherdialogName = gewaehlt;
        if (!gewaehlt.toLower().endsWith(QStringLiteral(".dsd")))
            gewaehlt += QStringLiteral(".dsd");
        ziel = gewaehlt;
    }
    if (DsdNameReserviert(state, ziel, true))
        return ende();
    state.Log.ToLog(QStringLiteral("Versuche \"%1\" abzuspeichern").arg(ziel));

    bool geschuetzt = false;
    bool gesperrt = false;
    GetProtection(state, ziel, &geschuetzt, &gesperrt);
    if (gesperrt) {
        state.Log.ShowMessageEx(
            QStringLiteral("Abspeichern gesperrt"),
            QStringLiteral("Ausführung nicht möglich\r\n\r\nUnter dem Namen\r\n%1\r\n\r\ngibt es "
                           "eine durch \"Gesperrt\" geschützte DSD,\r\ndie nicht überschrieben "
                           "werden kann.")
                .arg(ziel));
        state.Log.ToLog(QStringLiteral("Abspeichern Dsd wegen \"Gesperrt\" verhindert"));
        state.setLampenfarbe(TLampenfarbe::Gelb);
        return ende();
    }
    if (geschuetzt &&
        !fragen(state, QStringLiteral("Unter dem gewählten Namen\r\n%1\r\ngibt es eine geschützte "
                                      "Dsd.\r\n\r\nDiese Datei überschreiben?")
                           .arg(ziel))) {
        state.Log.ToLog(
            QStringLiteral("Anwender hat Überschreiben der geschützten Dsd nicht genehmigt"));
        state.setLampenfarbe(TLampenfarbe::Gelb);
        return ende();
    }
    state.DsdNameAlt = state.DsdName;
    state.setDsdName(ziel);

    if (kleinerName(state.SpeicherdialogName) != QStringLiteral("sicherhof.dsd")) {
        if (fragen(state,
                   QStringLiteral("Die Dsd wurde erfolgreich\r\ngespeichert.\r\n\r\nDesktop-"
                                  "Symbol gewünscht?\r\n\r\nWählen Sie bitte auch dann\r\n'Ja', "
                                  "wenn Sie eine besondere\r\nSessionart festlegen möchten."))) {
            if (state.Sessiondialog) {
                state.Log.ToLog(QStringLiteral("Vor Form14.ShowModal"));
                const TSessiondialogErgebnis ergebnis = state.Sessiondialog->Zeigen();
                state.Log.ToLog(QStringLiteral("Nach Form14.ShowModal. ModalResult: %1")
                                    .arg(ModalResultName(ergebnis)));
                if (ergebnis == TSessiondialogErgebnis::Abbrechen)
                    return ende();
            }
        } else {
            SessionLinkLoeschen(state);
        }
    } else {
        state.Log.ToLog(QStringLiteral("Form14.ShowModal not called"));
    }
    const bool fehlerVorher = state.ErrorFlag;
    state.ErrorFlag = false;
    if (DsdSpeichern(state, false) && !state.ErrorFlag) {
        QString name = state.DsdName;
        DsdnameErgaenzen(state, name);
        state.setDsdName(name);
    }
    state.ErrorFlag = state.ErrorFlag || fehlerVorher;
    ende();
}

void NeuButtonClick(TEngineState& state) {
    state.Log.Entering(QStringLiteral("NeuButtonClick"));
    QString neu = state.DsdFolderEx;
    if (!neu.endsWith(u'\\'))
        neu += u'\\';
    neu += QStringLiteral("Neu.dsd");
    if (existiert(neu) &&
        !fragen(state,
                QStringLiteral("Es existiert bereits eine Sicherhof-Steuerungsdatei\r\nnamens "
                               "%1\r\n\r\nWenn Sie den Vorgang fortsetzen, wird\r\ndiese Datei "
                               "gelöscht und neu angelegt.\r\n\r\nFortsetzen?\r\n")
                    .arg(neu))) {
        state.Log.Leaving(QStringLiteral("NeuButtonClick"));
        return;
    }
    DsdSpeichernEx(state);
    state.JobsChangeEventBlocked = true;
    state.setJobsliste({});
    state.JobsChangeEventBlocked = false;
    // The job box counts the list now shown, not the one before.
    state.setJobscount(0);
    state.DsdListe.clear();
    state.DsdSave.clear();
    state.Whitelist.clear();
    state.Blacklist.clear();
    state.PWhitelist.clear();
    state.PBlacklist.clear();
    state.Optionencode = kOptionencodeVorgabe;
    SicherungsartAnzeigen(state, SicherungsartErmitteln(state.Optionencode));
    state.Log.ToLog(
        QStringLiteral("Optionen und Listen wurden durch NeuButtonClick zurückgesetzt"));
    DsdnameErgaenzen(state, neu);
    state.setDsdName(neu);
    state.Log.MeldungenLoeschen();
    state.Log.Leaving(QStringLiteral("NeuButtonClick"));
}

namespace {

void ladenUndStatusSetzen(TEngineState& state) {
    if (!DsdLaden(state, false))
        return;
    if (state.JobsListeBereitFlag) {
        state.setProgrammStatus(TProgrammStatus::BereitStatus);
    } else {
        state.setStatuszeile(QStringLiteral("Jobsliste-Fehler in \"%1\": %2")
                                 .arg(state.DsdName, JobslisteFehlergrund(state)));
        state.setProgrammStatus(TProgrammStatus::JobListFehlerStatus);
    }
}

} // namespace

void LadenButtonClick(TEngineState& state) {
    state.Log.Entering(QStringLiteral("LadenButtonClick"));
    QString gewaehlt = state.DsdFolderEx;
    if (!platform::dialogPort().openFile(
            QStringLiteral("Dsd Laden"),
            QStringLiteral("Steuerungsdateien (*.dsd *.DSD)|*.dsd;*.DSD"), QStringLiteral("dsd"),
            &gewaehlt) ||
        DsdNameReserviert(state, gewaehlt, true)) {
        state.Log.Leaving(QStringLiteral("LadenButtonClick"));
        return;
    }
    DsdSpeichernEx(state);
    if (existiert(gewaehlt)) {
        state.DsdFolderEx = ordnerVon(gewaehlt);
        state.DsdFolderEx.chop(1); // kept without the final backslash
        DsdnameErgaenzen(state, gewaehlt);
        state.setDsdName(gewaehlt);
        state.Log.MeldungenLoeschen();
        ladenUndStatusSetzen(state);
    } else {
        state.Log.ShowMessageEx(
            QStringLiteral("Sicherhof"),
            QStringLiteral("Die Datei \"%1\"\r\n wurde nicht gefunden.").arg(gewaehlt));
    }
    state.Log.Leaving(QStringLiteral("LadenButtonClick"));
}

void DsdNeuLaden(TEngineState& state) {
    DsdLaden(state, false);
}

void DsdSpeichernUndNeuLaden(TEngineState& state) {
    DsdSpeichernEx(state);
    if (DsdLaden(state, false) && !state.JobsListeBereitFlag)
        state.Log.ToMeldungen(QStringLiteral("Jobsliste ist unvollständig oder fehlerhaft"));
}

void SpeichernButtonClick(TEngineState& state, bool mitDialog) {
    if (!state.JobsListeBereitFlag &&
        !fragen(state,
                QStringLiteral("Die Jobsliste fehlt, ist unvollständig oder fehlerhaft.\r\nWollen "
                               "Sie die Dsd dennoch speichern?")))
        return;
    if (mitDialog || kleinerName(state.DsdName) == QStringLiteral("neu.dsd"))
        Speichernsub(state, QString());
    else
        Speichernsub(state, state.DsdName);
}

void DsdListeMerken(TEngineState& state, const QString& name) {
    const QString vergleich = name.trimmed().toLower();
    for (const QString& eintrag : state.Einstellungen.DsdZuletzt)
        if (eintrag.trimmed().toLower() == vergleich)
            return;
    state.Einstellungen.DsdZuletzt.prepend(name);
    while (state.Einstellungen.DsdZuletzt.size() > kDsdZuletztAnzahl)
        state.Einstellungen.DsdZuletzt.removeLast();
    Q_EMIT state.dsdZuletztChanged();
}

void DsdAusListeLaden(TEngineState& state, const QString& menuText) {
    const QString name = QString(menuText).remove(u'&');
    if (!existiert(name)) {
        state.Log.ShowMessageEx(QStringLiteral("Sicherhof"),
                                QStringLiteral("Datei \"%1\" nicht gefunden").arg(name));
        return;
    }
    state.setDsdName(name);
    ladenUndStatusSetzen(state);
}

QString PositionsText(TEngineState& state, int zeile) {
    // Each line judged once: judging costs a line's length.
    bool gueltig = false;
    int job = 0;
    for (int i = 0; i <= zeile && zeile < state.Jobsliste.size(); ++i) {
        gueltig = FJobZeileStatus(state, i, false) == TJobZeileGueltigkeit::jzGueltig;
        job += gueltig ? 1 : 0;
    }
    if (gueltig)
        return QStringLiteral("Position: Zeile %1, Job %2").arg(zeile + 1).arg(job);
    return QStringLiteral("Position: Zeile %1").arg(zeile + 1);
}

void Flip(TEngineState& state, int zeile) {
    if (zeile < 0 || zeile >= state.Jobsliste.size())
        return;
    QString text = state.Jobsliste.at(zeile);
    if (text.trimmed().isEmpty())
        return;
    state.Log.ToLog(QStringLiteral("Flipping. Zeilennummer: %1").arg(zeile));
    qsizetype einzug = 0;
    while (einzug < text.size() && text.at(einzug) == u' ')
        ++einzug;
    if (text.mid(einzug).startsWith(QStringLiteral("; ")))
        text.remove(einzug, 2);
    else if (!text.mid(einzug).startsWith(u';'))
        text.insert(einzug, QStringLiteral("; "));
    else
        return;
    state.Log.ToLogN(10, QStringLiteral("Flipped/DeFlipped \"%1\"").arg(text));
    QStringList liste = state.Jobsliste;
    liste[zeile] = text;
    state.setJobsliste(liste);
    JobslisteGeaendert(state);
}

void JobslisteLoeschen(TEngineState& state) {
    platform::TextFileContent inhalt;
    inhalt.lines = state.Jobsliste;
    // The saved copy is what lets the user undo this: without it the list stays.
    const QString datei = state.MyDir + QStringLiteral("JobsListeSave.txt");
    const platform::Ergebnis<void> gesichert =
        platform::writeTextFile(platform::WinPath::fromWindows(datei), inhalt);
    if (!gesichert.ok()) {
        state.Log.ToLog(QStringLiteral("Konnte Jobsliste nicht als \"JobsListeSave.txt\" "
                                       "speichern; sie bleibt erhalten") +
                        Fehlerzusatz(gesichert.code()));
        return;
    }
    state.setJobsliste({});
    state.Log.ToLogT(QStringLiteral("Die Jobsliste wurde als \"JobsListeSave.txt\" gespeichert "
                                    "und dann gelöscht.-"));
    JobslisteGeaendert(state);
}

void ZeileLoeschen(TEngineState& state, int zeile) {
    if (zeile < 0 || zeile >= state.Jobsliste.size())
        return;
    QStringList liste = state.Jobsliste;
    liste.removeAt(zeile);
    state.setJobsliste(liste);
    JobslisteGeaendert(state);
}

void LetzteZeileLoeschen(TEngineState& state) {
    if (state.Jobsliste.isEmpty())
        return;
    ZeileLoeschen(state, int(state.Jobsliste.size()) - 1);
}

void AlleZeilenLoeschen(TEngineState& state) {
    state.setJobsliste({});
    JobslisteGeaendert(state);
}

void BegruessungstextEntfernen(TEngineState& state) {
    if (state.Jobsliste.size() > 11 &&
        state.Jobsliste.first() == QStringLiteral("; Sicherhof wurde neu initialisiert.")) {
        QStringList liste = state.Jobsliste;
        liste.erase(liste.begin(), liste.begin() + 12);
        state.setJobsliste(liste);
    }
}

void ToJobslisteIfNeeded(TEngineState& state) {
    if (!state.Jobsliste.isEmpty() && !state.Jobsliste.last().trimmed().isEmpty()) {
        QStringList liste = state.Jobsliste;
        liste << QString();
        state.setJobsliste(liste);
    }
}

void JobslisteGeaendert(TEngineState& state) {
    if (state.Initializing || state.JobsChangeEventBlocked ||
        state.ProgrammStatus == TProgrammStatus::DurchgangStatus)
        return;
    state.JobsChangeEventBlocked = true;
    FJobslisteBereit(state, false);
    // The status line says why the list cannot run, as the log does; an
    // edit that mends the list takes the complaint away.
    const QString grund = state.JobsListeBereitFlag ? QString() : JobslisteFehlergrund(state);
    state.JobsChangeEventBlocked = false;
    if (!grund.isEmpty())
        state.setStatuszeile(grund);
    else if (state.ProgrammStatus == TProgrammStatus::JobListFehlerStatus ||
             state.Statuszeile() == kErsatzDsdMeldung)
        state.setStatuszeile(QString());
    state.setProgrammStatus(state.JobsListeBereitFlag ? TProgrammStatus::BereitStatus
                                                      : TProgrammStatus::JobListFehlerStatus);
    state.setDsdModified(true);
}

void JobslisteExternBearbeiten(TEngineState& state) {
    QString datei = state.TempDir;
    if (!datei.endsWith(u'\\'))
        datei += u'\\';
    datei += QStringLiteral("Jobsliste.txt");
    platform::TextFileContent inhalt;
    inhalt.lines = state.Jobsliste;
    inhalt.encoding = state.DsdEncoding;
    const platform::ProgramResult ergebnis = platform::writeTextFile(datei, inhalt)
                                                 ? platform::openInEditorAndWait(datei)
                                                 : platform::ProgramResult{};
    platform::TextFileContent zurueck;
    if (!ergebnis.started || !platform::readTextFile(datei, &zurueck)) {
        state.Log.ToLog(QStringLiteral("Jobsliste konnte nicht geöffnet werden"));
    } else if (zurueck.lines != state.Jobsliste) {
        state.setJobsliste(zurueck.lines);
        JobslisteGeaendert(state);
    }
    if (existiert(datei))
        platform::deleteFile(datei);
}
