#!/usr/bin/env bash
# Times the console window over a large generated catalog beside the sqlite3
# shell on the same file and prints a Markdown table: the best of N rounds of
# each side, their ratio, the target and whether it is met.
#
#   bench/konsole.sh [klein|voll|<catalog rows>] [--runden N]
#
#   voll:  a catalog of 1,000,000 rows (the default)
#   klein: 100,000 rows, a check of about a minute
#
# Each case is one run of bench_konsole (built with -DSICHERHOF_BENCH=ON in
# build-bench/, or SICHERHOF_BENCH_BUILD), which opens the console on the
# offscreen platform and times only the case itself, until the grid has
# painted its rows again; the shell's figure is its whole run (hyperfine),
# output to /dev/null. The cases and their peers:
#   opening the console      count(*) and the first 200 rows
#   Ctrl+End to the last row the last 200 rows by LIMIT/OFFSET
#   search for a name text   the same statement with the built-in LIKE
#   global search            the same statement with the built-in LIKE
#   main list by Name        the same ORDER BY (on the index Files_Name)
#   Ctrl+A, every row walked every row of Files printed
#   every pop-up menu opened the row ids of Files read, which is what
#                            counting them to enable an entry would cost
# The heap the console holds after opening and after the walk is given in
# bytes a row of the catalog.
#
# Installs hyperfine and sqlite3 when missing (sudo when not root). The
# catalog is made once by bench_katalog (as bench/katalog.sh makes its big
# one) in build/konsole/ (or $KONSOLE_ORDNER); the raw results and the table
# (ergebnis.md) are written there. Warm page cache throughout.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

zeilen=1000000
runden=5
aufruf="bench/konsole.sh $*"
verwendung="Aufruf: $0 [klein|voll|<Katalogzeilen>] [--runden N]"
while (($#)); do
  case "$1" in
    voll) zeilen=1000000; shift ;;
    klein) zeilen=100000; shift ;;
    --runden) runden=$2; shift 2 ;;
    [0-9]*) zeilen=$1; shift ;;
    *) echo "$verwendung" >&2; exit 2 ;;
  esac
done
((zeilen >= 1000)) || { echo "Mindestens 1000 Zeilen." >&2; exit 2; }

# --- tools and programs --------------------------------------------------
source "$top/scripts/pakete.sh"
pakete_installieren hyperfine sqlite3
source "$top/bench/gemeinsam.sh"
bench_bauen bench_katalog
bench_bauen bench_konsole
kat="$bench_build/bench/bench_katalog"
kon="$bench_build/bench/bench_konsole"

# --- catalog -------------------------------------------------------------
w=${KONSOLE_ORDNER:-$top/build/konsole}
mkdir -p "$w"
w=$(cd "$w" && pwd)
mkdir -p "$w/.laufzeit"
chmod 700 "$w/.laufzeit"
export SICHERHOF_LAUFWERKE="S=$w|KATALOG" USERNAME="$(id -un)" QT_QPA_PLATFORM=offscreen \
  XDG_RUNTIME_DIR="$w/.laufzeit"
datei="$w/Gross.sqlite"
if [ "$(cat "$w/.stand" 2>/dev/null)" != "$zeilen" ]; then
  echo "Erzeuge in $w einen Katalog mit $zeilen Zeilen ..."
  rm -f "$w/.stand" "$datei"
  "$kat" erzeugen "$datei" "$zeilen" KATALOG
  echo "$zeilen" >"$w/.stand"
fi

# What is searched: a name that every hundredth row has, a folder of 100 rows
# (the catalog has one folder a hundred rows: U0 up to U<rows/100 - 1>).
name=d0042
global=u$((zeilen / 100 * 4242 / 10000))

# --- measurements --------------------------------------------------------
erg="$w/ergebnisse"
rm -rf "$erg"
mkdir -p "$erg"
last() { echo "$(cut -d' ' -f1-3 /proc/loadavg), CPU-Druck $(awk '/^some/ { sub("avg60=", "", $3); print $3 " %" }' /proc/pressure/cpu 2>/dev/null)"; }
last_vorher=$(last)

# unser <name> <case> [text]: runs the driver once to warm up and then N
# times; keeps its lines and the shortest time in seconds.
unser() {
  local name=$1 ms best=""; shift
  "$kon" "$1" "$datei" "${@:2}" >/dev/null 2>>"$erg/$name.err"
  for ((r = 0; r < runden; r++)); do
    "$kon" "$1" "$datei" "${@:2}" >>"$erg/$name.txt" 2>>"$erg/$name.err"
  done
  while read -r ms; do
    if [ -z "$best" ] || ((ms < best)); then best=$ms; fi
  done < <(sed -n 's/^[a-z]*: \([0-9]*\) ms.*/\1/p' "$erg/$name.txt")
  awk -v m="$best" 'BEGIN { printf "%.3f", m / 1000 }' >"$erg/$name.s"
}
# peer <name> <statement>: the shell on the same file, the shortest round.
peer() {
  hyperfine --shell bash --style basic --runs "$runden" --warmup 1 --export-csv "$erg/$1.csv" \
    -n "sqlite3" "sqlite3 $(printf '%q' "$datei") $(printf '%q' "$2") >/dev/null" >/dev/null
  awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "min") s = i } NR == 2 { printf "%.3f", $s }' \
    "$erg/$1.csv" >"$erg/$1.peer"
}
messen() { # <name> <statement of the shell> <case> [text]
  local name=$1 sql=$2; shift 2
  echo "Messe $name ..."
  unser "$name" "$@"
  peer "$name" "$sql"
}

