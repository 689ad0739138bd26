// The power budget: available power, grants by priority, the 500 ms cut-off, reactors and cells.
#include "core/mainloop.h"
#include "station_test_support.h"

namespace {

// The fixture is a tower that gives 10 power and holds 100 energy, with a 20 ms frame. UpdatePower
// works out output and capacity from the technology tables on every call, so changing the tables
// after the station is built still takes effect. Consumers are set straight on the slots, without
// modules, so that only the grants are tested.
class PowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    MakeBareStation(6);
    TechTables.StationTechs[0].AddPower = 10;  // the tower's generation
    TechTables.StationTechs[0].AddCells = 100;
    FrameMs = 20;
  }
  void Consumer(Integer hp, Integer priority, Single demand) {
    Station.Hardpoints[hp].PowerPriority = priority;
    Station.Hardpoints[hp].PowerDemand = demand;
  }
};

}  // namespace

// One unit of power costs 0.0002 energy per millisecond. The 5000 in the sum below is the inverse
// of that, turning stored energy into the power it can sustain for one frame.
TEST_F(PowerTest, StoredEnergyCoversAShortfallAndDrains) {
  Station.Power.StoredEnergy = 1;
  Consumer(2, 1, 7);
  Consumer(3, 2, 5);
  UpdatePower(true);
  // 1 x 5000 / 20 + 10 = 260 available: all 12 served, net -2 drains 2 x 20 x 0.0002.
  EXPECT_FLOAT_EQ(Station.Power.PowerOutput, 10);
  EXPECT_FLOAT_EQ(Station.Power.PowerDemand, 12);
  EXPECT_FLOAT_EQ(Station.Power.PowerSupplied, 12);
  EXPECT_FLOAT_EQ(Station.Hardpoints[2].PowerAllocated, 7);
  EXPECT_FLOAT_EQ(Station.Hardpoints[3].PowerAllocated, 5);
  EXPECT_NEAR(Station.Power.StoredEnergy, 1 - 0.008, 1e-6);
  EXPECT_NEAR(Station.Power.EnergyFraction, 0.00992, 1e-7);
}

// The 10 available are handed out in order of priority. Slot 2 takes 6 and leaves 4; slot 3 wants
// 6 and is cut; slot 4 takes 3 and leaves 1; slot 5 wants 2 and is cut. A cut does not end the
// round, so a smaller demand further down is still served.
TEST_F(PowerTest, AShortageServesByPriorityAndCutsWhatItCannotCover) {
  Consumer(2, 1, 6);
  Consumer(3, 1, 6);
  Consumer(4, 2, 3);
  Consumer(5, 3, 2);
  UpdatePower(true);
  EXPECT_FLOAT_EQ(Station.Hardpoints[2].PowerAllocated, 6);
  EXPECT_FLOAT_EQ(Station.Hardpoints[3].PowerAllocated, -1);
  EXPECT_FLOAT_EQ(Station.Hardpoints[4].PowerAllocated, 3);
  EXPECT_FLOAT_EQ(Station.Hardpoints[5].PowerAllocated, -1);
  EXPECT_FLOAT_EQ(Station.Power.PowerSupplied, 9);
  // Only the 1 unit that nobody received is stored; the demand of the cut slots does not drain the
  // cells.
  EXPECT_NEAR(Station.Power.StoredEnergy, 1 * 20 * 0.0002, 1e-7);

  // A cut slot asks for nothing for 500 ms: the others are then served without a shortage.
  for (int frame = 1; frame <= 24; ++frame) {
    // Emptying the cells each frame keeps the surplus from building up. Even one frame's 0.004
    // would add 0.004 x 5000 / 20 = 1 to the power available.
    Station.Power.StoredEnergy = 0;
    UpdatePower(true);
    EXPECT_LT(Station.Hardpoints[3].PowerAllocated, 0) << frame;
    EXPECT_FLOAT_EQ(Station.Power.PowerDemand, 9) << frame;
    EXPECT_FLOAT_EQ(Station.Hardpoints[2].PowerAllocated, 6) << frame;
  }
  Station.Power.StoredEnergy = 0;
  UpdatePower(true);  // 25 x 20 ms: back at 0
  // The demand is summed while the cut is still running out, so this frame still counts 6 + 3 = 9.
  // The next one has all four again: 6 + 6 + 3 + 2 = 17.
  EXPECT_FLOAT_EQ(Station.Power.PowerDemand, 9);
  Station.Power.StoredEnergy = 0;
  UpdatePower(true);
  EXPECT_FLOAT_EQ(Station.Power.PowerDemand, 17) << "judged again";
}

