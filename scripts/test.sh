#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine, builds KOV and runs all tests (embedded database).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel 2 "$@"
