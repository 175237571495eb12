#include "core/enginestate.h"

#include "platform/dialogport.h"
#include "platform/germanformat.h"

TEngineState::TEngineState(QObject* parent) : QObject(parent), Log(*this) {
    SessionStart = QDateTime::currentDateTime();
}

void TEngineState::setStatuszeile(const QString& text) {
    statuszeile_ = text;
    Q_EMIT statuszeileChanged(text);
}

void TEngineState::setProgrammStatus(TProgrammStatus status) {
    ProgrammStatus = status;
    Q_EMIT programmStatusChanged(status);
}

void TEngineState::setLampenfarbe(TLampenfarbe farbe) {
    lampenfarbe_ = farbe;
    Q_EMIT lampenfarbeChanged(farbe);
}

void TEngineState::tell(const QString& s, const QString& ss) {
    ErrorFlag = true;
    // Only a program the user is looking at interrupts them with a box;
    // otherwise the text waits in the log.
    if (AnwendungAktiv)
        platform::dialogPort().message(QStringLiteral("Sicherhof"), s,
                                       platform::DialogPort::Icon::Error);
    if (!ss.isEmpty())
        TellString = ss;
    Log.ToLog(s);
}

void TEngineState::setJobsliste(const QStringList& zeilen) {
    Jobsliste = zeilen;
    Q_EMIT jobslisteChanged();
}

void TEngineState::setDsdName(const QString& name) {
    DsdName = name;
    Q_EMIT dsdNameChanged(name);
}

void TEngineState::setDsdModified(bool modified) {
    DsdModifiedFlag = modified;
    setLampenfarbe(modified ? TLampenfarbe::Rot : TLampenfarbe::Gruen);
}

void TEngineState::setSteuerelementeAktiv(bool aktiv) {
    Q_EMIT steuerelementeAktivChanged(aktiv);
}

void TEngineState::setTorturmSichtbar(bool sichtbar) {
    if (torturmSichtbar_ == sichtbar)
        return;
    torturmSichtbar_ = sichtbar;
    Q_EMIT torturmSichtbarChanged(sichtbar);
}

void TEngineState::setMyColor(quint32 farbe) {
    if (myColor_ == farbe)
        return;
    myColor_ = farbe;
    Q_EMIT myColorChanged(farbe);
}

// --- job list ---

void TEngineState::VariablenLoeschen() {
    for (QString* v : {&VarName, &VarName1, &VarName2, &VarName3, &PruefVarName, &PruefVarName1,
                       &PruefVarName2, &PruefVarName3})
        v->clear();
}

void TEngineState::setJobscount(int n) {
    Jobscount = n;
    Q_EMIT jobscountChanged(n);
}

void TEngineState::IncTZaehler(TZaehler t, bool suppress) {
    if (suppress)
        return;
    const int i = int(t);
    ++zaehler_[i];
    zaehlerTausender_[i] = true;
    Q_EMIT zaehlerChanged(t);
}

void TEngineState::SetTZaehler(TZaehler t, qint64 n) {
    const int i = int(t);
    zaehler_[i] = n;
    zaehlerTausender_[i] = false;
    Q_EMIT zaehlerChanged(t);
}

QString TEngineState::TZaehlerString(TZaehler t) const {
    const int i = int(t);
    return zaehlerTausender_[i] ? platform::formatThousands(zaehler_[i])
                                : QString::number(zaehler_[i]);
}

// --- pass and job control ---

void TEngineState::setLaufenderJob(int zeile, int jobnummer) {
    laufenderJob_ = zeile;
    Q_EMIT laufenderJobChanged(zeile, jobnummer);
}

void TEngineState::setAuftragslisteSichtbar(bool sichtbar) {
    auftragslisteSichtbar_ = sichtbar;
    Q_EMIT unterlisteChanged(sichtbar);
}
