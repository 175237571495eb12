#!/usr/bin/env bash
# Sets up a Debian 12 machine for Sicherhof, builds it (Release) and then
#   run:  one batch pass of a demo control file on the program's demo data
#   test: runs the whole test suite
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

source "$top/scripts/pakete.sh"
pakete_installieren

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"

case "$mode" in
  test)
    # The layers include only downwards and no file includes itself round.
    python3 "$top/scripts/schichten_pruefen.py"
    cd "$build"
    ctest --output-on-failure -j "$(nproc)" -LE fuzz
    ;;
  run)
    # One batch pass of a demo control file on the demo data, in a fresh
    # program folder of its own: drive S: is that folder.
    demo="$build/demo"
    rm -rf "$demo"
    mkdir -p "$demo/IniFolder" "$demo/.laufzeit"
    chmod 700 "$demo/.laufzeit"
    cp -r "$top/resources/demo/." "$demo/"
    nutzer=$(id -un)
    # Without a settings file the program ignores its command line.
    printf 'Wartezeit=0\r\n' >"$demo/IniFolder/Sicherhof_$nutzer.ini"
    printf '; Demo: sichert den Ordner Quelle nach Sicherung (Sicherungsart Standard)\r\nS:\\Quelle\\ > S:\\Sicherung\\\r\n' >"$demo/Demo.dsd"

    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "Kein Bildschirm gefunden: Sicherhof läuft unsichtbar (offscreen)."
    fi
    echo "Sicherhof sichert $demo/Quelle nach $demo/Sicherung ..."
    status=0
    SICHERHOF_HOME="$demo" SICHERHOF_LAUFWERKE="S=$demo|DEMO" USERNAME="$nutzer" \
      XDG_RUNTIME_DIR="$demo/.laufzeit" \
      "$build/src/shell/sicherhof" "$demo/Demo.dsd" /B || status=$?

    log=$(ls -t "$demo"/LogFolder/*-Log-*.txt 2>/dev/null | head -n 1 || true)
    if [ "$status" -eq 0 ]; then
      echo "Durchgang ohne Fehler beendet (Exit-Status 0)."
    else
      echo "Durchgang mit Exit-Status $status beendet."
    fi
    echo "Steuerungsdatei: $demo/Demo.dsd"
    if [ -d "$demo/Sicherung" ]; then
      echo "Ergebnis:        $demo/Sicherung"
      (cd "$demo/Sicherung" && find . -type f | sed 's|^\./|                 |' | sort)
    else
      echo "Ergebnis:        $demo/Sicherung (nicht angelegt)"
    fi
    echo "Logdatei:        ${log:-(keine in $demo/LogFolder)}"
    exit "$status"
    ;;
  *)
    echo "Aufruf: $0 [run|test]" >&2
    exit 2
    ;;
esac
