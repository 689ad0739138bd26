// Flight of projectiles: expiry, drone phases, homing, the minimum step, contact records, the grid,
// threat registration and projectiles shooting projectiles down.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "effects_test_support.h"

namespace {

const D3DVECTOR kZero{};

bool SameBits(const D3DVECTOR& a, const D3DVECTOR& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST_F(EffectsTest, OutOfRangeAMissileGoesOffAndABoltVanishesInThatFrame) {
  Weapon missile = PlainWeapon(WeaponMissile, 5, 1, 0.1f);
  const Integer m = Fire(1, D3DVECTOR{30, 0, 30}, D3DVECTOR{1, 0, 0}, missile);
  const Integer b = Fire(1, D3DVECTOR{-30, 0, 30}, D3DVECTOR{1, 0, 0}, PlainWeapon(WeaponEnergyBolt, 5, 1, 0.1f));
  ActiveEffects[m].Travelled = 1.01f;
  ActiveEffects[b].Travelled = 1.01f;
  UpdateEffects();
  EXPECT_FALSE(IsTrue(ActiveEffects[m].Active));
  EXPECT_FALSE(IsTrue(ActiveEffects[b].Active));
  ExpectVector(ActiveEffects[m].Position, D3DVECTOR{30, 0, 30});
  ExpectVector(ActiveEffects[b].Position, D3DVECTOR{-30, 0, 30});
  // The missile's radius is 0: a tiny flash at its place and no blast.
  ASSERT_EQ(ActiveEffects.Upper(), 3);
  EXPECT_EQ(ActiveEffects[3].Kind, EffectAnimation);
  EXPECT_FLOAT_EQ(ActiveEffects[3].Size, 0.15f);
  ExpectVector(ObjectPosition(ActiveEffects[3].Position, ActiveEffects[3].OwnerKind, ActiveEffects[3].OwnerIndex, 0),
               D3DVECTOR{30, 0, 30});
  UpdateEffects();
  EXPECT_EQ(ActiveEffects.Upper(), 1) << "both removed in the next walk";
}

TEST_F(EffectsTest, ASlowProjectileStillAdvancesAHundredthAFrame) {
  const Integer i = Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponEnergyBolt, 1, 100, 0));
  FrameMs = 50;
  UpdateEffects();
  ExpectVector(ActiveEffects[i].Position, D3DVECTOR{0, 0, 0.01f});
  EXPECT_FLOAT_EQ(ActiveEffects[i].Travelled, 0.01f);
  ExpectVector(ActiveEffects[i].Velocity, D3DVECTOR{0, 0, 0.01f});
}

