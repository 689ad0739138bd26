// Engineering: repair, salvage factor, production of ordnance against the money, demand.
#include "core/mainloop.h"
#include "station_test_support.h"

namespace {

// The fixture behind these tests: a bare station with five hardpoints and a 20 ms frame.
// UpdateEngineering judges each module by the PowerAllocated it finds and writes a new
// PowerDemand, so a test that wants a working module calls PowerAll first and repeats it before
// every frame. Records count from 1: the module in slot 2 is EngineeringModules[1], because slot 1
// holds the tower.
class EngineeringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    MakeBareStation(5);
    FrameMs = 20;
  }
  // Grants each slot what it asked for in the last pass, standing in for UpdatePower. A demand
  // that changes during UpdateEngineering is therefore met one frame later.
  void PowerAll() {
    for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h)
      Station.Hardpoints[h].PowerAllocated = Station.Hardpoints[h].PowerDemand;
  }
  EngineeringSystem& E() { return Station.Engineering; }
};

}  // namespace

// Without a module the two factors must be 1, since they multiply prices and refunds, while the
// two rates must be 0 so that nothing is built or repaired.
TEST_F(EngineeringTest, NoModuleGivesTheNeutralFactors) {
  UpdateEngineering(true);
  EXPECT_FLOAT_EQ(E().SalvageFactor, 1);
  EXPECT_FLOAT_EQ(E().ProductionCostFactor, 1);
  EXPECT_FLOAT_EQ(E().ProductionRate, 0);
  EXPECT_FLOAT_EQ(E().RepairRate, 0);
}

// A production of 2 gives 100 steps per frame and a divisor of 5 + (2 - 2) = 5, hence a cost
// factor of 5 / 5 = 1.
TEST_F(EngineeringTest, OnePoweredModuleSetsTheRatesAndFactors) {
  ApplyTech(2, 770, false, false);  // repair 4, production 2, salvage 10, scale 1
  PowerAll();
  UpdateEngineering(false);
  EXPECT_FLOAT_EQ(E().ProductionRate, 100);
  EXPECT_FLOAT_EQ(E().ProductionCostFactor, 1);
  EXPECT_FLOAT_EQ(E().SalvageFactor, 1.5f);
  EXPECT_FLOAT_EQ(E().RepairRate, 4);
  // Unpowered: it counts for nothing.
  Station.Hardpoints[2].PowerAllocated = 0;
  // The demand has to be above zero here: a slot that asks for 1 and gets 0 comes out at
  // PowerLevel 0, which drops the module from the sums.
  Station.Hardpoints[2].PowerDemand = 1;
  UpdateEngineering(false);
  EXPECT_FLOAT_EQ(Station.Hardpoints[2].PowerLevel, 0);
  EXPECT_FLOAT_EQ(E().SalvageFactor, 1);
}

TEST_F(EngineeringTest, ALoneItemOfCostOneHundredTakesFiftySecondsAndCostsOneHundred) {
  ApplyTech(2, 770, false, false);
  TechTables.OrdnanceTechs[1].Cost = 100;
  Station.OrdnanceStates[1].Queued = 1;
  Mission.Resources = 1000;
  int frames = 0;
  // Progress is counted in money and the item is finished at its Cost: 100 steps x 0.0004 = 0.04
  // per frame, and 100 / 0.04 = 2500 frames. The limit of 5000 ends the loop if nothing is ever
  // finished.
  while (Station.OrdnanceStates[1].Stock == 0 && frames < 5000) {
    PowerAll();
    UpdateEngineering(true);
    ++frames;
  }
  // 100 steps per frame of 20 ms, each 0.0004: about 2500 frames (Progress is a Single).
  EXPECT_NEAR(frames * 20.0, 50000, 500);
  // The tolerance of 1 allows for the rounding that builds up when 0.0004 is added about 250000
  // times to a Single.
  EXPECT_NEAR(1000 - Mission.Resources, 100, 1);
  EXPECT_EQ(Station.OrdnanceStates[1].Queued, 0);
  const double left = Mission.Resources;
  PowerAll();
  UpdateEngineering(true);
  EXPECT_DOUBLE_EQ(Mission.Resources, left) << "nothing more is ordered";
}

