// Technology lookup, the option and level lists, and ApplyTech's bookkeeping.
#include "hud/hud.h"
#include "station_test_support.h"

using Ids = std::vector<Integer>;

namespace {

// Copies the offers in stored order without the unused element 0, so a comparison checks their
// order as well.
Ids Options(Integer hp) {
  const List<Integer>& o = Station.Hardpoints[hp].Options;
  return Ids(o.items.begin() + 1, o.items.end());
}

// Slot 1 holds the tower and slots 2 to 4 are empty, so module tests work on 2 or 3 and tower
// upgrades go to 1. The technology tables are rebuilt for each test, which lets a test change a
// price or a list in them freely.
class TechnologyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    MakeBareStation(4);
  }
};

}  // namespace

TEST_F(TechnologyTest, FamiliesByRange) {
  // From 710 to 789 the family is the id rounded down to a ten, so 755 gives 750. 700 stands
  // alone, with 701 to 709 belonging to none, and from 790 upwards everything is 790, even 999.
  const struct { Integer id, family; } cases[] = {
      {699, 0}, {700, 700}, {701, 0}, {705, 0}, {709, 0}, {710, 710}, {719, 710}, {720, 720},
      {755, 750}, {789, 780}, {790, 790}, {999, 790}, {-5, 0}, {0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GetTechFamily(c.id), c.family) << c.id;
}

TEST_F(TechnologyTest, CommonBlocksAndTheEmptyBlock) {
  // A value no lookup here returns, so it shows whether the index was written. On success it
  // becomes the distance from the family's base: 794 - 790 = 4.
  Integer index = 42;
  EXPECT_EQ(GetTechCommon(index, 700).ID, 700);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(GetTechCommon(index, 721).ID, 721);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(GetTechCommon(index, 794).BaseCost, 250);
  EXPECT_EQ(index, 4);
  // No family, past its table, a zero-filled element, 790's empty element: the empty block, and
  // the caller's index untouched.
  for (Integer id : {701, 699, 729, 798, 790, 719}) {
    index = 42;
    const TechCommon& c = GetTechCommon(index, id);
    EXPECT_EQ(c.ID, 0) << id;
    EXPECT_TRUE(c.MdleName.empty() && c.Enables.Empty() && c.BaseCost == 0) << id;
    EXPECT_EQ(index, 42) << id;
  }
}

TEST_F(TechnologyTest, OptionsStayAscendingWithoutDuplicates) {
  // An empty slot already has offers of its own; clearing them leaves just the ids added here.
  Station.Hardpoints[2].Options.Clear();
  for (Integer id : {720, 740, 760}) AddOption(2, id);
  RemoveOption(2, 720);
  EXPECT_EQ(Options(2), (Ids{760, 740})) << "the last moves into the hole";
  // Removal fills the hole with the last element and so breaks the order; a caller that removes
  // has to sort afterwards.
  SortOptions(2);
  EXPECT_EQ(Options(2), (Ids{740, 760}));
  // A duplicate, a negative id and the removal of an absent id are each ignored.
  AddOption(2, 740);
  AddOption(2, -3);
  RemoveOption(2, 999);
  EXPECT_EQ(Options(2), (Ids{740, 760}));
}

TEST_F(TechnologyTest, UpgradeLevelsCountRecordings) {
  EXPECT_EQ(FindUpgradeLevel(2, 791), 0);
  for (int i = 0; i < 3; ++i) AddUpgradeLevel(2, 791);
  AddUpgradeLevel(2, 792);
  // The result is the position in UpgradeLevels, not the level, and 0 means not recorded. Three
  // recordings of 791 share entry 1, whose Level counts to 3, so 792 gets entry 2.
  EXPECT_EQ(FindUpgradeLevel(2, 791), 1);
  EXPECT_EQ(FindUpgradeLevel(2, 792), 2);
  EXPECT_EQ(Station.Hardpoints[2].UpgradeLevels[1].Level, 3);
}

TEST_F(TechnologyTest, AModuleOnAnEmptySlotSetsTheIdAndInvestsItsPrice) {
  PlayedSounds sounds;
  ApplyTech(2, 720, false, false);
  const Hardpoint& s = Station.Hardpoints[2];
  EXPECT_EQ(s.TechId, 720);
  EXPECT_EQ(s.Kind, ModuleTurret);
  // 720 has no LvlCost or VarCost, so its price is the base cost alone.
  EXPECT_EQ(s.InvestedValue, 200);
  EXPECT_EQ(s.UpgradeCount, 1);
  EXPECT_TRUE(s.UpgradeLevels.Empty()) << "720 records nothing";
  EXPECT_EQ(Options(2), (Ids{721, 724, 791, 792, 794})) << "the module bases are disabled";
  EXPECT_EQ(CommandBarBuilds, 0);
  EXPECT_TRUE(sounds.ids.empty());
}

TEST_F(TechnologyTest, ARecordedTechnologyCostsOneVarCostMoreEachTime) {
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 791, false, false);  // 200 + 1 x 0 + 1 x 100
  // The first purchase already pays for level 1 and not level 0: 200 + 100 on top of the 200 for
  // the turret.
  EXPECT_EQ(Station.Hardpoints[2].InvestedValue, 200 + 300);
  ApplyTech(2, 791, false, false);  // upgrade count 2 now; level 2: 200 + 2 x 100
  EXPECT_EQ(Station.Hardpoints[2].InvestedValue, 200 + 300 + 400);
  ASSERT_EQ(Station.Hardpoints[2].UpgradeLevels.Upper(), 1);
  EXPECT_EQ(Station.Hardpoints[2].UpgradeLevels[1].Level, 2);
  EXPECT_EQ(Station.Hardpoints[2].UpgradeCount, 3);
  // Called directly with an upgrade count of 3 and a level of 3: 200 + 3 x 0 + 3 x 100.
  EXPECT_FLOAT_EQ(TechPrice(TechTables.UpgradeTechs[1].Common, 3, 3), 500);
}