TEST_F(EffectsTest, AHomingShotTurnsAsTurnTowardsByItsTurnRate) {
  // Enemy missiles homing on the station, a player's missile homing on a ship and an enemy drone
  // still launching, each a little off its aim and at turn rates from none to one that arrives at
  // once: every frame each heading is the unit vector of TurnTowards by the frame's turn, to the
  // bit, and one kept as a unit is one.
  struct Case {
    Integer side;
    Integer type;
    Single arc;
    Single off;  // the start heading's error, x and y added to the unit vector toward the aim
  };
  const Case cases[] = {
      {4, WeaponMissile, 0, 0.05f},    {4, WeaponMissile, 0.002f, 0.05f}, {4, WeaponMissile, 0.02f, 0.3f},
      {4, WeaponTorpedo, 0.5f, 0.01f}, {4, WeaponMissile, 30, 0.8f},      {1, WeaponMissile, 0.002f, 0.05f},
      {1, WeaponMissile, 0.5f, 0.2f},  {4, WeaponDrone, 0.02f, 0.3f},
  };
  const Integer ship = AddShip(shipRow, D3DVECTOR{-30, 5, 60}, 10, 50);
  Station.World = BuildWorldMatrix(1, 1, 1, 10, 25, -5, 0, 0, 0, 0, 0, 0);
  Station.Shielding.ShieldTotal = 0;
  std::vector<Integer> shots;
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    Weapon w = PlainWeapon(c.type, 1, 1000, 0.002f);
    w.Seek = true;
    w.Arc = c.arc;
    const D3DVECTOR at{static_cast<Single>(40 + 7 * k), 3, static_cast<Single>(-50 + 11 * k)};
    const Integer targetKind = c.side == 4 ? ObjectStation : ObjectShip;
    const Integer i = Fire(c.side, at, D3DVECTOR{0, 0, 1}, w, targetKind, c.side == 4 ? 1 : ship);
    ASSERT_GT(i, 0);
    EffectRec& e = ActiveEffects[i];
    e.TargetPoint = D3DVECTOR{0.5f, -0.25f, 1};
    if (c.type == WeaponDrone) e.Weapon.UpdateTimer = -1200;
    Single length;
    const D3DVECTOR aim = ObjectPosition(e.TargetPoint, e.TargetKind, e.TargetIndex, 0);
    const D3DVECTOR toward = VecNormalize(VecSubtract(aim, at), length);
    e.Direction = VecNormalize(VecAdd(toward, D3DVECTOR{c.off, c.off, 0}), length);
    shots.push_back(i);
  }
  FrameMs = 16;
  int turned = 0, stepped = 0;
  for (int frame = 1; frame <= 8; ++frame) {
    std::vector<D3DVECTOR> expected;
    for (const Integer i : shots) {
      const EffectRec& e = ActiveEffects[i];
      Single timer = e.Weapon.UpdateTimer;
      if (e.Weapon.Type == WeaponDrone) timer = std::min(static_cast<Single>(timer + FrameMs), 0.0f);
      Single length;
      const D3DVECTOR aim = ObjectPosition(e.TargetPoint, e.TargetKind, e.TargetIndex, 0);
      const D3DVECTOR toward = VecNormalize(VecSubtract(aim, e.Position), length);
      const Single turn = static_cast<Single>(double(e.Weapon.Arc) * (2500.0 + timer) / 2500.0 * FrameMs);
      const D3DVECTOR to = TurnTowards(e.Direction, toward, turn);
      turned += VecDot(e.Direction, toward) < 1 ? 1 : 0;
      stepped += VecDot(e.Direction, toward) < 1 && !SameBits(to, toward) && !SameBits(to, e.Direction) ? 1 : 0;
      expected.push_back(VecNormalize(to, length));
    }
    UpdateEffects();
    for (size_t k = 0; k < shots.size(); ++k) {
      const EffectRec& e = ActiveEffects[shots[k]];
      ASSERT_EQ(e.Kind, EffectProjectile);
      EXPECT_TRUE(SameBits(e.Direction, expected[k])) << "shot " << k << ", frame " << frame;
      EXPECT_TRUE(SameBits(e.AngleAxis, e.Direction)) << "shot " << k << ", frame " << frame;
      if (SameBits(e.UnitHeading, e.Direction)) {
        EXPECT_EQ(VecLength(e.Direction), 1.0f) << "shot " << k;
      }
    }
  }
  EXPECT_GT(turned, 20) << "shots turned";
  EXPECT_GT(stepped, 10) << "shots turned short of their aim";
}

