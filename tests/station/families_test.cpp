// What each technology family does to a slot and its module record.
#include "station_test_support.h"

namespace {

// The fixture gives each test six slots on a bare station. ApplyTech is then called on a slot
// number and a technology number, and the tests read what it left in the slot, in the family's
// record and in the station's totals. Slot 1 is the tower, so modules go into slots 2 and up, and
// the first record of a family has index 1.
class FamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    MakeBareStation(6);
  }
};

}  // namespace

TEST_F(FamilyTest, ASecondTurretTechnologySumsDamageAndRangeAndTakesTheRest) {
  ApplyTech(2, 720, false, false);
  // Charge and UpdateTimer get values other than zero so that the checks below can tell a reset
  // from a value that was simply left alone.
  Station.Turrets[1].Charge = 0.7f;
  Station.Turrets[1].Weapon.UpdateTimer = 3;
  ApplyTech(2, 721, false, false);
  // The assert guards the reads that follow: the second technology must merge into record 1, and
  // the slot's FamilyIndex must go on pointing there.
  ASSERT_EQ(Station.Turrets.Upper(), 1) << "no second record";
  const TurretModule& m = Station.Turrets[1];
  EXPECT_EQ(m.Hp, 2);
  EXPECT_FLOAT_EQ(m.Weapon.Damage, 8);
  EXPECT_FLOAT_EQ(m.Weapon.Range, 37.5f);
  EXPECT_FLOAT_EQ(m.Weapon.Speed, 0.04f);
  EXPECT_FLOAT_EQ(m.Weapon.HP, 2);
  EXPECT_EQ(m.Weapon.EMP, 1);
  EXPECT_EQ(m.Weapon.UpdateTimer, 0);
  EXPECT_EQ(m.Sfx, 10);
  EXPECT_EQ(m.Graphic.GFX, 32);
  EXPECT_EQ(m.EnergyReq, 6);
  EXPECT_EQ(m.Time, 6);
  EXPECT_EQ(m.Track, 10);
  EXPECT_FLOAT_EQ(m.Scale, 1);
  EXPECT_FLOAT_EQ(m.Charge, 0);
  EXPECT_EQ(m.Barrel, 1);
  const Hardpoint& s = Station.Hardpoints[2];
  EXPECT_EQ(s.PowerPriority, 1);
  EXPECT_FLOAT_EQ(s.PowerLevel, 1);
  EXPECT_EQ(s.FamilyIndex, 1);
}

// Each point of AddEReq adds 1.5. It takes both cases to pin the rounding down: rounding halves up
// would turn 14.5 into 15, and truncating would turn 11.5 into 11.
TEST_F(FamilyTest, BeamUpgradesRoundTheEnergyHalfToEven) {
  // AddEReq 3 on 10 gives 14.5 -> 14; AddEReq 1 gives 11.5 -> 12.
  for (Integer add : {3, 1}) {
    // A new station for each pass makes the beam record 1 again with its energy back at 10;
    // otherwise the second upgrade would stack on the first.
    MakeBareStation(3);
    TechTables.UpgradeTechs[3].AddEReq = add;
    ApplyTech(2, 730, false, false);
    ASSERT_EQ(Station.Beams[1].EnergyReq, 10);
    ApplyTech(2, 793, false, false);
    EXPECT_EQ(Station.Beams[1].EnergyReq, add == 3 ? 14 : 12) << add;
    EXPECT_FLOAT_EQ(Station.Beams[1].ChargeRate, 5);
  }
}

