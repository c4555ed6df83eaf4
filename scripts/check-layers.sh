#!/usr/bin/env bash
# The engine (src/engine, tools/kovctl) never includes the windows (src/windows) nor Qt Widgets: the
# dependency runs one way only. Prints each offending include and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(grep -rnE '#include *[<"](windows/|QtWidgets|QWidget|QDialog|QApplication|QMessageBox)' src/engine tools/kovctl || true)
if [ -n "$bad" ]; then
  echo "The engine includes the windows layer:"
  echo "$bad"
  exit 1
fi
