#!/usr/bin/env bash
# Installs the built package with apt, checks it as a new user of the workstation would meet it, and
# purges it again, leaving the machine as it was: kovctl --version, the demo database made by the
# installed kovctl in a home folder of its own, and a sign-in with the installed kov under Xvfb. Every
# package its own installs bring (the check's tools, the package and what it depends on) is purged at the
# end, and only the processes it started are stopped, by their ids.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(ls build/kov_*_amd64.deb | head -1)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' kov 2>/dev/null | grep -q "install ok installed"; then
  echo "kov is installed on this machine already: not checking over it" >&2
  exit 1
fi
work=$(mktemp -d)
xvfb_pid=""
kov_pid=""
brought=() # the packages this run installed, to purge at the end

installed_packages() {
  dpkg-query -W -f='${binary:Package} ${Status}\n' 2>/dev/null |
    awk '$NF == "installed" { print $1 }' | sort
}
# apt-get install with its arguments; what it installed is remembered for the purge.
install_and_remember() {
  installed_packages >"$work/before"
  local status=0
  $SUDO apt-get install -y -q "$@" >/dev/null || status=$?
  installed_packages >"$work/after"
  mapfile -t -O "${#brought[@]}" brought < <(comm -13 "$work/before" "$work/after")
  return $status
}
stop() { # the process of this id, if it still runs
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop "$kov_pid"
  stop "$xvfb_pid"
  if [ ${#brought[@]} -gt 0 ]; then
    $SUDO apt-get purge -y -q "${brought[@]}" >/dev/null 2>&1 ||
      echo "package-check: could not purge ${brought[*]}" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Packages the check itself needs (not the program): the display and the typing.
tools=()
for p in xvfb xdotool; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || tools+=("$p")
done
[ ${#tools[@]} -eq 0 ] || install_and_remember --no-install-recommends "${tools[@]}"

install_and_remember "./$deb"
/usr/bin/kovctl --version
/usr/bin/kov --version
test -f /usr/share/applications/kov.desktop
test -f /usr/share/man/man1/kovctl.1.gz
test -f /usr/share/kov/demo/ПР_12_2026.xlsx

# A new user: a home of its own, nothing configured.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"
/usr/bin/kovctl init-db --demo
test -f "$XDG_CONFIG_HOME/kov/FDConnectionDefs.ini"
/usr/bin/kovctl user list | grep -q ADMIN

# A display number no one uses: the X server picks it and says which once it is ready.
Xvfb -displayfd 3 -screen 0 1280x800x24 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "package-check: Xvfb did not start" >&2; exit 1; }
display=":$(head -1 "$work/display")"
DISPLAY="$display" /usr/bin/kov >"$work/kov.log" 2>&1 &
kov_pid=$!
# The sign-in window, then the main window once ADMIN has signed in.
for _ in $(seq 60); do
  DISPLAY="$display" xdotool search --onlyvisible --pid "$kov_pid" >/dev/null 2>&1 && break
  sleep 0.5
done
sleep 1
DISPLAY="$display" xdotool key --clearmodifiers ctrl+a BackSpace
DISPLAY="$display" xdotool type --delay 50 ADMIN
DISPLAY="$display" xdotool key Tab
DISPLAY="$display" xdotool type --delay 50 admin
DISPLAY="$display" xdotool key Return
signed_in=""
for _ in $(seq 60); do
  if grep -q "LastUser=ADMIN" "$XDG_CONFIG_HOME/kov/kov.ini" 2>/dev/null; then
    signed_in=yes
    break
  fi
  sleep 0.5
done
stop "$kov_pid"
kov_pid=""
if [ -z "$signed_in" ]; then
  echo "the installed kov did not sign ADMIN in" >&2
  cat "$work/kov.log" >&2
  exit 1
fi
echo "package checked: installed, demo created, ADMIN signed in, purged"
