#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, then configures and builds.
#   setup.sh            builds everything, quietly
#   setup.sh TARGET...  builds only those targets (`all` for everything), showing its progress
# Quiet and quick when everything is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
          fonts-liberation fonts-dejavu-core poppler-utils qt6-translations-l10n zlib1g-dev
          unzip libreoffice-calc-nogui dpkg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build_type=${NAVOLTA_BUILD_TYPE:-RelWithDebInfo}
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="$build_type" >/dev/null
fi
# The filters may find nothing to pass on; a failed build still stops the script (pipefail).
if (($#)); then
  cmake --build build -j2 --target "$@" | { grep --line-buffered -vx 'ninja: no work to do.' || true; }
else
  cmake --build build -j2 | { grep -vE '^\[[0-9]+/[0-9]+\]' || true; }
fi
