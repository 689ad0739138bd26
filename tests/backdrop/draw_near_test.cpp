// The near pass through the 3D draw recorder: the jump points' batch, rings and opening cycle, the
// comets' tails (with scripted draws) and nuclei, and the debris pieces.
#include <cmath>

#include "effects/effects.h"
#include "tests/backdrop/draw_test_support.h"
#include "tests/support/scripted_random.h"

namespace {

using NearDrawTest = BackdropDrawTest;

// Sets the culling matrix, viewport and 512-deep projection by hand, so that a test can call
// DrawJumpPoints or DrawComets directly. Tests that go through DrawNearTerrain do not need it.
void NearPass() {
  CullMatrix = ViewMatrix;
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 512, 45, 1.0f, false);
}

// The scripted 0.5 covers the random draw made while the point is added and goes out of scope on
// return, so a test's own script starts fresh. The reference is to the scene's entry, so changes
// to it show in the next draw.
JumpPoint& AddTestJumpPoint(const D3DVECTOR& position, Integer type) {
  ScriptedDraws spin{0.5f};
  AddJumpPoint(position, type);
  return Scene.JumpPoints[Scene.JumpPoints.Upper()];
}

// The sun lies far along negative x, and the three angles differ so that a swapped axis shows up
// in the world matrix. The result refers to the stored comet, not to the local one.
Comet& AddTestComet(const D3DVECTOR& position, Integer type) {
  Comet comet;
  comet.Type = type;
  comet.Active = kTrue;
  comet.NucleusSize = 2;
  comet.Position = position;
  comet.SunPosition = D3DVECTOR{-5000, 0, 0};
  comet.SpinPhase = 0.5f;
  comet.SpinSpeed = 0.0002f;
  comet.Angles = D3DVECTOR{10, 20, 30};
  return Scene.Comets[Scene.Comets.Append(comet)];
}

// A spin phase of 0.25 is a quarter turn: the piece is expected at 0.25 x 360 + 5 = 95 degrees
// about its first axis.
DebrisPiece& AddTestDebris(const D3DVECTOR& position, Integer type, Single size) {
  DebrisPiece piece;
  piece.Type = type;
  piece.Active = kTrue;
  piece.Size = size;
  piece.Position = position;
  piece.SpinPhase = 0.25f;
  piece.SpinSpeed = 0.0002f;
  piece.Angles = D3DVECTOR{5, 15, 25};
  return Scene.Debris[Scene.Debris.Append(piece)];
}

// The swirl's size: the first quad of the jump points' batch.
double SwirlSize() {
  Draw3DLog log;
  // This draws a real frame: unless the simulation is halted, each call also moves the point's
  // cycle on by FrameMs.
  DrawJumpPoints();
  const std::vector<Draw3DCall> draws = DrawCopies(log);
  if (draws.empty()) return 0;
  // A square's half diagonal is its half side times the root of 2, so the division gives back the
  // size. The 0 returned above means that nothing was drawn.
  return BillboardAt(draws[0].litVertices, 0).HalfDiagonal() / std::sqrt(2.0);
}

}  // namespace

TEST_F(NearDrawTest, JumpPointsAreOneBatchWithARingPerDetailLevel) {
  AddTestJumpPoint(D3DVECTOR{-20, 0, 40}, 1);
  AddTestJumpPoint(D3DVECTOR{20, 0, 40}, 2);
  AddTestJumpPoint(D3DVECTOR{0, 0, 40}, 0);  // never drawn
  // At detail 1 the two drawn points have 4 and 5 quads, so 9 x 6 = 54 vertices; at detail 3 they
  // have 6 and 7, so 78.
  for (const Integer detail : {1, 2, 3}) {
    TerrainDetail = detail;
    Draw3DLog log;
    DrawNearTerrain(0, 0, 1024, 768);
    const std::vector<Draw3DCall> draws = DrawCopies(log);
    ASSERT_EQ(draws.size(), 1u) << detail;
    const Draw3DCall& batch = draws[0];
    // Swirl, core and detail + 1 rings each; the second style adds its glow.
    EXPECT_EQ(batch.count, 6 * ((2 + detail + 1) + (2 + detail + 1 + 1))) << detail;
    EXPECT_EQ(batch.state.SrcBlend, kSrcColour);
    EXPECT_EQ(batch.state.DestBlend, kOne);
    EXPECT_FALSE(batch.state.Lighting);
    EXPECT_EQ(batch.state.Ambient, 0xFFFFFFFFu);
    EXPECT_EQ(batch.state.ZWrite, 0);
    EXPECT_EQ(batch.state.ZEnable, 1);
    EXPECT_EQ(batch.texture, Geometry[GeomBlackHole].Texture1);
    // The same projection is built again here so that ProjectionMatrix holds the expected value
    // when it is compared with the recorded one.
    SetProjection(0.01f, 512, 45, 1.0f, false);
    EXPECT_TRUE(SameMatrix(batch.state.Projection, ProjectionMatrix));
  }
}

