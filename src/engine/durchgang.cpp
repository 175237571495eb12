#include "engine/durchgang.h"

#include "backup/ausfuehrung.h"
#include "backup/loeschjobs.h"
#include "core/enginestate.h"
#include "core/fragen.h"
#include "engine/dauerbetrieb.h"
#include "engine/job.h"
#include "joblang/anfrage.h"
#include "joblang/expansion.h"
#include "joblang/jobzeilen.h"
#include "joblang/optionencode.h"
#include "joblang/volumesliste.h"
#include "platform/dialogport.h"
#include "platform/germanformat.h"
#include "platform/volumes.h"

#include <QRegularExpression>

using Z = TEngineState::TZaehler;
using A = TJobZeilenart;
using Answer = platform::DialogPort::Answer;

namespace {

QString wahr(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

bool istAutocheck(const QString& zeile) {
    return zeile.trimmed().toLower().startsWith(QStringLiteral("autocheck "));
}

// The kind of a line: runs of blanks count as one here, but the text the
// job gets keeps them (a path may hold two blanks in a row).
TJobZeilenart zeilenart(TEngineState& state, const QString& zeile) {
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    return FJobZeilenart(state, zeile.trimmed().toLower().replace(blanks, QStringLiteral(" ")));
}

bool istJob(TJobZeilenart art) {
    return art != A::zaLeer && art != A::zaKommentar;
}

// One line a job that failed or did not run, at the end of the pass: whoever
// reads the log of an unattended run (a cron mail) sees which job and why.
// naechste: the first line the pass did not come to.
void JobfehlerBerichten(TEngineState& state, int naechste) {
    QStringList zeilen;
    for (auto it = state.JobFehlergruende.cbegin(); it != state.JobFehlergruende.cend(); ++it)
        zeilen << QStringLiteral("Job %1: %2").arg(it.key()).arg(it.value());
    int job = state.Jobindex;
    for (int i = naechste; i < state.Jobsliste.size(); ++i)
        if (istJob(zeilenart(state, state.Jobsliste.at(i))))
            zeilen << QStringLiteral("Job %1: nicht ausgeführt, der Durchgang wurde abgebrochen")
                          .arg(++job);
    if (zeilen.isEmpty())
        return;
    state.Log.ToLog(QStringLiteral("Jobs mit Fehlern in diesem Durchgang:"));
    for (const QString& z : zeilen)
        state.Log.ToLog(z);
}

// The backup is right, but the catalog no longer tells what is on its
// media: a failure of the pass, named at its end.
void KatalogfehlerBerichten(TEngineState& state, qint64 vorher) {
    const qint64 n = state.Katalog->ZeilenNichtGeschrieben() - vorher;
    if (n <= 0)
        return;
    state.Log.ToLog(QStringLiteral("Katalog: ") + platform::formatThousands(n) +
                    (n == 1 ? QStringLiteral(" Zeile") : QStringLiteral(" Zeilen")) +
                    QStringLiteral(" nicht geschrieben"));
    state.GeneralErrorFlag = true;
}

void jobschleife(TEngineState& state) {
    const qint64 katalogfehlerVorher = state.Katalog->ZeilenNichtGeschrieben();
    bool fehlgeschlagen = false;
    bool vollstaendig = true;
    int naechste = 0;
    for (int i = 0; i < state.Jobsliste.size() && !state.Terminating; ++i) {
        naechste = i + 1;
        // Unexpanded (the start button's pass) the line is still as written.
        const QString text = JobzeileInWindowsform(state.Jobsliste.at(i)).zeile.trimmed();
        const TJobZeilenart art = zeilenart(state, text);
        if (!istJob(art)) {
            state.setStatuszeile(QStringLiteral("Position: Zeile %1.").arg(i + 1));
            continue;
        }
        state.Jobindex += 1;
        state.setStatuszeile(
            QStringLiteral("Position: Zeile %1, Job %2.").arg(i + 1).arg(state.Jobindex));
        state.ErrorFlag = false;
        state.setLaufenderJob(-1, state.Jobindex);
        const bool ungueltig =
            FJobZeileStatus(state, i, false) == TJobZeileGueltigkeit::jzUngueltig;
        if (ungueltig && !istAutocheck(text)) {
            // A line the expansion made invalid runs nothing; it is a failed job.
            Anfrage(state, QStringLiteral("Ungültige Jobzeile %1: \"%2\"").arg(i + 1).arg(text));
            state.ErrorFlag = true;
        } else if (!ungueltig) {
            Job(state, text, i, art);
        }
        JobZusammenfassung(state, state.ErrorFlag, state.StopFlag, art, text);
        state.AuftragsAnzahlAlt = state.TZaehlerValue(Z::Erteilt);
        if (state.ErrorFlag && !state.JobFehlergruende.contains(state.Jobindex))
            state.JobFehlergruende.insert(state.Jobindex,
                                          QStringLiteral("abgebrochen oder fehlerhaft"));
        if (state.AbbrechenKommando) {
            vollstaendig = false;
            break;
        }
        if (state.ErrorFlag)
            fehlgeschlagen = true;
        if (state.StopFlag) {
            vollstaendig = false;
            break;
        }
    }
    // Stopped or ended early, the pass did not list every destination folder.
    state.Katalog->DurchgangEndet(vollstaendig && !state.Terminating);
    state.BeendbarFlag = true;
    state.setLaufenderJob(-1, 0);
    if (fehlgeschlagen)
        state.Log.ToLogT(QStringLiteral("Durchgang mit fehlgeschlagenen Jobs"));
    JobfehlerBerichten(state, naechste);
    KatalogfehlerBerichten(state, katalogfehlerVorher);
    state.ErrorFlag = false;
}

} // namespace

bool DurchgangVorbereiten(TEngineState& state, bool& volumesFehler, bool& abgebrochen) {
    volumesFehler = false;
    abgebrochen = false;
    const QStringList kopie = state.Jobsliste;
    state.Einstellungen.SysOption = true;
    state.Einstellungen.HiddenOption = true;
    state.Einstellungen.AttributesForFiles = 39;
    state.Einstellungen.AttributesForDirs = 51;
    bool mussFragen = false;
    PreScan(state, mussFragen);
    if (mussFragen && !LoeschbestaetigungEinholen(state)) {
        abgebrochen = true;
        return false;
    }
    state.setProgrammStatus(TProgrammStatus::DurchgangStatus);
    if (state.Jobsliste != kopie)
        state.setJobsliste(kopie);

    state.SoloFlag = false;
    DurchgangsoptionenSetzen(state);
    state.BereitsGewarntSave.clear();
    state.EventsBlockieren = false;
    state.Durchgangszaehler += 1;
    state.AbschnitteIgnorieren = false;
    state.AbschnittIstBlockiert = false;
    state.StopFlag = false;
    state.FehlgeschlageneJobs = 0;
    state.JobFehlergruende.clear();
    state.TellString.clear();
    state.RoProblemGemeldet = false;
    state.setSteuerelementeAktiv(false);
    state.GeneralErrorFlag = false;
    for (Z t : {Z::Geprueft, Z::Erteilt, Z::Erledigt, Z::Gescheitert})
        state.ResetTZaehler(t);
    state.AuftragsAnzahlAlt = 0;
    state.Exportliste.clear();
    state.Ergebnisliste.clear();
    state.Auftragsliste.clear();
    state.Jobindex = 0;

    const QString titel = QStringLiteral("Durchgang %1 mit Optionencode %2 gestartet:")
                              .arg(state.Durchgangszaehler)
                              .arg(OptionencodeText(state.Optionencode));
    state.Log.LogdateiFuellen2(titel, state.Jobsliste);
    state.Log.ToLogIfNeeded(2);
    state.Log.ToLog(QStringLiteral("BackgroundMode:     ") + wahr(state.BackgroundMode));
    state.Log.ToLog(QStringLiteral("AutoBatchMode:      ") + wahr(state.AutoBatchmode));
    state.Log.ToLog(QStringLiteral("BatchMode:          ") + wahr(state.Batchmode));
    state.Log.ToLog(QStringLiteral("DelayedBatchmode:   ") + wahr(state.DelayedBatchMode));
    state.Log.ToLog(QStringLiteral("Testbetrieb:        ") + wahr(state.Log.TestFlag));
    state.Log.ToLog(QStringLiteral("NoStopp:            ") + wahr(state.NoStopp));
    state.Log.ToLog(QStringLiteral("Betamodus:          ") + wahr(state.Einstellungen.Betamodus));
    state.Log.ToLog(QStringLiteral("LogMindestwert:     %1").arg(state.Log.LogMindestWertEff));
    state.Log.ToLog(QStringLiteral("CheckDBOption:      ") +
                    wahr(state.Einstellungen.CheckDBOption));
    state.Log.ToLog(QString());

    volumesFehler = !FVolumesListeOk(state);
    return !volumesFehler;
}

bool LaufwerkePruefen(TEngineState& state) {
    for (const QString& zeile : state.Jobsliste) {
        if (!istAutocheck(zeile))
            continue;
        const QString rest = zeile.trimmed().mid(zeile.trimmed().indexOf(u' ') + 1);
        if (rest.isEmpty())
            continue;
        const QChar buchstabe = rest.at(0).toUpper();
        const qsizetype blank = rest.indexOf(u' ');
        const QString label = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
        const bool batch = state.batchModeSet();
        while (platform::getVolumeInformation(QString(buchstabe) + QStringLiteral(":\\"))
                   .label.toLower() != label.toLower()) {
            state.Log.ToLog(
                QStringLiteral("AutoCheckFehler. Laufwerk %1, VolumeName \"%2\" nicht bereit.")
                    .arg(buchstabe)
                    .arg(label));
            const QString kern =
                QStringLiteral("Im Laufwerk %1:\r\nfehlt der Datenträger \"%2\".\r\n\r\nMöchten "
                               "Sie den Datenträger wechseln\r\nund die Prüfung "
                               "wiederholen?\r\n\r\nWenn Sie \"Nein\" wählen, wird ")
                    .arg(buchstabe)
                    .arg(label);
            const QString frage = batch ? QStringLiteral("Eine Meldung von Sicherhof\r\n\r\n") +
                                              kern + QStringLiteral("die\r\nSession beendet.")
                                        : kern + QStringLiteral("der\r\nDurchgang abgebrochen.");
            // Unattended, the question takes "Nein": a batch run never waits.
            if (JaNeinFrage(state, QStringLiteral("Sicherhof"), frage, Answer::No) != Answer::Yes) {
                state.Log.ToLog(batch ? QStringLiteral("Anwender bricht Programm ab.")
                                      : QStringLiteral("Anwender bricht Durchgang ab."));
                return true;
            }
        }
    }
    return false;
}

void DurchgangAbschliessen(TEngineState& state) {
    const bool dauerbetrieb = state.ProgrammStatus == TProgrammStatus::TimerStatus;
    if (!dauerbetrieb)
        state.setProgrammStatus(TProgrammStatus::BereitStatus);
    ExportlisteSpeichern(state);
    QString zeile = QStringLiteral("--  Durchgang %1 ").arg(state.Durchgangszaehler);
    if (state.TZaehlerValue(Z::Erteilt) == 0)
        zeile += QStringLiteral("ohne Aufträge ");
    if (state.GeneralErrorFlag)
        zeile += QStringLiteral("nach Fehler ");
    if (state.Jobindex < state.Jobscount)
        zeile += QStringLiteral("vorzeitig ");
    zeile += state.StopFlag ? QStringLiteral("abgebrochen") : QStringLiteral("beendet");
    zeile += QStringLiteral(" --");
    state.setStatuszeile(zeile);
    if (state.GeneralErrorFlag)
        state.SessionErrorFlag = true;
    state.setSteuerelementeAktiv(true);
    state.StopFlag = false;
}

void DurchgangExpandiert(TEngineState& state) {
    const bool gesperrt = state.JobsChangeEventBlocked;
    state.JobsChangeEventBlocked = true;
    const bool expandiert = JobslisteExpandieren(state);
    Durchgang(state);
    if (expandiert)
        JobslisteExpansionZuruecknehmen(state);
    state.JobsChangeEventBlocked = gesperrt;
}

void Durchgang(TEngineState& state) {
    if (state.ProgrammStatus == TProgrammStatus::DurchgangStatus)
        return; // a pass is running: the countdown or a second start waits for the next turn
    state.Log.ToLogIfNeeded(2);
    state.Log.EnteringN(10, QStringLiteral("Durchgang"));
    state.DurchgangStartzeit = QDateTime::currentDateTime();
    state.OptionenCodeAlt = 0;
    state.Auftragsliste.clear();
    state.Ergebnisliste.clear();

    bool volumesFehler = false;
    bool abgebrochen = false;
    if (!DurchgangVorbereiten(state, volumesFehler, abgebrochen)) {
        // Cancelled or no clear volume list: no job runs, and a batch run
        // still ends (as failed) instead of waiting.
        state.GeneralErrorFlag = volumesFehler || state.batchModeSet();
    } else if (LaufwerkePruefen(state)) {
        state.GeneralErrorFlag = true;
    } else {
        state.Log.ToLogT(QStringLiteral("Durchgang %1 gestartet.").arg(state.Durchgangszaehler));
        state.AbbrechenKommando = false;
        state.OptionenCodeAlt = state.Optionencode;
        int jobs = 0;
        for (const QString& zeile : state.Jobsliste)
            if (istJob(zeilenart(state, zeile)))
                ++jobs;
        state.setJobscount(jobs);
        if (jobs == 0) {
            state.setStatuszeile(QStringLiteral("Durchgang %1 beendet; es gab keine Jobs. ")
                                     .arg(state.Durchgangszaehler) +
                                 QStringLiteral(" Bereit für neuen Durchgang."));
        } else {
            state.Jobindex = 0;
            AutoSaveRoutine(state);
            state.BeendbarFlag = false;
            jobschleife(state);
        }
    }

    if ((state.DelayedBatchMode || state.Batchmode) && !state.NoStopp)
        state.ProgrammBeendenAnfordern(state.GeneralErrorFlag ? 3 : 4);
    if (!state.Terminating && DauerbetriebNachDurchgang(state)) {
        state.setProgrammStatus(TProgrammStatus::TimerStatus);
        state.Log.ToLogT(state.FehlgeschlageneJobs > 0
                             ? QStringLiteral("Dauerbetrieb. Im letzten Durchgang "
                                              "fehlgeschlagene Jobs: %1")
                                   .arg(state.FehlgeschlageneJobs)
                             : QStringLiteral("Dauerbetrieb."));
    }

    DurchgangAbschliessen(state);
    state.Log.ToLogT(
        QStringLiteral("In Durchgang: Durchgangszähler %1").arg(state.Durchgangszaehler));
    QString tray = QStringLiteral("Durchgang %1 beendet. ").arg(state.Durchgangszaehler);
    if (state.FehlgeschlageneJobs > 0)
        tray += QStringLiteral("Fehlgeschlagene Jobs: %1").arg(state.FehlgeschlageneJobs);
    state.Log.ToLogT(tray);
    state.TorturmMeldung(tray, state.FehlgeschlageneJobs == 0);
    // Whatever long operation of the pass showed "Bitte warten" is over.
    state.setWartenBlinken(false);
    state.Log.LeavingN(10, QStringLiteral("Durchgang"));
    state.Log.ToLogIfNeeded(2);
    // Whatever comes next (the countdown, a long wait, a power cut), the
    // pass is on the disk.
    state.Log.LogdateiFestschreiben();
}

void StoppKommando(TEngineState& state) {
    state.StopFlag = true;
    DauerbetriebAusschalten(state);
}

void FehleranzeigeZuruecksetzen(TEngineState& state) {
    state.ErrorSave = false;
    state.SessionErrorFlag = false;
    state.GeneralErrorFlag = false;
}

namespace {

class TEchterDurchgang final : public TDurchgangsstarter {
public:
    explicit TEchterDurchgang(TEngineState& state) : state_(state) {}
    void DurchgangStarten() override { DurchgangExpandiert(state_); }

private:
    TEngineState& state_;
};

} // namespace

std::unique_ptr<TDurchgangsstarter> Durchgangsstarter(TEngineState& state) {
    return std::make_unique<TEchterDurchgang>(state);
}