TEST_F(TechnologyTest, UpgradesRaiseTheCountAndSystemTechnologiesDoNot) {
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 721, false, false);
  EXPECT_EQ(Station.Hardpoints[2].UpgradeCount, 2);
  EXPECT_EQ(Station.Hardpoints[2].TechId, 720) << "an upgrade leaves the id";
  ApplyTech(1, 711, false, false);
  ApplyTech(1, 711, false, false);
  EXPECT_EQ(Station.Hardpoints[1].UpgradeCount, 1);
  ApplyTech(1, 712, false, false);
  EXPECT_EQ(Station.Hardpoints[1].UpgradeCount, 2);
}

TEST_F(TechnologyTest, AnUpgradeOnAReactorChangesNothingButStillRebuildsTheBar) {
  ApplyTech(2, 750, false, false);
  // This has to be a copy. A reference would show the slot after the call and every comparison
  // would hold.
  const Hardpoint before = Station.Hardpoints[2];
  ApplyTech(2, 791, true, false);
  const Hardpoint& after = Station.Hardpoints[2];
  EXPECT_EQ(after.InvestedValue, before.InvestedValue);
  EXPECT_EQ(after.UpgradeCount, before.UpgradeCount);
  EXPECT_EQ(after.Options.items, before.Options.items);
  EXPECT_TRUE(after.UpgradeLevels.Empty());
  // The rebuild follows the third argument, whether or not the technology could be applied.
  EXPECT_EQ(CommandBarBuilds, 1);
}

TEST_F(TechnologyTest, UnknownIdsDoNothingButTheRefresh) {
  ApplyTech(2, 720, false, false);
  const Hardpoint before = Station.Hardpoints[2];
  for (Integer id : {705, 729, 798, 790, 0, -1}) ApplyTech(2, id, true, false);
  ApplyTech(9, 720, true, false);  // no slot 9
  EXPECT_EQ(Station.Hardpoints[2].InvestedValue, before.InvestedValue);
  EXPECT_EQ(Station.Hardpoints[2].UpgradeCount, before.UpgradeCount);
  EXPECT_EQ(Station.Turrets.Upper(), 1);
  EXPECT_EQ(Station.Hardpoints.Upper(), 4);
  // Six unknown ids and one missing slot make seven calls, and each still rebuilds the bar once.
  EXPECT_EQ(CommandBarBuilds, 7);
}

TEST_F(TechnologyTest, DisplayOnlyRecordsEverythingAndBuildsSwitchedOff) {
  ApplyTech(2, 700, false, true);
  EXPECT_EQ(Station.Hardpoints[2].PowerPriority, -1);
  ApplyTech(2, 720, false, true);
  ApplyTech(2, 721, false, true);
  ApplyTech(3, 780, false, true);
  ApplyTech(3, 784, false, true);
  const Hardpoint& turret = Station.Hardpoints[2];
  EXPECT_EQ(turret.PowerPriority, -1);
  // 700 was recorded before the module came: the sample slot's history starts with it.
  ASSERT_EQ(turret.UpgradeLevels.Upper(), 3);
  EXPECT_EQ(turret.UpgradeLevels[1].TechId, 700);
  EXPECT_EQ(turret.UpgradeLevels[2].TechId, 720);
  EXPECT_EQ(turret.UpgradeLevels[3].TechId, 721);
  const Hardpoint& lab = Station.Hardpoints[3];
  // 784 turns the lab into another kind of module in the same slot.
  EXPECT_EQ(lab.Kind, ModuleEmpGenerator);
  EXPECT_EQ(lab.PowerPriority, -1) << "a device does not switch on for display";
  // Slot 3 was not given 700 first, so its history begins with the lab.
  EXPECT_EQ(FindUpgradeLevel(3, 780), 1);
}

TEST_F(TechnologyTest, AnIdBothDisabledAndEnabledStaysOffered) {
  TechTables.TurretTechs[1].Common.Enables.Append(724);  // 721 disables and enables 724
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 721, false, false);
  // 721 withdraws itself and 724, then enables 724 again. The disables must run before the
  // enables, or 724 would be lost. The ascending result also shows that the offers are sorted
  // afterwards, since removal alone would leave them out of order.
  EXPECT_EQ(Options(2), (Ids{724, 791, 792, 794}));
}

TEST_F(TechnologyTest, PricesPastTheSixteenBitRangeAreInvestedInFull) {
  // 100 upgrades x 1000 and level 1 x 30000: the products pass 32767.
  TurretTech& twin = TechTables.TurretTechs[1];
  twin.Common.LvlCost = 1000;
  twin.Common.VarCost = 30000;
  ApplyTech(2, 720, false, false);
  // Set by hand to stand for 100 earlier upgrades, so LvlCost alone adds 100 x 1000.
  Station.Hardpoints[2].UpgradeCount = 100;
  ApplyTech(2, 721, false, false);
  // The turret's 200 comes first, then 721's base cost, its upgrade count part and its level part,
  // 130350 together.
  EXPECT_EQ(Station.Hardpoints[2].InvestedValue, 200 + 350 + 100000 + 30000);
  EXPECT_FLOAT_EQ(TechPrice(twin.Common, 100, 1), 130350);
}