TEST_F(NearDrawTest, AVortexsLayersTheirSizesColoursAndCells) {
  SimulationHalted = true;
  TerrainDetail = 3;
  const D3DVECTOR at{0, 0, 40};
  NearPass();
  struct Style { Integer type; Integer swirlHue; double ringBase, ringStep, ringFade; Single ringU, ringV; };
  for (const Style& style : {Style{1, 220, 0.5, 0.3, 0.25, 0, 0.5f}, Style{2, 50, 0.8, 0.2, 0.1, 0.5f, 0}}) {
    // The scene is emptied for each style, so the point is alone in the batch and its quads start
    // at index 0.
    InitTerrain(1);
    JumpPoint& point = AddTestJumpPoint(at, style.type);
    point.SpinPhase = 0.23f;  // frac(2.3) = 0.3: cell 4, the second row's first
    const double size = point.Size;
    ScriptedDraws flicker{0.5f};  // the glow's size 1.25
    Draw3DLog log;
    DrawJumpPoints();
    const LVertexList v = DrawCopies(log).at(0).litVertices;
    // Six vertices make a quad. At detail 3 there are the swirl, the core and four rings, 36
    // vertices in all, and the second style's glow makes 42.
    ASSERT_EQ(v.size(), 6u * (style.type == 1 ? 6 : 7));
    const Quad swirl = BillboardAt(v, 0), core = BillboardAt(v, 1);
    EXPECT_NEAR(swirl.HalfDiagonal() / std::sqrt(2.0), 1.5 * size, 1e-3);
    EXPECT_NEAR(core.HalfDiagonal() / std::sqrt(2.0), 0.35 * 1.5 * size, 1e-3);
    EXPECT_EQ(swirl.colour, ColorHSV(style.swirlHue, 0.5f, 0.85f, 1).value);
    EXPECT_EQ(core.colour, 0xFFFFFFFFu);
    // Swirl and core share one animation cell: 0.3 x 15 frames = 4.5, so cell 4. With four cells
    // to a row, each 0.125 wide, that is column 0 of row 1.
    for (const Quad& q : {swirl, core}) {
      EXPECT_FLOAT_EQ(q.u0, 0);
      EXPECT_FLOAT_EQ(q.v0, 0.125f);
      EXPECT_FLOAT_EQ(q.u1, 0.125f);
    }
    // The rings follow the swirl and core, hence index 2 + k. Style 1 grows through 0.5, 0.8, 1.1
    // and 1.4 times Size while its brightness falls from 1 to 0.25; style 2 runs from 0.8 to 1.4
    // and fades only to 0.7.
    for (int k = 0; k <= 3; ++k) {
      const Quad ring = BillboardAt(v, 2 + k);
      const double ringSize = (style.ringBase + style.ringStep * k) * size;
      EXPECT_NEAR(ring.HalfDiagonal() / std::sqrt(2.0), ringSize, ringSize * 0.005) << k;
      EXPECT_EQ(ring.colour,
                ColorHSV(220, static_cast<Single>(0.35 + 0.15 * k), static_cast<Single>(1 - style.ringFade * k), 1).value)
          << k;
      EXPECT_FLOAT_EQ(ring.u0, style.ringU);
      EXPECT_FLOAT_EQ(ring.v0, style.ringV);
    }
    if (style.type == 2) {
      const Quad glow = BillboardAt(v, 6);
      EXPECT_NEAR(glow.HalfDiagonal() / std::sqrt(2.0), 1.25 * size, 1e-3);
      EXPECT_EQ(glow.colour, ColorHSV(40, 1, 1, 1).value);
      EXPECT_FLOAT_EQ(glow.u0, 0.875f);
      EXPECT_FLOAT_EQ(glow.v1, 0.125f);
    }
  }
}

