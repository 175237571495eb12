#!/usr/bin/env bash
# Measures Sicherhof's batch passes against rsync and cp on the same trees in
# the same run and prints a Markdown table of medians and ratios.
#
#   bench/vergleich.sh [voll|klein|<folders> <files a folder> <1-MiB files>] [--runden N]
#
#   voll:  100,000 small files (1 KiB) in 1,000 folders; 2,000 files of 1 MiB
#   klein: 10,000 small files in 100 folders; 200 files of 1 MiB (a quick run)
#
# Installs rsync, hyperfine and time when missing (sudo when not root) and
# builds Sicherhof (Release) into build/ unless SICHERHOF_BIN names a binary.
# Trees, control files, the program folder and the raw hyperfine results
# (JSON, CSV) live in build/vergleich/ (or $VERGLEICH_ORDNER); the table is
# also written there as ergebnis.md.
#
# Everything runs with a warm page cache: the figures compare the work of the
# programs, not the disk.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

ordner=100 jeordner=100 gross=200
runden=5
aufruf="bench/vergleich.sh $*"
while (($#)); do
  case "$1" in
    voll) ordner=1000 jeordner=100 gross=2000; shift ;;
    klein) ordner=100 jeordner=100 gross=200; shift ;;
    --runden) runden=$2; shift 2 ;;
    [0-9]*)
      (($# >= 3)) || { echo "Aufruf: $0 [voll|klein|<Ordner> <Dateien je Ordner> <1-MiB-Dateien>] [--runden N]" >&2; exit 2; }
      ordner=$1 jeordner=$2 gross=$3; shift 3 ;;
    *) echo "Aufruf: $0 [voll|klein|<Ordner> <Dateien je Ordner> <1-MiB-Dateien>] [--runden N]" >&2; exit 2 ;;
  esac
done
kleine=$((ordner * jeordner))

# --- tools ---------------------------------------------------------------
# The build's packages and the peers and timers the comparison needs.
source "$top/scripts/pakete.sh"
pakete_installieren rsync hyperfine time

# --- program -------------------------------------------------------------
source "$top/bench/gemeinsam.sh"
programm_bereitstellen
# The heap planning holds for a first backup comes from the planning
# benchmark, in its own build folder.
bench_bauen bench_planung

# --- trees ---------------------------------------------------------------
# The work folder is drive S: and the program folder at once, as in the
# quick start: the program folder must lie on a drive.
w=${VERGLEICH_ORDNER:-$build/vergleich}
mkdir -p "$w"
w=$(cd "$w" && pwd)
marke="$ordner x $jeordner / $gross"
if [ "$(cat "$w/.baeume" 2>/dev/null)" != "$marke" ]; then
  echo "Erzeuge Bäume in $w: $kleine kleine Dateien in $ordner Ordnern, $gross Dateien zu 1 MiB ..."
  rm -rf "$w/Klein" "$w/Gross" "$w/ZielKlein" "$w/ZielGross" "$w/Neu" "$w/.baeume"
  for ((o = 0; o < ordner; o++)); do
    d="$w/Klein/O$((o / 100))/U$o"
    mkdir -p "$d"
    head -c $((jeordner * 1024)) /dev/urandom | split -b 1024 -a 4 -d - "$d/d"
  done
  for ((o = 0; o * 100 < gross; o++)); do
    n=$((gross - o * 100)); ((n > 100)) && n=100
    d="$w/Gross/G$o"
    mkdir -p "$d"
    head -c $((n * 1048576)) /dev/urandom | split -b 1048576 -a 4 -d - "$d/g"
  done
  echo "$marke" >"$w/.baeume"
fi

mkdir -p "$w/IniFolder" "$w/.laufzeit"
chmod 700 "$w/.laufzeit"
nutzer=$(id -un)
# Without a settings file the program ignores its command line.
printf 'Wartezeit=0\r\n' >"$w/IniFolder/Sicherhof_$nutzer.ini"
printf 'S:\\Klein\\ > S:\\ZielKlein\\\r\n' >"$w/klein.dsd"
printf 'S:\\Gross\\ > S:\\ZielGross\\\r\n' >"$w/gross.dsd"
printf 'S:\\Klein\\ > S:\\Neu\\\r\n' >"$w/klein-neu.dsd"
printf 'S:\\Gross\\ > S:\\Neu\\\r\n' >"$w/gross-neu.dsd"
# Only switches a mode: what is left is the program's own start and end.
printf 'standardsicherung\r\n' >"$w/start.dsd"

export SICHERHOF_HOME="$w" SICHERHOF_LAUFWERKE="S=$w|VERGLEICH" USERNAME="$nutzer" \
  XDG_RUNTIME_DIR="$w/.laufzeit" QT_QPA_PLATFORM=offscreen
sh_bin=$(printf '%q' "$bin")
sh_w=$(printf '%q' "$w")

echo "Erste Sicherung der Ziele für die Durchgänge ohne Arbeit ..."
for baum in klein gross; do
  "$bin" "$w/$baum.dsd" /B >/dev/null 2>&1 || { echo "Durchgang $baum.dsd: Exit-Status $?" >&2; exit 1; }
done

# --- measurements --------------------------------------------------------
erg="$w/ergebnisse"
rm -rf "$erg"
mkdir -p "$erg"

# messen <name> <hyperfine options...> -- <commands...>
messen() {
  local name=$1; shift
  hyperfine --style basic --runs "$runden" --export-json "$erg/$name.json" \
    --export-csv "$erg/$name.csv" "$@"
}

median() { # <name> <row 1..n>
  awk -F, -v r="$2" 'NR == r + 1 { printf "%.3f", $4 }' "$erg/$1.csv"
}

messen start --warmup 1 -n sicherhof "$sh_bin $sh_w/start.dsd /B"
pause=$(awk -F, 'NR == 2 { printf "%.3f", $4 }' "$erg/start.csv")
for baum in klein gross; do
  Baum=${baum^}
  # The warm-up round brings the folder times in line for rsync, so the
  # measured rounds have nothing to do for either program.
  messen "ohne-$baum" --warmup 1 \
    -n sicherhof "$sh_bin $sh_w/$baum.dsd /B" \
    -n "rsync -a" "rsync -a $sh_w/$Baum/ $sh_w/Ziel$Baum/"
  # Each round starts from an empty destination, its deletion on disk and
  # the source read once more: this machine drops idle page cache, and a
  # round that reads its source from disk measures the disk.
  # "cp -a nach Pause" waits as long as Sicherhof's start before it copies:
  # a virtual machine may hand idle memory back to its host within that
  # time, and then every writer pays for getting it back, cp too.
  messen "erst-$baum" --warmup 1 \
    --prepare "rm -rf $sh_w/Neu && sync && find $sh_w/$Baum -type f -exec cat {} + >/dev/null" \
    -n sicherhof "$sh_bin $sh_w/$baum-neu.dsd /B" \
    -n "cp -a" "cp -a $sh_w/$Baum $sh_w/Neu" \
    -n "rsync -a" "rsync -a $sh_w/$Baum/ $sh_w/Neu/" \
    -n "cp -a nach Pause" "sleep $pause && cp -a $sh_w/$Baum $sh_w/Neu"
done
rm -rf "$w/Neu"

# Peak memory: the no-change pass over the small files minus the start alone,
# so what is left is what planning holds for its files.
spitze() { # <control file>
  local max=0 kib
  for ((r = 0; r < 3; r++)); do
    kib=$(/usr/bin/time -f %M "$bin" "$1" /B 2>&1 >/dev/null | tail -n 1)
    ((kib > max)) && max=$kib
  done
  echo "$max"
}
kib_start=$(spitze "$w/start.dsd")
kib_pass=$(spitze "$w/klein.dsd")
bytes_je_datei=$(((kib_pass - kib_start) * 1024 / kleine))
# The same for a first backup, where every file becomes an order.
rm -rf "$w/Neu"
kib_erst=$(/usr/bin/time -f %M "$bin" "$w/klein-neu.dsd" /B 2>&1 >/dev/null | tail -n 1)
rm -rf "$w/Neu"
bytes_erst=$(((kib_erst - kib_start) * 1024 / kleine))
# Heap held when planning a first backup of as many files is done.
heap_erst=$(QT_QPA_PLATFORM=offscreen "$bench_build/bench/bench_planung" "$kleine" |
  awk '/^Erste Sicherung/ { b = $(NF - 1) } END { print b }')

# --- table ---------------------------------------------------------------
start=$(median start 1)
quot() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
netto() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

tabelle="$w/ergebnis.md"
{
  echo "Gemessen mit \`$aufruf\` am $(date +%Y-%m-%d), $(nproc) Kerne, $runden Runden je Messung, Mediane in Sekunden."
  echo "Bäume: $kleine kleine Dateien (1 KiB) in $ordner Ordnern; $gross Dateien zu 1 MiB."
  echo
  echo "| Messung | Sicherhof | − Startkosten | cp -a | rsync -a | Sicherhof/cp | (Sicherhof − Start)/cp | Sicherhof/rsync | (Sicherhof − Start)/rsync | cp -a nach Pause − Pause | (Sicherhof − Start)/(cp nach Pause − Pause) |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  echo "| Startkosten (nur Umschaltzeile) | $start | | | | | | | | | |"
  ziel_ohne=ja ziel_erst=ja
  for baum in klein gross; do
    if [ $baum = klein ]; then was="$kleine kleine Dateien"; else was="$gross × 1 MiB"; fi
    s=$(median "ohne-$baum" 1) r=$(median "ohne-$baum" 2) n=$(netto "$s" "$start")
    echo "| Nichts zu tun, $was | $s | $n | | $r | | | $(quot "$s" "$r") | $(quot "$n" "$r") | | |"
    awk -v n="$n" -v r="$r" 'BEGIN { exit !(n > r) }' && ziel_ohne=nein
    s=$(median "erst-$baum" 1) c=$(median "erst-$baum" 2) r=$(median "erst-$baum" 3) n=$(netto "$s" "$start")
    p=$(netto "$(median "erst-$baum" 4)" "$pause")
    echo "| Erste Sicherung, $was | $s | $n | $c | $r | $(quot "$s" "$c") | $(quot "$n" "$c") | $(quot "$s" "$r") | $(quot "$n" "$r") | $p | $(quot "$n" "$p") |"
    # Judged without the start cost, as the pass with nothing to do (the
    # start timer's fixed wait is reported on its own line), against cp
    # after the same wait.
    awk -v n="$n" -v c="$p" 'BEGIN { exit !(n > 1.5 * c) }' && ziel_erst=nein
  done
  echo
  echo "Spitzenspeicher der Planung: $bytes_je_datei Bytes je Datei (höchste RSS des Durchgangs ohne Arbeit über $kleine Dateien, $kib_pass KiB, weniger die des Starts allein, $kib_start KiB);" \
    "bei der ersten Sicherung derselben Dateien hält die Planung $heap_erst Bytes je Datei im Heap" \
    "(bench_planung), der ganze Lauf mit Ausführung und Fenster erreicht $bytes_erst Bytes je Datei ($kib_erst KiB)."
  echo
  ziel_speicher=ja
  ((bytes_je_datei < 300)) || ziel_speicher=nein
  ((heap_erst < 300)) || ziel_speicher="$ziel_speicher (ohne Arbeit), nein (erste Sicherung)"
  echo "Ziele erreicht: nichts zu tun ohne Startkosten nicht langsamer als rsync: $ziel_ohne;" \
    "erste Sicherung ohne Startkosten höchstens 1,5 × cp -a nach gleicher Pause: $ziel_erst; Planung unter 300 Bytes je Datei: $ziel_speicher."
} >"$tabelle"
echo
cat "$tabelle"
