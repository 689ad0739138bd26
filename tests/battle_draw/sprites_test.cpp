// Effect sprites: how many quads each graphic puts into which batch at each detail, the culling
// before anything is built, the sheet cells, the tumbling chunks' axes, the frames of each kind
// (corners, texture corners, colours), the composed special looks, and the flush.
#include <array>

#include "tests/battle_draw/battle_draw_support.h"

namespace {

using BatchQuads = std::array<Long, 4>;

BatchQuads Counted() { return {Quads(SpriteBatch0), Quads(SpriteBatch1), Quads(SpriteBatch2), Quads(SpriteBatch3)}; }

// The quads per batch of graphic gfx at detail d, as the graphic table gives them.
BatchQuads Expected(Integer gfx, Integer d) {
  switch (gfx) {
    case 1: return {1, d == 3 ? 1 : 0, 0, 0};
    case 2: case 16: case 17: case 18: return {0, 1, 0, 0};
    case 3: case 24: case 27: case 28: case 29: case 30: case 41: return {1, 0, 0, 0};
    case 19: case 20: case 21: case 22: case 43: case 44: case 45: case 46: return {0, 0, 1, 0};
    case 32: return {4, 0, 0, 0};
    case 33: return {6, 0, 0, 0};
    case 35: return {d >= 2 ? 3 : 2, 0, 0, 0};
    case 37: return {2 + d + 1, d >= 2 ? d - 1 : 0, 0, 0};
    case 42: return {1, d == 3 ? 1 : 0, 0, 0};
    case 51: return {0, 0, 0, 1};
    case 0: case 40: case 47: case 48: case 49: case 50: case 54: case 55: case 56: case -1: return {0, 0, 0, 0};
    default: return {2, 0, 0, 0};
  }
}

}  // namespace

TEST_F(BattleDrawTest, EveryGraphicAddsTheQuadsOfItsLayersToItsBatchesAtEachDetail) {
  for (Integer detail = 1; detail <= 3; ++detail) {
    EffectsDetail = detail;
    for (Integer gfx = -1; gfx <= 56; ++gfx) {
      ClearSpriteBatches();
      Add(gfx, D3DVECTOR{0, 0, 0}, 1, 0.5f);
      const BatchQuads expected = Expected(gfx, detail);
      EXPECT_EQ(Counted(), expected) << "graphic " << gfx << " at detail " << detail;
    }
  }
}

TEST_F(BattleDrawTest, ASpriteOutOfViewOrBeyond512UnitsAddsNothingAndDrawsNoNumber) {
  ScriptedDraws draws;
  for (Integer gfx : {4, 10, 13, 14, 15, 19, 23, 31, 52, 53}) {
    Add(gfx, D3DVECTOR{0, 0, -40}, 1, 0.5f);   // behind the eye
    Add(gfx, D3DVECTOR{60, 0, 0}, 1, 0.5f);    // far off to the side
    Add(gfx, D3DVECTOR{0, 0, 600}, 1, 0.5f);   // beyond the far distance
  }
  EXPECT_EQ(Counted(), (BatchQuads{0, 0, 0, 0}));
  EXPECT_EQ(draws.drawn, 0);
  // Just inside: a sprite whose sphere reaches into the view is kept.
  Add(12, D3DVECTOR{0, 0, 490}, 1, 0);
  Add(12, D3DVECTOR{10, 0, 0}, 3, 0);  // the edge of the view at this depth lies near x 8.3
  EXPECT_EQ(Quads(SpriteBatch0), 4);
  // A beam is culled by 1.2 x its length: one far off to the side but long enough still shows.
  ClearSpriteBatches();
  Add(52, D3DVECTOR{40, 0, 0}, 1, 0.5f, D3DVECTOR{1, 0, 0}, 30);
  EXPECT_EQ(Quads(SpriteBatch0), 2);
}

