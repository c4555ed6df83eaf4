#!/usr/bin/env bash
# Runs kov_calc_bench through a Firebird server on loopback, by hand (as root, on a machine where no other
# Firebird server runs): creates the SRP accounts ADM_KOV and USR_KOV with fresh passwords in the security
# database (opened in-process while the server is stopped), starts the server with its init script, runs
# the benchmark on a new database in a folder the server can write, then stops the server it started.
#
#   bench/server-bench.sh BUILD_DIR [kov_calc_bench options, e.g. --runs 3 --no-reference]
set -euo pipefail
build=${1:?usage: server-bench.sh BUILD_DIR [options]}
shift

secdb=/var/lib/firebird/3.0/system/security3.fdb
port=3050
if (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
  echo "A server already listens on port $port: stop it first." >&2
  exit 1
fi

work=$(mktemp -d /tmp/kov-bench-XXXXXX)
mkdir -p "$work/db" "$work/connection"
chmod 755 "$work"
chmod 700 "$work/connection"
chown firebird:firebird "$work/db"
chmod 770 "$work/db"
trap '/etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

password() { head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20; }
adm_password=$(password)
usr_password=$(password)
isql-fb -q -user SYSDBA "$secdb" <<SQL
create or alter user ADM_KOV password '$adm_password' using plugin Srp;
create or alter user USR_KOV password '$usr_password' using plugin Srp;
grant create database to user ADM_KOV;
commit;
SQL

umask 077
cat > "$work/connection/FDConnectionDefs.ini" <<INI
[ConnectionDefKov]
DriverID=FB
Server=127.0.0.1
Port=$port
Database=unused.fdb
CharacterSet=UTF8
Password_ADM_KOV=$adm_password
Password_USR_KOV=$usr_password
INI

/etc/init.d/firebird3.0 start
for _ in $(seq 1 50); do
  (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
  sleep 0.2
done

"$build/kov_calc_bench" --db "127.0.0.1/$port:$work/db/bench.fdb" --connection "$work/connection" "$@"
