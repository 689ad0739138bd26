#!/bin/sh
# Long battle soaks on demand: builds the release soak program and runs it with the arguments
# given, e.g.  tools/soak.sh --sector 4 --difficulty 3 --seed 99 --waves 100
# (see bench/soak/battle_soak_main.cpp for every option). Set PRESET=asan for the sanitizer build.
set -e
cd "$(dirname "$0")/.."
preset=${PRESET:-release}
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j3 --target battle_soak game_content
exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "build/$preset/bench/battle_soak" "$@"