TEST_F(BattleDrawTest, AnimationCellsComeFromThePhase) {
  struct Case {
    Integer gfx;
    Single phase;
    Single u0, v0;  // the cell's top-left corner on its sheet
  } cases[] = {
      {1, 0.999f, 0.125f, 0.1875f},  // cell 14 of the block at (0, 0)
      {1, 1.0f, 0.1875f, 0.1875f},   // cell 15 only at phase 1
      {24, 1.0f, 0.1875f, 0.3125f},  // half the phase: cell 7 of the block at (0, 0.25)
      {3, 0.5f, 0.25f + 0.0625f * 3, 0.0625f},  // cell 7 of the block at (0.25, 0)
      {36, 0.5f, 0.5f + 0.125f * 3, 0.125f},    // cell 7 of the 0.125 block at (0.5, 0)
  };
  for (const Case& c : cases) {
    ClearSpriteBatches();
    Add(c.gfx, D3DVECTOR{}, 1, c.phase);
    ASSERT_GE(VertexUpper(SpriteBatch0), 6);
    const Single cell = c.gfx == 36 ? 0.125f : 0.0625f;
    // Corner 1 carries (U0, V0), corner 0 (U0, V1), corner 4 of the triangles (U1, V0).
    EXPECT_FLOAT_EQ(SpriteBatch0[1].tu, c.u0) << c.gfx << " at " << c.phase;
    EXPECT_FLOAT_EQ(SpriteBatch0[1].tv, c.v0) << c.gfx << " at " << c.phase;
    EXPECT_FLOAT_EQ(SpriteBatch0[0].tv, c.v0 + cell);
    EXPECT_FLOAT_EQ(SpriteBatch0[4].tu, c.u0 + cell);
  }
}

TEST_F(BattleDrawTest, ADebrisChunkTumblesOnlyWhileSeenAndRunning) {
  FrameMs = 20;
  D3DVECTOR axis{10, 20, 30};
  for (int k = 0; k < 2; ++k) AddEffectSprite(D3DVECTOR{}, 19, 0, 1, 1, 1, 0.5f, axis, D3DVECTOR{}, 1, 1, 0, 0);
  ExpectVector(axis, D3DVECTOR{10, 20 + 2 * 6, 30 + 2 * 3});
  SimulationHalted = true;
  AddEffectSprite(D3DVECTOR{}, 19, 0, 1, 1, 1, 0.5f, axis, D3DVECTOR{}, 1, 1, 0, 0);
  ExpectVector(axis, D3DVECTOR{10, 32, 36});
  SimulationHalted = false;
  AddEffectSprite(D3DVECTOR{0, 0, -40}, 19, 0, 1, 1, 1, 0.5f, axis, D3DVECTOR{}, 1, 1, 0, 0);
  ExpectVector(axis, D3DVECTOR{10, 32, 36});
  EXPECT_EQ(Quads(SpriteBatch2), 3);
}

