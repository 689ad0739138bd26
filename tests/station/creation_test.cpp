// Station creation: slot counts, tower levels by difficulty, the layout, fresh slots, the ordnance
// states and a second station after a full one.
#include <cmath>

#include "core/settings.h"
#include "engine/math.h"
#include "engine/models.h"
#include "station_test_support.h"

namespace {

// Creates stations through CreateStation and reads the outcome back from the global Station
// record, which the engine and all these tests share. The setup clears the global state and loads
// the fixture tree, so the expected levels, prices and options are those of that tree. Settings
// that creation depends on, such as the tutorial mode and the model's scale, are globals too and
// have to be set before the call. Lists count from 1, with element 0 unused, and slot 1 holds the
// command tower while the later slots start empty.
constexpr double kPi = 3.14159265358979323846;

class CreationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    LoadFixtureTree();
  }
  // The station model in model slot 6 with the given scale.
  void SetModelScale(Single scale) {
    Geometry.Resize(1);
    Geometry[1].Model1 = 6;
    GeomStationModel = 1;
    Models.Resize(6);
    // Only the Z scale is set, yet the tests expect it to stretch a slot's place along x, y and z
    // alike. Call this before creating the station or adding a slot, since positions are scaled at
    // that moment and stored.
    Models[6].ScaleZ = scale;
  }
};

}  // namespace

// The compact layout of 22 slots comes with sector 0 or with the tutorial in any sector; the other
// cases get 28. The last two cases share sector 4 to show that the tutorial alone makes the
// difference.
TEST_F(CreationTest, SlotCountsAndTowerLevelsFollowSectorTutorialAndDifficulty) {
  // (sector, tutorial, difficulty, slots, times 711 applied)
  const struct { Integer sector; bool tutorial; Integer difficulty; Long slots; int levels; } cases[] = {
      {0, false, 0, 22, 10}, {1, false, 1, 28, 5}, {2, false, 2, 28, 3}, {3, true, 3, 22, 2},
      {4, false, 4, 28, 1}, {4, true, 0, 22, 10},
  };
  for (const auto& c : cases) {
    // Written for every case, false included, because the mode is a global that would otherwise
    // carry over from the tutorial case before it.
    Mission.TutorialState.TutorialMode = ToVBool(c.tutorial);
    CreateStation(D3DVECTOR{}, c.sector, c.difficulty, 0);
    const std::string what = "sector " + std::to_string(c.sector) + " difficulty " + std::to_string(c.difficulty);
    EXPECT_EQ(Station.Hardpoints.Upper(), c.slots) << what;
    EXPECT_EQ(Station.TechLevel, c.levels) << what;
    // Each level adds 200 hull and 1 armour. Difficulty 2 applies 711 three times: 1000 + 3 x 200
    // = 1600 hull and 2 + 3 = 5 armour.
    EXPECT_FLOAT_EQ(Station.MaxHull, 1000 + 200 * c.levels) << what;
    EXPECT_FLOAT_EQ(Station.Hull, Station.MaxHull) << what;
    EXPECT_EQ(Station.Armour, 2 + c.levels) << what;
    const Hardpoint& tower = Station.Hardpoints[1];
    EXPECT_EQ(tower.TechId, 710);
    EXPECT_EQ(tower.Kind, ModuleCommandTower);
    // The search gives the position in the upgrade list, or 0 if the technology is absent. It has
    // to stop the test here, because the next check reads element 1.
    ASSERT_EQ(FindUpgradeLevel(1, 711), 1);
    EXPECT_EQ(tower.UpgradeLevels[1].Level, c.levels);
    // The count stays at its starting 1 even after ten applications.
    EXPECT_EQ(tower.UpgradeCount, 1) << "711 is a system technology";
    // 710 (price 0) then 711 at levels 1 .. n: 300 + L x 150 each.
    EXPECT_EQ(tower.InvestedValue, 300 * c.levels + 150 * c.levels * (c.levels + 1) / 2) << what;
  }
}

