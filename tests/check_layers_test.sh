#!/usr/bin/env bash
# The layer check on small trees of its own: it passes a clean tree and names each offence it must catch
# (a statement in a window, split over lines or not, a window's query clause, the engine including a window,
# a POSIX header outside the platform folder).
set -euo pipefail
check="$(dirname "$0")/../scripts/check-layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/src/engine/platform" "$tree/src/engine/io" "$tree/src/windows/core" "$tree/tools/kovctl"
printf '#include <unistd.h>\n#include <sys/stat.h>\n#include <csignal>\n' > "$tree/src/engine/platform/Files.cpp"
echo '#include <cstdio>' > "$tree/src/engine/io/Standard.cpp"
cat > "$tree/src/windows/Clean.cpp" <<'CPP'
// Selecting a row updates the list; delete from the view does nothing.
const QString Caption = QStringLiteral("Выберите запись из списка");
const QString Footer = QStringLiteral("Итого (\"\" where there is none)");
CPP
echo '#include "engine/Book.h"' > "$tree/src/engine/Book.cpp"
bash "$check" "$tree" || { echo "a clean tree failed the check"; exit 1; }

fails() { # file, its text: the check must fail and name the file
  printf '%s\n' "$2" > "$tree/$1"
  if out=$(bash "$check" "$tree"); then echo "not caught: $2"; exit 1; fi
  grep -q "$1" <<< "$out" || { echo "offence not named: $1"; exit 1; }
  rm "$tree/$1"
}
fails src/windows/A.cpp 'const QString Sql = QStringLiteral("SELECT korg, nm FROM sprorg");'
fails src/windows/B.h '    setup.remove = QStringLiteral("delete from sprorg where korg=:korg");'
fails src/windows/C.cpp '    QStringLiteral("update spruslz set nmkl=:nmkl where usl=:usl")'
fails src/windows/D.cpp '    "insert into lsusl (kp,fd,usl) values(:kp,:fd,:usl)"'
fails src/windows/E.cpp '    "n.usl, n.hours from rskpur n left join otzkpn z on z.kp=n.kp "'
fails src/windows/F.cpp '    "on z.kp=n.kp where n.npp=:npp order by z.sname"'
fails src/windows/G.cpp '    run(QStringLiteral("execute procedure kov_close(:m)"));'
fails src/engine/H.cpp '#include "windows/forms/KovGrid.h"'
fails tools/kovctl/I.cpp '#include <QMessageBox>'
fails src/engine/io/J.cpp '#include <unistd.h>'
fails src/engine/io/K.h '#include <sys/stat.h>'
fails src/windows/core/L.cpp '#include <csignal>'
fails tools/kovctl/M.cpp '#include <termios.h>'
fails tools/kovctl/N.cpp '#include  <poll.h>'
fails src/engine/O.cpp '#include <fcntl.h>'
fails src/engine/P.cpp '#include <pwd.h>'
fails src/engine/Q.cpp '#include <signal.h>'
echo "the layer check passes a clean tree and catches each offence"
