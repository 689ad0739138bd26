#!/usr/bin/env bash
# Sets up, builds the sanitizer build and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan -j"$(nproc)"