TEST_F(EffectsTest, ADroneRampsItsTurnAndSpendsItsRangeByPhase) {
  Weapon drone = PlainWeapon(WeaponDrone, 1, 1000, 0.001f);
  drone.Seek = true;
  drone.Arc = 5;
  // No spread: both turns of the launch are drawn at the middle.
  ScriptedDraws draws{0.5f, 0.5f};
  const Integer i = SpawnProjectile(48, 0, 1, 1, 1, D3DVECTOR{0, 0, 0}, 1, 1, D3DVECTOR{50, 0, 0}, 0, 1,
                                    D3DVECTOR{0, 0, -1}, drone, kZero, 1, 1, false);
  ActiveEffects[i].TargetKind = 7;  // a jump point far off: a fixed target with an index
  Scene.JumpPoints.Append(JumpPoint{});
  ActiveEffects[i].TargetPoint = D3DVECTOR{50, 0, 0};
  FrameMs = 10;
  UpdateEffects();
  // The first frame's rate: Arc x (2500 - 2490) / 2500 per ms, for 10 ms.
  EXPECT_NEAR(AngleBetween(ActiveEffects[i].Direction, D3DVECTOR{0, 0, -1}), 5.0 * 10 / 2500 * 10, 0.02);
  EXPECT_FLOAT_EQ(ActiveEffects[i].Weapon.UpdateTimer, -2490);
  EXPECT_NEAR(ActiveEffects[i].Travelled, 0.5 * 0.01, 1e-7) << "half the flight with a target";

  ActiveEffects[i].Weapon.UpdateTimer = 0;
  ActiveEffects[i].Direction = D3DVECTOR{0, 0, -1};
  UpdateEffects();
  EXPECT_NEAR(AngleBetween(ActiveEffects[i].Direction, D3DVECTOR{0, 0, -1}), 5.0 * 10, 0.02) << "full rate";

  // Turn-away: flies straight and spends nothing; rearmed when the time is over.
  EffectRec& e = ActiveEffects[i];
  e.Weapon.UpdateTimer = 15;
  e.Strength = 0.3f;
  e.HullPassed = kTrue;
  e.Direction = D3DVECTOR{0, 0, -1};
  const Single before = e.Travelled;
  UpdateEffects();
  ExpectVector(ActiveEffects[i].Direction, D3DVECTOR{0, 0, -1});
  EXPECT_FLOAT_EQ(ActiveEffects[i].Travelled, before);
  EXPECT_FLOAT_EQ(ActiveEffects[i].Weapon.UpdateTimer, 5);
  EXPECT_FLOAT_EQ(ActiveEffects[i].Strength, 0.3f);
  UpdateEffects();
  EXPECT_FLOAT_EQ(ActiveEffects[i].Weapon.UpdateTimer, 0);
  EXPECT_FLOAT_EQ(ActiveEffects[i].Strength, 1);
  EXPECT_FALSE(IsTrue(ActiveEffects[i].HullPassed));
  EXPECT_NEAR(ActiveEffects[i].Travelled, before + 0.5 * 0.01, 1e-6) << "attack again from that frame";

  // Without a target three times its flight.
  ActiveEffects[i].TargetIndex = 0;
  const Single without = ActiveEffects[i].Travelled;
  UpdateEffects();
  EXPECT_NEAR(ActiveEffects[i].Travelled, without + 3 * 0.01, 1e-6);
}

TEST_F(EffectsTest, AHomingShotWhoseTargetWasRemovedFliesStraightOn) {
  Weapon missile = PlainWeapon(WeaponMissile, 1, 100, 0.01f);
  missile.Seek = true;
  missile.Arc = 1;
  missile.HP = 3;
  const Integer victim = Fire(4, D3DVECTOR{40, 0, 40}, D3DVECTOR{1, 0, 0}, missile);
  const Integer hunter = Fire(1, D3DVECTOR{0, 0, 0}, D3DVECTOR{0, 0, 1}, missile, 10, victim);
  ASSERT_EQ(hunter, 2);
  ActiveEffects[victim].Active = kFalse;
  UpdateEffects();  // the victim goes first; the hunter moved into index 1 flies on
  ASSERT_EQ(ActiveEffects.Upper(), 1);
  EXPECT_EQ(ActiveEffects[1].TargetKind, 0);
  ExpectVector(ActiveEffects[1].Direction, D3DVECTOR{0, 0, 1});
  ExpectVector(ActiveEffects[1].Position, D3DVECTOR{0, 0, 0.1f});
}

