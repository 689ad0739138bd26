// The waypoint search's fast path against its literal algorithm: the same point for every ship of
// random crowds, many ships wanting one point, fighters among cruisers, models of size 0 (the step
// floor), crowds so dense that the search gives up after 64 rings, and a fleet that changes behind
// the fast search's grid between searches.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/fast_paths.h"
#include "core/gamedata.h"
#include "engine/models.h"
#include "tests/scale/scale_test_support.h"

namespace {

Integer ModelRow(Single scaleZ) {
  Model model;
  model.ScaleZ = scaleZ;
  GeometryRec row;
  row.Model1 = static_cast<Integer>(Models.Append(model));
  return static_cast<Integer>(Geometry.Append(row));
}

bool Same(const D3DVECTOR& a, const D3DVECTOR& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

D3DVECTOR Search(const D3DVECTOR& wanted, Integer ship, Single spacing, bool fast) {
  FastPaths.Waypoints = fast;
  return FindFreeWaypoint(wanted, ship, spacing);
}

// Ships arrive one by one at points near a few wanted points and take the point the search gives.
void ExpectSameCrowd(uint64_t seed, int ships, const std::vector<Single>& sizes, int wantedPoints, Single spread) {
  ResetAllState();
  InitTrigTables();
  Random random(seed);
  std::vector<Integer> rows;
  for (Single size : sizes) rows.push_back(ModelRow(size));
  std::vector<D3DVECTOR> wanted;
  for (int w = 0; w < wantedPoints; ++w) wanted.push_back(D3DVECTOR{Coord(random, 30), Coord(random, 2), Coord(random, 30)});
  for (int i = 1; i <= ships; ++i) {
    EnemyShip s;
    s.Info.Alive = ToVBool(Pick(random, 0, 9) > 0);
    s.Info.Class = static_cast<Integer>(Pick(random, 1, 6));
    s.Info.Model = rows[static_cast<size_t>(Pick(random, 0, static_cast<int>(rows.size()) - 1))];
    s.Waypoint = D3DVECTOR{Coord(random, 50), 0, Coord(random, 50)};
    EnemyShips.Append(s);
  }
  for (int i = 1; i <= ships; ++i) {
    const Integer ship = static_cast<Integer>(i);
    D3DVECTOR want = wanted[static_cast<size_t>(Pick(random, 0, wantedPoints - 1))];
    want = VecAdd(want, D3DVECTOR{Coord(random, spread), 0, Coord(random, spread)});
    const Single spacing = Pick(random, 0, 1) ? 1.0f : 2.0f;
    const D3DVECTOR literal = Search(want, ship, spacing, false);
    const D3DVECTOR fast = Search(want, ship, spacing, true);
    ASSERT_TRUE(Same(literal, fast)) << "seed " << seed << ", ship " << i;
    EnemyShips[ship].Waypoint = literal;
  }
}

TEST(WaypointOracle, CrowdsFindTheSamePoints) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    ExpectSameCrowd(seed, 150, {0.2f, 0.5f, 1.5f}, 3, 0);          // many ships wanting one of three points
    ExpectSameCrowd(seed, 120, {0.1f, 2.5f}, 10, 4);               // fighters among cruisers
    ExpectSameCrowd(seed, 80, {0.0f, 0.0f}, 2, 0);                 // size 0: the step floor
  }
}

