# Sourced by the scripts that build Sicherhof: the Debian packages the build
# needs, and one function that installs whatever of them is missing.
#   source scripts/pakete.sh; pakete_installieren [further packages ...]

sicherhof_pakete=(g++ cmake ninja-build pkg-config ccache python3 qt6-base-dev
                  qt6-multimedia-dev qt6-translations-l10n libsqlite3-dev libzip-dev libssl-dev
                  libgl-dev xdg-utils)

pakete_installieren() {
  local missing=() p sudo=""
  for p in "${sicherhof_pakete[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installiere: ${missing[*]}"
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
