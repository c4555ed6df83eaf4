# Sourced by the scripts that need a Firebird server on loopback (the server test run, the server
# benchmarks). Starts a private Firebird 3 server of their own and never touches the machine's server:
#
#   - its own folder WORK: a Firebird root of links to the installed engine's files with its own
#     firebird.conf and databases.conf, its own security database (new, with the SRP accounts ADM_KOV and
#     USR_KOV under fresh random passwords), lock folder (FIREBIRD_LOCK), temporary folder and databases;
#   - its own port on 127.0.0.1 (a free one, or KOV_SERVER_PORT when set);
#   - started as a process of the calling user and stopped by its own process id only.
#
# The server program is the installed /usr/sbin/firebird; where the package firebird3.0-server is not
# installed, its files are unpacked from the package into KOV_SERVER_CACHE (installing the package would
# start the machine's server).
#
#   kov_server_start WORK   -> KOV_SERVER_PORT, $WORK/connection/FDConnectionDefs.ini, $WORK/databases
#   kov_server_stop         -> stops the server started by kov_server_start, if it is still running

KOV_SERVER_PID=
KOV_SERVER_CACHE=${KOV_SERVER_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kov/firebird-server}

# The installed engine's root (plugins, messages, character sets): the folder of the installed
# firebird.conf next to the client library.
kov_installed_root() {
  local conf
  for conf in /usr/lib/*/firebird/3.0/firebird.conf; do
    [ -e "$conf" ] && { dirname "$conf"; return 0; }
  done
  echo "No installed Firebird 3.0 engine (firebird3.0-server-core) found" >&2
  return 1
}

# The server program: the installed one, or one unpacked (not installed) from the package of the same
# version as the installed engine.
kov_server_program() {
  if [ -x /usr/sbin/firebird ]; then
    echo /usr/sbin/firebird
    return 0
  fi
  local unpacked=$KOV_SERVER_CACHE/root/usr/sbin/firebird
  if [ ! -x "$unpacked" ]; then
    local version
    version=$(dpkg-query -W -f='${Version}' firebird3.0-server-core)
    rm -rf "$KOV_SERVER_CACHE"
    mkdir -p "$KOV_SERVER_CACHE/root"
    (cd "$KOV_SERVER_CACHE" && apt-get download -q "firebird3.0-server=$version" >&2) || {
      echo "Cannot download firebird3.0-server $version (run apt-get update first)" >&2
      return 1
    }
    dpkg-deb -x "$KOV_SERVER_CACHE"/firebird3.0-server_*.deb "$KOV_SERVER_CACHE/root"
  fi
  echo "$unpacked"
}

kov_port_in_use() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

kov_free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 10000))
    kov_port_in_use "$port" || { echo "$port"; return 0; }
  done
  echo "No free port found for the private Firebird server" >&2
  return 1
}

# Runs isql on a file of the private root, in-process (the embedded engine with the private
# configuration and lock folder).
kov_private_isql() {
  FIREBIRD=$KOV_SERVER_ROOT FIREBIRD_LOCK=$KOV_SERVER_LOCK FIREBIRD_TMP=$KOV_SERVER_TMP \
    isql-fb -q -bail -user SYSDBA "$@"
}

kov_server_start() {
  local work
  work=$(realpath "$1")
  local installed program
  installed=$(kov_installed_root)
  program=$(kov_server_program)
  KOV_SERVER_PORT=${KOV_SERVER_PORT:-$(kov_free_port)}
  if kov_port_in_use "$KOV_SERVER_PORT"; then
    echo "Port $KOV_SERVER_PORT is already in use" >&2
    return 1
  fi

  KOV_SERVER_ROOT=$work/firebird
  KOV_SERVER_LOCK=$work/lock
  KOV_SERVER_TMP=$work/tmp
  # This run's own security database, created below inside WORK; the machine's is never opened.
  local private_secdb=$KOV_SERVER_ROOT/kov-private-security.fdb
  mkdir -p "$KOV_SERVER_ROOT" "$KOV_SERVER_LOCK" "$KOV_SERVER_TMP" "$work/databases" "$work/connection"
  chmod 700 "$work/connection" # the connection file holds the passwords

  local entry
  for entry in "$installed"/*; do
    case $(basename "$entry") in
    firebird.conf | databases.conf) ;;
    *) ln -s "$(realpath "$entry")" "$KOV_SERVER_ROOT/" ;;
    esac
  done
  cat >"$KOV_SERVER_ROOT/firebird.conf" <<CONF
# Private server of the KOV test run: loopback only, its own port and security database.
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $KOV_SERVER_PORT
SecurityDatabase = $private_secdb
ServerMode = Super
AuthServer = Srp
UserManager = Srp
UdfAccess = None
TempDirectories = $KOV_SERVER_TMP
CONF
  cat >"$KOV_SERVER_ROOT/databases.conf" <<CONF
security.db = $private_secdb
CONF

  local adm usr
  adm=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  usr=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
  echo "create database '$private_secdb';" | kov_private_isql >/dev/null
  kov_private_isql "$private_secdb" <<SQL
create user ADM_KOV password '$adm' using plugin Srp;
create user USR_KOV password '$usr' using plugin Srp;
grant create database to user ADM_KOV;
commit;
SQL

  (
    umask 077
    cat >"$work/connection/FDConnectionDefs.ini" <<INI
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

  FIREBIRD=$KOV_SERVER_ROOT FIREBIRD_LOCK=$KOV_SERVER_LOCK FIREBIRD_TMP=$KOV_SERVER_TMP \
    "$program" -p "$KOV_SERVER_PORT" >"$work/server.log" 2>&1 &
  KOV_SERVER_PID=$!
  for _ in $(seq 1 100); do
    if ! kill -0 "$KOV_SERVER_PID" 2>/dev/null; then
      echo "The private Firebird server stopped at start:" >&2
      cat "$work/server.log" >&2
      KOV_SERVER_PID=
      return 1
    fi
    kov_port_in_use "$KOV_SERVER_PORT" && return 0
    sleep 0.2
  done
  echo "The private Firebird server did not start listening on port $KOV_SERVER_PORT" >&2
  kov_server_stop
  return 1
}

kov_server_stop() {
  [ -n "$KOV_SERVER_PID" ] || return 0
  kill "$KOV_SERVER_PID" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$KOV_SERVER_PID" 2>/dev/null || break
    sleep 0.2
  done
  kill -9 "$KOV_SERVER_PID" 2>/dev/null || true
  wait "$KOV_SERVER_PID" 2>/dev/null || true
  KOV_SERVER_PID=
}
