#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed
# program there as a timer would: in batch mode on a small control file,
# with a home of its own. The first start makes the program folder in the
# user's data folder, with the demo data, and backs that data up.
#   installation.sh <cmake> <build folder>
set -euo pipefail
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fehler() { echo "FEHLER: $*" >&2; exit 1; }

prefix=$tmp/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

for datei in bin/sicherhof bin/kennzeil \
    share/applications/sicherhof.desktop share/applications/kennzeil.desktop \
    share/icons/hicolor/scalable/apps/sicherhof.svg \
    share/icons/hicolor/48x48/apps/sicherhof.png \
    share/sicherhof/demo/Quelle/Liesmich.txt \
    share/sicherhof/beispiele/sicherhof-sicherung@.service \
    share/sicherhof/beispiele/sicherhof-sicherung@.timer \
    share/sicherhof/beispiele/crontab; do
  [ -e "$prefix/$datei" ] || fehler "nicht installiert: $datei"
done
for programm in sicherhof kennzeil; do
  grep -qxF "Exec=\"$prefix/bin/$programm\" %f" "$prefix/share/applications/$programm.desktop" ||
    fehler "$programm.desktop startet nicht $programm"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix"/share/applications/*.desktop
fi

heim=$tmp/heim
mkdir -p "$heim" "$tmp/laufzeit"
chmod 700 "$tmp/laufzeit"
ordner=$heim/.local/share/Sicherhof
printf 'T:\\heim\\.local\\share\\Sicherhof\\Quelle\\ > T:\\Sicherung\\\r\n' >"$tmp/Demo.dsd"
# Runs a command line as a timer or cron would, in the home made above.
starten() {
  (cd "$tmp" && env -u SICHERHOF_HOME -u DISPLAY -u WAYLAND_DISPLAY \
    HOME="$heim" XDG_DATA_HOME="$heim/.local/share" XDG_CONFIG_HOME="$heim/.config" \
    XDG_RUNTIME_DIR="$tmp/laufzeit" SICHERHOF_LAUFWERKE="T=$tmp" QT_QPA_PLATFORM=offscreen \
    timeout 120 bash -c "$1")
}
status=0
ausgabe=$(starten "\"$prefix/bin/sicherhof\" \"$tmp/Demo.dsd\" /B") || status=$?
[ "$status" -eq 0 ] || fehler "Exit-Status $status; Ausgabe: $ausgabe"

# The program folder is the user's, not the one beside the program.
[ -f "$ordner/Quelle/Liesmich.txt" ] || fehler "Programmordner ohne Demodaten: $ordner"
for dokument in Schnelleinstieg Einführung Anleitung Handbuch Bedingungen; do
  [ -s "$ordner/DocFolder/Sicherhof-$dokument.pdf" ] || fehler "Dokument fehlt: $dokument"
done
[ -x "$ordner/Herunterfahren.bat" ] || fehler "Herunterfahren.bat fehlt oder ist nicht ausführbar"
ls "$ordner"/IniFolder/Sicherhof_*.ini >/dev/null || fehler "keine Einstellungen in $ordner"
[ ! -e "$prefix/bin/LogFolder" ] || fehler "Logs neben dem Programm"
diff -r "$prefix/share/sicherhof/demo/Quelle" "$tmp/Sicherung" || fehler "Sicherung unvollständig"
log=$(ls "$ordner"/LogFolder/*-Log-01.txt) || fehler "keine Logdatei in $ordner/LogFolder"
case "$ausgabe" in
  "Sicherhof: Jobs: 1 von 1 bearbeitet, 0 fehlgeschlagen; "*"; Logdatei: $log") ;;
  *) fehler "Zusammenfassung: $ausgabe" ;;
esac
echo "installiert und gestartet: $ausgabe"

# The examples for scheduled runs start the installed program as written:
# the service's instance names a control file of the DsdFolder.
beispiele=$prefix/share/sicherhof/beispiele
printf 'T:\\heim\\.local\\share\\Sicherhof\\Quelle\\ > T:\\Woche\\\r\n' >"$ordner/DsdFolder/Woche.dsd"
dienst=$(sed -n 's/^ExecStart=//p' "$beispiele/sicherhof-sicherung@.service")
starten "${dienst//%I/Woche}" >/dev/null || fehler "Dienst: Exit-Status $?"
diff -r "$prefix/share/sicherhof/demo/Quelle" "$tmp/Woche" || fehler "Dienst sicherte nicht"
rm -r "$tmp/Woche"
cron=$(grep -v '^#' "$beispiele/crontab" | cut -d' ' -f6-)
starten "$cron" >/dev/null || fehler "cron-Zeile: Exit-Status $?"
diff -r "$prefix/share/sicherhof/demo/Quelle" "$tmp/Woche" || fehler "cron-Zeile sicherte nicht"
if command -v systemd-analyze >/dev/null; then
  cp "$beispiele/sicherhof-sicherung@.service" "$tmp/sicherhof-sicherung@Woche.service"
  cp "$beispiele/sicherhof-sicherung@.timer" "$tmp/sicherhof-sicherung@Woche.timer"
  SYSTEMD_LOG_LEVEL=err systemd-analyze verify --man=no \
    "$tmp/sicherhof-sicherung@Woche.service" "$tmp/sicherhof-sicherung@Woche.timer" ||
    fehler "systemd-analyze verify"
fi
