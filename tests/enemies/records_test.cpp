// The fleet's records keep the field order the wave snapshots store them in, and the codes keep
// their numbers.
#include "tests/enemies/fleet_test_support.h"

#include <cstddef>

// Field order is a layout question; these records are not standard-layout, which GCC's offsetof
// still answers.
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// Passes only when each offset is strictly greater than the one before, so two fields at the same
// offset fail as well as two that changed places. An empty list or a single offset passes.
bool Increasing(std::initializer_list<size_t> offsets) {
  size_t last = 0;
  bool first = true;
  for (size_t o : offsets) {
    // The flag spares the first offset the comparison: a record whose first field lies at offset 0
    // would otherwise fail at once, since 0 <= 0.
    if (!first && o <= last) return false;
    first = false;
    last = o;
  }
  return true;
}

}  // namespace

// Relative order alone is tested. A field that grows, or a new one put between two others, still
// passes as long as the listed names keep their sequence.
TEST(FleetRecordsTest, FieldsKeepTheirSnapshotOrder) {
#define AT(R, f) offsetof(R, f)
  EXPECT_TRUE(Increasing({AT(ShipInfo, Race), AT(ShipInfo, Class), AT(ShipInfo, Alive), AT(ShipInfo, Spawned),
                          AT(ShipInfo, AIMode), AT(ShipInfo, Name), AT(ShipInfo, Level), AT(ShipInfo, Model),
                          AT(ShipInfo, Value), AT(ShipInfo, EmpTimer), AT(ShipInfo, IonTimer),
                          AT(ShipInfo, GravityTimer)}));
  EXPECT_TRUE(Increasing(
      {AT(EnemyShip, Info), AT(EnemyShip, Position), AT(EnemyShip, GridCells), AT(EnemyShip, GridSlots),
       AT(EnemyShip, GridDirty), AT(EnemyShip, Spare), AT(EnemyShip, NearCount), AT(EnemyShip, DeathStep),
       AT(EnemyShip, Phase), AT(EnemyShip, WarpPhase), AT(EnemyShip, PhaseRate), AT(EnemyShip, WarpFacing),
       AT(EnemyShip, Angles), AT(EnemyShip, World), AT(EnemyShip, Rotation), AT(EnemyShip, InverseWorld),
       AT(EnemyShip, Weapons), AT(EnemyShip, Candidates), AT(EnemyShip, Hull), AT(EnemyShip, HullMax),
       AT(EnemyShip, HullFraction), AT(EnemyShip, Armour), AT(EnemyShip, Shield), AT(EnemyShip, ShieldMax),
       AT(EnemyShip, ShieldFraction), AT(EnemyShip, ShieldStrength), AT(EnemyShip, ShieldGlow),
       AT(EnemyShip, AIState), AT(EnemyShip, Waypoint), AT(EnemyShip, Heading), AT(EnemyShip, Facing),
       AT(EnemyShip, Anchor), AT(EnemyShip, Speed), AT(EnemyShip, RotSpeed), AT(EnemyShip, EngageRange),
       AT(EnemyShip, HangarBays)}));
  EXPECT_TRUE(Increasing(
      {AT(ShipWeapon, Position), AT(ShipWeapon, Scale), AT(ShipWeapon, Model), AT(ShipWeapon, Rate),
       AT(ShipWeapon, Track), AT(ShipWeapon, RestAngles), AT(ShipWeapon, AimAngles), AT(ShipWeapon, RestDirection),
       AT(ShipWeapon, AimDirection), AT(ShipWeapon, BarrelDirection), AT(ShipWeapon, MountMatrix),
       AT(ShipWeapon, InverseMount), AT(ShipWeapon, AimMatrix), AT(ShipWeapon, InverseAim),
       AT(ShipWeapon, EffectLink), AT(ShipWeapon, Arc), AT(ShipWeapon, Sfx), AT(ShipWeapon, Graphic),
       AT(ShipWeapon, Weapon), AT(ShipWeapon, Barrel), AT(ShipWeapon, Charge), AT(ShipWeapon, Target),
       AT(ShipWeapon, Defend)}));
  EXPECT_TRUE(Increasing({AT(HangarBay, CraftDesign), AT(HangarBay, Type), AT(HangarBay, Flight),
                          AT(HangarBay, Remaining), AT(HangarBay, Timer), AT(HangarBay, Interval)}));
#undef AT
  // The 16-bit and 32-bit fields the snapshot writes as such.
  static_assert(sizeof(EnemyShip::GridSlots[0]) == 2 && sizeof(EnemyShip::NearCount[0]) == 2);
  // sizeof does not evaluate its operand, so the members can be named without an object. A changed
  // width stops the build instead of failing at run time.
  static_assert(sizeof(ShipWeapon::EffectLink) == 4 && sizeof(ShipInfo::Alive) == 2);
  // The arrays are one longer than their last index because parts and ranges count from 1 and
  // element 0 is spare. A default-built ship is enough to ask for the size.
  EXPECT_EQ(EnemyShip{}.GridCells.size(), 5u);  // 1 To 4
  EXPECT_EQ(EnemyShip{}.NearCount.size(), 11u);  // 1 To 10
}

TEST(FleetRecordsTest, CodesKeepTheirNumbers) {
  EXPECT_EQ(AIModeBomber, 1);
  EXPECT_EQ(AIModeBroadside, 5);
  // These two states are negative, so whatever type holds a ship's state has to be signed.
  EXPECT_EQ(AIStateStationLost, -2);
  EXPECT_EQ(AIStateReady, -1);
  EXPECT_EQ(AIStateHold, 1);
  EXPECT_EQ(AIStateOrbitRight, 3);
  EXPECT_EQ(AIStateRegroup, 6);
  EXPECT_EQ(AIStateJumpEmerging, 7);
  EXPECT_EQ(AIStateWarpFlash, 10);
  EXPECT_EQ(AIStateExitRun, 14);
  EXPECT_EQ(AIStateLaunched, 15);
  // Arrival codes share their numbers with states: ArrivalFormation and AIStateHold are both 1,
  // ArrivalJumpPoint and AIStateJumpEmerging both 7, ArrivalCarrier and AIStateLaunched both 15.
  // The spawn tests expect a new ship's AIState to equal its arrival mode, so neither set can be
  // renumbered alone.
  EXPECT_EQ(ArrivalFormation, 1);
  EXPECT_EQ(ArrivalJumpPoint, 7);
  EXPECT_EQ(ArrivalWarpIn, 9);
  EXPECT_EQ(ArrivalCarrier, 15);
}
