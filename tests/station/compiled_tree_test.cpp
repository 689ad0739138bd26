// The station on the compiled technology tree of the built game folder: the tuning the scenes and
// campaigns rely on, the display and showcase stations running for two minutes, and a campaign
// station built and salvaged through orders as the command dispatcher places them.
#include <functional>

#include "core/log.h"
#include "core/mainloop.h"
#include "core/paths.h"
#include "core/settings.h"
#include "station_test_support.h"

namespace {

class CompiledTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    BuildGamePaths(KALVYN_GAME_DIR);
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
  }
};

void Build(Integer hp, std::initializer_list<Integer> ids) {
  for (Integer id : ids) ApplyTech(hp, id, false, false);
}
void BuildReactor(Integer hp) {
  Build(hp, {750});
  for (int i = 0; i < 5; ++i) Build(hp, {751, 752});
  Build(hp, {754});
}
void BuildEngineering(Integer hp) {
  Build(hp, {770, 774});
  for (int i = 0; i < 5; ++i) Build(hp, {772, 773});
}

// The menu backdrop's display station.
void BuildDisplayStation() {
  CreateStation(D3DVECTOR{0, -1.25f, 0}, 0, 4, -30);
  for (Integer hp : {2, 4, 6}) BuildReactor(hp);
  for (Integer hp : {3, 5, 7}) Build(hp, {760, 764});
  for (Integer k = 1; k <= 36; ++k) Station.Shielding.ShieldSector[k] = static_cast<Integer>((k - 1) / 12 + 1);
  UpdateShields(false);
  for (Integer hp : {8, 9, 10}) BuildEngineering(hp);
  for (Integer hp = 11; hp <= 16; ++hp) Build(hp, {720, 724});
  for (Integer hp = 17; hp <= 22; ++hp) Build(hp, {720, 721});
}

// The technology-unlocked showcase station of item 1 .. 4.
void BuildShowcaseStation(int item) {
  CreateStation(D3DVECTOR{0, -1.25f, 0}, 0, 4, -30);
  Station.TechLevel = 12;
  for (Integer hp : {2, 4, 6}) BuildReactor(hp);
  const Integer first = item == 4 ? 5 : 3;
  for (Integer hp : {first, static_cast<Integer>(first + 2)}) Build(hp, {760, 764});
  for (Integer k = 1; k <= 36; ++k) Station.Shielding.ShieldSector[k] = k <= 18 ? 1 : 2;
  UpdateShields(false);
  if (item == 4) {
    Build(3, {740, 741, 746});
  } else {
    Build(7, {780, static_cast<Integer>(783 + item)});
  }
  for (Integer hp : {8, 9, 10}) BuildEngineering(hp);
  for (Integer hp = 11; hp <= 16; ++hp) Build(hp, {720, 724});
  for (Integer hp = 17; hp <= 22; ++hp) Build(hp, {720, 721});
  for (Integer hp = 11; hp <= 22; ++hp) Station.Hardpoints[hp].PowerPriority = -1;
}

// What the modules that are switched on ask for at full demand.
double SwitchedOnDemand() {
  double demand = 0;
  auto add = [&](Integer hp, Integer energy) {
    if (Station.Hardpoints[hp].PowerPriority > -1) demand += energy;
  };
  for (Long i = 1; i <= Station.Turrets.Upper(); ++i) add(Station.Turrets[i].Hp, Station.Turrets[i].EnergyReq);
  for (Long i = 1; i <= Station.Beams.Upper(); ++i) add(Station.Beams[i].Hp, Station.Beams[i].EnergyReq);
  for (Long i = 1; i <= Station.Launchers.Upper(); ++i) add(Station.Launchers[i].Hp, Station.Launchers[i].EnergyReq);
  const auto& shields = Station.Shielding.Shields;
  for (Long i = 1; i <= shields.Upper(); ++i) add(shields[i].Hp, shields[i].EnergyReq);
  const auto& works = Station.Engineering.EngineeringModules;
  for (Long i = 1; i <= works.Upper(); ++i) add(works[i].Hp, works[i].EnergyReq);
  if (Station.ScienceLabHp != 0) add(Station.ScienceLabHp, Station.DeviceEnergyReq);
  return demand;
}

// The weapons and the lab's device ask for their full energy every frame (the worst case).
void AskFullWeaponDemand() {
  auto ask = [](Integer hp, Integer energy) {
    Hardpoint& slot = Station.Hardpoints[hp];
    slot.PowerDemand = slot.PowerPriority > -1 ? energy : 0;
  };
  for (Long i = 1; i <= Station.Turrets.Upper(); ++i) ask(Station.Turrets[i].Hp, Station.Turrets[i].EnergyReq);
  for (Long i = 1; i <= Station.Beams.Upper(); ++i) ask(Station.Beams[i].Hp, Station.Beams[i].EnergyReq);
  for (Long i = 1; i <= Station.Launchers.Upper(); ++i) ask(Station.Launchers[i].Hp, Station.Launchers[i].EnergyReq);
  if (Station.ScienceLabHp != 0) ask(Station.ScienceLabHp, Station.DeviceEnergyReq);
}

// Two minutes of frames of 16 ms: no module is ever cut and every generator fills.
void RunTwoMinutes(const std::string& what) {
  FrameMs = 16;
  std::vector<bool> filled(Station.Shielding.Shields.Upper() + 1, false);
  for (int frame = 0; frame < 120000 / 16; ++frame) {
    AskFullWeaponDemand();
    UpdateStation();
    for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h)
      ASSERT_GE(Station.Hardpoints[h].PowerAllocated, 0) << what << ": slot " << h << " cut in frame " << frame;
    for (Long s = 1; s <= Station.Shielding.Shields.Upper(); ++s)
      filled[s] = filled[s] || Station.Shielding.Shields[s].Charge >= Station.Shielding.Shields[s].Capacity;
  }
  for (Long s = 1; s <= Station.Shielding.Shields.Upper(); ++s) EXPECT_TRUE(filled[s]) << what << ": generator " << s;
}

