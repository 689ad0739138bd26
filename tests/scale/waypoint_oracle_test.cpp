// The waypoint search's fast path against its literal algorithm: the same point for every ship of
// random crowds, many ships wanting one point, fighters among cruisers, models of size 0 (the step
// floor), crowds so dense that the search gives up after 64 rings, and a fleet that changes behind
// the fast search's grid between searches. Then the blockers tried before the cells
// (FastPaths.WaypointMemo) against the grid alone and the literal search, on flights searching
// from one point or near it; and searches inside the fleet walk, where the grid trusts the walk's
// order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "core/fast_paths.h"
#include "core/gamedata.h"
#include "enemies/enemies_internal.h"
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

// A ship of a random class and one of the models' rows, dead about one time in deadOneIn, its
// waypoint within spread of the station on the level.
void AppendRandomShip(Random& random, const std::vector<Integer>& rows, int deadOneIn, Single spread) {
  EnemyShip s;
  s.Info.Alive = ToVBool(Pick(random, 0, deadOneIn - 1) > 0);
  s.Info.Class = static_cast<Integer>(Pick(random, 1, 6));
  s.Info.Model = rows[static_cast<size_t>(Pick(random, 0, static_cast<int>(rows.size()) - 1))];
  s.Waypoint = D3DVECTOR{Coord(random, spread), 0, Coord(random, spread)};
  EnemyShips.Append(s);
}

D3DVECTOR Search(const D3DVECTOR& wanted, Integer ship, Single spacing, bool fast, bool memo = true) {
  FastPaths.Waypoints = fast;
  FastPaths.WaypointMemo = memo;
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
  for (int i = 1; i <= ships; ++i) AppendRandomShip(random, rows, 10, 50);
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

// A fresh battle with ship 1 a big cruiser whose waypoint (0, 0, -20) covers every candidate of
// every ring; returns a small ship of its class wanting the same point, not yet appended.
EnemyShip BlockerOfEveryRing() {
  ResetAllState();
  InitTrigTables();
  const Integer big = ModelRow(60);
  const Integer small = ModelRow(0.1f);
  EnemyShip blocker;
  blocker.Info.Alive = kTrue;
  blocker.Info.Class = 6;
  blocker.Info.Model = big;
  blocker.Waypoint = D3DVECTOR{0, 0, -20};
  EnemyShips.Append(blocker);
  EnemyShip seeker = blocker;
  seeker.Info.Model = small;
  return seeker;
}

TEST(WaypointOracle, TheSearchGivesUpAfter64RingsAlike) {
  EnemyShips.Append(BlockerOfEveryRing());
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

// A blocker whose waypoint lies a few units in the last place either side of touching the wanted
// point (its reach plus the step away), along an axis or a slant, with the wanted point or the
// blocker on a cell's edge: the cells a candidate looks at must hold every blocker the overlap test
// takes.
TEST(WaypointOracle, BlockersOnTheEdgeOfTheirReachAlike) {
  const D3DVECTOR directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1},
                                  {0.6f, 0, 0.8f}, {-0.6f, 0.8f, 0}, {0.48f, -0.6f, -0.64f}};
  Random random(31);
  for (int n = 0; n < 400; ++n) {
    ResetAllState();
    InitTrigTables();
    const Single reach = static_cast<Single>(Pick(random, 1, 30)) * 0.1f;
    const Single size = static_cast<Single>(Pick(random, 0, 10)) * 0.1f;
    const Integer big = ModelRow(reach);
    const Integer small = ModelRow(size);
    const Single step = std::max(size, 0.1f);  // spacing 1
    const D3DVECTOR& direction = directions[Pick(random, 0, 8)];
    Single distance = static_cast<Single>(double(reach) + step);
    for (int k = Pick(random, -3, 3); k != 0; k += k > 0 ? -1 : 1)
      distance = std::nextafter(distance, k > 0 ? 1e9f : 0.0f);
    // The grid's cell side for these two ships; the wanted point's or the blocker's x and z on a
    // cell's edge now and then.
    const double cell = 1.5 * std::max(double(reach), 0.1) + 0.01;
    D3DVECTOR wanted{Coord(random, 30), Coord(random, 3), Coord(random, 30)};
    const int edges = Pick(random, 0, 2);
    const double towards = edges == 2 ? distance : 0;  // the blocker's side of the wanted point
    if (edges > 0) {
      wanted.x = static_cast<Single>(cell * Pick(random, -5, 5) - direction.x * towards);
      wanted.z = static_cast<Single>(cell * Pick(random, -5, 5) - direction.z * towards);
    }
    EnemyShip blocker;
    blocker.Info.Alive = kTrue;
    blocker.Info.Class = 4;
    blocker.Info.Model = big;
    blocker.Waypoint = VecAdd(wanted, VecScale(direction, distance));
    EnemyShips.Append(blocker);
    EnemyShip seeker = blocker;
    seeker.Info.Model = small;
    seeker.Waypoint = D3DVECTOR{1e6f, 0, 0};
    EnemyShips.Append(seeker);
    const D3DVECTOR literal = Search(wanted, 2, 1, false);
    ASSERT_TRUE(Same(literal, Search(wanted, 2, 1, true))) << "case " << n;
  }
}

