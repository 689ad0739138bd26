// Waves are generated at mission start (100 at once) and in the frame in which a campaign wave
// starts past the last one. On the built fleet: a Very Hard mission start in each sector, then
// waves 101 to 200 one by one. Targets: the opening waves under 100 ms; each later wave under
// 10 ms until its groups reach the ship limit, under 100 ms at the limit. The counters report the
// median and the slowest later wave below and at the limit, and the first wave that reached it,
// in the thread's processor time (a shared machine's wall clock counts its other work too).
//
// Comets and debris are walked every frame: BM_UpdateComets and BM_UpdateDebris run lists of 1000
// and 10000 elements, whose times should stand about 1 : 10.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/tech.h"
#include "core/waves.h"
#include "engine/math.h"
#include "engine/models.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

bool LoadFleet() {
  static const bool loaded = [] {
    InitTrigTables();
    BuildGamePaths(KALVYN_GAME_DIR);
    return LoadSettingsDat() && LoadTechDat() && LoadModels();
  }();
  return loaded;
}

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BuildScene() {
  InitTerrain(1);
  for (Integer i = 0; i < 4; ++i)
    AddJumpPoint(AnglesToDirection(Single(90 * i + 20), 0, 52.5f), i < 2 ? Long{1} : Long{2});
  Screen = 6;
}

void BM_OpeningWaves(benchmark::State& state) {
  if (!LoadFleet()) {
    state.SkipWithError("the built game folder did not load");
    return;
  }
  const Integer sector = static_cast<Integer>(state.range(0));
  BuildScene();
  SeedRandom(1);
  for (auto _ : state) StartMission(D3DVECTOR{}, sector, 4, 180);
}
BENCHMARK(BM_OpeningWaves)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_LaterWaves(benchmark::State& state) {
  if (!LoadFleet()) {
    state.SkipWithError("the built game folder did not load");
    return;
  }
  const Integer sector = static_cast<Integer>(state.range(0));
  BuildScene();
  std::vector<double> below, at;
  double firstAtLimit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SeedRandom(2);
    StartMission(D3DVECTOR{}, sector, 4, 180);
    state.ResumeTiming();
    for (int w = 101; w <= 200; ++w) {
      const double start = ThreadMs();
      GenerateWave(sector, 4, false);
      const double ms = ThreadMs() - start;
      const Wave& wave = Mission.WaveState.Waves[w];
      bool atLimit = false;
      for (Long g = 1; g <= wave.Groups.Upper(); ++g) atLimit |= wave.Groups[g].Ships.Upper() >= kMaxGroupShips;
      if (atLimit && firstAtLimit == 0) firstAtLimit = w;
      (atLimit ? at : below).push_back(ms);
    }
  }
  state.counters["median_below_limit_ms"] = Median(below);
  state.counters["slowest_below_limit_ms"] = below.empty() ? 0 : *std::max_element(below.begin(), below.end());
  state.counters["median_at_limit_ms"] = Median(at);
  state.counters["slowest_at_limit_ms"] = at.empty() ? 0 : *std::max_element(at.begin(), at.end());
  state.counters["first_wave_at_limit"] = firstAtLimit;
}
BENCHMARK(BM_LaterWaves)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UpdateComets(benchmark::State& state) {
  InitTrigTables();
  InitTerrain(1);
  SeedRandom(3);
  for (int64_t i = 0; i < state.range(0); ++i)
    AddComet(D3DVECTOR{}, D3DVECTOR{0, 0, 500}, 1, 5, 100, 60, 0.5f, Single(i % 360), 10);
  FrameMs = 20;
  for (auto _ : state) UpdateComets();
}
BENCHMARK(BM_UpdateComets)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_UpdateDebris(benchmark::State& state) {
  InitTrigTables();
  InitTerrain(1);
  SeedRandom(4);
  Mission.Station.Exists = kTrue;
  // Far out and drifting: every piece takes the full walk and none is caught.
  for (int64_t i = 0; i < state.range(0); ++i)
    AddDebris(AnglesToDirection(Single(i % 360), 0, 400), D3DVECTOR{0.001f, 0, 0}, 2, 100, 1);
  FrameMs = 0.001;
  for (auto _ : state) UpdateDebris();
}
BENCHMARK(BM_UpdateDebris)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