TEST_F(NearDrawTest, ATypeOnePointIsRadius10Point5IdleAnd31Point5Open) {
  SimulationHalted = true;
  NearPass();
  JumpPoint& point = AddTestJumpPoint(D3DVECTOR{0, 0, 40}, 1);
  // The radii below rest on this size: 1.5 x 7 = 10.5 when idle and (1.5 + 3) x 7 = 31.5 when
  // open.
  ASSERT_EQ(point.Size, 7);
  EXPECT_NEAR(SwirlSize(), 10.5, 1e-3);
  point.Active = kTrue;
  // An Opening above 1 counts as fully open, so 1.2 gives the same radius as 1. The halted
  // simulation keeps it there.
  point.Opening = 1.2f;
  EXPECT_NEAR(SwirlSize(), 31.5, 1e-3);
  // The same radius is its visibility test: beside the view by 20 it shows only when open.
  const Single halfWidth = static_cast<Single>(70 * std::tan(22.5 * M_PI / 180));
  // The view is about 29 wide to each side at this depth of 70. A centre 20 past that edge is out
  // of reach of the idle radius of 10.5 but within the open one of 31.5.
  point.Position = D3DVECTOR{halfWidth + 20, 0, 40};
  EXPECT_NEAR(SwirlSize(), 31.5, 1e-3);
  point.Active = kFalse;
  point.Opening = 0;
  EXPECT_EQ(SwirlSize(), 0);
}

TEST_F(NearDrawTest, AnActivePointOpensStaysOpenClosesAndRests) {
  FrameMs = 10;
  NearPass();
  JumpPoint& point = AddTestJumpPoint(D3DVECTOR{0, 0, 40}, 1);
  point.Active = kTrue;
  // Frame by frame: Opening against time; Open is the swirl's size (1.5 + 3 Open) x 7.
  int openedAt = 0, closingAt = 0, closedAt = 0;
  for (int frame = 1; frame <= 700 && closedAt == 0; ++frame) {
    if (frame == 300) point.Active = kTrue;  // made active again mid-cycle: nothing changes
    // The draw steps the cycle first and sizes the swirl from the new value. The checks below
    // therefore compare with Opening as read after this call; the value from before it would be a
    // whole step of 0.005 off.
    const double size = SwirlSize();
    // This solves the size formula for Open: 31.5 / 7 = 4.5, less 1.5 is 3, over 3 is 1.
    const double open = (size / 7 - 1.5) / 3;
    // Each of the three marks keeps the first frame at which its condition holds, since 0 means
    // not reached yet.
    if (openedAt == 0 && point.Opening > 1) openedAt = frame;
    if (closingAt == 0 && point.OpenDirection == -1) closingAt = frame;
    if (closingAt != 0 && !IsTrue(point.Active)) closedAt = frame;
    if (openedAt == 0) {
      EXPECT_NEAR(open, point.Opening, 1e-5) << frame;
    } else if (point.Opening > 1) {
      // Between 1 and the peak of 1.5 the swirl stays at full size, which is how the point holds
      // open on the way up and again on the way down.
      EXPECT_NEAR(open, 1, 1e-5) << frame;
    } else if (IsTrue(point.Active)) {
      EXPECT_NEAR(open, point.Opening, 1e-5) << frame;
    }
  }
  // 2 s opening, 1 s on to 1.5 and 1 s back to 1, 2 s closing: frames of 10 ms.
  EXPECT_NEAR(openedAt, 201, 1);
  // At 0.005 a frame the peak of 1.5 takes 300 frames, and the way back to 0 another 300. The
  // tolerance of one frame allows for rounding in the summed steps.
  EXPECT_NEAR(closingAt, 301, 1);
  EXPECT_NEAR(closedAt, 601, 1);
  EXPECT_EQ(point.Opening, 0);
  // The direction must be back at 1, or the next activation would not start by opening.
  EXPECT_EQ(point.OpenDirection, 1);
  EXPECT_NEAR(SwirlSize(), 10.5, 1e-3);
}

