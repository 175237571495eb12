#include "engine/dauerbetrieb.h"

#include "core/enginestate.h"
#include "joblang/jobzeilen.h"
#include "platform/dialogport.h"
#include "platform/eventpump.h"
#include "platform/processes.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {

class TQtTaktgeber : public TTaktgeber {
public:
    TQtTaktgeber() {
        timer_.setSingleShot(false);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (tick)
                tick();
        });
    }
    void starten(int intervallMs) override { timer_.start(intervallMs); }
    void anhalten() override { timer_.stop(); }
    bool aktiv() const override { return timer_.isActive(); }

private:
    QTimer timer_;
};

const QString kJobslisteFehlt =
    QStringLiteral("Die Jobsliste fehlt, ist unvollständig oder fehlerhaft");

QString wahr(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

std::unique_ptr<TTaktgeber> QtTaktgeber() {
    return std::make_unique<TQtTaktgeber>();
}

QString TaktzeitEintrag(int index) {
    static const std::array<QString, 12> eintraege = {
        QStringLiteral("  15 Sekunden"), QStringLiteral("  30 Sekunden"),
        QStringLiteral("    1 Minute"),  QStringLiteral("    2 Minuten"),
        QStringLiteral("    5 Minuten"), QStringLiteral("  10 Minuten"),
        QStringLiteral("  15 Minuten"),  QStringLiteral("  30 Minuten"),
        QStringLiteral("  45 Minuten"),  QStringLiteral("   1 Stunde"),
        QStringLiteral("   2 Stunden"),  QStringLiteral("   4 Stunden")};
    return index >= 0 && index < int(eintraege.size()) ? eintraege[size_t(index)] : QString();
}

int TaktIndexFuer(int sekunden, int bisherigerIndex) {
    for (size_t i = 0; i < kTaktzeiten.size(); ++i)
        if (sekunden <= kTaktzeiten[i])
            return int(i);
    return bisherigerIndex;
}

QString RepeaterSecondsText(int sekunden) {
    switch (sekunden) {
    case 1:
        return QStringLiteral("1 Sekunde");
    case 60:
        return QStringLiteral("1 Minute");
    case 120:
    case 300:
    case 600:
    case 900:
    case 1800:
    case 2700:
        return QStringLiteral("%1 Minuten").arg(sekunden / 60);
    case 3600:
        return QStringLiteral("1 Stunde");
    case 7200:
    case 14400:
        return QStringLiteral("%1 Stunden").arg(sekunden / 3600);
    default:
        return QStringLiteral("%1 Sekunden").arg(sekunden);
    }
}

TDauerbetrieb::TDauerbetrieb(TEngineState& state, std::unique_ptr<TDurchgangsstarter> durchgang,
                             std::unique_ptr<TTaktgeber> taktgeber, QObject* parent)
    : QObject(parent), state_(state), durchgang_(std::move(durchgang)),
      taktgeber_(taktgeber ? std::move(taktgeber) : QtTaktgeber()) {
    taktgeber_->tick = [this] { Timerhandler(); };
    repeatText_ = RepeaterSecondsText(state_.RepeaterSeconds);
    // The repeat field follows the pass: "Durchgang läuft" while it runs,
    // afterwards empty until the countdown shows, or the pause when idle.
    connect(&state_, &TEngineState::programmStatusChanged, this, [this](TProgrammStatus neu) {
        if (neu == TProgrammStatus::DurchgangStatus)
            repeatFenster(QStringLiteral("Durchgang läuft"), markiert_);
        else if (letzterStatus_ == TProgrammStatus::DurchgangStatus)
            repeatFenster(neu == TProgrammStatus::TimerStatus
                              ? QString()
                              : RepeaterSecondsText(state_.RepeaterSeconds),
                          markiert_);
        letzterStatus_ = neu;
    });
}

TDauerbetrieb::~TDauerbetrieb() = default;

TDauerbetrieb* TDauerbetrieb::von(TEngineState& state) {
    return state.findChild<TDauerbetrieb*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TDauerbetrieb::PassTimerAktiv() const {
    return taktgeber_->aktiv();
}

void TDauerbetrieb::repeatFenster(const QString& text, bool markiert) {
    repeatText_ = text;
    markiert_ = markiert;
    Q_EMIT repeatFensterChanged(text, markiert);
}

void TDauerbetrieb::ShowRepeaterSeconds() {
    repeatFenster(RepeaterSecondsText(state_.RepeaterSeconds), markiert_);
}

void TDauerbetrieb::DauerbetriebSub() {
    TLog& log = state_.Log;
    log.EnteringT(QStringLiteral("DauerbetriebSub"));
    log.ToLogT(QStringLiteral("AutoMode: ") + wahr(state_.AutoMode));
    if (state_.AutoMode) {
        markiert_ = false;
        buttonText_ = kDauerbetriebEinschalten;
        Q_EMIT buttonTextChanged(buttonText_);
        state_.AutoMode = false;
        ShowRepeaterSeconds();
        log.ToMeldungen(QStringLiteral("    Dauerbetrieb wird ausgeschaltet"));
        taktgeber_->anhalten();
        // Switched off from within a pass (a stop command), the pass is
        // still running: its end sets the status, not this.
        if (state_.ProgrammStatus != TProgrammStatus::DurchgangStatus) {
            state_.setSteuerelementeAktiv(true);
            state_.setProgrammStatus(TProgrammStatus::BereitStatus);
        }
        Q_EMIT torturmIconMeldung(QStringLiteral("Bereit"), !state_.ErrorSave);
    } else {
        repeatFenster(repeatText_, true);
        if (!state_.JobsListeBereitFlag) {
            platform::dialogPort().message(QStringLiteral("Sicherhof"), kJobslisteFehlt);
            log.ToLog(kJobslisteFehlt);
            repeatFenster(repeatText_, false);
            log.LeavingT(QStringLiteral("DauerbetriebSub"));
            return;
        }
        buttonText_ = kDauerbetriebAusschalten;
        Q_EMIT buttonTextChanged(buttonText_);
        state_.AutoMode = true;
        countdown_ = 2;
        log.ToMeldungen(QStringLiteral("    Dauerbetrieb wird eingeschaltet"));
        state_.setSteuerelementeAktiv(false);
        taktgeber_->starten(1000);
        state_.setProgrammStatus(TProgrammStatus::TimerStatus);
        Q_EMIT torturmIconMeldung(QStringLiteral("Dauerbetrieb läuft"), !state_.ErrorSave);
    }
    Q_EMIT torturmFarbeSetzen();
    log.LeavingT(QStringLiteral("DauerbetriebSub"));
}

void TDauerbetrieb::DauerbetriebEinschalten() {
    if (!state_.AutoMode)
        DauerbetriebSub();
}

void TDauerbetrieb::DauerbetriebAusschalten() {
    if (state_.AutoMode)
        DauerbetriebSub();
}

void DauerbetriebEinschalten(TEngineState& state) {
    if (TDauerbetrieb* dauerbetrieb = TDauerbetrieb::von(state))
        dauerbetrieb->DauerbetriebEinschalten();
}

void DauerbetriebAusschalten(TEngineState& state) {
    if (TDauerbetrieb* dauerbetrieb = TDauerbetrieb::von(state))
        dauerbetrieb->DauerbetriebAusschalten();
}

bool DauerbetriebNachDurchgang(TEngineState& state) {
    TDauerbetrieb* dauerbetrieb = TDauerbetrieb::von(state);
    return dauerbetrieb && dauerbetrieb->NachDurchgang();
}

void TDauerbetrieb::Timerhandler() {
    taktgeber_->anhalten();
    platform::processPendingMessagesNow();
    // A stop command handled just now may have switched it off.
    if (!state_.AutoMode || state_.Terminating)
        return;
    --countdown_;
    repeatFenster(QStringLiteral("Noch %1 sec").arg(countdown_), markiert_);
    if (countdown_ > 0) {
        taktgeber_->starten(1000);
        return;
    }
    // A pass already under way (started from a nested message loop) is not
    // joined by a second one: ask again a second later.
    if (state_.ProgrammStatus == TProgrammStatus::DurchgangStatus) {
        state_.Log.ToLogT(QStringLiteral("Dauerbetrieb wartet auf das Ende des Durchgangs"));
        countdown_ = 1;
        taktgeber_->starten(1000);
        return;
    }
    // The list may have changed during the pause.
    if (!FJobslisteBereit(state_, false)) {
        state_.Log.ToLog(kJobslisteFehlt + QStringLiteral("; Dauerbetrieb wird ausgeschaltet"));
        DauerbetriebSub();
        return;
    }
    state_.StopFlag = false;
    if (durchgang_)
        durchgang_->DurchgangStarten();
    // A pass that did not hand over itself still leaves a pause behind it.
    if (!taktgeber_->aktiv())
        NachDurchgang();
}

bool TDauerbetrieb::NachDurchgang() {
    if (!state_.AutoMode || state_.Terminating)
        return false;
    pauseStarten();
    return true;
}

void TDauerbetrieb::pauseStarten() {
    countdown_ = state_.RepeaterSeconds;
    state_.Log.ToLogT(QStringLiteral("Timer wird gestartet mit %1 Sekunden Wartezeit")
                          .arg(state_.RepeaterSeconds));
    if (state_.FehlgeschlageneJobs > 0)
        Q_EMIT torturmIconMeldung(
            QStringLiteral("Dauerbetrieb. Im letzten Durchgang fehlgeschlagene Jobs: %1")
                .arg(state_.FehlgeschlageneJobs),
            false);
    else
        Q_EMIT torturmIconMeldung(QStringLiteral("Dauerbetrieb."), true);
    taktgeber_->starten(1000);
}

void Verzoegern(TEngineState& state, const std::function<QDateTime()>& jetzt,
                const std::function<void()>& warten) {
    state.Log.EnteringN(3, QStringLiteral("Verzögern"));
    const auto uhr = jetzt ? jetzt : [] { return QDateTime::currentDateTime(); };
    const QDateTime ende = uhr().addMSecs(25920);
    // Closing the window ends the wait: the program is going anyway.
    while (uhr() < ende && !state.Terminating) {
        if (warten) {
            warten();
        } else {
            platform::processPendingMessagesNow();
            QThread::msleep(20);
        }
    }
    state.Log.LeavingN(3, QStringLiteral("Verzögern"));
}

void HintergrundmodusSetzen(TEngineState& state, bool minimiert) {
    if (state.BackgroundMode == minimiert)
        return;
    state.BackgroundMode = minimiert;
    state.Log.ToLogT(minimiert ? QStringLiteral("Setze BackgroundMode")
                               : QStringLiteral("Setze BackgroundMode zurück"));
}

void HintergrundEmulationUmschalten(TEngineState& state) {
    state.EmulationsFlag = !state.EmulationsFlag;
}

namespace {

class TX11Vordergrund : public TVordergrund {
public:
    bool verfuegbar(QString* grund) override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            *grund = QStringLiteral("keine X11-Sitzung");
            return false;
        }
        for (const char* programm : {"xprop", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(programm)).isEmpty()) {
                *grund = QStringLiteral("%1 ist nicht installiert").arg(QLatin1String(programm));
                return false;
            }
        }
        return true;
    }

    QString fensterklasse() override {
        const QString id = XpropAktivesFenster(
            ausgabe({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
        if (id.isEmpty())
            return {};
        return XpropFensterklasse(ausgabe({QStringLiteral("-id"), id, QStringLiteral("WM_CLASS")}));
    }

    bool speichernSenden() override {
        const auto r = platform::startProgramAndWait(
            QStringLiteral("xdotool"),
            {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+s")},
            {}, 5000);
        return r.started && r.finished && r.exitCode == 0;
    }

    void schlafen(int ms) override { QThread::msleep(ulong(qMax(0, ms))); }

private:
    static QString ausgabe(const QStringList& argumente) {
        QProcess p;
        p.start(QStringLiteral("xprop"), argumente);
        if (!p.waitForFinished(3000) || p.exitCode() != 0)
            return {};
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }
};

} // namespace

QString XpropAktivesFenster(const QString& ausgabe) {
    // "_NET_ACTIVE_WINDOW(WINDOW): window id # 0x3a00007" (some add ", 0x0")
    const QString id = ausgabe.section(u'#', 1).trimmed().section(u',', 0, 0).trimmed();
    return id == QStringLiteral("0x0") ? QString() : id;
}

QString XpropFensterklasse(const QString& ausgabe) {
    // WM_CLASS(STRING) = "instance", "Class": the class is the last one.
    const QStringList teile = ausgabe.split(u'"');
    return teile.size() >= 4 ? teile.at(teile.size() - 2).left(255) : QString();
}

TVordergrund& x11Vordergrund() {
    static TX11Vordergrund v;
    return v;
}

void AutoSaveRoutine(TEngineState& state, TVordergrund& vordergrund) {
    TLog& log = state.Log;
    log.EnteringN(3, QStringLiteral("AutoSaveRoutine"));
    if (!state.AutoSaveOption || !state.AutoMode) {
        log.LeavingN(3, QStringLiteral("AutoSaveRoutine"));
        return;
    }
    QString grund;
    if (!vordergrund.verfuegbar(&grund)) {
        if (!state.AutoSaveNichtVerfuegbarGemeldet)
            log.ToLog(QStringLiteral("AutoSave ist hier nicht verfügbar: ") + grund);
        state.AutoSaveNichtVerfuegbarGemeldet = true;
        log.LeavingN(3, QStringLiteral("AutoSaveRoutine"));
        return;
    }
    const QString cls = vordergrund.fensterklasse();
    // The program's own window: on X11 its class is the application's name.
    if (cls == QStringLiteral("THauptfenster") ||
        cls.compare(QStringLiteral("Sicherhof"), Qt::CaseInsensitive) == 0) {
        log.LeavingN(3, QStringLiteral("AutoSaveRoutine"));
        return;
    }
    if (cls != state.VordergrundFenster) {
        state.VordergrundFenster = cls;
        log.ToLog(QStringLiteral("*** VordergrundFenster: \"%1\"").arg(cls));
    }
    // An empty class would be found in any list by a plain substring test.
    if ((!cls.isEmpty() && state.AutoSaveApps.contains(cls)) || state.AutoSaveAllOption) {
        log.ToLog(QStringLiteral("Autosaving \"%1\"").arg(cls));
        if (vordergrund.speichernSenden())
            vordergrund.schlafen(state.AutoSaveSleepTime);
        else
            log.ToLog(QStringLiteral("AutoSave: Tastendruck konnte nicht gesendet werden"));
    }
    log.LeavingN(3, QStringLiteral("AutoSaveRoutine"));
}
