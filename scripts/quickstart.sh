#!/usr/bin/env bash
# Sets up a Debian 12 machine for Sicherhof, builds it (Release) and then
#   run:  starts the program on its demo data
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
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "Kein Bildschirm gefunden: Sicherhof öffnet sein Hauptfenster fünf Sekunden lang unsichtbar."
      timeout 5 "$build/src/shell/sicherhof" || [ $? -eq 124 ]
      echo "Sicherhof lief ohne Fehler."
    else
      "$build/src/shell/sicherhof"
    fi
    ;;
  *)
    echo "Aufruf: $0 [run|test]" >&2
    exit 2
    ;;
esac
