#!/usr/bin/env bash
# Runs the database tests once more through a Firebird server on loopback, with the real accounts
# ADM_KOV and USR_KOV (SRP, passwords generated here) and the passwords taken from a connection file.
# Expects scripts/test.sh to have built the tests. Used by CI; safe to run by hand as root.
set -euo pipefail
cd "$(dirname "$0")/.."
KOV_WITH_SERVER=1 bash scripts/install-deps.sh
source scripts/firebird-server.sh

work=$(mktemp -d /tmp/kov-server-XXXXXX)
trap 'kov_server_stop; rm -rf "$work"' EXIT
kov_server_start "$work"

echo "Database tests through the Firebird server on 127.0.0.1:$KOV_SERVER_PORT"
KOV_TEST_CONNECTION_DIR="$work/connection" KOV_TEST_SERVER_DIR="$work/databases" \
  ctest --test-dir build -L db --output-on-failure --parallel 2
