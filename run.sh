#!/usr/bin/env bash
# Sets up and builds what the program needs, lays out its program folder outside the build tree
# (~/Navolta, or the folder in NAVOLTA_FOLDER) and starts Navolta there. Installing again updates
# the program and never touches the firm's files in the folder: the archives, the INI files, the
# password file, the attachments and the exports stay as they are.
set -euo pipefail
folder=$(realpath -m "${NAVOLTA_FOLDER:-$HOME/Navolta}")
cd "$(dirname "$0")"
if [ ! -f build/build.ninja ]; then
  echo "Building Navolta: the first time takes a few minutes."
fi
scripts/setup.sh program_folder
cmake --install build --prefix "$folder" >/dev/null
echo "Navolta runs from $folder; your data is kept there."
for archive in Navolta.pro Conducenti.pro; do
  if [ -f "build/Navolta/$archive" ] && [ ! -e "$folder/$archive" ]; then
    echo "build/Navolta/ holds data of an earlier start: README.md, \"Where the data lives\", says how to move it."
    break
  fi
done
cd "$folder"
exec ./Navolta
