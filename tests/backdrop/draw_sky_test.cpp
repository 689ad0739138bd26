// The skybox, the stars and suns and the lens flare through the 3D draw recorder: the draws, their
// states and textures, the sprites' places, sizes and colours, and the flare's line and fade.
#include <cmath>

#include "engine/projection.h"
#include "tests/backdrop/draw_test_support.h"

namespace {

using SkyDrawTest = BackdropDrawTest;

// The projection SetProjection builds for a far distance (the passes' other arguments).
D3DMATRIX ProjectionFor(Single far) {
  // SetProjection writes the global ProjectionMatrix, so the caller's matrix is set aside first.
  // The restore has to come last, because the second SetProjection call overwrites the global as
  // well. Without it, a state check made between two draws would change the projection that the
  // next draw uses.
  const D3DMATRIX kept = ProjectionMatrix;
  SetProjection(0.01f, far, 45, 1.0f, false);
  const D3DMATRIX built = ProjectionMatrix;
  SetProjection(0.01f, 512, 45, 1.0f, false);
  ProjectionMatrix = kept;
  return built;
}

// Checks what the six faces and the star field share; only the blend factors differ, so they are
// passed in. With the depth test and depth writes both off, the sky can neither be hidden by the z
// buffer nor leave anything in it. Primitive type 4 is Direct3D's triangle list, so six vertices
// make one quad.
void ExpectSkyState(const Draw3DCall& draw, Long src, Long dest) {
  EXPECT_TRUE(SameMatrix(draw.state.View, SkyViewMatrix));
  // SameMatrix compares bytes, not nearly equal floats, so the expected matrix has to come from
  // the same SetProjection arithmetic and cannot be typed in as rounded numbers.
  EXPECT_TRUE(SameMatrix(draw.state.Projection, ProjectionFor(1536)));
  EXPECT_TRUE(draw.state.AlphaBlend);
  EXPECT_EQ(draw.state.SrcBlend, src);
  EXPECT_EQ(draw.state.DestBlend, dest);
  EXPECT_EQ(draw.state.ZEnable, 0);
  EXPECT_EQ(draw.state.ZWrite, 0);
  EXPECT_EQ(draw.state.CullMode, kCullNone);
  EXPECT_FALSE(draw.state.Lighting);
  EXPECT_EQ(draw.primitiveType, 4);
}

// The stars' pass: additive, depth-tested without depth write, counter-clockwise faces culled.
void ExpectStarState(const Draw3DCall& draw) {
  EXPECT_TRUE(SameMatrix(draw.state.View, LastViewMatrix));
  // The far distance must exceed that of the far sphere on which AddStar places its stars, 46080
  // units out; 51200 leaves room behind it.
  EXPECT_TRUE(SameMatrix(draw.state.Projection, ProjectionFor(51200)));
  EXPECT_TRUE(draw.state.AlphaBlend);
  EXPECT_EQ(draw.state.SrcBlend, kSrcColour);
  EXPECT_EQ(draw.state.DestBlend, kOne);
  EXPECT_EQ(draw.state.ZEnable, 1);
  EXPECT_EQ(draw.state.ZWrite, 0);
  EXPECT_EQ(draw.state.ZFunc, 4);
  EXPECT_EQ(draw.state.CullMode, kCullCCW);
  EXPECT_FALSE(draw.state.Lighting);
  EXPECT_EQ(draw.texture, Geometry[GeomSuns].Texture1);
}

// A star (not a sun) placed ahead of the camera; AddStar would push it out to the far sphere.
Star& AddTestStar(const D3DVECTOR& position, Single size, Integer starClass, bool sun) {
  // The phases are fixed rather than drawn at random, so that sizes can be worked out by hand: a
  // twinkle of 0.5 gives the factor 0.5 x 0.02 + 0.1 = 0.11. The rows of Scene.Stars count from 1,
  // and Append returns the new row's index, which lets a caller adjust the star through the
  // returned reference.
  Star star;
  star.Class = starClass;
  star.Active = kTrue;
  star.Size = size;
  star.Position = position;
  star.IsSun = ToVBool(sun);
  star.TwinklePhase = 0.5f;
  star.SpinPhase = 0.25f;
  star.SpinSpeed = 0.0002f;
  star.TwinkleDirection = 1;
  return Scene.Stars[Scene.Stars.Append(star)];
}

}  // namespace

