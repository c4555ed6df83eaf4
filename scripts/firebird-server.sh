# Sourced by the scripts that need a Firebird server on loopback (the server test run, the server
# benchmark). As root: creates the SRP accounts ADM_KOV and USR_KOV with fresh passwords (the security
# database is opened in-process while the server is stopped), writes an FDConnectionDefs.ini with them into
# a private folder, and starts the server with its init script.
#
#   kov_server_start WORK   -> $WORK/connection/FDConnectionDefs.ini, $WORK/databases (writable by the server)
#   kov_server_stop

KOV_SERVER_PORT=3050

kov_server_stop() {
  /etc/init.d/firebird3.0 stop >/dev/null 2>&1 || true
  pkill -x fbguard 2>/dev/null || true
  pkill -x firebird 2>/dev/null || true
}

kov_server_start() {
  local work=$1
  local secdb=/var/lib/firebird/3.0/system/security3.fdb
  mkdir -p "$work/databases" "$work/connection"
  chmod 755 "$work"                 # the server (user firebird) must reach its folder
  chmod 700 "$work/connection"      # the connection file holds the passwords
  chown firebird:firebird "$work/databases"
  chmod 770 "$work/databases"

  kov_server_stop
  sleep 1

  local adm usr
  adm=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  usr=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  isql-fb -q -user SYSDBA "$secdb" <<SQL
create or alter user ADM_KOV password '$adm' using plugin Srp;
create or alter user USR_KOV password '$usr' using plugin Srp;
grant create database to user ADM_KOV;
commit;
SQL

  (
    umask 077
    cat > "$work/connection/FDConnectionDefs.ini" <<INI
[ConnectionDefKov]
DriverID=FB
Server=127.0.0.1
Port=$KOV_SERVER_PORT
Database=unused.fdb
CharacterSet=UTF8
Password_ADM_KOV=$adm
Password_USR_KOV=$usr
INI
  )

  /etc/init.d/firebird3.0 start
  for _ in $(seq 1 50); do
    (exec 3<>/dev/tcp/127.0.0.1/$KOV_SERVER_PORT) 2>/dev/null && return 0
    sleep 0.2
  done
  echo "The Firebird server did not start listening on port $KOV_SERVER_PORT" >&2
  return 1
}
