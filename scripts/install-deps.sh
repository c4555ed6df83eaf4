#!/usr/bin/env bash
# Installs what KOV needs to build, run and test on Debian 12, and to take the manual's pictures
# (scripts/manual-screenshots.sh: Xvfb, xdotool, ImageMagick). Safe to run again: when everything is
# there it asks dpkg once and ends, without apt or sudo.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libgl1-mesa-dev
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  libsodium-dev libxlsxwriter-dev libzip-dev libfreexl-dev libsimpleini-dev
  qt6-translations-l10n clang-format qt6-charts-dev libqt6opengl6-dev
  xvfb xdotool imagemagick poppler-utils fonts-dejavu-core fonts-crosextra-carlito
)

# One question to dpkg for all of them; a package it does not know is missing.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<< "$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
