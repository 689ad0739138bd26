#!/usr/bin/env bash
# Sets up, builds the sanitizer build and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"
# The fast matrix paths must match the full products bit for bit under the optimiser as well: the
# sanitizer build above does not optimise, so the math tests also run in the release build.
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target test_engine_math
build/release/tests/test_engine_math --gtest_brief=1
