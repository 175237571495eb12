// The console over a large catalog, one case a run, for bench/konsole.sh.
// Opens the working file (a host path on a drive of SICHERHOF_LAUFWERKE) as
// the program does and the console window in a main window's place, then
// times one case as a user would meet it: until the grid has painted its
// rows again.
//
//   bench_konsole oeffnen <working file>   opening, first rows painted
//   bench_konsole letzte <working file>    Ctrl+End to the last row
//   bench_konsole suche <working file> <text>
//       the search window with <text> as "Dateiname:", run by the console
//   bench_konsole global <working file> <text>   the global search
//   bench_konsole sortiert <working file>  "... nach Namen, Datum, Größe"
//   bench_konsole auswahl <working file>   Ctrl+A, then every chosen row walked
//   bench_konsole menues <working file>    every pop-up menu opened once
//   bench_konsole anweisung suche|global|sortiert <text>
//       prints the statement the console runs for that case
//
// Prints "<case>: <ms> ms", the heap the console holds for it in bytes a
// row of the catalog where that matters, and what it found to check by.

#include "console/konsole.h"
#include "catalogdb/katalog.h"
#include "console/konsolenmenue.h"
#include "console/suchausdruck.h"
#include "console/ui/konsolenfenster.h"
#include "console/ui/konsolenmenues.h"
#include "console/ui/konsolenverbund.h"
#include "core/enginestate.h"
#include "joblang/volumesliste.h"
#include "platform/environment.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include <cstdio>
#include <memory>

#include <malloc.h>