// The frames, with the camera at yaw and pitch 0 (the billboard turn is the identity).
TEST_F(BattleDrawTest, FacingFlatAndSpinFramesPlaceTheirCornersAndColours) {
  const D3DVECTOR pos{1, 2, 3};
  // Graphic 12: a facing quad of size 2 and its core of 0.75 x 2, red and near white.
  Add(12, pos, 2, 0);
  ASSERT_EQ(Quads(SpriteBatch0), 2);
  ExpectVector(VertexAt(SpriteBatch0[0]), D3DVECTOR{-1, 0, 3});
  ExpectVector(VertexAt(SpriteBatch0[1]), D3DVECTOR{-1, 4, 3});
  ExpectVector(VertexAt(SpriteBatch0[2]), D3DVECTOR{3, 0, 3});
  ExpectVector(VertexAt(SpriteBatch0[4]), D3DVECTOR{3, 4, 3});
  EXPECT_FLOAT_EQ(SpriteBatch0[0].tu, 0);
  EXPECT_FLOAT_EQ(SpriteBatch0[0].tv, 0.75f);
  EXPECT_FLOAT_EQ(SpriteBatch0[4].tu, 0.25f);
  EXPECT_FLOAT_EQ(SpriteBatch0[4].tv, 0.5f);
  EXPECT_EQ(SpriteBatch0[0].color.value, 0xFFFF0000u);
  EXPECT_EQ(SpriteBatch0[6].color.value, ColorHSV(0, 0.1f, 1.2f, 1).value);
  ExpectVector(VertexAt(SpriteBatch0[6]), D3DVECTOR{-0.5f, 0.5f, 3});
  // Graphic 25 at phase 0.5: a horizontal ring of half the size, at half brightness.
  ClearSpriteBatches();
  Add(25, pos, 2, 0.5f);
  ExpectVector(VertexAt(SpriteBatch0[0]), D3DVECTOR{0, 2, 2});
  ExpectVector(VertexAt(SpriteBatch0[4]), D3DVECTOR{2, 2, 4});
  EXPECT_EQ(SpriteBatch0[0].color.value, ColorHSV(0, 1, 0.5f, 1).value);
  // Graphic 6 at phase 0.5: a quarter of the size, turned a quarter turn (corner (-1, -1) to
  // (-1, 1)), half as bright.
  ClearSpriteBatches();
  Add(6, pos, 4, 0.5f);
  ExpectVector(VertexAt(SpriteBatch0[0]), D3DVECTOR{0, 3, 3});
  ExpectVector(VertexAt(SpriteBatch0[4]), D3DVECTOR{2, 1, 3});
  EXPECT_EQ(SpriteBatch0[0].color.value, ColorHSV(0, 1, 0.5f, 1).value);
}

TEST_F(BattleDrawTest, StretchedQuadsLieAlongTheirDirectionAndStreaksHangBehindThePoint) {
  ScriptedDraws draws{0, 0};  // r = 0.75 for each graphic
  // Graphic 31 at the origin along +x, seen from -z: corner (x, y) lies at (y, -x).
  Add(31, D3DVECTOR{}, 1, 0.5f, D3DVECTOR{1, 0, 0});
  ExpectVector(VertexAt(SpriteBatch0[0]), D3DVECTOR{-1, 1, 0});
  ExpectVector(VertexAt(SpriteBatch0[4]), D3DVECTOR{1, -1, 0});
  EXPECT_EQ(SpriteBatch0[0].color.value, ColorHSV(0, 1, 0.75f, 1).value);
  EXPECT_EQ(SpriteBatch0[6].color.value, ColorHSV(0, 0.3f, Single(double(1.2f) * 0.75), 1).value);
  // Graphic 14 with SizeX 1 and SizeZ 10: a streak 0.075 wide, stretched by 2 x SizeZ, reaching
  // 2 x 20 x 0.075 units back from the point.
  ClearSpriteBatches();
  Add(14, D3DVECTOR{}, 1, 0, D3DVECTOR{1, 0, 0}, 10);
  Single lo = 1e9f, hi = -1e9f;
  for (int v = 0; v < 6; ++v) {
    lo = std::fmin(lo, SpriteBatch0[v].x);
    hi = std::fmax(hi, SpriteBatch0[v].x);
  }
  EXPECT_NEAR(lo, -3, 1e-5);
  EXPECT_NEAR(hi, 0, 1e-5);
  EXPECT_EQ(draws.drawn, 2);
}