// The steps of a frame are dealt out one at a time among the types that can still be built, so two
// active types get 50 each, or 50 x 0.0004 = 0.02 of progress. Paused types and types at their Max
// are passed over without using up a step.
TEST_F(EngineeringTest, QueuedTypesShareTheStepsAndAPausedOneTakesNone) {
  ApplyTech(2, 770, false, false);
  Mission.Resources = 1000;
  Station.OrdnanceStates[1].Queued = 1;
  Station.OrdnanceStates[2].Queued = 1;
  Station.OrdnanceStates[3].Queued = 1;
  Station.OrdnanceStates[3].Paused = kTrue;
  PowerAll();
  UpdateEngineering(true);
  // 100 steps alternate between types 1 and 2.
  EXPECT_NEAR(Station.OrdnanceStates[1].Progress, 50 * 20 * 0.00002, 1e-6);
  EXPECT_NEAR(Station.OrdnanceStates[2].Progress, 50 * 20 * 0.00002, 1e-6);
  EXPECT_FLOAT_EQ(Station.OrdnanceStates[3].Progress, 0);
  // A type at its Max is skipped: all steps go to type 2.
  Station.OrdnanceStates[1].Stock = 20;
  // Clearing the earlier 0.02 lets the next check measure one frame alone: 100 x 0.0004 = 0.04.
  Station.OrdnanceStates[2].Progress = 0;
  PowerAll();
  UpdateEngineering(true);
  EXPECT_NEAR(Station.OrdnanceStates[2].Progress, 100 * 20 * 0.00002, 1e-6);
}

// A step is taken in full as long as some money is left. From 0.001 two steps leave 0.0002, the
// third still adds its whole 0.0004 of progress, and the money stops at 0 instead of going to
// -0.0002.
TEST_F(EngineeringTest, ProductionStopsWhenTheMoneyRunsOut) {
  ApplyTech(2, 770, false, false);
  Station.OrdnanceStates[1].Queued = -1;
  Mission.Resources = 0.001;  // 2.5 steps of 0.0004
  PowerAll();
  UpdateEngineering(true);
  EXPECT_DOUBLE_EQ(Mission.Resources, 0);
  EXPECT_NEAR(Station.OrdnanceStates[1].Progress, 3 * 0.0004, 1e-7);
  PowerAll();
  UpdateEngineering(true);
  EXPECT_NEAR(Station.OrdnanceStates[1].Progress, 3 * 0.0004, 1e-7) << "no money, no steps";
}

// Queued has two meanings: a positive number counts down with each finished item, while -1 orders
// without end and stays -1. The large Resources keep money from limiting either run.
TEST_F(EngineeringTest, CountedAndContinuousOrders) {
  ApplyTech(2, 770, false, false);
  TechTables.OrdnanceTechs[1].Cost = 1;
  FrameMs = 50;  // 100 steps of 0.001: ten frames per item
  Mission.Resources = 1e6;
  Station.OrdnanceStates[1].Queued = 3;
  // Three items need about 30 frames. The ten spare frames show that nothing more is built once
  // the count is at 0.
  for (int frame = 0; frame < 40; ++frame) {
    PowerAll();
    UpdateEngineering(true);
  }
  EXPECT_EQ(Station.OrdnanceStates[1].Stock, 3);
  EXPECT_EQ(Station.OrdnanceStates[1].Queued, 0);
  // Continuous production fills to Max and resumes when stock is used.
  Station.OrdnanceStates[1].Queued = -1;
  // Going from 3 to the Max of 20 takes 17 items, about 170 frames; the rest of the 300 show that
  // the stock is held there.
  for (int frame = 0; frame < 300; ++frame) {
    PowerAll();
    UpdateEngineering(true);
  }
  EXPECT_EQ(Station.OrdnanceStates[1].Stock, 20);
  Station.OrdnanceStates[1].Stock = 15;
  // Five items need about 50 frames, so 200 is ample for production to pick up again by itself.
  for (int frame = 0; frame < 200; ++frame) {
    PowerAll();
    UpdateEngineering(true);
  }
  EXPECT_EQ(Station.OrdnanceStates[1].Stock, 20);
  EXPECT_EQ(Station.OrdnanceStates[1].Queued, -1);
}

