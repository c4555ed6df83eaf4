#!/usr/bin/env bash
# Runs the database tests once more through a Firebird server on loopback, with the real accounts
# ADM_KOV and USR_KOV (SRP, passwords generated here) and the passwords taken from a connection file.
# Expects scripts/test.sh to have built the tests. Used by CI; safe to run by hand as root.
set -euo pipefail
cd "$(dirname "$0")/.."
KOV_WITH_SERVER=1 bash scripts/install-deps.sh

secdb=/var/lib/firebird/3.0/system/security3.fdb
port=3050
work=$(mktemp -d /tmp/kov-server-XXXXXX)
dbdir="$work/databases"
mkdir -p "$dbdir" "$work/connection"
chmod 755 "$work"                      # the server (user firebird) must reach its folder
chmod 700 "$work/connection"           # the connection file holds the passwords
chown firebird:firebird "$dbdir"
chmod 770 "$dbdir"

stop_server() {
  /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
  pkill -x fbguard 2>/dev/null || true
  pkill -x firebird 2>/dev/null || true
}
trap 'stop_server; rm -rf "$work"' EXIT

stop_server
sleep 1

password() { head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20; }
adm_password=$(password)
usr_password=$(password)

# With the server stopped, the security database is opened in-process to create the two accounts.
isql-fb -q -user SYSDBA "$secdb" <<SQL
create or alter user ADM_KOV password '$adm_password' using plugin Srp;
create or alter user USR_KOV password '$usr_password' using plugin Srp;
grant create database to user ADM_KOV;
commit;
SQL

/etc/init.d/firebird3.0 start
for _ in $(seq 1 50); do
  (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break
  sleep 0.2
done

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

echo "Database tests through the Firebird server on 127.0.0.1:$port"
KOV_TEST_CONNECTION_DIR="$work/connection" KOV_TEST_SERVER_DIR="$dbdir" \
  ctest --test-dir build -L db --output-on-failure --parallel 2
