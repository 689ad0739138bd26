// Dismantling a slot: the family lists compacted, shield sectors renamed, popups, refund, the
// science sums, linked effects and the state of a fresh slot.
#include "effects/effects.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station_test_support.h"

namespace {

// Builds modules with ApplyTech on a bare station and takes them down by applying the empty
// technology, 700, to the same slot. A slot names its record in a family list by FamilyIndex and
// the record names its slot by Hp, while shield sectors and effects hold numbers of their own, so
// removing one record means mending every number that refers to it. The tests set up such
// references, dismantle, and read the global state back. The third argument of ApplyTech asks for
// a refresh of the interface, which decides whether popups close.
class DismantleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    MakeBareStation(8);
  }
};

}  // namespace

TEST_F(DismantleTest, TheLastRecordMovesIntoTheHoleAndOnlyItsSlotIsRenamed) {
  for (Integer hp : {2, 3, 4}) ApplyTech(hp, 720, false, false);
  // Marks the last record, so the test can tell that its contents moved and not just its slot
  // number.
  Station.Turrets[3].Weapon.Damage = 99;  // slot 4's record
  ApplyTech(2, 700, false, false);
  ASSERT_EQ(Station.Turrets.Upper(), 2);
  EXPECT_EQ(Station.Turrets[1].Hp, 4);
  EXPECT_FLOAT_EQ(Station.Turrets[1].Weapon.Damage, 99);
  // Slots 2, 3 and 4 held records 1, 2 and 3. Record 3 fills hole 1, so slot 4 goes from 3 to 1
  // and slot 3 keeps 2.
  EXPECT_EQ(Station.Hardpoints[4].FamilyIndex, 1);
  EXPECT_EQ(Station.Hardpoints[3].FamilyIndex, 2) << "untouched";
  // Index 0 means the slot has no record.
  EXPECT_EQ(Station.Hardpoints[2].FamilyIndex, 0);
  // Dismantling the last record changes no other slot.
  ApplyTech(3, 700, false, false);
  EXPECT_EQ(Station.Turrets.Upper(), 1);
  EXPECT_EQ(Station.Hardpoints[4].FamilyIndex, 1);
}

TEST_F(DismantleTest, ShieldSectorsOfTheRemovedGeneratorGoAndTheMovedOnesFollow) {
  ApplyTech(2, 760, false, false);
  ApplyTech(3, 760, false, false);
  auto& sectors = Station.Shielding.ShieldSector;
  // Generator 1 covers sectors 1 to 12, generator 2 covers 13 to 30, and the last six have none.
  for (Integer k = 1; k <= 36; ++k) sectors[k] = k <= 12 ? 1 : (k <= 30 ? 2 : 0);
  ApplyTech(2, 700, false, false);
  // Generator 2 has become number 1, so its 18 sectors must read 1, while the 12 of the removed
  // generator fall to 0 instead of passing to the one that took its number.
  for (Integer k = 1; k <= 36; ++k) EXPECT_EQ(sectors[k], k <= 12 || k > 30 ? 0 : 1) << k;
  EXPECT_EQ(Station.Shielding.Shields[1].Hp, 3);
  EXPECT_EQ(Station.Shielding.Shields[1].Sectors, 18) << "the shields were recounted";
  ApplyTech(3, 700, false, false);
  for (Integer k = 1; k <= 36; ++k) EXPECT_EQ(sectors[k], 0) << k;
}

// Without a refresh neither the popup nor the command bar may change, even though the module is
// gone.
TEST_F(DismantleTest, TheLastEngineeringModuleClosesAnOpenProductionPopupOnRefreshOnly) {
  for (bool refresh : {true, false}) {
    MakeBareStation(4);
    // Cleared after the station is made, and the module below is built without a refresh, so only
    // the dismantling is counted.
    CommandBarBuilds = 0;
    ApplyTech(2, 770, false, false);
    SubMode = 3;
    ApplyTech(2, 700, refresh, false);
    EXPECT_EQ(SubMode, refresh ? 0 : 3) << refresh;
    // Refresh: one rebuild by the closed popups, one by ApplyTech's end.
    EXPECT_EQ(CommandBarBuilds, refresh ? 2 : 0) << refresh;
  }
  // Not the last module: the popup stays.
  MakeBareStation(4);
  ApplyTech(2, 770, false, false);
  ApplyTech(3, 770, false, false);
  SubMode = 3;
  // Slot 3 still has an engineering module, so the popup has something to show even with a
  // refresh.
  ApplyTech(2, 700, true, false);
  EXPECT_EQ(SubMode, 3);
}

