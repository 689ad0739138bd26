// A late-wave battle on the built content, for the scalability benchmark and the lockstep test: a
// Very Hard mission in a chosen sector with the soak's strong station, the wave clock set so that
// the chosen wave starts on the first frame, EffectsDetail 3 and ShowTracks on. The station's hull
// and shields are refilled before every frame so that the battle keeps its full size, and the
// wave clock is held inside the wave so that no later wave starts. Each frame runs the five
// updates (timed only when the options name a stopwatch), then draws the battle through the 3D
// recorder, untimed. The harness reads no clock itself: the benchmark hands it one.
#pragma once

#include <cstdint>
#include <memory>

#include "core/types.h"
#include "tests/support/test_support.h"

struct LateWaveOptions {
  Integer sector = 4;
  Integer difficulty = 4;
  Integer wave = 100;
  uint64_t seed = 100;
  double frameMs = 1000.0 / 60;
  bool draw = true;
  Long waveShips = 0;  // above 0: the wave keeps only its first so many ships, the rest of its groups dropped
  double (*seconds)() = nullptr;  // the benchmark's stopwatch; without one every time is 0
};

// Seconds taken by each of the five updates of one frame.
struct FrameTimes {
  double terrain = 0, station = 0, enemies = 0, effects = 0, waves = 0;
  double Total() const { return terrain + station + enemies + effects + waves; }
};

// The run: its temporary game folder and the clock seam's time.
struct LateWaveBattle {
  LateWaveOptions options;
  TempGameFolder game;
  uint64_t clock = 0;  // microseconds
};

// Resets the game, loads the built content into a fresh temporary game folder and starts the
// mission (its time in missionStartSeconds). Nothing is simulated yet.
std::unique_ptr<LateWaveBattle> StartLateWaveBattle(const LateWaveOptions& options, double& missionStartSeconds);
// The battle the oracle tests walk through: wave 100 cut to waveShips ships, not drawn.
std::unique_ptr<LateWaveBattle> StartOracleBattle(uint64_t seed, Long waveShips = 150);
// One frame: the station refilled, the five updates, the drawing. Returns the updates' times.
FrameTimes StepLateWaveBattle(LateWaveBattle& battle);
// Marks the current wave's groups pending again, so that the scheduler launches them once more.
void RelaunchCurrentWave();
// The benchmark's build-up, after the wave-start frame: frames run until at least 500 ships live
// and 20 000 effects are in the list. The wave is launched again (every 120 frames) only once all
// its groups have been launched and fewer than 500 of the ships are still alive, so the battle is
// the wave's own unless the content yields too few ships. Returns the frames run, the wave-start
// frame counted; kBuildUpLimit means the size was not reached.
constexpr int kBuildUpLimit = 20000;
int BuildUpLateWaveBattle(LateWaveBattle& battle);
// Ships alive, and effects in the list.
Long LiveShipCount();
// Ends the run: the game state reset and the folder removed.
void EndLateWaveBattle(std::unique_ptr<LateWaveBattle>& battle);
