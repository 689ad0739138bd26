// A wave-100 battle: the five simulation updates of a Very Hard mission in sector 4 with the soak's
// fully built station, EffectsDetail 3 and ShowTracks on, the station refilled every frame so
// that the battle keeps its size. The battle builds up until at least 500 ships live and 20 000
// effects are in the list; the wave is launched again only if, all its groups out, too few of its
// ships live. Then, after one settling frame, 3000 frames of 16.67 ms are measured, each drawn
// through the 3D recorder between the updates (untimed, nothing reaches GL), so that the battle
// evolves as in the game.
//
// Google Benchmark's time is the five updates together per frame. The summary printout gives p50,
// p99 and the maximum of the five together and of each update, the live counts, the wave-start
// frame (hundreds of spawns) and the mission start (100 waves generated). Target: p99 under 1 ms
// for the five together on one core.
//
// A shared host's other work lands on some frames of a run and slows them: the same build's p99
// has ranged from 0.83 to 1.37 ms on a shared machine. So before the measured run, forked copies
// of the built-up battle play the same frames (the simulation reads no clock, so each copy plays
// the same battle, checked by its digest). The summary also gives the percentiles of each frame's
// least time over all the runs: the time of the work itself, with the host's noise left only
// where it hit the same frame in every run. A slow spell of the host that outlasts the runs (the
// whole distribution shifts, p50 too) still slows them all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/fast_paths.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "tests/support/battle_digest.h"
#include "tests/support/late_wave_battle.h"

namespace {

constexpr int kMeasuredFrames = 3000;
constexpr int kRuns = 3;  // the measured run and the copies before it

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

// What a forked copy of the battle sends back: each frame's times, then the digest at its end.
struct CopyRun {
  std::vector<FrameTimes> frames;
  BattleDigest digest;
};

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Readies a process's battle after a fork, here as in each copy, so that the fork's costs stay out
// of the measured frames. Every page the two processes shared faults on its first write: the
// resident ones are faulted in at once (else a frame that first writes a few thousand of them
// takes up to 3 ms more, in every run). Then one unmeasured frame takes the cold caches (10 ms
// and more for the first frame). False where the kernel cannot fault pages in (before Linux 5.14).
bool SettleAfterFork(LateWaveBattle& battle) {
  std::ifstream file("/proc/self/maps");
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  const unsigned long page = static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident;
  bool faultedIn = true;
  for (const std::string& line : lines) {
    unsigned long start = 0, end = 0;
    char perms[5] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) != 3) continue;
    if (perms[0] != 'r' || perms[1] != 'w' || perms[3] != 'p') continue;
    // Only the resident pages: the others fault on their first touch in an unforked run as well.
    const unsigned long pages = (end - start) / page;
    resident.assign(pages, 0);
    if (mincore(reinterpret_cast<void*>(start), end - start, resident.data()) != 0) continue;
    for (unsigned long k = 0; k < pages && faultedIn;) {
      unsigned long next = k;
      while (next < pages && (resident[next] & 1)) ++next;
      if (next > k && madvise(reinterpret_cast<void*>(start + k * page), (next - k) * page, MADV_POPULATE_WRITE) != 0)
        faultedIn = errno != EINVAL;
      k = next + 1;
    }
  }
  StepLateWaveBattle(battle);
  return faultedIn;
}

// Plays the settling frame and the `frames` after it in a forked copy of the process, leaving this
// one's battle where it is. False if the copy could not run or report.
bool PlayInCopy(LateWaveBattle& battle, int frames, CopyRun& run) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return false;
  }
  if (child == 0) {
    close(pipeEnds[0]);
    std::vector<FrameTimes> times(static_cast<size_t>(frames));
    if (!SettleAfterFork(battle)) _exit(1);
    for (FrameTimes& t : times) t = StepLateWaveBattle(battle);
    const BattleDigest digest = DigestBattle();
    const bool sent = WriteAll(pipeEnds[1], times.data(), times.size() * sizeof(FrameTimes)) &&
                      WriteAll(pipeEnds[1], &digest, sizeof digest);
    // No destructors: the temporary game folder belongs to the parent.
    _exit(sent ? 0 : 1);
  }
  close(pipeEnds[1]);
  run.frames.assign(static_cast<size_t>(frames), FrameTimes{});
  const bool read = ReadAll(pipeEnds[0], run.frames.data(), run.frames.size() * sizeof(FrameTimes)) &&
                    ReadAll(pipeEnds[0], &run.digest, sizeof run.digest);
  close(pipeEnds[0]);
  int status = 0;
  const bool exited = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return read && exited;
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

  // The copies play the measured frames first, one after another so that they never share the core.
  std::vector<CopyRun> copies(kRuns - 1);
  bool copiesPlayed = true;
  for (CopyRun& copy : copies) copiesPlayed = copiesPlayed && PlayInCopy(*battle, kMeasuredFrames, copy);
  // The measured run plays the settling frame too, copies or not, so that it plays the same frames.
  copiesPlayed = SettleAfterFork(*battle) && copiesPlayed;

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
  const BattleDigest digest = DigestBattle();
  bool samePlay = copiesPlayed && total.size() == static_cast<size_t>(kMeasuredFrames);
  for (const CopyRun& copy : copies) samePlay = samePlay && copy.digest == digest;
  std::vector<double> least = total;
  if (samePlay)
    for (const CopyRun& copy : copies)
      for (size_t k = 0; k < least.size(); ++k) least[k] = std::min(least[k], copy.frames[k].Total());
  const Percentiles leastAll = Summarise(least);
  state.counters["p50_ms"] = all.p50 * 1e3;
  state.counters["p99_ms"] = all.p99 * 1e3;
  state.counters["max_ms"] = all.max * 1e3;
  if (samePlay) state.counters["least_p99_ms"] = leastAll.p99 * 1e3;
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
  if (samePlay) {
    std::printf("  the same frames played %d times, p50 / p99 of each run:", kRuns);
    for (const CopyRun& copy : copies) {
      std::vector<double> run(copy.frames.size());
      for (size_t k = 0; k < run.size(); ++k) run[k] = copy.frames[k].Total();
      const Percentiles p = Summarise(run);
      std::printf(" %.3f / %.3f ms (copy),", p.p50 * 1e3, p.p99 * 1e3);
    }
    std::printf(" %.3f / %.3f ms (this run)\n  each frame's least time over the %d runs:\n", all.p50 * 1e3,
                all.p99 * 1e3, kRuns);
    PrintRow("all five", leastAll);
  } else {
    std::printf("  the copies of the battle %s: no least times\n",
                copiesPlayed ? "played a different battle" : "could not run or be faulted in");
  }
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
