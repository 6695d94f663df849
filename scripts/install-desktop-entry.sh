#!/usr/bin/env bash
# Adds Navolta to the user's applications menu (under Office) for a program folder wherever it
# lies, or takes it away again. The program is never copied: the entry starts it in its own
# folder, where its data lives, so moving the folder means running this again.
set -euo pipefail

usage() {
  echo "Uso: $(basename "$0") [--remove] [CARTELLA]"
  echo "  aggiunge Navolta al menu delle applicazioni per la cartella del programma"
  echo "  (predefinita: quella di questo script se contiene Navolta, altrimenti build/Navolta);"
  echo "  --remove toglie la voce dal menu."
}

remove=0
folder=
for arg; do
  case $arg in
    --remove) remove=1 ;;
    -h | --help) usage; exit 0 ;;
    -*) usage >&2; exit 2 ;;
    *)
      [ -z "$folder" ] || { usage >&2; exit 2; }
      folder=$arg ;;
  esac
done

data=${XDG_DATA_HOME:-$HOME/.local/share}
entry=$data/applications/navolta.desktop
icons=$data/icons/hicolor

refresh_menu() {
  if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$data/applications" || true; fi
  if command -v gtk-update-icon-cache >/dev/null; then gtk-update-icon-cache -q -t "$icons" 2>/dev/null || true; fi
}

if ((remove)); then
  rm -f "$entry" "$icons"/*/apps/navolta.png "$icons"/scalable/apps/navolta.svg
  refresh_menu
  echo "Voce Navolta tolta dal menu."
  exit 0
fi

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -z "$folder" ]; then
  if [ -x "$here/Navolta" ]; then folder=$here; else folder=$here/../build/Navolta; fi
fi
if ! folder=$(cd "$folder" 2>/dev/null && pwd -P); then
  echo "Cartella inesistente: $folder" >&2
  exit 1
fi
if [ ! -x "$folder/Navolta" ] || [ ! -f "$folder/navolta.desktop" ]; then
  echo "Nessun programma Navolta in $folder" >&2
  exit 1
fi
if [[ $folder == *[[:cntrl:]]* ]]; then
  echo "Il nome della cartella contiene caratteri di controllo: $folder" >&2
  exit 1
fi

# Values of a desktop entry escape the backslash; Exec also takes its argument in double quotes,
# with ", `, $ and \ escaped inside, and % doubled.
entry_string() { printf '%s' "${1//\\/\\\\}"; }
exec_argument() {
  local s=$1
  s=${s//\\/\\\\}; s=${s//\"/\\\"}; s=${s//\`/\\\`}; s=${s//\$/\\\$}; s=${s//%/%%}
  printf '"%s"' "$s"
}

for png in "$folder"/icons/hicolor/*/apps/navolta.png; do
  [ -f "$png" ] || continue
  size=${png#"$folder"/icons/hicolor/}
  install -D -m 644 "$png" "$icons/${size%%/*}/apps/navolta.png"
done
install -D -m 644 "$folder/navolta.svg" "$icons/scalable/apps/navolta.svg"

mkdir -p "$data/applications"
tmp=$(mktemp "$data/applications/.navolta.desktop.XXXXXX")
trap 'rm -f "$tmp"' EXIT
{
  while IFS= read -r line || [ -n "$line" ]; do
    case $line in '#'* | Exec=* | TryExec=* | Path=*) continue ;; esac
    printf '%s\n' "$line"
  done <"$folder/navolta.desktop"
  printf 'Exec=%s\n' "$(entry_string "$(exec_argument "$folder/Navolta")")"
  printf 'TryExec=%s\n' "$(entry_string "$folder/Navolta")"
  printf 'Path=%s\n' "$(entry_string "$folder")"
} >"$tmp"
chmod 644 "$tmp"
mv -f "$tmp" "$entry"
trap - EXIT
refresh_menu
echo "Navolta aggiunto al menu (Ufficio): $entry"
echo "Avvia $folder/Navolta"
