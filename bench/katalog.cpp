// Drives the catalog library from the command line for bench/katalog.sh: the
// program itself has no batch command for an intake, a save or a load. Paths
// are host paths on a drive of SICHERHOF_LAUFWERKE; the working file is
// opened (and created when missing) as the program opens it.
//
//   bench_katalog erzeugen <working file> <rows> <volume>
//       rows of made-up files, 100 a folder, in one transaction
//   bench_katalog aufnehmen <working file> <folder> [mithash]
//   bench_katalog speichern <working file> <target .shzip or .sqlite>
//   bench_katalog laden <working file> <catalog file>
//
// Each command prints one line: what it did and its own time in ms.

#include "catalogdb/katalog.h"
#include "catalog/aufnahme.h"
#include "catalog/katalogdateien.h"
#include "catalogdb/katalogformen.h"
#include "core/enginestate.h"
#include "joblang/volumesliste.h"
#include "platform/environment.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>

#include <cstdio>

namespace {

int fehler(const QString& was, const QString& meldung) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(was), qPrintable(meldung));
    return 1;
}

// Rows as an intake would write them, with digests spread as real ones are,
// so that every index grows as it does in use.
SqlErgebnis<void> zeilenErzeugen(TKatalog& katalog, qint64 anzahl, const QString& datentraeger,
                                 const QString& rechner) {
    TSqlVerbindung& db = katalog.Base();
    // A million rows with random digests touch index pages all over the
    // file: with the default cache every row would read and write them.
    const SqlErgebnis<void> cache = db.ausfuehren(QStringLiteral("PRAGMA cache_size = -262144"));
    if (!cache.ok())
        return cache;
    TSqlTransaktion t(db);
    if (!t.beginn().ok())
        return t.beginn();
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(DateizeileEinfuegenSql(QStringLiteral("Files")));
    if (!a.ok())
        return a.fehler();
    const QDateTime zeit = QDateTime::currentDateTime();
    TDateizeile z;
    z.Datentraeger = datentraeger;
    z.ADatum = zeit.addMSecs(-zeit.time().msec());
    z.Rechner = rechner;
    z.Attribs = 0x20;
    for (qint64 i = 0; i < anzahl; ++i) {
        const qint64 ordner = i / 100;
        z.Name = QStringLiteral("d%1.txt").arg(i % 100, 4, 10, QChar(u'0'));
        z.Ordner = QStringLiteral("S:\\Bestand\\O%1\\U%2\\").arg(ordner / 100).arg(ordner);
        z.Groesse = 1024 + i % 4096;
        z.DDatum = z.ADatum.addSecs(-i);
        z.EDatum = z.DDatum;
        z.ZDatum = z.ADatum;
        z.Hash = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5)
                .toHex()
                .toUpper());
        TSqlAnweisung& s = a.value();
        s.zuruecksetzen();
        for (const auto& [name, wert] : Speicherform(z)) {
            const SqlErgebnis<void> b = s.binden(name, wert);
            if (!b.ok())
                return b;
        }
        const SqlErgebnis<void> e = s.ausfuehren();
        if (!e.ok())
            return e;
    }
    a.value() = TSqlAnweisung(); // finished before the commit
    return t.bestaetigen();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "Aufruf: bench_katalog erzeugen|aufnehmen|speichern|laden "
                             "<Arbeitsdatei> <Argument> [...]\n");
        return 2;
    }
    const QString befehl = args.at(0);
    const QString arbeitsdatei = platform::hostArgumentToWindows(args.at(1));
    const QString argument = platform::hostArgumentToWindows(args.at(2));

    TEngineState s;
    s.Log.ResetLogLevel(); // the level the program runs with after reading its settings
    s.Maschinenname = platform::computerName().toLower();
    VolumesListeFuellen(s); // a catalog file on a drive not listed counts as absent
    TKatalog katalog(s);
    katalog.setDatabaseFilename(platform::WinPath::fromWindows(arbeitsdatei));
    const SqlErgebnis<void> offen = katalog.CreateConnection();
    if (!offen.ok())
        return fehler(arbeitsdatei, offen.message());

    QElapsedTimer uhr;
    uhr.start();
    QString ergebnis;
    if (befehl == QLatin1String("erzeugen") && args.size() == 4) {
        const qint64 anzahl = argument.toLongLong();
        const SqlErgebnis<void> e = zeilenErzeugen(katalog, anzahl, args.at(3), s.Maschinenname);
        if (!e.ok())
            return fehler(befehl, e.message());
        ergebnis = QStringLiteral("%1 Zeilen").arg(anzahl);
    } else if (befehl == QLatin1String("aufnehmen") && args.size() <= 4) {
        TAufnahmeOptionen optionen;
        optionen.mitHash = args.value(3) == QLatin1String("mithash");
        TAufnahme aufnahme(s, katalog);
        if (!aufnahme.Aufnehmen(argument, optionen))
            return fehler(befehl, s.Log.Sitzungslog.join(u'\n'));
        ergebnis = QStringLiteral("%1 Dateien").arg(aufnahme.Recordzaehler);
    } else if (befehl == QLatin1String("speichern") && args.size() == 3) {
        const SqlErgebnis<void> e = KatalogSpeichern(katalog, argument, true, true);
        if (!e.ok())
            return fehler(befehl, e.message());
        ergebnis = argument;
    } else if (befehl == QLatin1String("laden") && args.size() == 3) {
        const SqlErgebnis<void> e = LadenSub(katalog, argument);
        if (!e.ok())
            return fehler(befehl, e.message());
        ergebnis = QStringLiteral("%1 Zeilen").arg(katalog.AnzahlDatensaetze);
    } else {
        return fehler(befehl, QStringLiteral("unbekannter Befehl oder falsche Argumente"));
    }
    std::printf("%s: %s in %lld ms\n", qPrintable(befehl), qPrintable(ergebnis),
                static_cast<long long>(uhr.elapsed()));
    return 0;
}
