// Linear growth: the work counters of the inner loops on the same synthetic battle at N and 2N
// ships and E and 2E effects. On the fast paths each grows at most 2.5 times; on the literal
// paths the quadratic ones grow about four times. Threat registration is linear on both paths (a
// projectile registers on the ships of its cell); the fast one only drops the repeats.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <vector>

#include "core/fast_paths.h"
#include "tests/scale/scale_test_support.h"

namespace {

// Live ships at a constant density: the fleet's area grows with its size. On demand every count is
// read (settled), the most work that form can do.
long long MassingPairs(int ships, bool fast, bool onDemand = false) {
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
  FastPaths.MassingOnDemand = onDemand;
  WorkCounts = BattleWork{};
  CountFleetMassing();
  SettleFleetMassing();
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

// The work of one ship's waypoint search in a crowd of `ships` that came before it, all wanting
// the same point and each taking the point the search gave it: the searcher must go round as many
// taken points as there are ships. The crowd is built on the fast path (the waypoint oracle shows
// both paths give the same points); only the last searches are counted, on the path asked for.
struct WaypointWork {
  long long candidates = 0, blockers = 0, gathered = 0, checked = 0;
  long long Total() const { return candidates + blockers + gathered + checked; }
};

WaypointWork CrowdSearch(int ships, bool fast) {
  constexpr int kCounted = 8;
  ResetAllState();
  InitTrigTables();
  Model model;
  model.ScaleZ = 0.5f;
  GeometryRec row;
  row.Model1 = static_cast<Integer>(Models.Append(model));
  const Integer modelRow = static_cast<Integer>(Geometry.Append(row));
  const D3DVECTOR wanted{0, 0, -20};
  WaypointWork work;
  for (int i = 1; i <= ships + kCounted; ++i) {
    EnemyShip s;
    s.Info.Alive = kTrue;
    s.Info.Class = 4;
    s.Info.Model = modelRow;
    s.Waypoint = D3DVECTOR{1e6f, 0, 0};  // not yet chosen: far from every candidate
    const Integer ship = static_cast<Integer>(EnemyShips.Append(s));
    const bool counted = i > ships;
    FastPaths.Waypoints = counted ? fast : true;
    WorkCounts = BattleWork{};
    EnemyShips[ship].Waypoint = FindFreeWaypoint(wanted, ship, 1);
    if (!counted) continue;
    work.candidates += WorkCounts.WaypointCandidates;
    work.blockers += WorkCounts.WaypointBlockers;
    work.gathered += WorkCounts.WaypointGathered;
    work.checked += WorkCounts.WaypointChecked;
  }
  return work;
}

// One effects update over `ships` ships with a defensive turret and `shots` player shots among
// them, at a constant density: the area grows with the battle.
long long ThreatEntries(int ships, int shots, bool fast) {
  StartEmptyBattle();
  Random random(21);
  const Integer row = ShipModelRow();
  const Single half = static_cast<Single>(std::sqrt(ships * 4.0));
  std::vector<D3DVECTOR> places;
  for (int k = 0; k < ships; ++k) {
    D3DVECTOR at{Coord(random, half), 0, Coord(random, half)};
    if (k % 3 == 0) at = D3DVECTOR{5.0f * std::nearbyint(at.x / 5), 0, 5.0f * std::nearbyint(at.z / 5)};
    AddDefender(at, row, 1000, k % 4 == 0 ? 0.0f : 1000.0f);
    places.push_back(at);
  }
  const Integer types[] = {WeaponMissile, WeaponTorpedo, WeaponDrone};
  for (int k = 0; k < shots; ++k) {
    const D3DVECTOR near = places[static_cast<size_t>(Pick(random, 0, ships - 1))];
    const D3DVECTOR at = VecAdd(near, D3DVECTOR{Coord(random, 1), 0, Coord(random, 1)});
    AddPlayerShot(at, types[k % 3], 1, k % 2 == 0 ? 1.0f : 0.0f);
  }
  FastPaths.Threats = fast;
  WorkCounts = BattleWork{};
  UpdateEffects();
  return WorkCounts.ThreatEntries;
}

class Growth : public ::testing::Test {
 protected:
  void TearDown() override { ResetAllState(); }
};

TEST_F(Growth, MassingPairsGrowWithTheFleetOnTheFastPath) {
  const double fast = double(MassingPairs(800, true)) / double(MassingPairs(400, true));
  const double onDemand = double(MassingPairs(800, true, true)) / double(MassingPairs(400, true, true));
  const double literal = double(MassingPairs(800, false)) / double(MassingPairs(400, false));
  EXPECT_LE(fast, 2.5);
  EXPECT_LE(onDemand, 2.5);
  EXPECT_GT(literal, 3.5);
}

TEST_F(Growth, RemovalsVisitHoldersInProportionToTheBattle) {
  const double fast = double(RemovalVisits(200, 4000, true)) / double(RemovalVisits(100, 2000, true));
  const double literal = double(RemovalVisits(200, 4000, false)) / double(RemovalVisits(100, 2000, false));
  EXPECT_LE(fast, 2.5);
  EXPECT_GT(literal, 3.5);
}

}  // namespace

namespace {

TEST_F(Growth, AWaypointSearchInACrowdGrowsWithTheCrowdOnTheFastPath) {
  const WaypointWork fast1 = CrowdSearch(150, true), fast2 = CrowdSearch(300, true);
  const WaypointWork literal1 = CrowdSearch(150, false), literal2 = CrowdSearch(300, false);
  std::cout << "waypoint search work, crowd 150 -> 300: fast " << fast1.Total() << " -> " << fast2.Total() << ", literal "
            << literal1.Total() << " -> " << literal2.Total() << "\n";
  // The crowd doubles, so the points to go round double on both paths.
  EXPECT_LE(double(fast2.candidates) / double(fast1.candidates), 2.5);
  EXPECT_EQ(fast2.candidates, literal2.candidates);
  EXPECT_LE(double(fast2.Total()) / double(fast1.Total()), 2.5)
      << "candidates " << fast2.candidates << ", blockers " << fast2.blockers << ", gathered " << fast2.gathered;
  EXPECT_GT(double(literal2.Total()) / double(literal1.Total()), 3.5);
  // The grid of blockers lasts from search to search: a search files only the ships that changed
  // since the last one (here the ship before it and itself), however large the crowd.
  EXPECT_LE(fast2.gathered, 2 * 8) << "ships filed in 8 searches";
  EXPECT_LE(fast2.gathered, fast1.gathered);
}

TEST_F(Growth, ThreatEntriesGrowWithTheBattleOnBothPaths) {
  const long long fast1 = ThreatEntries(150, 1500, true), fast2 = ThreatEntries(300, 3000, true);
  const long long literal1 = ThreatEntries(150, 1500, false), literal2 = ThreatEntries(300, 3000, false);
  std::cout << "threat entries, 150 ships and 1500 shots -> 300 and 3000: fast " << fast1 << " -> " << fast2
            << ", literal " << literal1 << " -> " << literal2 << "\n";
  ASSERT_GT(fast1, 0);
  EXPECT_LE(double(fast2) / double(fast1), 2.5);
  EXPECT_LE(double(literal2) / double(literal1), 2.5) << "registration is linear on both paths";
  EXPECT_LT(fast2, literal2) << "the literal lists hold repeats";
}

}  // namespace
