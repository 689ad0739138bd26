// Shield bubbles: the glow's decay and clamp, the shimmer's four looks, the EMP flicker, the plain
// and detailed meshes, the pass's states and emissive colour, and what stands still while halted.
#include "tests/battle_draw/battle_draw_support.h"

namespace {

// Fixture with the shield looks, a ship row and the station in place, so a test only has to add
// ships and call DrawShieldHits. The two meshes of a look differ in vertex count, so a recorded
// draw's count tells which mesh was chosen and its texture tells which look.
class BubbleTest : public BattleDrawTest {
 protected:
  Integer shipRow = 0;
  D3DMATERIAL7 lookMaterial = MakeMaterial(0.5f, 0.1f, 0.2f, 0.3f, 0.6f, 0.4f, 0.5f, 0.6f, 0.7f, 0, 0, 0, 1, 1, 1, 1, 5);

  void SetUp() override {
    BattleDrawTest::SetUp();
    // Four looks: a plain mesh (3 vertices) and a detailed one (6), textures 20 .. 23.
    for (Integer look = 0; look < 4; ++look) {
      const Integer plain = AddModel(1, lookMaterial);
      const Integer detailed = AddModel(1, lookMaterial);
      Models[detailed].Objects[1].Vertices.resize(6);
      const Integer row = AddRow(plain, detailed, static_cast<Integer>(20 + look), 0);
      // Only the first look's row is stored. The others are reached as offsets from it, so the
      // four rows must be added in sequence with nothing between them.
      if (look == 0) GeomEffectsShield = row;
    }
    const Integer shipModel = AddModel();
    // A bubble's scale is these extents over 36: 36, 18, 72 gives 1, 0.5, 2 here, and the
    // station's 72, 36, 72 gives 2, 1, 2.
    Models[shipModel].ShieldExtents = D3DVECTOR{36, 18, 72};
    shipRow = AddRow(shipModel, 0, 0, 0);
    const Integer stationModel = AddModel();
    Models[stationModel].ShieldExtents = D3DVECTOR{72, 36, 72};
    GeomStationModel = AddRow(stationModel, 0, 0, 0);
    Station.World = IdentityMatrix();
  }

  // Returns the ship's index in EnemyShips, which counts from 1: the first ship added is
  // EnemyShips[1].
  Integer AddShip(Integer shipClass, Single glow, Single empTimer = 0) {
    EnemyShip s;
    s.Info.Model = shipRow;
    s.Info.Class = shipClass;
    s.Info.EmpTimer = empTimer;
    s.ShieldGlow = glow;
    s.World = TranslationMatrix(0, 0, 5);
    return static_cast<Integer>(EnemyShips.Append(s));
  }
};

}  // namespace

TEST_F(BubbleTest, AHitShieldGlowsInItsLookWithAFlickeringPaleBlueEmission) {
  AddShip(3, 1.3f);
  ScriptedDraws draws{0.2f, 0.5f};  // the chance, then e = 0.925
  Draw3DLog rec;
  DrawShieldHits();
  EXPECT_FLOAT_EQ(EnemyShips[1].ShieldGlow, 1);  // 1.3 less 0.008 is clamped and stored
  const auto drawn = rec.Draws();
  ASSERT_EQ(drawn.size(), 1u);
  const Draw3DCall& d = *drawn[0];
  EXPECT_EQ(d.texture, 20);
  EXPECT_EQ(d.count, 6);  // class 3 at detail 3: the detailed mesh
  const DeviceState& s = d.state;
  EXPECT_EQ(s.SrcBlend, 3);
  EXPECT_EQ(s.DestBlend, 2);
  EXPECT_TRUE(s.AlphaBlend);
  EXPECT_FALSE(s.ColorKey);
  EXPECT_TRUE(s.Lighting);
  // With the lights off and the ambient at 0, the emissive colour alone lights the bubble, so glow
  // and flicker only have to change that one colour.
  for (int light = 1; light <= kDeviceLights; ++light) EXPECT_FALSE(s.LightOn[light]);
  EXPECT_EQ(s.Ambient, 0u);
  EXPECT_EQ(s.ZWrite, 0);
  EXPECT_EQ(s.ZEnable, 1);
  EXPECT_EQ(s.CullMode, 3);
  EXPECT_TRUE(SameMatrix(s.View, LastViewMatrix));
  // The scale comes first, in the mesh's own space, and then the ship's matrix. The other way
  // round would also stretch the ship's position, moving it from z 5 to z 10.
  EXPECT_TRUE(SameMatrix(s.World, MatrixMultiply(ScaleMatrix(1, 0.5f, 2), EnemyShips[1].World)));
  const double e = 0.925;
  EXPECT_NEAR(s.Material.emissive.r, 0.4 * e, 1e-6);
  EXPECT_NEAR(s.Material.emissive.g, 0.6 * e, 1e-6);
  EXPECT_NEAR(s.Material.emissive.b, 0.8 * e, 1e-6);
  EXPECT_FLOAT_EQ(s.Material.emissive.a, lookMaterial.emissive.a);
  EXPECT_FLOAT_EQ(s.Material.diffuse.r, lookMaterial.diffuse.r);
  EXPECT_EQ(draws.drawn, 2);
}

