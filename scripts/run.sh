#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and starts KOV. On first use it writes the connection
# files beside the program for the embedded engine and creates the demo database build/kov-demo.fdb;
# the demo's December expense workbooks go to build/demo/, its payroll bases (with December 2026) lie
# beside the database.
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
# The demo's payroll bases lie beside the demo database; the monthly payroll import finds them through
# section "Options" of build/kov.ini (paths relative to the program's folder). Keys the user has set are
# kept; only the missing ones are added.
if [ -f build/pbase01.bas ] && [ -f build/refbase2.bas ]; then
  touch build/kov.ini
  awk -v want="PathZP=pbase01.bas ModeZP=0 PathNSI=refbase2.bas ModeNSI=0" '
    BEGIN { n = split(want, pairs, " ") }
    { lines[++count] = $0 }
    /^[ \t]*\[/ {
      name = $0; gsub(/^[ \t]*\[|\][ \t\r]*$/, "", name)
      inOptions = (tolower(name) == "options")
      if (inOptions && !header) header = count
      next
    }
    inOptions && /=/ {
      key = $0; sub(/=.*/, "", key); gsub(/[ \t]/, "", key); seen[tolower(key)] = 1
    }
    END {
      for (i = 1; i <= count; i++) {
        print lines[i]
        if (i == header)
          for (p = 1; p <= n; p++) { split(pairs[p], kv, "="); if (!(tolower(kv[1]) in seen)) print pairs[p] }
      }
      if (!header) {
        print "[Options]"
        for (p = 1; p <= n; p++) print pairs[p]
      }
    }' build/kov.ini > build/kov.ini.new && mv build/kov.ini.new build/kov.ini
fi
exec build/kov
