#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (windows offscreen). The build shows each step as
# it goes and the tests show as they end, so a first build of several minutes is never silent.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -f build/build.ninja ]; then
  echo "Building Navolta and its tests: the first time takes a few minutes."
fi
scripts/setup.sh all
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 "$@"
