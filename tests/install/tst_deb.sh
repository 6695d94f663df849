#!/usr/bin/env bash
# Builds the Debian package and checks it as a firm's computer would get it: its file list, that
# its Depends bring Qt 6 and zlib (the .xlsx writer's deflate), and, unpacked into a scratch root, that both programs
# run from there, that the first start makes ~/Navolta (or NAVOLTA_FOLDER) with the delivered
# password file and that nothing is ever written beside the programs.
#   tst_deb.sh BUILD_DIR VERSION START_PROBE
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
probe=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pack" >/dev/null)
deb=$tmp/pack/navolta_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp/pack")"

expected=(./usr/bin/navolta ./usr/bin/navolta-cli
          ./usr/lib/navolta/Guida.pdf ./usr/lib/navolta/Navolta ./usr/lib/navolta/navolta-cli
          ./usr/lib/navolta/navolta.installed ./usr/lib/navolta/unins000.dll
          ./usr/share/applications/navolta.desktop
          ./usr/share/doc/navolta/changelog.gz ./usr/share/doc/navolta/copyright
          ./usr/share/icons/hicolor/scalable/apps/navolta.svg
          ./usr/share/man/man1/navolta-cli.1.gz ./usr/share/man/man1/navolta.1.gz)
for size in 16 24 32 48 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x$size/apps/navolta.png"); done
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort | diff - <(printf '%s\n' "${expected[@]}" | sort) ||
  fail "the package holds other files than expected"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 zlib1g; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

root=$tmp/root
dpkg-deb -x "$deb" "$root"
snapshot() { (cd "$root" && find . -printf '%p %y %s %m %T@\n' | sort); }
snapshot >"$tmp/root.before"
[ "$(readlink -f "$root/usr/bin/navolta")" = "$root/usr/lib/navolta/Navolta" ] || fail "navolta link"
cmp "$root/usr/lib/navolta/unins000.dll" "$build/delivered/unins000.dll" || fail "not the delivered password file"
grep -qx 'Exec=navolta' "$root/usr/share/applications/navolta.desktop" || fail "menu entry's Exec"

export HOME=$tmp/casa QT_QPA_PLATFORM=offscreen
unset NAVOLTA_FOLDER
mkdir "$HOME"
cli=$root/usr/bin/navolta-cli
[ "$("$cli" --version)" = "navolta-cli $version" ] || fail "navolta-cli --version"
start() { LD_PRELOAD=$probe timeout 60 "$root/usr/bin/navolta" 2>"$tmp/stderr"; }

# Before the first start the command line looks for the same folder, and makes nothing.
if out=$("$cli" verifica 2>&1); then fail "verifica without a folder: $out"; fi
[[ $out == *"$HOME/Navolta"* ]] || fail "verifica looked elsewhere: $out"
[ ! -e "$HOME/Navolta" ] || fail "navolta-cli made the folder"

[ "$(start)" = "shown: Navolta - Autenticazione" ] || fail "no login window: $(cat "$tmp/stderr")"
[ "$(cd "$HOME/Navolta" && ls -A)" = unins000.dll ] || fail "first start left: $(ls -A "$HOME/Navolta")"
cmp "$HOME/Navolta/unins000.dll" "$build/delivered/unins000.dll" || fail "not the delivered password"
[ "$(stat -c %a "$HOME/Navolta")" = 700 ] || fail "the folder is open to others"
out=$("$cli" verifica) || fail "verifica: $out"
[[ $out == *"Cartella: $HOME/Navolta"* ]] || fail "verifica does not say the folder: $out"

# A password the user changed stays; NAVOLTA_FOLDER puts a firm's files elsewhere.
printf '[Accesso]\r\nValore=0A1B2C3D\r\n' >"$HOME/Navolta/unins000.dll"
start >/dev/null || fail "second start"
grep -q 0A1B2C3D "$HOME/Navolta/unins000.dll" || fail "the user's password file was replaced"
export NAVOLTA_FOLDER=ditta/dati
(cd "$tmp" && start >/dev/null) || fail "start with NAVOLTA_FOLDER"
cmp "$tmp/ditta/dati/unins000.dll" "$build/delivered/unins000.dll" || fail "NAVOLTA_FOLDER not made"
out=$(cd "$tmp" && "$cli" verifica) || fail "verifica in NAVOLTA_FOLDER: $out"
[[ $out == *"Cartella: $tmp/ditta/dati"* ]] || fail "verifica with NAVOLTA_FOLDER: $out"

snapshot | diff "$tmp/root.before" - || fail "something was written beside the programs"
echo "deb: ok"
