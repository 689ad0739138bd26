// A wave-100 battle: the five simulation updates of a Very Hard mission in sector 4 with the soak's
// fully built station, EffectsDetail 3 and ShowTracks on, the station refilled every frame so
// that the battle keeps its size. The battle builds up until at least 500 ships live and 20 000
// effects are in the list; the wave is launched again only if, all its groups out, too few of its
// ships live. Then 3000 frames of 16.67 ms are measured, each drawn through the 3D recorder
// between the updates (untimed, nothing reaches GL), so that the battle evolves as in the game.
//
// Google Benchmark's time is the five updates together per frame. The summary printout gives p50,
// p99 and the maximum of the five together and of each update, the live counts, the wave-start
// frame (hundreds of spawns) and the mission start (100 waves generated). Target: p99 under 1 ms
// for the five together on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/fast_paths.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "tests/support/late_wave_battle.h"

namespace {

constexpr int kMeasuredFrames = 3000;

struct Percentiles {
  double p50 = 0, p99 = 0, max = 0;
};

Percentiles Summarise(std::vector<double> values) {
  Percentiles p;
  if (values.empty()) return p;
  std::sort(values.begin(), values.end());
  auto at = [&values](double q) {
    const size_t k = std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())));
    return values[k];
  };
  p.p50 = at(0.50);
  p.p99 = at(0.99);
  p.max = values.back();
  return p;
}

std::string CpuName() {
  std::ifstream info("/proc/cpuinfo");
  std::string line;
  while (std::getline(info, line))
    if (line.rfind("model name", 0) == 0) {
      const size_t colon = line.find(':');
      return colon == std::string::npos ? line : line.substr(colon + 2);
    }
  return "unknown CPU";
}

void PrintRow(const char* name, const Percentiles& p) {
  std::printf("  %-10s p50 %8.3f ms   p99 %8.3f ms   max %8.3f ms\n", name, p.p50 * 1e3, p.p99 * 1e3, p.max * 1e3);
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RunLateWaveBattle(benchmark::State& state, bool fast) {
  FastPathFlags flags;
  if (!fast) flags = LiteralPaths();
  LateWaveOptions options;
  options.seconds = SteadySeconds;
  double missionStart = 0;
  std::unique_ptr<LateWaveBattle> battle = StartLateWaveBattle(options, missionStart);
  if (!battle) {
    state.SkipWithError("the built content does not load");
    return;
  }
  FastPaths = flags;

  // The wave-start frame, then the build-up to the battle's full size.
  const FrameTimes waveStart = StepLateWaveBattle(*battle);
  const int warmUp = BuildUpLateWaveBattle(*battle);
  const bool fullSize = warmUp < kBuildUpLimit;

  std::vector<double> total, terrain, station, enemies, effects, waves;
  for (std::vector<double>* v : {&total, &terrain, &station, &enemies, &effects, &waves}) v->reserve(kMeasuredFrames);
  Long minShips = kMaxEnemyShips, maxShips = 0, minEffects = kMaxEffects, maxEffects = 0;
  for (auto _ : state) {
    const FrameTimes t = StepLateWaveBattle(*battle);
    state.SetIterationTime(t.Total());
    total.push_back(t.Total());
    terrain.push_back(t.terrain);
    station.push_back(t.station);
    enemies.push_back(t.enemies);
    effects.push_back(t.effects);
    waves.push_back(t.waves);
    const Long ships = LiveShipCount();
    minShips = std::min(minShips, ships);
    maxShips = std::max(maxShips, ships);
    minEffects = std::min(minEffects, ActiveEffects.Upper());
    maxEffects = std::max(maxEffects, ActiveEffects.Upper());
  }
  const Percentiles all = Summarise(total);
  state.counters["p50_ms"] = all.p50 * 1e3;
  state.counters["p99_ms"] = all.p99 * 1e3;
  state.counters["max_ms"] = all.max * 1e3;
  state.counters["ships"] = static_cast<double>(maxShips);
  state.counters["effects"] = static_cast<double>(maxEffects);

  std::printf("\nLate-wave battle (%s paths), wave %d, sector %d, difficulty %d, on %s\n", fast ? "fast" : "literal",
              options.wave, options.sector, options.difficulty, CpuName().c_str());
  std::printf("  built up in %d frames%s; measured %zu frames of %.2f ms\n", warmUp,
              fullSize ? "" : " (the size was not reached)", total.size(), options.frameMs);
  std::printf("  live ships %ld .. %ld, effects %ld .. %ld\n", static_cast<long>(minShips),
              static_cast<long>(maxShips), static_cast<long>(minEffects), static_cast<long>(maxEffects));
  PrintRow("all five", all);
  PrintRow("terrain", Summarise(terrain));
  PrintRow("station", Summarise(station));
  PrintRow("enemies", Summarise(enemies));
  PrintRow("effects", Summarise(effects));
  PrintRow("waves", Summarise(waves));
  std::printf("  wave-start frame %.3f ms (enemies %.3f, waves %.3f); mission start %.1f ms\n\n",
              waveStart.Total() * 1e3, waveStart.enemies * 1e3, waveStart.waves * 1e3, missionStart * 1e3);
  std::fflush(stdout);
  EndLateWaveBattle(battle);
}

void BM_LateWaveBattle(benchmark::State& state) { RunLateWaveBattle(state, true); }
void BM_LateWaveBattleLiteral(benchmark::State& state) { RunLateWaveBattle(state, false); }

}  // namespace

BENCHMARK(BM_LateWaveBattle)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
// The same battle on the literal algorithms, for comparison (slow: run it on its own).
BENCHMARK(BM_LateWaveBattleLiteral)->Iterations(kMeasuredFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
