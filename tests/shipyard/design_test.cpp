// The design model: NewDesign's defaults by class and by race and class, the hull's model slot,
// and the rise positions.
#include <cmath>

#include "core/settings.h"
#include "engine/models.h"
#include "shipyard/shipyard.h"
#include "tests/shipyard/shipyard_fixture.h"

namespace {
using DesignTest = ShipyardTest;

// The rows below fill these fields by position, so the order here must match theirs. Each amount
// is followed by its Lvl value, and the Lvl values are Singles because many are fractions such as
// 1 / 7.f.
struct PairDefaults {
  Integer race, shipClass;
  Integer hull;
  Single hullLvl;
  Integer armour;
  Single armrLvl;
  Integer shield;
  Single shldLvl;
  Integer shldStr;
  Single shldStrLvl;
};

// The designer's table; the Velari and Arcalian hulls and shields are the Terran ones scaled and
// rounded half to even (7.5 -> 8, 2.5 -> 2, 52.5 -> 52, 187.5 -> 188).
const PairDefaults kPairs[] = {
    {1, 1, 5, 1, 0, 1 / 10.f, 5, 1 / 2.f, 0, 1 / 10.f},      {1, 2, 25, 2, 2, 1 / 7.f, 10, 1, 2, 1 / 7.f},
    {1, 3, 65, 3, 3, 1 / 5.f, 35, 2, 3, 1 / 5.f},            {1, 4, 100, 5, 5, 1 / 3.f, 50, 3, 5, 1 / 3.f},
    {1, 5, 150, 6, 6, 1 / 2.f, 100, 5, 6, 1 / 2.f},          {1, 6, 250, 8, 8, 1, 150, 6, 8, 1},
    {2, 1, 8, 2, 0, 1 / 7.f, 2, 1 / 3.f, 0, 1 / 15.f},       {2, 2, 38, 3, 3, 1 / 5.f, 5, 1 / 2.f, 0, 1 / 10.f},
    {2, 3, 98, 5, 5, 1 / 3.f, 18, 1, 0, 1 / 7.f},            {2, 4, 150, 6, 8, 1 / 2.f, 25, 2, 2, 1 / 5.f},
    {2, 5, 225, 8, 10, 1, 50, 3, 3, 1 / 3.f},                {2, 6, 375, 10, 15, 2, 75, 5, 5, 1 / 2.f},
    {3, 1, 2, 1, 0, 1 / 15.f, 8, 1, 1, 1 / 7.f},             {3, 2, 14, 2, 1, 1 / 10.f, 15, 2, 3, 1 / 5.f},
    {3, 3, 39, 3, 2, 1 / 7.f, 52, 3, 5, 1 / 3.f},            {3, 4, 65, 4, 3, 1 / 5.f, 75, 5, 8, 1 / 2.f},
    {3, 5, 105, 5, 5, 1 / 3.f, 150, 6, 10, 1},               {3, 6, 188, 6, 6, 1 / 2.f, 225, 8, 15, 2},
};

// There is no class column: the row's place is the key, and class n is read from row n - 1. Moving
// a row gives its values to another class.
struct ClassDefaults {
  Integer wave, aiMode;
  Single value, valueLvl, speed, rotSpeed;
};
const ClassDefaults kClasses[6] = {
    {1, 2, 100, 20, 0.005f, 0.35f},     {5, 3, 200, 36, 0.003f, 0.2f},      {10, 4, 500, 75, 0.001f, 0.1f},
    {20, 5, 1000, 120, 0.0008f, 0.05f}, {30, 4, 2500, 225, 0.0005f, 0.02f}, {40, 5, 5000, 300, 0.0005f, 0.02f},
};

// The first model row of a race. Any race but 1 and 2 gets the Arcalian start, which is right only
// because the table holds races 1 to 3.
Integer ShipStart(Integer race) { return race == 1 ? GeomTerranFighter : race == 2 ? GeomVelariFighter : GeomArcalianFighter; }
}  // namespace

