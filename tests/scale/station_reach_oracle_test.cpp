// The station weapons' automatic choice among the ships with the reach pre-test (the fast path)
// against the literal choice that turns every ship into the slot's frame: the same target, aim
// point and random draws for every hardpoint of the late-wave battle's station, at many ranges and
// arcs, over a battle that grows to hundreds of ships, and with ships placed right at the edge of a
// weapon's reach and off every finite point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iostream>
#include <limits>

#include "core/fast_paths.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "station/station.h"
#include "tests/support/late_wave_battle.h"

namespace {

bool Same(const TargetCandidate& a, const TargetCandidate& b) {
  return a.Kind == b.Kind && a.Index == b.Index && std::memcmp(&a.Point, &b.Point, sizeof a.Point) == 0 &&
         std::memcmp(&a.Distance, &b.Distance, sizeof a.Distance) == 0 &&
         std::memcmp(&a.Score, &b.Score, sizeof a.Score) == 0;
}

TargetCandidate Choose(Integer hp, const TargetingPrefs& prefs, Integer arc, Single range, bool fast) {
  FastPaths.StationReach = fast;
  return SelectModuleTarget(hp, prefs, arc, range, WeaponEnergyBolt, false, 0);
}

// Every hardpoint at every range and arc: the literal and the fast choice, from the same random
// generator state, give the same target and leave the generator in the same state.
long long measured[2] = {0, 0};  // ships turned into the slot's frame, literal and fast

int ExpectSameChoices(int frame) {
  TargetingPrefs prefs;
  prefs.AutoTarget = kTrue;
  for (Integer c = 1; c <= 6; ++c) prefs.TargetClass[c] = kTrue;
  int found = 0;
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) {
    for (Single range : {0.5f, 3.0f, 8.0f, 20.0f, 60.0f, 400.0f}) {
      for (Integer arc : {Integer{15}, Integer{90}, Integer{180}}) {
        const uint64_t generator = RandomGeneratorState();
        long long before = WorkCounts.TargetShipsMeasured;
        const TargetCandidate literal = Choose(static_cast<Integer>(hp), prefs, arc, range, false);
        measured[0] += WorkCounts.TargetShipsMeasured - before;
        const uint64_t afterLiteral = RandomGeneratorState();
        SeedRandom(generator);
        before = WorkCounts.TargetShipsMeasured;
        const TargetCandidate fast = Choose(static_cast<Integer>(hp), prefs, arc, range, true);
        measured[1] += WorkCounts.TargetShipsMeasured - before;
        EXPECT_TRUE(Same(literal, fast)) << "frame " << frame << ", hardpoint " << hp << ", range " << range
                                         << ", arc " << arc << ": ship " << literal.Index << " against " << fast.Index;
        EXPECT_EQ(afterLiteral, RandomGeneratorState());
        found += literal.Kind != 0;
      }
    }
  }
  FastPaths.StationReach = true;
  return found;
}

TEST(StationReachOracle, TheFastChoiceMatchesTheLiteralOneInTheLateWaveBattle) {
  LateWaveOptions options;  // sector 4, Very Hard, wave 100
  options.seed = 77;
  options.waveShips = 150;
  options.draw = false;
  double missionStart = 0;
  std::unique_ptr<LateWaveBattle> battle = StartLateWaveBattle(options, missionStart);
  ASSERT_TRUE(battle) << "the built content loads";
  int found = 0;
  for (int frame = 1; frame <= 400; ++frame) {
    StepLateWaveBattle(*battle);
    if (frame % 40 == 0) found += ExpectSameChoices(frame);
    if (HasFailure()) break;
  }
  EXPECT_GT(found, 100) << "the comparison met ships within reach";
  std::cout << "ships turned into a slot's frame: literal " << measured[0] << ", fast " << measured[1] << "\n";
  EXPECT_LT(measured[1] * 2, measured[0]) << "the pre-test drops most ships";
  EXPECT_GT(Station.Hardpoints.Upper(), 5);

  // One live ship at a time, right at the edge of a weapon's reach (a few parts in a million in
  // or out), or off every finite point.
  Long lone = 0;
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    if (IsTrue(EnemyShips[s].Info.Alive) && EnemyShips[s].Info.Class < 3 && lone == 0) lone = s;
    else EnemyShips[s].Info.Alive = kFalse;
  }
  ASSERT_GT(lone, 0);
  TargetingPrefs prefs;
  prefs.AutoTarget = kTrue;
  for (Integer c = 1; c <= 6; ++c) prefs.TargetClass[c] = kTrue;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  int inside = 0, outside = 0;
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) {
    const D3DVECTOR origin = ObjectPosition(D3DVECTOR{}, ObjectModule, static_cast<Integer>(hp), 0);
    for (int k = 0; k < 24; ++k) {
      Single length;
      const D3DVECTOR dir = VecNormalize(D3DVECTOR{std::sin(k * 0.7f), std::cos(k * 1.3f), std::sin(k * 2.1f + 1)}, length);
      const Single edge = 8.0f * (1.0f + 1e-6f * static_cast<Single>(k % 9 - 4));
      EnemyShip& ship = EnemyShips[lone];
      if (k == 22) ship.Position = D3DVECTOR{nan, 0, 0};
      else if (k == 23) ship.Position = D3DVECTOR{inf, 0, -inf};
      else ship.Position = VecAdd(origin, VecScale(dir, edge));
      const TargetCandidate literal = Choose(static_cast<Integer>(hp), prefs, 180, 8.0f, false);
      const TargetCandidate fast = Choose(static_cast<Integer>(hp), prefs, 180, 8.0f, true);
      EXPECT_TRUE(Same(literal, fast)) << "hardpoint " << hp << ", case " << k;
      (literal.Kind != 0 ? inside : outside) += 1;
    }
  }
  FastPaths.StationReach = true;
  EXPECT_GT(inside, 10);
  EXPECT_GT(outside, 10);
  EndLateWaveBattle(battle);
}

}  // namespace