TEST_F(EngineeringTest, RepairRestoresHalfAPointPerSecondPerRateUpToTheMaximum) {
  ApplyTech(2, 770, false, false);
  EngineeringModule& m = Station.Engineering.EngineeringModules[1];
  // Overrides the 4 that the technology gave, so that a rate of 2 x 0.5 makes a round one point
  // per second: 20 frames of 50 ms take the hull from 900 to 901.
  m.Repair = 2;
  Station.MaxHull = 1000;
  Station.Hull = 900;
  FrameMs = 50;
  for (int frame = 0; frame < 20; ++frame) {
    PowerAll();
    UpdateEngineering(true);
  }
  EXPECT_NEAR(Station.Hull, 901, 1e-3) << "RepairRate 2: one point per second";
  EXPECT_NEAR(Station.HullFraction, 0.901, 1e-6);
  // One frame would add 0.05 and reach 1000.04, so the result shows the limit at MaxHull.
  Station.Hull = 999.99f;
  PowerAll();
  UpdateEngineering(true);
  EXPECT_FLOAT_EQ(Station.Hull, 1000);
}

TEST_F(EngineeringTest, DemandFollowsWhatTheModuleIsDoing) {
  ApplyTech(2, 770, false, false);  // EnergyReq 3
  Station.MaxHull = 1000;
  // A full hull leaves no repair work, and with nothing queued the module asks for a fifth of its
  // EnergyReq: 3 x 0.2 = 0.6.
  Station.Hull = 1000;
  UpdateEngineering(false);
  EXPECT_FLOAT_EQ(Station.Hardpoints[2].PowerDemand, 3 * 0.2f) << "idle";
  // The three jobs together raise the demand to the whole EnergyReq of 3 and not beyond it.
  Station.Hull = 10;
  Station.Engineering.EngineeringModules[1].Comet = 1;
  Station.OrdnanceStates[2].Queued = 1;
  UpdateEngineering(false);
  EXPECT_FLOAT_EQ(Station.Hardpoints[2].PowerDemand, 3) << "repairing, mining and producing";
  // A pending 700 dismantles the slot, so it asks for nothing even though all three jobs are still
  // waiting.
  Station.Hardpoints[2].PendingTech = 700;
  UpdateEngineering(false);
  EXPECT_FLOAT_EQ(Station.Hardpoints[2].PowerDemand, 0);
}

// The cost factor is 5 over the divisor. Were the divisor of -1 used as it is, the factor would be
// -5 and each step would add to Mission.Resources instead of taking from it.
TEST_F(EngineeringTest, WeakProductionNeverMakesProductionPayThePlayer) {
  // Modules of production 0 bring the divisor to 5 + 3 x (0 - 2) = -1: taken as 1.
  TechTables.EngineeringTechs[0].AddProduction = 0;
  for (Integer hp : {2, 3, 4}) ApplyTech(hp, 770, false, false);
  PowerAll();
  UpdateEngineering(false);
  EXPECT_FLOAT_EQ(E().ProductionCostFactor, 5);
  TechTables.EngineeringTechs[0].AddProduction = 1;
  ApplyTech(5, 770, false, false);
  // A production of 2 adds nothing to the divisor, so it stays at -1 with a fourth module in
  // place, and the queued item gives the frame something to charge for.
  Station.Engineering.EngineeringModules[4].Production = 2;  // 5 - 6 + 0 = -1 still
  Station.OrdnanceStates[1].Queued = 1;
  Mission.Resources = 10;
  PowerAll();
  UpdateEngineering(true);
  EXPECT_LE(Mission.Resources, 10);
}
