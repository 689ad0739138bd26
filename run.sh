#!/usr/bin/env bash
# Sets up, builds the game folder and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
cmake --preset release >/dev/null
# Only the game and its folder: the tests are test.sh's business.
cmake --build --preset release -j"$(nproc)" --target Kalvyn game_content
exec ./build/release/game/Kalvyn
