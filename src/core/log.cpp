#include "core/log.h"

#include "core/sitzung.h"
#include "platform/dialogport.h"
#include "platform/environment.h"
#include "platform/eventpump.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/germanformat.h"
#include "platform/textfiles.h"

#include <algorithm>

namespace {

constexpr int kTraceTiefe = 256;
constexpr int kBakLogGrenze = 1001;

bool startetMit(const QString& s, const QString& anfang) {
    return s.trimmed().startsWith(anfang);
}

bool existiert(const QString& windowsPath) {
    return platform::getFileAttributes(windowsPath) != platform::INVALID_FILE_ATTRIBUTES;
}

bool schreiben(const QString& windowsPath, const QStringList& lines) {
    platform::TextFileContent content;
    content.lines = lines;
    return platform::writeTextFile(windowsPath, content);
}

QString zweistellig(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

TLog::TLog(const TSitzung& sitzung) : sitzung_(sitzung) {
    schreibtakt_.setSingleShot(true);
    schreibtakt_.setInterval(1000);
    connect(&schreibtakt_, &QTimer::timeout, this, [this] { logdateiSchreiben(false); });
}

QString TLog::zeitstempel() const {
    return platform::formatTime(jetzt().time());
}

void TLog::append(QStringList& list, unsigned& spalten, const QString& s) {
    if (s.isEmpty()) {
        list << QStringLiteral(" ");
        return;
    }
    if (startetMit(s, QStringLiteral("Nach ")))
        spalten = spalten >= 2 ? spalten - 2 : 0;
    list << zeitstempel() + QStringLiteral(": ") + QString(spalten, u' ') + s;
    if (startetMit(s, QStringLiteral("Vor ")))
        spalten += 2;
}

void TLog::ToLog(const QString& s) {
    append(Sitzungslog, Spaltenzaehler, s);
    const QString zeile = Sitzungslog.last();
    Q_EMIT zeileAngefuegt(zeile);
    zurLogdatei(zeile);
    platform::processPendingMessages();
}

// Written in batches, not line by line: a pass over many files logs
// thousands of lines a second.
void TLog::zurLogdatei(const QString& zeile) {
    if (!logdatei_.offen())
        return;
    logdatei_.anfuegen(zeile);
    const qint64 seit = letzteSchreibung_.msecsTo(jetzt());
    if (seit >= 1000 || seit < 0) // < 0: the clock was set back
        logdateiSchreiben(false);
    else if (!schreibtakt_.isActive())
        schreibtakt_.start();
}

void TLog::ToLogT(const QString& s) {
    if (TestFlag)
        ToLog(s);
}

void TLog::ToLogN(int selektor, const QString& s) {
    if (selektor >= LogMindestWertEff)
        ToLog(s);
}

void TLog::ToLogIfNeeded(int x) {
    if (x >= LogMindestWertEff && !Sitzungslog.isEmpty() && Sitzungslog.last() != u' ')
        ToLog(QString());
}

void TLog::Entering(const QString& s) {
    if (traceStack_.size() >= kTraceTiefe) {
        ToLog(QStringLiteral("Enterdata Overflow, Index: %1").arg(traceStack_.size()));
        platform::beep();
        return;
    }
    traceStack_.append({jetzt(), s});
    ToLog(QStringLiteral("Vor ") + s);
}

void TLog::Leaving(const QString& s) {
    if (traceStack_.isEmpty()) {
        ToLog(QStringLiteral("Enterdata Underflow. Index: 0; Leaving ") + s);
        platform::beep();
        return;
    }
    const TraceEntry top = traceStack_.takeLast();
    if (top.name != s) {
        // The indentation the "Vor" line opened must still close.
        Spaltenzaehler = Spaltenzaehler >= 2 ? Spaltenzaehler - 2 : 0;
        ToLog(QStringLiteral("Entering/Leaving Error. Erwartet: %1; Angetroffen: %2")
                  .arg(top.name, s));
        platform::beep();
        return;
    }
    QString text = QStringLiteral("Nach ") + s;
    const qint64 ms = top.start.msecsTo(jetzt());
    if (ms >= 1000)
        text += QStringLiteral("; Dauer: ") +
                platform::formatTime(QTime(0, 0).addMSecs(int(qMin<qint64>(ms, 86399999))));
    ToLog(text);
}

void TLog::EnteringN(int selektor, const QString& s) {
    if (selektor >= LogMindestWertEff)
        Entering(s);
}

void TLog::LeavingN(int selektor, const QString& s) {
    if (selektor >= LogMindestWertEff)
        Leaving(s);
}

void TLog::EnteringT(const QString& s) {
    if (TestFlag)
        Entering(s);
}

void TLog::LeavingT(const QString& s) {
    if (TestFlag)
        Leaving(s);
}

void TLog::SetLogLevel(int n) {
    if (n >= 1 && n <= 100)
        LogMindestWertEff = n;
    else
        ToLog(QStringLiteral("SetLogLevel-Fehler: %1").arg(n));
}

void TLog::ResetLogLevel() {
    LogMindestWertEff = LogMindestWert;
}

void TLog::ToPreLog(const QString& s) {
    append(PreLog, PreSpaltenzaehler, s);
}

void TLog::ToBackLog(const QString& s) {
    if (BakLogListe.size() >= kBakLogGrenze)
        BakLogListe.erase(BakLogListe.begin(), BakLogListe.begin() + 500);
    BakLogListe << zeitstempel() + QStringLiteral(": ") + s;
}

void TLog::ToMeldungen(const QString& s, bool purge) {
    if (purge) {
        static const QStringList fluechtig = {
            QStringLiteral("starte"),       QStringLiteral("ungültige jobzeile"),
            QStringLiteral("guten morgen"), QStringLiteral("guten tag"),
            QStringLiteral("guten abend"),  QStringLiteral("auffrischen läuft")};
        Meldungen.removeIf([](const QString& m) {
            const QString t = m.trimmed().toLower();
            for (const QString& f : fluechtig)
                if (t.startsWith(f))
                    return true;
            return false;
        });
    }
    Meldungen << u' ' + s;
    Q_EMIT meldungenGeaendert();
}

void TLog::ToMeldungenEx(const QString& s) {
    if (!Meldungen.isEmpty())
        Meldungen.removeLast();
    Meldungen << u' ' + s;
    Q_EMIT meldungenGeaendert();
}

void TLog::MeldungenAufraeumen() {
    static const QStringList veraltet = {
        QStringLiteral("starte"),       QStringLiteral("ungültige jobzeile"),
        QStringLiteral("guten morgen"), QStringLiteral("guten tag"),
        QStringLiteral("guten abend"),  QStringLiteral("auffrischen läuft")};
    const qsizetype vorher = Meldungen.size();
    Meldungen.removeIf([](const QString& m) {
        const QString t = m.trimmed().toLower();
        return std::any_of(veraltet.begin(), veraltet.end(),
                           [&t](const QString& v) { return t.contains(v); });
    });
    if (Meldungen.size() != vorher)
        Q_EMIT meldungenGeaendert();
}

void TLog::MeldungenLoeschen() {
    Meldungen.clear();
    Q_EMIT meldungenGeaendert();
}

void TLog::ShowMessageEx(const QString& caption, const QString& text) {
    if (sitzung_.batchModeSet()) {
        ToLog(QStringLiteral("ShowMessageEx, suppressed: ") + text);
        return;
    }
    platform::dialogPort().message(caption, text);
}

QString TLog::Dauertext(qint64 sekunden) {
    const qint64 h = sekunden / 3600;
    const qint64 m = (sekunden % 3600) / 60;
    const qint64 s = sekunden % 60;
    QString text;
    if (h > 0)
        text += h == 1 ? QStringLiteral("1 Stunde ") : QStringLiteral("%1 Stunden ").arg(h);
    if (m > 0)
        text += m == 1 ? QStringLiteral("1 Minute ") : QStringLiteral("%1 Minuten ").arg(m);
    if (s > 0)
        text += s == 1 ? QStringLiteral("1 Sekunde") : QStringLiteral("%1 Sekunden").arg(s);
    return text.trimmed();
}

void TLog::GerahmteZeile(const QString& text) {
    ToLogIfNeeded(2147483647);
    const QString rahmen(text.size(), u'=');
    ToLog(rahmen);
    ToLog(text);
    ToLog(rahmen);
    ToLogIfNeeded(2147483647);
}

void TLog::LogdateiFuellen2(const QString& titelzeile, const QStringList& jobsliste) {
    const QString rahmen(titelzeile.size(), u'=');
    ToLog(rahmen);
    ToLog(titelzeile);
    ToLog(rahmen);
    ToLog(QString());
    ToLog(QStringLiteral("Jobsliste:"));
    for (const QString& zeile : jobsliste)
        if (!zeile.isEmpty())
            ToLog(QStringLiteral("| ") + zeile);
    ToLog(QString());
}

void TLog::logdateienRotieren(const QString& stem) {
    const QString aeltester = stem + QStringLiteral("-16.txt");
    if (existiert(aeltester)) {
        const QString zwischen = stem + QStringLiteral(".txt");
        if (existiert(zwischen))
            platform::deleteFile(zwischen);
        if (!platform::moveFile(aeltester, zwischen))
            ToLog(QStringLiteral("Konnte Datei \"") + aeltester +
                  QStringLiteral("\" nicht umbenennen"));
        else if (!platform::deleteFile(zwischen))
            ShowMessageEx(QStringLiteral("Fehler"),
                          QStringLiteral("Datei \"") + zwischen +
                              QStringLiteral("\" konnte nicht geschrieben werden"));
    }
    for (int n = 15; n >= 1; --n) {
        const QString alt = stem + u'-' + zweistellig(n) + QStringLiteral(".txt");
        const QString neu = stem + u'-' + zweistellig(n + 1) + QStringLiteral(".txt");
        if (existiert(alt) && !platform::moveFile(alt, neu))
            ToLog(QStringLiteral("Konnte Datei \"%1\" nicht in \"%2\" umbenennen").arg(alt, neu));
    }
}

bool TLog::LogdateiOeffnen() {
    const QString stem = LogdateiVorname;
    QString datei;
    if (LogBlockFlag) {
        datei = stem + QStringLiteral("-00.txt");
        schreibfehlertext_ =
            QStringLiteral("Konnte Datei \"") + stem + QStringLiteral(".txt nicht schreiben");
    } else {
        logdateienRotieren(stem);
        datei = stem + QStringLiteral("-01.txt");
        schreibfehlertext_ =
            QStringLiteral("Konnte \"") + stem + QStringLiteral("-01.txt nicht schreiben");
    }
    logdatei_.oeffnen(platform::WinPath::fromWindows(datei));
    return logdateiSchreiben(false);
}

void TLog::LogdateiFestschreiben() {
    logdateiSchreiben(true);
}

bool TLog::logdateiSchreiben(bool dauerhaft) {
    if (!logdatei_.offen() || schreibtGerade_)
        return true;
    schreibtakt_.stop();
    schreibtGerade_ = true;
    const platform::Ergebnis<void> ergebnis = logdatei_.schreiben(Sitzungslog, dauerhaft);
    letzteSchreibung_ = jetzt();
    if (ergebnis.ok()) {
        GeschriebeneLogdatei = logdatei_.datei().windows();
    } else if (!schreibfehlerGemeldet_) {
        // Once: a full disk would otherwise add a line every second. What
        // did not reach the file waits and goes with the next write.
        schreibfehlerGemeldet_ = true;
        const QString text = schreibfehlertext_ + QStringLiteral(" (") + ergebnis.message() + u')';
        ToLog(text);
        if (sitzung_.batchModeSet())
            platform::printErrorLine(text);
    }
    schreibtGerade_ = false;
    return ergebnis.ok();
}

void TLog::LogAbschliessen(const QString& preLogWindowsPath) {
    if (LogBlockFlag)
        ToLog(QStringLiteral("Logstack ist blockiert"));
    const QDateTime ende = jetzt();
    const QString zeile = QStringLiteral("Aufzeichnung beendet: ") +
                          platform::formatDateTimeC(ende) + QStringLiteral(" (Sessiondauer: ") +
                          Dauertext(sitzung_.SessionStart.secsTo(ende)) + u')';
    ToLog(zeile);
    ToLog(QString(zeile.size(), u'='));
    // A session that ends before its start opened the file writes it now.
    const bool geschrieben = logdatei_.offen() ? logdateiSchreiben(true) : LogdateiOeffnen();
    // The file ends with the closing lines.
    logdatei_.schliessen();
    schreibtakt_.stop();
    if (!geschrieben)
        ShowMessageEx(QStringLiteral("Fehler"), schreibfehlertext_);
    if (!PreLog.isEmpty() && !preLogWindowsPath.isEmpty())
        schreiben(preLogWindowsPath, PreLog);
}