TEST_F(NearDrawTest, ATypeZeroPointStaysActiveAndIsNeverDrawnNorAnimated) {
  JumpPoint& point = AddTestJumpPoint(D3DVECTOR{0, 0, 40}, 0);
  point.Active = kTrue;
  const Single spin = point.SpinPhase;
  Draw3DLog log;
  // A thousand frames are far more than the 601 or so that a drawn point needs at 10 ms a frame to
  // finish its cycle and become inactive.
  for (int frame = 0; frame < 1000; ++frame) DrawJumpPoints();
  EXPECT_TRUE(DrawCopies(log).empty());
  EXPECT_TRUE(IsTrue(point.Active));
  EXPECT_EQ(point.Opening, 0);
  EXPECT_EQ(point.SpinPhase, spin);
}

TEST_F(NearDrawTest, TheSwirlRunsThroughItsFramesEveryTwoSeconds) {
  SimulationHalted = true;
  NearPass();
  JumpPoint& point = AddTestJumpPoint(D3DVECTOR{0, 0, 40}, 1);
  // SpinPhase x 10 selects the cell: 15 frames every tenth of a turn (2 s at 5e-5 per ms).
  const std::pair<Single, std::pair<Single, Single>> cases[] = {
      {0.0f, {0, 0}}, {0.0068f, {0.125f, 0}}, {0.05f, {0.375f, 0.125f}}, {0.0999f, {0.25f, 0.375f}}, {0.1f, {0, 0}}};
  // The cell is the whole part of frac(SpinPhase x 10) x 15. For 0.05 that is 7, column 3 of row
  // 1, so the corner is (0.375, 0.125); 0.0999 gives 14, the last cell, and 0.1 wraps round to
  // cell 0.
  for (const auto& [spin, corner] : cases) {
    point.SpinPhase = spin;
    Draw3DLog log;
    DrawJumpPoints();
    const Quad swirl = BillboardAt(DrawCopies(log).at(0).litVertices, 0);
    EXPECT_FLOAT_EQ(swirl.u0, corner.first) << spin;
    EXPECT_FLOAT_EQ(swirl.v0, corner.second) << spin;
  }
}

TEST_F(NearDrawTest, ACometShedsATailParticleAwayFromItsSunByChance) {
  AddTestComet(D3DVECTOR{5, 2, 40}, 0);
  const Integer index = 1;
  AddTestComet(D3DVECTOR{-5, 2, 40}, 1);
  NearPass();
  for (const Integer detail : {1, 2, 3}) {
    SCOPED_TRACE(detail);
    TerrainDetail = detail;
    // Emptied for each detail, so the new particle is always entry 1. In the script below, scatter
    // draws of 0.75 and 0.25 give +5 and -5 degrees, and a jitter draw d gives 2d - 1; the long
    // value is the largest Single below 1.
    ActiveEffects.Clear();
    // Per comet: yaw and pitch scatter, three jitters, the chance, then the particle's size.
    ScriptedDraws draws{0.75f, 0.25f, 0.5f, 1.0f - 1.0f / 16777216, 0.25f, 0.0f, 0.5f,
                        0.5f,  0.5f,  0.5f, 0.5f,                   0.5f,  0.99f};
    DrawComets();
    // The first comet takes seven draws. The second takes six, because the size is drawn only once
    // the chance has succeeded.
    EXPECT_EQ(draws.drawn, 13);
    ASSERT_EQ(ActiveEffects.Upper(), 1);  // the second comet's chance failed
    const EffectRec& e = ActiveEffects[1];
    const Comet& comet = Scene.Comets[index];
    EXPECT_EQ(e.Kind, EffectParticle);
    EXPECT_EQ(e.Gfx, 41);
    EXPECT_EQ(e.Hue, 50);
    EXPECT_FLOAT_EQ(e.Saturation, 0.25f);
    EXPECT_FLOAT_EQ(e.Value, 0.15f);
    EXPECT_FLOAT_EQ(e.Size, 6.5f * 2);
    EXPECT_FLOAT_EQ(e.Speed, 2 * 0.0035f);
    // The factor falls from 0.30 at detail 1 to 0.20 at detail 3, so tail particles age more
    // slowly at higher detail.
    EXPECT_FLOAT_EQ(e.AgeRate, GetEffectAnimRate(41) * static_cast<Single>((7 - detail) * 0.05));
    EXPECT_EQ(e.Loops, 0);
    EXPECT_EQ(e.OwnerKind, 8);
    EXPECT_EQ(e.OwnerIndex, index);
    // Away from the sun, scattered by +5 degrees of yaw and -5 of pitch.
    Single yaw = 0, pitch = 0;
    // The scatter is added to the angles towards the sun and the resulting direction is then
    // reversed. Reversing first would turn the pitch scatter the other way.
    DirectionToAngles(yaw, pitch, VecSubtract(comet.SunPosition, comet.Position));
    Single yaw2 = yaw + 5, pitch2 = pitch - 5;
    const D3DVECTOR towardSun = AnglesToDirection(WrapAngle(yaw2), WrapAngle(pitch2), 1);
    EXPECT_NEAR(e.Direction.x, -towardSun.x, 1e-6);
    EXPECT_NEAR(e.Direction.y, -towardSun.y, 1e-6);
    EXPECT_NEAR(e.Direction.z, -towardSun.z, 1e-6);
    // The jitter (0, 1, -0.5) x NucleusSize, in the comet's frame.
    EXPECT_NEAR(e.Position.x, 0, 1e-5);
    // The position is relative to the comet, which itself stands at (5, 2, 40): jitter 1 x
    // NucleusSize 2 gives 2 here, and -0.5 x 2 gives -1 for z.
    EXPECT_NEAR(e.Position.y, 2, 1e-5);
    EXPECT_NEAR(e.Position.z, -1, 1e-5);
  }
}

