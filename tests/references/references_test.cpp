// Object references over a small battle: a turned station with two slots, two scaled and turned
// ships with weapons, and one jump point, comet, debris piece and effect.
#include <gtest/gtest.h>

#include <cmath>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/reset.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "tests/support/vector_checks.h"

namespace {

// Drops the determinant, which these tests have no use for.
D3DMATRIX Inverse(const D3DMATRIX& m) {
  Single determinant;
  return InvertMatrix(m, determinant);
}

// Builds a weapon with two frames: the mount, placed at the given point and turned, and the
// barrel's aim frame. The mount matrix has scale 1 because the size is kept apart in Scale, while
// the aim matrix carries the scale itself. Frames and inverses are separate fields, so a change to
// one needs the other set again.
ShipWeapon MakeWeapon(Single scale, Single yaw, const D3DVECTOR& at, Single aimPitch, Single aimYaw) {
  ShipWeapon w;
  w.Scale = scale;
  w.MountMatrix = BuildObjectMatrix(1, 1, 1, 0, yaw, 10, at.x, at.y, at.z);
  w.InverseMount = Inverse(w.MountMatrix);
  w.AimMatrix = BuildWorldMatrix(scale, scale, scale, aimPitch, aimYaw, 0, 0, 0, 0, 0, 0, 0);
  w.InverseAim = Inverse(w.AimMatrix);
  return w;
}

// Fills the global battle state before each test and clears it afterwards, so that changes made by
// one test do not reach the next. The trig tables are set up before the first matrix is built.
// Lists count from 1 and are kept short on purpose: the stale references below name the first
// index or weapon past their ends.
class ReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    StationRec& station = Mission.Station;
    station.World = BuildWorldMatrix(1, 1, 1, 0, -30, 0, 3, 0.5f, -2, 0, 0, 0);
    station.InverseWorld = Inverse(station.World);
    Hardpoint slot;
    slot.World = BuildWorldMatrix(1, 1, 1, 0, 72, 0, 2.5f, 0.3f, 1, 0, 0, 0);
    slot.InverseWorld = Inverse(slot.World);
    slot.TurretWorld = BuildWorldMatrix(1.5f, 1.5f, 1.5f, 20, 45, 0, 0, 1.2f, 0, 0, 0, 0);
    slot.TurretInverse = Inverse(slot.TurretWorld);
    station.Hardpoints.Append(slot);
    station.Hardpoints.Append(slot);

    for (int s = 1; s <= 2; ++s) {
      EnemyShip ship;
      ship.World = BuildWorldMatrix(2, 2, 2, 10, 200.0f * s, 5, 20, 1, -30.0f * s, 0, 0, 0);
      ship.InverseWorld = Inverse(ship.World);
      ship.Weapons.Append(MakeWeapon(0.5f, 45, D3DVECTOR{1, 0.5f, -2}, -15, 30));
      // Only ship 2 has a second weapon, so weapon 2 is a good reference on ship 2 and a stale one
      // on ship 1.
      if (s == 2) ship.Weapons.Append(MakeWeapon(0.25f, -60, D3DVECTOR{-1, 0.2f, 1}, 10, -20));
      EnemyShips.Append(ship);
    }
    JumpPoint point;
    point.Position = D3DVECTOR{0, 0, 52.5f};
    Scene.JumpPoints.Append(point);
    Comet comet;
    comet.Position = D3DVECTOR{30, 5, 40};
    Scene.Comets.Append(comet);
    DebrisPiece piece;
    piece.Position = D3DVECTOR{-3, 0, 7};
    Scene.Debris.Append(piece);
    EffectRec effect;
    effect.Position = D3DVECTOR{4, 4, 4};
    ActiveEffects.Append(effect);
  }
  void TearDown() override { ResetAllState(); }
};

// Names an object the way the calls do. The kinds used here are 1 station, 2 module slot, 3
// turret, 4 ship, 5 weapon mount, 6 weapon barrel, 7 jump point, 8 comet, 9 debris and 10 effect.
// The index picks the slot, ship or other object, and sub picks the weapon for kinds 5 and 6. For
// the station any positive index will do, as the case with 7 shows.
struct Reference {
  Integer kind, index, sub;
};

}  // namespace

