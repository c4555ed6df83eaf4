#!/usr/bin/env bash
# Takes the pictures of the user's manual (docs/manual/images/) from the demo institution, so that they
# follow the program: a demo database in a temporary folder, the built kov on it under an X server of its
# own, the windows opened through the menu with the mouse and the keys as a user opens them.
#
# Builds nothing: run scripts/build.sh first, and again after this script, as the manual (pictures
# included) is built into the program. Needs Xvfb, xdotool and ImageMagick (packages xvfb, xdotool,
# imagemagick). The machine's own X display, Firebird server and settings are left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/docs/manual/images

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "manual-screenshots: $tool is missing" >&2; exit 1; }
done
for program in kov kovctl; do
  [ -x "build/$program" ] || { echo "manual-screenshots: build/$program is missing: run scripts/build.sh" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
kov_pid=
cleanup() {
  if [ -n "$kov_pid" ]; then kill "$kov_pid" 2>/dev/null || true; wait "$kov_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# --- The demo institution, with two calculations, volumes and an approval ---------------------------
# kov reads its connection file beside its executable: a copy of it lives in the temporary folder.
cp build/kov "$work/kov"
cat > "$work/FDConnectionDefs.ini" <<'INI'
[ConnectionDefKov]
DriverID=FB
Server=
Port=
Database=kov-demo.fdb
CharacterSet=UTF8
Password_ADM_KOV=
Password_USR_KOV=
INI
chmod 600 "$work/FDConnectionDefs.ini"
printf '[FB]\nVendorHome=\n' > "$work/FDDrivers.ini"
kovctl() { "$root/build/kovctl" --db "$work/kov-demo.fdb" "$@" >/dev/null; }
kovctl init-db --demo
# The demo's payroll bases lie beside the database; the monthly payroll import finds them here.
printf '[Options]\nPathZP=pbase01.bas\nModeZP=0\nPathNSI=refbase2.bas\nModeNSI=0\n' > "$work/kov.ini"
mkdir -p "$work/demo"
cp db/demo/ПР_12_2026.xlsx "$work/demo/"
kovctl calc --npp 1 --from 2026-09-01 --to 2026-11-01
kovctl calc --npp 2 --from 2026-11-01 --to 2026-11-01
# service, unit, OKEI code, actual and planned volume, fee per unit
while read -r service unit okei actual planned fee; do
  kovctl volume set --npp 1 --service "$service" --unit "$unit" --okei "$okei" --actual "$actual" \
    --planned "$planned" --fee "$fee"
done <<'VOLUMES'
1 единица 642 24 24 0
2 человек 792 12600 12000 150
3 человек 792 5400 5000 300
4 человек 792 3100 3600 200
5 единица 642 18500 18000 0
6 единица 642 36 36 0
VOLUMES
kovctl approve 1 --close-months

# --- An X server of its own and kov on it ------------------------------------------------------------
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "manual-screenshots: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
(cd "$work" && QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" exec ./kov) >"$work/kov.log" 2>&1 &
kov_pid=$!

# What the screen showed when a step failed, for whoever mends the step.
failed() {
  echo "manual-screenshots: $1" >&2
  import -window root "$root/build/manual-screenshots-failure.png" 2>/dev/null &&
    echo "manual-screenshots: the screen is in build/manual-screenshots-failure.png" >&2
  tail -5 "$work/kov.log" >&2
  return 1
}
# The newest visible window whose title matches the pattern.
wait_window() {
  local id
  for _ in $(seq 150); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$kov_pid" 2>/dev/null || break
    sleep 0.2
  done
  failed "no window \"$1\""
}
wait_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.2
  done
  failed "window \"$1\" stays open"
}
# Gives the window the keyboard (there is no window manager to do so).
focus() {
  xdotool windowfocus --sync "$1"
  sleep 0.4
}
# The picture of the window with this title, in 256 colours.
shot() {
  local id
  id=$(wait_window "$2")
  xdotool mousemove 0 0
  sleep 1
  import -window "$id" "$work/shot.png"
  convert "$work/shot.png" -strip +dither -colors 256 "PNG8:$out/$1.png"
  echo "$1.png"
}
close() {
  focus "$(wait_window "$1")"
  xdotool key Escape
  wait_gone "$1"
}
# The main menu's item: the menu's place on the bar and the item's place among the items in use, from 0.
# The first menu is opened with the mouse (the keyboard does not reach the menu bar once a window has
# closed over it), the others by the arrow keys from there.
menu() {
  local main
  main=$(wait_window '^KOV$')
  xdotool mousemove --window "$main" 30 8 click 1
  sleep 0.4
  if [ "$1" -eq 0 ]; then xdotool key Down; fi
  for _ in $(seq "$1"); do xdotool key Right; done
  sleep 0.2
  for _ in $(seq "$2"); do xdotool key Down; done
  xdotool key Return
}
keys() {
  xdotool key "$@"
  sleep 0.3
}

mkdir -p "$out"

# Sign-in: the login field may hold the last user's name.
login=$(wait_window '^Вход в программу$')
focus "$login"
xdotool mousemove --window "$login" 200 42 click 1
keys ctrl+a BackSpace
xdotool type ADMIN
keys Tab ctrl+a BackSpace
xdotool type admin
shot login '^Вход в программу$'
keys Return
shot main '^KOV$'

# Работа → Расчет: the journal, a calculation, its check, volumes and normative costs, the comparison.
menu 0 2
shot journal '^Журнал расчетов затрат$'
keys F1
shot help '^Руководство пользователя$'
close '^Руководство пользователя$'
focus "$(wait_window '^Журнал расчетов затрат$')"
keys F4
shot calculation '^Расчет затрат::Редактирование$'
keys Tab Tab Tab space # "Проверить"
shot check '^Проверка перед расчетом$'
close '^Проверка перед расчетом$'
focus "$(wait_window '^Расчет затрат::Редактирование$')"
keys Tab Tab Tab Tab Tab space # from "Проверить" over the hours report, its "Печать" and the two grids to "Показатели объема"
# calculation 1 is approved above: its volumes open for viewing only, and the title says so
shot volumes '^Показатели объема — расчет № 1 \(утвержден, только просмотр\)$'
close '^Показатели объема — расчет № 1 \(утвержден, только просмотр\)$'
focus "$(wait_window '^Расчет затрат::Редактирование$')"
keys Tab space # "Нормативные затраты"
shot normative '^Нормативные затраты — расчет № 1$'
close '^Нормативные затраты — расчет № 1$'
close '^Расчет затрат::Редактирование$'
journal=$(wait_window '^Журнал расчетов затрат$')
focus "$journal"
keys Down # calculation 2: compared with calculation 1
# "Сравнить" on the journal's tool bar (tool bar buttons take no keyboard focus)
xdotool mousemove --window "$journal" 283 30 click 1
shot compare '^Сравнение расчетов$'
close '^Сравнение расчетов$'
close '^Журнал расчетов затрат$'

# Импорт информации: the payroll of December from the demo's bases, then its expenses.
menu 2 0
payroll=$(wait_window '^Загрузка данных по зарплате за месяц$')
focus "$payroll"
keys Tab Tab Tab Tab Tab space # "Загрузка данных DAT"
sleep 8
shot payroll-import '^Загрузка данных по зарплате за месяц$'
close '^Загрузка данных по зарплате за месяц$'
menu 2 1
costs=$(wait_window '^Импорт затрат$')
sleep 0.5
focus "$costs"
keys Tab space # "..."
focus "$(wait_window '^Открыть$')"
# Into the workbook's folder by its (Latin) path, then the one workbook there from the list: keys of
# Cyrillic letters typed through the X server's test extension are lost now and then.
xdotool type "$work/demo/"
sleep 0.5
keys Return
keys shift+Tab space Return
wait_gone '^Открыть$'
focus "$costs"
keys Tab space # "Загрузка данных "
for _ in $(seq 100); do [ "$(xdotool search --onlyvisible --name '^KOV$' | wc -l)" -ge 2 ] && break; sleep 0.2; done
focus "$(wait_window '^KOV$')" # "Данные загружены!"
keys Return
shot cost-import '^Импорт затрат$'
close '^Импорт затрат$'

# Работа: the entry windows and the cost journal.
menu 0 0
shot hours '^Ввод отработанных часов$'
close '^Ввод отработанных часов$'
menu 0 1
shot composition '^Ввод услуг$'
close '^Ввод услуг$'
menu 0 3
shot cost-journal '^Затраты$'
close '^Затраты$'

# Справочники.
menu 1 0
shot organizations '^Организации$'
close '^Организации$'
menu 1 1
employees=$(wait_window '^Сотрудники$')
focus "$employees"
keys Tab Down Down # from the list to the tree: a subdivision with its employees
shot employees '^Сотрудники$'
close '^Сотрудники$'
menu 1 2
shot services '^Услуги$'
close '^Услуги$'

# Администратор.
menu 4 0
shot access '^Управление доступом$'
close '^Управление доступом$'
menu 4 1
shot report-settings '^Настройки отчетности$'
close '^Настройки отчетности$'
menu 4 2
shot cost-groups '^Группы затрат$'
close '^Группы затрат$'
menu 4 3
shot closed-months '^Закрытые месяцы$'
close '^Закрытые месяцы$'
menu 4 4
shot change-log '^Журнал изменений$'
close '^Журнал изменений$'

echo "manual-screenshots: pictures written to docs/manual/images"
