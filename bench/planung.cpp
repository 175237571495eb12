// Times the planning and the execution of a generated tree: bench_planung
// [files] (default 100000). The tree is planned at a tenth of the size first,
// so the two rates show whether planning stays linear. Execution then carries
// out the Standardsicherung orders (copies of the missing files, replacements
// of the outdated ones).
//
// Source: 100 files a folder. Destination: two of three files copied after
// the source was written (so the source is older), the third missing, and
// one orphan a folder. Planned as Standardsicherung, as Spiegeln, and as a
// first backup into an empty destination. Each planning line ends with the
// heap planning holds when done, in bytes a file.

#include "backup/planung.h"
#include "backup/ausfuehrung.h"
#include "core/enginestate.h"
#include "platform/drivetable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

#include <malloc.h>

namespace {

constexpr int kDateienJeOrdner = 100;

bool schreiben(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write("x", 1) == 1;
}

bool baumAnlegen(const QString& wurzel, int dateien) {
    const int ordner = (dateien + kDateienJeOrdner - 1) / kDateienJeOrdner;
    for (int o = 0; o < ordner; ++o) {
        const QString sub = QStringLiteral("/O%1/U%2").arg(o / 100).arg(o);
        if (!QDir().mkpath(wurzel + "/Q" + sub) || !QDir().mkpath(wurzel + "/Z" + sub))
            return false;
        const int n = qMin(kDateienJeOrdner, dateien - o * kDateienJeOrdner);
        for (int i = 0; i < n; ++i)
            if (!schreiben(wurzel + "/Q" + sub + QStringLiteral("/d%1.txt").arg(i)))
                return false;
    }
    for (int o = 0; o < ordner; ++o) {
        const QString sub = QStringLiteral("/Z/O%1/U%2").arg(o / 100).arg(o);
        const int n = qMin(kDateienJeOrdner, dateien - o * kDateienJeOrdner);
        for (int i = 0; i < n; ++i)
            if (i % 3 != 2 && !schreiben(wurzel + sub + QStringLiteral("/d%1.txt").arg(i)))
                return false;
        if (!schreiben(wurzel + sub + "/waise.txt"))
            return false;
    }
    return true;
}

void ausfuehren(TEngineState& s, TSicherungsjob& job, int dateien) {
    const QStringList liste = s.Auftragsliste;
    QElapsedTimer uhr;
    uhr.start();
    bool fehler = false;
    TAusfuehrung(s, job).Ausfuehrungsteil(liste, fehler);
    const qint64 ms = qMax<qint64>(uhr.elapsed(), 1);
    const qint64 erledigt = s.TZaehlerValue(TEngineState::TZaehler::Erledigt);
    std::printf("%-20s %8d Dateien  %8lld erledigt  %6lld gescheitert  %7lld ms  %9.0f "
                "Aufträge/s\n",
                "Ausführung", dateien, static_cast<long long>(erledigt),
                static_cast<long long>(s.TZaehlerValue(TEngineState::TZaehler::Gescheitert)),
                static_cast<long long>(ms), 1000.0 * double(erledigt) / double(ms));
}

void messen(const QString& laufwerk, int dateien, const char* name, quint16 code, int art,
            bool auchAusfuehren = false, const char* ziel = "Z") {
    TEngineState s;
    s.Log.ResetLogLevel(); // the level the program runs with after reading its settings
    TSicherungsjob job;
    job.SourceBase = laufwerk + "\\Q";
    job.DestiBase = laufwerk + "\\" + ziel;
    job.Maske = QStringLiteral("\\*.*");
    s.Optionencode = code;
    s.SicherungsartValue = art;
    QElapsedTimer uhr;
    uhr.start();
    QString botschaft;
    // What planning holds when it is done (order list, recorded target
    // states, the planner's own sets), as the job keeps it until execution.
    const size_t heapVorher = mallinfo2().uordblks;
    TPlanung planung(s, job);
    planung.Planen(botschaft);
    const qint64 ms = qMax<qint64>(uhr.elapsed(), 1);
    const double heapJeDatei = double(qint64(mallinfo2().uordblks) - qint64(heapVorher)) / dateien;
    const qint64 geprueft = s.TZaehlerValue(TEngineState::TZaehler::Geprueft);
    std::printf("%-20s %8d Dateien  %8lld geprüft  %7lld Aufträge  %7lld ms  %9.0f Dateien/s  "
                "%5.0f B/Datei\n",
                name, dateien, static_cast<long long>(geprueft),
                static_cast<long long>(s.Auftragsliste.size()), static_cast<long long>(ms),
                1000.0 * double(geprueft) / double(ms), heapJeDatei);
    if (auchAusfuehren)
        ausfuehren(s, job, dateien);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int gesamt = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    if (gesamt < 10) {
        std::fprintf(stderr, "Aufruf: bench_planung [Anzahl Dateien, mindestens 10]\n");
        return 2;
    }
    QTemporaryDir basis;
    if (!basis.isValid())
        return 1;
    QStringList laufwerke;
    for (const int n : {gesamt / 10, gesamt}) {
        const QString wurzel = basis.path() + QStringLiteral("/t%1").arg(n);
        QElapsedTimer uhr;
        uhr.start();
        if (!baumAnlegen(wurzel, n)) {
            std::fprintf(stderr, "Baum unter %s nicht angelegt\n", qPrintable(wurzel));
            return 1;
        }
        std::printf("Baum mit %d Dateien angelegt in %lld ms\n", n,
                    static_cast<long long>(uhr.elapsed()));
        laufwerke
            << QStringLiteral("%1=%2").arg(QChar(char16_t(u'S' + laufwerke.size()))).arg(wurzel);
    }
    qputenv("SICHERHOF_LAUFWERKE", laufwerke.join(u';').toUtf8());
    platform::reloadDriveTable();
    for (int i = 0; i < 2; ++i) {
        const QString laufwerk = QString(QChar(char16_t(u'S' + i))) + u':';
        const int n = i == 0 ? gesamt / 10 : gesamt;
        messen(laufwerk, n, "Standardsicherung", 0x083, 1);
        messen(laufwerk, n, "Spiegeln", 0x4A3, 3);
        messen(laufwerk, n, "Erste Sicherung", 0x083, 1, false, "Neu");
        messen(laufwerk, n, "Standardsicherung", 0x083, 1, true);
    }
    return 0;
}