TEST_F(SkyDrawTest, TheSkyboxDrawsSixFacesInTheTablesOrderThenTheStarField) {
  for (const Integer set : {1, 2}) {
    Scene.SkyboxSet = set;
    Draw3DLog log;
    DrawSkybox(0, 0, 1024, 768);
    const std::vector<Draw3DCall> draws = DrawCopies(log);
    ASSERT_EQ(draws.size(), 7u);
    // +X, -X, +Z, -Z, +Y, -Y: where each face lies and its row within the set.
    const Integer rows[6] = {1, 3, 2, 4, 5, 6};
    const D3DVECTOR centres[6] = {{512, 0, 0}, {-512, 0, 0}, {0, 0, 512}, {0, 0, -512}, {0, 512, 0}, {0, -512, 0}};
    for (int f = 0; f < 6; ++f) {
      const Draw3DCall& face = draws[f];
      SCOPED_TRACE(f);
      // A face adds its texture to the background multiplied by that texture. The star field below
      // swaps the two factors, which squares its texture and adds it to the faces already drawn,
      // so it has to come after them.
      ExpectSkyState(face, kOne, kSrcColour);
      EXPECT_EQ(face.count, 6);
      // Each set takes six rows after the star field's own row at GeomStars. The +X face of set 2,
      // for example, is found at GeomStars + 6 x 1 + 1, the seventh row after it.
      EXPECT_EQ(face.texture, Geometry[GeomStars + 6 * (set - 1) + rows[f]].Texture1);
      const Quad quad = BillboardAt(face.litVertices, 0);
      EXPECT_NEAR(quad.centre.x, centres[f].x, 1e-3);
      EXPECT_NEAR(quad.centre.y, centres[f].y, 1e-3);
      EXPECT_NEAR(quad.centre.z, centres[f].z, 1e-3);
      // The face lies in its plane: every vertex has the centre's coordinate on the face's axis.
      for (const D3DLVERTEX& v : face.litVertices) {
        if (centres[f].x != 0) { EXPECT_NEAR(v.x, centres[f].x, 1e-3); }
        if (centres[f].y != 0) { EXPECT_NEAR(v.y, centres[f].y, 1e-3); }
        if (centres[f].z != 0) { EXPECT_NEAR(v.z, centres[f].z, 1e-3); }
        EXPECT_EQ(v.color.value, 0xFFFFFFFFu);
      }
      // The rectangle stops 0.002 short of every edge, so a face's corners do not sample the very
      // border of its texture.
      EXPECT_FLOAT_EQ(quad.u0, 0.002f);
      EXPECT_FLOAT_EQ(quad.v0, 0.002f);
      EXPECT_FLOAT_EQ(quad.u1, 0.998f);
      EXPECT_FLOAT_EQ(quad.v1, 0.998f);
    }
    const Draw3DCall& field = draws[6];
    ExpectSkyState(field, kSrcColour, kOne);
    // All six star field quads travel in one draw, 6 x 6 = 36 vertices, whereas each face needs
    // its own draw because each has its own texture.
    EXPECT_EQ(field.count, 36);
    EXPECT_EQ(field.texture, Geometry[GeomStars].Texture1);
    for (size_t q = 0; q < 6; ++q) {
      const Quad quad = BillboardAt(field.litVertices, q);
      // Only the distance from the origin is checked here, so the order of the star field's quads
      // is left open.
      EXPECT_NEAR(VecLength(quad.centre), 512, 1e-3);
      EXPECT_EQ(quad.u0, 0);
      EXPECT_EQ(quad.v1, 5);
    }
  }
  // The skybox tests its visibility against the view it was drawn with.
  EXPECT_TRUE(SameMatrix(CullMatrix, ViewMatrix));
  EXPECT_EQ(Viewport.Width, 1024);
  EXPECT_EQ(Viewport.Height, 768);
}

