// The stand-ins other modules call before their owners land: the hits on the station and the
// destruction sequence's stepping.
#include "core/mainloop.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "station_test_support.h"

// The tests put effects and ships into the global lists by hand, call the hit functions and the
// destruction sequence directly, and read the same globals back. No frame loop runs in between, so
// a change comes from the call just before it. ResetAllState runs first because the lists, the
// station's counters and FrameMs would otherwise carry over.
class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
};

TEST_F(StandInTest, TheShieldStopsNothingAndTheHullMarksAndEndsAProjectile) {
  EffectRec shot;
  shot.Kind = 4;
  shot.Active = kTrue;
  ActiveEffects.Append(shot);
  // A copy that differs in Kind alone, so the different Active results below come from the kind.
  EffectRec beam = shot;
  beam.Kind = 3;
  ActiveEffects.Append(beam);
  EXPECT_FALSE(HitStationShield(1));
  for (Integer e : {1, 2}) {
    EXPECT_TRUE(HitStationHull(e));
    EXPECT_EQ(ActiveEffects[e].LastHitKind, 1);
    EXPECT_EQ(ActiveEffects[e].LastHitIndex, 1);
    EXPECT_TRUE(IsTrue(ActiveEffects[e].HullPassed));
  }
  EXPECT_FALSE(IsTrue(ActiveEffects[1].Active)) << "a projectile ends";
  EXPECT_TRUE(IsTrue(ActiveEffects[2].Active)) << "a beam goes on";
  EXPECT_TRUE(HitStationHull(7)) << "an effect outside the list is done with";
  Station.Exists = kTrue;
  StationDestroyed();
  EXPECT_TRUE(IsTrue(Station.Exists)) << "the stand-in never loses the station";
}

TEST_F(StandInTest, TheDestructionSequenceStepsEvery200MsAndStopsAtFifty) {
  FrameMs = 50;
  Station.DeathStep = 1;
  // 0.25 per frame: the phase passes 1 on the fifth frame.
  for (int i = 0; i < 4; ++i) UpdateDestructionSequence(1, 1);
  EXPECT_EQ(Station.DeathStep, 1);
  // Reaching 1 is not enough: 4 x 50 / 200 makes exactly 1 and the step waits for the next call.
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
  // 0.9 + 0.25 passes 1, so a single call is enough. A ship keeps its own step and phase, apart
  // from the station's.
  EnemyShips[1].Phase = 0.9f;
  UpdateDestructionSequence(1, 4);
  EXPECT_EQ(EnemyShips[1].DeathStep, 2);
  UpdateDestructionSequence(2, 4);  // no such ship: nothing
  EXPECT_EQ(Station.DeathStep, 50);
}
