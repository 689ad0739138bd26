#!/usr/bin/env bash
# Runs every libFuzzer target for a minute each (on demand, not in CI). New finds are kept in
# fuzz/work/<name>; copy a crash into fuzz/crashes/<name>/ to keep it as a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
./setup.sh
seconds="${1:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"
for binary in build/fuzz/fuzz/fuzz_*; do
  name="$(basename "$binary")"; name="${name#fuzz_}"
  mkdir -p "fuzz/work/$name" "fuzz/crashes/$name"
  "$binary" -max_total_time="$seconds" -artifact_prefix="fuzz/crashes/$name/" "fuzz/work/$name" "fuzz/corpus/$name" || true
done
