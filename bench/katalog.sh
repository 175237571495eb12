#!/usr/bin/env bash
# Measures the file catalog against its peers on the same generated trees in
# the same run and prints a Markdown table: the best of N rounds of each
# side, their ratio, the target and whether it is met.
#
#   bench/katalog.sh [klein|voll|<files> <catalog rows>] [--runden N] [--nur <case>]
#
#   klein: 10,000 files of 1 KiB, a catalog of 100,000 rows (about a minute)
#   voll:  100,000 files of 1 KiB, a catalog of 1,000,000 rows
#
# The cases:
#   intake with MD5      against find | xargs -0 md5sum over the same files
#   intake without hash  against find -printf of name, size and time
#   intake memory        highest RSS for the tree and for one a tenth its size
#   re-intake            of one folder of 100 files in the big catalog, against
#                        the same in a catalog holding only that folder: the
#                        difference is what dropping the old rows costs
#   save .shzip          against zip of the working file
#   load .shzip          against unzip plus building the indexes with sqlite3
#   first backup         of the tree to a volume the catalog holds, against the
#                        same batch pass of the program with no catalog
#
# --nur runs one case alone, named as its rows in ergebnisse/: aufnahme-md5,
# aufnahme, neuaufnahme, speichern, laden, sicherung or speicher (the RSS).
#
# Installs hyperfine, time, zip, unzip and sqlite3 when missing (sudo when not
# root) and builds Sicherhof (Release) into build/ unless SICHERHOF_BIN names a
# binary, and bench_katalog into build-bench/ (SICHERHOF_BENCH_BUILD). Trees,
# catalogs and the raw hyperfine results live in build/katalog/ (or
# $KATALOG_ORDNER); the table is also written there as ergebnis.md.
#
# Warm page cache throughout: the figures compare the work, not the disk.
# The machine's load before and after is noted under the table.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