TEST_F(SkyDrawTest, AnEmptySceneDrawsTheSkyboxAlone) {
  for (const Integer detail : {1, 2, 3}) {
    TerrainDetail = detail;
    Draw3DLog log;
    // Neither the far pass nor the near pass may issue an empty draw when the scene holds nothing.
    // The seven draws are the skybox's six faces and its star field, whatever the detail level.
    DrawBackdrop();
    EXPECT_EQ(DrawCopies(log).size(), 7u) << detail;
  }
}

TEST_F(SkyDrawTest, StarsAndSunsGoToOneBatchAndTheFlaresToAnother) {
  AddTestStar(D3DVECTOR{-3000, 1000, 40000}, 2, 5, false);
  AddTestStar(D3DVECTOR{500, 300, 5000}, 1, 6, true);
  for (const Integer detail : {1, 2, 3}) {
    TerrainDetail = detail;
    // DrawStars is called without the pass that normally surrounds it, so the test supplies what
    // it relies on: the far projection, and a CullMatrix that matches the view. A stale CullMatrix
    // would test the stars' visibility against another camera.
    SetProjection(0.01f, 51200, 45, 1.0f, false);
    CullMatrix = ViewMatrix;
    Draw3DLog log;
    DrawStars();
    const std::vector<Draw3DCall> draws = DrawCopies(log);
    // Detail 1 leaves the flares out altogether, so there is no second draw, not even an empty
    // one. Details 2 and 3 both add it.
    ASSERT_EQ(draws.size(), detail == 1 ? 1u : 2u) << detail;
    ExpectStarState(draws[0]);
    EXPECT_EQ(draws[0].record, Draw3DCall::LitVertex);
    EXPECT_EQ(draws[0].count, 2 * 6 + 3 * 6);  // a star's core and halo; a sun's disc, glow and corona
    if (detail == 1) continue;
    // The flares keep the stars' pass and texture.
    EXPECT_EQ(draws[1].record, Draw3DCall::ScreenVertex);
    // There are 17 quads for the one sun; the plain star contributes none.
    EXPECT_EQ(draws[1].count, 17 * 6);
    EXPECT_EQ(draws[1].primitiveType, 4);
    ExpectStarState(draws[1]);
  }
}

TEST_F(SkyDrawTest, AStarIsACoreAndAHaloAndASunADiscAGlowAndACorona) {
  // At detail 1 there are no flares, so the single draw holds just the five quads examined below.
  TerrainDetail = 1;
  SimulationHalted = true;  // phases as set
  const D3DVECTOR at{-3000, 1000, 40000};
  AddTestStar(at, 2, 5, false);  // s = 2 x 1500 x (0.5 x 0.02 + 0.1) = 330
  AddTestStar(at, 2, 9, true);   // s = 2 x 750 x 0.11 = 165; an unknown class is white
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  CullMatrix = ViewMatrix;
  Draw3DLog log;
  DrawStars();
  const std::vector<Draw3DCall> draws = DrawCopies(log);
  const LVertexList& v = draws.at(0).litVertices;
  // The size is half a quad's side, which is why the half diagonal is compared with size x
  // sqrt(2): a halo of 330 gives about 466.7. The texture cells are half the texture wide.
  struct Expected { double size; uint32_t colour; Single u0, v0; };
  const uint32_t white = 0xFFFFFFFFu, yellow = ColorHSV(50, 0.75f, 0.65f, 1).value;
  // The first two rows belong to the star and the last three to the sun, in the order they were
  // added. The star's core is 0.35 x 330 = 115.5 and stays white whatever the class; only the halo
  // takes the class colour. The sun's quads are 90.75, 247.5 and 165.
  const Expected quads[5] = {{0.35 * 330, white, 0, 0.5f},   {330, yellow, 0, 0.5f},   {0.55 * 165, white, 0.5f, 0.5f},
                             {1.5 * 165, white, 0, 0},       {165, white, 0.5f, 0.5f}};
  for (size_t q = 0; q < 5; ++q) {
    const Quad quad = BillboardAt(v, q);
    EXPECT_NEAR(quad.centre.x, at.x, 0.05);
    EXPECT_NEAR(quad.centre.z, at.z, 0.05);
    // The aim matrix's axes shrink a little off the camera's horizon: within 0.5 per cent.
    EXPECT_NEAR(quad.HalfDiagonal(), quads[q].size * std::sqrt(2.0), quads[q].size * 0.005) << q;
    EXPECT_EQ(quad.colour, quads[q].colour) << q;
    EXPECT_FLOAT_EQ(quad.u0, quads[q].u0) << q;
    EXPECT_FLOAT_EQ(quad.v0, quads[q].v0) << q;
    EXPECT_FLOAT_EQ(quad.u1, quads[q].u0 + 0.5f) << q;
  }
  // Each class has its colour.
  const std::pair<Integer, uint32_t> classes[] = {
      {1, ColorHSV(230, 0.45f, 0.65f, 1).value}, {2, ColorHSV(230, 0.27f, 0.65f, 1).value},
      {3, ColorHSV(230, 0.1f, 0.65f, 1).value},  {4, ColorHSV(50, 0.25f, 0.65f, 1).value},
      {6, ColorHSV(40, 0.65f, 0.65f, 1).value},  {7, ColorHSV(20, 0.6f, 0.65f, 1).value},
      {0, white}};
  for (const auto& [starClass, colour] : classes) {
    // InitTerrain empties the scene, so the new star is again the first one, and clearing the log
    // keeps draw 0 from being the previous class's.
    InitTerrain(1);
    AddTestStar(at, 2, starClass, false);
    log.Clear();
    DrawStars();
    // Quad 1 is the halo. Quad 0, the core, is white for every class and would tell nothing.
    EXPECT_EQ(BillboardAt(DrawCopies(log).at(0).litVertices, 1).colour, colour) << starClass;
  }
}

