#!/usr/bin/env bash
# Installs the program folder over a folder a firm already uses and checks that its archives,
# INI files, attachments and exports survive byte for byte; that a new folder gets the delivered
# password file, never the one of the build's program folder, where the program runs and the
# password may have been changed; that the installed programs run from there; that the menu entry is
# written for the folder and taken away again; and that CPack packs the same folder.
#   tst_install.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
tmp=$(mktemp -d)
delivered="$build/delivered/unins000.dll"
ran_in="$build/Navolta/unins000.dll"
cp -p "$ran_in" "$tmp/ran_in.dll"
trap 'cp -p "$tmp/ran_in.dll" "$ran_in"; rm -rf "$tmp"' EXIT
printf '[Accesso]\r\nValore=6F75E9\r\n' >"$ran_in" # a password changed by whoever ran the build's program
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
files_in() { (cd "$1" && find . -type f -o -type l | sort); }

# A folder in use, with a blank and a quote in its name: one sheet whose number is 123 and
# whose carrier is "Rossi Noleggi", a driver, settings, a changed password and an attachment.
used="$tmp/Ditta L'Autonoleggio"
mkdir -p "$used/Documenti_Allegati"
{
  printf '\003123'
  head -c $((21 - 4)) /dev/zero
  printf '\001A'
  head -c 102 /dev/zero
  printf '\015Rossi Noleggi'
  head -c $((2716 - 125 - 14)) /dev/zero
} >"$used/Navolta.pro"
head -c 3206 /dev/urandom >"$used/Conducenti.pro"
printf '[Denominazione]\r\nVettore NCC=Rossi Noleggi\r\n' >"$used/Navolta.ini"
printf '[Accesso]\r\nValore=0A1B2C3D\r\n' >"$used/unins000.dll"
head -c 5000 /dev/urandom >"$used/Documenti_Allegati/patente.pdf"
printf '<html>fogli</html>' >"$used/Navolta.xls"
printf '<html>conducenti</html>' >"$used/Conducenti.xls"
(cd "$used" && find . -type f -print0 | sort -z | xargs -0 sha256sum) >"$tmp/firm.sha256"

# Twice: a reinstall finds the program files already there.
for _ in 1 2; do cmake --install "$build" --prefix "$used" >/dev/null; done
(cd "$used" && sha256sum --quiet -c "$tmp/firm.sha256") || fail "the firm's files changed"

shipped=(./Guida.pdf ./Navolta ./install-desktop-entry.sh ./navolta-cli ./navolta.desktop ./navolta.svg
         ./icons/hicolor/16x16/apps/navolta.png ./icons/hicolor/48x48/apps/navolta.png
         ./icons/hicolor/256x256/apps/navolta.png)
for f in "${shipped[@]}"; do [ -s "$used/$f" ] || fail "$f not installed"; done
{ [ -x "$used/Navolta" ] && [ -x "$used/navolta-cli" ]; } || fail "the programs are not executable"

# A new folder gets the delivered password file; the same files make up the packed folder.
cmake --install "$build" --prefix "$tmp/nuova" >/dev/null
cmp "$delivered" "$tmp/nuova/unins000.dll" || fail "the new folder's password file is not the delivered one"
files_in "$tmp/nuova" >"$tmp/nuova.list"
grep -vE '^\./(Navolta\.pro|Conducenti\.pro|Navolta\.ini|unins000\.dll|Documenti_Allegati/.*|[A-Za-z]+\.xls)$' \
  <(files_in "$used") | diff - <(grep -v '^\./unins000\.dll$' "$tmp/nuova.list") ||
  fail "installing over a folder in use left other files than a fresh install"

# The installed programs run from their folder, and read the firm's archive there.
[ "$("$used/navolta-cli" --version)" = "navolta-cli $version" ] || fail "navolta-cli --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$used/Navolta" --version)" = "Navolta $version" ] || fail "Navolta --version"
dump=$(cd / && "$used/navolta-cli" dump fogli)
[[ $dump == '{"posizione":1,"numero":"123","tipo":"A",'*'"vettore":"Rossi Noleggi",'* ]] ||
  fail "navolta-cli dump fogli read: $dump"
[ "$("$used/navolta-cli" dump fogli "$used")" = "$dump" ] || fail "navolta-cli dump fogli FOLDER"
(cd "$used" && sha256sum --quiet -c "$tmp/firm.sha256") || fail "reading changed the firm's files"

# The menu entry, written by the script the folder carries, starts the program in its folder.
export XDG_DATA_HOME="$tmp/data"
menu="$XDG_DATA_HOME/applications/navolta.desktop"
bash "$used/install-desktop-entry.sh" >/dev/null
grep -qxF "Exec=\"$used/Navolta\"" "$menu" || fail "Exec line: $(grep Exec= "$menu")"
grep -qxF "Path=$used" "$menu" || fail "Path line"
{ grep -qx 'Categories=Office;' "$menu" && grep -qx 'Icon=navolta' "$menu"; } || fail "menu entry keys"
[ -s "$XDG_DATA_HOME/icons/hicolor/48x48/apps/navolta.png" ] || fail "icon not in the menu's theme"
[ -s "$XDG_DATA_HOME/icons/hicolor/scalable/apps/navolta.svg" ] || fail "scalable icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$menu" || fail "invalid entry"; fi
bash "$used/install-desktop-entry.sh" --remove >/dev/null
{ [ ! -e "$menu" ] && [ -z "$(find "$XDG_DATA_HOME/icons" -name 'navolta.*')" ]; } || fail "--remove left files"
(cd "$used" && sha256sum --quiet -c "$tmp/firm.sha256") || fail "the menu entry changed the firm's files"
if bash "$used/install-desktop-entry.sh" "$tmp/nowhere" 2>/dev/null; then fail "accepted a missing folder"; fi

# CPack packs the same folder under a name that carries the version.
(cd "$tmp" && cpack --config "$build/CPackConfig.cmake" -B "$tmp/pack" >/dev/null)
archive=("$tmp/pack/Navolta-$version-"*.tar.gz)
[ -f "${archive[0]}" ] || fail "no Navolta-$version package"
tar -tzf "${archive[0]}" | grep -v '/$' | sed 's|^[^/]*/|./|' | sort | diff - "$tmp/nuova.list" ||
  fail "the package holds other files than the program folder"
tar -xzOf "${archive[0]}" --wildcards '*/unins000.dll' | cmp - "$delivered" ||
  fail "the package's password file is not the delivered one"
echo "install: ok"
