// What the searches of one ship's attack turrets share, worked out once while the ship is held
// (FastPaths.AimShipShares), against each search working everything out itself and against the
// literal tries, on the poses of the late-wave battle: every live ship, held as the enemies update
// holds it, searches with every attack turret in turn, on the three forms from one generator
// state, and gets the same targets and the same state after each search.
#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <vector>

#include "core/fast_paths.h"
#include "enemies/enemies.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "tests/support/late_wave_battle.h"

namespace {

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameTarget(const TargetCandidate& a, const TargetCandidate& b) {
  return a.Index == b.Index && a.Kind == b.Kind && SameBits(a.Distance, b.Distance) && SameBits(a.Point.x, b.Point.x) &&
         SameBits(a.Point.y, b.Point.y) && SameBits(a.Point.z, b.Point.z);
}

struct Tally {
  long long searches = 0, found = 0, sharedShips = 0;
};

struct Search {
  TargetCandidate chosen;
  uint64_t state = 0;
};

void ExpectSameSearches(int frame, Tally& tally) {
  const uint64_t before = RandomGeneratorState();
  std::vector<Search> searches[3];
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    const EnemyShip& ship = EnemyShips[s];
    if (!IsTrue(ship.Info.Alive)) continue;
    const Integer si = static_cast<Integer>(s);
    for (int form = 0; form < 3; ++form) {
      FastPaths.AimTries = form >= 1;
      FastPaths.AimShipShares = form == 2;
      searches[form].clear();
      SeedRandom(before + static_cast<uint64_t>(s * 131));
      HoldStationInShipFrame(si);
      for (Long t = 1; t <= ship.Weapons.Upper(); ++t) {
        const ShipWeapon& w = ship.Weapons[t];
        if (IsTrue(w.Defend)) continue;
        Search found;
        found.chosen = SelectShipTarget(si, static_cast<Integer>(t), w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
        found.state = RandomGeneratorState();
        searches[form].push_back(found);
      }
      ReleaseStationInShipFrame();
    }
    FastPaths.AimTries = FastPaths.AimShipShares = true;
    for (int form = 1; form < 3; ++form) {
      ASSERT_EQ(searches[0].size(), searches[form].size());
      for (size_t k = 0; k < searches[0].size(); ++k) {
        EXPECT_TRUE(SameTarget(searches[0][k].chosen, searches[form][k].chosen))
            << "frame " << frame << ", ship " << s << ", search " << k << ", form " << form;
        EXPECT_EQ(searches[0][k].state, searches[form][k].state)
            << "frame " << frame << ", ship " << s << ", search " << k << ", form " << form;
      }
    }
    tally.searches += static_cast<long long>(searches[0].size());
    for (const Search& k : searches[0]) tally.found += k.chosen.Kind != 0;
    tally.sharedShips += searches[0].size() >= 2;
    if (::testing::Test::HasFailure()) return;
  }
  SeedRandom(before);  // the battle goes on as it would have
}

TEST(AimShipSharesOracle, ShipsSharingTheirSearchesChooseAsTheLiteralTriesInTheLateWaveBattle) {
  std::unique_ptr<LateWaveBattle> battle = StartOracleBattle(93);
  ASSERT_TRUE(battle) << "the built content loads";
  Tally tally;
  // The fleet reaches the station after some 900 frames and keeps engaging it.
  for (int frame = 1; frame <= 2000; ++frame) {
    StepLateWaveBattle(*battle);
    if (frame >= 800 && frame % 50 == 0) ExpectSameSearches(frame, tally);
    if (::testing::Test::HasFailure()) break;
  }
  std::cout << "aim searches " << tally.searches << ", found " << tally.found << ", ships of two searches or more "
            << tally.sharedShips << "\n";
  EXPECT_GT(tally.found, 1000) << "the comparison met turrets aiming at the station";
  EXPECT_GT(tally.sharedShips, 1000) << "ships whose turrets share their search";
  EndLateWaveBattle(battle);
}

}  // namespace
