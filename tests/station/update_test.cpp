// The station update: build orders on their timers, the loss fade and the per-frame lists.
#include "core/mainloop.h"
#include "hud/hud.h"
#include "station_test_support.h"

namespace {

// The tower stands in slot 1 and slots 2 to 5 are free for orders. At 20 ms a frame, each
// UpdateStation call takes 0.02 s off a running order, and the expected times follow from that.
// Tests write an order or a loss straight into the station, call the update and read the result.
class UpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    MakeBareStation(5);
    FrameMs = 20;
  }
  // Writes the slot's pending fields directly, so nothing is paid for the order. The cost of 123
  // matches no table price, which shows whether it is cleared and that it is not what gets
  // invested.
  void Order(Integer hp, Integer tech, Single seconds) {
    Station.Hardpoints[hp].PendingTech = tech;
    Station.Hardpoints[hp].BuildTimeLeft = seconds;
    Station.Hardpoints[hp].PendingCost = 123;
  }
};

}  // namespace

TEST_F(UpdateTest, AnOrderCountsDownInSecondsAndAppliesItsOwnTechnology) {
  Order(2, 720, 0.05f);
  UpdateStation();
  EXPECT_NEAR(Station.Hardpoints[2].BuildTimeLeft, 0.03, 1e-6) << "FrameMs x 0.001 per frame";
  EXPECT_EQ(Station.Hardpoints[2].Kind, ModuleEmpty);
  // 0.03 becomes 0.01, so the order still waits; the third update uses up the rest.
  UpdateStation();
  EXPECT_EQ(Station.Hardpoints[2].Kind, ModuleEmpty);
  UpdateStation();
  // The order passes the slot's own PendingTech, which the application clears first: the turret
  // must still be built.
  const Hardpoint& s = Station.Hardpoints[2];
  EXPECT_EQ(s.Kind, ModuleTurret);
  EXPECT_EQ(s.TechId, 720);
  EXPECT_EQ(s.PendingTech, 0);
  // The last frame takes more than was left, 0.01 - 0.02, yet the timer ends at 0 and not below.
  EXPECT_FLOAT_EQ(s.BuildTimeLeft, 0);
  EXPECT_FLOAT_EQ(s.PendingCost, 0);
  // The table price of 720, not the order's 123.
  EXPECT_EQ(s.InvestedValue, 200);
  EXPECT_EQ(CommandBarBuilds, 1);
}

TEST_F(UpdateTest, OrdersFinishingInOneFrameApplyInSlotOrder) {
  // Slot 4 is ordered first and has less time left, so applying by order or by remaining time
  // would put it ahead of slot 2.
  Order(4, 730, 0);
  Order(2, 730, 0.01f);
  UpdateStation();
  EXPECT_EQ(Station.Beams.Upper(), 2);
  EXPECT_EQ(Station.Beams[1].Hp, 2) << "slot 2 first";
  EXPECT_EQ(Station.Beams[2].Hp, 4);
  EXPECT_EQ(CommandBarBuilds, 2);
}

TEST_F(UpdateTest, ASalvageOrderDismantlesWithTheRefund) {
  ApplyTech(2, 750, false, false);
  // Emptied after the reactor is built, so the balance at the end is the refund alone: 180 x 0.8 =
  // 144.
  Mission.Resources = 0;
  Order(2, 700, 0.01f);
  Station.Hardpoints[2].PendingCost = 0;
  UpdateStation();
  EXPECT_EQ(Station.Hardpoints[2].Kind, ModuleEmpty);
  EXPECT_DOUBLE_EQ(Mission.Resources, 180 * 0.8);
  EXPECT_TRUE(Station.Power.Reactors.Empty());
}

TEST_F(UpdateTest, ThreatsLastOneUpdateAndPointDefenceRangeIsRebuilt) {
  TargetCandidate threat;
  threat.Index = 3;
  threat.Kind = 10;
  Station.IncomingThreats.Append(threat);
  Station.PointDefenceRange = 12;
  UpdateStation();
  EXPECT_TRUE(Station.IncomingThreats.Empty());
  EXPECT_EQ(Station.IncomingThreats.items.size(), 1u);
  // The range is worked out anew in each update, and this station has no module that could provide
  // one.
  EXPECT_FLOAT_EQ(Station.PointDefenceRange, 0);
}

TEST_F(UpdateTest, ALostStationFadesItsEnergyAndShieldsForTenSteps) {
  Station.Exists = kFalse;
  Station.DeathStep = 1;
  Station.DeathPhase = 0;
  Station.Power.StoredEnergy = 100;
  Station.Power.EnergyMax = 200;
  Station.Shielding.ShieldTotal = 50;
  Station.Shielding.ShieldMaxTotal = 100;
  // With no time left, this order would finish in the next update if the station still stood.
  Order(2, 720, 0);
  UpdateStation();
  // Step 1 takes a tenth, 100 to 90, and step 5 further down takes half, 90 to 45. The fractions
  // are worked out again from the new amounts: 90 / 200 and 45 / 100.
  EXPECT_FLOAT_EQ(Station.Power.StoredEnergy, 90);
  EXPECT_FLOAT_EQ(Station.Power.EnergyFraction, 0.45f);
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldTotal, 45);
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldFraction, 0.45f);
  EXPECT_EQ(Station.Hardpoints[2].Kind, ModuleEmpty) << "no construction after the loss";
  EXPECT_FLOAT_EQ(Station.DeathPhase, 0.1f) << "the destruction sequence ran";

  Station.DeathStep = 10;
  UpdateStation();
  EXPECT_FLOAT_EQ(Station.Power.StoredEnergy, 90);

  // Without shield capacity the shield figures stay as they are.
  Station.DeathStep = 5;
  // The updates above moved the phase on; this puts it back to the start of a step, as in the
  // first case.
  Station.DeathPhase = 0;
  // With a maximum of 0 there is nothing to divide by for the fraction. The energy does not depend
  // on this and still fades.
  Station.Shielding.ShieldMaxTotal = 0;
  Station.Shielding.ShieldTotal = 7;
  Station.Shielding.ShieldFraction = 0.3f;
  UpdateStation();
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldTotal, 7);
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldFraction, 0.3f);
  EXPECT_FLOAT_EQ(Station.Power.StoredEnergy, 45);
}

TEST_F(UpdateTest, AStationNeverBuiltDoesNothing) {
  // A fresh record has a DeathStep of 0, which tells a station never built from a lost one, where
  // the sequence starts at 1.
  Station = StationRec{};
  Station.Power.StoredEnergy = 5;
  UpdateStation();
  EXPECT_EQ(Station.DeathStep, 0);
  EXPECT_FLOAT_EQ(Station.DeathPhase, 0);
  EXPECT_FLOAT_EQ(Station.Power.StoredEnergy, 5);
}