TEST_F(BattleDrawTest, RingOwnerFixedTumbleAndSquashFrames) {
  // Graphic 29 seen from straight above lies flat; seen level it is tilted 60 degrees from facing.
  LookAt(D3DVECTOR{}, 90, 0, 20);
  Add(29, D3DVECTOR{0, 1, 0}, 1, 0);
  for (int v : {0, 1, 2, 4}) EXPECT_NEAR(SpriteBatch0[static_cast<size_t>(v)].y, 1, 1e-4);
  LookAt(D3DVECTOR{}, 0, 0, 20);
  ClearSpriteBatches();
  Add(29, D3DVECTOR{}, 1, 0);
  const D3DVECTOR a = VertexAt(SpriteBatch0[0]), b = VertexAt(SpriteBatch0[1]), c = VertexAt(SpriteBatch0[2]);
  Single length;
  const D3DVECTOR normal = VecNormalize(VecCross(VecSubtract(b, a), VecSubtract(c, a)), length);
  EXPECT_NEAR(std::fabs(normal.z), 0.5, 1e-4);  // cos 60 against the line of sight (+z)

  // Graphic 17 fixed to a ship turned 90 degrees: the patch turns with it.
  EnemyShip ship;
  ship.Rotation = RotateMatrixY(IdentityMatrix(), 90);
  EnemyShips.Append(ship);
  ClearSpriteBatches();
  D3DVECTOR axis{};
  AddEffectSprite(D3DVECTOR{}, 17, -1, 2, 2, 2, 0, axis, D3DVECTOR{}, 1, 0.5f, ObjectShip, 1);
  ExpectVector(VertexAt(SpriteBatch1[0]), D3DVECTOR{0, -2, -2});
  ExpectVector(VertexAt(SpriteBatch1[4]), D3DVECTOR{0, 2, 2});
  EXPECT_EQ(SpriteBatch1[0].color.value, ColorHSV(-1, 1, 0.5f, 1).value);
  EXPECT_FLOAT_EQ(SpriteBatch1[1].tu, 0.5f);
  EXPECT_FLOAT_EQ(SpriteBatch1[1].tv, 0);

  // Graphic 19 at phase 0.9, pitched 90 degrees: the flat chunk stands up, half faded.
  SimulationHalted = true;
  axis = D3DVECTOR{90, 0, 0};
  AddEffectSprite(D3DVECTOR{5, 0, 0}, 19, 0, 2, 3, 4, 0.9f, axis, D3DVECTOR{}, 1, 1, 0, 0);
  ExpectVector(VertexAt(SpriteBatch2[0]), D3DVECTOR{3, -4, 0});
  EXPECT_EQ(SpriteBatch2[0].color.value, ColorHSV(-1, 1, 0.5f, 0.5f).value);
  EXPECT_FLOAT_EQ(SpriteBatch2[1].tu, 0);
  EXPECT_FLOAT_EQ(SpriteBatch2[1].tv, 0.75f);

  // Graphic 5 at phase 0.1: squashed to (1.25, 1.5) and 0.45 of its size.
  ClearSpriteBatches();
  Add(5, D3DVECTOR{}, 2, 0.1f);
  ExpectVector(VertexAt(SpriteBatch0[0]), D3DVECTOR{-1.25f * 0.9f, -1.5f * 0.9f, 0});
  EXPECT_EQ(SpriteBatch0[0].color.value, ColorHSV(0, 1, 0.65f * 0.9f, 1).value);
}

TEST_F(BattleDrawTest, TheWarpFlashRunsRedThenWhiteThenBlue) {
  ScriptedDraws draws{0, 0};  // r = 0.75
  Add(13, D3DVECTOR{}, 1, 0.2f);
  // t = 1 - 0.2 / 0.4 = 0.5, red; size 0.75 x (0.6 + 0.4 x 0.8)
  EXPECT_EQ(SpriteBatch0[0].color.value, ColorHSV(0, 0.5f, 1, 1).value);
  EXPECT_EQ(SpriteBatch0[6].color.value, ColorHSV(0, 0.05f, 1.2f, 1).value);
  EXPECT_NEAR(SpriteBatch0[0].x, -0.75 * 0.92, 1e-5);
  ClearSpriteBatches();
  Add(13, D3DVECTOR{}, 1, 0.8f);
  EXPECT_EQ(SpriteBatch0[0].color.value, ColorHSV(210, 1, 1, 1).value);
  EXPECT_EQ(SpriteBatch0[6].color.value, ColorHSV(220, 0.1f, 1.2f, 1).value);
  EXPECT_EQ(draws.drawn, 2);
}

