#include "program/programmleben.h"

#include "core/dsdname.h"
#include "core/enginestate.h"
#include "core/fragen.h"
#include "core/inidatei.h"
#include "core/ordner.h"
#include "core/programmversion.h"
#include "engine/dauerbetrieb.h"
#include "engine/durchgang.h"
#include "joblang/jobzeilen.h"
#include "platform/desktoplauncher.h"
#include "platform/dialogport.h"
#include "platform/drivelist.h"
#include "platform/environment.h"
#include "platform/eventpump.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/germanformat.h"
#include "platform/pathmapping.h"
#include "platform/specialfolders.h"
#include "platform/textfiles.h"
#include "platform/winpath.h"
#include "program/dsd.h"
#include "program/katalogbetrieb.h"

#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <climits>
#include <sys/sysinfo.h>

using platform::DialogPort;

namespace {

constexpr int kEndButtonSelektor = INT_MAX;

bool existiert(const QString& path) {
    return platform::getFileAttributes(path) != platform::INVALID_FILE_ATTRIBUTES;
}

QString erstesWort(const QString& path) {
    platform::TextFileContent inhalt;
    if (!platform::readTextFile(path, &inhalt) || inhalt.lines.isEmpty())
        return {};
    return inhalt.lines.first().trimmed();
}

bool einzeiligSchreiben(const QString& path, const QString& zeile) {
    platform::TextFileContent inhalt;
    inhalt.lines << zeile;
    return platform::writeTextFile(path, inhalt);
}

QString myDirTxt() {
    QString temp = platform::environmentValue(QStringLiteral("TEMP"));
    if (!temp.endsWith(u'\\'))
        temp += u'\\';
    return temp + QStringLiteral("MyDir.txt");
}

QString polsterung(const QString& label) {
    return label.leftJustified(24, u' ');
}

} // namespace

TAufrufwort AufrufwortPruefen(const QStringList& arguments, QString* unbekannt) {
    for (const QString& a : arguments) {
        if (a == u"--help" || a == u"-h")
            return TAufrufwort::Hilfe;
        if (a == u"--version")
            return TAufrufwort::Version;
    }
    for (const QString& a : arguments)
        if (a.startsWith(u'-')) {
            if (unbekannt)
                *unbekannt = a;
            return TAufrufwort::Unbekannt;
        }
    return TAufrufwort::Keins;
}

QString Aufrufhilfe() {
    return QStringLiteral(
        "Aufruf: sicherhof [Steuerungsdatei[.dsd]] [Schalter]\n"
        "\n"
        "Ohne Schalter öffnet Sicherhof das Hauptfenster mit der Steuerungsdatei.\n"
        "Die Steuerungsdatei darf als Pfad dieses Rechners (/home/...) oder in\n"
        "Laufwerksform (H:\\DsdFolder\\Woche.dsd) angegeben werden; ohne Ordner\n"
        "liegt sie im DsdFolder des Programmordners.\n"
        "\n"
        "Schalter:\n"
        "  /B           Batchbetrieb: ein Durchgang, danach endet das Programm\n"
        "  /b           wie /B, das Fenster im Hintergrund\n"
        "  /A           Automatischer Batchbetrieb: Dauerbetrieb, Durchgänge im Takt\n"
        "  /a           wie /A, das Fenster im Hintergrund\n"
        "  /D           Verzögerter Batchbetrieb: ein Durchgang nach etwa 26 Sekunden\n"
        "  /d           wie /D, das Fenster im Hintergrund\n"
        "  -h, --help   diese Hilfe\n"
        "  --version    die Version\n"
        "\n"
        "Exit-Status:\n"
        "  0  Alle Jobs ohne Fehler ausgeführt, oder Hilfe und Version ausgegeben\n"
        "  1  Sicherhof läuft für diesen Nutzer bereits\n"
        "  2  Start abgebrochen: Einstellungen nicht lesbar oder nicht schreibbar,\n"
        "     Steuerungsdatei nicht vorhanden, Programmordner auf keinem Laufwerk\n"
        "  3  Ein Job ist gescheitert, die Jobsliste ist fehlerhaft, die\n"
        "     Aufrufzeile ist falsch, die Steuerungsdatei ist nicht lesbar,\n"
        "     Steuerungsdatei oder Einstellungen ließen sich nicht speichern, oder\n"
        "     SIGTERM, SIGINT bzw. SIGHUP hat den Lauf beendet (wie der Stopp-Knopf:\n"
        "     Log geschrieben, Sperre aufgehoben)\n"
        "  7  Eine Sperrdatei verhindert den Start\n"
        "\n"
        "Im Batchbetrieb steht am Ende eine Zeile mit Jobs, Aufträgen und Logdatei\n"
        "auf der Standardausgabe.\n"
        "\n"
        "Umgebungsvariablen:\n"
        "  SICHERHOF_HOME       Programmordner (Einstellungen, Steuerungsdateien, Logs)\n"
        "  SICHERHOF_LAUFWERKE  Laufwerkstabelle, Einträge durch \";\" getrennt:\n"
        "                       X=<Ordner>[|<Name>[|<Dateisystem>[|<Art>[|ordner]]]],\n"
        "                       Art: fest, wechselbar, netz, cdrom; \"ordner\": der\n"
        "                       Ordner selbst ist der Datenträger (sonst muss dort\n"
        "                       ein Datenträger eingehängt sein)\n");
}