// Place yaw says where a slot stands on its ring, mounting yaw which way it faces, and the two may
// differ: slot 11 stands at 80 degrees but faces 90. Radius and height grow with the model's
// scale, the angles do not.
TEST_F(CreationTest, SlotsStandWhereTheLayoutPutsThemScaledByTheModel) {
  // (slot, layout full, place yaw, radius, height, mounting yaw): a few slots of every group.
  const struct { Long slot; bool full; double placeYaw, radius, height, yaw; } cases[] = {
      {1, false, 0, 0, 0.26, 30},         {2, false, 30, 0.18, 0.174, 30},   {7, false, 330, 0.18, 0.174, 330},
      {8, false, 150, 0.55, 0.047, 150},  {10, false, 30, 0.55, 0.047, 30},  {11, false, 80, 0.562, 0.023, 90},
      {16, false, 340, 0.562, 0.023, 330}, {17, false, 142, 0.92, -0.026, 150}, {22, false, 38, 0.92, -0.026, 30},
      {8, true, 150, 0.5, 0.047, 150},    {9, true, 150, 0.624, 0.047, 150}, {13, true, 30, 0.624, 0.047, 30},
      {14, true, 80, 0.562, 0.023, 90},   {19, true, 340, 0.562, 0.023, 330}, {20, true, 138, 0.91, -0.026, 150},
      {21, true, 150, 0.92, -0.026, 150}, {28, true, 42, 0.91, -0.026, 30},
  };
  for (Single scale : {1.0f, 2.0f}) {
    SetModelScale(scale);
    for (bool full : {false, true}) {
      // Sector 1 gives the full layout and sector 0 the compact one; the tutorial mode is off
      // after the reset.
      CreateStation(D3DVECTOR{}, full ? 1 : 0, 4, 0);
      for (const auto& c : cases) {
        if (c.full != full) continue;
        const Hardpoint& h = Station.Hardpoints[c.slot];
        const double a = c.placeYaw * kPi / 180;
        const std::string what = std::string(full ? "full" : "compact") + " slot " + std::to_string(c.slot) +
                                 " scale " + std::to_string(scale);
        // Yaw 0 points along negative z, hence the sine for x and the negated cosine for z.
        // Compact slot 10 at yaw 30 and radius 0.55 lands at x 0.275, z -0.476, and at twice that
        // with scale 2.
        EXPECT_NEAR(h.Position.x, std::sin(a) * c.radius * scale, 1e-4) << what;
        EXPECT_NEAR(h.Position.y, c.height * scale, 1e-5) << what;
        EXPECT_NEAR(h.Position.z, -std::cos(a) * c.radius * scale, 1e-4) << what;
        EXPECT_FLOAT_EQ(h.RestAngles.y, c.yaw) << what;
        EXPECT_FLOAT_EQ(h.RestAngles.x, 0) << what;
        EXPECT_NEAR(h.RestDirection.x, std::sin(c.yaw * kPi / 180), 1e-5) << what;
        EXPECT_NEAR(h.RestDirection.z, -std::cos(c.yaw * kPi / 180), 1e-5) << what;
        // The slot's frame carries a point of the slot's own space to station space.
        const D3DVECTOR origin = VecTransform(D3DVECTOR{}, h.World);
        EXPECT_NEAR(origin.x, h.Position.x, 1e-6) << what;
        // The inverse has to bring the slot's position back to its own origin, otherwise the two
        // matrices have come apart.
        const D3DVECTOR back = VecTransform(origin, h.InverseWorld);
        EXPECT_NEAR(back.z, 0, 1e-5) << what;
      }
    }
  }
}

// The vector is passed by reference and comes back scaled, so a caller that reuses one variable
// must fill it anew before each call.
TEST_F(CreationTest, AddHardpointScalesTheCallersVectorInPlace) {
  SetModelScale(2);
  Station = StationRec{};
  D3DVECTOR at{0.5f, 0.25f, -1};
  AddHardpoint(at, D3DVECTOR{});
  EXPECT_FLOAT_EQ(at.x, 1);
  EXPECT_FLOAT_EQ(at.z, -2);
  AddHardpoint(at, D3DVECTOR{});  // the same variable again: scaled twice
  EXPECT_FLOAT_EQ(at.x, 2);
  // The height went 0.25, 0.5, 1: the second slot received the value already scaled by the first
  // call.
  EXPECT_FLOAT_EQ(Station.Hardpoints[2].Position.y, 1);
  EXPECT_EQ(Station.Hardpoints.Upper(), 2);
}

