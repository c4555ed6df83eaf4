#!/usr/bin/env bash
# The layers stay apart. The engine (src/engine, tools/kovctl) never includes the windows (src/windows)
# nor Qt Widgets: the dependency runs one way only. The windows hold no SQL: a statement's text in
# src/windows belongs in an engine module the window calls. The programs' POSIX headers are included in
# src/engine/platform only, so that another system needs other files there and nowhere else (the tests
# and benchmarks run on Linux alone and are not checked). Prints each offence and fails when there is one.
# An optional argument names the source tree to check (the repository by default).
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
status=0
bad=$(grep -rnE '#include *[<"](windows/|QtWidgets|QWidget|QDialog|QApplication|QMessageBox)' src/engine tools/kovctl || true)
if [ -n "$bad" ]; then
  echo "The engine includes the windows layer:"
  echo "$bad"
  status=1
fi
# A string literal that opens with a statement's keywords, or holds a clause only SQL has.
sql='"[[:space:]]*(select[[:space:]]|insert[[:space:]]+into[[:space:]]|update[[:space:]]+[[:alnum:]_]+[[:space:]]+set[[:space:]]|delete[[:space:]]+from[[:space:]]|execute[[:space:]]+(procedure|block)|merge[[:space:]]+into[[:space:]]|(create|alter|drop|recreate)[[:space:]]+(table|index|view|trigger|procedure|sequence|generator|exception)[[:space:]]|with[[:space:]]+recursive[[:space:]])|"[^"]*[[:space:]](from[[:space:]]+[[:alnum:]_]+([[:space:]]+[[:alnum:]_]+)?[[:space:]]+(where|order|group|left|join|inner)|(left|inner|right)[[:space:]]+(outer[[:space:]]+)?join[[:space:]]+[[:alnum:]_]+|where[[:space:]]+[[:alnum:]_.]+[[:space:]]*(=|<|>)|order[[:space:]]+by[[:space:]])'
bad=$(grep -rnEi --include='*.cpp' --include='*.h' "$sql" src/windows || true)
if [ -n "$bad" ]; then
  echo "SQL in the windows layer (move it into an engine module):"
  echo "$bad"
  status=1
fi
posix='#include *<(unistd\.h|sys/[[:alnum:]_/]+\.h|csignal|signal\.h|termios\.h|poll\.h|fcntl\.h|pwd\.h|grp\.h|dirent\.h|dlfcn\.h|pthread\.h|spawn\.h)>'
bad=$(grep -rnE --include='*.cpp' --include='*.h' "$posix" src tools | grep -v '^src/engine/platform/' || true)
if [ -n "$bad" ]; then
  echo "A POSIX header outside src/engine/platform (put the call behind a platform file):"
  echo "$bad"
  status=1
fi
exit $status