TEST_F(BubbleTest, AShieldWithoutGlowCostsNoNumberAndNoDraw) {
  AddShip(3, 0);
  AddShip(3, 0.005f);  // gone after this frame's 0.008
  ScriptedDraws draws;
  Draw3DLog rec;
  DrawShieldHits();
  EXPECT_TRUE(rec.Draws().empty());
  EXPECT_EQ(draws.drawn, 0);
  // 0.005 less 0.008 would be -0.003; the stored glow stops at 0.
  EXPECT_EQ(EnemyShips[2].ShieldGlow, 0);
}

TEST_F(BubbleTest, TheShimmerRunsThroughTheFourLooks) {
  AddShip(1, 1);
  // The shimmer advances by 0.0065 per millisecond before the look is picked, and its whole part
  // is the look. From 0.95, 10 ms lead to 1.015: look 1, texture 21. From 2.99, 2 ms lead to
  // 3.003: texture 23.
  struct Case {
    Single shimmer;
    Double ms;
    Integer texture;
  } const cases[] = {{3.999f, 2, 20}, {0.95f, 10, 21}, {1.5f, 10, 21}, {2.99f, 2, 23}};
  for (const Case& c : cases) {
    ShieldShimmer = c.shimmer;
    FrameMs = c.ms;
    // Each call takes some glow away, so it is refilled to give every case the same start.
    EnemyShips[1].ShieldGlow = 1;
    Draw3DLog rec;
    DrawShieldHits();
    ASSERT_EQ(rec.Draws().size(), 1u);
    EXPECT_EQ(rec.Draws()[0]->texture, c.texture) << c.shimmer;
  }
  // The wrap keeps the remainder: 3.999 + 0.013 = 4.012 becomes 0.012, not 0.
  ShieldShimmer = 3.999f;
  FrameMs = 2;
  DrawShieldHits();
  EXPECT_NEAR(ShieldShimmer, 0.012, 1e-5);
}

TEST_F(BubbleTest, AnEmpDisruptedShieldShowsOnAboutHalfTheFrames) {
  AddShip(1, 1, 10);
  // The number is compared with 0.5: 0.49 shows the bubble and 0.51 hides it for this frame. A
  // ship without an EMP timer uses up the same number but ignores it.
  for (Single r : {0.49f, 0.51f}) {
    EnemyShips[1].ShieldGlow = 1;
    ScriptedDraws draws{r};
    Draw3DLog rec;
    DrawShieldHits();
    EXPECT_EQ(rec.Draws().size(), r < 0.5f ? 1u : 0u) << r;
  }
}

TEST_F(BubbleTest, SmallShipsUseThePlainMeshAndLargerOnesTheDetailedFromDetailTwo) {
  // The detailed mesh needs both a class of at least 3 and a detail of at least 2; the first two
  // cases each miss one of these.
  struct Case {
    Integer shipClass, detail;
    Long vertices;
  } const cases[] = {{2, 3, 3}, {3, 1, 3}, {3, 2, 6}, {6, 3, 6}};
  for (const Case& c : cases) {
    EnemyShips.Clear();
    AddShip(c.shipClass, 1);
    EffectsDetail = c.detail;
    Draw3DLog rec;
    DrawShieldHits();
    ASSERT_EQ(rec.Draws().size(), 1u);
    EXPECT_EQ(rec.Draws()[0]->count, c.vertices) << "class " << c.shipClass << ", detail " << c.detail;
  }
}

TEST_F(BubbleTest, TheStationsBubbleIsAlwaysDetailedAndHoldsWhileHalted) {
  Station.Shielding.ShieldGlow = 0.5f;
  SimulationHalted = true;
  ShieldShimmer = 1.2f;
  Draw3DLog rec;
  // Running frames would lower the glow and advance the shimmer on each call; halted ones still
  // draw the bubble but leave both values as they were.
  for (int frame = 0; frame < 3; ++frame) DrawShieldHits();
  EXPECT_FLOAT_EQ(Station.Shielding.ShieldGlow, 0.5f);
  EXPECT_FLOAT_EQ(ShieldShimmer, 1.2f);
  const auto drawn = rec.Draws();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0]->count, 6);
  EXPECT_TRUE(SameMatrix(drawn[0]->state.World, ScaleMatrix(2, 1, 2)));
}

TEST_F(BubbleTest, ABubbleOutOfViewDrawsNothing) {
  const Integer ship = AddShip(1, 1);
  EnemyShips[ship].World = TranslationMatrix(0, 0, -100);
  ScriptedDraws draws;
  Draw3DLog rec;
  DrawShieldHits();
  EXPECT_TRUE(rec.Draws().empty());
  EXPECT_EQ(draws.drawn, 1);  // the flicker's number comes before the view test
}

TEST_F(BubbleTest, AGlowOfOneFadesIn1250MillisecondsOfSimulation) {
  AddShip(1, 1);
  // The glow loses 0.0008 per millisecond, so 50 ms cost 0.04 and 25 such frames use up a glow of
  // 1.
  FrameMs = 50;
  int shown = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Draw3DLog rec;
    DrawShieldHits();
    shown += rec.Draws().empty() ? 0 : 1;
  }
  // 1250 ms are 25 frames: the 25th ends at a glow of 0 give or take the Singles' rounding.
  EXPECT_GE(shown, 24);
  EXPECT_LE(shown, 25);
  // The frames beyond the 25th let any rounding remainder run out, so the clamp leaves exactly 0.
  EXPECT_EQ(EnemyShips[1].ShieldGlow, 0);
}