messen oeffnen "SELECT count(*) FROM Files; SELECT * FROM Files LIMIT 200" oeffnen
messen letzte "SELECT * FROM Files LIMIT 200 OFFSET $((zeilen - 200))" letzte
messen suche "$("$kon" anweisung suche "$name")" suche "$name"
messen global "$("$kon" anweisung global "$global")" global "$global"
messen sortiert "$("$kon" anweisung sortiert)" sortiert
messen auswahl "SELECT * FROM Files" auswahl
messen menues "SELECT RowID FROM Files" menues
last_nachher=$(last)

# --- table ---------------------------------------------------------------
erfuellt() { awk "BEGIN { exit !($1) }" && echo ok || echo FAILED; }
quot() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }
zeile() { # <measurement> <label> <target text> <limit in s as awk term of the peer's v>
  local s v grenze
  s=$(cat "$erg/$1.s") v=$(cat "$erg/$1.peer")
  grenze=$(awk -v v="$v" "BEGIN { printf \"%.3f\", $4 }")
  echo "| $2 | $s | $v | $(quot "$s" "$v") | $3 = $grenze | $(erfuellt "$s <= $grenze") |"
}
# The heap figure of a case's last run.
jezeile() { sed -n 's/.* \([0-9.]*\) Bytes je Zeile.*/\1/p' "$erg/$1.txt" | tail -n 1; }

tabelle="$w/ergebnis.md"
{
  echo "Gemessen mit \`$aufruf\` am $(date +%Y-%m-%d), $(nproc) Kerne, beste von $runden Runden in Sekunden;" \
    "Last (1, 5, 15 min) vorher $last_vorher, nachher $last_nachher."
  echo "Katalog mit $zeilen Zeilen; Sicherhof: die Zeit des Falls in \`bench_konsole\` bis die Tafel gezeichnet ist," \
    "sqlite3: der ganze Lauf der Shell, Ausgabe nach /dev/null."
  echo
  echo "| Messung | Sicherhof | sqlite3 | Verhältnis | Ziel | Ergebnis |"
  echo "|---|---:|---:|---:|---|---|"
  zeile oeffnen "Konsole öffnen, erste Zeilen gezeichnet / \`count(*)\` und 200 Zeilen" "≤ 1 s" '1'
  zeile letzte "Strg+Ende zur letzten Zeile / die letzten 200 Zeilen" "≤ 0,3 s" '0.3'
  zeile suche "Standardsuche nach \"$name\" im Namen / dieselbe Anweisung mit LIKE der Shell" \
    "≤ 0,5 s und ≤ 1,5 × Vergleich" '(1.5 * v < 0.5 ? 1.5 * v : 0.5)'
  zeile global "Globalsuche nach \"$global\" (drei Spalten) / dieselbe Anweisung" "≤ 1,5 s" '1.5'
  zeile sortiert "Hauptliste nach Namen, Datum, Größe / dasselbe ORDER BY" "≤ 1,5 × Vergleich" '1.5 * v'
  zeile auswahl "Strg+A und alle Zeilen durchlaufen / alle Zeilen ausgeben" "≤ 1 s" '1'
  zeile menues "Jedes Menü öffnen, das langsamste / die Zeilennummern von Files lesen" "≤ 0,05 s" '0.05'
  echo
  echo "Heap der Konsole nach dem Öffnen: $(jezeile oeffnen) Bytes je Zeile (Ziel ≤ 64: $(erfuellt "$(jezeile oeffnen) <= 64"));" \
    "nach Strg+A und dem Durchlauf: $(jezeile auswahl) Bytes je Zeile."
  echo "Funde: $(sed -n 's/.* \([0-9]*\) Funde.*/\1/p' "$erg/suche.txt" | tail -n 1) (Standardsuche)," \
    "$(sed -n 's/.* \([0-9]*\) Funde.*/\1/p' "$erg/global.txt" | tail -n 1) (Globalsuche);" \
    "Menüs einzeln (ms, Suche Aufnahme Löschen Speichern Ausgabe Spalten Tools Zwischenablage):$(sed -n 's/.*je Menü//p' "$erg/menues.txt" | tail -n 1)."
} >"$tabelle"
echo
cat "$tabelle"
