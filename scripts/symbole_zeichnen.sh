#!/usr/bin/env bash
# Draws the program's symbol resources/icons/sicherhof.svg once into the PNG
# sizes that are committed beside it (the windows and older desktops take
# PNGs; this Qt reads no SVG). Run after changing the SVG; needs rsvg-convert
# (Debian: librsvg2-bin).
set -euo pipefail
icons=$(cd "$(dirname "${BASH_SOURCE[0]}")/../resources/icons" && pwd)
groessen=$(sed -n 's/^set(SICHERHOF_SYMBOLGROESSEN \(.*\))$/\1/p' "$icons/../../CMakeLists.txt")
for g in $groessen; do
  rsvg-convert -w "$g" -h "$g" "$icons/sicherhof.svg" -o "$icons/sicherhof-$g.png"
done
