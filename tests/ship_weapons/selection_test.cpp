// The ship turrets' choice of target: an aim point on the station's hull for an attack turret,
// the most damaging reachable threat for a defensive one, and the pre-test that keeps a turret
// facing away from the station from spending any aim tries.
#include <random>

#include "ship_weapons_test_support.h"

namespace {

using SelectionTest = ShipWeaponsTest;

// Runs the selection for turret 1 with that turret's own arc, range, type and defend flag. No
// station point is held for the ship beforehand, so the turret's own transform is what gets
// tested.
TargetCandidate Select(Integer ship) {
  const ShipWeapon& w = EnemyShips[ship].Weapons[1];
  return SelectShipTarget(ship, 1, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
}

// Checks each field, so a refused candidate that leaves a stray distance, score or point behind
// fails too.
bool IsEmpty(const TargetCandidate& t) {
  return t.Index == 0 && t.Kind == 0 && t.Distance == 0 && t.Score == 0 && t.Point.x == 0 && t.Point.y == 0 &&
         t.Point.z == 0;
}

// A point of the station's frame in the turret's reach and arc, as the selection measures them.
bool Reachable(Integer ship, const D3DVECTOR& stationPoint, Single& distance) {
  // The point goes from the station's frame to the world and then into the mount's frame, where
  // the barrel direction is given. The distance is written even when the result is false.
  const ShipWeapon& w = EnemyShips[ship].Weapons[1];
  const D3DVECTOR local = WorldToObject(ObjectPosition(stationPoint, ObjectStation, 1, 0), ObjectShipMount, ship, 1);
  Single length;
  const D3DVECTOR unit = VecNormalize(local, length);
  distance = length;
  // The weapon's range is in world units while the length is in mount units, hence the division:
  // range 30 at scale 0.5 reaches 60.
  return double(length) <= double(w.Weapon.Range) / w.Scale && IsWithinAngle(unit, 1, w.BarrelDirection, 1, w.Arc);
}

TEST_F(SelectionTest, AnAttackTurretFacingTheStationTakesAPointOfItsHullInReachAndArc) {
  TurretSetup setup;
  setup.scale = 0.5f;  // mount units are half the world's: a reach of 60
  const Integer ship = AddShip(D3DVECTOR{3, 0, 20}, setup);
  // Seeded once, outside the loop, so the passes continue one random sequence instead of repeating
  // the same aim point.
  SeedRandom(5);
  for (int k = 0; k < 20; ++k) {
    const TargetCandidate t = Select(ship);
    ASSERT_EQ(t.Kind, ObjectStation);
    EXPECT_EQ(t.Index, 1);
    EXPECT_EQ(t.Score, 0);
    EXPECT_LE(std::fabs(t.Point.x), kHullExtents.x);
    EXPECT_LE(std::fabs(t.Point.y), kHullExtents.y);
    EXPECT_LE(std::fabs(t.Point.z), kHullExtents.z);
    Single distance;
    EXPECT_TRUE(Reachable(ship, t.Point, distance));
    EXPECT_FLOAT_EQ(t.Distance, distance) << "in mount units";
    // This tells the two units apart. The hull lies between about 18 and 22.6 world units from the
    // ship, which is 36 to 45 mount units, so a distance left in world units would stay below 30.
    EXPECT_GT(t.Distance, 30);
  }
}

TEST_F(SelectionTest, NoStationInReachOrArcGivesNoTargetWithoutAnyDraw) {
  struct Case {
    const char* name;
    Single yaw;    // of the ship
    Single range;
    bool stationLost;
  };
  // Each case spoils one condition only. With range 19 the hull's near face, 18 away, is still in
  // reach, but the centre at 20 is not, and the centre decides.
  const Case cases[] = {
      {"facing away", 180, 30, false},
      {"facing sideways", 90, 30, false},
      {"the centre out of reach", 0, 19, false},
      {"the station destroyed", 0, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from a fresh battle, so ships do not pile up. It also marks the station as
    // existing, so the case's own setting has to follow it.
    SetUp();
    Station.Exists = ToVBool(!c.stationLost);
    TurretSetup setup;
    setup.range = c.range;
    const Integer ship = AddShip(D3DVECTOR{0, 0, 20}, setup, c.yaw);
    ScriptedDraws draws;
    EXPECT_TRUE(IsEmpty(Select(ship)));
    EXPECT_EQ(draws.drawn, 0);
  }
}

// Over random poses of ship, mount, barrel and station with the station's centre in reach:
// whenever a dense sampling of the hull box finds a point in reach and arc, the pre-test lets the
// aim tries run. Many poses face away, and those draw nothing.
TEST_F(SelectionTest, ThePreTestNeverRefusesATurretThatCouldFindAnAimPoint) {
  std::mt19937 poses(2024);
  const Integer arcs[] = {5, 10, 20, 30, 45, 60, 90, 120, 170};
  int reachable = 0, refused = 0;
  for (int pose = 0; pose < 300; ++pose) {
    // The helper resets the battle, so each pose has a single ship. The 300 poses use each of the
    // nine arcs at least 33 times.
    const Integer ship = AddRandomlyPosedTurret(poses, arcs[pose % 9]);
    ShipWeapon& w = Turret(ship);
    // Wide arcs get a barrel tilted by 30 degrees, so a pre-test that measured from the mount's
    // axis instead of the barrel would show up.
    w.BarrelDirection = w.Arc > 30 ? AnglesToDirection(0, 30, 1) : AnglesToDirection(0, 0, 1);

    // Only poses with the station's centre in reach: the reach test on the centre comes first.
    const D3DVECTOR centre = WorldToObject(Station.Position, ObjectShipMount, ship, 1);
    // The mount sits off the ship's centre, so the station's centre can fall just out of reach.
    // Such a pose is refused by the reach rule even if some hull point is reachable, and would
    // fail the check below wrongly.
    if (Length(centre) > double(w.Weapon.Range) / w.Scale) continue;
    bool found = false;
    // Eight steps give nine values per axis, both faces and the middle included, so up to 729
    // points. Along x they run from -2 to 2 in steps of 0.5.
    const int n = 8;
    for (int i = 0; i <= n && !found; ++i)
      for (int j = 0; j <= n && !found; ++j)
        for (int k = 0; k <= n && !found; ++k) {
          const D3DVECTOR p{static_cast<Single>(kHullExtents.x * (2.0 * i / n - 1)),
                            static_cast<Single>(kHullExtents.y * (2.0 * j / n - 1)),
                            static_cast<Single>(kHullExtents.z * (2.0 * k / n - 1))};
          Single d;
          found = Reachable(ship, p, d);
        }
    ScriptedDraws draws;
    const TargetCandidate t = Select(ship);
    // The check goes one way only. A reachable point must lead to at least one draw, but the
    // random tries may still miss a small reachable patch, so a target is not demanded.
    if (found) {
      ++reachable;
      EXPECT_GT(draws.drawn, 0) << "pose " << pose << ": a reachable station was refused without a try";
    }
    if (draws.drawn == 0) {
      ++refused;
      EXPECT_TRUE(IsEmpty(t));
    }
  }
  // Both counts guard against an empty pass: without enough poses of each sort the checks above
  // would prove little.
  EXPECT_GT(reachable, 30);
  EXPECT_GT(refused, 30) << "turrets facing away cost nothing";
}

// One pairing of a defensive turret's weapon type with a threat's weapon type, and whether the
// turret should take it.
struct DefenceCase {
  Integer turret;
  Integer threat;
  bool taken;
};

TEST_F(SelectionTest, DefensiveTurretsTakeTheThreatsTheirWeaponCanMeet) {
  const DefenceCase cases[] = {
      {WeaponEnergyBolt, WeaponMissile, true},  {WeaponEnergyBolt, WeaponTorpedo, false},
      {WeaponEnergyBolt, WeaponDrone, false},   {WeaponMissile, WeaponMissile, true},
      {WeaponMissile, WeaponTorpedo, true},     {WeaponMissile, WeaponDrone, true},
      {WeaponBeam, WeaponMissile, true},        {WeaponBeam, WeaponDrone, false},
      {WeaponTorpedo, WeaponMissile, false},    {WeaponSingularity, WeaponMissile, false},
      {WeaponDrone, WeaponMissile, false},
  };
  for (const DefenceCase& c : cases) {
    SCOPED_TRACE("turret " + std::to_string(c.turret) + " threat " + std::to_string(c.threat));
    SetUp();
    TurretSetup setup;
    setup.type = c.turret;
    setup.defend = true;
    const Integer ship = AddShip(D3DVECTOR{0, 0, 20}, setup);
    // The threat is 5 units ahead at scale 1 and its damage of 7 comes back as the score.
    const Integer threat = AddThreat(ship, c.threat, D3DVECTOR{0, 0, 15}, 7);
    ScriptedDraws draws;
    const TargetCandidate t = Select(ship);
    if (c.taken) {
      EXPECT_EQ(t.Kind, ObjectEffect);
      EXPECT_EQ(t.Index, threat);
      EXPECT_EQ(t.Score, 7);
      EXPECT_FLOAT_EQ(t.Distance, 5);
    } else {
      // The station is in reach and arc here as well, so an empty result also shows that a
      // defensive turret does not fall back on the station.
      EXPECT_TRUE(IsEmpty(t));
    }
    EXPECT_EQ(draws.drawn, 0);
  }
}

TEST_F(SelectionTest, ADefensiveTurretWithNoThreatListedTakesNothing) {
  // Includes the torpedo, which takes no missile threat even when one is listed, beside types that
  // do.
  const Integer types[] = {WeaponEnergyBolt, WeaponMissile, WeaponBeam, WeaponTorpedo};
  for (const Integer type : types) {
    for (const bool emptied : {false, true}) {
      SCOPED_TRACE("turret " + std::to_string(type) + (emptied ? " emptied" : " cleared"));
      SetUp();
      TurretSetup setup;
      setup.type = type;
      setup.defend = true;
      const Integer ship = AddShip(D3DVECTOR{0, 0, 20}, setup);
      // A list cleared keeps its element 0; one whose storage was emptied has none at all.
      if (emptied) EnemyShips[ship].Candidates.items.clear();
      else EnemyShips[ship].Candidates.Clear();
      ScriptedDraws draws;
      EXPECT_TRUE(IsEmpty(Select(ship)));
      EXPECT_EQ(draws.drawn, 0);
    }
  }
}

TEST_F(SelectionTest, TheMostDamagingThreatWinsThenTheNearerInMountUnitsThenTheEarlier) {
  struct Threat { D3DVECTOR at; Single damage; };
  struct Case {
    const char* name;
    std::vector<Threat> threats;
    size_t chosen;          // 0-based in the list
    Single distance;        // in mount units (scale 0.5)
  };
  // In the first case the threats are 12, 6.32 and 16 mount units away. The nearest stands in the
  // middle, so neither the first nor the last entry can win by its place. In the last case the
  // mirrored x gives equal distances.
  const Case cases[] = {
      {"equal damage: the nearer", {{{0, 0, 14}, 4}, {{1, 0, 17}, 4}, {{0, 0, 12}, 4}}, 1, 2 * Single(std::sqrt(10.0))},
      {"higher damage though farther", {{{0, 0, 17}, 4}, {{0, 0, 12}, 6}}, 1, 16},
      {"a full tie: the earlier", {{{1, 0, 17}, 4}, {{-1, 0, 17}, 4}}, 0, 2 * Single(std::sqrt(10.0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TurretSetup setup;
    setup.defend = true;
    setup.scale = 0.5f;
    const Integer ship = AddShip(D3DVECTOR{0, 0, 20}, setup);
    std::vector<Integer> ids;
    // Keeps the effect index of each threat, since the selection returns that and not the place in
    // the list.
    for (const Threat& t : c.threats) ids.push_back(AddThreat(ship, WeaponMissile, t.at, t.damage));
    const TargetCandidate t = Select(ship);
    EXPECT_EQ(t.Index, ids[c.chosen]);
    EXPECT_NEAR(t.Distance, c.distance, 1e-4);
  }
}

TEST_F(SelectionTest, StaleThreatEntriesAreSkipped) {
  struct Case {
    const char* name;
    // Makes the first threat invalid, either through its list entry or through the effect it
    // points to.
    void (*spoil)(Integer ship, Integer threat);
  };
  const Case cases[] = {
      {"past the end", [](Integer ship, Integer) { EnemyShips[ship].Candidates[1].Index = 40; }},
      {"inactive", [](Integer, Integer threat) { ActiveEffects[threat].Active = kFalse; }},
      {"enemy-side", [](Integer, Integer threat) { ActiveEffects[threat].OwnerKind = ObjectShip; }},
      {"a bolt", [](Integer, Integer threat) { ActiveEffects[threat].Weapon.Type = WeaponEnergyBolt; }},
      {"no projectile", [](Integer, Integer threat) { ActiveEffects[threat].Kind = EffectBeam; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    TurretSetup setup;
    setup.type = WeaponMissile;
    setup.defend = true;
    const Integer ship = AddShip(D3DVECTOR{0, 0, 20}, setup);
    // The spoilt threat has ten times the damage of the good one, so it would win if its entry
    // were not skipped. It is also listed first, so the search has to go on past it.
    const Integer stale = AddThreat(ship, WeaponMissile, D3DVECTOR{0, 0, 15}, 50);
    const Integer good = AddThreat(ship, WeaponMissile, D3DVECTOR{0, 0, 16}, 5);
    c.spoil(ship, stale);
    const TargetCandidate t = Select(ship);
    EXPECT_EQ(t.Index, good);
    EXPECT_EQ(t.Score, 5);
  }
}

}  // namespace