TEST_F(CreationTest, EveryOtherSlotIsAFreshEmptySlot) {
  CreateStation(D3DVECTOR{}, 1, 2, 0);
  for (Long h = 2; h <= Station.Hardpoints.Upper(); ++h) {
    const Hardpoint& s = Station.Hardpoints[h];
    EXPECT_EQ(s.TechId, 700) << h;
    EXPECT_EQ(s.Kind, ModuleEmpty) << h;
    EXPECT_TRUE(IsTrue(s.Exists)) << h;
    // Skips the unused element 0 before comparing the options.
    EXPECT_EQ(std::vector<Integer>(s.Options.items.begin() + 1, s.Options.items.end()), kModuleBases) << h;
    EXPECT_TRUE(s.UpgradeLevels.Empty()) << h;
    // The count starts at 1, not 0, even though the upgrade list is empty.
    EXPECT_EQ(s.UpgradeCount, 1) << h;
    EXPECT_EQ(s.PowerPriority, 0) << h;
    EXPECT_FLOAT_EQ(s.PowerLevel, 1) << h;
    EXPECT_TRUE(IsTrue(s.Prefs.AutoTarget)) << h;
    EXPECT_FALSE(IsTrue(s.Prefs.PointDefence)) << h;
    for (Integer c = 1; c <= 6; ++c) EXPECT_TRUE(IsTrue(s.Prefs.TargetClass[c])) << h;
    EXPECT_FALSE(IsTrue(s.Prefs.TargetClass[0])) << "element 0 stays unused";
  }
  // The tower disables the module bases: its options are its own upgrades.
  const List<Integer>& tower = Station.Hardpoints[1].Options;
  // Difficulty 2 has applied 711 three times by now and it is still on offer, so an applied system
  // technology does not leave the list.
  EXPECT_EQ(std::vector<Integer>(tower.items.begin() + 1, tower.items.end()), (std::vector<Integer>{711, 712}));
}

TEST_F(CreationTest, OrdnanceStatesStartWithPointDefenceOnTheSecondOnly) {
  CreateStation(D3DVECTOR{}, 1, 2, 0);
  ASSERT_EQ(Station.OrdnanceStates.Upper(), 3);
  for (Long o = 1; o <= 3; ++o) {
    const OrdnanceState& s = Station.OrdnanceStates[o];
    // True for state 2 alone, while automatic targeting is on for all three.
    EXPECT_EQ(IsTrue(s.Prefs.PointDefence), o == 2) << o;
    EXPECT_TRUE(IsTrue(s.Prefs.AutoTarget)) << o;
    EXPECT_EQ(s.Stock, 0);
    EXPECT_EQ(s.Queued, 0);
  }
}

TEST_F(CreationTest, ASecondStationStartsEmptyButKeepsTheTriggerMode) {
  CreateStation(D3DVECTOR{}, 1, 2, 0);
  const Integer modules[] = {720, 730, 740, 750, 760, 770, 780};
  // Puts one base module of each family on slots 2 to 8, so 780 lands on slot 8, where 784 then
  // joins it.
  for (Integer i = 0; i < 7; ++i) ApplyTech(static_cast<Integer>(2 + i), modules[i], false, false);
  ApplyTech(8, 784, false, false);
  for (Integer k = 1; k <= 36; ++k) Station.Shielding.ShieldSector[k] = 1;
  Station.ManualDischarge = kTrue;
  TargetCandidate ship;
  ship.Index = 3;
  ship.Kind = 4;
  Station.Targets.Append(ship);
  // Without a device that asks for energy, the later check for zero would pass without proving
  // anything.
  ASSERT_GT(Station.DeviceEnergyReq, 0);

  CreateStation(MakeVector(1, 2, 3), 1, 2, 90);
  const StationRec& s = Station;
  EXPECT_TRUE(s.Turrets.Empty() && s.Beams.Empty() && s.Launchers.Empty());
  EXPECT_TRUE(s.Power.Reactors.Empty() && s.Shielding.Shields.Empty() && s.Engineering.EngineeringModules.Empty());
  // Starts at 0 so that the unused element is checked as well.
  for (Integer k = 0; k <= 36; ++k) EXPECT_EQ(s.Shielding.ShieldSector[k], 0) << k;
  EXPECT_EQ(s.DeviceEnergyReq, 0);
  EXPECT_EQ(s.ScienceLabHp, 0);
  EXPECT_TRUE(s.Targets.Empty());
  // The one value set above that has to outlive the first station.
  EXPECT_TRUE(IsTrue(s.ManualDischarge));
  // The bottom row of the matrix holds the translation, so this is the z of the position passed
  // in.
  EXPECT_FLOAT_EQ(s.World.m[3][2], 3);
  // These start values are not zero, so a record that was merely zeroed would fail here.
  EXPECT_EQ(s.EmpTargetThreshold, 10);
  EXPECT_FLOAT_EQ(s.TesseractHullThreshold, 0.5f);
  EXPECT_FLOAT_EQ(s.Engineering.SalvageFactor, 1);
  EXPECT_FLOAT_EQ(s.RotationSpeed, 0.001f);
}
