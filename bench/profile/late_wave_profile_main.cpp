// The wave-100 battle of the late-wave benchmark as a plain program, for profilers: builds the
// battle up to its full size, then runs a number of frames inside MeasuredLateWaveFrames, so that
// a profiler can count only those, e.g.
//
//   valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no
//            --toggle-collect='*MeasuredLateWaveFrames*' build/release/bench/late_wave_profile --frames 50
//
// Where valgrind's header is installed, the build-up runs uninstrumented (many times faster under
// callgrind).
//
//   late_wave_profile [--frames N] [--skip N] [--literal] [--seed N] [--wave-start] [--per-frame]
//
// --skip N runs N frames after the build-up before measuring, uninstrumented: the costliest frames
// come late, when the fleet has grown to about 1970 ships and engages the station.
// --per-frame prints each measured frame's times and station targeting work, to find the slow
// frames of an update (a timer's noise aside, the same frames come out of every run).
// --wave-start measures the wave-start frame alone (hundreds of spawns) inside MeasuredWaveStart
// and stops there.
//
// Prints the live counts before and after the measured frames, the mean time of each update, the
// work counters per measured frame and a digest of the whole battle at the end (two builds that
// play the same battle print the same digest); exits 2 on a bad argument.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "core/fast_paths.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "tests/support/battle_digest.h"
#include "tests/support/late_wave_battle.h"

namespace {

// Kept out of line: the profiler's toggle names it.
[[gnu::noinline]] FrameTimes MeasuredWaveStart(LateWaveBattle& battle) { return StepLateWaveBattle(battle); }

// Kept out of line: the profiler's toggle names it.
[[gnu::noinline]] FrameTimes MeasuredLateWaveFrames(LateWaveBattle& battle, long frames, bool perFrame) {
  FrameTimes sum;
  for (long k = 0; k < frames; ++k) {
    const BattleWork before = WorkCounts;
    const FrameTimes t = StepLateWaveBattle(battle);
    if (perFrame)
      std::printf("frame %ld: %ld ships, %ld effects; ms: station %.3f, enemies %.3f, effects %.3f; "
                  "%lld station searches measured %lld ships\n",
                  k + 1, static_cast<long>(LiveShipCount()), static_cast<long>(ActiveEffects.Upper()), t.station * 1e3,
                  t.enemies * 1e3, t.effects * 1e3, WorkCounts.TargetSearches - before.TargetSearches,
                  WorkCounts.TargetShipsMeasured - before.TargetShipsMeasured);
    sum.terrain += t.terrain;
    sum.station += t.station;
    sum.enemies += t.enemies;
    sum.effects += t.effects;
    sum.waves += t.waves;
  }
  return sum;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 50;
  long skip = 0;
  bool literal = false;
  bool waveStart = false;
  bool perFrame = false;
  LateWaveOptions options;
  options.seconds = SteadySeconds;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--literal") { literal = true; continue; }
    if (arg == "--wave-start") { waveStart = true; continue; }
    if (arg == "--per-frame") { perFrame = true; continue; }
    char* end = nullptr;
    const long long value = k + 1 < argc ? std::strtoll(argv[k + 1], &end, 10) : 0;
    if (k + 1 >= argc || end == argv[k + 1] || *end != '\0' || value < 0) {
      std::fprintf(stderr, "late_wave_profile: %s needs a number\n", arg.c_str());
      return 2;
    }
    ++k;
    if (arg == "--frames") frames = static_cast<long>(value);
    else if (arg == "--skip") skip = static_cast<long>(value);
    else if (arg == "--seed") options.seed = static_cast<uint64_t>(value);
    else {
      std::fprintf(stderr, "late_wave_profile: bad argument %s\n", arg.c_str());
      return 2;
    }
  }
  double missionStart = 0;
  std::unique_ptr<LateWaveBattle> battle = StartLateWaveBattle(options, missionStart);
  if (!battle) {
    std::fprintf(stderr, "late_wave_profile: the built content does not load\n");
    return 1;
  }
  if (literal) FastPaths = LiteralPaths();
  if (waveStart) {
    CALLGRIND_START_INSTRUMENTATION;
    const FrameTimes t = MeasuredWaveStart(*battle);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("wave-start frame: %ld ships, %ld effects; ms: all five %.3f, station %.3f, enemies %.3f, "
                "effects %.3f, waves %.3f\n",
                static_cast<long>(LiveShipCount()), static_cast<long>(ActiveEffects.Upper()), t.Total() * 1e3,
                t.station * 1e3, t.enemies * 1e3, t.effects * 1e3, t.waves * 1e3);
    EndLateWaveBattle(battle);
    return 0;
  }
  StepLateWaveBattle(*battle);  // the wave-start frame
  const int warmUp = BuildUpLateWaveBattle(*battle);
  std::printf("built up in %d frames: %ld ships, %ld effects\n", warmUp, static_cast<long>(LiveShipCount()),
              static_cast<long>(ActiveEffects.Upper()));
  if (skip > 0) {
    for (long k = 0; k < skip; ++k) StepLateWaveBattle(*battle);
    std::printf("skipped %ld frames: %ld ships, %ld effects\n", skip, static_cast<long>(LiveShipCount()),
                static_cast<long>(ActiveEffects.Upper()));
  }
  const BattleWork before = WorkCounts;
  CALLGRIND_START_INSTRUMENTATION;
  const FrameTimes sum = MeasuredLateWaveFrames(*battle, frames, perFrame);
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("after %ld frames: %ld ships, %ld effects\n", frames, static_cast<long>(LiveShipCount()),
              static_cast<long>(ActiveEffects.Upper()));
  const double n = frames > 0 ? static_cast<double>(frames) : 1;
  std::printf("mean ms per frame: all five %.3f, terrain %.3f, station %.3f, enemies %.3f, effects %.3f, waves %.3f\n",
              sum.Total() * 1e3 / n, sum.terrain * 1e3 / n, sum.station * 1e3 / n, sum.enemies * 1e3 / n,
              sum.effects * 1e3 / n, sum.waves * 1e3 / n);
  std::printf("per frame: %.0f massing pairs, %.0f removal holders, %.0f waypoint candidates, %.0f blockers, "
              "%.0f threat entries\n",
              (WorkCounts.MassingPairs - before.MassingPairs) / n, (WorkCounts.RemovalHolders - before.RemovalHolders) / n,
              (WorkCounts.WaypointCandidates - before.WaypointCandidates) / n,
              (WorkCounts.WaypointBlockers - before.WaypointBlockers) / n,
              (WorkCounts.ThreatEntries - before.ThreatEntries) / n);
  std::printf("per frame: %.0f ships filed and %.0f compared by the waypoint grid\n",
              (WorkCounts.WaypointGathered - before.WaypointGathered) / n,
              (WorkCounts.WaypointChecked - before.WaypointChecked) / n);
  // Two builds that play the same battle print the same digest.
  const BattleDigest digest = DigestBattle();
  std::printf("battle digest %016llx %016llx\n", static_cast<unsigned long long>(digest.stored),
              static_cast<unsigned long long>(digest.extra));
  EndLateWaveBattle(battle);
  return 0;
}
