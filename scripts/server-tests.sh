#!/usr/bin/env bash
# Runs the database tests once more through a Firebird server on loopback, with the real accounts ADM_KOV
# and USR_KOV (SRP, passwords generated here) and the passwords taken from a connection file. The server
# is a private instance started for this run (scripts/firebird-server.sh: its own port, configuration,
# security database and lock folder under a temporary folder) and stopped at its end; the machine's own
# Firebird server, if any, is left as it is. Expects scripts/test.sh to have built the tests. Used by CI.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/firebird-server.sh

work=$(mktemp -d /tmp/kov-server-XXXXXX)
trap 'kov_server_stop; rm -rf "$work"' EXIT
kov_server_start "$work"

echo "Database tests through a private Firebird server on 127.0.0.1:$KOV_SERVER_PORT"
KOV_TEST_CONNECTION_DIR="$work/connection" KOV_TEST_SERVER_DIR="$work/databases" \
  ctest --test-dir build -L db --output-on-failure --parallel 2 "$@"
