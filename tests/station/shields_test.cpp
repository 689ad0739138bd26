// The shield generators: hardness by sectors, power states, recharge, collapse and recovery.
#include "core/mainloop.h"
#include "station_test_support.h"

namespace {

// The fixture puts one generator in slot 2 as record 1, with a 20 ms frame. Each of the 36 entries
// in ShieldSector names the generator that covers it, or 0 for none. UpdateShields reads the
// slot's PowerAllocated, then sets charge, strength and the next PowerDemand, so a test calls
// Powered before each frame in which the generator should be fed.
class ShieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    MakeBareStation(4);
    FrameMs = 20;
    ApplyTech(2, 760, false, false);  // EnergyReq 6, capacity 120, regen 4, focus 10, recover 10
  }
  ShieldModule& Generator() { return Station.Shielding.Shields[1]; }
  Hardpoint& Slot() { return Station.Hardpoints[2]; }
  void Cover(Integer first, Integer last, Integer generator) {
    for (Integer k = first; k <= last; ++k) Station.Shielding.ShieldSector[k] = generator;
  }
  // Power granted as asked (what UpdatePower does without a shortage).
  void Powered() { Slot().PowerAllocated = Slot().PowerDemand; }
};

}  // namespace

// Strength is 5 plus the focus of 10 scaled by (36 - sectors) / 35: one sector gets the whole 10,
// all 36 get none, and 18 get 10 x 18 / 35. Zero sectors is a case of its own at 5, as the formula
// would give more than 15.
TEST_F(ShieldTest, HardnessFollowsTheNumberOfSectors) {
  // (sectors covered, Strength)
  const struct { Integer sectors; Single strength; } cases[] = {{1, 15}, {36, 5}, {18, 5 + 10 * 18.0f / 35}, {0, 5}};
  for (const auto& c : cases) {
    // Clears the arc of the case before; with 0 sectors the second call then covers nothing.
    Cover(1, 36, 0);
    Cover(1, c.sectors, 1);
    Generator().Charge = 40;
    Powered();
    UpdateShields(true);
    EXPECT_EQ(Generator().Sectors, c.sectors);
    EXPECT_FLOAT_EQ(Generator().Strength, c.strength) << c.sectors;
  }
  // These two checks rely on the case with no sectors being the last in the table.
  EXPECT_FLOAT_EQ(Generator().Charge, 0) << "no sectors: points held at 0";
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 6) << "and full demand";
}

TEST_F(ShieldTest, APoweredGeneratorRechargesAndAsksAFifthWhenFull) {
  Cover(1, 36, 1);
  Generator().Charge = 10;
  Powered();
  UpdateShields(true);
  // One frame adds 4 x 20 x 0.0005 = 0.04 points.
  EXPECT_FLOAT_EQ(Generator().Charge, 10 + 4 * 20 * 0.0005f);
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 6);
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldTotal, Generator().Charge);
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldMaxTotal, 120);
  Powered();
  Generator().Charge = 119.99f;
  // The bonus does not lift the limit: the charge stops at the capacity of 120, and a full
  // generator then asks for only 6 x 0.2 = 1.2.
  Station.ShieldBonus = 1;
  UpdateShields(true);
  EXPECT_FLOAT_EQ(Generator().Charge, 120);
  EXPECT_FLOAT_EQ(Slot().PowerDemand, 6 * 0.2f);
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldFraction, 1);
}

// A generator without power covers the shortfall from its points, at 5 x 20 x 0.0005 = 0.05 per
// frame, and does not recharge in that frame. If the points cannot cover the demand, it drops to
// strength 0 and loses what was left.
TEST_F(ShieldTest, ShortOfPowerItPaysFromItsOwnPointsWhileTheyLast) {
  Cover(1, 36, 1);
  // (points, stays up, points after)
  const struct { Single charge; bool up; Single after; } cases[] = {{10, true, 10 - 0.05f}, {0.0001f, false, 0}};
  for (const auto& c : cases) {
    Generator().Charge = c.charge;
    // Set anew for each case, because UpdateShields writes its own demand into the slot.
    Slot().PowerDemand = 5;
    Slot().PowerAllocated = 0;
    UpdateShields(true);
    EXPECT_FLOAT_EQ(Slot().PowerLevel, c.up ? 1 : 0) << c.charge;
    EXPECT_FLOAT_EQ(Generator().Strength, c.up ? 5 : 0) << c.charge;
    EXPECT_NEAR(Generator().Charge, c.after, 1e-6) << c.charge;
  }
  // Points that pay this frame's check but run out in the paying: cut for 500 ms.
  Generator().Charge = 0.02f;  // 0.02 x 5000 / 20 = 5 covers the demand; it pays 0.05
  Slot().PowerDemand = 5;
  Slot().PowerAllocated = 0;
  UpdateShields(true);
  EXPECT_FLOAT_EQ(Generator().Charge, 0);
  // The same -1 that UpdatePower gives a slot it cuts, so the generator sits out the same waiting
  // time.
  EXPECT_FLOAT_EQ(Slot().PowerAllocated, -1);
}