bool BatchSchalterGesetzt(const QStringList& arguments) {
    for (const QString& a : arguments)
        // As the command line reads it: the first letter after the slash
        // counts; a host path ("/Backup/Woche.dsd") is no switch.
        if (a.size() >= 2 && a.at(0) == u'/' && QStringLiteral("BbAaDd").contains(a.at(1)) &&
            a.indexOf(u'/', 1) < 0)
            return true;
    return false;
}

int ExitStatusFuer(int selektor) {
    return selektor == 4 || selektor == 6 || selektor == kEndButtonSelektor ? 0 : selektor;
}

void FormCreate(TEngineState& state, const QString& programmDatei) {
    ProgrammlebenAnbinden(state);
    state.Log.ToPreLog(QStringLiteral("Vor Form1.FormCreate"));
    state.Maschinenname = platform::computerName().toLower();
    state.SessionStart = QDateTime::currentDateTime();
    state.Initializing = true;
    state.BeendbarFlag = true;
    state.VariablenLoeschen();
    state.Optionencode = kOptionencodeVorgabe;
    state.Einstellungen.Wartezeit = 2000;
    state.Log.MaxLogs = 16;
    state.Log.MaxMegabytes = 18;
    OrdnerBestimmen(state);
    state.Stammname = QFileInfo(programmDatei).completeBaseName();
    // Programs are installed in lower case here; the files the program names
    // after itself keep the name users know ("Sicherhof.dsd").
    if (state.Stammname.isEmpty() || state.Stammname == QStringLiteral("sicherhof"))
        state.Stammname = QStringLiteral("Sicherhof");
    state.StammnameEx = state.Stammname + u'_' + platform::userName();
    if (!state.MyDir.isEmpty()) {
        ProgrammordnerEinrichten(state);
        einzeiligSchreiben(myDirTxt(), state.MyDir);
    }
    state.DoWriteIniFile = true;
    state.BezugsZeitpunkt = QDateTime(QDate(QDate::currentDate().year(), 1, 2), QTime(1, 0, 0));
    state.Log.ToPreLog(QStringLiteral("Nach Form01.FormCreate"));
}

void LogdateiFuellen1(TEngineState& state) {
    state.Log.ToLogT(QStringLiteral("Delta: %1").arg(state.Einstellungen.Delta));
    if (state.ParameterSave.isEmpty())
        state.Log.ToLog(QStringLiteral("Keine Aufruf-Parameter"));
    else
        state.Log.ToLog(QStringLiteral("Aufruf-Parameter: \"%1\"").arg(state.ParameterSave));
}