// All 18 pairs run through the same global CurrentDesign without a reset in between, so a field
// that NewDesign failed to set would still hold the previous pair's value. The fractions are
// compared exactly, which works only while both sides are computed as the same Single.
TEST_F(DesignTest, EveryRaceAndClassPairTakesBothDefaultTables) {
  for (const PairDefaults& p : kPairs) {
    SCOPED_TRACE(testing::Message() << "race " << p.race << " class " << p.shipClass);
    NewDesign("X", p.race, p.shipClass);
    const EnemyDesign& d = CurrentDesign;
    const ClassDefaults& c = kClasses[p.shipClass - 1];
    // A race's six hulls stand in class order from its start: race 2, class 4 gives
    // GeomVelariFighter + 3.
    EXPECT_EQ(d.Model, ShipStart(p.race) + p.shipClass - 1);
    EXPECT_EQ(d.Wave, c.wave);
    EXPECT_EQ(d.AIMode, c.aiMode);
    EXPECT_EQ(d.Value, c.value);
    EXPECT_EQ(d.ValueLvl, c.valueLvl);
    EXPECT_EQ(d.Speed, c.speed);
    EXPECT_EQ(d.RotSpeed, c.rotSpeed);
    EXPECT_EQ(d.Hull, p.hull);
    EXPECT_EQ(d.HullLvl, p.hullLvl);
    EXPECT_EQ(d.Armour, p.armour);
    EXPECT_EQ(d.ArmrLvl, p.armrLvl);
    EXPECT_EQ(d.Shield, p.shield);
    EXPECT_EQ(d.ShldLvl, p.shldLvl);
    EXPECT_EQ(d.ShldStr, p.shldStr);
    EXPECT_EQ(d.ShldStrLvl, p.shldStrLvl);
  }
}

// One pair written out in plain numbers, so that an error in the tables above cannot hide here.
// The turrets and the hangar squadron are added first because the zero counts at the end would
// prove nothing on a design that was already empty.
TEST_F(DesignTest, AVelariCruiserInFull) {
  CurrentDesign.Turrets.Append();
  CurrentDesign.Turrets.Append();
  CurrentDesign.Hangar.Append();
  NewDesign("Warden", 2, 4);
  const EnemyDesign& d = CurrentDesign;
  EXPECT_EQ(d.Name, "Warden");
  EXPECT_EQ(d.Race, 2);
  EXPECT_EQ(d.Class, 4);
  EXPECT_EQ(d.Hull, 150);
  EXPECT_EQ(d.HullLvl, 6);
  EXPECT_EQ(d.Armour, 8);
  EXPECT_EQ(d.ArmrLvl, 0.5f);
  EXPECT_EQ(d.Shield, 25);
  EXPECT_EQ(d.ShldLvl, 2);
  EXPECT_EQ(d.ShldStr, 2);
  EXPECT_EQ(d.ShldStrLvl, 0.2f);
  EXPECT_EQ(d.Value, 1000);
  EXPECT_EQ(d.ValueLvl, 120);
  EXPECT_EQ(d.Wave, 20);
  EXPECT_EQ(d.AIMode, 5);  // Broadside
  EXPECT_EQ(d.Speed, 0.0008f);
  EXPECT_EQ(d.RotSpeed, 0.05f);
  EXPECT_EQ(d.Model, GeomVelariFighter + 3);
  EXPECT_EQ(d.Turrets.Upper(), 0);
  EXPECT_EQ(d.Hangar.Upper(), 0);
}