TEST_F(NearDrawTest, TheTailsChanceRisesWithTheDetailAndOnlyTypesZeroAndOneHaveOne) {
  AddTestComet(D3DVECTOR{0, 0, 40}, 0);
  NearPass();
  struct Case { Integer detail; Single chance; bool spawns; };
  const Case cases[] = {{1, 0.29f, true}, {1, 0.31f, false}, {2, 0.39f, true},
                        {2, 0.41f, false}, {3, 0.49f, true}, {3, 0.5f, false}};
  // The pairs bracket limits of about 0.3, 0.4 and 0.5 for the three details. A draw of exactly
  // 0.5 fails at detail 3, so the draw must lie below the limit.
  for (const Case& c : cases) {
    TerrainDetail = c.detail;
    ActiveEffects.Clear();
    ScriptedDraws draws{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, c.chance, 0.5f};
    DrawComets();
    EXPECT_EQ(ActiveEffects.Upper(), c.spawns ? 1 : 0) << c.detail << " " << c.chance;
  }
  // A comet of another type draws the same numbers and sheds nothing.
  Scene.Comets[1].Type = 2;
  ActiveEffects.Clear();
  // A chance draw of 0 would succeed for a type 0 comet at every detail, so only the type can be
  // what stops the particle.
  ScriptedDraws draws{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f};
  DrawComets();
  EXPECT_EQ(draws.drawn, 6);
  EXPECT_EQ(ActiveEffects.Upper(), 0);
}

