// Drawing the station on the built content, offscreen: the display station of the menu backdrop
// (22 slots, 21 modules with their upgrades) and a campaign station of 28 slots with a module on
// every slot, each frame timed against the same hull drawn alone, alternately in one process so
// that the ratio holds on a busy machine (x_hull is the station's time over the hull's). The
// median of five repetitions is reported. Target: the slots' plates, markers and overlays stay
// three draw calls, so the station costs about its module models and little more.
#include <benchmark/benchmark.h>

#include <memory>

#include "backdrop/backdrop.h"
#include "core/log.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "core/tech.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "platform/gl_display.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/support/test_support.h"
#include "offscreen_game.h"
#include "twin_support.h"

namespace {

// The built content with the station's effects at full detail and the ramp at full brightness.
bool OpenContent() {
  static BuiltContent content;
  if (content.ready) return true;
  if (!OpenBuiltContent(content)) return false;
  SeedRandom(1);
  EffectsDetail = 3;
  ShowDamage = true;
  SetGammaRamp(0, 0, 0, 1);
  return true;
}

void SetScene() {
  InitTerrain(1);
  AddLight(D3DVECTOR{-500, 400, -300}, 3, 1000, 1, 1, 0.95f, 1, 0, 0, 0, 1);
  SetCameraMode(0, 0, 3);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{35, 200, 0}, D3DVECTOR{}, 14, 0, kFalse);
  LastViewMatrix = ViewMatrix;
}

void StationFrame() {
  ClearScreen(0, 1, 0);
  ClearSpriteBatches();
  DrawStation(0, 0, 1024, 768);
  FlushSpriteBatches();
  FlipDisplay();
  ReadOnePixel();
}

// The station as built, timed against a copy of it without its slots.
void RunAgainstHull(benchmark::State& state) {
  const StationRec full = Station;
  StationRec hull = Station;
  hull.Hardpoints.Clear();
  const std::vector<FrameVariant> variants = {
      {"station", StationFrame, [&] { Station = full; }},
      {"hull", StationFrame, [&] { Station = hull; }},
  };
  RunAlternately(state, variants);
  Station = full;
}

void BM_DisplayStation(benchmark::State& state) {
  if (!OpenContent()) return state.SkipWithError(kGameDidNotOpen);
  SetScene();
  Screen = 0;
  SimulationHalted = false;
  CreateStation(D3DVECTOR{}, 0, 4, -30);
  BuildDisplayStation();
  RunAgainstHull(state);
}
BENCHMARK(BM_DisplayStation)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CampaignStation(benchmark::State& state) {
  if (!OpenContent()) return state.SkipWithError(kGameDidNotOpen);
  SetScene();
  Screen = 6;
  SimulationHalted = false;
  TacticalMode = true;
  CreateStation(D3DVECTOR{}, 1, 2, 180);
  // Every slot built: turrets, beams, launchers, reactors, shields and engineering in turn.
  static constexpr Integer kModules[] = {720, 730, 740, 750, 760, 770};
  for (Long hp = 2; hp <= Station.Hardpoints.Upper(); ++hp)
    ApplyTech(static_cast<Integer>(hp), kModules[(hp - 2) % 6], false, false);
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) Station.Hardpoints[hp].PowerPriority = 1;
  state.counters["slots"] = static_cast<double>(Station.Hardpoints.Upper());
  RunAgainstHull(state);
}
BENCHMARK(BM_CampaignStation)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
