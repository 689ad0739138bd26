// Removing debris renames the tractor beams that hold the pieces; adding stops at the 16-bit limit.
#include "effects/effects.h"
#include "tests/backdrop/backdrop_test_support.h"
#include "tests/support/scripted_random.h"

namespace {

class DebrisTest : public BackdropTest {
 protected:
  // Pieces 1 .. n, told apart by their Value (10 x index).
  void AddPieces(int n) {
    for (int i = 1; i <= n; ++i) AddDebris(D3DVECTOR{}, D3DVECTOR{}, 2, static_cast<Single>(10 * i), 1);
  }
  // A tractor beam (kind 3) aimed at piece index, held by it.
  Integer HoldWithBeam(Integer index) {
    EffectRec beam;
    beam.Kind = 3;
    beam.Active = kTrue;
    beam.TargetKind = 9;
    beam.TargetIndex = index;
    beam.TargetPoint = D3DVECTOR{0.5f, 0, 0};
    beam.AimPoint = D3DVECTOR{7, 8, 9};
    const Integer n = static_cast<Integer>(ActiveEffects.Append(beam));
    Scene.Debris[index].Holder = n;
    return n;
  }
};

}  // namespace

TEST_F(DebrisTest, RemovingTheLastPieceOnlyShrinksTheList) {
  AddPieces(3);
  const Integer beam = HoldWithBeam(2);
  RemoveDebris(3);
  ASSERT_EQ(Scene.Debris.Upper(), 2);
  EXPECT_EQ(Scene.Debris[2].Value, 20);
  EXPECT_EQ(ActiveEffects[beam].TargetIndex, 2);
  EXPECT_EQ(ActiveEffects[beam].Active, kTrue);
}

TEST_F(DebrisTest, RemovingAMiddlePieceMovesTheLastInAndItsBeamFollows) {
  AddPieces(4);
  const Integer beam = HoldWithBeam(4);
  RemoveDebris(2);
  ASSERT_EQ(Scene.Debris.Upper(), 3);
  EXPECT_EQ(Scene.Debris[2].Value, 40);
  EXPECT_EQ(Scene.Debris[2].Holder, beam);
  EXPECT_EQ(ActiveEffects[beam].TargetIndex, 2);
  EXPECT_EQ(ActiveEffects[beam].TargetKind, 9);
  EXPECT_EQ(ActiveEffects[beam].Active, kTrue);
}

TEST_F(DebrisTest, RemovingTheOnlyPieceLeavesAnEmptyList) {
  AddPieces(1);
  RemoveDebris(1);
  EXPECT_EQ(Scene.Debris.Upper(), 0);
  // An index outside the list changes nothing.
  AddPieces(2);
  for (Integer index : {0, 3, -1}) RemoveDebris(index);
  EXPECT_EQ(Scene.Debris.Upper(), 2);
}

TEST_F(DebrisTest, RemovingAHeldPieceReleasesItsBeamAtItsLastAimPoint) {
  AddPieces(3);
  const Integer held = HoldWithBeam(1);
  const Integer follows = HoldWithBeam(3);
  ActiveEffects[held].TargetSub = 2;
  RemoveDebris(1);
  const EffectRec& beam = ActiveEffects[held];
  EXPECT_EQ(beam.Active, kFalse);
  EXPECT_EQ(beam.TargetKind, 0);
  EXPECT_EQ(beam.TargetIndex, 0);
  EXPECT_EQ(beam.TargetSub, 0);
  ExpectVector(beam.TargetPoint, D3DVECTOR{7, 8, 9}, 0);
  EXPECT_EQ(ActiveEffects[follows].TargetIndex, 1);
  EXPECT_EQ(Scene.Debris[1].Value, 30);
}

TEST_F(DebrisTest, AddingStopsAt32767Pieces) {
  Scene.Debris.Resize(32766);
  ScriptedDraws draws;
  AddDebris(D3DVECTOR{}, D3DVECTOR{}, 0, 0, 1);
  EXPECT_EQ(Scene.Debris.Upper(), 32767);
  const int drawn = draws.drawn;
  AddDebris(D3DVECTOR{}, D3DVECTOR{}, 0, 0, 1);
  AddDebris(D3DVECTOR{}, D3DVECTOR{}, 3, 50, 1);
  EXPECT_EQ(Scene.Debris.Upper(), 32767);
  EXPECT_EQ(draws.drawn, drawn);  // nothing drawn for a piece that is not added
}
