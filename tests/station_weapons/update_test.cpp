// The weapons inside the station update: the point-defence range they publish, the one frame a
// listed threat is offered, and power stated in one frame and granted in the next.
#include "weapons_test_support.h"

namespace {

class StationWeaponsTest : public WeaponsTest {
 protected:
  // The base SetUp resets all state and builds the bare station, so it has to run before the two
  // technologies are applied to its slots.
  void SetUp() override {
    WeaponsTest::SetUp();
    ApplyTech(kTurretSlot, 720, false, false);   // range 35, no point defence
    ApplyTech(kSecondSlot, 740, false, false);   // point defence; stock of 1 (20) and 2 (12)
    Station.Power.StoredEnergy = 100;
  }
  static TurretModule& Turret() { return Station.Turrets[1]; }
};

}  // namespace

// Each stage removes or restores one condition and expects the maximum over what remains: 20 from
// the launcher, 35 once the turret joins, 20 without it, 0 when the launcher is cut too.
TEST_F(StationWeaponsTest, PointDefenceRangeIsTheLongestRangeOfThePoweredDefenders) {
  ASSERT_GT(Station.OrdnanceStates[1].Stock, 0);
  UpdateStation();
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 20) << "the launcher's stocked reach";
  Turret().PointDefence = kTrue;
  UpdateStation();
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 35);
  Station.Hardpoints[kTurretSlot].PowerPriority = -1;
  UpdateStation();
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 20) << "a switched-off turret defends nothing";
  Station.Hardpoints[kSecondSlot].PowerAllocated = -1;  // cut by a shortage
  UpdateStation();
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 0) << "nor does an unpowered launcher";
  // At 20 ms a frame these 200 updates cover four seconds, long enough for the cut marked by -1 to
  // end and the allocation to recover.
  for (Long k = 1; k <= 200; ++k) UpdateStation();
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 20) << "back once the cut is over";
  for (Integer o = 1; o <= 3; ++o) Station.OrdnanceStates[o].Stock = 0;
  UpdateStation();
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 0) << "nor an empty one";
}

// The threat is listed between two updates, as the effects update would do, and the update that
// offers it must also leave the list empty.
TEST_F(StationWeaponsTest, AListedThreatIsOfferedInTheNextStationUpdateOnlyThenGone) {
  Turret().PointDefence = kTrue;
  Station.Hardpoints[kTurretSlot].Prefs.PointDefence = kTrue;
  // With no ordnance in stock the launcher cannot defend, which leaves the turret as the one
  // weapon to take the threat.
  for (Integer o = 1; o <= 3; ++o) Station.OrdnanceStates[o].Stock = 0;
  UpdateStation();
  // The effects update after it lists a missile in reach.
  const Integer missile = AddEnemyShot(SlotPoint(kTurretSlot, 0, 10));
  ListThreat(missile);
  UpdateStation();
  EXPECT_EQ(Station.Hardpoints[kTurretSlot].Target.Index, missile);
  EXPECT_EQ(Station.Hardpoints[kTurretSlot].Target.Kind, ObjectEffect);
  EXPECT_TRUE(Station.IncomingThreats.Empty());
  // The target has to be dropped by hand, or an index kept from the frame before would look like a
  // second offer.
  DropTarget(Station.Hardpoints[kTurretSlot]);
  UpdateStation();
  EXPECT_EQ(Station.Hardpoints[kTurretSlot].Target.Index, 0) << "not listed again: not offered again";
}

TEST_F(StationWeaponsTest, DemandStatedInOneUpdateIsGrantedInTheNext) {
  for (Integer o = 1; o <= 3; ++o) Station.OrdnanceStates[o].Stock = 0;
  UpdateStation();
  Hardpoint& slot = Station.Hardpoints[kTurretSlot];
  EXPECT_FLOAT_EQ(slot.PowerDemand, 4) << "reloading: the full EnergyReq";
  EXPECT_FLOAT_EQ(slot.PowerAllocated, 0) << "granted from the demand of the frame before";
  EXPECT_EQ(slot.PowerLevel, 1);
  UpdateStation();
  EXPECT_FLOAT_EQ(slot.PowerAllocated, 4);
  EXPECT_EQ(slot.PowerLevel, 1);
  // Nothing left to give: the turret is cut and rests 500 ms.
  Station.Power.StoredEnergy = 0;
  Station.Hardpoints[kSecondSlot].PowerPriority = -1;
  // With the store at 0 and AddPower at 2, a demand of 4 cannot be met, and the allocation becomes
  // -1 instead of a partial 2.
  TechTables.StationTechs[0].AddPower = 2;
  UpdateStation();
  EXPECT_FLOAT_EQ(slot.PowerAllocated, -1);
  EXPECT_EQ(slot.PowerLevel, 0);
  EXPECT_FLOAT_EQ(Turret().Charge, 0);
}

TEST_F(StationWeaponsTest, AStationUpdateWithWeaponsFightsOnlyWhileTheStationStands) {
  const Integer ship = AddShip(SlotPoint(kTurretSlot, 0, 15));
  Turret().Charge = 1;
  PointHead(kTurretSlot, SlotDirection(kTurretSlot, EnemyShips[ship].Position));
  UpdateStation();
  UpdateStation();
  EXPECT_EQ(Projectiles().size(), 1u);
  Station.Exists = kFalse;
  Station.DeathStep = 1;
  // The turret is charged again so that a reload cannot explain the unchanged count of one
  // projectile.
  Turret().Charge = 1;
  for (int k = 0; k < 5; ++k) UpdateStation();
  EXPECT_EQ(Projectiles().size(), 1u) << "a lost station's weapons are silent";
}
