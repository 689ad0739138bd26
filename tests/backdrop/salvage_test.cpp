// Debris and salvage: the drift to a stop, the pull toward the station's hull point, the tractor
// beam's grab and hold, and the collection into money, salvage total, points and rank.
#include <cmath>

#include "core/mainloop.h"
#include "core/mission.h"
#include "effects/effects.h"
#include "tests/backdrop/backdrop_test_support.h"
#include "tests/support/battle_checker.h"
#include "tests/support/scripted_random.h"

namespace {

const D3DVECTOR kStationAt{0, -1.25f, 0};

double Distance(const D3DVECTOR& a, const D3DVECTOR& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

class SalvageTest : public BackdropTest {
 protected:
  void SetUp() override {
    BackdropTest::SetUp();
    // The station stands turned by 90 degrees, so the hull point is not simply below the centre
    // only by chance: (0, -1, 0) of its frame is (0, -2.25, 0) of the world.
    Station.Exists = kTrue;
    Station.Position = kStationAt;
    Station.World = BuildWorldMatrix(1, 1, 1, 0, 90, 0, kStationAt.x, kStationAt.y, kStationAt.z, 0, 0, 0);
    Station.HullFraction = 1;
    Station.Engineering.SalvageFactor = 1;
    Mission.Difficulty = 2;
    Mission.ScoreMultiplier = 1;
    Mission.PointScale = 1;
    FrameMs = 10;
  }

  static D3DVECTOR HullPoint() { return D3DVECTOR{0, -2.25f, 0}; }

  // A piece of wreckage (type 2) of the given size and value at position, not drifting, aimed as
  // the end of its drift aims it.
  Integer AddResting(const D3DVECTOR& position, Single size, Single value, Long type = 2) {
    ScriptedDraws draws;
    AddDebris(position, D3DVECTOR{}, type, value, 1);
    const Integer i = static_cast<Integer>(Scene.Debris.Upper());
    DebrisPiece& p = Scene.Debris[i];
    p.Size = size;
    p.Speed = 0;
    Single length;
    p.Direction = VecNormalize(VecSubtract(position, HullPoint()), length);
    return i;
  }
};

}  // namespace

TEST_F(SalvageTest, ADriftingPieceSlowsAndMovesAlongItsDirection) {
  ScriptedDraws draws;
  AddDebris(D3DVECTOR{0, 0, -40}, D3DVECTOR{2, 0, 0}, 2, 100, 1);  // speed 0.001, direction not unit
  UpdateTerrain();
  const DebrisPiece& p = Scene.Debris[1];
  EXPECT_FLOAT_EQ(p.Speed, static_cast<Single>(0.001 - 2e-7 * 10));
  ExpectVector(p.Position, D3DVECTOR{static_cast<Single>(2 * 0.000998 * 10), 0, -40}, 1e-7);
  EXPECT_EQ(p.Holder, 0);
}

TEST_F(SalvageTest, WhenItsSpeedReachesZeroItStaysAndAimsAtTheHullPoint) {
  const Integer i = AddResting(D3DVECTOR{3, 4, -40}, 0.2f, 100);
  DebrisPiece& p = Scene.Debris[i];
  p.Direction = D3DVECTOR{1, 0, 0};
  p.Speed = static_cast<Single>(2e-7 * 10);  // used up in this frame
  UpdateDebris();
  EXPECT_EQ(p.Speed, 0);
  ExpectVector(p.Position, D3DVECTOR{3, 4, -40}, 0);
  Single length;
  ExpectVector(p.Direction, VecNormalize(VecSubtract(D3DVECTOR{3, 4, -40}, HullPoint()), length), 1e-6);
}

TEST_F(SalvageTest, AnUnheldPieceIsPulledAtItsRateInAStraightLine) {
  struct Case {
    bool lesson;
    double rate;
  } cases[] = {{false, 0.0002}, {true, 0.0005}};
  for (const Case& c : cases) {
    Scene.Debris.Clear();
    Mission.TutorialState.TutorialMode = ToVBool(c.lesson);
    const D3DVECTOR start{0, 0, -30};
    AddResting(start, 0.2f, 100);
    UpdateDebris();
    const DebrisPiece& p = Scene.Debris[1];
    EXPECT_NEAR(Distance(p.Position, start), c.rate * 10, 1e-6) << c.lesson;
    EXPECT_NEAR(Distance(start, HullPoint()) - Distance(p.Position, HullPoint()), c.rate * 10, 1e-5) << c.lesson;
    EXPECT_FLOAT_EQ(p.Speed, static_cast<Single>(-c.rate * 10)) << c.lesson;
    EXPECT_EQ(p.Holder, 0) << c.lesson;
  }
}

TEST_F(SalvageTest, APieceWithinItsSizePlusTwelveAndAHalfOfTheCentreIsGrabbedByAHarmlessBeam) {
  // Two chunks and two wrecks, each exactly touching the grab sphere (13 = 0.5 + 12.5 from the
  // centre along x), and one wreck just beyond it.
  const Long types[] = {0, 1, 2, 3};
  for (Long type : types) AddResting(D3DVECTOR{13, -1.25f, 0}, 0.5f, 100, type);
  AddResting(D3DVECTOR{13.01f, -1.25f, 0}, 0.5f, 100);
  // The resting pieces stand still for this check: their pull starts in the next frame.
  for (Long i = 1; i <= 5; ++i) Scene.Debris[i].Speed = 1e-9f;
  UpdateDebris();
  ASSERT_EQ(ActiveEffects.Upper(), 4);
  for (Integer i = 1; i <= 4; ++i) {
    const DebrisPiece& p = Scene.Debris[i];
    ASSERT_EQ(p.Holder, i) << "piece " << i;
    EXPECT_EQ(p.Speed, 1e-8f);
    const EffectRec& beam = ActiveEffects[p.Holder];
    EXPECT_EQ(beam.Kind, EffectBeam);
    EXPECT_EQ(beam.Gfx, 55);
    EXPECT_EQ(beam.Hue, 210);
    EXPECT_EQ(beam.Saturation, 1.0f);
    EXPECT_EQ(beam.Value, 1.0f);
    EXPECT_EQ(beam.Size, i <= 2 ? 1.0f : 0.5f) << "chunks get a beam of twice their size";
    EXPECT_EQ(beam.Loops, 0);
    EXPECT_EQ(beam.OwnerKind, 1);
    EXPECT_EQ(beam.OwnerIndex, 1);
    ExpectVector(beam.OwnerPoint, D3DVECTOR{0, -1, 0}, 0);
    EXPECT_EQ(beam.TargetKind, 9);
    EXPECT_EQ(beam.TargetIndex, i);
    ExpectVector(beam.TargetPoint, D3DVECTOR{}, 0);
    EXPECT_EQ(beam.Weapon.Type, -1);
    EXPECT_EQ(beam.Weapon.Damage, 0);
    EXPECT_EQ(beam.Weapon.Range, 12.5f);
    EXPECT_EQ(beam.Weapon.HP, -1);
    EXPECT_EQ(beam.Weapon.UpdateTime, -1.0f);
  }
  EXPECT_EQ(Scene.Debris[5].Holder, 0) << "just beyond the grab sphere";
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(SalvageTest, AHeldPieceIsPulledFasterAndItsBeamKeepsRestartingUntilCollected) {
  AddResting(D3DVECTOR{0, -1.25f, -8}, 0.3f, 100);
  UpdateDebris();  // pulled, then grabbed
  const D3DVECTOR start = Scene.Debris[1].Position;
  const Integer beam = Scene.Debris[1].Holder;
  ASSERT_GT(beam, 0);
  UpdateDebris();  // the drift of 1e-8 ends: re-aimed, no move
  ExpectVector(Scene.Debris[1].Position, start, 1e-6);
  UpdateDebris();
  EXPECT_NEAR(Distance(Scene.Debris[1].Position, start), 0.0015 * 10, 1e-6);

  ActiveEffects[beam].Age = 0.79f;
  UpdateDebris();
  EXPECT_EQ(ActiveEffects[beam].Age, 0.79f);
  ActiveEffects[beam].Age = 0.8f;
  UpdateDebris();
  EXPECT_EQ(ActiveEffects[beam].Age, 0);
  EXPECT_EQ(Scene.Debris[1].Holder, beam);
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(SalvageTest, APieceIsCollectedWithinItsSizePlusAQuarterOfTheHullPoint) {
  // Held pieces of size 0.3 that this frame's pull (0.015) brings to 0.54 and 0.56 of the hull
  // point: within 0.3 + 0.25 and just beyond it.
  for (Single dx : {0.555f, 0.575f}) {
    Scene.Debris.Clear();
    ActiveEffects.Clear();
    const Integer i = AddResting(D3DVECTOR{dx, -2.25f, 0}, 0.3f, 100);
    Scene.Debris[i].Holder = static_cast<Integer>(ActiveEffects.Append(EffectRec{}));
    ActiveEffects[1].Kind = EffectBeam;
    ActiveEffects[1].TargetKind = 9;
    ActiveEffects[1].TargetIndex = i;
    UpdateDebris();
    EXPECT_EQ(Scene.Debris.Upper(), dx < 0.56f ? 0 : 1) << dx;
  }
}

TEST_F(SalvageTest, TheAmountIsRoundedHalfEvenAndBecomesMoneySalvagePointsAndRank) {
  struct Case {
    Single hull, value, factor, multiplier;
    double amount;
  } cases[] = {
      {0.5f, 75, 1.0f, 1.0f, 38},        // 37.5 rounds to the even 38
      {0.5f, 73, 1.0f, 1.0f, 36},        // 36.5 rounds to the even 36
      {1.0f, 20000, 2.0f, 1.0f, 40000},  // past the 16-bit range, no wrap
      {0.25f, 100, 1.5f, 2.0f, 38},      // 37.5 again, at Very Hard
  };
  for (const Case& c : cases) {
    Scene.Debris.Clear();
    ActiveEffects.Clear();
    Station.HullFraction = c.hull;
    Station.Engineering.SalvageFactor = c.factor;
    Mission.ScoreMultiplier = c.multiplier;
    Mission.Resources = 1000;
    Mission.TotalSalvage = 50;
    Mission.Points = 1499.7f;  // Normal: rank 1 from 1500 (point scale 1)
    Mission.PlayerRank = 0;
    AddResting(HullPoint(), 0.3f, c.value);
    Scene.Debris[1].Holder = static_cast<Integer>(ActiveEffects.Append(EffectRec{}));
    ActiveEffects[1].Kind = EffectBeam;
    ActiveEffects[1].TargetKind = 9;
    ActiveEffects[1].TargetIndex = 1;
    UpdateDebris();
    EXPECT_EQ(Scene.Debris.Upper(), 0);
    EXPECT_EQ(Mission.Resources, 1000 + c.amount) << c.value;
    EXPECT_EQ(Mission.TotalSalvage, 50 + c.amount) << c.value;
    EXPECT_FLOAT_EQ(Mission.Points, static_cast<Single>(1499.7f + c.amount * c.multiplier * 0.01)) << c.value;
    EXPECT_EQ(Mission.PlayerRank, CalcRank(Mission.Points, 2)) << c.value;
    EXPECT_EQ(Mission.PlayerRank, 1) << c.value;
    EXPECT_EQ(ActiveEffects[1].Active, kFalse) << "the beam lets go";
  }
}

TEST_F(SalvageTest, CollectingAMiddlePieceHandlesThePieceMovedIntoItsSlotInTheSameFrame) {
  AddResting(D3DVECTOR{0, 0, -30}, 0.2f, 10);
  AddResting(HullPoint(), 0.3f, 20);
  Scene.Debris[2].Holder = static_cast<Integer>(ActiveEffects.Append(EffectRec{}));
  ActiveEffects[1].Kind = EffectBeam;
  ActiveEffects[1].TargetKind = 9;
  ActiveEffects[1].TargetIndex = 2;
  {
    ScriptedDraws draws;
    AddDebris(D3DVECTOR{0, 0, -40}, D3DVECTOR{1, 0, 0}, 2, 30, 1);  // drifting at 0.001
  }
  UpdateDebris();
  ASSERT_EQ(Scene.Debris.Upper(), 2);
  EXPECT_EQ(Scene.Debris[2].Value, 30);
  EXPECT_FLOAT_EQ(Scene.Debris[2].Speed, static_cast<Single>(0.001 - 2e-6)) << "handled once";
  EXPECT_NEAR(Scene.Debris[2].Position.x, 0.000998 * 10, 1e-8);
  EXPECT_EQ(Mission.Resources, 20);
  // The last piece collected leaves an empty list.
  Scene.Debris.Clear();
  AddResting(HullPoint(), 0.3f, 20);
  Scene.Debris[1].Holder = 1;
  ActiveEffects[1].TargetKind = 9;
  ActiveEffects[1].TargetIndex = 1;
  ActiveEffects[1].Active = kTrue;
  UpdateDebris();
  EXPECT_EQ(Scene.Debris.Upper(), 0);
}

TEST_F(SalvageTest, ABeamRemovedBeforeArrivalLeavesThePiecePulledAtTheNormalRate) {
  const D3DVECTOR start{0, -1.25f, -10};
  AddResting(start, 0.3f, 100);
  UpdateDebris();  // grabbed
  UpdateDebris();  // drift of 1e-8 ends
  const Integer beam = Scene.Debris[1].Holder;
  ASSERT_GT(beam, 0);
  RemoveEffect(beam);
  EXPECT_EQ(Scene.Debris[1].Holder, 0);
  const D3DVECTOR before = Scene.Debris[1].Position;
  UpdateDebris();
  EXPECT_NEAR(Distance(Scene.Debris[1].Position, before), 0.0002 * 10, 1e-6);
  EXPECT_GT(Scene.Debris[1].Holder, 0) << "still within reach: caught again";
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(SalvageTest, AfterTheStationIsLostPiecesFreezeAndTheirBeamsStay) {
  AddResting(D3DVECTOR{0, -1.25f, -10}, 0.3f, 100);  // held
  AddResting(D3DVECTOR{0, 0, -30}, 0.2f, 100);       // pulled
  AddResting(HullPoint(), 0.3f, 100);                 // held at the hull point
  UpdateDebris();
  UpdateDebris();
  {
    ScriptedDraws draws;
    AddDebris(D3DVECTOR{0, 0, -40}, D3DVECTOR{1, 0, 0}, 2, 30, 1);  // drifting
  }
  ASSERT_EQ(Scene.Debris.Upper(), 3) << "the piece at the hull point was collected";
  ASSERT_GT(Scene.Debris[1].Holder, 0);
  const Integer beam = Scene.Debris[1].Holder;
  ActiveEffects[beam].Age = 0.9f;
  const D3DVECTOR pulled = Scene.Debris[2].Position;
  const Double money = Mission.Resources;

  Station.Exists = kFalse;
  Scene.Debris[1].Position = HullPoint();  // even at the hull point nothing is collected
  UpdateTerrain();
  ExpectVector(Scene.Debris[1].Position, HullPoint(), 0);
  ExpectVector(Scene.Debris[2].Position, pulled, 0);
  EXPECT_EQ(Scene.Debris[1].Holder, beam);
  EXPECT_EQ(ActiveEffects[beam].Age, 0.9f) << "no restart: the beam ends when its cycle does";
  EXPECT_EQ(Mission.Resources, money);
  EXPECT_GT(Scene.Debris[3].Position.x, 0) << "a drifting piece drifts on";
  EXPECT_TRUE(BattleReferencesHold());
}