void LogdateiFuellen0(TEngineState& state) {
    TLog& log = state.Log;
    log.ToLogIfNeeded(INT_MAX);
    QString dsd = state.DsdName;
    if (!dsd.toLower().contains(QStringLiteral(".dsd")))
        dsd += QStringLiteral(".dsd");
    struct sysinfo info {};
    const qint64 frei = sysinfo(&info) == 0 ? qint64(info.freeram) * info.mem_unit : 0;
    auto ein = [](bool b) {
        return b ? QStringLiteral("eingeschaltet") : QStringLiteral("ausgeschaltet");
    };
    const QLocale& de = platform::germanLocale();
    QString dbFolder = state.Einstellungen.DBFolder;
    if (!dbFolder.endsWith(u'\\'))
        dbFolder += u'\\';
    const QList<QPair<QString, QString>> zeilen = {
        {QStringLiteral("Stammname:"), state.Stammname},
        {QStringLiteral("Versionskonstante:"), QStringLiteral("22")},
        {QStringLiteral("Sicherhof-Version:"), FileVersion()},
        {QStringLiteral("SicherhofDatum:"), QStringLiteral(__DATE__)},
        {QStringLiteral("Computername:"), state.Maschinenname},
        {QStringLiteral("Username:"), platform::userName()},
        {QStringLiteral("SystemRoot:"), platform::environmentValue(QStringLiteral("systemroot"))},
        {QStringLiteral("Dsd:"), dsd.trimmed()},
        {QStringLiteral("Katalogdateiname:"), state.Einstellungen.Katalogdatei},
        {QStringLiteral("DataBase-Speicherort:"), dbFolder},
        {QStringLiteral("Sicherhof-Ordner:"), state.MyDir},
        {QStringLiteral("Dropbox-Ordner:"), state.Einstellungen.DropboxOrdnerName},
        {QStringLiteral("Transaktionstrigger:"),
         QString::number(state.Einstellungen.Transaktionstrigger)},
        {QStringLiteral("Unicode:"), QStringLiteral("ja")},
        {QStringLiteral("Plattform:"), QStringLiteral("64 Bit")},
        {QStringLiteral("Compiler-Version:"), QStringLiteral(__VERSION__)},
        {QStringLiteral("RTL-Version:"), QStringLiteral(QT_VERSION_STR)},
        {QStringLiteral("Codepage:"), QStringLiteral("1252")},
        {QStringLiteral("Thousand Separator:"), de.groupSeparator()},
        {QStringLiteral("Decimal Separator:"), de.decimalPoint()},
        {QStringLiteral("Long Date Format:"), QStringLiteral("dd.MM.yyyy")},
        {QStringLiteral("Long Time Format:"), QStringLiteral("hh:mm:ss")},
        {QStringLiteral("RAM verfügbar:"),
         platform::formatThousands(frei / (1024 * 1024)) + QStringLiteral(" MB")},
        {QStringLiteral("Testflag:"), ein(log.TestFlag)},
        {QStringLiteral("LogBlockFlag:"), ein(log.LogBlockFlag)},
        {QStringLiteral("ServiceFlag:"), ein(state.Einstellungen.ServiceFlag)},
        {QStringLiteral("SchnellOption:"), ein(state.Einstellungen.SchnellOption)},
        {QStringLiteral("CheckDBOption:"), ein(state.Einstellungen.CheckDBOption)},
    };
    for (const auto& [label, wert] : zeilen)
        log.ToLog(polsterung(label) + wert);
    // Which folder each letter stands for: a job line's path is read by it.
    log.ToLog(QStringLiteral("Laufwerkstabelle:"));
    for (const QString& zeile : platform::driveRowLines(platform::driveRows()))
        log.ToLog(QStringLiteral("  ") + zeile);
}

bool KommandozeileAuswerten(TEngineState& state, const QStringList& arguments) {
    QString zeile;
    for (const QString& a : arguments)
        zeile += platform::hostArgumentToWindows(a) + u' ';
    zeile = zeile.trimmed();
    state.parameter = zeile;
    state.ParameterSave = zeile;
    if (zeile.isEmpty())
        return true;
    const qsizetype strich = zeile.indexOf(u'/');
    if (strich < 0) {
        state.setDsdName(zeile);
        state.parameter.clear();
        state.UsingCmdlineDsd = true;
        return true;
    }
    const QString name = zeile.left(strich).trimmed();
    if (!name.isEmpty())
        state.setDsdName(name);
    const QString option = zeile.mid(strich + 1).trimmed();
    const QChar buchstabe = option.isEmpty() ? QChar() : option.at(0);
    switch (buchstabe.unicode()) {
    case u'a':
        state.BackgroundMode = true;
        [[fallthrough]];
    case u'A':
        state.AutoBatchmode = true;
        return true;
    case u'b':
        state.BackgroundMode = true;
        [[fallthrough]];
    case u'B':
        state.Batchmode = true;
        return true;
    case u'd':
        state.BackgroundMode = true;
        [[fallthrough]];
    case u'D':
        state.DelayedBatchMode = true;
        return true;
    default:
        LogdateiFuellen0(state);
        // Whoever started it from a shell or a timer reads the reason there.
        platform::printErrorLine(
            QStringLiteral("Falsche Aufrufzeile \"%1\" (Hilfe: sicherhof --help)")
                .arg(state.ParameterSave));
        state.tell(QStringLiteral("Falsche Aufrufzeile \"%1\"").arg(state.ParameterSave),
                   QStringLiteral("Parameter-Fehler ") + state.ParameterSave);
        ProgrammBeenden(state, 3);
        return false;
    }
}