// On a turret the flag only ever gets switched on: neither an upgrade nor a turret technology
// without EnableDefend clears it. A launcher takes the flag from the technology applied last. In
// both families the slot's Prefs must agree with the record.
TEST_F(FamilyTest, PointDefenceIsKeptOnATurretButFollowsEachLauncherTechnology) {
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 724, false, false);
  ApplyTech(2, 792, false, false);  // a later technology without EnableDefend
  // A reference into the table, so clearing the flag changes technology 724 itself, and applying
  // it again offers the turret a technology that lacks point defence.
  TurretTech& defence = TechTables.TurretTechs[4];
  defence.EnableDefend = false;
  ApplyTech(2, 724, false, false);
  EXPECT_TRUE(IsTrue(Station.Turrets[1].PointDefence));
  EXPECT_TRUE(IsTrue(Station.Hardpoints[2].Prefs.PointDefence));

  ApplyTech(3, 740, false, false);
  EXPECT_TRUE(IsTrue(Station.Launchers[1].PointDefence));
  EXPECT_TRUE(IsTrue(Station.Hardpoints[3].Prefs.PointDefence));
  ApplyTech(3, 741, false, false);
  EXPECT_FALSE(IsTrue(Station.Launchers[1].PointDefence));
  EXPECT_FALSE(IsTrue(Station.Hardpoints[3].Prefs.PointDefence));
}

// Fitting a launcher technology adds a tenth of Max to each listed type that the station's level
// allows. With a Max of 20 that is 2 units: type 1 goes from 0 to 2, and type 2 from 19 to 21,
// which is cut back to 20.
TEST_F(FamilyTest, ALauncherTopsUpTheOrdnanceTheStationMayUse) {
  // Station level 0: ordnance 1 (Tech 0) and 2 (Tech 1) qualify, 3 (Tech 2) does not.
  Station.OrdnanceStates[1].Stock = 0;
  Station.OrdnanceStates[2].Stock = 19;
  Station.OrdnanceStates[3].Stock = 5;
  ApplyTech(2, 740, false, false);
  EXPECT_EQ(Station.OrdnanceStates[1].Stock, 2);
  EXPECT_EQ(Station.OrdnanceStates[2].Stock, 20) << "held at Max";
  EXPECT_EQ(Station.OrdnanceStates[3].Stock, 5) << "untouched";
  const LauncherModule& m = Station.Launchers[1];
  // Type 3 stays in the launcher's list although it got no stock: the level limits the gift, not
  // the list.
  ASSERT_EQ(m.Ordnance.Upper(), 3);
  EXPECT_EQ(m.Ordnance[3], 3);
  EXPECT_EQ(m.Tube, 1);
  // A listed ordnance the table does not hold (741 lists 9) is skipped.
  ApplyTech(2, 741, false, false);
  EXPECT_EQ(Station.OrdnanceStates[1].Stock, 4);
  // The new technology's list replaces the old one, so the length drops from 3 to 2 instead of
  // growing.
  EXPECT_EQ(Station.Launchers[1].Ordnance.Upper(), 2);
  // Half a unit rounds to the even neighbour: a Max of 5 adds nothing.
  TechTables.OrdnanceTechs[1].Max = 5;
  Station.OrdnanceStates[1].Stock = 0;
  // A tenth of 5 is 0.5, which rounds to 0.
  ApplyTech(2, 741, false, false);
  EXPECT_EQ(Station.OrdnanceStates[1].Stock, 0);
}

// A launcher keeps its upgrades in bonus fields of its own. Both halves here lie above an even
// number, so 2.5 becomes 2 and 4.5 becomes 4.
TEST_F(FamilyTest, LauncherUpgradesGoToItsBonuses) {
  ApplyTech(2, 740, false, false);
  ApplyTech(2, 795, false, false);
  const LauncherModule& m = Station.Launchers[1];
  EXPECT_EQ(m.DamageBonus, 5);
  EXPECT_EQ(m.RangeBonus, 2) << "0.5 x 5 = 2.5 rounds to 2";
  EXPECT_EQ(m.HPBonus, 2);
  EXPECT_EQ(m.EnergyReq, 4) << "3 + 3 x 0.5 = 4.5 rounds to 4";
}

// Unlike a launcher, a turret has its Weapon changed in place, so Range and Damage are checked as
// totals with the upgrades already in them.
TEST_F(FamilyTest, TurretUpgradesChangeTheWeaponAndTheReload) {
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 791, false, false);
  ApplyTech(2, 792, false, false);
  ApplyTech(2, 794, false, false);
  const TurretModule& m = Station.Turrets[1];
  EXPECT_FLOAT_EQ(m.Weapon.Range, 40);
  EXPECT_FLOAT_EQ(m.Weapon.Damage, 7);
  EXPECT_EQ(m.UpgradeTime, 5);
  EXPECT_EQ(m.EnergyReq, 5);
}

