#!/usr/bin/env bash
# Runs a benchmark (kov_calc_bench unless another is named) through a Firebird server on loopback: a
# private server instance started for this run (scripts/firebird-server.sh: its own port, configuration,
# security database with fresh SRP accounts, and lock folder under a temporary folder), the benchmark on a
# new database in that folder, then that server stopped again. The machine's own Firebird server, if any,
# is left as it is.
#
#   bench/server-bench.sh BUILD_DIR [kov_calc_bench options, e.g. --runs 3 --no-reference]
#   bench/server-bench.sh BUILD_DIR kov_payroll_import_bench [its options]
set -euo pipefail
build=$(realpath "${1:?usage: server-bench.sh BUILD_DIR [options]}")
shift
bench=kov_calc_bench
if [ $# -gt 0 ] && [[ $1 == kov_*_bench ]]; then
  bench=$1
  shift
fi
cd "$(dirname "$0")/.."
source scripts/firebird-server.sh

work=$(mktemp -d /tmp/kov-bench-XXXXXX)
trap 'kov_server_stop; rm -rf "$work"' EXIT
kov_server_start "$work"

"$build/$bench" --db "127.0.0.1/$KOV_SERVER_PORT:$work/databases/bench.fdb" \
  --connection "$work/connection" "$@"