TEST_F(EffectsTest, AHomingShotFlyingStraightKeepsAUnitHeadingAndMakesAnyOtherOneAUnit) {
  // The missile flies straight at a ship far ahead, so it never turns. A heading of length 1 stays
  // the same bits from frame to frame; one set between frames, of another length along the same
  // line, comes out as VecNormalize makes it, whatever heading the missile kept before.
  const Integer ship = AddShip(AddShapeRow(D3DVECTOR{1, 1, 1}, D3DVECTOR{1, 1, 1}), D3DVECTOR{0, 0, 80}, 0, 10);
  Weapon missile = PlainWeapon(WeaponMissile, 1, 1000, 0.01f);
  missile.Seek = true;
  missile.Arc = 1;
  const Integer shot = Fire(1, kZero, D3DVECTOR{0, 0, 1}, missile, ObjectShip, ship);
  const D3DVECTOR headings[] = {{0, 0, 1}, {0, 0, 2}, {0, 0, 1}, {0, 0, 3.5f}, {0, 0, 1.0000001f}, {0, 0, 1}};
  for (const D3DVECTOR& heading : headings) {
    ActiveEffects[shot].Direction = heading;
    Single length;
    const D3DVECTOR unit = VecNormalize(heading, length);
    for (int frame = 1; frame <= 3; ++frame) {
      UpdateEffects();
      ASSERT_EQ(ActiveEffects.Upper(), shot);
      EXPECT_TRUE(SameBits(ActiveEffects[shot].Direction, unit)) << "heading z " << heading.z << ", frame " << frame;
      EXPECT_TRUE(SameBits(ActiveEffects[shot].AngleAxis, unit));
    }
  }
  EXPECT_EQ(ActiveEffects[shot].Position.x, 0);
  EXPECT_GT(ActiveEffects[shot].Position.z, 0);
}

TEST_F(EffectsTest, AProjectileMeetsEachShieldAndHullOnce) {
  // A singularity always pierces and flies on through the hull, slowly enough to overlap both
  // ellipsoids for many frames.
  // The ship stands in cell (1, 1) with two of its parts, so it is tested twice a frame.
  const Integer ship = AddShip(shipRow, D3DVECTOR{5, 0, 5.5f}, 50, 100);
  EnemyShips[ship].Armour = 0;
  Weapon singularity = PlainWeapon(WeaponSingularity, 4, 100, 0.01f);
  const Integer i = Fire(1, D3DVECTOR{5, 0, 3.3f}, D3DVECTOR{0, 0, 1}, singularity);
  PlayedSounds sounds;
  // 0.1 a frame: four units in 400 ms, well within the life of the ripple's flash.
  for (int frame = 0; frame < 40; ++frame) UpdateEffects();
  EXPECT_FLOAT_EQ(EnemyShips[ship].Shield, 50) << "pierced: no shield damage";
  // Hull damage (Travelled / 5 + 1) x Damage x A, once.
  const Single hull = EnemyShips[ship].Hull;
  EXPECT_LT(hull, 100 - 4);
  EXPECT_GT(hull, 100 - 4 * 2);
  EXPECT_EQ(CountGfx(27), 1) << "one ripple";
  int hullSounds = 0;
  for (Integer id : sounds.ids) hullSounds += id == SoundExplode03 ? 1 : 0;
  EXPECT_EQ(hullSounds, 1);
  EXPECT_TRUE(IsTrue(ActiveEffects[i].Active)) << "a singularity flies on";
  EXPECT_EQ(ActiveEffects[i].LastHitKind, 4);
}

TEST_F(EffectsTest, ASingularityHitsAShipThroughAWiderSphere) {
  // Shields down; the shots pass 1.0 beside the centre: a hull of radius 0.675 is out of reach of
  // a sphere of 0.1 and within reach of one of 0.5.
  const Integer ship = AddShip(shipRow, D3DVECTOR{6, 0, 0}, 0, 100);
  Fire(1, D3DVECTOR{5, 0, -0.005f}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponEnergyBolt, 10, 100, 0.001f));
  UpdateEffects();
  EXPECT_FLOAT_EQ(EnemyShips[ship].Hull, 100);
  Fire(1, D3DVECTOR{5, 0, -0.005f}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponSingularity, 10, 100, 0.001f));
  UpdateEffects();
  EXPECT_LT(EnemyShips[ship].Hull, 100);
}