TEST_F(FamilyTest, TheLabAndItsDevicesOwnNoRecord) {
  ApplyTech(2, 780, false, false);
  // A reference to the slot, not a copy, so the checks after the later ApplyTech calls see the
  // slot's new state.
  const Hardpoint& s = Station.Hardpoints[2];
  EXPECT_EQ(s.Kind, ModuleScienceLab);
  EXPECT_EQ(s.PowerPriority, 0);
  EXPECT_EQ(Station.ScienceLabHp, 2);
  ApplyTech(2, 781, false, false);
  // These bonuses belong to the station as a whole, which is why the lab needs no record of its
  // own.
  EXPECT_FLOAT_EQ(Station.ShieldBonus, 1);
  EXPECT_FLOAT_EQ(Station.ProductionScale, 0.25f);
  EXPECT_FLOAT_EQ(Station.EnergyScale, 0.1f);
  ApplyTech(2, 785, false, false);
  // The device takes over the lab's slot and changes its Kind. FamilyIndex stays 0, the mark of a
  // slot without a record, and the energy need is kept on the station.
  EXPECT_EQ(s.Kind, ModuleGravityWell);
  EXPECT_EQ(s.PowerPriority, 1);
  EXPECT_EQ(s.FamilyIndex, 0);
  EXPECT_TRUE(IsTrue(s.Prefs.PreferMassed) && IsTrue(s.Prefs.PreferHeaviest));
  EXPECT_EQ(Station.DeviceEnergyReq, 10);
}

TEST_F(FamilyTest, StationTechnologiesAddToTheStation) {
  // After the tower: hull 1000, armour 2, output 20, cells 100.
  Station.Hull = 500;
  Station.HullFraction = 0.5f;
  ApplyTech(1, 712, false, false);  // AddHull 0: the fraction is left alone
  EXPECT_FLOAT_EQ(Station.HullFraction, 0.5f);
  EXPECT_EQ(Station.Armour, 5);
  // Hull and MaxHull both grow by 200, so the 500 missing points stay missing: 700 of 1200. The
  // fraction has to be worked out again because both numbers changed.
  ApplyTech(1, 711, false, false);
  EXPECT_FLOAT_EQ(Station.Hull, 700);
  EXPECT_FLOAT_EQ(Station.MaxHull, 1200);
  EXPECT_FLOAT_EQ(Station.HullFraction, 700.0f / 1200);
  EXPECT_EQ(Station.TechLevel, 1);
  // Neither technology brings power or cells, so the tower's own figures must come through
  // unchanged.
  EXPECT_FLOAT_EQ(Station.Power.PowerOutput, 20);
  EXPECT_FLOAT_EQ(Station.Power.EnergyMax, 100);
}

TEST_F(FamilyTest, ModuleTechnologiesNeverTouchAnotherFamilysRecord) {
  // A technology file that offers a turret technology on a reactor must not reach Turrets.
  ApplyTech(2, 720, false, false);
  ApplyTech(3, 750, false, false);
  // A copy by value, taken before the misplaced technologies, so the comparison is not made
  // against the same record.
  const TurretModule before = Station.Turrets[1];
  // The reactor is the first of its own family, so its index used on Turrets would land on the
  // turret of slot 2. The family has to be checked before the index is used.
  ApplyTech(3, 721, false, false);
  ApplyTech(4, 721, false, false);  // an upgrade-type turret technology on an empty slot
  EXPECT_EQ(Station.Turrets.Upper(), 1);
  EXPECT_FLOAT_EQ(Station.Turrets[1].Weapon.Damage, before.Weapon.Damage);
  // An empty slot has no record, and an index of 0 followed blindly would write here.
  EXPECT_EQ(Station.Turrets[0].Hp, 0) << "element 0 stays empty";
  EXPECT_EQ(Station.Hardpoints[4].Kind, ModuleEmpty);
}