// Race 4 has no model or race row. The three fields are set by hand after a valid design, so
// finding them unchanged shows that nothing was written. The first design is class 1 (wave 1,
// value 100), so the class 3 values 10, 500 and 4 can only come from the second call.
TEST_F(DesignTest, ARaceOutsideTheTablesKeepsModelAndRaceFieldsButTakesTheClassDefaults) {
  NewDesign("Old", 1, 1);
  CurrentDesign.Model = 77;
  CurrentDesign.Hull = 1234;
  CurrentDesign.ArmrLvl = 9;
  NewDesign("Odd", 4, 3);
  EXPECT_EQ(CurrentDesign.Race, 4);
  EXPECT_EQ(CurrentDesign.Class, 3);
  EXPECT_EQ(CurrentDesign.Model, 77);
  EXPECT_EQ(CurrentDesign.Hull, 1234);
  EXPECT_EQ(CurrentDesign.ArmrLvl, 9);
  EXPECT_EQ(CurrentDesign.Wave, 10);
  EXPECT_EQ(CurrentDesign.Value, 500);
  EXPECT_EQ(CurrentDesign.AIMode, 4);
}

TEST_F(DesignTest, ARowOutsideTheAssetTableOrAModelSlotOutsideTheModelsIsNoHull) {
  // The differing ScaleZ values tell which slot was used: 3 means the fallback slot 0, and 2 means
  // slot 7.
  Models.Resize(10);
  Models[0].ScaleZ = 3;
  Models[7].ScaleZ = 2;
  CurrentDesign.Model = 0;
  EXPECT_EQ(DesignModelSlot(), 0);
  EXPECT_EQ(DesignModelScale(), 3);  // model slot 0
  // The first row past the end of the table, the nearest value that must be refused.
  CurrentDesign.Model = static_cast<Integer>(Geometry.Upper() + 1);
  EXPECT_EQ(DesignModelSlot(), 0);
  CurrentDesign.Model = -3;
  EXPECT_EQ(DesignModelSlot(), 0);
  CurrentDesign.Model = GeomTerranFighter;
  Geometry[GeomTerranFighter].Model1 = 7;
  EXPECT_EQ(DesignModelSlot(), 7);
  EXPECT_EQ(DesignModelScale(), 2);
  Geometry[GeomTerranFighter].Model1 = 11;  // beyond the loaded models
  EXPECT_EQ(DesignModelSlot(), 0);
  EXPECT_EQ(DesignModelScale(), 3);
}

// Positions from 1 up are the rise itself, and those below stand for 1 / (2 - p): -1 is 1/3 and
// -13 is 1/15. Such fractions are mostly inexact as Singles, so the way back must land on a whole
// position for the exact comparison to hold.
TEST(RisePosition, EveryPositionComesBackThroughItsStoredRise) {
  for (int p = -14; p <= 15; ++p) {
    const Single stored = RisePositionToRise(static_cast<Single>(p));  // stored as a Single
    EXPECT_EQ(RiseToRisePosition(stored), static_cast<Single>(p)) << p;
  }
  // The same rule read backwards: 2 - 3 = -1 and 2 - 10 = -8.
  EXPECT_EQ(RiseToRisePosition(1 / 3.f), -1);
  EXPECT_EQ(RiseToRisePosition(1 / 10.f), -8);
}

TEST(RisePosition, DecodingAndTheEdges) {
  EXPECT_EQ(RisePositionToRise(-14), 0);
  EXPECT_EQ(RisePositionToRise(-1), 1 / 3.f);
  EXPECT_EQ(RisePositionToRise(0), 0.5f);
  EXPECT_EQ(RisePositionToRise(3), 3);
  // Zero has no reciprocal, so it needs a case of its own, at the slider's lowest position.
  EXPECT_EQ(RiseToRisePosition(0), -14);
  EXPECT_EQ(RiseToRisePosition(0.0625f), -14);  // 1/16 shows at no rise
  // No position decodes to 0.75, which lies between position 0 (0.5) and position 1 (1). It still
  // has to give a whole position.
  EXPECT_EQ(RiseToRisePosition(0.75f), 1);
  // 0.25 is 1/4, and 2 - 4 = -2.
  EXPECT_EQ(RiseToRisePosition(0.25f), -2);
  EXPECT_GT(RiseToRisePosition(20), 15);  // beyond the slider's end
  EXPECT_EQ(RiseToRisePosition(20), 20);
}