TEST_F(SkyDrawTest, TheTwinkleSwingsAndTheSunsTurn) {
  // At 0.0002 per millisecond, a frame of 16 ms moves the twinkle by 0.0032. Both starting phases
  // lie closer than that to their limit, so a single frame has to cross it.
  FrameMs = 16;
  AddTestStar(D3DVECTOR{0, 0, 40000}, 1, 1, false).TwinklePhase = 0.999f;
  AddTestStar(D3DVECTOR{0, 0, 5000}, 1, 1, true);
  Scene.Stars[2].TwinklePhase = 0.001f;
  Scene.Stars[2].TwinkleDirection = -1;
  // The spin is a turn, so it wraps round past 1, while the twinkle bounces back and reverses its
  // direction.
  Scene.Stars[2].SpinPhase = 0.99999f;
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  CullMatrix = ViewMatrix;
  // Drawing is what advances the phases, by one frame's step in each call. A second DrawStars here
  // would move them again and break the values below.
  DrawStars();
  // 0.999 + 0.0002 x 16 = 1.0022, reflected to 0.9978 and turned down.
  EXPECT_NEAR(Scene.Stars[1].TwinklePhase, 0.9978, 1e-6);
  EXPECT_EQ(Scene.Stars[1].TwinkleDirection, -1);
  EXPECT_EQ(Scene.Stars[1].SpinPhase, 0.25f);  // a star does not turn
  // 0.001 - 0.0032 = -0.0022, reflected to 0.0022 and turned up.
  EXPECT_NEAR(Scene.Stars[2].TwinklePhase, 0.0022, 1e-6);
  EXPECT_EQ(Scene.Stars[2].TwinkleDirection, 1);
  // 0.99999 + 0.0002 x 0.015 x 16 = 1.000038, less 1.
  EXPECT_NEAR(Scene.Stars[2].SpinPhase, 0.000038, 1e-6);
}

