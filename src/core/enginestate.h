#pragma once

#include "core/dauerbetriebsschalter.h"
#include "core/einstellungen.h"
#include "core/katalogmelder.h"
#include "core/log.h"
#include "core/sessiondialog.h"
#include "core/sitzung.h"
#include "platform/textfiles.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

inline constexpr quint16 kOptionencodeVorgabe = 0x083;
// Light cyan: the colour of text and list fields without high contrast.
inline constexpr quint32 kMyColorVorgabe = 0xDFFFFF;

enum class TProgrammStatus : quint8 {
    InitStatus,
    BereitStatus,
    TimerStatus,
    DurchgangStatus,
    JobListFehlerStatus,
};

// Colour of the status lamp of the main window.
enum class TLampenfarbe : quint8 { Gruen, Gelb, Rot };

// The one run-state record of the main program. The windows show what is
// here and listen to the change signals; tests create it without any window.
// Fields keep the names the rest of the program knows them by.
class TEngineState : public QObject, public TSitzung {
    Q_OBJECT
public:
    explicit TEngineState(QObject* parent = nullptr);

    TLog Log;

    // --- program life ---
    QString parameter;
    QString ParameterSave;
    bool UsingCmdlineDsd = false;
    bool BackgroundMode = false;
    bool Initializing = true;
    bool Terminating = false;
    bool BeendenFreigegeben = false;
    bool BeendbarFlag = true;
    bool AbbruchFlag = true;
    bool AbbrechenKommando = false;
    bool StopFlag = false;
    bool NoStopp = false;
    TProgrammStatus ProgrammStatus = TProgrammStatus::InitStatus;
    bool GeneralErrorFlag = false;
    bool ErrorFlag = false;
    bool SessionErrorFlag = false;
    QString Inibotschaft;
    bool IniFoundFlag = false;
    bool DoWriteIniFile = true;
    bool KeinInidateiSchreiben = false;
    QString Maschinenname;
    QString Stammname;
    QString StammnameEx;
    int Durchgangszaehler = 0;
    QDateTime BezugsZeitpunkt;
    QStringList Sperrliste;
    QStringList Vielzweckliste;
    QString TellString;
    // The windows keep this up to date; boxes that only a user at the screen
    // should see (tell, questions of protected saves) look at it.
    bool AnwendungAktiv = false;
    QString ProgrammDatei; // host path of the running program, for launchers
    // No screen (the offscreen platform, as under cron or a timer): nobody
    // sees a window or mends a job list in it.
    bool OhneBildschirm = false;
    // This process holds the single-instance lock: no other session of this
    // user runs, so a lock file naming this user is a crash's leftover.
    bool EinzelinstanzGehalten = false;
    bool BlockStartButton = false;
    bool TastenGesperrt = false; // menu entry "Lock JobsMemoKeyUp"

    // --- folders and areas ---
    // Windows form; folders end with "\" unless noted. The folders the
    // settings keep are in Einstellungen; these are fixed by MyDir or follow
    // from those.
    QString MyDir;
    QString MyDirStripped; // lower case, no trailing "\", for comparisons
    QString IniFolder;
    QString LogFolderEx; // no trailing "\"
    QString DsdFolderEx; // no trailing "\"; the folder of a control file loaded by dialog
    QString CatFolderEx; // no trailing "\"
    QString TempDir;
    QString TestOrdnerNameSave;
    QString TestQuelleOrdnerName;
    QString TestZielOrdnerName;
    QString NutzerBereich;
    QString Gemeinschaftsbereich;
    QString WinOrdnerName; // lower case
    QString SysOrdnerName;
    QString ProgOrdnerName;

    // --- control file ---
    QString DsdName;
    // The text of the job list editor, one entry a line. Changed through
    // setJobsliste so the editor follows.
    QStringList Jobsliste;
    void setJobsliste(const QStringList& zeilen);
    void setDsdName(const QString& name);
    QString DsdNameAlt;
    QString AlterDsdName;
    QStringList DsdListe;
    QStringList DsdSave;
    bool DsdModifiedFlag = false;
    void setDsdModified(bool modified); // the status lamp follows
    platform::TextEncoding DsdEncoding = platform::TextEncoding::Windows1252;
    QString SpeicherdialogName; // the name last chosen in the save dialog
    // The session dialog after a save (core/sessiondialog.h). Null while no
    // window is connected: the save then goes on as after "OK".
    TSessiondialog* Sessiondialog = nullptr;

