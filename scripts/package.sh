#!/usr/bin/env bash
# Builds the Debian package build/navolta_VERSION_ARCH.deb and checks it with lintian (installed
# when missing, as setup.sh installs the build's own packages). Exits non-zero on a lintian error.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh program_folder deb_files
(cd build && cpack -G DEB | { grep --line-buffered -v '^CPack: - ' || true; })
deb=$(ls -t build/navolta_*.deb | head -n 1)
if ! command -v lintian >/dev/null; then
  echo "Installing: lintian"
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends lintian >/dev/null
fi
lintian --fail-on error "$deb"
echo "$deb"
