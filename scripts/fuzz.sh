#!/usr/bin/env bash
# Fuzzes the record decoders, the INI reader, the password unscrambler and the identifier checks
# with libFuzzer (clang, AddressSanitizer and UBSan), SECONDS each (default 60), starting from the
# stored corpus. New inputs go to build-fuzz/corpus/; a crash leaves its input in build-fuzz/.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

if ! dpkg -s clang libclang-rt-14-dev >/dev/null 2>&1; then
  if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
fi

[ -f build-fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >build-fuzz/build.log 2>&1 || { cat build-fuzz/build.log; exit 1; }

status=0
for target in records ini password identifiers; do
  work=build-fuzz/corpus/$target
  log=build-fuzz/fuzz_$target.log
  mkdir -p "$work"
  echo "== fuzz_$target, ${seconds}s"
  build-fuzz/fuzz_$target -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build-fuzz/ \
    "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1 || status=1
  grep -E '^(stat::number_of_executed_units|==[0-9]+==|SUMMARY|.*ERROR)' "$log" || true
done
exit $status