namespace {

void backLogLaden(TEngineState& state) {
    const QString datei = state.MyDir + QStringLiteral("Sicherhof-BakLog.txt");
    platform::TextFileContent inhalt;
    if (existiert(datei) && platform::readTextFile(datei, &inhalt))
        state.Log.BakLogListe = inhalt.lines;
}

void initializeRest(TEngineState& state) {
    if (state.Terminating)
        return;
    if (!state.Inibotschaft.isEmpty()) {
        platform::dialogPort().message(QStringLiteral("Sicherhof"), state.Inibotschaft,
                                       DialogPort::Icon::Error);
        ProgrammBeenden(state, 3);
        return;
    }
    if (SperrdateiPruefen(state)) {
        ProgrammBeenden(state, 7);
        return;
    }
    LogdateiFuellen1(state);
    KatalogOeffnen(state);
    if (!state.JobsListeBereitFlag) {
        state.Log.ToLog(QStringLiteral("Jobsliste in Dsd unvollständig oder fehlerhaft"));
        state.setStatuszeile(JobslisteFehlergrund(state)); // what the log named, at a glance
    }
    InitializeSub(state, state.DelayedBatchMode);
    if (state.Terminating)
        return;
    state.setProgrammStatus(state.JobsListeBereitFlag ? TProgrammStatus::BereitStatus
                                                      : TProgrammStatus::JobListFehlerStatus);
    state.setDsdModified(false);
}

} // namespace

void Initialize(TEngineState& state, const QStringList& arguments) {
    state.Log.ToPreLog(QStringLiteral("Vor Initialize"));
    state.Log.Entering(QStringLiteral("Initialize"));
    if (state.MyDir.isEmpty()) {
        // Every file of the program would land nowhere, and the settings
        // file would be taken for damaged: the start ends at once, says
        // why on the terminal as well, and writes nothing.
        const QString text = ProgrammordnerOhneLaufwerkText();
        platform::printErrorLine(text);
        if (!state.OhneBildschirm)
            platform::dialogPort().message(QStringLiteral("Sicherhof"), text,
                                           DialogPort::Icon::Error);
        state.Terminating = true;
        Q_EMIT state.programmEnde(ExitStatusFuer(2));
        return;
    }
    QString systemgrund;
    if (!IniDateiLesen(state, &systemgrund)) {
        // A damaged or unwritable settings file ends the start at once and
        // writes nothing, so the file stays as it is for inspection.
        platform::printErrorLine(systemgrund.isEmpty() ? state.Inibotschaft
                                                       : state.Inibotschaft + QStringLiteral(" (") +
                                                             systemgrund + u')');
        platform::dialogPort().message(QStringLiteral("Sicherhof"), state.Inibotschaft,
                                       DialogPort::Icon::Error);
        state.Terminating = true;
        Q_EMIT state.programmEnde(ExitStatusFuer(2));
        return;
    }
    // From here on the session is in its file as it goes: a crash or a kill
    // loses at most its last second.
    state.Log.LogdateiOeffnen();
    state.BackgroundMode = false;
    state.Batchmode = false;
    state.AutoBatchmode = false;
    state.DelayedBatchMode = false;
    state.GeneralErrorFlag = false;
    state.SessionErrorFlag = false;
    state.UsingCmdlineDsd = false;
    state.Einstellungen.RepeaterSeconds = 300;
    state.Durchgangszaehler = 0;
    state.setTorturmSichtbar(true);

    bool weiter = true;
    if (state.IniFoundFlag)
        weiter = KommandozeileAuswerten(state, arguments);
    if (weiter) {
        QString name = state.DsdName;
        DsdnameErgaenzen(state, name);
        state.setDsdName(name);
        if (state.DsdName.trimmed().isEmpty())
            state.Log.ShowMessageEx(
                QStringLiteral("Störungsmeldung"),
                QStringLiteral("Der DsdName ist leer.\r\nDies könnte auf eine Beschädigung\r\n"
                               "Ihres Systems zurückzuführen sein.\r\nZur Aufklärung bitte "
                               "Statusbericht\r\nerstellen und an den Sicherhof-Support\r\n"
                               "senden."));
        LogdateiFuellen0(state);
        state.StopFlag = false;
        if (!DsdVorhandenPruefen(state) && DsdLaden(state, true)) {
            platform::processPendingMessagesNow();
            initializeRest(state);
        }
    }
    backLogLaden(state);
    state.Log.Leaving(QStringLiteral("Initialize"));
    state.Log.ToPreLog(QStringLiteral("Nach Initialize"));
}

