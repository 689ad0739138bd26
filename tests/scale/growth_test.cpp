// Linear growth: the work counters of the inner loops on the same synthetic battle at N and 2N
// ships and E and 2E effects. On the fast paths each grows at most 2.5 times; on the literal
// paths the quadratic ones grow about four times.
#include <gtest/gtest.h>

#include <cmath>

#include "core/fast_paths.h"
#include "tests/scale/scale_test_support.h"

namespace {

// Live ships at a constant density: the fleet's area grows with its size.
long long MassingPairs(int ships, bool fast) {
  ResetAllState();
  Random random(11);
  const Single half = static_cast<Single>(std::sqrt(ships * 25.0));
  for (int i = 0; i < ships; ++i) {
    EnemyShip s;
    s.Info.Alive = kTrue;
    s.Position = D3DVECTOR{Coord(random, half), Coord(random, 3), Coord(random, half)};
    EnemyShips.Append(s);
  }
  FastPaths.Massing = fast;
  WorkCounts = BattleWork{};
  CountFleetMassing();
  return WorkCounts.MassingPairs;
}

// Every effect removed, then every ship destroyed and removed, inside updates as in the game.
long long RemovalVisits(int ships, int effects, bool fast) {
  BuildBattle(3, ships, 28, effects);
  FastPaths.Removals = fast;
  WorkCounts = BattleWork{};
  OpenBattleIndexes();
  while (ActiveEffects.Upper() > 0) RemoveEffect(static_cast<Integer>(1 + ActiveEffects.Upper() / 2));
  CloseBattleIndexes();
  const long long effectVisits = WorkCounts.RemovalHolders;
  BuildBattle(4, ships, 28, effects);  // resets the flags and counters
  FastPaths.Removals = fast;
  WorkCounts.RemovalHolders = effectVisits;
  OpenShipIndex();
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) DestroyEnemy(static_cast<Integer>(s), kTrue);
  while (EnemyShips.Upper() > 0) RemoveEnemy(static_cast<Integer>(1 + EnemyShips.Upper() / 2));
  CloseBattleIndexes();
  return WorkCounts.RemovalHolders;
}

class Growth : public ::testing::Test {
 protected:
  void TearDown() override { ResetAllState(); }
};

TEST_F(Growth, MassingPairsGrowWithTheFleetOnTheFastPath) {
  const double fast = double(MassingPairs(800, true)) / double(MassingPairs(400, true));
  const double literal = double(MassingPairs(800, false)) / double(MassingPairs(400, false));
  EXPECT_LE(fast, 2.5);
  EXPECT_GT(literal, 3.5);
}

TEST_F(Growth, RemovalsVisitHoldersInProportionToTheBattle) {
  const double fast = double(RemovalVisits(200, 4000, true)) / double(RemovalVisits(100, 2000, true));
  const double literal = double(RemovalVisits(200, 4000, false)) / double(RemovalVisits(100, 2000, false));
  EXPECT_LE(fast, 2.5);
  EXPECT_GT(literal, 3.5);
}

}  // namespace
