#pragma once

#include "core/logdatei.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

struct TSitzung;

// The session log, the trace stack, the pre-log, the back log and the
// message box of the main window.
class TLog : public QObject {
    Q_OBJECT
public:
    explicit TLog(const TSitzung& sitzung);

    QStringList Sitzungslog; // the lines of the log window
    unsigned Spaltenzaehler = 0;
    QStringList PreLog;
    unsigned PreSpaltenzaehler = 0;
    QStringList BakLogListe;
    int LogMindestWert = 50;
    int LogMindestWertEff = 2;
    bool LogBlockFlag = false;
    bool TestFlag = false;
    bool LogLayoutEvents = false;
    QString LogdateiVorname;      // Windows path of the log file stem
    QString GeschriebeneLogdatei; // Windows path of the session's log file; empty before written
    int MaxLogs = 16;
    int MaxMegabytes = 18;
    QStringList Meldungen; // the message box

    // Tests replace the clock to see durations without waiting.
    std::function<QDateTime()> jetzt = [] { return QDateTime::currentDateTime(); };

    void ToLog(const QString& s);
    void ToLogT(const QString& s);
    void ToLogN(int selektor, const QString& s);
    void ToLogIfNeeded(int x);
    void Entering(const QString& s);
    void Leaving(const QString& s);
    void EnteringN(int selektor, const QString& s);
    void LeavingN(int selektor, const QString& s);
    void EnteringT(const QString& s);
    void LeavingT(const QString& s);
    quint16 EnterData() const { return quint16(traceStack_.size()); }
    void SetLogLevel(int n);
    void ResetLogLevel();
    void ToPreLog(const QString& s);
    void ToBackLog(const QString& s);

    void ToMeldungen(const QString& s, bool purge = false);
    void ToMeldungenEx(const QString& s);
    void MeldungenLoeschen();
    // Takes greetings and start lines out of the message box once they are
    // stale (the program is ready again).
    void MeldungenAufraeumen();

    // A message box that stays silent (and is logged) while a batch mode is set.
    void ShowMessageEx(const QString& caption, const QString& text);

    // The session's log file, from the start on (LogdateiVorname): the older
    // files move up one number ("-01" the newest, at most "-16"), or, while
    // the log stack is blocked, "-00" is overwritten. The session so far is
    // written at once; every later line follows within a second, and at
    // once with the next line logged a second or more after the last write.
    // False when the file could not be written (reported once; the next
    // write tries again).
    bool LogdateiOeffnen();
    // Writes what waits and puts it on the disk: the end of a pass.
    void LogdateiFestschreiben();
    // The closing lines, the last write (the file is opened here if the
    // session ends before its start opened it) and the pre-log.
    void LogAbschliessen(const QString& preLogWindowsPath);
    void LogdateiFuellen2(const QString& titelzeile, const QStringList& jobsliste);
    // A framed line: "=" above and below, the block set off by separators.
    void GerahmteZeile(const QString& text);

    static QString Dauertext(qint64 sekunden);

Q_SIGNALS:
    void zeileAngefuegt(const QString& zeile);
    void meldungenGeaendert();

private:
    QString zeitstempel() const;
    void append(QStringList& list, unsigned& spalten, const QString& s);
    void logdateienRotieren(const QString& stem);
    void zurLogdatei(const QString& zeile);
    bool logdateiSchreiben(bool dauerhaft);
    struct TraceEntry {
        QDateTime start;
        QString name;
    };
    QList<TraceEntry> traceStack_;
    const TSitzung& sitzung_;
    TLogdatei logdatei_;
    QString schreibfehlertext_; // what a failed write of the file says
    QTimer schreibtakt_;        // the write a second after a line, when no other line comes
    QDateTime letzteSchreibung_;
    bool schreibfehlerGemeldet_ = false;
    bool schreibtGerade_ = false; // a write's report logs a line itself
};
