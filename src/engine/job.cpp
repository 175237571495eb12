#include "engine/job.h"

#include "backup/ausfuehrung.h"
#include "backup/bereitschaft.h"
#include "backup/loeschjobs.h"
#include "backup/planung.h"
#include "backup/sicherungsjob.h"
#include "backup/zielbenennung.h"
#include "core/enginestate.h"
#include "core/fragen.h"
#include "files/dateihilfen.h"
#include "joblang/anfrage.h"
#include "joblang/optionencode.h"
#include "joblang/platzhalter.h"
#include "joblang/sicherungsart.h"
#include "joblang/umschaltzeilen.h"
#include "platform/dialogport.h"
#include "platform/eventpump.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/germanformat.h"
#include "platform/processes.h"

#include <QProcess>

using Z = TEngineState::TZaehler;
using A = TJobZeilenart;
using Answer = platform::DialogPort::Answer;

namespace {

// Destinations longer than this are refused: cutting one would write into
// a different folder.
constexpr int kZielLimit = 255;

QString nummerText(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QString nachErstemBlank(const QString& s) {
    const qsizetype blank = s.indexOf(u' ');
    return blank < 0 ? QString() : s.mid(blank + 1).trimmed();
}

QString wahr(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Announcements of a missing source or destination are given once per
// drive root and pass.
void einmalProLaufwerk(TEngineState& state, const QString& pfad, const QString& text) {
    const QString wurzel = pfad.left(3).toLower();
    if (state.BereitsGewarntSave.split(u' ', Qt::SkipEmptyParts).contains(wurzel))
        return;
    state.BereitsGewarntSave += wurzel + u' ';
    state.Log.ToLogT(text);
}

void alleListenLeeren(TEngineState& state) {
    state.Whitelist.clear();
    state.Blacklist.clear();
    state.PWhitelist.clear();
    state.PBlacklist.clear();
}

void nichtBereit(TEngineState& state, const QString& text) {
    state.IncTZaehler(Z::Geprueft);
    state.IncTZaehler(Z::Erteilt);
    state.IncTZaehler(Z::Gescheitert);
    Anfrage(state, text);
    state.ErrorFlag = true;
}

// The backup job; ausgeführt tells whether its orders were carried out.
void Sicherungsjob(TEngineState& state, TSicherungsjob& job, const QString& s, int n,
                   const QString& nnn, bool& ausgefuehrt, QDateTime t[4]) {
    const qsizetype pfeil = s.indexOf(u'>');
    QString quelle = s.left(pfeil).trimmed();
    if (quelle.size() == 2 && quelle.at(1) == u':')
        quelle += u'\\';
    job.SourceIsFolder = quelle.endsWith(u'\\');
    if (job.SourceIsFolder)
        quelle.chop(1);
    const QString letzterTeil = quelle.mid(quelle.lastIndexOf(u'\\') + 1);
    const bool joker = letzterTeil.contains(u'?') || letzterTeil.contains(u'*');
    if (job.SourceIsFolder || joker) {
        job.SourceName.clear();
        job.SourceBase = quelle;
        QString fehler;
        SourceBaseTrennen(job.SourceBase, job.Maske, fehler);
        if (!fehler.isEmpty()) {
            state.tell(fehler, QStringLiteral("Falscher Quellname"));
            state.ErrorFlag = true;
            return;
        }
    } else {
        const qsizetype schnitt = quelle.lastIndexOf(u'\\');
        job.SourceName = quelle.mid(schnitt + 1);
        job.SourceBase = quelle.left(schnitt + 1);
    }

    QString ziel = s.mid(pfeil + 1).trimmed();
    while (ziel.endsWith(u'\\'))
        ziel.chop(1);
    if (ziel.size() > kZielLimit) {
        Anfrage(state, QStringLiteral("Zeile %1: Zielangabe länger als %2 Zeichen.")
                           .arg(n + 1)
                           .arg(kZielLimit));
        state.ErrorFlag = true;
        return;
    }
    ExpandDestibase(state, ziel);
    job.DestiBase = ziel;

    if (!QuelleBereit(state, job.SourceBase, job.SourceName)) {
        einmalProLaufwerk(state, job.SourceBase,
                          QStringLiteral("Quelle fehlt: ") + job.SourceBase.left(3));
        nichtBereit(state, job.SourceName.isEmpty()
                               ? QStringLiteral("Zeile %1: Ordner \"%2%3\\\" nicht gefunden.")
                                     .arg(n + 1)
                                     .arg(job.SourceBase, job.SourceName)
                               : QStringLiteral("Zeile %1: Datei \"%2%3\" nicht gefunden.")
                                     .arg(n + 1)
                                     .arg(job.SourceBase, job.SourceName));
        return;
    }
    if (!job.DestiBase.isEmpty() && !ZielBereit(state, job.DestiBase)) {
        state.ErrorSave = true;
        einmalProLaufwerk(state, job.DestiBase,
                          QStringLiteral("Ziel nicht bereit: ") + job.DestiBase.left(3));
        const QString text =
            QStringLiteral("Ziel \"") + job.DestiBase + QStringLiteral("\" nicht erreichbar.");
        state.Ergebnisliste << text;
        state.Log.ToLog(text);
        nichtBereit(state, text);
        return;
    }
    if (job.SourceIsFolder && joker) {
        Anfrage(state, QStringLiteral("Jokerzeichen sind in Ordnernamen nicht zulässig."));
        state.ErrorFlag = true;
        return;
    }
    if (!job.SourceIsFolder &&
        (BitGesetzt(state, TOptionsbit::QuellErgaenz) ||
         BitGesetzt(state, TOptionsbit::QuellErsetz) || BitGesetzt(state, TOptionsbit::Waisen))) {
        Anfrage(state, QStringLiteral("Gewählte Aktion nur mit Quelle Ordnername zulässig."));
        state.ErrorFlag = true;
        return;
    }

    platform::processPendingMessages();
    job.VolumeName = VolumeNameFunction(state, job.SourceBase);
    t[0] = QDateTime::currentDateTime();
    QString botschaft;
    TPlanung planung(state, job);
    if (!planung.Planen(botschaft)) {
        if (!botschaft.isEmpty())
            Anfrage(state, botschaft);
        state.ErrorFlag = true;
        return;
    }
    TAusfuehrung ausfuehrung(state, job);
    ausfuehrung.AuftragsZielstandErfassen();
    t[1] = QDateTime::currentDateTime();

    const qint64 anzahl = state.TZaehlerValue(Z::Erteilt) - state.AuftragsAnzahlAlt;
    if (state.Auftragsliste.isEmpty()) {
        if (!state.StopFlag)
            ausfuehrung.KopierresteEntfernen();
        state.Log.ToLog(QStringLiteral("Job %1: Kein Auftrag").arg(nnn));
        return;
    }
    if (state.Auftragsliste.size() == 1)
        state.Log.ToLog(QStringLiteral("Job %1: 1 Auftrag (%2)").arg(nnn, s));
    else
        state.Log.ToLog(QStringLiteral("Job %1: %2 Aufträge (%3)")
                            .arg(nnn, platform::formatThousands(anzahl), s));

    if (state.Optionencode & 0x03F)
        Ausfuehrungsanfrage(state, s, state.Jobindex - 1, state.StopFlag);
    if (state.StopFlag) {
        state.Log.ToLog(QStringLiteral("Ausführung unterlassen wegen StopFlag"));
    } else {
        t[2] = QDateTime::currentDateTime();
        bool fehler = false;
        // First, so a mirror finds the folders they alone kept full empty.
        ausfuehrung.KopierresteEntfernen();
        ausfuehrung.Ausfuehrungsteil(state.Auftragsliste, fehler);
        if (fehler)
            state.ErrorFlag = true;
        ausgefuehrt = true;
        t[3] = QDateTime::currentDateTime();
    }
    state.Log.ToLogT(QStringLiteral("Aufträge bis hierher geprüft:     ") +
                     state.TZaehlerString(Z::Geprueft));
    state.Log.ToLogT(QStringLiteral("Aufträge bis hierher erteilt:     ") +
                     state.TZaehlerString(Z::Erteilt));
    state.Log.ToLogT(QStringLiteral("Aufträge bis hierher erledigt:    ") +
                     state.TZaehlerString(Z::Erledigt));
    state.Log.ToLogT(QStringLiteral("Aufträge bis hierher gescheitert: ") +
                     state.TZaehlerString(Z::Gescheitert));
}

void abschnitt(TEngineState& state, const QString& s) {
    const QString name = nachErstemBlank(s);
    switch (AbschnittsVorRoutine(state, name)) {
    case TAbschnittsentscheidung::Geschlossen:
        state.Log.ToLog(QStringLiteral("Abschnitt %1: Cancelled").arg(name));
        state.StopFlag = true;
        break;
    case TAbschnittsentscheidung::Abbrechen:
        state.StopFlag = true;
        state.AbschnittIstBlockiert = false;
        state.Log.ToLog(QStringLiteral("Abschnitt %1: Abbruchkommando").arg(name));
        break;
    case TAbschnittsentscheidung::Uebergehen:
        state.AbschnittIstBlockiert = true;
        state.Log.ToLog(QStringLiteral("Abschnitt %1: Übergehenkommando").arg(name));
        break;
    case TAbschnittsentscheidung::AlleAusfuehren:
        state.AbschnittIstBlockiert = false;
        state.AbschnitteIgnorieren = true;
        state.Log.ToLog(QStringLiteral("Abschnitt %1: Kommando \"Alle ausführen\"").arg(name));
        break;
    case TAbschnittsentscheidung::Ausfuehren:
        state.AbschnittIstBlockiert = false;
        state.Log.ToLog(QStringLiteral("Abschnitt %1: Ausführkommando").arg(name));
        break;
    }
}

// The comment of a line starts at its first ";". A program line's
// parameters keep theirs: only the program part before "|" is cut.
QString ohneKommentar(const QString& s, TJobZeilenart art) {
    const qsizetype strich = s.indexOf(u'|');
    const qsizetype semikolon = s.indexOf(u';');
    if (semikolon < 0 || (art == A::zaMasterjob && strich >= 0 && semikolon > strich))
        return s;
    return s.left(semikolon).trimmed();
}

void kommando(TEngineState& state, TSicherungsjob& job, const QString& s, int n, TJobZeilenart art,
              const QString& nnn, bool& ausgefuehrt, QDateTime t[4]) {
    QString grund;
    const bool abgelehnt = art == A::zaSicherungsjob && OptionenUnzulaessig(state, grund);
    if (art != A::zaUmschaltjob && !abgelehnt)
        state.Auftragsliste.clear();
    if (abgelehnt) {
        Anfrage(state, QStringLiteral("Jobzeile %1: %2").arg(n + 1).arg(grund));
        state.ErrorFlag = true;
        return;
    }
    switch (art) {
    case A::zaSicherungsjob:
        Sicherungsjob(state, job, s, n, nnn, ausgefuehrt, t);
        break;
    case A::zaMasterjob: {
        const QString programm = s.mid(6).trimmed();
        state.Log.ToLogT(QStringLiteral("Programm ausführen: \"%1\"").arg(programm));
        if (!ProgrammAusfuehren(state, programm)) {
            Anfrage(state, QStringLiteral("Ausführfehler mit \"%1\"").arg(programm));
            state.Log.ToLog(
                QStringLiteral("Programmausführung nicht möglich: \"%1\"").arg(programm));
        }
        break;
    }
    case A::zaDeleteJob:
    case A::zaEraseJob:
        DeleteJob(state, s, art == A::zaDeleteJob);
        break;
    case A::zaClear:
    case A::zaClearEx:
        alleListenLeeren(state);
        state.setDsdModified(true);
        if (art == A::zaClearEx) {
            const QString testziel = state.MyDir + QStringLiteral("TestZiel");
            if (platform::pathState(testziel) == platform::PathState::Exists)
                platform::deleteTree(testziel, false);
            platform::createDirectories(testziel);
            if (!state.Einstellungen.DemoFolderName.isEmpty() &&
                platform::pathState(state.Einstellungen.DemoFolderName) !=
                    platform::PathState::Exists)
                platform::createDirectories(state.Einstellungen.DemoFolderName);
        }
        break;
    case A::zaClearWhiteList:
        state.Whitelist.clear();
        break;
    case A::zaClearBlacklist:
        state.Blacklist.clear();
        break;
    case A::zaClearPWhiteList:
        state.PWhitelist.clear();
        break;
    case A::zaClearPBlackList:
        state.PBlacklist.clear();
        break;
    case A::zaWhitelist:
        state.Whitelist.clear();
        ToListe(state, s, state.Whitelist);
        break;
    case A::zaBlacklist:
        state.Blacklist.clear();
        ToListe(state, s, state.Blacklist);
        break;
    case A::zaPWhiteList:
        state.PWhitelist.clear();
        ToListe(state, s, state.PWhitelist);
        break;
    case A::zaPBlacklist:
        state.PBlacklist.clear();
        ToListe(state, s, state.PBlacklist);
        break;
    case A::zaToWhiteList:
        ToListe(state, s, state.Whitelist);
        break;
    case A::zaToBlacklist:
        ToListe(state, s, state.Blacklist);
        break;
    case A::zaToPWhiteList:
        ToListe(state, s, state.PWhitelist);
        break;
    case A::zaToPBlackList:
        ToListe(state, s, state.PBlacklist);
        break;
    case A::zaShowCommand:
        ShowSub(state, state.StopFlag, true);
        break;
    case A::zaSetSolo:
    case A::zaResetSolo:
        state.SoloFlag = art == A::zaSetSolo;
        break;
    case A::zaTestcall:
        state.Log.ToLog(QStringLiteral("Testcall"));
        break;
    case A::zaFortsetzenzeile:
        break;
    default:
        // Switching, error policy and limit, fixed destination, sys/hidden,
        // delta and specifier lines.
        OptionszeileAusfuehren(state, s, art, state.Jobindex);
        break;
    }
}

bool nichtsZuTun(TJobZeilenart art) {
    switch (art) {
    case A::zaLeer:
    case A::zaKommentar:
    case A::zaUndefiniert:
    case A::zaInclude:
    case A::zaDirective:
    case A::zaForLine:
    case A::zaForEndLine:
    case A::zaNichtWarnen:
        return true;
    default:
        return false;
    }
}

} // namespace

QString Dauerformat(qint64 ms, bool zweistelligeStunden) {
    return QStringLiteral("%1:%2:%3:%4")
        .arg(ms / 3600000, zweistelligeStunden ? 2 : 1, 10, QLatin1Char('0'))
        .arg((ms / 60000) % 60, 2, 10, QLatin1Char('0'))
        .arg((ms / 1000) % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

void Dauerprotokoll(TEngineState& state, const QDateTime& t0, const QDateTime& t1,
                    const QDateTime& t2, const QDateTime& t3) {
    const qint64 abtastung = t0.isValid() && t1.isValid() ? t0.msecsTo(t1) : 0;
    const qint64 ausfuehrung = t2.isValid() && t3.isValid() ? t2.msecsTo(t3) : 0;
    if (abtastung > 0)
        state.Log.ToLogN(20,
                         QStringLiteral("Abtastdauer (Stunden:Minuten:Sekunden:Millisekunden): ") +
                             Dauerformat(abtastung, false));
    if (ausfuehrung > 0)
        state.Log.ToLogN(20, QStringLiteral("Ausführungsdauer "
                                            "(Stunden:Minuten:Sekunden:Millisekunden): ") +
                                 Dauerformat(ausfuehrung, true));
}

void Job(TEngineState& state, const QString& zeile, int n, TJobZeilenart art) {
    state.Log.ToLogIfNeeded(2);
    const QString nnn = nummerText(state.Jobindex);
    state.Log.ToLog(QStringLiteral("Vor Job ") + nnn);
    if (!state.AbschnittIstBlockiert)
        state.setLaufenderJob(n, state.Jobindex);
    TSicherungsjob job;
    const unsigned fehlerVorher = state.FehlerAnzahl;

    QString s = zeile.trimmed();
    const bool ersetzt = PlatzhalterErsetzen(state, s);
    state.Log.ToMeldungen(QStringLiteral("Starte Job %1: %2").arg(nnn, s), true);

    state.Katalog->JobBeginnt(QDateTime::currentDateTime());
    bool ausgefuehrt = false;
    QDateTime t[4];
    switch (art) {
    case A::zaIgnorieranweisung:
        state.AbschnitteIgnorieren = true;
        break;
    case A::zaAbschnitt:
        if (!state.AbschnitteIgnorieren)
            abschnitt(state, s);
        break;
    case A::zaAbschnittsende:
        state.StopFlag = false;
        state.AbschnittIstBlockiert = false;
        state.Log.ToLog(QStringLiteral("Abschnittsende erreicht"));
        break;
    default:
        if (state.AbschnittIstBlockiert || nichtsZuTun(art))
            break;
        if (!ersetzt) {
            // Running the line with a token left in would touch a different
            // folder than the one meant.
            Anfrage(state,
                    QStringLiteral("Zeile %1: Platzhalter nicht ersetzbar: %2").arg(n + 1).arg(s));
            state.ErrorFlag = true;
            break;
        }
        if (art == A::zaSetVarName || art == A::zaSetBereichName) {
            OptionszeileAusfuehren(state, s, art, state.Jobindex);
        } else if (art == A::zaRenew) {
            state.Log.ToLog(QStringLiteral("Renew: keine Beispielbereiche vorhanden"));
        } else {
            kommando(state, job, ohneKommentar(s, art), n, art, nnn, ausgefuehrt, t);
        }
        break;
    }

    state.setLaufenderJob(-1, state.Jobindex);
    if (ausgefuehrt && LeereLoeschenGesetzt(state) && !job.DestiBase.isEmpty() && !state.StopFlag &&
        !state.AbschnittIstBlockiert)
        LeereOrdnerLoeschen(state, job.DestiBase,
                            job.SourceName.isEmpty() && !FestzielGesetzt(state) ? job.SourceBase
                                                                                : QString());
    Dauerprotokoll(state, t[0], t[1], t[2], t[3]);
    state.Katalog->JobEndet();
    if (state.FehlerAnzahl != fehlerVorher)
        state.ErrorFlag = true;
    state.Log.ToLog(QStringLiteral("Nach Job ") + nnn);
}

TAbschnittsentscheidung AbschnittsVorRoutine(TEngineState& state, const QString& name) {
    using E = TAbschnittsentscheidung;
    state.Log.EnteringN(20, QStringLiteral("AbschnittsVorRoutine"));
    E ergebnis = E::Ausfuehren;
    if (!name.isEmpty() && platform::pathState(name) == platform::PathState::Exists) {
        ergebnis = E::Ausfuehren;
    } else if (name.startsWith(QStringLiteral("\\\\\\"))) {
        const QString label = name.mid(3, 120).section(u'\\', 0, 0);
        ergebnis = E::Uebergehen;
        for (const QString& eintrag : state.VolumesListe)
            if (eintrag.section(u'=', 0, 0).compare(label, Qt::CaseInsensitive) == 0)
                ergebnis = E::Ausfuehren;
    } else if (state.BackgroundMode) {
        ergebnis = E::Uebergehen;
    } else {
        platform::beep();
        const QString frage =
            QStringLiteral("Abschnitt \"%1\":\r\nDiesen Abschnitt ausführen?").arg(name);
        // The dialog port has no "Yes to all" button; "Cancel" stands for
        // Abort. A batch run must not wait: there the question says yes by
        // itself after 15 seconds.
        const Answer a =
            state.batchModeSet()
                ? platform::dialogPort().yesNo(QStringLiteral("Abschnitt"), frage, Answer::Yes, 15)
                : platform::dialogPort().yesNoCancel(QStringLiteral("Abschnitt"), frage,
                                                     Answer::Yes);
        ergebnis = a == Answer::Yes  ? E::Ausfuehren
                   : a == Answer::No ? E::Uebergehen
                                     : E::Abbrechen;
    }
    state.Log.LeavingN(20, QStringLiteral("AbschnittsVorRoutine"));
    return ergebnis;
}

void Ausfuehrungsanfrage(TEngineState& state, const QString& s, int n, bool& abbrechen) {
    const int anzahl = ZuBeruecksichtigendeAuftraege(state);
    if (abbrechen || state.Batchmode || !state.Einstellungen.ZwischenstoppOption || anzahl == 0)
        return;
    const bool ergebnisseVorher = !state.AuftragslisteSichtbar();
    state.setAuftragslisteSichtbar(true);
    const qsizetype pfeil = s.indexOf(u'>');
    const QString text = QStringLiteral("Job: %1\r\nAufträge: %2\r\nQuelle: %3\r\nZiel: "
                                        "%4\r\n\r\nJob ausführen?")
                             .arg(n + 1)
                             .arg(anzahl)
                             .arg(s.left(pfeil).trimmed(), s.mid(pfeil + 1).trimmed());
    if (platform::dialogPort().yesNo(QStringLiteral("Ausführ-Anfrage"), text, Answer::Yes) ==
        Answer::Yes) {
        state.Log.ToLog(QStringLiteral("Nutzer erteilt Ausführungsgenehmigung"));
        if (state.Einstellungen.AuftragslisteSpeichern)
            AuftragsdateiSchreiben(state);
    } else {
        state.Log.ToLog(QStringLiteral("Nutzer verweigert Ausführungsgenehmigung"));
        abbrechen = true;
        state.SetTZaehler(Z::Erteilt, state.TZaehlerValue(Z::Erteilt) - anzahl);
    }
    if (ergebnisseVorher)
        state.setAuftragslisteSichtbar(false);
}

QStringList Programmargumente(const QString& Params) {
    return QProcess::splitCommand(Params);
}

bool ExecuteAndWait(TEngineState& state, const QString& Filename, const QString& Params) {
    const std::optional<platform::ProgramFile> datei = platform::programFile(Filename);
    if (!datei)
        return false;
    state.setSteuerelementeAktiv(false);
    const platform::ProgramResult r =
        platform::startProgramAndWait(datei->path, Programmargumente(Params), datei->folder);
    state.setSteuerelementeAktiv(true);
    if (!r.started && !r.errorText.isEmpty())
        state.Log.ToLog(r.errorText);
    return r.started;
}

bool ProgrammAusfuehren(TEngineState& state, const QString& dateiname) {
    const qsizetype strich = dateiname.indexOf(u'|');
    const QString programm = (strich < 0 ? dateiname : dateiname.left(strich)).trimmed();
    const QString parameter = strich < 0 ? QString() : dateiname.mid(strich + 1).trimmed();
    platform::processPendingMessages();
    state.Log.ToLogT(QStringLiteral("Executing ExexAndWait \"%1\"").arg(programm));
    const bool ok = ExecuteAndWait(state, programm, parameter);
    if (ok)
        state.Log.ToLogT(QStringLiteral("ExecuteAndWait returns true"));
    else
        state.Log.ToLog(QStringLiteral("ExecuteAndWait returns false. Deswegen Abbruch"));
    return ok;
}

void ToListe(TEngineState& state, const QString& s, QStringList& liste) {
    for (const QString& teil : nachErstemBlank(s.trimmed()).split(u',')) {
        const QString eintrag = teil.trimmed();
        if (eintrag.isEmpty())
            continue;
        if (liste.contains(eintrag))
            state.Log.ToLog(QStringLiteral("ToListe. Abgewiesene Doublette: ") + eintrag);
        else
            liste << eintrag;
    }
}

void ShowSub(TEngineState& state, bool& DurchgangBeenden, bool Ask) {
    struct Liste {
        const char* name;
        const char* leer;
        const QStringList& werte;
    };
    const Liste listen[] = {
        {"WhiteList:", "  (WhiteList ist leer)", state.Whitelist},
        {"BlackList:", "  (BlackList ist leer)", state.Blacklist},
        {"PWhiteList:", "  (PWhiteList ist leer)", state.PWhitelist},
        {"PBlackList:", "  (PBlackList ist leer)", state.PBlacklist},
    };
    const QString politik = Fehlerreaktion(state) == TFehlerreaktion::Abbrechen
                                ? QStringLiteral("Bei Fehler abbrechen")
                            : Fehlerreaktion(state) == TFehlerreaktion::Fortsetzen
                                ? QStringLiteral("Bei Fehler fortsetzen")
                                : QStringLiteral("Bei Fehler anfragen");
    const auto zeit = [](const QDateTime& z) { return platform::formatDateTimeC(z); };
    for (const Liste& l : listen) {
        state.Log.ToLog(QString::fromUtf8(l.name));
        if (l.werte.isEmpty())
            state.Log.ToLog(QString::fromUtf8(l.leer));
        for (const QString& w : l.werte)
            state.Log.ToLog(QStringLiteral("  ") + w);
    }
    for (const QString& v : state.VolumesListe)
        state.Log.ToLog(QStringLiteral("  ") + v);
    state.Log.ToLog(QStringLiteral("VonZeitpunkt: ") + zeit(state.VonZeitpunkt));
    state.Log.ToLog(QStringLiteral("BisZeitPunkt: ") + zeit(state.BisZeitpunkt));
    state.Log.ToLog(QStringLiteral("Fehleranzahl: %1").arg(state.FehlerAnzahl));
    state.Log.ToLog(QStringLiteral("Fehlermaximum: %1").arg(state.Einstellungen.FehlerMaximum));
    state.Log.ToLog(politik);
    state.Log.ToLog(QStringLiteral("Var:    \"%1\"").arg(state.VarName));
    state.Log.ToLog(QStringLiteral("Var1:   \"%1\"").arg(state.VarName1));
    state.Log.ToLog(QStringLiteral("Var2:   \"%1\"").arg(state.VarName2));
    state.Log.ToLog(QStringLiteral("Var3:   \"%1\"").arg(state.VarName3));
    state.Log.ToLog(QStringLiteral("Specifyer: \"%1\"").arg(state.Specifyer));

    QStringList bericht;
    bericht << QStringLiteral("Optionencode: $") + OptionencodeText(state.Optionencode);
    for (const Liste& l : listen) {
        bericht << QString::fromUtf8(l.name);
        bericht << l.werte;
    }
    if (state.VonZeitpunkt.isValid())
        bericht << QStringLiteral("VonZeitpunkt: ") + zeit(state.VonZeitpunkt);
    if (state.BisZeitpunkt.isValid())
        bericht << QStringLiteral("BisZeitPunkt: ") + zeit(state.BisZeitpunkt);
    bericht << QStringLiteral("Fehlermaximum: %1").arg(state.Einstellungen.FehlerMaximum) << politik
            << QStringLiteral("Fehleranzahl: %1").arg(state.FehlerAnzahl)
            << QStringLiteral("Var:   \"%1\"").arg(state.VarName)
            << QStringLiteral("Var1: \"%1\"").arg(state.VarName1)
            << QStringLiteral("Var2: \"%1\"").arg(state.VarName2)
            << QStringLiteral("Var3: \"%1\"").arg(state.VarName3)
            << QStringLiteral("Specifyer: ") + state.Specifyer
            << QStringLiteral("Delta: %1").arg(state.Einstellungen.Delta)
            << QStringLiteral("DsdModifiedFlag: ") + wahr(state.DsdModifiedFlag)
            << QStringLiteral("SysOption: ") + wahr(state.Einstellungen.SysOption)
            << QStringLiteral("HiddenOption: ") + wahr(state.Einstellungen.HiddenOption)
            << QStringLiteral("SkipSysfiles: ") + wahr(state.Einstellungen.SkipSysfiles)
            << QStringLiteral("SkipHiddenfiles: ") + wahr(state.Einstellungen.SkipHiddenFiles)
            << QStringLiteral("EinzelOrdnerOption: ") + wahr(state.Einstellungen.EinzelOrdnerOption)
            << QStringLiteral("PräzisOption: ") + wahr(state.Einstellungen.PraezisOption)
            << QStringLiteral("CheckDBOption: ") + wahr(state.Einstellungen.CheckDBOption)
            << QStringLiteral("VolumesListe: ") + state.VolumesListe.join(QStringLiteral("; "))
            << QStringLiteral("BeispielAnzahl: 0; BeispielNummer: %1")
                   .arg(state.Einstellungen.BeispielNummer)
            << QStringLiteral("SqlAnzahl: 0; SqlNummer: %1").arg(state.Einstellungen.SqlNummer)
            << QStringLiteral("ModifiedFlag: False")
            << QStringLiteral("StopFlag: ") + wahr(state.StopFlag);
    state.Log.ShowMessageEx(QStringLiteral("Show-Ergebnis:"), bericht.join(QStringLiteral("\r\n")));
    SicherungsartAnzeigen(state, SicherungsartErmitteln(state.Optionencode));
    DurchgangBeenden = false;
    if (Ask && state.Jobindex < state.Jobscount)
        DurchgangBeenden = JaNeinFrage(state, QStringLiteral("Sicherhof"),
                                       QStringLiteral("Durchgang abbrechen?")) == Answer::Yes;
}

void JobZusammenfassung(TEngineState& state, bool fehler, bool stopp, TJobZeilenart Jobart,
                        const QString& s) {
    const QString job = QStringLiteral(" Job %1 ").arg(nummerText(state.Jobindex));
    QString text;
    bool loggen = false;
    if (fehler) {
        state.ErrorSave = true;
        state.GeneralErrorFlag = true;
        text = QStringLiteral("-> ") + job + QStringLiteral("abgebrochen oder fehlerhaft");
        if (!state.TellString.isEmpty()) {
            text += QStringLiteral(", ") + state.TellString;
            state.TellString.clear();
        }
        state.FehlgeschlageneJobs += 1;
    } else if (stopp) {
        text = QStringLiteral("   ") + job + QStringLiteral("abgebrochen");
        state.FehlgeschlageneJobs += 1;
        loggen = true;
    } else {
        QString was;
        loggen = true;
        if (Jobart == A::zaIgnorieranweisung) {
            was = QStringLiteral("enthielt Ignorieranweisung");
            loggen = false;
        } else if (Jobart == A::zaAbschnitt) {
            was = state.AbschnitteIgnorieren ? QStringLiteral("hat Abschnittsanweisung ignoriert")
                  : state.AbschnittIstBlockiert ? QStringLiteral("hat Abschnitt ausgeschaltet")
                                                : QStringLiteral("hat Abschnitt eingeschaltet");
            loggen = false;
        } else if (state.AbschnittIstBlockiert) {
            was = QStringLiteral("übergangen");
            loggen = false;
        } else {
            loggen = Jobart != A::zaSicherungsjob && Jobart != A::zaMasterjob;
            switch (Jobart) {
            case A::zaSicherungsjob:
                was = state.Auftragsliste.isEmpty()
                          ? QStringLiteral("ohne Aufträge beendet")
                          : QStringLiteral("ohne Fehler ausgeführt. Aufträge: %1")
                                .arg(platform::formatThousands(state.Auftragsliste.size()));
                break;
            case A::zaDeleteJob:
                was = QStringLiteral("war DeleteJob");
                break;
            case A::zaForLine:
                was = QStringLiteral("war eine For-Zeile: ") + s;
                break;
            case A::zaForEndLine:
                was = QStringLiteral("war eine ForEnd-Zeile: ") + s;
                break;
            case A::zaSetVarName:
                was = QStringLiteral("hat eine Variable gesetzt: ") + s;
                break;
            case A::zaSetBereichName:
                was = QStringLiteral("hat einen Bereich gesetzt: ") + s;
                break;
            case A::zaUmschaltjob:
                was = QStringLiteral("hat Umschaltung vorgenommen");
                break;
            case A::zaMasterjob:
                was = QStringLiteral("ausgeführt");
                break;
            case A::zaClearWhiteList:
            case A::zaToWhiteList:
                was = QStringLiteral("war ein WhiteList-Kommando: ") + s;
                break;
            case A::zaClearBlacklist:
            case A::zaToBlacklist:
                was = QStringLiteral("war ein BlackList-Kommando: ") + s;
                break;
            case A::zaClearPWhiteList:
            case A::zaToPWhiteList:
                was = QStringLiteral("war ein PWhiteList-Kommando: ") + s;
                break;
            case A::zaClearPBlackList:
            case A::zaToPBlackList:
                was = QStringLiteral("war ein PBlackList-Kommando: ") + s;
                break;
            default:
                was = QStringLiteral("war ein sonstiges Kommando: ") + s;
                break;
            }
        }
        text = QStringLiteral("   ") + job + was;
    }
    state.Log.ToMeldungen(text, true);
    if (loggen)
        state.Log.ToLog(text.trimmed());
}