    // --- options ---
    quint16 Optionencode = kOptionencodeVorgabe;
    QStringList Whitelist;
    QStringList Blacklist;
    QStringList PWhitelist;
    QStringList PBlacklist;
    // FehlerMaximum, the masks and HiddenOption/SysOption are stored with
    // the settings (Einstellungen); the job lines change them during a pass.
    unsigned FehlerAnzahl = 0; // failures of the current pass
    // The backup mode and what the main window's mode field shows for it
    // (joblang/sicherungsart.h keeps them in step and signals the change).
    int SicherungsartValue = 1;
    QString SicherungsartName = QStringLiteral("Standard");
    bool SicherungsartRot = false;
    QString SicherungsartHinweis = QStringLiteral("Nur jüngste Version wird gesichert");
    // The error policy asks only while jobs are left: the pass keeps these.
    int Jobindex = 0;
    bool EmulationsFlag = false; // background emulation: the policy acts as in a batch run
Q_SIGNALS:
    void sicherungsartChanged();

public:
    // --- placeholders ---
    // "label=drive root" ("SICHERUNG=e:\"), sorted; joblang/volumesliste.h fills it.
    QStringList VolumesListe;
    // The time window of the scan; an invalid (null) time leaves that side open.
    QDateTime VonZeitpunkt;
    QDateTime BisZeitpunkt;

    // --- settings ---
    // What the settings file keeps (core/einstellungen.h, the keys in
    // Einstellungsschluessel). einstellungenChanged comes when a settings
    // file was read, so whoever shows them takes them all anew.
    TEinstellungen Einstellungen;
    // True while EinstellungenLesen runs: it guards against a second load and
    // tells the Cockpit to ignore the change events of its boxes.
    bool EinstellungenWerdenGelesen = false;
Q_SIGNALS:
    void einstellungenChanged();

public:
    // --- job list ---
    bool JobsListeBereitFlag = false;
    int Jobscount = 0;
    bool JobsChangeEventBlocked = false;
    QString VarName;
    QString VarName1;
    QString VarName2;
    QString VarName3;
    // The validity check's own copy of the variables. Judging a line captures
    // its assignment here, so checking the list (also while a pass runs,
    // whenever the editor's cursor moves) never changes the values the pass
    // uses; placeholders read this copy while VariablenPruefung is set.
    QString PruefVarName;
    QString PruefVarName1;
    QString PruefVarName2;
    QString PruefVarName3;
    bool VariablenPruefung = false;
    // Why lines of the job list are invalid, by line index, as last judged.
    // The editor judges the list on every keystroke and cursor move; a
    // reason reaches the log only when it is new for its line.
    QHash<int, QString> JobzeilenGruende;
    // The reason of the line being judged, set by the rule that fails it.
    QString JobzeilenGrund;
    // Both copies, when a control file is loaded or the options are reset.
    void VariablenLoeschen();
    void setJobscount(int n); // the job counter field follows
Q_SIGNALS:
    void jobscountChanged(int n);

public:
    // --- pass counters and lists ---
    // The four order counters of a pass. 64 bits: a pass over a large tree
    // checks more files than a 32-bit counter holds.
    enum class TZaehler : quint8 { Geprueft, Erteilt, Erledigt, Gescheitert };
    void IncTZaehler(TZaehler t, bool suppress = false);
    void SetTZaehler(TZaehler t, qint64 n);
    void ResetTZaehler(TZaehler t) { SetTZaehler(t, 0); }
    qint64 TZaehlerValue(TZaehler t) const { return zaehler_[int(t)]; }
    // The displayed text: thousands separators after an increment, plain after a set.
    QString TZaehlerString(TZaehler t) const;
    QStringList Auftragsliste; // the orders of the current job, "code from > to"
    QStringList Ergebnisliste; // what execution did, shown in the result list
    QStringList Exportliste;   // lines of "Exportliste.csv"

    // --- the file catalog ---
    // Where copies, deletions and removed folders are reported and solo mode
    // asks; the catalog sets it when it opens (never null).
    TKatalogMelder* Katalog = &keinKatalog_;
    void setKatalog(TKatalogMelder* katalog) { Katalog = katalog ? katalog : &keinKatalog_; }

    // --- file utilities and destination naming ---
    // Set the first time a read-only file blocks a deletion, so the message
    // box says it once a pass; the pass clears it at its start.
    bool RoProblemGemeldet = false;
    // The backup job in progress is a value of its own (backup/sicherungsjob.h).
    // Start of the current pass: every date pattern of a destination uses it.
    QDateTime DurchgangStartzeit;
    // Replaces a single "?" in a destination; the job lines that choose it
    // set it (placeholder component), and it lasts until they change it.
    QString Specifyer;
    // The console's stop button ends a wait for a medium with "not ready".
    bool LoopStopFlag = false;
    // How long ZielBereit waits for a destination volume to answer. A dead
    // network mount never answers, and an unattended run must go on.
    int ZielBereitWartezeitMs = 30000;

    // --- source scan and order planning ---
    // Solo mode ("setsoloflag"/"resetsoloflag"): a source file is only taken
    // when the catalog does not know it yet.
    bool SoloFlag = false;

    // --- order execution and folder deletion ---
    // Where the backup code switches continuous operation off; the engine
    // sets it (EngineAnbinden; never null).
    TDauerbetriebsschalter* Dauerbetrieb = &keinDauerbetrieb_;
    void setDauerbetrieb(TDauerbetriebsschalter* dauerbetrieb) {
        Dauerbetrieb = dauerbetrieb ? dauerbetrieb : &keinDauerbetrieb_;
    }