namespace {

// Large blocks come from mmap and are counted apart.
qint64 heap() {
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

QString sortierschluessel() {
    return QStringLiteral("Name, DDatum, Größe");
}

QString anweisung(const QString& fall, const QString& text) {
    if (fall == QLatin1String("suche")) {
        TSuchfelder f;
        f.NameInc = text;
        return Suchanweisung(SuchbefehlBilden(f, QDateTime::currentDateTime()), false, false,
                             false);
    }
    if (fall == QLatin1String("global"))
        return Globalsuchanweisung(text);
    return QStringLiteral("SELECT * FROM Files Order BY ") + sortierschluessel();
}

void taste(QWidget* w, int key, Qt::KeyboardModifiers tasten) {
    QKeyEvent druck(QEvent::KeyPress, key, tasten);
    QApplication::sendEvent(w, &druck);
    QKeyEvent los(QEvent::KeyRelease, key, tasten);
    QApplication::sendEvent(w, &los);
}

// The grid as the screen would show it now: every visible cell read.
void zeichnen(TKonsole& konsole) {
    QApplication::processEvents();
    konsole.ausgabeGrid()->grab();
}

int fehler(const QString& was) {
    std::fprintf(stderr, "%s\n", qPrintable(was));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() >= 2 && args.at(0) == QLatin1String("anweisung")) {
        std::printf("%s\n", qPrintable(anweisung(args.at(1), args.value(2))));
        return 0;
    }
    if (args.size() < 2)
        return fehler(QStringLiteral("Aufruf: bench_konsole oeffnen|letzte|suche|global|sortiert|"
                                     "auswahl|menues <Arbeitsdatei> [Text]"));
    const QString fall = args.at(0);
    const QString text = args.value(2);

    TEngineState s;
    s.Log.ResetLogLevel(); // the level the program runs with after reading its settings
    s.Maschinenname = platform::computerName().toLower();
    VolumesListeFuellen(s);
    TKatalog katalog(s);
    katalog.KatalogDateiname = QStringLiteral("S:\\Kat\\Gross.shzip");
    katalog.setDatabaseFilename(
        platform::WinPath::fromWindows(platform::hostArgumentToWindows(args.at(1))));
    if (!katalog.CreateConnection().ok())
        return fehler(QStringLiteral("Katalog nicht geöffnet: ") + args.at(1));

    QWidget hauptfenster;
    hauptfenster.resize(992, 694);
    hauptfenster.show();
    QApplication::processEvents();

    const qint64 heapVorher = heap();
    QElapsedTimer uhr;
    uhr.start();
    // The console as the program builds it: window, logic, menus, search window.
    const std::unique_ptr<TKonsole> gebaut(KonsoleAufbauen(katalog));
    TKonsole& konsole = *gebaut;
    TKonsolenverbund& verbund = *TKonsolenverbund::von(konsole);
    if (!KonsoleOeffnen(konsole, hauptfenster))
        return fehler(QStringLiteral("Konsole nicht geöffnet"));
    zeichnen(konsole);
    const qint64 zeilen = katalog.AnzahlDatensaetze;
    const auto jeZeile = [&] {
        return double(heap() - heapVorher) / double(std::max<qint64>(1, zeilen));
    };
    if (fall == QLatin1String("oeffnen")) {
        const qint64 ms = uhr.elapsed();
        std::printf("oeffnen: %lld ms, %.1f Bytes je Zeile, %lld Zeilen\n",
                    static_cast<long long>(ms), jeZeile(), static_cast<long long>(zeilen));
        return 0;
    }

    TKonsolenLogik& logik = verbund.Logik();
    QTableView* grid = konsole.ausgabeGrid();
    grid->setFocus();

    if (fall == QLatin1String("letzte")) {
        uhr.restart();
        taste(grid, Qt::Key_End, Qt::ControlModifier);
        zeichnen(konsole);
        const qint64 ms = uhr.elapsed();
        std::printf("letzte: %lld ms, Zeile %d von %lld\n", static_cast<long long>(ms),
                    grid->currentIndex().row() + 1, static_cast<long long>(zeilen));
        return grid->currentIndex().row() + 1 == zeilen ? 0 : 1;
    }
    if (fall == QLatin1String("suche") || fall == QLatin1String("global") ||
        fall == QLatin1String("sortiert")) {
        uhr.restart();
        TAusfuehrEntscheidung e;
        if (fall == QLatin1String("sortiert")) {
            e = logik.Sortiersuche(sortierschluessel());
        } else {
            const QString sql = anweisung(fall, text);
            e = logik.SqlAusfuehrRoutine(sql);
            logik.PushSuche(sql);
        }
        zeichnen(konsole);
        const qint64 ms = uhr.elapsed();
        std::printf("%s: %lld ms, %lld Funde, erste Zeile \"%s\"\n", qPrintable(fall),
                    static_cast<long long>(ms), static_cast<long long>(e.zeilen),
                    qPrintable(konsole.Gezeigt().Text(0, QStringLiteral("Name"))));
        return e.zeilen > 0 && konsole.ShowingQuery() ? 0 : 1;
    }
    if (fall == QLatin1String("auswahl")) {
        uhr.restart();
        taste(grid, Qt::Key_A, Qt::ControlModifier);
        zeichnen(konsole);
        const qint64 gewaehlt = uhr.elapsed();
        TRowRecord r;
        qint64 gelaufen = 0;
        qint64 erste = 0;
        for (bool first = true; konsole.GetString(r, first); first = false)
            if (++gelaufen == 1)
                erste = uhr.elapsed();
        const qint64 ms = uhr.elapsed();
        std::printf("auswahl: %lld ms, %.1f Bytes je Zeile, %lld von %lld Zeilen durchlaufen;"
                    " gewählt nach %lld ms, erste Zeile nach %lld ms\n",
                    static_cast<long long>(ms), jeZeile(), static_cast<long long>(gelaufen),
                    static_cast<long long>(zeilen), static_cast<long long>(gewaehlt),
                    static_cast<long long>(erste));
        return gelaufen == zeilen ? 0 : 1;
    }
    if (fall == QLatin1String("menues")) {
        TKonsolenbedienung& bedienung = verbund.Bedienung();
        qint64 hoechstens = 0;
        QString zeilenText;
        for (int i = 0; i <= int(TKonsolenmenue::Zwischenablage); ++i) {
            const auto menue = TKonsolenmenue(i);
            uhr.restart();
            if (!bedienung.menues().zeigen(menue, konsole.mapToGlobal(QPoint(100, 100))))
                return fehler(QStringLiteral("Menü %1 öffnet nicht").arg(i));
            QApplication::processEvents();
            const qint64 ms = uhr.elapsed();
            hoechstens = std::max(hoechstens, ms);
            zeilenText += QStringLiteral(" %1:%2").arg(i).arg(ms);
            bedienung.menues().menue(menue)->close();
        }
        std::printf("menues: %lld ms (höchstens), je Menü%s\n", static_cast<long long>(hoechstens),
                    qPrintable(zeilenText));
        return 0;
    }
    return fehler(QStringLiteral("unbekannter Fall: ") + fall);
}