TEST_F(ReferenceTest, EveryKindTurnsAWorldPointIntoItsFrameAndBack) {
  const D3DVECTOR w{6.5f, -1.25f, 11};
  const Reference refs[] = {{1, 1, 0}, {1, 7, 0}, {2, 1, 0}, {3, 2, 0}, {4, 1, 0}, {4, 2, 0}, {5, 2, 2},
                            {5, 1, 1}, {6, 2, 1}, {6, 2, 2}, {7, 1, 0}, {8, 1, 0}, {9, 1, 0}, {10, 1, 0}};
  for (const Reference& r : refs) {
    const std::string what = std::to_string(r.kind) + "/" + std::to_string(r.index) + "/" + std::to_string(r.sub);
    const D3DVECTOR local = WorldToObject(w, r.kind, r.index, r.sub);
    // A reference that is not resolved hands the point back as it is, and the round trip would
    // then succeed without testing anything. The local point must therefore differ from the world
    // point.
    EXPECT_GT(std::fabs(local.x - w.x) + std::fabs(local.y - w.y) + std::fabs(local.z - w.z), 0.01) << what;
    ExpectVectorWithin(ObjectPosition(local, r.kind, r.index, r.sub), w, 2e-5 * 16, what);
  }
  // Debris: the world point less the piece's position, and back exactly.
  const D3DVECTOR local = WorldToObject(w, 9, 1, 0);
  // 6.5 - (-3) = 9.5 and 11 - 7 = 4. These numbers are exact in a Single, so no tolerance is
  // needed.
  ExpectVectorWithin(local, D3DVECTOR{9.5f, -1.25f, 4}, 0);
  ExpectVectorWithin(ObjectPosition(local, 9, 1, 0), w, 0);
}

TEST_F(ReferenceTest, FramesComposeFromTheObjectOutward) {
  // Plain frames replace those of the fixture so that the results can be worked out by hand. Each
  // inverse is set along with its frame, since the way into a frame is tested as well as the way
  // out.
  Mission.Station.World = TranslationMatrix(10, 0, 0);
  Mission.Station.InverseWorld = TranslationMatrix(-10, 0, 0);
  Hardpoint& slot = Mission.Station.Hardpoints[1];
  slot.World = BuildWorldMatrix(1, 1, 1, 0, 90, 0, 2, 0, 0, 0, 0, 0);
  slot.InverseWorld = Inverse(slot.World);
  // The turret turns (0, 1, 0) to (0, 0, -1), and the slot's turn lays that along +x. Adding the
  // slot's 2 and the station's 10 gives 13. In the opposite order the slot's turn about y would
  // leave the point on the y axis, and the result would differ.
  slot.TurretWorld = RotateMatrixX(IdentityMatrix(), 90);
  slot.TurretInverse = Inverse(slot.TurretWorld);
  // A module point of (5, 0, 0) lies 1 unit along the slot's x axis, which the slot's turn of 90
  // degrees lays along z.
  ExpectVectorWithin(ObjectPosition(D3DVECTOR{5, 0, 0}, 2, 1, 0), D3DVECTOR{12, 0, 1}, 1e-5);
  ExpectVectorWithin(WorldToObject(D3DVECTOR{12, 0, 1}, 2, 1, 0), D3DVECTOR{5, 0, 0}, 1e-5);
  // The turret turns first, then the slot, then the station.
  ExpectVectorWithin(ObjectPosition(D3DVECTOR{0, 1, 0}, 3, 1, 0), D3DVECTOR{13, 0, 0}, 1e-5);

  EnemyShip& ship = EnemyShips[1];
  ship.World = TranslationMatrix(10, 0, 0);
  ship.InverseWorld = TranslationMatrix(-10, 0, 0);
  ShipWeapon& weapon = ship.Weapons[1];
  // On the mount, 2 * 0.5 plus the mount's 1 and the ship's 10 gives 12. On the barrel, 4 * 0.25
  // plus 1 and 10 gives 12 as well; if Scale were applied there too, the result would be 11.5.
  weapon.Scale = 0.5f;
  weapon.MountMatrix = TranslationMatrix(1, 0, 0);
  weapon.InverseMount = Inverse(weapon.MountMatrix);
  weapon.AimMatrix = ScaleMatrix(0.25f, 0.25f, 0.25f);
  weapon.InverseAim = Inverse(weapon.AimMatrix);
  // The mount scales by the weapon's Scale, the barrel by its aim frame.
  ExpectVectorWithin(ObjectPosition(D3DVECTOR{2, 0, 0}, 5, 1, 1), D3DVECTOR{12, 0, 0}, 1e-6);
  ExpectVectorWithin(ObjectPosition(D3DVECTOR{4, 0, 0}, 6, 1, 1), D3DVECTOR{12, 0, 0}, 1e-6);
  ExpectVectorWithin(WorldToObject(D3DVECTOR{12, 0, 0}, 5, 1, 1), D3DVECTOR{2, 0, 0}, 1e-6);
}