void InitializeSub(TEngineState& state, bool delayed) {
    state.Log.ToLogIfNeeded(2);
    state.Log.Entering(QStringLiteral("InitializeSub"));
    if (state.GeneralErrorFlag) {
        state.Log.ShowMessageEx(
            QStringLiteral("Sicherhof"),
            QStringLiteral("Software unvollständig. Sicherhof wird abgebrochen"));
        state.Log.ToLog(QStringLiteral("Unvollständig; Abgebrochen durch InitializeSub"));
        state.Log.Leaving(QStringLiteral("InitializeSub"));
        ProgrammBeenden(state, 3);
        return;
    }
    if (state.batchModeSet() && state.ErrorFlag) {
        state.Log.ToLog(QStringLiteral("Abbruch wegen Fehler in der Initialisierungsphase"));
        state.Log.Leaving(QStringLiteral("InitializeSub"));
        ProgrammBeenden(state, 3);
        return;
    }
    state.Initializing = false;
    state.NoStopp = existiert(state.MyDir + QStringLiteral("NoStopp.SiHof"));
    if (state.batchModeSet() && state.JobsListeBereitFlag) {
        state.setStatuszeile(QStringLiteral("Batchauftrag läuft"));
        state.Log.Leaving(QStringLiteral("InitializeSub"));
        if (delayed)
            Verzoegern(state);
        if (state.Terminating)
            return;
        if (!state.AutoBatchmode)
            DurchgangExpandiert(state);
        else if (TDauerbetrieb* dauerbetrieb = TDauerbetrieb::von(state))
            dauerbetrieb->DauerbetriebEinschalten();
        else {
            // Without continuous operation (EngineAnbinden), an automatic
            // batch start could only wait for ever.
            state.Log.ToLog(QStringLiteral("Batchauftrag kann nicht ausgeführt werden"));
            ProgrammBeenden(state, 3);
        }
        return;
    }
    if (state.batchModeSet() && state.OhneBildschirm) {
        // Switching to interactive operation would wait for a user who cannot
        // come: a run from cron or a timer says why and ends.
        const QString grund = JobslisteFehlergrund(state);
        state.Log.ToLog(QStringLiteral("Batchauftrag nicht ausführbar: ") + grund);
        platform::printErrorLine(grund);
        state.Log.Leaving(QStringLiteral("InitializeSub"));
        ProgrammBeenden(state, 3);
        return;
    }
    if (state.batchModeSet()) {
        state.Batchmode = false;
        state.AutoBatchmode = false;
        state.DelayedBatchMode = false;
        state.Log.ToLog(QStringLiteral("Zwangsumschaltung auf interaktiven Betrieb"));
        state.Log.ShowMessageEx(
            QStringLiteral("Sicherhof"),
            QStringLiteral("Die Jobsliste ist leider unvollständig\r\noder fehlerhaft. Deswegen "
                           "musste das\r\nProgramm in den interaktiven Modus\r\numgeschaltet "
                           "werden.\r\n\r\nBitte beheben Sie den Fehler."));
    }
    state.setSteuerelementeAktiv(true);
    state.setProgrammStatus(state.JobsListeBereitFlag ? TProgrammStatus::BereitStatus
                                                      : TProgrammStatus::JobListFehlerStatus);
    state.Log.Leaving(QStringLiteral("InitializeSub"));
}