TEST_F(EffectsTest, AProjectileHitsOnlyInsideTheGrid) {
  // A ship part entered in cell (10, 0) and a shot spawned in cell 11 beside it.
  const Integer ship = AddShip(shipRow, D3DVECTOR{52.4f, 0, 0}, 0, 100);
  const Integer i =
      Fire(1, D3DVECTOR{52.6f, 0, 0}, D3DVECTOR{-1, 0, 0}, PlainWeapon(WeaponEnergyBolt, 10, 100, 0.001f));
  EXPECT_EQ(ActiveEffects[i].GridSlot, 0);
  ExpectVector(ActiveEffects[i].GridCell, D3DVECTOR{11, 0, 0});
  FrameMs = 10;  // 0.01 a frame: the first frame stays in cell 11
  UpdateEffects();
  EXPECT_FLOAT_EQ(EnemyShips[ship].Hull, 100) << "outside the grid nothing is hit";
  for (int frame = 0; frame < 25; ++frame) UpdateEffects();
  EXPECT_LT(EnemyShips[ship].Hull, 100) << "inside, the ship is hit";
  EXPECT_EQ(CountKind(EffectProjectile), 0) << "and the bolt is spent";

  // Leaving the grid: out of every list, with cell (0, 0, 0) and slot 0.
  const Integer out =
      Fire(1, D3DVECTOR{-52.45f, 0, 30}, D3DVECTOR{-1, 0, 0}, PlainWeapon(WeaponEnergyBolt, 1, 100, 0.01f));
  GridCell& edge = Scene.ProximityGrid[0][16];
  ASSERT_EQ(edge.PlayerShots.Upper(), 1);
  UpdateEffects();
  EXPECT_TRUE(edge.PlayerShots.Empty());
  EXPECT_EQ(ActiveEffects[out].GridSlot, 0);
  ExpectVector(ActiveEffects[out].GridCell, kZero);
}

TEST_F(EffectsTest, MissilesNearShipsAndTheStationAreRegisteredAsThreats) {
  // Off the cell centre on both axes: exactly one of its four parts in the missile's cell.
  const Integer ship = AddShip(shipRow, D3DVECTOR{7, 0, 1}, 10, 100);
  Weapon missile = PlainWeapon(WeaponMissile, 1, 100, 0.0001f);
  const Integer m = Fire(1, D3DVECTOR{5, 0, 0}, D3DVECTOR{0, 0, 1}, missile);
  Fire(1, D3DVECTOR{5, 0, 0}, D3DVECTOR{0, 0, 1}, PlainWeapon(WeaponEnergyBolt, 1, 100, 0.0001f));
  UpdateEffects();
  // Not touching the shield: one threat per frame, at the distance from the ship's centre.
  List<TargetCandidate>& threats = EnemyShips[ship].Candidates;
  ASSERT_EQ(threats.Upper(), 1) << "the missile, not the bolt";
  EXPECT_EQ(threats[1].Index, m);
  EXPECT_EQ(threats[1].Kind, 10);
  EXPECT_NEAR(threats[1].Distance, std::sqrt(4 + 0.99 * 0.99), 1e-4) << "after its first step of 0.01";

  // Enemy side: the station takes the threat only within its point-defence range.
  Station.PointDefenceRange = 20;
  const Integer near = Fire(4, D3DVECTOR{15, 0, 0}, D3DVECTOR{-1, 0, 0}, PlainWeapon(WeaponTorpedo, 1, 100, 0.0001f));
  Fire(4, D3DVECTOR{25, 0, 0}, D3DVECTOR{-1, 0, 0}, PlainWeapon(WeaponDrone, 1, 100, 0.0001f));
  Fire(4, D3DVECTOR{10, 0, 0}, D3DVECTOR{-1, 0, 0}, PlainWeapon(WeaponEnergyBolt, 1, 100, 0.0001f));
  Station.Shielding.ShieldTotal = 0;  // shields down: only the hull step registers
  UpdateEffects();
  List<TargetCandidate>& incoming = Station.IncomingThreats;
  ASSERT_EQ(incoming.Upper(), 1);
  EXPECT_EQ(incoming[1].Index, near);
  EXPECT_NEAR(incoming[1].Distance, 15 - 0.01, 1e-4) << "after its first step";
  // With the shield up, a missile outside both ellipsoids is registered by the shield step only.
  Station.Shielding.ShieldTotal = 5;
  incoming.Clear();
  UpdateEffects();
  EXPECT_EQ(incoming.Upper(), 1);
}

