#!/usr/bin/env bash
# Sets up, builds the game folder and starts the game; with --developer the developer's game
# (the Shipyard, the text sources, wave logs) from its own build folder.
set -euo pipefail
cd "$(dirname "$0")"
preset=release
if [[ "${1:-}" == "--developer" ]]; then
  preset=developer
elif [[ $# -gt 0 ]]; then
  echo "usage: ./run.sh [--developer]" >&2
  exit 2
fi
./setup.sh
cmake --preset "$preset" >/dev/null
# Only the game and its folder: the tests are test.sh's business.
cmake --build --preset "$preset" -j"$(nproc)" --target Kalvyn game_content
exec "./build/$preset/game/Kalvyn"