TEST_F(ReferenceTest, EmptyAndUnknownReferences) {
  const D3DVECTOR p{1.5f, -2, 3};
  // Kind 0, or an index of 0 or below, means no object, and the point passes through unchanged.
  // This is decided before the kind is looked at: kind 11 with index 0 returns the point, while
  // kind 11 with index 1 returns the zero vector.
  for (const Reference& r : {Reference{0, 1, 0}, Reference{0, 0, 0}, Reference{4, 0, 0}, Reference{9, -3, 0},
                             Reference{11, 0, 0}, Reference{5, 0, 1}}) {
    ExpectVectorWithin(ObjectPosition(p, r.kind, r.index, r.sub), p, 0);
    ExpectVectorWithin(WorldToObject(p, r.kind, r.index, r.sub), p, 0);
  }
  for (Integer kind : {11, 12, -2}) {
    ExpectVectorWithin(ObjectPosition(p, kind, 1, 0), D3DVECTOR{}, 0);
    ExpectVectorWithin(WorldToObject(p, kind, 1, 0), D3DVECTOR{}, 0);
  }
}

TEST_F(ReferenceTest, AStaleReferencePassesItsPointThroughAndDoesNotMove) {
  // Ship 1 is given a state in which it moves, so using its motion by mistake for a missing weapon
  // would show in the aim point below.
  EnemyShips[1].AIState = -1;
  const D3DVECTOR p{1.5f, -2, 3};
  const Reference stale[] = {{2, 3, 0},  {3, 3, 0},  {4, 3, 0},  {5, 3, 1}, {6, 3, 1}, {5, 1, 0},
                             {5, 1, 2},  {6, 2, 0},  {6, 2, 3},  {7, 2, 0}, {8, 2, 0}, {9, 2, 0},
                             {10, 2, 0}, {10, 32767, 0}};
  for (const Reference& r : stale) {
    const std::string what = std::to_string(r.kind) + "/" + std::to_string(r.index) + "/" + std::to_string(r.sub);
    ExpectVectorWithin(ObjectPosition(p, r.kind, r.index, r.sub), p, 0, what);
    ExpectVectorWithin(WorldToObject(p, r.kind, r.index, r.sub), p, 0, what);
    // With a missing weapon on an existing ship, ObjectMotion still answers for the ship, so for
    // kinds 5 and 6 only the missing ship 3 is checked.
    if (r.kind < 5 || r.kind > 6 || r.index == 3) {  // ObjectMotion knows no sub-index
      // Nonzero starting values show that both outputs are really cleared.
      Single speed = 9;
      D3DVECTOR direction{1, 1, 1};
      ObjectMotion(r.kind, r.index, speed, direction);
      EXPECT_EQ(speed, 0) << what;
      ExpectVectorWithin(direction, D3DVECTOR{}, 0, what);
    }
  }
  // A weapon reference that names no weapon aims like an empty one: the ship's motion is not used.
  Single shot = 0.1f;
  D3DVECTOR aimDir, aimPoint;
  // The waypoint gives ship 1 a direction as well as a speed. Ship 1 has no weapon 2, so the aim
  // point must stay exactly at the point passed in.
  EnemyShips[1].Waypoint = D3DVECTOR{100, 0, 0};
  ComputeObjectIntercept(D3DVECTOR{}, 0, 0, 0, D3DVECTOR{0, 0, 10}, 5, 1, 2, shot, aimDir, aimPoint, 0);
  ExpectVectorWithin(aimPoint, D3DVECTOR{0, 0, 10}, 0);
}