TEST_F(EffectsTest, EveryWalkMeetsTheStationWithItsModelOfThatMoment) {
  // The walk works out the station's radii once; a model changed between two walks counts at the
  // next. An enemy bolt 3.5 from the centre (3.49 after its step) against hulls of radius 1.35 x
  // extents, shields down.
  const Integer small = GeomStationModel;
  const Integer large = AddShapeRow(D3DVECTOR{3, 3, 3}, D3DVECTOR{3, 3, 3});
  struct Case {
    Integer row;
    bool contact;
  };
  const Case cases[] = {{small, false}, {large, true}, {small, false}, {large, true}};
  Station.Shielding.ShieldTotal = 0;
  for (const Case& c : cases) {
    GeomStationModel = c.row;
    const Integer shot =
        Fire(4, D3DVECTOR{3.5f, 0, 0}, D3DVECTOR{-1, 0, 0}, PlainWeapon(WeaponEnergyBolt, 1, 100, 0.001f));
    UpdateEffects();
    EXPECT_EQ(ActiveEffects[shot].LastHitKind == ObjectStation, c.contact) << "model row " << c.row;
    // Everything goes at the next walk, which spawns nothing.
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) ActiveEffects[i].Active = kFalse;
    UpdateEffects();
    ASSERT_EQ(ActiveEffects.Upper(), 0);
  }
}