TEST_F(SkyDrawTest, TheFlareLiesOnTheLineFromTheSunThroughTheCentre) {
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  const D3DVECTOR sunAt{1200, 600, 5000};
  Single depth = 0;
  // The sun's place on the screen is found with the same viewport and matrices that DrawLensFlare
  // works under, so the expected line does not depend on hand-computed pixels.
  const D3DVECTOR sun = WorldToScreen(sunAt, Viewport, ProjectionMatrix, LastViewMatrix, IdentityMatrix(), depth);
  const D3DVECTOR centre{512, 384, 0};
  const D3DVECTOR toCentre = VecSubtract(centre, D3DVECTOR{sun.x, sun.y, 0});
  // The distance is measured in half viewport widths: r is 0 at the centre and 1 at 512 pixels
  // from it.
  const double r = VecLength(toCentre) / 512;
  // These bounds guard the test itself. Near r = 0 all the quads would fall together and any line
  // would pass; at r = 1 the fade 1 - r x r reaches zero and the colours would no longer differ.
  ASSERT_GT(r, 0.2);
  ASSERT_LT(r, 1);

  TLVertexList flares = NewVertexList<D3DTLVERTEX>();
  // The intensity goes in and comes out: DrawLensFlare multiplies it by the fade and leaves the
  // result in the caller's variable.
  Single intensity = 0.85f;
  DrawLensFlare(flares, sunAt, 2.0f, intensity);
  ASSERT_EQ(VertexUpper(flares), 17 * 6);
  EXPECT_NEAR(intensity, (1 - r * r) * 0.85, 1e-5);
  // f is the place along the line, k the half size in pixels for a size of 1, and value the share
  // of the faded intensity. The cells are a quarter of the texture wide.
  struct Row { double f, k; Integer hue; Single saturation, value, u0, v0; };
  const Row table[17] = {{-1.3, 30, -1, 1, 0.5f, 0.75f, 0.25f},   {-1.6, 70, -1, 1, 0.2f, 0.5f, 0.25f},
                         {-2.0, 15, -1, 1, 0.2f, 0.5f, 0.25f},    {-0.1, 5, -1, 1, 0.8f, 0.5f, 0},
                         {0.1, 5, -1, 1, 0.8f, 0.5f, 0},          {-0.25, 15, 40, 1, 0.5f, 0.5f, 0.25f},
                         {-0.75, 20, 40, 1, 0.5f, 0.75f, 0.25f},  {0.25, 15, 40, 1, 0.5f, 0.5f, 0.25f},
                         {0.3, 45, 40, 1, 0.5f, 0.75f, 0.25f},    {0.35, 30, 40, 1, 0.5f, 0.5f, 0.25f},
                         {-0.5, 30, 220, 0.5f, 0.5f, 0.5f, 0.25f}, {-0.55, 45, 220, 0.5f, 0.5f, 0.75f, 0.25f},
                         {-0.6, 15, 220, 0.5f, 0.5f, 0.5f, 0.25f}, {1.0, 150, 220, 0.2f, 0.7f, 0.75f, 0},
                         {0.5, 15, 240, 1, 0.8f, 0.5f, 0},        {0.48, 20, 180, 1, 0.5f, 0.5f, 0.25f},
                         {0.75, 75, 70, 0.6f, 0.5f, 0.75f, 0.25f}};
  for (size_t q = 0; q < 17; ++q) {
    SCOPED_TRACE(q);
    const Quad quad = ScreenQuadAt(flares, q);
    // f = -1 is the sun itself, 0 the centre, 1 the mirror point.
    EXPECT_NEAR(quad.centre.x, centre.x + toCentre.x * table[q].f, 0.01);
    // The step is not normalised, so the flare stretches as the sun leaves the centre. With f =
    // -1.6 a quad lies beyond the sun by 0.6 of the sun's distance from the centre.
    EXPECT_NEAR(quad.centre.y, centre.y + toCentre.y * table[q].f, 0.01);
    // The first row has k = 30, which at size 2 gives a half width of 60 pixels.
    EXPECT_NEAR(quad.half.x, table[q].k * 2, 1e-3);
    EXPECT_NEAR(quad.half.y, table[q].k * 2, 1e-3);
    // This uses the intensity after the call, so the fade reaches the colours through the value
    // and leaves hue and saturation alone.
    EXPECT_EQ(quad.colour, ColorHSV(table[q].hue, table[q].saturation, intensity * table[q].value, 1).value);
    EXPECT_FLOAT_EQ(quad.u0, table[q].u0);
    EXPECT_FLOAT_EQ(quad.v0, table[q].v0);
    EXPECT_FLOAT_EQ(quad.u1, table[q].u0 + 0.25f);
    EXPECT_FLOAT_EQ(quad.v1, table[q].v0 + 0.25f);
  }
}