// Any negative priority means switched off, so the two demands of 50 are left out of the sum.
// Without the flag the grants are still worked out, but the surplus of 6 is not stored.
TEST_F(PowerTest, SwitchedOffSlotsAskForNothing) {
  Consumer(2, -1, 50);
  Consumer(3, -2, 50);
  Consumer(4, 1, 4);
  UpdatePower(false);
  EXPECT_FLOAT_EQ(Station.Power.PowerDemand, 4);
  EXPECT_FLOAT_EQ(Station.Power.StoredEnergy, 0) << "no charge without the flag";
}

TEST_F(PowerTest, ReactorsCountUnlessSwitchedOffOrBeingDismantled) {
  ApplyTech(2, 750, false, false);  // output 15 x scale 1, cells 50
  ApplyTech(3, 750, false, false);
  UpdatePower(false);
  // The tower's 10 plus 15 for each reactor, and cells of 100 + 50 + 50.
  EXPECT_FLOAT_EQ(Station.Power.PowerOutput, 40);
  EXPECT_FLOAT_EQ(Station.Power.EnergyMax, 200);
  Station.Hardpoints[2].PowerPriority = -1;
  Station.Hardpoints[3].PendingTech = 700;
  UpdatePower(false);
  // Slot 2 is switched off and slot 3 is being dismantled, so both lose their output and their
  // cells, and the tower's own remain.
  EXPECT_FLOAT_EQ(Station.Power.PowerOutput, 10);
  EXPECT_FLOAT_EQ(Station.Power.EnergyMax, 100);
  Station.Hardpoints[3].PendingTech = 751;  // an upgrade under way keeps it running
  UpdatePower(false);
  // Slot 3 is back with its 15 while slot 2 is still off: 10 + 15.
  EXPECT_FLOAT_EQ(Station.Power.PowerOutput, 25);
}

// A breeder's extra output depends on the stored energy, so all output is summed before the cells
// are charged. Charging after each reactor would give the second one more than the first.
TEST_F(PowerTest, BreedersReadTheSameStartingEnergyAndScienceScalesOutput) {
  ApplyTech(2, 750, false, false);
  ApplyTech(2, 753, false, false);
  ApplyTech(3, 750, false, false);
  ApplyTech(3, 753, false, false);
  Station.Power.StoredEnergy = 100;
  Station.EnergyScale = 0.5f;
  UpdatePower(true);
  // Tower 1.5 x 10; each reactor (0.5 + 1) x 15 + 100 x 2 x 0.01.
  EXPECT_FLOAT_EQ(Station.Power.PowerOutput, 15 + 2 * (22.5f + 2));
  // With no consumers all 64 go into the cells. The reactors' own cells lift the capacity above
  // 100, so the gain is not cut off.
  EXPECT_NEAR(Station.Power.StoredEnergy, 100 + 64 * 20 * 0.0002, 1e-4);
}

TEST_F(PowerTest, TheCellsStayWithinTheirCapacity) {
  // A frame would add 10 x 20 x 0.0002 = 0.04 and pass the capacity of 100.
  Station.Power.StoredEnergy = 99.999f;
  UpdatePower(true);
  EXPECT_FLOAT_EQ(Station.Power.StoredEnergy, 100);
  EXPECT_FLOAT_EQ(Station.Power.EnergyFraction, 1);
  // The cells pay at most what they hold in a frame: 0.001 x 5000 / 20 = 0.25.
  TechTables.StationTechs[0].AddPower = 0;
  Consumer(2, 1, 0.25f);
  Station.Power.StoredEnergy = 0.001f;
  UpdatePower(true);
  EXPECT_FLOAT_EQ(Station.Hardpoints[2].PowerAllocated, 0.25f);
  // Paying 0.25 x 20 x 0.0002 takes out exactly what was stored, so rounding could leave a tiny
  // negative rest; the store must not go below 0.
  EXPECT_GE(Station.Power.StoredEnergy, 0);
  EXPECT_NEAR(Station.Power.StoredEnergy, 0, 1e-9);
}

// With no capacity the stored 5 is dropped, and the fraction is set to 0 instead of dividing by an
// EnergyMax of zero.
TEST_F(PowerTest, ATowerWithoutCellsGivesAZeroFraction) {
  TechTables.StationTechs[0].AddCells = 0;
  Station.Power.StoredEnergy = 5;
  UpdatePower(true);
  EXPECT_FLOAT_EQ(Station.Power.EnergyMax, 0);
  EXPECT_FLOAT_EQ(Station.Power.StoredEnergy, 0);
  EXPECT_FLOAT_EQ(Station.Power.EnergyFraction, 0);
}