TEST_F(DismantleTest, TheRefundIsEightyPercentWhileTheStationStands) {
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 791, false, false);  // 200 + 300 invested
  Mission.Resources = 10;
  ApplyTech(2, 700, false, false);
  // 80 percent of 500 is 400. Both the module and its upgrade count towards the refund.
  EXPECT_DOUBLE_EQ(Mission.Resources, 10 + 400);
  ApplyTech(3, 720, false, false);
  Station.Exists = kFalse;
  ApplyTech(3, 700, false, false);
  // ApplyTech takes no price itself, so building the second turret left the 410 alone, and
  // dismantling it added nothing.
  EXPECT_DOUBLE_EQ(Mission.Resources, 410) << "nothing once the station is lost";
  EXPECT_EQ(Station.Hardpoints[3].TechId, 700);
}

TEST_F(DismantleTest, TheLabTakesTheScienceSumsAndTheDeviceStateWithIt) {
  ApplyTech(2, 780, false, false);
  ApplyTech(2, 781, false, false);
  ApplyTech(2, 784, false, false);
  Station.DeviceCharge = 0.6f;
  Station.TesseractActive = kTrue;
  // This threshold and the next are moved off their start values, since the reset could not be
  // seen otherwise.
  Station.EmpTargetThreshold = 4;
  Station.TesseractHullThreshold = 0.2f;
  SubMode = 4;
  ApplyTech(2, 700, true, false);
  EXPECT_EQ(Station.ScienceLabHp, 0);
  EXPECT_EQ(Station.DeviceEnergyReq, 0);
  EXPECT_FLOAT_EQ(Station.ShieldBonus, 0);
  EXPECT_FLOAT_EQ(Station.ProductionScale, 0);
  EXPECT_FLOAT_EQ(Station.EnergyScale, 0);
  EXPECT_FLOAT_EQ(Station.DeviceCharge, 0);
  EXPECT_FALSE(IsTrue(Station.TesseractActive));
  // The thresholds go back to their start values, not to zero like the sums.
  EXPECT_EQ(Station.EmpTargetThreshold, 10);
  EXPECT_FLOAT_EQ(Station.TesseractHullThreshold, 0.5f);
  EXPECT_EQ(SubMode, 0);
  // A new lab starts from zero.
  ApplyTech(3, 780, false, false);
  ApplyTech(3, 785, false, false);
  // Exactly the new device's need; anything carried over from the first lab would break the
  // equality.
  EXPECT_EQ(Station.DeviceEnergyReq, 10);
}

TEST_F(DismantleTest, ALinkedEffectLosesItsOwner) {
  EffectRec beam;
  beam.Kind = 3;
  beam.OwnerKind = 3;
  beam.OwnerIndex = 2;
  // A filler, so that the beam becomes effect 2, the number the slot's link will hold.
  ActiveEffects.Append(EffectRec{});
  ActiveEffects.Append(beam);
  ApplyTech(2, 730, false, false);
  Station.Hardpoints[2].EffectLink = 2;
  ApplyTech(2, 700, false, false);
  // The effect stays in the list with its owner kind; only the owner's index is cleared, so it no
  // longer points at the slot.
  EXPECT_EQ(ActiveEffects[2].OwnerIndex, 0);
  EXPECT_EQ(ActiveEffects[2].OwnerKind, 3);
  EXPECT_EQ(Station.Hardpoints[2].EffectLink, 0);
  // A link past the list is only cleared.
  ApplyTech(3, 730, false, false);
  // The list has two effects, so this link must not be followed.
  Station.Hardpoints[3].EffectLink = 7;
  ApplyTech(3, 700, false, false);
  EXPECT_EQ(Station.Hardpoints[3].EffectLink, 0);
}

