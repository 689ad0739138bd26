#!/usr/bin/env bash
# Runs every libFuzzer target for a minute each (on demand, not in CI; "run_fuzzers.sh 300" for
# five minutes). New inputs are kept in fuzz/work/<name>; a crash is written to
# fuzz/crashes/<name>/, where CTest replays it from then on (commit it with the fix).
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
shopt -s nullglob
binaries=(build/fuzz/fuzz/fuzz_*)
[ ${#binaries[@]} -gt 0 ] || { echo "no fuzz targets in fuzz/"; exit 0; }
for binary in "${binaries[@]}"; do
  name="$(basename "$binary")"; name="${name#fuzz_}"
  mkdir -p "fuzz/work/$name" "fuzz/crashes/$name"
  "$binary" -max_total_time="$seconds" -artifact_prefix="fuzz/crashes/$name/" "fuzz/work/$name" "fuzz/corpus/$name" || true
done