TEST_F(BattleDrawTest, TwinAndTripleBoltsLieLevelAcrossTheShotWhateverItsPitch) {
  Single length;
  const D3DVECTOR up45 = VecNormalize(D3DVECTOR{1, 1, 0}, length);  // yaw 90, pitch 45
  const D3DVECTOR pos{0, 1, 2};
  Add(32, pos, 1, 0.5f, up45);
  ASSERT_EQ(Quads(SpriteBatch0), 4);
  ExpectVector(QuadCentre(SpriteBatch0, 0), D3DVECTOR{0, 1, 2.14f});
  ExpectVector(QuadCentre(SpriteBatch0, 1), D3DVECTOR{0, 1, 2.14f});
  ExpectVector(QuadCentre(SpriteBatch0, 2), D3DVECTOR{0, 1, 1.86f});
  ClearSpriteBatches();
  Add(33, pos, 2, 0.5f, D3DVECTOR{0, 0, -1});  // yaw 0: the offsets lie along x
  ASSERT_EQ(Quads(SpriteBatch0), 6);
  ExpectVector(QuadCentre(SpriteBatch0, 0), pos);
  ExpectVector(QuadCentre(SpriteBatch0, 2), D3DVECTOR{0.4f, 1, 2});
  ExpectVector(QuadCentre(SpriteBatch0, 4), D3DVECTOR{-0.4f, 1, 2});
}

TEST_F(BattleDrawTest, AnimatedBoltsFlashesAndShearingBeamsPickTheirFramesAndColours) {
  // Graphic 35: four frames by phase; a phase of 1 holds the last.
  const struct { Single phase, u0, v0; } frames[] = {
      {0, 0.375f, 0.5625f}, {0.3f, 0.375f, 0.5f}, {0.6f, 0.4375f, 0.5f}, {0.9f, 0.4375f, 0.5625f}, {1.0f, 0.4375f, 0.5625f}};
  for (const auto& f : frames) {
    ClearSpriteBatches();
    Add(35, D3DVECTOR{}, 1, f.phase);
    EXPECT_FLOAT_EQ(SpriteBatch0[1].tu, f.u0) << f.phase;
    EXPECT_FLOAT_EQ(SpriteBatch0[1].tv, f.v0) << f.phase;
    EXPECT_FLOAT_EQ(SpriteBatch0[4].tu, f.u0 + 0.0625f) << f.phase;
  }
  // Graphic 51: a quarter of sheet 2 by phase, brightest at the middle.
  const struct { Single phase, u0, v0, value; } quarters[] = {
      {0.1f, 0, 0, 0.8f}, {0.3f, 0.5f, 0, 0.9f}, {0.6f, 0.5f, 0.5f, 0.95f}, {0.9f, 0, 0.5f, 0.8f}};
  for (const auto& q : quarters) {
    ClearSpriteBatches();
    Add(51, D3DVECTOR{}, 1, q.phase);
    EXPECT_FLOAT_EQ(SpriteBatch3[1].tu, q.u0) << q.phase;
    EXPECT_FLOAT_EQ(SpriteBatch3[1].tv, q.v0) << q.phase;
    EXPECT_EQ(SpriteBatch3[0].color.value, ColorHSV(-1, 1, q.value, 1).value) << q.phase;
  }
  // Graphic 53 at phase 0.5 (t 0.1, shear 0.25): two quads sheared apart, each with its own number.
  ClearSpriteBatches();
  ScriptedDraws draws{0, 0.5f};  // 0.35, then 0.425
  D3DVECTOR axis{};
  AddEffectSprite(D3DVECTOR{}, 53, 0, 1, 1, 4, 0.5f, axis, D3DVECTOR{1, 0, 0}, 0.5f, 1, 0, 0);
  ASSERT_EQ(Quads(SpriteBatch0), 2);
  EXPECT_EQ(SpriteBatch0[0].color.value, ColorHSV(210, 0.35f, 0.35f * 0.75f, 1).value);
  EXPECT_EQ(SpriteBatch0[6].color.value, ColorHSV(210, 0.35f, 0.425f * 0.75f, 1).value);
  // Corner 0 (x -1, y -1) moved by +0.25 and -0.25 in x: along the beam (stretch 4) and across it.
  ExpectVector(VertexAt(SpriteBatch0[0]), D3DVECTOR{-4, 0.75f, 0});
  ExpectVector(VertexAt(SpriteBatch0[6]), D3DVECTOR{-4, 1.25f, 0});
  EXPECT_EQ(draws.drawn, 2);
}