TEST_F(NearDrawTest, NucleiAndDebrisAreOneDrawEachInTheSolidPass) {
  SimulationHalted = true;
  AddTestComet(D3DVECTOR{-10, 0, 40}, 1);
  AddTestComet(D3DVECTOR{10, 0, 40}, 0);
  AddTestComet(D3DVECTOR{0, 0, -100}, 0);  // behind the eye
  AddTestDebris(D3DVECTOR{0, 5, 30}, 0, 0.5f);
  AddTestDebris(D3DVECTOR{0, -5, 30}, 2, 0.5f);
  AddTestDebris(D3DVECTOR{0, 0, 600}, 3, 0.5f);  // beyond 512
  Draw3DLog log;
  DrawNearTerrain(0, 0, 1024, 768);
  const std::vector<Draw3DCall> draws = DrawCopies(log);
  // Six objects less the comet behind the eye and the piece beyond the far plane. Nuclei come
  // before debris, each in the order added.
  ASSERT_EQ(draws.size(), 4u);
  const Comet& c1 = Scene.Comets[1];
  EXPECT_TRUE(SameMatrix(draws[0].state.World, BuildWorldMatrix(2, 2, 2, 0.5f * 360 + 10, 20, 30, c1.Position.x,
                                                                c1.Position.y, c1.Position.z, 0, 0, 0)));
  EXPECT_TRUE(draws[0].state.Specular);   // Type 1 shines
  EXPECT_FALSE(draws[1].state.Specular);  // Type 0 does not
  EXPECT_FALSE(draws[2].state.Specular);  // debris Type 0 neither
  EXPECT_TRUE(draws[3].state.Specular);   // wreckage does
  // Wreckage of Type 2 is half as high.
  const DebrisPiece& plate = Scene.Debris[2];
  EXPECT_TRUE(SameMatrix(draws[3].state.World, BuildWorldMatrix(0.5f, 0.25f, 0.5f, 0.25f * 360 + 5, 15, 25,
                                                                plate.Position.x, plate.Position.y, plate.Position.z,
                                                                0, 0, 0)));
  // Nuclei and debris take their models from the same rows, indexed by Type, so the type 0 comet
  // and the type 0 piece share one.
  const Integer models[4] = {Geometry[GeomDebris + 1].Model1, Geometry[GeomDebris].Model1, Geometry[GeomDebris].Model1,
                             Geometry[GeomDebris + 2].Model1};
  for (size_t k = 0; k < draws.size(); ++k) {
    const Draw3DCall& d = draws[k];
    const Model& m = Models[models[k]];
    EXPECT_EQ(d.count, static_cast<Long>(m.Objects[1].Vertices.size())) << k;
    EXPECT_EQ(std::memcmp(&d.state.Material, &m.Material, sizeof(D3DMATERIAL7)), 0) << k;
    EXPECT_FALSE(d.state.AlphaBlend);
    EXPECT_TRUE(d.state.Lighting);
    EXPECT_TRUE(d.state.NormalizeNormals);
    EXPECT_EQ(d.state.ZWrite, 1);
    EXPECT_EQ(d.state.Ambient, RGB24(0.2f, 0.2f, 0.2f).value);
    EXPECT_EQ(d.texture, Geometry[GeomDebris].Texture1);
  }
}

TEST_F(NearDrawTest, ACometOfAnotherTypeKeepsThePreviousDrawsSpecular) {
  SimulationHalted = true;
  for (const Integer first : {0, 1}) {
    InitTerrain(1);
    AddTestComet(D3DVECTOR{-10, 0, 40}, first);
    // Specular is set only for comet types 0 and 1, so this one is drawn with whatever the comet
    // before it left. The list order therefore decides its look.
    AddTestComet(D3DVECTOR{10, 0, 40}, 2);
    Draw3DLog log;
    DrawNearTerrain(0, 0, 1024, 768);
    const std::vector<Draw3DCall> draws = DrawCopies(log);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].state.Specular, first == 1) << first;
  }
}

TEST_F(NearDrawTest, ADebrisPiecesCullRadiusIsItsModelsScaleXTimesItsSize) {
  const Model& m = Models[Geometry[GeomDebris + 3].Model1];
  const Single halfWidth = static_cast<Single>(70 * std::tan(22.5 * M_PI / 180));
  // The cull radius is ScaleX x 4. The two pieces stand 0.05 inside and 0.05 outside the point
  // where that radius just reaches the view's edge, so only the first is drawn.
  AddTestDebris(D3DVECTOR{halfWidth + m.ScaleX * 4 - 0.05f, 0, 40}, 3, 4);
  AddTestDebris(D3DVECTOR{halfWidth + m.ScaleX * 4 + 0.05f, 0, 40}, 3, 4);
  Draw3DLog log;
  // The simulation is running here, so this one call also advances the spin by a 16 ms frame, from
  // 0.25 to 0.2532, for the culled piece too.
  DrawNearTerrain(0, 0, 1024, 768);
  EXPECT_EQ(DrawCopies(log).size(), 1u);
  // Both tumble, seen or not.
  EXPECT_NEAR(Scene.Debris[2].SpinPhase, 0.25 + 0.0002 * 16, 1e-6);
}