bool SperrdateiPruefen(TEngineState& state) {
    const QString datei = state.MyDir + QStringLiteral("Sicherhof.Lock");
    if (existiert(datei) && state.EinzelinstanzGehalten &&
        erstesWort(datei) == platform::userName()) {
        // Nobody else of this user can run while this process holds the
        // single-instance lock: the lock is a crash's, and a nightly run must
        // not stop for good because of it.
        platform::FileTimes zeiten;
        const QString wann = platform::getFileTimes(datei, &zeiten)
                                 ? platform::formatDateTimeC(zeiten.lastWrite.toLocalTime())
                                 : QStringLiteral("unbekannt");
        if (!platform::deleteFile(datei)) {
            state.Log.ToLog(
                QStringLiteral("Verwaiste Sperre von %1 ließ sich nicht aufheben").arg(wann));
            return true;
        }
        state.Log.ToLog(QStringLiteral("Verwaiste Sperre von %1 aufgehoben").arg(wann));
    } else if (existiert(datei)) {
        const QString halter = erstesWort(datei);
        const auto antwort = JaNeinFrage(
            state, QStringLiteral("Bestätigung"),
            QStringLiteral(
                "Sicherhof ist zur Sicherheit vorübergehend\r\ngesperrt worden, weil das "
                "Programm zur Zeit\r\nbereits für einen anderen Nutzer läuft "
                "oder\r\nnach einem Problem nicht richtig beendet wurde.\r\n\r\nDie "
                "Sperrung erfolgte unter dem Nutzer %1.\r\n\r\nMöchten Sie jetzt die "
                "Sperrung aufheben?\r\nWenn Sie \"Nein\" wählen, wird "
                "Sicherhof\r\nabgebrochen.")
                .arg(halter),
            DialogPort::Answer::No);
        if (antwort != DialogPort::Answer::Yes) {
            state.Log.ToLog(QStringLiteral("Abbruch wegen Sperrung durch Nutzer %1").arg(halter));
            return true;
        }
        platform::deleteFile(datei);
        state.Log.ToLog(QStringLiteral("Sperrung (Nutzer %1) aufgehoben").arg(halter));
    } else {
        state.Log.ToLog(QStringLiteral("Keine Sperrdatei angetroffen"));
    }
    state.Sperrliste = QStringList{platform::userName()};
    einzeiligSchreiben(datei, platform::userName());
    return false;
}

// The lock this session wrote goes with it; a lock that names another user is
// theirs and stays. (Keeping our own lock made every later start ask, and an
// unattended run refuse, as if the program had crashed.)
void SperrdateiFreigeben(TEngineState& state) {
    const QString datei = state.MyDir + QStringLiteral("Sicherhof.Lock");
    if (existiert(datei) && erstesWort(datei) == platform::userName())
        platform::deleteFile(datei);
}

void ProgrammBeenden(TEngineState& state, int selektor) {
    if (state.Terminating)
        return; // a second way out while the first is under way changes nothing
    state.Log.ToLogIfNeeded(2);
    state.Log.Entering(QStringLiteral("ProgrammBeenden"));
    state.BeendenFreigegeben = true;
    // A control file or settings file that could not be saved fails an
    // otherwise good run: an unattended caller must not take its changes for kept.
    bool gesichert = DsdSpeichernEx(state);
    state.StopFlag = true;
    const bool bekannt = selektor == 2 || selektor == 3 || selektor == 4 || selektor == 5 ||
                         selektor == 6 || selektor == 7 || selektor == kEndButtonSelektor;
    if (!bekannt)
        state.tell(QStringLiteral("Falscher Selektor in ProgrammBeenden"),
                   QStringLiteral("Selektorfehler"));
    if (selektor != 7)
        SperrdateiFreigeben(state);
    state.AbbruchFlag = false;
    KatalognameMerken(state);
    if (state.DoWriteIniFile && !state.UsingCmdlineDsd)
        gesichert = IniDateiSchreiben(state) && gesichert;
    state.Terminating = true;
    state.setTorturmSichtbar(false);

    const QString marke = state.MyDir + QStringLiteral("NoStopp.SiHof");
    if (state.NoStopp && !existiert(marke))
        einzeiligSchreiben(marke, QString());
    else if (!state.NoStopp && existiert(marke))
        platform::deleteFile(marke);

    KatalogSchliessen(state);
    state.Log.Leaving(QStringLiteral("ProgrammBeenden"));
    // The log is closed last, so the lines of the steps above are in the file.
    state.Log.LogAbschliessen(state.MyDir + QStringLiteral("LogFolder\\PreLog.txt"));
    platform::TextFileContent bak;
    bak.lines = state.Log.BakLogListe;
    platform::writeTextFile(state.MyDir + QStringLiteral("Sicherhof-BakLog.txt"), bak);
    if (state.Einstellungen.Wartezeit > 0)
        QThread::msleep(state.Einstellungen.Wartezeit);
    const int status = ExitStatusFuer(selektor);
    Q_EMIT state.programmEnde(status == 0 && !gesichert ? 3 : status);
}