TEST_F(ShieldTest, ACollapsedGeneratorRestartsAtItsRestartLevelAfterFourSeconds) {
  Cover(1, 36, 1);
  UpdateShields(false);
  Generator().Charge = -20;
  int frames = 0;
  // A negative charge is the time left until restart. It rises by 0.1 per frame, so -20 takes 200
  // frames, and on reaching 0 it jumps to the restart level. The limit of 1000 ends the loop if it
  // never gets there.
  while (Generator().Charge < 0 && frames < 1000) {
    Powered();
    UpdateShields(true);
    ++frames;
  }
  EXPECT_EQ(frames, 200) << "0.005 per ms from -20: 4000 ms";
  EXPECT_FLOAT_EQ(Generator().Charge, 60) << "Recover 10: half the capacity";
}

TEST_F(ShieldTest, SwitchedOffOrDismantlingGivesNoPointsAndNoCapacityButAnUpgradeKeepsItWorking) {
  Cover(1, 36, 1);
  // The working case comes last on purpose: the fraction checked after the loop is the one it
  // leaves behind.
  const struct { Integer priority, pending; bool works; } cases[] = {{-1, 0, false}, {-3, 0, false}, {1, 700, false}, {1, 761, true}};
  for (const auto& c : cases) {
    Slot().PowerPriority = c.priority;
    Slot().PendingTech = c.pending;
    Generator().Charge = 50;
    Powered();
    UpdateShields(true);
    EXPECT_EQ(Station.Shielding.ShieldTotal > 0, c.works) << c.priority << " " << c.pending;
    EXPECT_EQ(Station.Shielding.ShieldMaxTotal > 0, c.works) << c.priority << " " << c.pending;
    EXPECT_EQ(Slot().PowerDemand > 0, c.works) << c.priority << " " << c.pending;
  }
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldFraction, (50 + 4 * 20 * 0.0005f) / 120);
}

// The lesson sets no arcs, yet each generator counts as covering one sector and so gets the full
// strength of 5 + 10.
TEST_F(ShieldTest, LessonThreeCountsOneSectorWithoutAnArc) {
  Mission.TutorialState.TutorialMode = kTrue;
  Mission.TutorialState.TutorialLesson = 3;
  ApplyTech(3, 760, false, false);
  // Powered feeds only slot 2, so both slots are granted their demand here.
  for (Integer hp : {2, 3}) Station.Hardpoints[hp].PowerAllocated = Station.Hardpoints[hp].PowerDemand;
  UpdateShields(false);
  for (Long s = 1; s <= 2; ++s) {
    EXPECT_EQ(Station.Shielding.Shields[s].Sectors, 1);
    EXPECT_FLOAT_EQ(Station.Shielding.Shields[s].Strength, 15);
  }
}

// Recovery is handled before the slot's power state. The first frame lifts -0.05 past 0 and on to
// 60 although the slot is off; the second finds a charged generator that is switched off and sets
// it to 0.
TEST_F(ShieldTest, ACollapsedShieldRecoversWithoutPowerButIsHeldAtZero) {
  Cover(1, 36, 1);
  Slot().PowerPriority = -1;
  Generator().Charge = -0.05f;
  UpdateShields(true);
  EXPECT_FLOAT_EQ(Generator().Charge, 60) << "recovered to its restart level";
  UpdateShields(true);
  EXPECT_FLOAT_EQ(Generator().Charge, 0) << "then down while switched off";
}
