#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and starts KOV. On first use it writes the connection
# files beside the program for the embedded engine and creates the demo database build/kov-demo.fdb;
# the demo's December expense workbooks go to build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

if [ ! -f build/FDConnectionDefs.ini ]; then
  cat > build/FDConnectionDefs.ini <<'INI'
[ConnectionDefKov]
DriverID=FB
Server=
Port=
Database=kov-demo.fdb
CharacterSet=UTF8
Password_ADM_KOV=
Password_USR_KOV=
INI
  chmod 600 build/FDConnectionDefs.ini
fi
[ -f build/FDDrivers.ini ] || printf '[FB]\nVendorHome=\n' > build/FDDrivers.ini

server=$(sed -n 's/^Server=//p' build/FDConnectionDefs.ini | tr -d '[:space:]')
database=$(sed -n 's/^Database=//p' build/FDConnectionDefs.ini | tr -d '[:space:]')
if [ -z "$server" ] && [ ! -f "build/$database" ] && [ ! -f "$database" ]; then
  build/kovctl init-db --demo
fi
# The demo institution's expense workbooks of December 2026, for the cost import; a copy the user has
# changed is left alone.
mkdir -p build/demo
for workbook in db/demo/*.xlsx; do
  [ -f "build/demo/$(basename "$workbook")" ] || cp "$workbook" build/demo/
done
exec build/kov
