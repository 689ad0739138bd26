// The attack turret's aim tries refusing points surely out of reach or arc from one double
// transform (FastPaths.AimTries), with and without the skip of every try of a hull box surely
// outside the arc (FastPaths.AimTrySkips), against the literal tries: over random poses of every
// arc, with the first try's point put a few ulps inside or outside the reach or the arc, with the
// hull box grazing the arc's edge, under huge and tiny scales and frames off every finite number,
// and under a scripted generator, the same target (kind, distance and point to the bit) and the
// same generator state.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/fast_paths.h"
#include "engine/math_random_inline.h"
#include "enemies/enemies_internal.h"
#include "ship_weapons_test_support.h"

namespace {

using AimTriesTest = ShipWeaponsTest;

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameTarget(const TargetCandidate& a, const TargetCandidate& b) {
  return a.Index == b.Index && a.Kind == b.Kind && SameBits(a.Distance, b.Distance) && SameBits(a.Point.x, b.Point.x) &&
         SameBits(a.Point.y, b.Point.y) && SameBits(a.Point.z, b.Point.z);
}

struct Tally {
  int cases = 0, found = 0, skipped = 0;
  long long literalTests = 0, fastTests = 0;
};

// The search of the ship's turret on the literal form, the fast tries and the fast tries with
// their skip, from one generator state, with the station held in the ship's frame as the enemies
// update holds it; expects the same outcome. Returns the literal target; skipped tells whether
// the last form skipped every try.
TargetCandidate ExpectSameSearch(Integer ship, uint64_t seed, Tally& tally, const std::string& where,
                                 bool* skipped = nullptr) {
  const ShipWeapon& w = EnemyShips[ship].Weapons[1];
  TargetCandidate chosen[3];
  uint64_t state[3];
  long long tests[3], skips[3];
  for (int form = 0; form < 3; ++form) {
    FastPaths.AimTries = form >= 1;
    FastPaths.AimTrySkips = form == 2;
    SeedRandom(seed);
    WorkCounts.AimPointsTested = 0;
    WorkCounts.AimSearchesSkipped = 0;
    HoldStationInShipFrame(ship);
    chosen[form] = SelectShipTarget(ship, 1, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
    ReleaseStationInShipFrame();
    state[form] = RandomGeneratorState();
    tests[form] = WorkCounts.AimPointsTested;
    skips[form] = WorkCounts.AimSearchesSkipped;
  }
  FastPaths.AimTries = FastPaths.AimTrySkips = true;
  for (int form = 1; form < 3; ++form) {
    EXPECT_TRUE(SameTarget(chosen[0], chosen[form])) << where << ", form " << form;
    EXPECT_EQ(state[0], state[form]) << where << ", form " << form;
    EXPECT_LE(tests[form], tests[0]) << where << ", form " << form;
  }
  EXPECT_EQ(skips[0] + skips[1], 0) << where;
  if (skips[2] != 0) {
    EXPECT_EQ(tests[2], 0) << where;
  }
  tally.cases += 1;
  tally.found += chosen[0].Kind != 0;
  tally.skipped += skips[2] != 0;
  tally.literalTests += tests[0];
  tally.fastTests += tests[1];
  if (skipped != nullptr) *skipped = skips[2] != 0;
  return chosen[0];
}

// The first try's point of a search from the seed, and its place in the turret's mount frame, as
// the literal test works them out.
D3DVECTOR FirstTryInMount(Integer ship, uint64_t seed, D3DVECTOR& point) {
  const D3DVECTOR extents = GeometryModel(GeomStationModel).HullExtents;
  SeedRandom(seed);
  point.x = RandomSingle(-extents.x, extents.x);
  point.y = RandomSingle(-extents.y, extents.y);
  point.z = RandomSingle(-extents.z, extents.z);
  return WorldToObject(ObjectPosition(point, ObjectStation, 1, 0), ObjectShipMount, ship, 1);
}

// A range whose reach (range / Scale, rounded to Single) is the given one, when some range near
// it gives it; otherwise the nearest tried.
Single RangeForReach(Single reach, Single scale) {
  Single range = static_cast<Single>(double(reach) * scale);
  for (int step = 0; step < 16; ++step) {
    const Single got = static_cast<Single>(double(range) / scale);
    if (got == reach) break;
    range = std::nextafter(range, got < reach ? std::numeric_limits<Single>::max() : -std::numeric_limits<Single>::max());
  }
  return range;
}

// A direction drawn at random from poses.
D3DVECTOR AnyDirection(std::mt19937& poses) {
  std::uniform_real_distribution<double> unit(0, 1);
  return AnglesToDirection(static_cast<Single>(360 * unit(poses)), static_cast<Single>(180 * unit(poses) - 90), 1);
}

// The ship's first turret's barrel toward the station, turned by mix (0 .. 1) toward anywhere.
void PointBarrelNearStation(Integer ship, const D3DVECTOR& anywhere, Single mix) {
  const D3DVECTOR centre = WorldToObject(Station.Position, ObjectShipMount, ship, 1);
  Single length;
  const D3DVECTOR toward = VecNormalize(centre, length);
  EnemyShips[ship].Weapons[1].BarrelDirection =
      VecNormalize(VecAdd(VecScale(toward, 1 - mix), VecScale(anywhere, mix)), length);
}

Single Ulps(Single x, int n) {
  const Single toward = n < 0 ? -std::numeric_limits<Single>::infinity() : std::numeric_limits<Single>::infinity();
  for (int i = 0; i < std::abs(n); ++i) x = std::nextafter(x, toward);
  return x;
}

TEST_F(AimTriesTest, RandomPosesOfEveryArcChooseAsTheLiteralTries) {
  std::mt19937 poses(9090);
  std::uniform_real_distribution<double> unit(0, 1);
  const Integer arcs[] = {0, 1, 5, 30, 60, 89, 90, 91, 120, 150, 179, 180};
  Tally tally;
  for (int pose = 0; pose < 600; ++pose) {
    const Integer arc = pose % 3 == 0 ? static_cast<Integer>(181 * unit(poses)) : arcs[pose % std::size(arcs)];
    const Integer ship = AddRandomlyPosedTurret(poses, arc);
    ShipWeapon& w = Turret(ship);
    // Toward the station give or take a few degrees, or anywhere.
    const D3DVECTOR anywhere = AnyDirection(poses);
    PointBarrelNearStation(ship, anywhere, static_cast<Single>(pose % 2 == 0 ? 0.3 * unit(poses) : 1));
    if (pose % 7 == 0) w.Weapon.Range = static_cast<Single>(w.Weapon.Range * 3);
    if (pose % 11 == 0) w.Scale = static_cast<Single>(pose % 22 == 0 ? 1e-3 : 40);
    ExpectSameSearch(ship, 1000 + static_cast<uint64_t>(pose), tally, "pose " + std::to_string(pose));
    if (HasFailure()) return;
  }
  EXPECT_GT(tally.found, 150) << "the poses reach the tries";
  EXPECT_LT(tally.found, tally.cases - 150) << "the poses miss as well";
  EXPECT_LT(tally.fastTests * 3, tally.literalTests) << "the fast form refuses most tries before the literal test";
  EXPECT_GT(tally.skipped, 5) << "whole searches skipped";
}

// Searches whose hit comes on any try of the fifty: narrow arcs, the barrel a little off the
// station, so that most tries miss, most of them refused by the fast tries from a draw or two,
// before a late try hits. The try a search ended on is read from the generator state it leaves:
// three draws a try.
TEST_F(AimTriesTest, HitsOnAnyTryChooseAsTheLiteralTries) {
  std::mt19937 poses(6161);
  std::uniform_real_distribution<double> unit(0, 1);
  Tally tally;
  int hitsInRun[5] = {};  // by ten tries
  for (int pose = 0; pose < 600; ++pose) {
    const Integer arc = static_cast<Integer>(20 * unit(poses));
    const Integer ship = AddRandomlyPosedTurret(poses, arc);
    const D3DVECTOR anywhere = AnyDirection(poses);
    PointBarrelNearStation(ship, anywhere, static_cast<Single>(0.5 * unit(poses)));
    const uint64_t seed = 6000 + static_cast<uint64_t>(pose);
    const TargetCandidate chosen = ExpectSameSearch(ship, seed, tally, "pose " + std::to_string(pose));
    if (HasFailure()) return;
    if (chosen.Kind == 0) continue;
    const uint64_t state = RandomGeneratorState();
    for (int k = 0; k < 50; ++k)
      if (state == seed + 3 * static_cast<uint64_t>(k + 1) * fast::kRandomStep) ++hitsInRun[k / 10];
  }
  EXPECT_LT(tally.found, tally.cases - 150) << "the poses miss as well";
  for (int run = 0; run < 5; ++run) EXPECT_GE(hitsInRun[run], 3) << "hits on tries " << 10 * run << " to " << 10 * run + 9;
  EXPECT_GT(hitsInRun[1] + hitsInRun[2] + hitsInRun[3] + hitsInRun[4], 25) << "hits after the first run";
}

// The first try's point a few ulps inside or outside the reach, under scaled, turned and
// far-placed frames (the arc wide open and the barrel on the point, so that only the reach
// decides the first try).
TEST_F(AimTriesTest, PointsAtTheEdgeOfTheReachChooseAsTheLiteralTries) {
  std::mt19937 poses(4242);
  std::uniform_real_distribution<double> unit(0, 1);
  const Single scales[] = {1, 0.37f, 3, 1e-4f, 1e4f};
  const Single stationScales[] = {1, 1e-3f, 250};
  Tally tally;
  int firstFound = 0, firstRefused = 0;
  for (int pose = 0; pose < 90; ++pose) {
    const Integer ship = AddRandomlyPosedTurret(poses, 179);
    const Single stationScale = stationScales[pose % 3];
    Station.World = BuildWorldMatrix(stationScale, stationScale, stationScale, static_cast<Single>(360 * unit(poses)),
                                     static_cast<Single>(360 * unit(poses)), 0, 0, 0, 0, 0, 0, 0);
    Single determinant;
    Station.InverseWorld = InvertMatrix(Station.World, determinant);
    ShipWeapon& w = Turret(ship);
    w.Scale = scales[pose % std::size(scales)];
    const uint64_t seed = 77 + static_cast<uint64_t>(pose);
    D3DVECTOR point;
    const D3DVECTOR local = FirstTryInMount(ship, seed, point);
    Single distance;
    w.BarrelDirection = VecNormalize(local, distance);
    const D3DVECTOR centre = WorldToObject(Station.Position, ObjectShipMount, ship, 1);
    for (int ulps = -3; ulps <= 3; ++ulps) {
      w.Weapon.Range = RangeForReach(Ulps(distance, ulps), w.Scale);
      const TargetCandidate chosen =
          ExpectSameSearch(ship, seed, tally, "pose " + std::to_string(pose) + ", ulps " + std::to_string(ulps));
      if (chosen.Kind != 0 && SameBits(chosen.Point.x, point.x) && SameBits(chosen.Point.y, point.y) &&
          SameBits(chosen.Point.z, point.z))
        ++firstFound;
      else if (VecLength(centre) <= distance)  // the centre within reach: the tries ran
        ++firstRefused;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(firstFound, 60) << "the first try taken at the edge";
  EXPECT_GT(firstRefused, 30) << "the first try refused at the edge";
}

// The first try's point a few ulps of the cosine inside or outside the arc, for arcs from 0 to 180
// degrees (the reach wide open, so that only the arc decides the first try).
TEST_F(AimTriesTest, PointsAtTheEdgeOfTheArcChooseAsTheLiteralTries) {
  std::mt19937 poses(5353);
  std::uniform_real_distribution<double> unit(0, 1);
  const Integer arcs[] = {0, 1, 2, 10, 45, 89, 90, 91, 135, 178, 179, 180};
  Tally tally;
  int edges = 0, firstFound = 0;
  for (int pose = 0; pose < 120; ++pose) {
    const Integer arc = arcs[pose % std::size(arcs)];
    const Integer ship = AddRandomlyPosedTurret(poses, arc);
    ShipWeapon& w = Turret(ship);
    w.Weapon.Range = 1e6f;
    const uint64_t seed = 300 + static_cast<uint64_t>(pose);
    D3DVECTOR point;
    const D3DVECTOR local = FirstTryInMount(ship, seed, point);
    Single length;
    const D3DVECTOR u = VecNormalize(local, length);
    // A barrel arc degrees from the point's direction, then nudged ulp by ulp until the literal
    // cosine lies on the table's cosine or one Single step either side.
    const Single edge = TrigTable[ClampTableRow(double(arc) * 10, kTrigRows)].Cos;
    D3DVECTOR side = VecNormalize(VecCross(u, D3DVECTOR{0, 1, 0}), length);
    if (length < 0.1f) side = VecNormalize(VecCross(u, D3DVECTOR{1, 0, 0}), length);
    const double a = std::acos(double(edge));
    const D3DVECTOR start{static_cast<Single>(u.x * std::cos(a) + side.x * std::sin(a)),
                          static_cast<Single>(u.y * std::cos(a) + side.y * std::sin(a)),
                          static_cast<Single>(u.z * std::cos(a) + side.z * std::sin(a))};
    for (int nudge = -60; nudge <= 60; ++nudge) {
      D3DVECTOR b = start;
      b.x = Ulps(b.x, nudge);
      b.z = Ulps(b.z, nudge / 3);
      const Single c = static_cast<Single>(double(u.x) * b.x + double(u.y) * b.y + double(u.z) * b.z);
      const bool near = c == edge || c == Ulps(edge, 1) || c == Ulps(edge, -1);
      if (!near && nudge % 20 != 0) continue;
      w.BarrelDirection = b;
      const TargetCandidate chosen =
          ExpectSameSearch(ship, seed, tally, "pose " + std::to_string(pose) + ", arc " + std::to_string(arc) +
                                                  ", nudge " + std::to_string(nudge));
      edges += near;
      firstFound += near && chosen.Kind != 0 && SameBits(chosen.Point.x, point.x) &&
                    SameBits(chosen.Point.y, point.y) && SameBits(chosen.Point.z, point.z);
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(edges, 100) << "the nudges met the arc's edge";
  EXPECT_GT(firstFound, 30) << "the first try taken at the arc's edge";
}

// Whether the literal test takes a point of the hull box: its place in the turret's mount frame
// within reach and arc, worked out as the literal tries do.
bool LiteralTestTakes(Integer ship, const D3DVECTOR& point) {
  const ShipWeapon& w = EnemyShips[ship].Weapons[1];
  const Single reach = static_cast<Single>(double(w.Weapon.Range) / w.Scale);
  const D3DVECTOR local = WorldToObject(ObjectPosition(point, ObjectStation, 1, 0), ObjectShipMount, ship, 1);
  Single length, apart;
  const D3DVECTOR unit = VecNormalize(local, length);
  return SpheresOverlap(D3DVECTOR{}, 0, local, reach, apart) && IsWithinAngle(unit, 1, w.BarrelDirection, 1, w.Arc);
}

// Points of the hull box: a grid of 9 per side, corners included.
std::vector<D3DVECTOR> BoxGrid() {
  const D3DVECTOR e = GeometryModel(GeomStationModel).HullExtents;
  std::vector<D3DVECTOR> points;
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j)
      for (int k = 0; k <= 8; ++k)
        points.push_back(D3DVECTOR{static_cast<Single>(e.x * (i / 4.0 - 1)), static_cast<Single>(e.y * (j / 4.0 - 1)),
                                   static_cast<Single>(e.z * (k / 4.0 - 1))});
  return points;
}

bool LiteralTestTakesAny(Integer ship, const std::vector<D3DVECTOR>& points) {
  for (const D3DVECTOR& p : points)
    if (LiteralTestTakes(ship, p)) return true;
  return false;
}

// A barrel turned by phi from the station centre's direction c toward a random direction square to
// it, and the angle out at which the hull box's grid just leaves the arc (found by halving).
struct GrazingBarrel {
  D3DVECTOR c, t;
  double out = 3.14159;

  void Turn(ShipWeapon& w, double phi) const {
    w.BarrelDirection = D3DVECTOR{static_cast<Single>(c.x * std::cos(phi) + t.x * std::sin(phi)),
                                  static_cast<Single>(c.y * std::cos(phi) + t.y * std::sin(phi)),
                                  static_cast<Single>(c.z * std::cos(phi) + t.z * std::sin(phi))};
  }
};

// The turret's reach taken out of the way and its grazing barrel found. False when the turret sits
// among the box's points, so that no barrel leaves them all outside.
bool FindGrazingBarrel(Integer ship, std::mt19937& poses, const std::vector<D3DVECTOR>& grid, GrazingBarrel& g) {
  std::uniform_real_distribution<double> unit(0, 1);
  ShipWeapon& w = EnemyShips[ship].Weapons[1];
  w.Weapon.Range = 1e6f;
  Single length;
  g.c = VecNormalize(WorldToObject(Station.Position, ObjectShipMount, ship, 1), length);
  const D3DVECTOR any = AnglesToDirection(static_cast<Single>(360 * unit(poses)), static_cast<Single>(180 * unit(poses) - 90), 1);
  const D3DVECTOR s = VecNormalize(VecCross(g.c, any), length);
  g.t = VecCross(s, g.c);
  double in = 0;
  g.out = 3.14159;
  g.Turn(w, g.out);
  if (LiteralTestTakesAny(ship, grid)) return false;
  for (int step = 0; step < 60; ++step) {
    const double mid = (in + g.out) / 2;
    g.Turn(w, mid);
    (LiteralTestTakesAny(ship, grid) ? in : g.out) = mid;
  }
  return true;
}

// The barrel turned away from the station's centre until the hull box's grid just leaves the arc,
// then a hair to either side of that edge: every search the fast form skips is one where no point
// of the box, on the grid or drawn at random, passes the literal test.
TEST_F(AimTriesTest, HullBoxesGrazingTheArcSkipOnlyWhatNoPointPasses) {
  std::mt19937 poses(7171);
  std::uniform_real_distribution<double> unit(0, 1);
  const Integer arcs[] = {0, 1, 10, 30, 45, 60, 75, 89, 90, 120, 150, 175};
  const double offsets[] = {-1e-2, -1e-4, -1e-6, 0, 1e-6, 1e-4, 1e-3, 1e-2, 3e-2, 1e-1};
  const std::vector<D3DVECTOR> grid = BoxGrid();
  Tally tally;
  int grazed = 0, skippedNearEdge = 0;
  for (int pose = 0; pose < 72; ++pose) {
    const Integer arc = arcs[pose % std::size(arcs)];
    const Integer ship = AddRandomlyPosedTurret(poses, arc);
    ShipWeapon& w = Turret(ship);
    GrazingBarrel barrel;
    if (!FindGrazingBarrel(ship, poses, grid, barrel)) continue;
    ++grazed;
    std::vector<D3DVECTOR> points = grid;
    const D3DVECTOR e = GeometryModel(GeomStationModel).HullExtents;
    for (int k = 0; k < 300; ++k)
      points.push_back(D3DVECTOR{static_cast<Single>(e.x * (2 * unit(poses) - 1)), static_cast<Single>(e.y * (2 * unit(poses) - 1)),
                                 static_cast<Single>(e.z * (2 * unit(poses) - 1))});
    for (const double offset : offsets) {
      barrel.Turn(w, barrel.out + offset);
      for (uint64_t seed = 0; seed < 3; ++seed) {
        const std::string where = "pose " + std::to_string(pose) + ", arc " + std::to_string(arc) + ", offset " +
                                  std::to_string(offset) + ", seed " + std::to_string(seed);
        bool skipped = false;
        ExpectSameSearch(ship, 500 + 7 * static_cast<uint64_t>(pose) + seed, tally, where, &skipped);
        if (!skipped) continue;
        EXPECT_FALSE(LiteralTestTakesAny(ship, points)) << where;
        skippedNearEdge += std::fabs(offset) <= 1e-3;
      }
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(grazed, 40) << "most poses graze";
  EXPECT_GT(tally.skipped, 100) << "searches skipped beside the edge";
  EXPECT_GT(skippedNearEdge, 50) << "searches skipped within a thousandth of a radian of the edge";
}

// The barrel turned so that the hull box reaches only a little way into the arc, narrow and wide:
// most tries fall outside it and are refused from their first draws, and the few that land inside
// must still be found. Many seeds a pose, so that some searches find the box's sliver late.
TEST_F(AimTriesTest, HullBoxesReachingALittleIntoTheArcChooseAsTheLiteralTries) {
  std::mt19937 poses(8282);
  const Integer arcs[] = {0, 2, 15, 45, 80, 89, 90, 100, 135, 170, 179};
  const double depths[] = {1e-3, 1e-2, 5e-2, 2e-1};
  const std::vector<D3DVECTOR> grid = BoxGrid();
  Tally tally;
  int grazed = 0, foundLate = 0;
  for (int pose = 0; pose < 44; ++pose) {
    const Integer arc = arcs[pose % std::size(arcs)];
    const Integer ship = AddRandomlyPosedTurret(poses, arc);
    ShipWeapon& w = Turret(ship);
    GrazingBarrel barrel;
    if (!FindGrazingBarrel(ship, poses, grid, barrel)) continue;
    ++grazed;
    for (const double depth : depths) {
      barrel.Turn(w, barrel.out - depth);
      for (uint64_t seed = 0; seed < 40; ++seed) {
        const std::string where = "pose " + std::to_string(pose) + ", arc " + std::to_string(arc) + ", depth " +
                                  std::to_string(depth) + ", seed " + std::to_string(seed);
        const long long before = tally.literalTests;
        const TargetCandidate chosen = ExpectSameSearch(ship, 9000 + 41 * static_cast<uint64_t>(pose) + seed, tally, where);
        foundLate += chosen.Kind != 0 && tally.literalTests - before > 10;
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(grazed, 25) << "most poses graze";
  EXPECT_GT(tally.found, 500) << "the tries reach into the arc";
  EXPECT_LT(tally.found, tally.cases - 500) << "the tries miss the sliver as well";
  EXPECT_GT(foundLate, 100) << "points found after many refused tries";
}

// Frames, scales, extents and barrels off every finite number or at the ends of the Single
// range, and a scripted generator: the same outcome and the same draws.
TEST_F(AimTriesTest, BrokenFramesHugeScalesAndScriptedDrawsChooseAsTheLiteralTries) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::mt19937 poses(6161);
  Tally tally;
  for (int c = 0; c < 18; ++c) {
    for (int pose = 0; pose < 8; ++pose) {
      const Integer ship = AddRandomlyPosedTurret(poses, pose % 2 == 0 ? 90 : 180);
      ShipWeapon& w = Turret(ship);
      Single length;
      w.BarrelDirection = VecNormalize(WorldToObject(Station.Position, ObjectShipMount, ship, 1), length);
      D3DVECTOR& hull = Models[Geometry[GeomStationModel].Model1].HullExtents;
      switch (c) {
        case 0: Station.World.m[1][1] = nan; break;
        case 1: Station.World.m[3][0] = inf; break;
        case 2: EnemyShips[ship].InverseWorld.m[0][2] = nan; break;
        case 3: EnemyShips[ship].InverseWorld.m[3][1] = -inf; break;
        case 4: w.InverseMount.m[2][2] = inf; break;
        case 5: w.InverseMount = ZeroMatrix(); break;
        case 6: w.Scale = 0; break;
        case 7: w.Scale = 1e-30f; w.Weapon.Range = 1e-20f; break;
        case 8: w.Scale = 1e30f; w.Weapon.Range = 1e32f; break;
        case 9: w.Scale = -1; w.Weapon.Range = -w.Weapon.Range; break;
        case 10: w.BarrelDirection.y = nan; break;
        case 11: w.BarrelDirection = D3DVECTOR{}; break;
        case 12: hull = D3DVECTOR{2, -1, 2}; break;  // the y draws skipped
        case 13: hull = D3DVECTOR{2, nan, 2}; break;
        case 14: hull = D3DVECTOR{3e38f, 3e38f, 3e38f}; w.Weapon.Range = inf; break;
        case 15: w.Weapon.Range = nan; break;
        case 16: Station.World.m[0][0] = Station.World.m[1][1] = Station.World.m[2][2] = 1e30f; w.Weapon.Range = inf; break;
        default: break;  // the scripted generator below
      }
      const std::string where = "case " + std::to_string(c) + ", pose " + std::to_string(pose);
      if (c < 17) {
        ExpectSameSearch(ship, 40 + static_cast<uint64_t>(pose), tally, where);
        continue;
      }
      // A scripted source: the literal draws, in the literal order, whichever form runs.
      TargetCandidate chosen[2];
      int drawn[2];
      for (int form = 0; form < 2; ++form) {
        FastPaths.AimTries = form == 1;
        ScriptedDraws draws;
        for (int k = 0; k < 200; ++k) draws.Add(static_cast<Single>((k * 37 % 101) / 101.0));
        HoldStationInShipFrame(ship);
        chosen[form] = SelectShipTarget(ship, 1, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
        ReleaseStationInShipFrame();
        drawn[form] = draws.drawn;
      }
      FastPaths.AimTries = true;
      EXPECT_TRUE(SameTarget(chosen[0], chosen[1])) << where;
      EXPECT_EQ(drawn[0], drawn[1]) << where;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(tally.found, 10);
}

}  // namespace
