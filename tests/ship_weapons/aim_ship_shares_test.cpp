// What the searches of one ship's attack turrets share, worked out once while the ship is held
// (FastPaths.AimShipShares), also with the station's part held for a fleet update, against each
// search working everything out itself, and against the literal tries: ships of several turrets
// in random poses, some facing the station and some away, under scaled ship frames, a station
// whose position is not its frame's origin, and frames or hull extents off every finite number;
// every turret of the ship searched in turn under one hold gives the same target (kind, distance
// and point to the bit) and leaves the same generator state.
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/fast_paths.h"
#include "enemies/enemies_internal.h"
#include "ship_weapons_test_support.h"

namespace {

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameTarget(const TargetCandidate& a, const TargetCandidate& b) {
  return a.Index == b.Index && a.Kind == b.Kind && SameBits(a.Distance, b.Distance) && SameBits(a.Point.x, b.Point.x) &&
         SameBits(a.Point.y, b.Point.y) && SameBits(a.Point.z, b.Point.z);
}

constexpr int kTurrets = 5;

struct Tally {
  int searches = 0, found = 0;
};

// Every turret of the ship searched under one hold, on the literal tries (form 0), on the fast
// tries working out everything per search (form 1), with the shares (form 2) and with the shares
// under a fleet's hold of the station's part as well (form 3), from one seed.
constexpr int kForms = 4;

void ExpectSameSearches(Integer ship, uint64_t seed, Tally& tally, const std::string& where) {
  TargetCandidate chosen[kForms][kTurrets + 1];
  uint64_t state[kForms][kTurrets + 1];
  for (int form = 0; form < kForms; ++form) {
    FastPaths.AimTries = form >= 1;
    FastPaths.AimShipShares = form >= 2;
    SeedRandom(seed);
    if (form == 3) HoldStationForFleet();
    HoldStationInShipFrame(ship);
    for (Integer t = 1; t <= kTurrets; ++t) {
      const ShipWeapon& w = EnemyShips[ship].Weapons[t];
      chosen[form][t] = SelectShipTarget(ship, t, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
      state[form][t] = RandomGeneratorState();
    }
    ReleaseStationInShipFrame();
    if (form == 3) ReleaseStationForFleet();
  }
  FastPaths.AimTries = FastPaths.AimShipShares = true;
  for (Integer t = 1; t <= kTurrets; ++t) {
    for (int form = 1; form < kForms; ++form) {
      EXPECT_TRUE(SameTarget(chosen[0][t], chosen[form][t])) << where << ", turret " << t << ", form " << form;
      EXPECT_EQ(state[0][t], state[form][t]) << where << ", turret " << t << ", form " << form;
    }
    tally.searches += 1;
    tally.found += chosen[0][t].Kind != 0;
  }
}

class AimShipSharesTest : public ShipWeaponsTest {
 protected:
  // A ship of kTurrets turrets: the posed one and copies of it on other mounts, scales, arcs and
  // barrels, the barrels toward the station give or take some degrees, or anywhere.
  Integer AddShipOfTurrets(std::mt19937& poses, Integer arc) {
    std::uniform_real_distribution<double> unit(0, 1);
    const Integer ship = AddRandomlyPosedTurret(poses, arc);
    const ShipWeapon first = EnemyShips[ship].Weapons[1];
    for (int t = 2; t <= kTurrets; ++t) {
      ShipWeapon w = first;
      w.Arc = static_cast<Integer>(181 * unit(poses));
      w.Scale = static_cast<Single>(0.05 + 2 * unit(poses));
      w.Weapon.Range = static_cast<Single>(first.Weapon.Range * (0.5 + unit(poses)));
      const D3DVECTOR mountAt{static_cast<Single>(unit(poses) - 0.5), static_cast<Single>(0.2 * unit(poses)),
                              static_cast<Single>(unit(poses) - 0.5)};
      w.MountMatrix = BuildObjectMatrix(1, 1, 1, 0, static_cast<Single>(360 * unit(poses)),
                                        static_cast<Single>(360 * unit(poses)), mountAt.x, mountAt.y, mountAt.z);
      Single determinant;
      w.InverseMount = InvertMatrix(w.MountMatrix, determinant);
      EnemyShips[ship].Weapons.Append(w);
    }
    for (Integer t = 1; t <= kTurrets; ++t) {
      ShipWeapon& w = EnemyShips[ship].Weapons[t];
      Single length;
      const D3DVECTOR toward = VecNormalize(WorldToObject(Station.Position, ObjectShipMount, ship, t), length);
      const D3DVECTOR anywhere =
          AnglesToDirection(static_cast<Single>(360 * unit(poses)), static_cast<Single>(180 * unit(poses) - 90), 1);
      const Single mix = static_cast<Single>(t % 2 == 1 ? 0.3 * unit(poses) : 1);
      w.BarrelDirection = VecNormalize(VecAdd(VecScale(toward, 1 - mix), VecScale(anywhere, mix)), length);
    }
    return ship;
  }
};

TEST_F(AimShipSharesTest, EveryTurretOfAShipChoosesAsItsOwnSearch) {
  std::mt19937 poses(3131);
  std::uniform_real_distribution<double> unit(0, 1);
  Tally tally;
  for (int pose = 0; pose < 300; ++pose) {
    const Integer ship = AddShipOfTurrets(poses, static_cast<Integer>(181 * unit(poses)));
    EnemyShip& s = EnemyShips[ship];
    if (pose % 5 == 1) {
      // A scaled ship: its inverse frame shrinks lengths.
      s.World = BuildWorldMatrix(2.5f, 2.5f, 2.5f, 0, 40, 0, s.Position.x, s.Position.y, s.Position.z, 0, 0, 0);
      Single determinant;
      s.InverseWorld = InvertMatrix(s.World, determinant);
    }
    if (pose % 5 == 2) Station.Position = D3DVECTOR{0.25f, -0.5f, 0.125f};  // not the frame's origin
    ExpectSameSearches(ship, 7000 + static_cast<uint64_t>(pose), tally, "pose " + std::to_string(pose));
    if (HasFailure()) return;
  }
  EXPECT_GT(tally.found, 200) << "the poses reach the tries";
  EXPECT_LT(tally.found, tally.searches - 200) << "the poses miss as well";
}

TEST_F(AimShipSharesTest, BrokenFramesAndExtentsChooseAsItsOwnSearch) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::mt19937 poses(5151);
  Tally tally;
  for (int c = 0; c < 7; ++c) {
    for (int pose = 0; pose < 6; ++pose) {
      const Integer ship = AddShipOfTurrets(poses, pose % 2 == 0 ? 90 : 180);
      D3DVECTOR& hull = Models[Geometry[GeomStationModel].Model1].HullExtents;
      switch (c) {
        case 0: Station.World.m[1][1] = nan; break;
        case 1: Station.World.m[3][0] = inf; break;
        case 2: EnemyShips[ship].InverseWorld.m[0][2] = nan; break;
        case 3: EnemyShips[ship].InverseWorld.m[3][1] = -inf; break;
        case 4: hull = D3DVECTOR{2, nan, 2}; break;
        case 5: hull = D3DVECTOR{2, -1, 2}; break;  // the y draws skipped
        default: EnemyShips[ship].Weapons[2].InverseMount.m[2][2] = inf; break;  // one turret's own frame
      }
      ExpectSameSearches(ship, 90 + static_cast<uint64_t>(pose), tally,
                         "case " + std::to_string(c) + ", pose " + std::to_string(pose));
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(tally.found, 10);
}

}  // namespace
