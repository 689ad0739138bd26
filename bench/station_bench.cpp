// One station update on a campaign station of 28 slots with 3 reactors, 3 shield generators and
// 4 engineering modules producing 4 ordnance types, no enemies, on the compiled technology tree.
// Target: a median well under 0.1 ms. Nothing in it grows with anything but the slots, the ordnance
// types and the production steps, and a frame allocates nothing.
#include <benchmark/benchmark.h>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "engine/math.h"
#include "station/station.h"

namespace {

bool BuildStation() {
  InitTrigTables();
  BuildGamePaths(KALVYN_GAME_DIR);
  if (!LoadTechDat() || TechTables.OrdnanceTechs.Upper() < 4) return false;
  CreateStation(D3DVECTOR{}, 1, 2, 180);
  Station.TechLevel = 12;
  for (Integer hp : {2, 4, 6}) {
    ApplyTech(hp, 750, false, false);
    ApplyTech(hp, 751, false, false);
    ApplyTech(hp, 754, false, false);
  }
  for (Integer hp : {3, 5, 7}) ApplyTech(hp, 760, false, false);
  for (Integer k = 1; k <= 36; ++k) Station.Shielding.ShieldSector[k] = static_cast<Integer>((k - 1) / 12 + 1);
  for (Integer hp : {8, 9, 10, 11}) {
    ApplyTech(hp, 770, false, false);
    ApplyTech(hp, 773, false, false);
  }
  for (Integer o = 1; o <= 4; ++o) Station.OrdnanceStates[o].Queued = -1;
  Mission.Resources = 1e12;
  FrameMs = 16;
  return true;
}

void BM_StationUpdate(benchmark::State& state) {
  if (!BuildStation()) {
    state.SkipWithError("the built game folder has no technology tables");
    return;
  }
  for (auto _ : state) {
    // Keep production busy: the stores never fill.
    for (Integer o = 1; o <= 4; ++o) Station.OrdnanceStates[o].Stock = 0;
    UpdateStation();
    benchmark::DoNotOptimize(Station.Power.StoredEnergy);
  }
}
BENCHMARK(BM_StationUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