QString Zusammenfassungszeile(const TEngineState& state) {
    using Z = TEngineState::TZaehler;
    const QString logdatei = state.Log.GeschriebeneLogdatei.isEmpty()
                                 ? QString()
                                 : platform::toHostPath(state.Log.GeschriebeneLogdatei);
    // The jobs the pass came to: one that never started (a drive check
    // failed, the list was not runnable) shows none of them done.
    return QStringLiteral("Sicherhof: Jobs: %1 von %2 bearbeitet, %3 fehlgeschlagen; "
                          "Aufträge: %4 erledigt, %5 gescheitert; Logdatei: %6")
        .arg(platform::formatThousands(state.Jobindex), platform::formatThousands(state.Jobscount),
             platform::formatThousands(state.FehlgeschlageneJobs),
             state.TZaehlerString(Z::Erledigt), state.TZaehlerString(Z::Gescheitert),
             logdatei.isEmpty() ? QStringLiteral("keine geschrieben") : logdatei);
}

void Zwangsabbruch(TEngineState& state) {
    if (JaNeinFrage(
            state, QStringLiteral("Bestätigung"),
            QStringLiteral(
                "Beim Zwangsabbruch von Sicherhof wird das\r\nProgramm möglicherweise zu einem "
                "Zeitpunk\r\nbeendet, an dem wichtige Abschluss- und\r\nAufräumarbeiten noch nicht "
                "beendet sind.\r\n\r\nDies könnte dazu führen, dass Aufträge nur\r\nunvollständig "
                "ausgeführt werden und dass\r\nKatalog- oder Log-Dateien verloren "
                "gehen.\r\n\r\nDeswegen sollten Sie Sicherhof nur dann\r\nzwangsweise abbrechen, "
                "wenn sich das Pro-\r\ngramm nicht normal beenden lässt.\r\n\r\nSicherhof jetzt "
                "dennoch zwangsweise abbrechen?"),
            DialogPort::Answer::No) != DialogPort::Answer::Yes)
        return;
    state.Log.ToLog(QStringLiteral("Sicherhof wird über das Kommandomenü abgebrochen"));
    state.StopFlag = true;
    state.AbbrechenKommando = true;
    platform::processPendingMessagesNow();
    ProgrammBeenden(state, 2);
}

void NormaleBeendigung(TEngineState& state) {
    if (!state.BeendbarFlag) {
        platform::dialogPort().message(
            QStringLiteral("Warnung"),
            QStringLiteral("Sicherhof ist mit einer Arbeit beschäftigt,\r\nbei der das Programm "
                           "nicht unterbrochen wer-\r\nden sollte. Bitte warten Sie einen "
                           "Augen-\r\nblick und versuchen es dann erneut. Wenn das\r\nnicht "
                           "gelingt, können Sie über \"Sicherhof\r\nabbrechen\" eine "
                           "Zwangsbeendigung auslösen"),
            DialogPort::Icon::Warning);
        return;
    }
    state.StopFlag = true;
    state.AbbrechenKommando = true;
    platform::processPendingMessagesNow();
    state.Log.ToLog(QStringLiteral("Sicherhof wird über das Kommandomenü beendet"));
    ProgrammBeenden(state, 6);
}

void EndeButtonClick(TEngineState& state) {
    if (state.Terminating)
        return;
    state.setSteuerelementeAktiv(false);
    platform::processPendingMessagesNow();
    state.AbbruchFlag = false;
    ProgrammBeenden(state, kEndButtonSelektor);
}

void FormCloseQuery(TEngineState& state) {
    if (!state.BeendenFreigegeben)
        ProgrammBeenden(state, 2);
}

void ProgrammlebenAnbinden(TEngineState& state) {
    static const char kAngebunden[] = "sicherhofProgrammlebenAngebunden";
    if (state.property(kAngebunden).toBool())
        return;
    state.setProperty(kAngebunden, true);
    QObject::connect(&state, &TEngineState::beendenAngefordert, &state,
                     [&state](int selektor) { ProgrammBeenden(state, selektor); });
}

void FormDestroy(TEngineState& state) {
    if (state.MyDir.isEmpty())
        return; // FormCreate wrote nothing
    const QString datei = myDirTxt();
    if (existiert(datei))
        platform::deleteFile(datei);
}
