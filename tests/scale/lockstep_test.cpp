// The lockstep run: one late-wave battle played twice from the same seed, once with every step on
// its literal algorithm and once on the fast paths, with a digest of the whole battle after every
// frame (everything a snapshot stores, through its field list, and the rest: death steps, phases,
// the threat lists with later duplicates dropped, EMP counters, selection, score and the random
// generator). The digests must agree frame by frame; a mismatch replays both runs to that frame
// and names the first differing values.
//
// In CI the battle is the benchmark's wave 100 (sector 4, Very Hard) cut to its first 150 ships:
// their carriers' craft join them, and over its 600 frames the fire of both sides builds it up to
// about 5000 effects. The disabled test runs the benchmark's whole wave-100 battle on demand
// (--gtest_also_run_disabled_tests).
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "core/fast_paths.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "tests/support/battle_digest.h"
#include "tests/support/late_wave_battle.h"

namespace {

struct RunResult {
  std::vector<BattleDigest> digests;
  Long peakShips = 0, peakEffects = 0;
  std::vector<std::pair<std::string, uint64_t>> values;  // at the frame asked for
};

RunResult Play(const LateWaveOptions& options, int frames, bool fast, int valuesAt, int relaunchUntil) {
  RunResult result;
  double missionStart = 0;
  std::unique_ptr<LateWaveBattle> battle = StartLateWaveBattle(options, missionStart);
  if (!battle) return result;
  FastPaths = fast ? FastPathFlags{} : LiteralPaths();
  for (int frame = 1; frame <= frames; ++frame) {
    // The wave's groups launch again a few times early on, so that the battle reaches its size.
    if (frame <= relaunchUntil && frame % 50 == 0) RelaunchCurrentWave();
    StepLateWaveBattle(*battle);
    result.peakShips = std::max(result.peakShips, LiveShipCount());
    result.peakEffects = std::max(result.peakEffects, ActiveEffects.Upper());
    if (frame == valuesAt) {
      result.values = DigestValues();
      break;
    }
    result.digests.push_back(DigestBattle());
  }
  EndLateWaveBattle(battle);
  return result;
}

struct Peaks {
  Long ships = 0, effects = 0;
};

Peaks ExpectLockstep(const LateWaveOptions& options, int frames, int relaunchUntil) {
  const RunResult literal = Play(options, frames, false, 0, relaunchUntil);
  const Peaks peaks{literal.peakShips, literal.peakEffects};
  EXPECT_EQ(literal.digests.size(), static_cast<size_t>(frames)) << "the built content loads";
  const RunResult fast = Play(options, frames, true, 0, relaunchUntil);
  if (fast.digests.size() != literal.digests.size() || literal.digests.size() != static_cast<size_t>(frames)) {
    ADD_FAILURE() << "the runs played " << literal.digests.size() << " and " << fast.digests.size() << " frames";
    return peaks;
  }
  std::cout << "lockstep: " << frames << " frames, peaks " << literal.peakShips << " ships and "
            << literal.peakEffects << " effects\n";
  for (size_t k = 0; k < literal.digests.size(); ++k) {
    if (literal.digests[k] == fast.digests[k]) continue;
    const int frame = static_cast<int>(k) + 1;
    const RunResult a = Play(options, frames, false, frame, relaunchUntil);
    const RunResult b = Play(options, frames, true, frame, relaunchUntil);
    std::string lines;
    for (const std::string& line : FirstDifferences(a.values, b.values, 12)) lines += "\n  " + line;
    ADD_FAILURE() << "frame " << frame << ": the fast paths left a different battle:" << lines;
    break;
  }
  return peaks;
}

TEST(Lockstep, TheLiteralAndTheFastPathsPlayTheSameBattle) {
  LateWaveOptions options;  // sector 4, Very Hard, wave 100
  options.seed = 4040;
  options.waveShips = 150;
  const Peaks peaks = ExpectLockstep(options, 600, 0);
  // The size the comparison is meant to reach, with room for changes in the content's balance.
  EXPECT_GE(peaks.ships, 150);
  EXPECT_GE(peaks.effects, 4000);
}

TEST(Lockstep, DISABLED_TheWave100BattleOfTheBenchmark) {
  LateWaveOptions options;  // sector 4, Very Hard, wave 100
  ExpectLockstep(options, 3000, 0);
}

}  // namespace

