// The attack turret's search keeps what its frames give from search to search: the mount frame's
// scale and norm by the bits of its turn, the stages through the station's frame by that frame's
// and the hull's bits. A station moved or turned, a hull resized, or another mount of the same
// turn at another place between two searches must give the literal search's target and generator
// state all the same.
#include <cstring>
#include <random>
#include <string>

#include "core/fast_paths.h"
#include "enemies/enemies_internal.h"
#include "tests/ship_weapons/ship_weapons_test_support.h"

namespace {

using AimMemoTest = ShipWeaponsTest;

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The search of the ship's turret on the literal form (which keeps nothing) and on the fast one,
// from one generator state, the station held in the ship's frame; expects the same outcome.
// Returns whether the turret found a point.
bool ExpectSameSearch(Integer ship, uint64_t seed, const std::string& where) {
  const ShipWeapon& w = EnemyShips[ship].Weapons[1];
  TargetCandidate chosen[2];
  uint64_t state[2];
  for (int form = 0; form < 2; ++form) {
    FastPaths.AimTries = FastPaths.AimTrySkips = FastPaths.AimShipShares = form == 1;
    SeedRandom(seed);
    HoldStationInShipFrame(ship);
    chosen[form] = SelectShipTarget(ship, 1, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
    ReleaseStationInShipFrame();
    state[form] = RandomGeneratorState();
  }
  FastPaths = FastPathFlags{};
  const TargetCandidate& a = chosen[0];
  const TargetCandidate& b = chosen[1];
  EXPECT_TRUE(a.Index == b.Index && a.Kind == b.Kind && SameBits(a.Distance, b.Distance) &&
              SameBits(a.Point.x, b.Point.x) && SameBits(a.Point.y, b.Point.y) && SameBits(a.Point.z, b.Point.z))
      << where;
  EXPECT_EQ(state[0], state[1]) << where;
  return a.Kind != 0;
}

// The turret's barrel some degrees off the station's centre as the mount sees it.
void AimOff(Integer ship, Single yaw) {
  ShipWeapon& w = EnemyShips[ship].Weapons[1];
  Single length;
  const D3DVECTOR centre = VecNormalize(WorldToObject(Station.Position, ObjectShipMount, ship, 1), length);
  Single centreYaw, centrePitch;
  DirectionToAngles(centreYaw, centrePitch, centre);
  w.BarrelDirection = AnglesToDirection(centreYaw + yaw, centrePitch, 1);
}

void PlaceStation(Single yaw, const D3DVECTOR& at, Single scale) {
  Station.World = BuildWorldMatrix(scale, scale, scale, 0, yaw, 0, at.x, at.y, at.z, 0, 0, 0);
  Station.Rotation = WithoutTranslation(Station.World);
  Single determinant;
  Station.InverseWorld = InvertMatrix(Station.World, determinant);
  Station.Position = at;
}

TEST_F(AimMemoTest, FramesChangedBetweenSearchesChooseAsTheLiteralSearch) {
  // Two ships whose turrets share their mount's turn, mounted at different places.
  TurretSetup setup;
  setup.arc = 20;
  setup.range = 60;
  const Integer ships[2] = {AddShip(D3DVECTOR{0, 2, -20}, setup, 10), AddShip(D3DVECTOR{15, -3, -12}, setup, 250)};
  const D3DVECTOR mountAt[2] = {{0.3f, 0.1f, -0.2f}, {-0.4f, 0.05f, 0.35f}};
  for (int k = 0; k < 2; ++k) {
    ShipWeapon& w = Turret(ships[k]);
    w.MountMatrix = BuildObjectMatrix(1, 1, 1, 0, 35, 80, mountAt[k].x, mountAt[k].y, mountAt[k].z);
    Single determinant;
    w.InverseMount = InvertMatrix(w.MountMatrix, determinant);
  }
  Model& hull = Models[Geometry[GeomStationModel].Model1];
  struct Change {
    const char* what;
    Single stationYaw;
    D3DVECTOR stationAt;
    Single stationScale;
    D3DVECTOR extents;
  };
  const Change changes[] = {
      {"as set up", 0, {0, 0, 0}, 1, kHullExtents},
      {"station turned", 40, {0, 0, 0}, 1, kHullExtents},
      {"station moved", 40, {3, -1, 2}, 1, kHullExtents},
      {"station scaled", 40, {3, -1, 2}, 2.5f, kHullExtents},
      {"hull resized", 40, {3, -1, 2}, 2.5f, {5, 0.5f, 3}},
      {"hull flattened", 40, {3, -1, 2}, 2.5f, {5, 0, 3}},
      {"back as set up", 0, {0, 0, 0}, 1, kHullExtents},
  };
  const Single offsets[] = {0, 8, 25, 60};
  int found = 0, searches = 0;
  uint64_t seed = 77;
  for (const Change& change : changes) {
    PlaceStation(change.stationYaw, change.stationAt, change.stationScale);
    hull.HullExtents = change.extents;
    for (const Single offset : offsets) {
      for (int k = 0; k < 2; ++k) {
        AimOff(ships[k], offset);
        found += ExpectSameSearch(ships[k], ++seed,
                                  std::string(change.what) + ", ship " + std::to_string(k + 1) + ", " +
                                      std::to_string(offset) + " degrees off");
        ++searches;
        if (HasFailure()) return;
      }
    }
  }
  EXPECT_GT(found, searches / 4) << "the turrets reach the station";
  EXPECT_LT(found, searches) << "and miss it as well";
}

}  // namespace
