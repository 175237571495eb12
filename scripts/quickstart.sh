#!/usr/bin/env bash
# Sets up a Debian 12 machine for Sicherhof, builds it (Release) and then
#   run:  one batch pass of a demo control file on the program's demo data
#   test: runs the whole test suite
set -euo pipefail

mode=${1:-run}
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

packages=(g++ cmake ninja-build pkg-config ccache qt6-base-dev qt6-multimedia-dev
          libsqlite3-dev libzip-dev libssl-dev libgl-dev xdg-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installiere: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"

case "$mode" in
  test)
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