// Flights searching from one wanted point or near it one after the other, as a carrier's craft
// do, each craft taking the point found; between flights the fleet changes so that blockers found
// before die, come back, move away, leave the list, turn into small craft (which block no larger
// ship) or search again themselves. Each search runs literally, on the grid alone and with the memo.
void ExpectSameFlights(uint64_t seed, int flights, const std::vector<Single>& sizes) {
  ResetAllState();
  InitTrigTables();
  Random random(seed);
  std::vector<Integer> rows;
  for (Single size : sizes) rows.push_back(ModelRow(size));
  const std::vector<D3DVECTOR> wanted{D3DVECTOR{0, 0, -20}, D3DVECTOR{Coord(random, 30), 0, Coord(random, 30)}};
  auto append = [&random, &rows]() {
    EnemyShip s;
    s.Info.Alive = ToVBool(Pick(random, 0, 7) > 0);
    s.Info.Class = static_cast<Integer>(Pick(random, 1, 6));
    s.Info.Model = rows[static_cast<size_t>(Pick(random, 0, static_cast<int>(rows.size()) - 1))];
    s.Waypoint = Pick(random, 0, 2) ? D3DVECTOR{1e6f, 0, 0} : D3DVECTOR{Coord(random, 25), 0, Coord(random, 25)};
    return static_cast<Integer>(EnemyShips.Append(s));
  };
  for (int k = 0; k < 40; ++k) append();
  for (int f = 0; f < flights; ++f) {
    for (int c = Pick(random, 0, 6); c > 0; --c) {
      const Long upper = EnemyShips.Upper();
      EnemyShip& s = EnemyShips[Pick(random, 1, static_cast<int>(upper))];
      switch (Pick(random, 0, 4)) {
        case 0:
          s.Info.Alive = ToVBool(!IsTrue(s.Info.Alive));
          break;
        case 1:
          s.Waypoint = D3DVECTOR{Coord(random, 25), 0, Coord(random, 25)};
          break;
        case 2:
          if (upper > 2) EnemyShips.RemoveSwapLast(Pick(random, 1, static_cast<int>(upper)));
          break;
        case 3:
          s.Info.Class = static_cast<Integer>(Pick(random, 1, 6));
          break;
        default:
          s.Info.Model = rows[static_cast<size_t>(Pick(random, 0, static_cast<int>(rows.size()) - 1))];
          break;
      }
    }
    const D3DVECTOR want = wanted[static_cast<size_t>(Pick(random, 0, 1))];
    const Single spacing = Pick(random, 0, 1) ? 1.0f : 2.0f;
    for (int craft = Pick(random, 1, 16); craft > 0; --craft) {
      // New craft mostly, now and then a ship already in the crowd searching again.
      const Integer ship = Pick(random, 0, 3) ? append() : static_cast<Integer>(Pick(random, 1, static_cast<int>(EnemyShips.Upper())));
      // From the flight's point, or near it as the craft of a flight in formation.
      const D3DVECTOR at = Pick(random, 0, 1) ? want : VecAdd(want, D3DVECTOR{Coord(random, 1.5f), 0, Coord(random, 1.5f)});
      const D3DVECTOR literal = Search(at, ship, spacing, false);
      const D3DVECTOR grid = Search(at, ship, spacing, true, false);
      const D3DVECTOR memo = Search(at, ship, spacing, true, true);
      ASSERT_TRUE(Same(literal, grid)) << "seed " << seed << ", flight " << f;
      ASSERT_TRUE(Same(literal, memo)) << "seed " << seed << ", flight " << f << ", ship " << ship;
      EnemyShips[ship].Waypoint = literal;
    }
  }
}

