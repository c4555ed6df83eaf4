#!/usr/bin/env bash
# Installs what KOV needs to build, run and test on Debian 12. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libgl1-mesa-dev
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  libsodium-dev libxlsxwriter-dev libzip-dev libfreexl-dev libsimpleini-dev
  qt6-translations-l10n clang-format qt6-charts-dev libqt6opengl6-dev
  xvfb poppler-utils fonts-dejavu-core fonts-crosextra-carlito
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
