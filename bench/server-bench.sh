#!/usr/bin/env bash
# Runs a benchmark (kov_calc_bench unless another is named) through a Firebird server on loopback, by hand
# (as root, on a machine where no other Firebird server runs): fresh SRP accounts, the server started with
# its init script, the benchmark on a new database in a folder the server can write, then the server
# stopped again.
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

if (exec 3<>/dev/tcp/127.0.0.1/$KOV_SERVER_PORT) 2>/dev/null; then
  echo "A server already listens on port $KOV_SERVER_PORT: stop it first." >&2
  exit 1
fi
work=$(mktemp -d /tmp/kov-bench-XXXXXX)
trap 'kov_server_stop; rm -rf "$work"' EXIT
kov_server_start "$work"

"$build/$bench" --db "127.0.0.1/$KOV_SERVER_PORT:$work/databases/bench.fdb" \
  --connection "$work/connection" "$@"