// Between searches the fleet changes the way the game changes it, without telling the grid:
// waypoints written, ships killed, the last ship moved into a hole, ships appended, a model's size
// changed, waypoints off every finite point, and a model of endless size.
void ExpectSameUnderChanges(uint64_t seed, int searches) {
  ResetAllState();
  InitTrigTables();
  Random random(seed);
  std::vector<Integer> rows;
  for (Single size : {0.1f, 0.3f, 0.8f, 2.0f}) rows.push_back(ModelRow(size));
  const std::vector<D3DVECTOR> wanted{D3DVECTOR{0, 0, -20}, D3DVECTOR{15, 1, 5}, D3DVECTOR{-8, 0, 12}};
  auto append = [&random, &rows]() {
    EnemyShip s;
    s.Info.Alive = ToVBool(Pick(random, 0, 7) > 0);
    s.Info.Class = static_cast<Integer>(Pick(random, 1, 6));
    s.Info.Model = rows[static_cast<size_t>(Pick(random, 0, static_cast<int>(rows.size()) - 1))];
    s.Waypoint = D3DVECTOR{Coord(random, 25), Coord(random, 2), Coord(random, 25)};
    EnemyShips.Append(s);
  };
  for (int k = 0; k < 60; ++k) append();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int n = 0; n < searches; ++n) {
    const int changes = Pick(random, 0, 3);
    for (int c = 0; c < changes; ++c) {
      const Long upper = EnemyShips.Upper();
      EnemyShip& s = EnemyShips[Pick(random, 1, static_cast<int>(upper))];
      switch (Pick(random, 0, 9)) {
        case 0: case 1: case 2: {  // a new waypoint, often right where others want to be
          const D3DVECTOR w = wanted[static_cast<size_t>(Pick(random, 0, 2))];
          s.Waypoint = VecAdd(w, D3DVECTOR{Coord(random, 2), Coord(random, 1), Coord(random, 2)});
          break;
        }
        case 3:
          s.Info.Alive = ToVBool(!IsTrue(s.Info.Alive));
          break;
        case 4:
          if (upper > 2) EnemyShips.RemoveSwapLast(Pick(random, 1, static_cast<int>(upper)));
          break;
        case 5:
          append();
          break;
        case 6:
          Models[Geometry[rows[static_cast<size_t>(Pick(random, 0, 3))]].Model1].ScaleZ =
              static_cast<Single>(Pick(random, 1, 30)) * 0.1f;
          break;
        case 7:
          s.Waypoint = Pick(random, 0, 1) ? D3DVECTOR{nan, 0, 0} : D3DVECTOR{1e30f, 0, -1e30f};
          break;
        case 8:
          s.Info.Model = rows[static_cast<size_t>(Pick(random, 0, static_cast<int>(rows.size()) - 1))];
          break;
        default:
          s.Info.Class = static_cast<Integer>(Pick(random, 1, 6));
          break;
      }
    }
    if (n == searches / 2) {  // for a while one model is endless: every filed ship is tested
      Model endless;
      endless.ScaleZ = std::numeric_limits<float>::infinity();
      GeometryRec row;
      row.Model1 = static_cast<Integer>(Models.Append(endless));
      EnemyShips[1].Info.Model = static_cast<Integer>(Geometry.Append(row));
      EnemyShips[1].Info.Alive = kTrue;
      EnemyShips[1].Waypoint = D3DVECTOR{200, 0, 200};
    }
    if (n == searches / 2 + 10) EnemyShips[1].Info.Alive = kFalse;
    const Integer ship = static_cast<Integer>(Pick(random, 1, static_cast<int>(EnemyShips.Upper())));
    D3DVECTOR want = wanted[static_cast<size_t>(Pick(random, 0, 2))];
    want = VecAdd(want, D3DVECTOR{Coord(random, 1), 0, Coord(random, 1)});
    const Single spacing = Pick(random, 0, 1) ? 1.0f : 2.0f;
    const D3DVECTOR literal = Search(want, ship, spacing, false);
    const D3DVECTOR fast = Search(want, ship, spacing, true);
    ASSERT_TRUE(Same(literal, fast)) << "seed " << seed << ", search " << n;
    EnemyShips[ship].Waypoint = literal;
  }
}

TEST(WaypointOracle, TheGridFollowsAFleetThatChangesBetweenSearches) {
  for (uint64_t seed : {3u, 17u, 99u, 1234u, 5150u}) ExpectSameUnderChanges(seed, 400);
}

TEST(WaypointOracle, TheSearchGivesUpAfter64RingsAlike) {
  ResetAllState();
  InitTrigTables();
  const Integer big = ModelRow(60);  // every candidate of every ring lies under this waypoint
  const Integer small = ModelRow(0.1f);
  EnemyShip blocker;
  blocker.Info.Alive = kTrue;
  blocker.Info.Class = 6;
  blocker.Info.Model = big;
  blocker.Waypoint = D3DVECTOR{0, 0, -20};
  EnemyShips.Append(blocker);
  EnemyShip seeker = blocker;
  seeker.Info.Model = small;
  EnemyShips.Append(seeker);
  WorkCounts = BattleWork{};
  const D3DVECTOR literal = Search(D3DVECTOR{0, 0, -20}, 2, 1, false);
  const long long tried = WorkCounts.WaypointCandidates;
  const D3DVECTOR fast = Search(D3DVECTOR{0, 0, -20}, 2, 1, true);
  EXPECT_TRUE(Same(literal, fast));
  EXPECT_TRUE(Same(literal, D3DVECTOR{0, 0, -20}));
  EXPECT_EQ(WorkCounts.WaypointCandidates, 2 * tried);
}

TEST(WaypointOracle, WaypointsOffEveryFinitePointBlockNothing) {
  ResetAllState();
  InitTrigTables();
  const Integer row = ModelRow(1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const D3DVECTOR& w : {D3DVECTOR{nan, 0, 0}, D3DVECTOR{1e30f, 0, 0}, D3DVECTOR{0, 0, -20}}) {
    EnemyShip s;
    s.Info.Alive = kTrue;
    s.Info.Class = 4;
    s.Info.Model = row;
    s.Waypoint = w;
    EnemyShips.Append(s);
  }
  EXPECT_TRUE(Same(Search(D3DVECTOR{0, 0, -20}, 1, 1, false), Search(D3DVECTOR{0, 0, -20}, 1, 1, true)));
}

}  // namespace