TEST_F(BattleDrawTest, TheFlushDrawsTheSolidsTheSmokeThenTheGlowsEachWithItsSheetAndStyle) {
  {
    Draw3DLog empty;
    FlushSpriteBatches();
    EXPECT_TRUE(empty.calls.empty());
  }
  Add(51, D3DVECTOR{}, 1, 0.5f);  // batch 3
  Add(1, D3DVECTOR{}, 1, 0.5f);   // batches 0 and 1
  Add(19, D3DVECTOR{}, 1, 0.5f);  // batch 2
  Draw3DLog rec;
  FlushSpriteBatches();
  const auto draws = rec.Draws();
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(rec.Count(RenderStateId::Texture), 3);
  // The two glow batches share their style: between their draws only the sheet changes.
  size_t glow0 = 0, glow1 = 0;
  for (size_t k = 0; k < rec.calls.size(); ++k)
    if (&rec.calls[k] == draws[2]) glow0 = k;
    else if (&rec.calls[k] == draws[3]) glow1 = k;
  for (size_t k = glow0 + 1; k < glow1; ++k)
    EXPECT_EQ(rec.calls[k].which, RenderStateId::Texture) << "state " << static_cast<int>(rec.calls[k].which);
  EXPECT_EQ(glow1 - glow0, 2u);
  struct Style {
    Integer texture;
    Long src, dest, zWrite, cull;
    bool key;
    Long count;
  } const styles[] = {{kSheet1, 5, 6, 1, 1, true, 6}, {kSheet1, 1, 4, 0, 3, false, 6}, {kSheet0, 3, 2, 0, 1, false, 6},
                      {kSheet2, 3, 2, 0, 1, false, 6}};
  for (size_t k = 0; k < 4; ++k) {
    const Draw3DCall& d = *draws[k];
    const DeviceState& s = d.state;
    EXPECT_EQ(d.record, Draw3DCall::LitVertex);
    EXPECT_EQ(d.primitiveType, 4);
    EXPECT_EQ(d.count, styles[k].count) << k;
    EXPECT_EQ(d.texture, styles[k].texture) << k;
    EXPECT_EQ(s.SrcBlend, styles[k].src) << k;
    EXPECT_EQ(s.DestBlend, styles[k].dest) << k;
    EXPECT_EQ(s.ZWrite, styles[k].zWrite) << k;
    EXPECT_EQ(s.CullMode, styles[k].cull) << k;
    EXPECT_EQ(s.ColorKey, styles[k].key) << k;
    EXPECT_TRUE(s.AlphaBlend);
    EXPECT_EQ(s.ZEnable, 1);
    EXPECT_EQ(s.ZFunc, 4);
    EXPECT_EQ(s.FillMode, 3);
    EXPECT_FALSE(s.Lighting);
    EXPECT_FALSE(s.Specular);
    EXPECT_FALSE(s.Fog);
    EXPECT_FLOAT_EQ(s.FogDensity, 0.004f);
    EXPECT_EQ(s.Ambient, 0xFFFFFFFFu);
    EXPECT_TRUE(SameMatrix(s.View, LastViewMatrix));
    EXPECT_TRUE(SameMatrix(s.World, IdentityMatrix()));
  }
  // The batches are not emptied by the flush.
  EXPECT_EQ(Quads(SpriteBatch0), 1);
}

TEST_F(BattleDrawTest, ClearingKeepsTheBatchesStorage) {
  for (int k = 0; k < 100; ++k) Add(12, D3DVECTOR{}, 1, 0);
  const size_t capacity = SpriteBatch0.capacity();
  ClearSpriteBatches();
  EXPECT_EQ(VertexUpper(SpriteBatch0), 0);
  EXPECT_EQ(SpriteBatch0.capacity(), capacity);
}
