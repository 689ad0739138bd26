// The command bar on a busy screen: a full grid (an empty slot's build list on a campaign station)
// and 300 GUI buttons in the lists, as with a popup and the panels open. The affordability check
// runs every frame of play (target under 10 microseconds); a rebuild follows every selection
// change (target under 100 microseconds).
#include <benchmark/benchmark.h>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/settings.h"
#include "engine/math.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

bool BuildBusyScreen() {
  InitTrigTables();
  BuildGamePaths(KALVYN_GAME_DIR);
  if (!LoadSettingsDat() || !LoadTechDat()) return false;
  InitGUI();
  Screen = 6;
  SubMode = 0;
  Mission.Difficulty = 2;
  Mission.TargetRank = 7;
  Mission.Resources = 1000;
  CreateStation(D3DVECTOR{}, 1, 2, 0);
  Station.TechLevel = 12;
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 721, false, false);
  // Other screens' and panels' buttons fill the list ahead of the bar's.
  for (Integer id = 1; id <= 300 - 16 - 1; ++id)
    CreateButton(static_cast<Integer>(1000 + id), 1, 0, 10, 10, 20, 20, StyleNone, StyleNone, StyleNone, StyleNone,
                 StyleNone, 0, 0, 0, 0, 0, "", "Item: $10", true);
  ClearSelection(false);
  ToggleSelection(2, 1, false);
  BuildCommandBar();
  return GUIButtons.Upper() >= 300;
}

void BM_UpdateCommandAffordability(benchmark::State& state) {
  if (!BuildBusyScreen()) {
    state.SkipWithError("the built game folder has no settings or technology tables");
    return;
  }
  Long frame = 0;
  for (auto _ : state) {
    Mission.Resources = (++frame & 1) != 0 ? 100 : 5000;  // the priced buttons flip every call
    UpdateCommandAffordability();
    benchmark::DoNotOptimize(GUIButtons[GUIButtons.Upper()].State);
  }
}
BENCHMARK(BM_UpdateCommandAffordability)->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_BuildCommandBar(benchmark::State& state) {
  if (!BuildBusyScreen()) {
    state.SkipWithError("the built game folder has no settings or technology tables");
    return;
  }
  for (auto _ : state) {
    BuildCommandBar();
    benchmark::DoNotOptimize(GUIButtons[GUIButtons.Upper()].State);
  }
}
BENCHMARK(BM_BuildCommandBar)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
