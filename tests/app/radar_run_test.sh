#!/usr/bin/env bash
# The built station as a user starts it in a directory of the sample data: the start dialog,
# OK, the main window, "System" -> "Quit", and the exit status 0. Needs an X display.
set -euo pipefail
radar=$1
sample=$2

work=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp "$sample/apt.dat" "$sample/nav.dat" "$sample/fix.dat" "$work/"
cd "$work"

# Waits up to 10 s for a mapped window with exactly this title; prints its id.
wait_window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window \"$1\"" >&2
  return 1
}

"$radar" &
pid=$!

dialog=$(wait_window "Select airport")
# The OK button, 213, 360, 75 × 25 in the dialog's client area.
xdotool mousemove --window "$dialog" 250 372 click 1

# OK takes the dialog away and the start-up goes on with the sample data.
for _ in $(seq 100); do
  [ -z "$(xdotool search --onlyvisible --name '^Select airport$' 2>/dev/null || true)" ] && break
  sleep 0.1
done
if [ -n "$(xdotool search --onlyvisible --name '^Select airport$' 2>/dev/null || true)" ]; then
  echo "OK did not close the start dialog" >&2
  exit 1
fi
main=$(wait_window "Radar")
# The first menu of the bar is "System", its first item "Quit" right under it. The menu is
# open once its pop-up window is on the screen; a click that came too early is repeated.
on_screen() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }
before=$(on_screen)
opened=
for _ in $(seq 5); do
  xdotool mousemove --window "$main" 25 10 click 1
  for _ in $(seq 40); do
    [ "$(on_screen)" -gt "$before" ] && { opened=1; break; }
    sleep 0.05
  done
  [ -n "$opened" ] && break
done
if [ -z "$opened" ]; then
  echo "the System menu did not open" >&2
  exit 1
fi
xdotool mousemove --window "$main" 40 37 click 1
for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the station did not end after Quit" >&2
  exit 1
fi
set +e
wait "$pid"
status=$?
set -e
pid=
echo "exit status $status"
exit "$status"