TEST_F(ReferenceTest, AShipMovesByItsAIStateSlowedByAGravityWell) {
  // States -1, 9 and 14 have fixed speeds, state 1 stands still, and 2 and 12 use the ship's own
  // Speed. In state 7 an anchor of length 3 gives 0.006, three times 0.002, but a short or zero
  // anchor still gives 0.002. Gravity divides the speed by 1 + gravity / 2 in the cases here:
  // 0.002 with gravity 2 becomes 0.001, and 0.01 with gravity 6 becomes 0.0025.
  struct Case {
    Integer state;
    D3DVECTOR anchor;
    Single speed, gravity, expected;
  } cases[] = {
      {-1, {}, 0.03f, 0, 0.002f},        {-1, {}, 0.03f, 2, 0.001f},      {9, {}, 0.03f, 0, 0.05f},
      {14, {}, 0.03f, 0, 0.05f},         {7, {0, 3, 0}, 0.03f, 0, 0.006f}, {7, {}, 0.03f, 0, 0.002f},
      {7, {0.1f, 0, 0}, 0.03f, 0, 0.002f}, {1, {}, 0.03f, 0, 0},         {2, {}, 0.03f, 0, 0.03f},
      {12, {}, 0.01f, 6, 0.0025f},
  };
  EnemyShip& ship = EnemyShips[2];
  // The waypoint lies 10 units away along z, and the expected direction has length 1. A weapon
  // reports the motion of its ship, so kinds 4, 5 and 6 must agree.
  ship.Position = D3DVECTOR{1, 2, 3};
  ship.Waypoint = D3DVECTOR{1, 2, 13};
  for (const Case& c : cases)
    for (Integer kind : {4, 5, 6}) {
      ship.AIState = c.state;
      ship.Anchor = c.anchor;
      ship.Speed = c.speed;
      ship.Info.GravityTimer = c.gravity;
      Single speed = 9;
      D3DVECTOR direction;
      ObjectMotion(kind, 2, speed, direction);
      EXPECT_NEAR(speed, c.expected, 1e-9) << c.state << " kind " << kind;
      ExpectVectorWithin(direction, D3DVECTOR{0, 0, 1}, 1e-7);
    }
  // A ship on its waypoint has no direction.
  ship.Waypoint = ship.Position;
  Single speed;
  D3DVECTOR direction{1, 1, 1};
  ObjectMotion(4, 2, speed, direction);
  ExpectVectorWithin(direction, D3DVECTOR{}, 0);
}

TEST_F(ReferenceTest, DebrisEffectsAndStillObjects) {
  DebrisPiece& piece = Scene.Debris[1];
  // The speed comes back without its sign, as 0.01, and the direction is neither reversed nor
  // brought to length 1.
  piece.Speed = -0.01f;
  piece.Direction = D3DVECTOR{0, 0, 2};
  Single speed = 0;
  D3DVECTOR direction;
  ObjectMotion(9, 1, speed, direction);
  EXPECT_EQ(speed, 0.01f);
  ExpectVectorWithin(direction, D3DVECTOR{0, 0, 2}, 0);  // as stored

  EffectRec& effect = ActiveEffects[1];
  effect.Speed = 0.04f;
  effect.Direction = D3DVECTOR{1, 0, 0};
  // Only effect kinds 1 and 4 report motion; the others give zeros although Speed and Direction
  // are set.
  for (Integer kind = 0; kind <= 4; ++kind) {
    effect.Kind = kind;
    speed = 9;
    ObjectMotion(10, 1, speed, direction);
    const bool moves = kind == 1 || kind == 4;
    EXPECT_EQ(speed, moves ? 0.04f : 0) << kind;
    ExpectVectorWithin(direction, moves ? D3DVECTOR{1, 0, 0} : D3DVECTOR{}, 0);
  }
  // The station, its slots and turrets, and jump points stand still: both outputs are overwritten
  // with zeros.
  for (Integer kind : {1, 2, 3, 7}) {
    speed = 9;
    direction = D3DVECTOR{1, 2, 3};
    ObjectMotion(kind, 1, speed, direction);
    EXPECT_EQ(speed, 0) << kind;
    ExpectVectorWithin(direction, D3DVECTOR{}, 0);
  }
  // A comet, and a kind above 10, leave the caller's values.
  for (Integer kind : {8, 11}) {
    // Since nothing is written for these kinds, a caller has to set both values before the call.
    speed = 7;
    direction = D3DVECTOR{1, 2, 3};
    ObjectMotion(kind, 1, speed, direction);
    EXPECT_EQ(speed, 7) << kind;
    ExpectVectorWithin(direction, D3DVECTOR{1, 2, 3}, 0);
  }
}

