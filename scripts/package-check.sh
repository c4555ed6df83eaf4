#!/usr/bin/env bash
# Installs the built package with apt, checks it as a new user of the workstation would meet it, and
# purges it again, leaving the machine as it was: kovctl --version, the demo database made by the
# installed kovctl in a home folder of its own, and a sign-in with the installed kov under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(ls build/kov_*_amd64.deb | head -1)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

# Packages the check itself needs (not the program): the display and the typing.
for p in xvfb xdotool; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    $SUDO apt-get install -y -q --no-install-recommends "$p" >/dev/null
done

if dpkg-query -W -f='${Status}' kov 2>/dev/null | grep -q "install ok installed"; then
  echo "kov is installed on this machine already: not checking over it" >&2
  exit 1
fi
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  pkill -f "^/usr/bin/kov$" 2>/dev/null || true
  $SUDO apt-get purge -y -q kov >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

$SUDO apt-get install -y -q "./$deb" >/dev/null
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

display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 2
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
kill "$kov_pid" 2>/dev/null || true
wait "$kov_pid" 2>/dev/null || true
if [ -z "$signed_in" ]; then
  echo "the installed kov did not sign ADMIN in" >&2
  cat "$work/kov.log" >&2
  exit 1
fi
echo "package checked: installed, demo created, ADMIN signed in, purged"