// Sets many fields to values a fresh slot does not have, then compares with an untouched slot
// instead of fixed numbers, so the test follows any change of the defaults. A new field in
// Hardpoint needs a line in both halves.
TEST_F(DismantleTest, ADismantledSlotEqualsAFreshOneButForItsPlace) {
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 791, false, false);
  Hardpoint& used = Station.Hardpoints[2];
  used.ControlGroup = 3;
  used.AimAngles = D3DVECTOR{10, 20, 0};
  // A negative allocation marks a module whose power was cut.
  used.PowerAllocated = -0.5f;
  // An order still pending must go too, or it would run on in the emptied slot.
  used.PendingTech = 700;
  used.BuildTimeLeft = 1;
  used.Target.Index = 4;
  used.Target.Kind = 4;
  used.Target.Score = 3;
  used.Target.Point = D3DVECTOR{1, 2, 3};
  TargetCandidate ship;
  ship.Index = 5;
  used.Targets.Append(ship);
  used.Prefs.PreferShielded = kTrue;
  // Fresh slots allow this class, so the reset has to switch it back on.
  used.Prefs.TargetClass[3] = kFalse;
  ApplyTech(2, 700, false, false);

  const Hardpoint& a = Station.Hardpoints[2];
  const Hardpoint& b = Station.Hardpoints[3];  // never built on
  EXPECT_EQ(a.TechId, b.TechId);
  EXPECT_EQ(a.Kind, b.Kind);
  EXPECT_EQ(a.FamilyIndex, b.FamilyIndex);
  EXPECT_EQ(a.ControlGroup, b.ControlGroup);
  EXPECT_FLOAT_EQ(a.AimAngles.x, b.AimAngles.x);
  EXPECT_FLOAT_EQ(a.AimAngles.y, b.AimAngles.y);
  EXPECT_FLOAT_EQ(a.PowerLevel, b.PowerLevel);
  EXPECT_FLOAT_EQ(a.PowerAllocated, b.PowerAllocated);
  EXPECT_EQ(a.PowerPriority, b.PowerPriority);
  EXPECT_EQ(a.InvestedValue, b.InvestedValue);
  EXPECT_EQ(a.UpgradeCount, b.UpgradeCount);
  EXPECT_EQ(a.PendingTech, b.PendingTech);
  EXPECT_FLOAT_EQ(a.BuildTimeLeft, b.BuildTimeLeft);
  EXPECT_EQ(a.Options.items, b.Options.items);
  EXPECT_EQ(a.UpgradeLevels.Upper(), b.UpgradeLevels.Upper());
  EXPECT_EQ(a.EffectLink, b.EffectLink);
  EXPECT_EQ(a.Target.Index, b.Target.Index);
  EXPECT_EQ(a.Target.Kind, b.Target.Kind);
  EXPECT_FLOAT_EQ(a.Target.Score, b.Target.Score);
  EXPECT_FLOAT_EQ(a.Target.Point.z, b.Target.Point.z);
  EXPECT_EQ(a.Targets.Upper(), b.Targets.Upper());
  EXPECT_EQ(a.Prefs.PreferShielded, b.Prefs.PreferShielded);
  EXPECT_EQ(a.Prefs.TargetClass, b.Prefs.TargetClass);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // Comparing matrices across two slots works only while both have equal frames, which slots
      // standing apart in a full layout would not.
      EXPECT_FLOAT_EQ(a.World.m[r][c], b.World.m[r][c]);
      EXPECT_FLOAT_EQ(a.TurretWorld.m[r][c], b.TurretWorld.m[r][c]);
    }
}

TEST_F(DismantleTest, TheSlotLeavesASlotSelection) {
  // Kind 1 selects slots and kind 4 ships. The order 3, 2, 4 shows that the remaining ones keep
  // their sequence.
  for (Integer hp : {3, 2, 4}) ToggleSelection(hp, 1, false);
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 700, false, false);
  EXPECT_EQ(SelectionIds(), (std::vector<Integer>{3, 4}));
  // A ship selection is left alone even when the ship's index equals the slot's.
  ClearSelection(false);
  ToggleSelection(2, 4, false);
  // The slot is already empty, so this also applies 700 to a slot with nothing to remove.
  ApplyTech(2, 700, false, false);
  EXPECT_EQ(SelectionIds(), (std::vector<Integer>{2}));
}
