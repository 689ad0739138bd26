// What the station's weapons rely on in the compiled technology tree: a new beam's charge has room
// to grow, the basic ordnance is quick to make, upgrades offered on a module touch only fields
// that module uses, and every ordnance can be unlocked.
#include <set>

#include "core/log.h"
#include "core/paths.h"
#include "weapons_test_support.h"

namespace {

class WeaponContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    BuildGamePaths(KALVYN_GAME_DIR);
    ASSERT_TRUE(LoadTechDat()) << InitStep;
  }
  void TearDown() override { ResetAllState(); }
};

// Every id offered on a slot that holds a module of the family: the family's own ids and the
// upgrades their Enables reach, followed through the upgrades' own Enables.
std::set<Integer> OfferedOn(Integer family) {
  std::set<Integer> seen;
  std::vector<Integer> open = {family};
  while (!open.empty()) {
    const Integer id = open.back();
    open.pop_back();
    if (!seen.insert(id).second) continue;
    Integer familyIndex = 0;
    const TechCommon& c = GetTechCommon(familyIndex, id);
    if (c.ID != id) continue;
    for (Long k = 1; k <= c.Enables.Upper(); ++k) {
      const Integer next = c.Enables[k];
      if (GetTechFamily(next) == family || GetTechFamily(next) == FamilyUpgrade) open.push_back(next);
    }
  }
  return seen;
}

}  // namespace

TEST_F(WeaponContentTest, ANewBeamHasRoomToChargePastItsStartingCharge) {
  EXPECT_GE(TechTables.BeamTechs[0].AddCharge, 1.0f) << "730 gives MaxCharge; a new beam starts at 0.5";
}

TEST_F(WeaponContentTest, OneBasicEngineeringModuleMakesTheBasicOrdnanceInAboutTenSeconds) {
  const EngineeringTech& works = TechTables.EngineeringTechs[0];
  const double rate = double(works.AddScale) * works.AddProduction * 50;  // steps per frame, one module
  ASSERT_GT(rate, 0);
  for (Integer o : {1, 2}) {
    const double ms = TechTables.OrdnanceTechs[o].Cost / (rate * 0.00002);
    EXPECT_LE(ms, 10000) << "ordnance " << o << " takes " << ms / 1000 << " s";
  }
}

TEST_F(WeaponContentTest, UpgradesOfferedOnAModuleChangeOnlyWhatThatModuleUses) {
  struct Family {
    Integer base;
    bool charge, hitPoints;  // AddCharge: beams only; AddHP: launchers only
  };
  for (const Family f : {Family{FamilyTurret, false, false}, Family{FamilyBeam, true, false},
                         Family{FamilyLauncher, false, true}}) {
    int upgrades = 0;
    for (Integer id : OfferedOn(f.base)) {
      if (GetTechFamily(id) != FamilyUpgrade) continue;
      const UpgradeTech& u = TechTables.UpgradeTechs[id - FamilyUpgrade];
      ++upgrades;
      if (!f.charge) {
        EXPECT_EQ(u.AddCharge, 0) << id << " offered on " << f.base;
      }
      if (!f.hitPoints) {
        EXPECT_EQ(u.AddHP, 0) << id << " offered on " << f.base;
      }
    }
    EXPECT_GT(upgrades, 0) << f.base;
  }
}

TEST_F(WeaponContentTest, EveryOrdnanceCanBeUnlocked) {
  // Launchers fire an ordnance up to one level above the station's; 711 raises the level.
  const StationTech& level = TechTables.StationTechs[1];
  ASSERT_EQ(level.AddTech, 1);
  for (Long o = 1; o <= TechTables.OrdnanceTechs.Upper(); ++o)
    EXPECT_LE(TechTables.OrdnanceTechs[o].Tech, level.Common.Max + 1) << TechTables.OrdnanceTechs[o].Name;
}
