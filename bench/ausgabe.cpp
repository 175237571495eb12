// The console grid's rows over a large catalog: bench_ausgabe [rows]
// (default 1000000). Fills a working file with that many file rows, then
// shows "SELECT * FROM Files " as the grid would, reads rows at the start,
// the middle and the end, chooses every row and walks the first thousand of
// the choice. Each line gives the time and the heap the model holds then, in
// bytes a row; the grid must stay far below the rows' own size.

#include "console/ausgabemodell.h"
#include "core/enginestate.h"
#include "platform/drivetable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include <malloc.h>

namespace {

// Large blocks come from mmap and are counted apart.
size_t heap() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void zeile(const char* was, const QElapsedTimer& uhr, size_t heapVorher, int zeilen) {
    const double jeZeile = double(qint64(heap()) - qint64(heapVorher)) / zeilen;
    std::printf("%-34s %8lld ms %10.2f Bytes je Zeile\n", was,
                static_cast<long long>(uhr.elapsed()), jeZeile);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int zeilen = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QTemporaryDir basis;
    qputenv("SICHERHOF_LAUFWERKE", QStringLiteral("K=%1").arg(basis.path()).toUtf8());
    platform::reloadDriveTable();

    TEngineState state;
    state.CatFolderEx = QStringLiteral("K:");
    TKatalog katalog(state);
    if (!katalog
             .CreateConnection(
                 platform::WinPath::fromWindows(QStringLiteral("K:\\Database.sqlite")))
             .ok()) {
        std::fprintf(stderr, "Katalog nicht geöffnet\n");
        return 1;
    }
    QElapsedTimer uhr;
    uhr.start();
    {
        TSqlTransaktion t(katalog.Base());
        for (int i = 0; i < zeilen; ++i) {
            TDateizeile z;
            z.Name = QStringLiteral("datei%1.txt").arg(i);
            z.Groesse = i;
            z.Datentraeger = QStringLiteral("DATEN");
            z.Ordner = QStringLiteral("K:\\Ordner%1\\").arg(i / 100);
            z.DDatum = QDateTime(QDate(2020, 1, 1), QTime(12, 0));
            z.Rechner = QStringLiteral("RECHNER");
            katalog.DateizeileSchreiben(TListe::Hauptliste, z);
        }
        t.bestaetigen();
    }
    std::printf("%d Zeilen angelegt in %lld ms\n", zeilen, static_cast<long long>(uhr.elapsed()));

    const size_t heapVorher = heap();
    TAusgabeModell modell(katalog);
    uhr.restart();
    modell.Zeigen(QStringLiteral("SELECT * FROM Files "));
    zeile("Zeigen (gezählt)", uhr, heapVorher, zeilen);
    uhr.restart();
    for (const int z : {0, zeilen / 2, zeilen - 1})
        for (int k = 0; k < 40 && z + k < zeilen; ++k)
            modell.Anzeige(z + k, 1);
    zeile("Anfang, Mitte, Ende gelesen", uhr, heapVorher, zeilen);
    uhr.restart();
    modell.AlleWaehlen();
    modell.SetGewaehlt(zeilen / 2, false);
    TRowRecord r;
    int gelesen = 0;
    for (bool first = true; gelesen < 1000 && modell.GetString(r, first, 0); first = false)
        ++gelesen;
    zeile("Alle gewählt, 1000 durchlaufen", uhr, heapVorher, zeilen);
    return 0;
}