TEST_F(EffectsTest, ProjectilesShootProjectilesDown) {
  // A player missile of 3 damage against an enemy torpedo of HP 5: the missile is spent.
  Weapon missile = PlainWeapon(WeaponMissile, 3, 100, 0.0001f);
  Weapon torpedo = PlainWeapon(WeaponTorpedo, 1, 100, 0.0001f);
  torpedo.HP = 5;
  const Integer t = Fire(4, D3DVECTOR{20, 0, 0.2f}, D3DVECTOR{-1, 0, 0}, torpedo);
  const Integer m = Fire(1, D3DVECTOR{20, 0, 0}, D3DVECTOR{1, 0, 0}, missile, 10, t);
  UpdateEffects();
  EXPECT_FALSE(IsTrue(ActiveEffects[m].Active));
  EXPECT_TRUE(IsTrue(ActiveEffects[t].Active));
  EXPECT_FLOAT_EQ(ActiveEffects[t].Weapon.HP, 2);
  EXPECT_EQ(CountGfx(1), 1) << "a hit flash";

  // An energy bolt against an enemy missile of HP 5: it flies on and hits again.
  ActiveEffects.Clear();
  Scene.ProximityGrid[14][10] = GridCell{};
  Weapon enemyMissile = PlainWeapon(WeaponMissile, 1, 100, 0.0001f);
  enemyMissile.HP = 5;
  const Integer v = Fire(4, D3DVECTOR{20, 0, 0.2f}, D3DVECTOR{-1, 0, 0}, enemyMissile);
  const Integer b =
      Fire(1, D3DVECTOR{20, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(WeaponEnergyBolt, 3, 100, 0.0001f), 10, v);
  UpdateEffects();
  EXPECT_TRUE(IsTrue(ActiveEffects[b].Active));
  EXPECT_FLOAT_EQ(ActiveEffects[v].Weapon.HP, 2);
  UpdateEffects();
  EXPECT_FALSE(IsTrue(ActiveEffects[b].Active)) << "the kill ends both";
  EXPECT_FALSE(IsTrue(ActiveEffects[v].Active));

  // A bolt does not attack a torpedo; a missile with a blast detonates and harms only through it.
  ActiveEffects.Clear();
  Scene.ProximityGrid[14][10] = GridCell{};
  const Integer t2 = Fire(4, D3DVECTOR{20, 0, 0.2f}, D3DVECTOR{-1, 0, 0}, torpedo);
  Fire(1, D3DVECTOR{20, 0, 0}, D3DVECTOR{1, 0, 0}, PlainWeapon(WeaponEnergyBolt, 3, 100, 0.0001f), 10, t2);
  UpdateEffects();
  EXPECT_FLOAT_EQ(ActiveEffects[t2].Weapon.HP, 5);
  Weapon blast = missile;
  blast.Radius = 2;
  const Integer a = Fire(1, D3DVECTOR{20, 0, 0}, D3DVECTOR{1, 0, 0}, blast, 10, t2);
  const Long before = ActiveEffects.Upper();
  UpdateEffects();
  EXPECT_FALSE(IsTrue(ActiveEffects[a].Active));
  EXPECT_FLOAT_EQ(ActiveEffects[t2].Weapon.HP, 5) << "no direct damage";
  ASSERT_GT(ActiveEffects.Upper(), before);
  EXPECT_EQ(CountKind(EffectArea), 1) << "the blast";
}

TEST_F(EffectsTest, AShotFollowsItsCellAcrossEveryEdgeToTheSingle) {
  // A bolt registered in one cell is put at the neighbouring Singles of a cell edge (x or z, the
  // other coordinate mid-cell) and flies 0.01 along the other axis: after the frame its list and
  // its GridCell must be SnapToGrid's cell of where it is. Far and NaN coordinates leave the grid.
  const Single nan = std::numeric_limits<Single>::quiet_NaN();
  std::vector<Single> coordinates = {0, -0.0f, 52.6f, -52.6f, 1e9f, -3e8f, nan};
  for (int k = -10; k <= 10; ++k) {
    for (const double edge : {2.5 + 5.0 * k, -2.5 + 5.0 * k}) {
      Single x = static_cast<Single>(edge);
      for (int n = 0; n < 3; ++n) x = std::nextafter(x, -1e9f);
      for (int n = 0; n < 7; ++n, x = std::nextafter(x, 1e9f)) coordinates.push_back(x);
    }
  }
  for (const bool alongX : {true, false}) {
    for (const Single c : coordinates) {
      for (const Single registeredAt : {static_cast<Single>(c - 1.0f), static_cast<Single>(c + 1.0f), 7.5f}) {
        ActiveEffects.Clear();
        for (auto& row : Scene.ProximityGrid)
          for (GridCell& cell : row) cell.PlayerShots.Clear();
        const Single registered = std::isfinite(registeredAt) && std::fabs(registeredAt) < 50 ? registeredAt : 7.5f;
        const D3DVECTOR start = alongX ? D3DVECTOR{registered, 0, 12.5f} : D3DVECTOR{12.5f, 0, registered};
        const D3DVECTOR dir = alongX ? D3DVECTOR{0, 0, 1} : D3DVECTOR{1, 0, 0};
        const Integer i = Fire(1, start, dir, PlainWeapon(WeaponEnergyBolt, 1, 100, 0.001f));
        const D3DVECTOR before = ActiveEffects[i].GridCell;
        ASSERT_TRUE(IsGridCellInside(before));
        (alongX ? ActiveEffects[i].Position.x : ActiveEffects[i].Position.z) = c;
        UpdateEffects();
        const EffectRec& e = ActiveEffects[i];
        const D3DVECTOR now = SnapToGrid(e.Position);
        const std::string what = std::string(alongX ? "x " : "z ") + std::to_string(c) + " from " +
                                 std::to_string(registered);
        if (IsGridCellInside(now)) {
          EXPECT_TRUE(e.GridCell.x == now.x && e.GridCell.z == now.z) << what;
          const List<Integer>& shots = GridCellAt(now).PlayerShots;
          ASSERT_TRUE(shots.Valid(e.GridSlot)) << what;
          EXPECT_EQ(shots[e.GridSlot], i) << what;
        } else {
          EXPECT_EQ(e.GridSlot, 0) << what;
        }
        if (!(before.x == now.x && before.z == now.z)) {
          EXPECT_TRUE(GridCellAt(before).PlayerShots.Empty()) << what;
        }
      }
    }
  }
}
