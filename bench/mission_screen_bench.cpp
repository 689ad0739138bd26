// The mission screen: LaunchMission for each sector at Very Hard (scene, station, 100 waves, the
// wave-0 snapshot, the HUD and the command bar), and the screen's own per-frame input step (pick
// ray, strip test, affordability) with five hardpoints selected and the cursor over the world.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "platform/input.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/support/test_support.h"
#include "offscreen_game.h"

namespace {
struct MissionBenchGame {
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  MissionBenchGame() {
    StartBuiltGame(folder, kWithDesigns);  // no display is needed
    GameRunning = true;
  }
};

MissionBenchGame& Game() {
  static std::unique_ptr<MissionBenchGame> game = std::make_unique<MissionBenchGame>();
  return *game;
}

void LaunchVeryHard(benchmark::State& state) {
  Game();
  const auto sector = static_cast<Integer>(state.range(0));
  for (auto _ : state) {
    Gamma.Current.Brightness = 0;
    LaunchMission(sector, 4);
    benchmark::DoNotOptimize(Mission.WaveState.Waves.Upper());
  }
}
BENCHMARK(LaunchVeryHard)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

// The input step on a quiet frame: the devices read, the strip and camera step, the GUI's step
// and the world input (the pick ray meets the plane; no click).
void MissionInputStep(benchmark::State& state) {
  Game();
  Gamma.Current.Brightness = 0;
  LaunchMission(2, 2);
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  RestoreView(2);
  for (Integer hp = 2; hp <= 6; ++hp) ApplyTech(hp, 720, false, false);
  SelectionState& sel = Mission.PointerState.SelectionState;
  sel.Selection.Clear();
  for (Integer hp = 2; hp <= 6; ++hp) sel.Selection.Append(hp);
  sel.SelectionKind = 1;
  ScriptedInput = ScriptedInputDevices{};
  ScriptedInput.active = true;
  ScriptedInput.mouse.lX = 512;
  ScriptedInput.mouse.lY = 300;
  HandleInput();
  ScriptedInput.mouse.lX = ScriptedInput.mouse.lY = 0;
  for (auto _ : state) HandleInput();
  ScriptedInput = ScriptedInputDevices{};
}
BENCHMARK(MissionInputStep)->Unit(benchmark::kMicrosecond);
}  // namespace
