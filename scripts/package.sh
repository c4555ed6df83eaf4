#!/usr/bin/env bash
# Builds the Debian package build/kov_<version>_amd64.deb (kov and kovctl in /usr/bin, the desktop entry,
# the manual page, the README and licence texts, the demo's workbooks). Arguments go to the build's cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@"
cd build
cpack -G DEB --config CPackConfig.cmake >/dev/null
ls kov_*_amd64.deb