TEST_F(SkyDrawTest, ASunOnTheCentreStacksTheFlareThereAtFullIntensity) {
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  TLVertexList flares = NewVertexList<D3DTLVERTEX>();
  Single intensity = 0.85f;
  // A point on the line of sight projects to the centre, so the line has no length and every f
  // gives the same place. The fade is 1 - 0 = 1, which leaves 0.85 as it was.
  DrawLensFlare(flares, Ahead(5000), 1.0f, intensity);
  ASSERT_EQ(VertexUpper(flares), 17 * 6);
  EXPECT_NEAR(intensity, 0.85, 1e-5);
  for (size_t q = 0; q < 17; ++q) {
    const Quad quad = ScreenQuadAt(flares, q);
    EXPECT_NEAR(quad.centre.x, 512, 0.01) << q;
    EXPECT_NEAR(quad.centre.y, 384, 0.01) << q;
  }
  EXPECT_EQ(ScreenQuadAt(flares, 3).colour, ColorHSV(-1, 1, 0.85f * 0.8f, 1).value);
}

TEST_F(SkyDrawTest, NoFlareForASunBehindTheEyeOrOutsideTheViewport) {
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  // The first two points lie behind the eye. Perspective division can still put such points inside
  // the viewport, so their x and y alone do not rule them out; the depth has to. The other two are
  // in front, but off to the side and off vertically.
  for (const D3DVECTOR& at : {D3DVECTOR{0, 0, -5000}, D3DVECTOR{300, 0, -5000}, D3DVECTOR{5000, 0, 3000},
                              D3DVECTOR{0, -4000, 4000}}) {
    TLVertexList flares = NewVertexList<D3DTLVERTEX>();
    Single intensity = 0.85f;
    DrawLensFlare(flares, at, 1.0f, intensity);
    EXPECT_EQ(VertexUpper(flares), 0) << at.x << " " << at.y << " " << at.z;
    // The comparison is exact: a flare that is not drawn must not touch the caller's intensity.
    EXPECT_EQ(intensity, 0.85f);
  }
  // A large sun just outside the right edge: its disc reaches into the view, its flare does not.
  TerrainDetail = 3;
  // Size 20 gives about 20 x 750 x 0.11 = 1650 units, so the disc's half side of about 900 reaches
  // back into the view from 2400.
  AddTestStar(D3DVECTOR{2400, 0, 5000}, 20, 4, true);
  Single depth = 0;
  // If the sun's centre were on the screen, the missing flare below would prove nothing.
  ASSERT_GT(WorldToScreen(D3DVECTOR{2400, 0, 5000}, Viewport, ProjectionMatrix, LastViewMatrix, IdentityMatrix(), depth).x,
            1024);
  CullMatrix = ViewMatrix;
  Draw3DLog log;
  DrawStars();
  const std::vector<Draw3DCall> draws = DrawCopies(log);
  // Detail 3 allows flares, so the single draw shows that an empty flare list is not sent. Its 18
  // vertices are the sun's three quads.
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].count, 18);
}

TEST_F(SkyDrawTest, EverySunsFlareStartsFromTheSameIntensity) {
  // Two suns at the same place: the first sun's faded intensity does not carry to the second.
  TerrainDetail = 2;
  AddTestStar(D3DVECTOR{1200, 600, 5000}, 1, 4, true);
  AddTestStar(D3DVECTOR{1200, 600, 5000}, 1, 4, true);
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  CullMatrix = ViewMatrix;
  SimulationHalted = true;
  Draw3DLog log;
  DrawStars();
  const std::vector<Draw3DCall> draws = DrawCopies(log);
  const TLVertexList& flares = draws.at(1).screenVertices;
  // Both flares share one batch in the order of the suns, so the first 102 vertices belong to the
  // first sun and the rest to the second.
  ASSERT_EQ(flares.size(), 2u * 17 * 6);
  TLVertexList first(flares.begin(), flares.begin() + 17 * 6), second(flares.begin() + 17 * 6, flares.end());
  first.push_back(D3DTLVERTEX{});
  second.push_back(D3DTLVERTEX{});
  // The colours carry the intensity, so a carried-over fade would show here: the second flare
  // would be dimmed by 1 - r x r twice.
  for (size_t q = 0; q < 17; ++q) EXPECT_EQ(ScreenQuadAt(first, q).colour, ScreenQuadAt(second, q).colour) << q;
}