dateien=10000 zeilen=100000
runden=3
nur=""
aufruf="bench/katalog.sh $*"
verwendung="Aufruf: $0 [klein|voll|<Dateien> <Katalogzeilen>] [--runden N] [--nur <Fall>]"
while (($#)); do
  case "$1" in
    voll) dateien=100000 zeilen=1000000; shift ;;
    klein) dateien=10000 zeilen=100000; shift ;;
    --runden) runden=$2; shift 2 ;;
    --nur)
      case "${2:-}" in
        aufnahme-md5 | aufnahme | neuaufnahme | speichern | laden | sicherung | speicher) nur=$2 ;;
        *) echo "$verwendung" >&2; exit 2 ;;
      esac
      shift 2 ;;
    [0-9]*)
      (($# >= 2)) || { echo "$verwendung" >&2; exit 2; }
      dateien=$1 zeilen=$2; shift 2 ;;
    *) echo "$verwendung" >&2; exit 2 ;;
  esac
done
((dateien >= 1000 && zeilen >= 1000)) || { echo "Mindestens 1000 Dateien und Zeilen." >&2; exit 2; }
teil=$((dateien / 10))

# --- tools ---------------------------------------------------------------
source "$top/scripts/pakete.sh"
pakete_installieren hyperfine time zip unzip sqlite3

# --- programs ------------------------------------------------------------
source "$top/bench/gemeinsam.sh"
programm_bereitstellen
bench_bauen bench_katalog
kat="$bench_build/bench/bench_katalog"

# --- trees and catalogs --------------------------------------------------
# The work folder is drive S:, the volume "KATALOG" the catalogs speak of.
w=${KATALOG_ORDNER:-$build/katalog}
mkdir -p "$w"
w=$(cd "$w" && pwd)
nutzer=$(id -un)
export SICHERHOF_LAUFWERKE="S=$w|KATALOG" USERNAME="$nutzer" QT_QPA_PLATFORM=offscreen

# baum <folder> <files>: 100 files of 1 KiB a folder, 100 folders a group.
baum() {
  local d o n
  rm -rf "$1"
  for ((o = 0; o * 100 < $2; o++)); do
    n=$(($2 - o * 100)); ((n > 100)) && n=100
    d="$1/O$((o / 100))/U$o"
    mkdir -p "$d"
    head -c $((n * 1024)) /dev/urandom | split -b 1024 -a 3 -d - "$d/d"
  done
}
marke="$dateien / $zeilen"
if [ "$(cat "$w/.stand" 2>/dev/null)" != "$marke" ]; then
  echo "Erzeuge in $w: $dateien und $teil Dateien, einen Katalog mit $zeilen Zeilen ..."
  rm -f "$w/.stand"
  baum "$w/Baum" "$dateien"
  baum "$w/Teil" "$teil"
  rm -rf "$w/Kat"
  mkdir -p "$w/Kat"
  "$kat" erzeugen "$w/Kat/Gross.sqlite" "$zeilen" KATALOG
  echo "$marke" >"$w/.stand"
fi
ordner="$w/Baum/O0/U0" # the folder taken in again
# The folder's own rows, in the big catalog and alone in a small one.
rm -f "$w/Kat/Klein.sqlite"
"$kat" aufnehmen "$w/Kat/Gross.sqlite" "$ordner" >/dev/null
"$kat" aufnehmen "$w/Kat/Klein.sqlite" "$ordner" >/dev/null
# A catalog that holds the volume, for the backup.
rm -f "$w/Kat/Saat.sqlite"
"$kat" erzeugen "$w/Kat/Saat.sqlite" 1000 KATALOG >/dev/null
# The index statements of the working file, for the peer of a load.
indizes=$(sqlite3 "$w/Kat/Gross.sqlite" \
  "SELECT sql || ';' FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")

# Two program folders: one whose catalog is the seed above, one whose
# database folder holds a folder where the working file should be, so the
# program runs without a catalog.
for p in Mit Ohne; do
  mkdir -p "$w/$p/IniFolder" "$w/$p/.laufzeit"
  chmod 700 "$w/$p/.laufzeit"
done
mkdir -p "$w/Kat/Sicherung" "$w/Kat/Ohne/Database.sqlite"
printf 'Wartezeit=0\r\nDBFolder=S:\\Kat\\Sicherung\r\n' >"$w/Mit/IniFolder/Sicherhof_$nutzer.ini"
printf 'Wartezeit=0\r\nDBFolder=S:\\Kat\\Ohne\r\n' >"$w/Ohne/IniFolder/Sicherhof_$nutzer.ini"
printf 'S:\\Baum\\ > S:\\Neu\\\r\n' >"$w/baum-neu.dsd"

q() { printf '%q' "$1"; }
sk=$(q "$kat") sb=$(q "$bin") sw=$(q "$w")

# --- measurements --------------------------------------------------------
erg="$w/ergebnisse"
rm -rf "$erg"
mkdir -p "$erg"
# The load, and the share of time in which some task waited for a processor.
last() { echo "$(cut -d' ' -f1-3 /proc/loadavg), CPU-Druck $(awk '/^some/ { sub("avg60=", "", $3); print $3 " %" }' /proc/pressure/cpu 2>/dev/null)"; }
last_vorher=$(last)

# gewaehlt <case>: whether the run measures it.
gewaehlt() { [ -z "$nur" ] || [ "$nur" = "$1" ]; }
# messen <name> <hyperfine options...>: the first command is ours, the
# second the peer.
messen() {
  local name=$1; shift
  gewaehlt "$name" || return 0
  hyperfine --shell bash --style basic --runs "$runden" --warmup 1 --export-json "$erg/$name.json" \
    --export-csv "$erg/$name.csv" "$@"
}
# spalte <name> <row 1..n> <columns...>: their sum in seconds.
spalte() {
  local name=$1 r=$2; shift 2
  awk -F, -v r="$r" -v spalten="$*" '
    NR == 1 { n = split(spalten, w, " "); for (i = 1; i <= NF; i++) for (j = 1; j <= n; j++) if ($i == w[j]) s[i] = 1 }
    NR == r + 1 { for (i in s) t += $i; printf "%.3f", t }' "$erg/$name.csv"
}
# The shortest round; the processor time (user + system, mean of the rounds).
bestes() { spalte "$1" "$2" min; }
cpu() { spalte "$1" "$2" user system; }

messen aufnahme-md5 --prepare "rm -f $sw/Kat/Aufnahme.sqlite" \
  -n "Aufnahme mit MD5" "$sk aufnehmen $sw/Kat/Aufnahme.sqlite $sw/Baum mithash" \
  -n "xargs -0 md5sum" "find $sw/Baum -type f -print0 | xargs -0 md5sum >/dev/null"
messen aufnahme --prepare "rm -f $sw/Kat/Aufnahme.sqlite" \
  -n "Aufnahme ohne Hash" "$sk aufnehmen $sw/Kat/Aufnahme.sqlite $sw/Baum" \
  -n "find -printf" "find $sw/Baum -type f -printf '%s %T@ %p\n' >/dev/null"
# Re-intake replaces the folder's rows with as many: every round starts alike.
messen neuaufnahme \
  -n "Neuaufnahme im grossen Katalog" "$sk aufnehmen $sw/Kat/Gross.sqlite $(q "$ordner")" \
  -n "im Katalog nur dieses Ordners" "$sk aufnehmen $sw/Kat/Klein.sqlite $(q "$ordner")"
messen speichern --prepare "rm -f $sw/Kat/zip.zip" \
  -n "Speichern .shzip" "$sk speichern $sw/Kat/Gross.sqlite $sw/Kat/Gross.shzip" \
  -n "zip" "zip -q -j $sw/Kat/zip.zip $sw/Kat/Gross.sqlite"
messen laden --prepare "rm -rf $sw/Kat/Laden.sqlite $sw/Kat/entpackt" \
  -n "Laden .shzip" "$sk laden $sw/Kat/Laden.sqlite $sw/Kat/Gross.shzip" \
  -n "unzip + Indizes" "unzip -q $sw/Kat/Gross.shzip -d $sw/Kat/entpackt && sqlite3 $sw/Kat/entpackt/Database.sqlite $(q "$indizes")"
# Each round starts from the seed catalog and an empty destination, its
# deletion on disk and the source read once more.
messen sicherung \
  --prepare "rm -rf $sw/Neu && cp $sw/Kat/Saat.sqlite $sw/Kat/Sicherung/Database.sqlite && sync && find $sw/Baum -type f -exec cat {} + >/dev/null" \
  -n "Erste Sicherung mit Katalog" "SICHERHOF_HOME=$sw/Mit XDG_RUNTIME_DIR=$sw/Mit/.laufzeit $sb $sw/baum-neu.dsd /B" \
  -n "ohne Katalog" "SICHERHOF_HOME=$sw/Ohne XDG_RUNTIME_DIR=$sw/Ohne/.laufzeit $sb $sw/baum-neu.dsd /B"
# One more pass with the catalog, to see that the hooks did their work.
if gewaehlt sicherung; then
  rm -rf "$w/Neu"
  cp "$w/Kat/Saat.sqlite" "$w/Kat/Sicherung/Database.sqlite"
  SICHERHOF_HOME=$w/Mit XDG_RUNTIME_DIR=$w/Mit/.laufzeit "$bin" "$w/baum-neu.dsd" /B >/dev/null
  katalogzeilen=$(sqlite3 "$w/Kat/Sicherung/Database.sqlite" "SELECT count(*) FROM Files")
  rm -rf "$w/Neu"
fi

# Highest RSS of an intake with MD5, for the tree and a tenth of it.
spitze() { # <folder>
  local max=0 kib
  for ((r = 0; r < 3; r++)); do
    rm -f "$w/Kat/Aufnahme.sqlite"
    kib=$(/usr/bin/time -f %M "$kat" aufnehmen "$w/Kat/Aufnahme.sqlite" "$1" mithash 2>&1 >/dev/null | tail -n 1)
    ((kib > max)) && max=$kib
  done
  echo "$max"
}
if gewaehlt speicher; then
  kib_teil=$(spitze "$w/Teil")
  kib_baum=$(spitze "$w/Baum")
fi
last_nachher=$(last)

# --- table ---------------------------------------------------------------
erfuellt() { awk "BEGIN { exit !($1) }" && echo ok || echo FAILED; }
quot() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
zeile() { # <measurement> <label> <target text> <limit in s as awk term of the peer's v>
  local s v grenze
  gewaehlt "$1" || return 0
  s=$(bestes "$1" 1) v=$(bestes "$1" 2)
  grenze=$(awk -v v="$v" "BEGIN { printf \"%.3f\", $4 }")
  echo "| $2 | $s | $v | $(quot "$s" "$v") | $3 = $grenze | $(erfuellt "$s <= $grenze") |" \
    "$(cpu "$1" 1) | $(cpu "$1" 2) | $(quot "$(cpu "$1" 1)" "$(cpu "$1" 2)") |"
}

tabelle="$w/ergebnis.md"
{
  echo "Gemessen mit \`$aufruf\` am $(date +%Y-%m-%d), $(nproc) Kerne, beste von $runden Runden in Sekunden;" \
    "Last (1, 5, 15 min) vorher $last_vorher, nachher $last_nachher." \
    "CPU: Prozessorzeit (user + system) im Mittel der Runden, unabhängig davon, wie lange ein Prozess auf einen freien Kern wartet."
  echo "Bäume: $dateien Dateien zu 1 KiB, 100 je Ordner; Katalog mit $zeilen Zeilen."
  echo
  echo "| Messung | Sicherhof | Vergleich | Verhältnis | Ziel | Ergebnis | CPU Sicherhof | CPU Vergleich | CPU-Verhältnis |"
  echo "|---|---:|---:|---:|---|---|---:|---:|---:|"
  zeile aufnahme-md5 "Aufnahme mit MD5 / \`xargs -0 md5sum\`" \
    "≤ 1,1 × Vergleich + 30 µs je Datei" '1.1 * v + 0.000030 * '"$dateien"
  zeile aufnahme "Aufnahme ohne Hash / \`find -printf\`" \
    "≤ Vergleich + 25 µs je Datei" 'v + 0.000025 * '"$dateien"
  zeile neuaufnahme "Neuaufnahme eines Ordners (100 Dateien) im Katalog mit $zeilen Zeilen / im Katalog nur dieses Ordners" \
    "Verwerfen der alten Zeilen ≤ 0,2 s: ≤ Vergleich + 0,2 s" 'v + 0.2'
  zeile speichern "Speichern .shzip / \`zip\`" "≤ 1,3 × Vergleich" '1.3 * v'
  zeile laden "Laden .shzip / \`unzip\` + Indizes (\`sqlite3\`)" "≤ 1,3 × Vergleich" '1.3 * v'
  zeile sicherung "Erste Sicherung auf katalogisierten Datenträger / ohne Katalog" "≤ 1,1 × Vergleich" '1.1 * v'
  echo
  if gewaehlt speicher; then
    echo "Speicher der Aufnahme mit MD5 (höchste RSS): $kib_baum KiB für $dateien Dateien, $kib_teil KiB für $teil Dateien;" \
      "flach (höchstens 10 % mehr für die zehnfache Zahl): $(erfuellt "$kib_baum <= 1.1 * $kib_teil")."
  fi
  if gewaehlt sicherung; then
    echo "Katalogzeilen nach der ersten Sicherung: $katalogzeilen (1000 vorher, $dateien Dateien kopiert)."
  fi
} >"$tabelle"
echo
cat "$tabelle"
