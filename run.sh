#!/usr/bin/env bash
# Sets up, builds the game folder and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"
exec ./build/release/game/Kalvyn "$@"