    // --- pass and job control ---
    quint16 OptionenCodeAlt = 0; // the option code at the start of the current pass
    bool ErrorSave = false;      // a job failed since the error display was last reset
    bool AbschnittIstBlockiert = false;
    bool AbschnitteIgnorieren = false;
    bool EventsBlockieren = false;
    int FehlgeschlageneJobs = 0;
    // The first reason each failed job of this pass gave (job number -> text
    // on one line), for the closing lines a cron mail shows.
    QMap<int, QString> JobFehlergruende;
    qint64 AuftragsAnzahlAlt = 0; // the Erteilt counter before the current job
    QString BereitsGewarntSave;   // drive roots already announced missing this pass
    // The line of the job list whose job runs (-1: none) and its job number;
    // the editor marks the line, the job box shows "Job n von m". Kept out of
    // Jobsliste, so a saved control file never holds the marker.
    void setLaufenderJob(int zeile, int jobnummer);
    int LaufenderJob() const { return laufenderJob_; }
    // The lower list of the main window: the order list instead of the result list.
    void setAuftragslisteSichtbar(bool sichtbar);
    bool AuftragslisteSichtbar() const { return auftragslisteSichtbar_; }
Q_SIGNALS:
    void laufenderJobChanged(int zeile, int jobnummer);
    void unterlisteChanged(bool auftragslisteSichtbar);

public:
    // --- continuous operation ---
    bool AutoMode = false;      // continuous operation is on (engine/dauerbetrieb.h)
    QString VordergrundFenster; // window class last seen in front, to log changes only
    // Where no foreground window can be asked, AutoSave says so once a run.
    bool AutoSaveNichtVerfuegbarGemeldet = false;

    // --- what the main window shows ---
    void setStatuszeile(const QString& text);
    QString Statuszeile() const { return statuszeile_; }
    void setProgrammStatus(TProgrammStatus status);
    void setLampenfarbe(TLampenfarbe farbe);
    TLampenfarbe Lampenfarbe() const { return lampenfarbe_; }
    void setSteuerelementeAktiv(bool aktiv);
    // The tower symbol in the notification area: shown while the program
    // runs (from the start's fourth step to the end's eighth).
    void setTorturmSichtbar(bool sichtbar);
    bool TorturmSichtbar() const { return torturmSichtbar_; }
    // A balloon at the tower symbol; ok false shows it as an error.
    void TorturmMeldung(const QString& text, bool ok) { Q_EMIT torturmMeldung(text, ok); }
    // The blinking "Bitte warten" of the command box.
    void setWartenBlinken(bool an) { Q_EMIT wartenBlinkenChanged(an); }
    // The colour of every text and list field, 0xRRGGBB; high contrast
    // (UnterstuetzungsOption) changes it and every window follows.
    void setMyColor(quint32 farbe);
    quint32 MyColor() const { return myColor_; }
    // The catalog of the run was opened or moved to another database folder
    // (program/katalogbetrieb.h): the windows read its name anew.
    void KatalogGewechselt() { Q_EMIT katalogGewechselt(); }

    // Ending the program belongs to program life above the pass and the
    // control file; they ask for it here and it answers before this returns
    // (program/programmleben.h, ProgrammlebenAnbinden).
    void ProgrammBeendenAnfordern(int selektor) { Q_EMIT beendenAngefordert(selektor); }

    // tell: a fatal or serious error of the program or its input.
    void tell(const QString& s, const QString& ss = {});

Q_SIGNALS:
    void statuszeileChanged(const QString& text);
    void programmStatusChanged(TProgrammStatus status);
    void lampenfarbeChanged(TLampenfarbe farbe);
    void jobslisteChanged();
    void dsdNameChanged(const QString& name);
    void dsdZuletztChanged();
    void steuerelementeAktivChanged(bool aktiv);
    void torturmSichtbarChanged(bool sichtbar);
    void torturmMeldung(const QString& text, bool ok);
    void wartenBlinkenChanged(bool an);
    void myColorChanged(quint32 farbe);
    void katalogGewechselt();
    void beendenAngefordert(int selektor);
    // The program ends with this exit status (0 after an orderly end).
    void programmEnde(int exitStatus);
    // Comes with every change; the text is made only when asked for.
    void zaehlerChanged(TEngineState::TZaehler t);

private:
    TKeinKatalog keinKatalog_;
    TKeinDauerbetrieb keinDauerbetrieb_;
    qint64 zaehler_[4] = {0, 0, 0, 0};
    bool zaehlerTausender_[4] = {false, false, false, false};
    QString statuszeile_;
    TLampenfarbe lampenfarbe_ = TLampenfarbe::Gruen;
    int laufenderJob_ = -1;
    bool torturmSichtbar_ = false;
    quint32 myColor_ = kMyColorVorgabe;
    bool auftragslisteSichtbar_ = false;
};
