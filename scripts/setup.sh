#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Quillane need.
# Packages already present are skipped; apt-get update runs once, only when something is missing.
set -euo pipefail
packages=(
  g++ cmake make pkg-config ccache
  qt6-base-dev libgl-dev qt6-translations-l10n
  libsqlcipher-dev sqlcipher
  libshp-dev mdbtools-dev
  libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfontconfig-dev fonts-noto-cjk fonts-arphic-ukai fonts-arphic-uming
  poppler-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
