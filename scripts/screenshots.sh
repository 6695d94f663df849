#!/usr/bin/env bash
# Takes the README's pictures: writes a demo program folder with the program's own code, starts
# Navolta on it under a virtual screen, drives it as a user would and saves small PNGs in
# docs/pictures/. The printed sheet is rendered from navolta-cli's PDF.
set -euo pipefail
cd "$(dirname "$0")/.."

tools=(Xvfb:xvfb openbox:openbox import:imagemagick xdotool:xdotool optipng:optipng)
missing=()
for t in "${tools[@]}"; do command -v "${t%%:*}" >/dev/null || missing+=("${t#*:}"); done
if ((${#missing[@]})); then
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
scripts/setup.sh program_folder navolta-mkdemo

out=docs/pictures
mkdir -p "$out"
work=$(mktemp -d)
demo=$work/Navolta
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

cmake --install build --prefix "$demo" >/dev/null
build/navolta-mkdemo "$demo"

# A virtual screen on a free display, with a window manager for the title bars and icons.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
(cd "$demo" && exec ./Navolta) >"$work/navolta.log" 2>&1 &
pids+=($!)

# The id of the visible window whose title matches, waiting for it to appear (empty on timeout).
window() {
  local id
  for _ in $(seq "${2:-50}"); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$id" ] && {
      echo "$id"
      return
    }
    sleep 0.2
  done
}
need() {
  local id
  id=$(window "$1")
  [ -n "$id" ] || { echo "No window \"$1\"; the program says:" >&2; cat "$work/navolta.log" >&2; exit 1; }
  echo "$id"
}
# Work windows centre a fixed 995 x 692 panel: positions are given on that panel.
at_panel() {
  local WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  xdotool mousemove --window "$1" $(((WIDTH - 995) / 2 + $2)) $(((HEIGHT - 692) / 2 + $3))
}
click_panel() { at_panel "$@" && xdotool click 1 && sleep 1; }
shoot() {
  sleep 0.7
  import -window "$1" -frame "$out/$2"
  optipng -quiet -o2 -strip all "$out/$2"
  echo "$out/$2"
}

login=$(need 'Autenticazione')
shoot "$login" login.png
xdotool windowactivate --sync "$login" type --delay 20 bradimontesalo
xdotool key Return

launcher=$(need '^ Navolta$')
shoot "$launcher" avvio.png

click_panel "$launcher" 749 521 # FOGLI DI SERVIZIO
sheets=$(need 'Gestione Fogli di Servizio')
click_panel "$sheets" 502 41 # first sheet
at_panel "$sheets" 394 41    # the pointer on Stampa shows its hover text
shoot "$sheets" fogli-servizio.png
click_panel "$sheets" 955 41 # Esci

click_panel "$launcher" 246 521 # ARCHIVIO CONDUCENTI
drivers=$(need 'Archivio Conducenti')
click_panel "$drivers" 794 646 # first driver
at_panel "$drivers" 877 263    # Stampa
shoot "$drivers" conducenti.png

click_panel "$drivers" 877 401 # In servizio
summary=$(window 'Riepilogo conducenti in servizio' 15)
if [ -n "$summary" ]; then
  shoot "$summary" riepilogo.png
else
  echo "Skipped riepilogo.png: the in-service summary did not open." >&2
fi

"$demo/navolta-cli" pdf foglio 1 "$work/foglio.pdf" "$demo"
pdftoppm -png -scale-to 760 -f 1 -l 1 -singlefile "$work/foglio.pdf" "$work/foglio"
mv "$work/foglio.png" "$out/stampa-foglio.png"
optipng -quiet -o2 -strip all "$out/stampa-foglio.png"
echo "$out/stampa-foglio.png"
