#!/usr/bin/env bash
# Checks under a real window manager (openbox on a virtual 1366 x 768 screen) that the keyboard still
# reaches the driver editor after an identifier check closes: logs in, opens the drivers, types a
# codice fiscale, then ROUNDS times opens its check with F4 and closes it (MODE=verdict: Enter,
# Controlla, OK on the verdict; MODE=close: Tab, Tab, Chiudi). A round whose F4 opens nothing means the
# focus was lost. Prints how many rounds worked; exits 1 when any failed.
#   scripts/focus-probe.sh [PROGRAM_FOLDER] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/Navolta}
rounds=${2:-10}
mode=${MODE:-verdict}
for t in Xvfb openbox xdotool; do
  command -v "$t" >/dev/null || { echo "missing: $t (packages xvfb, openbox, xdotool)"; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cp -r "$program"/. "$work"/
for n in $(seq 90 99); do [ -e /tmp/.X11-unix/X$n ] || break; done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1366x768x24 >/dev/null 2>&1 & pids+=($!)
sleep 1
openbox >/dev/null 2>&1 & pids+=($!)
sleep 1
QT_QPA_PLATFORM=xcb "$work/Navolta" >/dev/null 2>&1 & pids+=($!)
sleep 3

xdotool type --delay 30 bradimontesalo
xdotool key Return; sleep 2
xdotool key Left Return; sleep 2 # the drivers
for _ in $(seq 13); do xdotool key Tab; done # to Codice fiscale
xdotool type --delay 20 RSSMRA80A01H501U

worked=0
for r in $(seq "$rounds"); do
  xdotool key F4; sleep 0.8
  if xdotool search --name "Controllo codice fiscale" >/dev/null 2>&1; then
    worked=$((worked + 1))
    if [ "$mode" = verdict ]; then
      xdotool key Return; sleep 0.3; xdotool key Return; sleep 0.6; xdotool key Return
    else
      xdotool key Tab Tab Return
    fi
    sleep 0.8
  else
    echo "round $r: F4 reached no window"
    xdotool key alt+Tab; sleep 0.8
  fi
done
echo "F4 opened the check $worked times out of $rounds ($mode)"
[ "$worked" -eq "$rounds" ]