// An order as the command dispatcher places it: the price taken, the order on the slot.
bool Order(Integer hp, Integer id) {
  Integer index = 0;
  const TechCommon& t = GetTechCommon(index, id);
  const Hardpoint& slot = Station.Hardpoints[hp];
  const Integer found = FindUpgradeLevel(hp, id);
  const Integer level = static_cast<Integer>(1 + (found ? slot.UpgradeLevels[found].Level : 0));
  const Single price = TechPrice(t, slot.UpgradeCount, level);
  if (static_cast<Single>(Mission.Resources) < price) return false;
  Mission.Resources -= price;
  Hardpoint& ordered = Station.Hardpoints[hp];
  ordered.PendingTech = t.ID;
  ordered.PendingCost = price;
  ordered.BuildTimeLeft = t.Time;
  return true;
}

// Frames of 16 ms until the slot's order is done; the number of frames it took.
int RunUntilDone(Integer hp, const std::function<void()>& eachFrame) {
  FrameMs = 16;
  int frames = 0;
  while (Station.Hardpoints[hp].PendingTech != 0 && frames < 100000) {
    eachFrame();
    UpdateStation();
    ++frames;
  }
  return frames;
}

}  // namespace

TEST_F(CompiledTreeTest, ANewStationStandsAtEveryDifficulty) {
  for (Integer difficulty = 0; difficulty <= 4; ++difficulty) {
    CreateStation(D3DVECTOR{}, 1, difficulty, 180);
    UpdatePower(false);
    EXPECT_GT(Station.MaxHull, 0) << difficulty;
    EXPECT_GT(Station.Power.EnergyMax, 0) << difficulty;
    EXPECT_GT(Station.Power.PowerOutput, 0) << difficulty;
    // The tower's slot offers only the tower's own upgrades.
    const List<Integer>& options = Station.Hardpoints[1].Options;
    EXPECT_EQ(std::vector<Integer>(options.items.begin() + 1, options.items.end()),
              (std::vector<Integer>{711, 712, 713, 714, 715}));
  }
}

TEST_F(CompiledTreeTest, TheTowerAloneRunsAFirstTurretShieldAndEngineeringModule) {
  const TechCatalog& t = TechTables;
  const double demand = t.TurretTechs[0].AddEReq + t.ShieldTechs[0].AddEReq + t.EngineeringTechs[0].AddEReq;
  EXPECT_GE(t.StationTechs[0].AddPower, demand);
  double price = 0;
  for (Integer id : {720, 760, 770}) {
    Integer index = 0;
    price += TechPrice(GetTechCommon(index, id), 1, 1);
  }
  EXPECT_LE(price, 3500);
}

TEST_F(CompiledTreeTest, TheDisplayStationRunsTwoMinutesWithoutACut) {
  BuildDisplayStation();
  UpdatePower(false);
  EXPECT_GT(Station.Power.PowerOutput, SwitchedOnDemand());
  RunTwoMinutes("display station");
}

TEST_F(CompiledTreeTest, EveryShowcaseStationRunsTwoMinutesWithoutACut) {
  for (int item = 1; item <= 4; ++item) {
    BuildShowcaseStation(item);
    UpdatePower(false);
    EXPECT_GT(Station.Power.PowerOutput, SwitchedOnDemand()) << "showcase " << item;
    RunTwoMinutes("showcase " + std::to_string(item));
  }
}

TEST_F(CompiledTreeTest, OrdersBuildOnlyWhenTheirTimeRunsOutAndSalvageReturnsEightyPercent) {
  CreateStation(D3DVECTOR{}, 1, 2, 180);
  Mission.Resources = 5000;
  const Integer hp = 8;
  Integer index = 0;
  const Single buildTime = GetTechCommon(index, 720).Time;
  ASSERT_TRUE(Order(hp, 720));
  EXPECT_DOUBLE_EQ(Mission.Resources, 5000 - 200);
  int frames = RunUntilDone(hp, [&] { ASSERT_EQ(Station.Hardpoints[hp].Kind, ModuleEmpty); });
  EXPECT_NEAR(frames * 16.0, buildTime * 1000, 16.5);
  EXPECT_EQ(Station.Hardpoints[hp].Kind, ModuleTurret);
  EXPECT_EQ(Station.Hardpoints[hp].FamilyIndex, 1);

  // An upgrade: the module keeps working while it is built.
  ASSERT_TRUE(Order(hp, 792));
  RunUntilDone(hp, [] {});
  const Long invested = Station.Hardpoints[hp].InvestedValue;
  EXPECT_EQ(Station.Hardpoints[hp].UpgradeCount, 2);

  // Salvage: no price, the empty technology's time, 80 percent of everything invested back.
  const double before = Mission.Resources;
  Hardpoint& slot = Station.Hardpoints[hp];
  slot.PendingTech = 700;
  slot.PendingCost = 0;
  slot.BuildTimeLeft = TechTables.EmptyTech.Time;
  RunUntilDone(hp, [&] { ASSERT_EQ(Station.Hardpoints[hp].Kind, ModuleTurret); });
  EXPECT_EQ(Station.Hardpoints[hp].Kind, ModuleEmpty);
  EXPECT_TRUE(Station.Turrets.Empty());
  EXPECT_NEAR(Mission.Resources - before, invested * 0.8, 1e-6);
}