TEST(WaypointOracle, TheMemoOfBlockersFindsTheSamePointsForFlights) {
  for (uint64_t seed : {5u, 6u, 7u, 8u}) {
    ExpectSameFlights(seed, 60, {0.2f, 0.5f, 1.5f});  // many ships wanting one point
    ExpectSameFlights(seed, 60, {0.1f, 2.5f});        // fighters among cruisers
    ExpectSameFlights(seed, 40, {0.0f});              // size 0: the step floor
  }
}

// Frames of a fleet walk, as UpdateEnemies runs it: in its own turn a ship may take a new waypoint,
// die, search (and take the point found), launch craft (appended, searched in the same walk) or be
// removed (the last ship moved into its hole, its turn next); now and then a ship behind the walk
// searches without taking the point. Between frames, outside the walk, a ship may search and the
// fleet changes, models' sizes too, so that a walk's first search finds changed reaches.
void ExpectSameInWalks(uint64_t seed, int frames) {
  ResetAllState();
  InitTrigTables();
  Random random(seed);
  std::vector<Integer> rows;
  for (Single size : {0.1f, 0.4f, 1.2f}) rows.push_back(ModelRow(size));
  const std::vector<D3DVECTOR> wanted{D3DVECTOR{0, 0, -20}, D3DVECTOR{12, 1, 6}};
  auto pointNear = [&random, &wanted]() {
    return VecAdd(wanted[static_cast<size_t>(Pick(random, 0, 1))], D3DVECTOR{Coord(random, 2), 0, Coord(random, 2)});
  };
  auto append = [&random, &rows]() { AppendRandomShip(random, rows, 8, 25); };
  auto search = [seed, &random, &pointNear](Integer ship, const char* what, int frame) {
    const D3DVECTOR want = pointNear();
    const Single spacing = Pick(random, 0, 1) ? 1.0f : 2.0f;
    const D3DVECTOR literal = Search(want, ship, spacing, false);
    const D3DVECTOR fast = Search(want, ship, spacing, true);
    EXPECT_TRUE(Same(literal, fast)) << "seed " << seed << ", frame " << frame << ", " << what << " " << ship;
    return literal;
  };
  for (int k = 0; k < 50; ++k) append();
  for (int frame = 0; frame < frames; ++frame) {
    for (int c = Pick(random, 0, 4); c > 0; --c) {
      EnemyShip& s = EnemyShips[Pick(random, 1, static_cast<int>(EnemyShips.Upper()))];
      switch (Pick(random, 0, 3)) {
        case 0:
          s.Waypoint = pointNear();
          break;
        case 1:
          s.Info.Alive = ToVBool(!IsTrue(s.Info.Alive));
          break;
        case 2:
          Models[Geometry[rows[static_cast<size_t>(Pick(random, 0, 2))]].Model1].ScaleZ =
              static_cast<Single>(Pick(random, 1, 15)) * 0.1f;
          break;
        default:
          s.Info.Model = rows[static_cast<size_t>(Pick(random, 0, 2))];
          break;
      }
    }
    OpenWaypointWalk();
    for (Long i = 1; i <= EnemyShips.Upper();) {
      const Integer ship = static_cast<Integer>(i);
      const int turn = Pick(random, 0, 19);
      if (turn == 0 && EnemyShips.Upper() > 20) {
        EnemyShips.RemoveSwapLast(i);
        continue;
      }
      if (turn == 1) EnemyShips[i].Waypoint = pointNear();
      if (turn == 2) EnemyShips[i].Info.Alive = kFalse;
      if (turn >= 3 && turn <= 5) EnemyShips[i].Waypoint = search(ship, "ship", frame);
      if (turn == 6 && EnemyShips.Upper() < 120)
        for (int craft = Pick(random, 1, 8); craft > 0; --craft) append();
      if (turn == 7 && i > 1) search(static_cast<Integer>(Pick(random, 1, static_cast<int>(i) - 1)), "behind", frame);
      ++i;
    }
    CloseWaypointWalk();
    if (Pick(random, 0, 1)) search(static_cast<Integer>(Pick(random, 1, static_cast<int>(EnemyShips.Upper()))), "outside", frame);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(WaypointOracle, SearchesInTheFleetWalkFindTheSamePoints) {
  for (uint64_t seed : {21u, 22u, 23u, 24u}) ExpectSameInWalks(seed, 40);
}

// A search that gives up after 64 rings remembers a blocker for each of its candidates; the same
// search again finds them all, and once the big blocker has gone, none.
TEST(WaypointOracle, TheMemoFollowsTheSearchTo64RingsAndBack) {
  EnemyShip seeker = BlockerOfEveryRing();
  seeker.Waypoint = D3DVECTOR{1e6f, 0, 0};
  for (int k = 0; k < 3; ++k) EnemyShips.Append(seeker);
  const D3DVECTOR wanted{0, 0, -20};
  for (Integer ship = 2; ship <= 3; ++ship) {
    const D3DVECTOR literal = Search(wanted, ship, 1, false);
    WorkCounts = BattleWork{};
    const D3DVECTOR memo = Search(wanted, ship, 1, true);
    EXPECT_TRUE(Same(literal, memo));
    EXPECT_TRUE(Same(memo, wanted)) << "given up";
    EXPECT_EQ(WorkCounts.WaypointCandidates, 8128) << "64 rings of 4n + 1 candidates";
    if (ship == 3) {
      EXPECT_EQ(WorkCounts.WaypointBlockers, 8128) << "one blocker found before tested for each";
    }
    EnemyShips[ship].Waypoint = memo;  // on the wanted point, small: blocks only the first candidates
  }
  EnemyShips[1].Info.Alive = kFalse;
  for (Integer ship = 4; ship >= 2; --ship) {
    const D3DVECTOR literal = Search(wanted, ship, 1, false);
    const D3DVECTOR memo = Search(wanted, ship, 1, true);
    ASSERT_TRUE(Same(literal, memo)) << "ship " << ship;
    EnemyShips[ship].Waypoint = memo;
  }
}

// The craft of one flight: most candidates are settled by a ship found blocking before (at the
// same place of the search before, or a neighbouring candidate) instead of the cells around them.
TEST(WaypointOracle, AFlightTestsFewerBlockersWithTheMemo) {
  auto flight = [](bool memo) {
    ResetAllState();
    InitTrigTables();
    const Integer row = ModelRow(0.5f);
    Random random(11);
    for (int k = 0; k < 300; ++k) {  // a crowd around the point
      EnemyShip s;
      s.Info.Alive = kTrue;
      s.Info.Class = 4;
      s.Info.Model = row;
      s.Waypoint = D3DVECTOR{Coord(random, 6), Coord(random, 1), -20 + Coord(random, 6)};
      EnemyShips.Append(s);
    }
    std::vector<D3DVECTOR> points;
    WorkCounts = BattleWork{};
    for (int k = 0; k < 16; ++k) {
      EnemyShip craft;
      craft.Info.Alive = kTrue;
      craft.Info.Class = 1;
      craft.Info.Model = row;
      craft.Waypoint = D3DVECTOR{1e6f, 0, 0};
      const Integer ship = static_cast<Integer>(EnemyShips.Append(craft));
      points.push_back(Search(D3DVECTOR{0, 0, -20}, ship, 1, true, memo));
      EnemyShips[ship].Waypoint = points.back();
    }
    return std::make_pair(points, WorkCounts.WaypointBlockers);
  };
  const auto [withMemo, memoBlockers] = flight(true);
  const auto [withoutMemo, gridBlockers] = flight(false);
  for (size_t k = 0; k < withMemo.size(); ++k) EXPECT_TRUE(Same(withMemo[k], withoutMemo[k])) << "craft " << k + 1;
  EXPECT_LT(2 * memoBlockers, gridBlockers);
}

}  // namespace
