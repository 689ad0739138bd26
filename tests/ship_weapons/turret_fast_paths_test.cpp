// The ship turrets' fast paths against their literal forms, over fixed seeds: a turret's return
// to rest reusing the angles of an unmoved aim (FastPaths.TurretRest), and the attack turret's
// aim search taking the station's centre in the ship's frame from the point held for the ship's
// turrets. Both must leave every bit as the literal form does.
#include <cstring>
#include <random>

#include "core/fast_paths.h"
#include "enemies/enemies_internal.h"
#include "ship_weapons_test_support.h"

namespace {

using TurretFastPathsTest = ShipWeaponsTest;

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct RestFrame {
  D3DVECTOR angles, direction;
  Integer barrel = 0;
};

// Frames of a turret with nothing to shoot at, on the fast or the literal return to rest. Halfway
// its angles are spoilt, as a turn toward a target leaves them, while its direction stays.
std::vector<RestFrame> RestFrames(Integer ship, const ShipWeapon& start, bool fast, bool beam, int frames,
                                  Single spoilt) {
  FastPaths.TurretRest = fast;
  ShipWeapon& w = EnemyShips[ship].Weapons[1];
  w = start;
  std::vector<RestFrame> out;
  for (int f = 0; f < frames; ++f) {
    if (f == frames / 2) w.AimAngles = D3DVECTOR{spoilt, -spoilt, 0};
    if (beam) UpdateShipBeamWeapon(ship, 1);
    else UpdateShipBoltWeapon(ship, 1);
    out.push_back(RestFrame{w.AimAngles, w.AimDirection, w.Barrel});
  }
  FastPaths.TurretRest = true;
  return out;
}

TEST_F(TurretFastPathsTest, TheReturnToRestReusesAnglesOnlyWhereTheLiteralFormGivesTheSame) {
  std::mt19937 poses(3131);
  std::uniform_real_distribution<double> unit(0, 1);
  int reused = 0;
  for (int pose = 0; pose < 300; ++pose) {
    const Integer ship = AddRandomlyPosedTurret(poses, static_cast<Integer>(10 + 170 * unit(poses)));
    Station.Exists = kFalse;  // nothing to aim at: every frame returns to rest
    ShipWeapon& w = Turret(ship);
    w.Weapon.Type = pose % 3 == 0 ? WeaponBeam : WeaponEnergyBolt;
    w.Track = static_cast<Integer>(pose % 5 == 0 ? 0 : 400 * unit(poses));
    w.RestDirection = AnglesToDirection(static_cast<Single>(360 * unit(poses)), static_cast<Single>(360 * unit(poses)), 1);
    switch (pose % 4) {
      case 0: w.AimDirection = w.RestDirection; break;                         // already resting
      case 1: w.AimDirection = VecScale(w.RestDirection, -1); break;           // facing away
      case 2: w.AimDirection = D3DVECTOR{0, pose % 8 < 4 ? 1.0f : -1.0f, 0}; break;  // straight up or down
      default:
        w.AimDirection = AnglesToDirection(static_cast<Single>(360 * unit(poses)),
                                           static_cast<Single>(360 * unit(poses)), 1);
        break;
    }
    w.AimAngles = D3DVECTOR{static_cast<Single>(360 * unit(poses)), static_cast<Single>(360 * unit(poses)), 0};
    const Single spoilt = static_cast<Single>(360 * unit(poses));
    const ShipWeapon start = w;
    const bool beam = w.Weapon.Type == WeaponBeam;
    const std::vector<RestFrame> fast = RestFrames(ship, start, true, beam, 40, spoilt);
    reused += Turret(ship).RestMemo ? 1 : 0;
    const std::vector<RestFrame> literal = RestFrames(ship, start, false, beam, 40, spoilt);
    for (size_t f = 0; f < fast.size(); ++f) {
      const RestFrame& a = fast[f];
      const RestFrame& b = literal[f];
      ASSERT_TRUE(SameBits(a.angles.x, b.angles.x) && SameBits(a.angles.y, b.angles.y) &&
                  SameBits(a.angles.z, b.angles.z))
          << "pose " << pose << " frame " << f << ": angles " << a.angles.x << ", " << a.angles.y << " against "
          << b.angles.x << ", " << b.angles.y;
      ASSERT_TRUE(SameBits(a.direction.x, b.direction.x) && SameBits(a.direction.y, b.direction.y) &&
                  SameBits(a.direction.z, b.direction.z))
          << "pose " << pose << " frame " << f;
      ASSERT_EQ(a.barrel, b.barrel);
    }
  }
  EXPECT_EQ(reused, 300) << "every fast run ends with its angles kept for reuse";
}

bool CentreInReach(Integer ship, const ShipWeapon& w) {
  const Single reach = static_cast<Single>(double(w.Weapon.Range) / w.Scale);
  Single apart;
  return SpheresOverlap(D3DVECTOR{}, 0, WorldToObject(Station.Position, ObjectShipMount, ship, 1), reach, apart);
}

// Whether any of the literal search's 50 points of the station's hull box lies in the turret's
// reach and arc, drawn from the generator as it stands.
bool LiteralTriesFind(Integer ship, const ShipWeapon& w) {
  const Single reach = static_cast<Single>(double(w.Weapon.Range) / w.Scale);
  for (int k = 0; k < 50; ++k) {
    D3DVECTOR p;
    p.x = RandomSingle(-kHullExtents.x, kHullExtents.x);
    p.y = RandomSingle(-kHullExtents.y, kHullExtents.y);
    p.z = RandomSingle(-kHullExtents.z, kHullExtents.z);
    const D3DVECTOR local = WorldToObject(ObjectPosition(p, ObjectStation, 1, 0), ObjectShipMount, ship, 1);
    Single length, apart;
    const D3DVECTOR unit = VecNormalize(local, length);
    if (SpheresOverlap(D3DVECTOR{}, 0, local, reach, apart) && IsWithinAngle(unit, 1, w.BarrelDirection, 1, w.Arc))
      return true;
  }
  return false;
}

// The selection with the ship's station point held and without it: the same target and the same
// next random number; and a pose whose centre is in reach but which the arc pre-test refuses
// without a draw is one where the 50 tries, run on the same generator, find nothing either.
TEST_F(TurretFastPathsTest, TheHeldStationPointSelectsAndDrawsAsTheTurretsOwnTransform) {
  std::mt19937 poses(4242);
  std::uniform_real_distribution<double> unit(0, 1);
  const Integer arcs[] = {5, 10, 20, 30, 45, 60, 90, 100, 120, 170};
  int targets = 0, rejected = 0;
  for (int pose = 0; pose < 800; ++pose) {
    const Integer ship = AddRandomlyPosedTurret(poses, arcs[pose % 10]);
    ShipWeapon& w = Turret(ship);
    w.BarrelDirection = AnglesToDirection(static_cast<Single>(360 * unit(poses)), static_cast<Single>(60 * unit(poses)), 1);
    if (pose % 7 == 0) w.Scale = static_cast<Single>(0.3 + unit(poses));  // a mount scaled apart from its barrel

    TargetCandidate chosen[2];
    uint64_t state[2];
    for (int form = 0; form < 2; ++form) {
      SeedRandom(static_cast<uint64_t>(pose) + 11);
      if (form == 0) HoldStationInShipFrame(ship);
      chosen[form] = SelectShipTarget(ship, 1, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
      ReleaseStationInShipFrame();
      state[form] = RandomGeneratorState();
    }
    EXPECT_EQ(chosen[0].Kind, chosen[1].Kind) << "pose " << pose;
    EXPECT_EQ(chosen[0].Index, chosen[1].Index);
    EXPECT_TRUE(SameBits(chosen[0].Distance, chosen[1].Distance));
    EXPECT_TRUE(SameBits(chosen[0].Point.x, chosen[1].Point.x) && SameBits(chosen[0].Point.y, chosen[1].Point.y) &&
                SameBits(chosen[0].Point.z, chosen[1].Point.z))
        << "pose " << pose;
    EXPECT_EQ(state[0], state[1]) << "pose " << pose << ": the generator moved on differently";
    SeedRandom(static_cast<uint64_t>(pose) + 11);
    const uint64_t before = RandomGeneratorState();
    if (chosen[0].Kind != 0) {
      ++targets;
    } else if (state[0] == before && CentreInReach(ship, w)) {
      // Refused by the arc pre-test, not by the rule that the centre must be in reach.
      ++rejected;
      EXPECT_FALSE(LiteralTriesFind(ship, w)) << "pose " << pose << " was rejected with a point in reach and arc";
    }
  }
  EXPECT_GT(targets, 50);
  EXPECT_GT(rejected, 50);
}

}  // namespace