// The shooter is the station at the world origin, and the target is a point fixed to ship 1. That
// point, (-5, 0, 0) on a ship at (5, 0, -20), lies at (0, 0, -20) in the world. The last argument
// of -1 moves the start back by a millisecond, which at 0.002 gives x = -0.002.
TEST_F(ReferenceTest, TheStationLeadsAShipThatFliesTowardItsWaypoint) {
  FrameMs = 10;
  Mission.Station.World = IdentityMatrix();
  EnemyShip& ship = EnemyShips[1];
  ship.World = TranslationMatrix(5, 0, -20);
  ship.Position = D3DVECTOR{5, 0, -20};
  ship.Waypoint = D3DVECTOR{105, 0, -20};
  ship.AIState = -1;  // 0.002 along +x
  Single shotSpeed = 0.05f;
  D3DVECTOR aimDirection, aimPoint;
  ComputeObjectIntercept(D3DVECTOR{}, 1, 1, 0, D3DVECTOR{-5, 0, 0}, 4, 1, 0, shotSpeed, aimDirection, aimPoint, -1);
  EXPECT_EQ(shotSpeed, 0.05f);  // a shooter at rest adds nothing
  // The aim point is the world point (0, 0, -20) where the ship is a millisecond earlier, carried
  // along the ship's path for the flight time t of |R + V t| = s t, less a frame.
  const double px = -0.002, v = 0.002, s = 0.05, z = -20;
  // Squaring |R + V t| = s t gives a quadratic in t. The shot is faster than the ship, so a is
  // negative.
  const double a = v * v - s * s, b = 2 * v * px, c = px * px + z * z;
  // With a negative a, the root with the minus sign is the positive one. It is about 400.3 ms, or
  // 390.3 after the frame of 10 ms is taken off, which puts the aim point at x of about 0.78.
  const double t = (-b - std::sqrt(b * b - 4 * a * c)) / (2 * a) - FrameMs;
  ASSERT_GT(t, 0);
  ExpectVectorWithin(aimPoint, D3DVECTOR{static_cast<Single>(px + v * t), 0, -20}, 1e-5);
  EXPECT_GT(aimPoint.x, 0.5);  // ahead along the path
  // The shooter sits at the origin, so the direction is just the aim point brought to length 1.
  ExpectVectorWithin(aimDirection, VecScale(aimPoint, static_cast<Single>(1 / VecLength(aimPoint))), 1e-6);
}

// The result is a cell number, not a position: each coordinate is divided by 5 and rounded, with
// halves going away from zero. So 2.5 gives 1, 12.5 gives 3 and -7.5 gives -2, where rounding half
// to even would give 0 for the first and 2 for the second. Height is ignored and comes back as 0.
TEST(SnapToGrid, CellsOfFiveUnitsAroundTheStation) {
  struct Case {
    D3DVECTOR point, cell;
  } cases[] = {
      {{2.4f, 0, 0}, {0, 0, 0}},     {{2.5f, 0, 0}, {1, 0, 0}},    {{-2.5f, 0, 0}, {-1, 0, 0}},
      {{7.6f, 0, 0}, {2, 0, 0}},     {{52.4f, 0, 0}, {10, 0, 0}},  {{52.5f, 0, 0}, {11, 0, 0}},
      {{0, 7, 0}, {0, 0, 0}},        {{-7.5f, 0, 12.5f}, {-2, 0, 3}}, {{-52.5f, 9, -52.4f}, {-11, 0, -10}},
      {{-2.4f, 0, 2.49f}, {0, 0, 0}}, {{1e6f, 0, -1e6f}, {200000, 0, -200000}},
  };
  for (const Case& c : cases) {
    const D3DVECTOR cell = SnapToGrid(c.point);
    EXPECT_EQ(cell.x, c.cell.x) << c.point.x;
    EXPECT_EQ(cell.y, 0);
    EXPECT_EQ(cell.z, c.cell.z) << c.point.z;
  }
  // NaN and infinity come through as they are and are not turned into some ordinary cell, so a
  // caller that uses the result as an index has to check it first.
  EXPECT_TRUE(std::isnan(SnapToGrid(D3DVECTOR{NAN, 0, 0}).x));
  EXPECT_TRUE(std::isinf(SnapToGrid(D3DVECTOR{0, 0, -INFINITY}).z));
}
