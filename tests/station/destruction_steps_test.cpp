// The destruction sequence's stepping, which the station's loss hands every frame to.
#include "core/mainloop.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "station_test_support.h"

class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
};

TEST_F(StandInTest, TheDestructionSequenceStepsEvery200MsAndStopsAtFifty) {
  FrameMs = 50;
  Station.DeathStep = 1;
  // 0.25 per frame: the phase passes 1 on the fifth frame.
  for (int i = 0; i < 4; ++i) UpdateDestructionSequence(1, 1);
  EXPECT_EQ(Station.DeathStep, 1);
  EXPECT_FLOAT_EQ(Station.DeathPhase, 1.0f);
  UpdateDestructionSequence(1, 1);
  EXPECT_EQ(Station.DeathStep, 2);
  EXPECT_FLOAT_EQ(Station.DeathPhase, 0.25f);
  Station.DeathStep = 50;
  UpdateDestructionSequence(1, 1);
  EXPECT_EQ(Station.DeathStep, 50);
  EXPECT_FLOAT_EQ(Station.DeathPhase, 0.25f);

  EnemyShips.Append(EnemyShip{});
  EnemyShips[1].DeathStep = 1;
  EnemyShips[1].Phase = 0.9f;
  UpdateDestructionSequence(1, 4);
  EXPECT_EQ(EnemyShips[1].DeathStep, 2);
  UpdateDestructionSequence(2, 4);  // no such ship: nothing
  EXPECT_EQ(Station.DeathStep, 50);
}
