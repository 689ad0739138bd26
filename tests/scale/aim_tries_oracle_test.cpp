// The attack turrets' aim tries with the quick refusal of points surely out of reach or arc
// (FastPaths.AimTries), with and without the skip of every try of a hull box surely outside the
// arc (FastPaths.AimTrySkips), against the literal tries, on the turret poses of the late-wave
// battle: every attack turret of every live ship, every few frames as the fleet closes on the
// station, searched on the three forms from one generator state, gives the same target and the
// same state.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

#include "core/fast_paths.h"
#include "enemies/enemies.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "tests/support/late_wave_battle.h"

namespace {

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Tally {
  int searches = 0, found = 0;
  long long literalTests = 0, fastTests = 0, skipped = 0;
};

void ExpectSameSearches(int frame, Tally& tally) {
  const uint64_t before = RandomGeneratorState();
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    const EnemyShip& ship = EnemyShips[s];
    if (!IsTrue(ship.Info.Alive)) continue;
    const Integer si = static_cast<Integer>(s);
    for (Long t = 1; t <= ship.Weapons.Upper(); ++t) {
      const ShipWeapon& w = ship.Weapons[t];
      if (IsTrue(w.Defend)) continue;
      const Integer ti = static_cast<Integer>(t);
      TargetCandidate chosen[3];
      uint64_t state[3];
      long long tests[3];
      for (int form = 0; form < 3; ++form) {
        FastPaths.AimTries = form >= 1;
        FastPaths.AimTrySkips = form == 2;
        SeedRandom(before + static_cast<uint64_t>(s * 131 + t));
        WorkCounts.AimPointsTested = 0;
        if (form == 2) WorkCounts.AimSearchesSkipped = 0;
        HoldStationInShipFrame(si);
        chosen[form] = SelectShipTarget(si, ti, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
        ReleaseStationInShipFrame();
        state[form] = RandomGeneratorState();
        tests[form] = WorkCounts.AimPointsTested;
      }
      FastPaths.AimTries = FastPaths.AimTrySkips = true;
      const TargetCandidate& a = chosen[0];
      for (int form = 1; form < 3; ++form) {
        const TargetCandidate& b = chosen[form];
        EXPECT_TRUE(a.Index == b.Index && a.Kind == b.Kind && SameBits(a.Distance, b.Distance) &&
                    SameBits(a.Point.x, b.Point.x) && SameBits(a.Point.y, b.Point.y) && SameBits(a.Point.z, b.Point.z))
            << "frame " << frame << ", ship " << s << ", turret " << t << ", form " << form;
        EXPECT_EQ(state[0], state[form]) << "frame " << frame << ", ship " << s << ", turret " << t << ", form " << form;
      }
      tally.searches += 1;
      tally.found += a.Kind != 0;
      tally.literalTests += tests[0];
      tally.fastTests += tests[1];
      tally.skipped += WorkCounts.AimSearchesSkipped;
      if (::testing::Test::HasFailure()) return;
    }
  }
  SeedRandom(before);  // the battle goes on as it would have
}

TEST(AimTriesOracle, TheFastTriesChooseAsTheLiteralOnesInTheLateWaveBattle) {
  std::unique_ptr<LateWaveBattle> battle = StartOracleBattle(91);
  ASSERT_TRUE(battle) << "the built content loads";
  Tally tally;
  // The fleet reaches the station after some 900 frames and keeps engaging it.
  for (int frame = 1; frame <= 2400; ++frame) {
    StepLateWaveBattle(*battle);
    if (frame % 40 == 0) ExpectSameSearches(frame, tally);
    if (::testing::Test::HasFailure()) break;
  }
  std::cout << "aim searches " << tally.searches << ", found " << tally.found << ", skipped whole " << tally.skipped
            << "; points given the literal test: literal " << tally.literalTests << ", fast " << tally.fastTests << "\n";
  EXPECT_GT(tally.found, 1000) << "the comparison met turrets aiming at the station";
  EXPECT_LT(tally.fastTests * 3, tally.literalTests) << "the fast form refuses most tries before the literal test";
  EXPECT_GT(tally.skipped, 300) << "whole searches skipped";
  EndLateWaveBattle(battle);
}

}  // namespace
