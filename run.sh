#!/usr/bin/env bash
# Sets up, builds and starts Navolta from its program folder.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/Navolta/Navolta
