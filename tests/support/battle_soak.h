// The battle soak: a headless mission on the built content, played as the game plays it, with the
// reference checker after every frame.
//
// Each frame measures its length through the clock seam (5 to 50 ms, drawn from the soak's own
// generator), runs the five simulation updates and then draws the battle in the renderer's order
// (sprite batches emptied, skybox, far backdrop, depth cleared, view restored, near backdrop,
// station, ships, effects) through the 3D draw recorder with no display open, since the drawing
// moves the battle on (barrel frames, trail puffs, glow decay, random draws). A campaign runs
// against a strong station built through ApplyTech (every weapon family, point defence, the
// science lab); a scripted player selects slots and ships, orders and cancels targets, dismantles
// and rebuilds modules through the station's own procedures, and rewinds to the current wave's
// snapshot now and then. One seed decides the whole run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/types.h"

struct SoakOptions {
  Integer sector = 1;         // 0: the menu's backdrop battle (its own station, no player)
  Integer difficulty = 2;
  uint64_t seed = 1;
  Integer firstWave = 1;      // the wave clock is set so that this wave starts first
  Integer waves = 1;          // the run ends when this many waves have started and run their course
  Integer rewinds = 0;        // rewinds to the current wave's snapshot, spread over the run
  bool loseStation = false;   // the station is destroyed mid-wave; the run ends once the fleet has left
  bool draw = true;
  bool checkEveryFrame = true;
  long maxFrames = 0;         // 0: no limit
  std::function<void(const std::string&)> progress;  // a line per wave start; nullptr: silent
};

struct SoakReport {
  uint64_t seed = 0;
  long frames = 0;
  Integer firstWave = 0, lastWave = 0;
  double simulatedMs = 0;
  double kills = 0;
  Long peakShips = 0, peakEffects = 0, peakDebris = 0;
  long draws = 0;             // 3D draw calls recorded
  long shipShots = 0;         // projectiles and beams the ships fired
  long stationHits = 0;       // frames in which the station's shield or hull lost points
  int rewinds = 0;
  bool stationLost = false;
  std::string failure;        // empty when the checker found nothing; else the frame, the invariants and records
  bool Passed() const { return failure.empty(); }
  std::string Text() const;   // the report, a few lines
};

// The soak's strong station on the running campaign's full layout: reactors, shields over the
// whole circle, engineering, point-defence and plain turrets, beams, missile launchers and the
// science lab with its EMP device (slots 2 .. 22); slots 23 .. 28 stay free.
void BuildSoakStation();
// The battle drawn as the renderer draws it, from view 1 (far) and view 2 (near).
void DrawBattleFrame();

// Runs one soak in a fresh temporary game folder; it resets the whole game state before and after.
SoakReport RunBattleSoak(const SoakOptions& options);
