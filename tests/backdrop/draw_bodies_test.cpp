// Planets, black holes, asteroids and nebulae through the 3D draw recorder: the draws by detail,
// their states, textures, models and world matrices, and how the planet's glow is shared by the
// view.
#include <cmath>

#include "tests/backdrop/draw_test_support.h"
#include "tests/support/scripted_random.h"

namespace {

using BodiesDrawTest = BackdropDrawTest;

// The far pass's set-up for one kind of body, as DrawFarTerrain makes it.
void FarPass(Single far) {
  CullMatrix = ViewMatrix;
  SetViewport(0, 0, 1024, 768);
  // The far plane is the one thing that differs between callers: planet tests pass 2560, while the
  // tests of the more distant bodies pass 51200. A black hole at z 30000 would lie beyond the
  // planets' far plane.
  SetProjection(0.01f, far, 45, 1.0f, false);
}

// The scripted 0.25 stands in for a random draw while AddPlanet runs, so the planet comes out the
// same on each run. The new planet is the last in the list, which makes Upper() its index.
Integer AddTestPlanet(const D3DVECTOR& position, Long size, Long type, const D3DVECTOR& sunPosition, bool rings) {
  ScriptedDraws phase{0.25f};
  AddPlanet(position, size, type, sunPosition, 20, 1, kFalse, ToVBool(rings));
  return static_cast<Integer>(Scene.Planets.Upper());
}

// The world matrix DrawPlanets gives a planet: its spin before its own frame.
D3DMATRIX PlanetWorld(const Planet& p) {
  // Phase is a fraction of a turn: 0.25 gives 90 degrees. The order of the product matters,
  // because the spin has to happen about the planet's own axis before p.World tilts and places it.
  return MatrixMultiply(RotateMatrixY(IdentityMatrix(), static_cast<Single>(p.Phase * 360.0)), p.World);
}

bool AnyLightOn(const DeviceState& state) {
  // Light slots count from 1 here, so the loop runs up to and including kDeviceLights.
  for (int i = 1; i <= kDeviceLights; ++i)
    if (state.LightOn[i]) return true;
  return false;
}

// Fills the record by hand instead of going through random set-up, so the tests can predict the
// world matrix: the phase of 0.5 adds 180 degrees to the first angle, giving 190, 20, 30 at scale
// 3.
Asteroid& AddTestAsteroid(const D3DVECTOR& position, Integer detailClass) {
  Asteroid rock;
  rock.DetailClass = detailClass;
  rock.Active = kTrue;
  rock.Scale = 3;
  rock.Position = position;
  rock.Phase = 0.5f;
  rock.SpinSpeed = 0.0001f;
  rock.Angles = D3DVECTOR{10, 20, 30};
  return Scene.Asteroids[Scene.Asteroids.Append(rock)];
}

// The two colours differ in each channel, so a blend with the weights swapped gives a visibly
// different result. Size, spin and speed are the same for all test clouds; the parameters carry
// what the tests vary.
NebulaCloud& AddTestCloud(const D3DVECTOR& position, bool dark, Integer detailClass, Single blendPhase) {
  NebulaCloud cloud;
  cloud.DetailClass = detailClass;
  cloud.Active = kTrue;
  cloud.Size = 400;
  cloud.Position = position;
  cloud.Dark = ToVBool(dark);
  cloud.Colour1 = NebulaColour{0.2f, 0.4f, 0.6f, 0};
  cloud.Colour2 = NebulaColour{0.9f, 0.7f, 0.1f, 0};
  cloud.BlendPhase = blendPhase;
  cloud.SpinPhase = 0.125f;
  cloud.SpinSpeed = 0.0001f;
  cloud.BlendDirection = 1;
  return Scene.NebulaClouds[Scene.NebulaClouds.Append(cloud)];
}

}  // namespace

TEST_F(BodiesDrawTest, APlanetGainsItsAtmosphereAndHaloWithTheDetail) {
  AddStar(D3DVECTOR{-20000, 5000, 20000}, 10, 4, kTrue);  // a sun light for the sphere
  const D3DVECTOR at{300, -100, 1500};
  const Integer p = AddTestPlanet(at, 10, 3, D3DVECTOR{-20000, 5000, 20000}, false);
  SimulationHalted = true;
  const GeometryRec& row = Geometry[GeomPlanets + 3];
  for (const Integer detail : {1, 2, 3}) {
    SCOPED_TRACE(detail);
    TerrainDetail = detail;
    FarPass(2560);
    Draw3DLog log;
    DrawPlanets();
    const std::vector<Draw3DCall> draws = DrawCopies(log);
    // The halo joins the atmosphere's batch instead of getting its own, so going from detail 2 to
    // 3 leaves the number of draws at two and shows up in the vertex count below.
    ASSERT_EQ(draws.size(), detail == 1 ? 1u : 2u);
    if (detail >= 2) {
      // The glow: halo (detail 3) and atmosphere in one batch, additive, unlit, no light on.
      const Draw3DCall& glow = draws[0];
      // A billboard is two triangles, 6 vertices, so 12 means halo and atmosphere together.
      EXPECT_EQ(glow.count, detail == 3 ? 12 : 6);
      EXPECT_EQ(glow.state.SrcBlend, kOne);
      EXPECT_EQ(glow.state.DestBlend, kOne);
      EXPECT_TRUE(glow.state.AlphaBlend);
      EXPECT_EQ(glow.state.Ambient, 0u);
      EXPECT_FALSE(glow.state.Lighting);
      EXPECT_FALSE(AnyLightOn(glow.state));
      // The glow is drawn before the sphere and leaves the depth buffer alone, so it cannot hide
      // the opaque sphere that follows.
      EXPECT_EQ(glow.state.ZWrite, 0);
      EXPECT_EQ(glow.texture, Geometry[GeomPlanets].Texture1);
      // The halo is the first quad when it is present, which moves the atmosphere from position 0
      // to 1 at detail 3.
      const Quad atmosphere = BillboardAt(glow.litVertices, detail == 3 ? 1 : 0);
      EXPECT_NEAR(atmosphere.HalfDiagonal(), 50 * Scene.Planets[p].Scale * std::sqrt(2.0), 0.01);
      // Halo, atmosphere and ring share one texture, so the corners tell which part each one
      // takes: the atmosphere starts at u 0.5 and ends at v 0.5, the halo starts at 0.5 in both,
      // and the ring ends at 0.5 in both.
      EXPECT_FLOAT_EQ(atmosphere.u0, 0.5f);
      EXPECT_FLOAT_EQ(atmosphere.v1, 0.5f);
      if (detail == 3) {
        const Quad halo = BillboardAt(glow.litVertices, 0);
        EXPECT_FLOAT_EQ(halo.u0, 0.5f);
        EXPECT_FLOAT_EQ(halo.v0, 0.5f);
      }
    }
    // The sphere: opaque, lit by the sun near it, coarse at detail 1 and fine above.
    const Draw3DCall& sphere = draws.back();
    const Model& model = Models[detail == 1 ? row.Model1 : row.Model2];
    EXPECT_EQ(sphere.record, Draw3DCall::ModelVertex);
    EXPECT_EQ(sphere.count, static_cast<Long>(model.Objects[1].Vertices.size()));
    EXPECT_FALSE(sphere.state.AlphaBlend);
    EXPECT_TRUE(sphere.state.Lighting);
    EXPECT_TRUE(sphere.state.LightOn[1]);
    EXPECT_TRUE(sphere.state.NormalizeNormals);
    EXPECT_EQ(sphere.state.ZWrite, 1);
    EXPECT_EQ(sphere.state.Ambient, RGB24(0.05f, 0.05f, 0.05f).value);
    EXPECT_EQ(sphere.texture, row.Texture1);
    // The material comes from Model1 even at details 2 and 3, where the vertices are Model2's.
    // Comparing bytes works because D3DMATERIAL7 holds nothing but floats and so has no padding.
    EXPECT_EQ(std::memcmp(&sphere.state.Material, &Models[row.Model1].Material, sizeof(D3DMATERIAL7)), 0);
    EXPECT_TRUE(SameMatrix(sphere.state.World, PlanetWorld(Scene.Planets[p])));
    EXPECT_TRUE(SameMatrix(sphere.state.Projection, ProjectionMatrix));
  }
}

// Calls DrawPlanet directly with a chosen sun direction, so that the shares are exactly 0 or 1 and
// the colours can be compared as whole 32-bit values without rounding slack.
TEST_F(BodiesDrawTest, TheViewSharesTheGlowBetweenAtmosphereAndHalo) {
  const D3DVECTOR at{0, 0, 1500};
  const Single scale = 2;
  const Single glow[3] = {0.8f, 0.6f, 0.4f};
  const uint32_t full = RGB24(glow[0], glow[1], glow[2]).value;
  Single length = 0;
  const D3DVECTOR sight = VecNormalize(VecSubtract(at, Camera.Eye), length);
  struct Case { Integer detail; D3DVECTOR sunDirection; uint32_t halo, atmosphere; };
  const Case cases[] = {
      {3, sight, 0, full},                    // along the sun direction: all atmosphere
      {3, D3DVECTOR{1, 0, 0}, full, 0},       // across it: all halo
      {2, D3DVECTOR{1, 0, 0}, 0, full},       // detail 2: no halo, the full atmosphere
  };
  for (const Case& c : cases) {
    TerrainDetail = c.detail;
    FarPass(2560);
    Draw3DLog log;
    DrawPlanet(at, 1, scale, IdentityMatrix(), c.sunDirection, kFalse, glow[0], glow[1], glow[2], kFalse, 0, 0, 0,
               ColorARGBValue{});
    const std::vector<Draw3DCall> draws = DrawCopies(log);
    ASSERT_EQ(draws.size(), 2u);
    const LVertexList& v = draws[0].litVertices;
    // A share of 0 does not drop the quad: both are still in the batch at detail 3, one of them
    // with colour 0, which adds nothing under the additive blend. The positions 0 and 1 therefore
    // hold for either direction.
    if (c.detail == 3) {
      EXPECT_EQ(BillboardAt(v, 0).colour, c.halo);
      EXPECT_EQ(BillboardAt(v, 1).colour, c.atmosphere);
    } else {
      ASSERT_EQ(draws[0].count, 6);
      EXPECT_EQ(BillboardAt(v, 0).colour, c.atmosphere);
    }
  }
}

TEST_F(BodiesDrawTest, ARingIsDrawnFlatInThePlanetsFrameAndHasItsOwnTest) {
  TerrainDetail = 1;
  FarPass(2560);
  // Sphere radius 50, ring radius 30 + 110 = 140; the view's half width at z 1000 is about 427.
  const Single halfWidth = static_cast<Single>(1030 * std::tan(22.5 * M_PI / 180));
  // The planet's centre is 90 units outside the view's edge. The sphere's radius of 50 does not
  // reach back in, the ring's 140 does, so a draw here proves that the ring is tested with its own
  // radius.
  const D3DVECTOR beside{halfWidth + 90, 0, 1000};
  const D3DMATRIX world = BuildWorldMatrix(1, 1, 1, 20, 30, 0, beside.x, beside.y, beside.z, 0, 0, 0);
  const ColorARGBValue ringColour = RGB24(0.3f, 0.3f, 0.33f);
  Draw3DLog log;
  DrawPlanet(beside, 2, 1, world, D3DVECTOR{1, 0, 0}, kFalse, 1, 1, 1, kTrue, 0.3f, 0.3f, 0.33f, ringColour);
  std::vector<Draw3DCall> draws = DrawCopies(log);
  ASSERT_EQ(draws.size(), 1u);  // the ring alone
  const Draw3DCall& ring = draws[0];
  EXPECT_EQ(ring.count, 6);
  EXPECT_EQ(ring.state.SrcBlend, kOne);
  // This blend gives source + background x (1 - source), which brightens without passing 1: a ring
  // channel of 0.3 over a background of 0.5 gives 0.3 + 0.35 = 0.65.
  EXPECT_EQ(ring.state.DestBlend, kInvSrcColour);
  // The ring is a single flat quad, so with culling on it would vanish when seen from its other
  // side.
  EXPECT_EQ(ring.state.CullMode, kCullNone);
  EXPECT_EQ(ring.state.Ambient, 0u);
  EXPECT_FALSE(AnyLightOn(ring.state));
  EXPECT_EQ(ring.texture, Geometry[GeomPlanets].Texture1);
  EXPECT_TRUE(SameMatrix(ring.state.World, world));
  const Quad quad = BillboardAt(ring.litVertices, 0);
  EXPECT_EQ(quad.colour, ringColour.value);
  EXPECT_NEAR(quad.half.x, 140, 1e-3);
  EXPECT_EQ(quad.half.y, 0);  // in the planet's own XZ plane
  EXPECT_NEAR(quad.half.z, 140, 1e-3);
  EXPECT_FLOAT_EQ(quad.u1, 0.5f);
  EXPECT_FLOAT_EQ(quad.v1, 0.5f);

  // Without rings nothing is drawn; further out the ring's test fails too.
  log.Clear();
  DrawPlanet(beside, 2, 1, world, D3DVECTOR{1, 0, 0}, kFalse, 1, 1, 1, kFalse, 0, 0, 0, ringColour);
  EXPECT_TRUE(DrawCopies(log).empty());
  // 200 units outside the edge is more than the ring's 140, so neither test passes now. The log
  // needs no clearing in between, as the call before left it empty.
  DrawPlanet(D3DVECTOR{halfWidth + 200, 0, 1000}, 2, 1, world, D3DVECTOR{1, 0, 0}, kFalse, 1, 1, 1, kTrue, 0, 0, 0,
             ringColour);
  EXPECT_TRUE(DrawCopies(log).empty());
}

TEST_F(BodiesDrawTest, ABlackHoleGainsItsGlowAndDarkeningWithTheDetail) {
  ScriptedDraws draws{0.5f};  // the hole's phase, then the glow's flicker
  AddBlackHole(D3DVECTOR{200, 100, 30000}, 4, 30, 1);
  SimulationHalted = true;
  for (const Integer detail : {1, 2, 3}) {
    SCOPED_TRACE(detail);
    TerrainDetail = detail;
    FarPass(51200);
    // Queues a fresh value for each round, so the flicker does not depend on what earlier rounds
    // used up.
    draws.Add(0.5f);
    Draw3DLog log;
    DrawBlackHoles();
    const std::vector<Draw3DCall> batches = DrawCopies(log);
    // The flickering glow of detail 2 is one more quad in the existing batch; it is the darkening
    // of detail 3 that adds a batch, in front of the others.
    ASSERT_EQ(batches.size(), detail == 3 ? 3u : 2u);
    for (const Draw3DCall& b : batches) EXPECT_EQ(b.texture, Geometry[GeomBlackHole].Texture1);
    // Counted from the end because the darkening shifts the rest: the glowing batch is number 0 at
    // details 1 and 2 but number 1 at detail 3. The size check above keeps the subtraction from
    // going below 0.
    const Draw3DCall& glowing = batches[batches.size() - 2];
    const Draw3DCall& cores = batches.back();
    // Discs: two disc quads, the flickering glow from detail 2, the white ring.
    const std::vector<uint32_t> colours =
        detail == 1 ? std::vector<uint32_t>{ColorHSV(50, 1, 1, 1).value, ColorHSV(30, 1, 1, 1).value, 0xFFFFFFFFu}
                    : std::vector<uint32_t>{ColorHSV(50, 1, 1, 1).value, ColorHSV(30, 1, 1, 1).value,
                                            ColorHSV(50, 0.5f, 0.9f, 1).value, 0xFFFFFFFFu};
    // Half side lengths in drawing order, matching the colours above. Dividing a quad's half
    // diagonal by the square root of 2 gives the same measure; the tolerance is half a percent,
    // 7.5 units for 1500.
    const std::vector<double> sizes = detail == 1 ? std::vector<double>{1500, 3000, 700}
                                                  : std::vector<double>{1500, 3000, 1200, 700};
    ASSERT_EQ(glowing.count, static_cast<Long>(6 * colours.size()));
    for (size_t q = 0; q < colours.size(); ++q) {
      const Quad quad = BillboardAt(glowing.litVertices, q);
      EXPECT_EQ(quad.colour, colours[q]) << q;
      EXPECT_NEAR(quad.HalfDiagonal() / std::sqrt(2.0), sizes[q], sizes[q] * 0.005) << q;
    }
    // The source is multiplied by itself before it is added, so dim parts of the discs fade faster
    // than bright ones: 0.5 adds 0.25, while 1 adds 1.
    EXPECT_EQ(glowing.state.SrcBlend, kSrcColour);
    EXPECT_EQ(glowing.state.DestBlend, kOne);
    EXPECT_FALSE(glowing.state.Lighting);
    EXPECT_EQ(glowing.state.ZWrite, 0);
    // The core blacks out what lies behind it and writes depth.
    ASSERT_EQ(cores.count, 6);
    EXPECT_EQ(BillboardAt(cores.litVertices, 0).colour, 0xFFFFFFFFu);
    EXPECT_NEAR(BillboardAt(cores.litVertices, 0).HalfDiagonal() / std::sqrt(2.0), 4 * 68, 4 * 68 * 0.005);
    EXPECT_FLOAT_EQ(BillboardAt(cores.litVertices, 0).u0, 0.875f);
    EXPECT_EQ(cores.state.SrcBlend, kZero);
    EXPECT_EQ(cores.state.DestBlend, kInvSrcColour);
    EXPECT_EQ(cores.state.ZWrite, 1);
    if (detail == 3) {
      const Draw3DCall& darkening = batches[0];
      EXPECT_EQ(darkening.litVertices.size(), glowing.litVertices.size());
      EXPECT_EQ(darkening.state.SrcBlend, kZero);
      EXPECT_EQ(darkening.state.DestBlend, kInvSrcColour);
      EXPECT_TRUE(darkening.state.Lighting);
      EXPECT_FALSE(AnyLightOn(darkening.state));
      // With this blend a source of 0.5 keeps half of the background, so 0.8 behind it becomes
      // 0.4. The pass comes before the glowing one, so the light of the discs is added afterwards
      // and is not dimmed itself.
      EXPECT_EQ(darkening.state.Ambient, ColorARGB(0.5f, 0.5f, 0.5f, 1).value);
      // A plain white material: the ambient grey reaches the vertex whatever was set before.
      const D3DMATERIAL7& m = darkening.state.Material;
      EXPECT_EQ(m.ambient.r, 1);
      EXPECT_EQ(m.diffuse.g, 1);
      EXPECT_EQ(m.emissive.b, 0);
      EXPECT_EQ(m.specular.r, 0);
    }
  }
}

TEST_F(BodiesDrawTest, TheDiscSpinsAndTiltsBeforeItFacesTheEye) {
  ScriptedDraws draws{0.25f};
  AddBlackHole(D3DVECTOR{0, 0, 30000}, 4, 30, -1);
  FrameMs = 10;
  TerrainDetail = 1;
  FarPass(51200);
  Draw3DLog log;
  DrawBlackHoles();
  // 0.25 - 4e-5 x 10 = 0.2496.
  EXPECT_NEAR(Scene.BlackHoles[1].Phase, 0.2496, 1e-6);
  const BlackHole& hole = Scene.BlackHoles[1];
  // The expected corners use the phase read after the draw, so this also checks that the phase
  // moves on before the quad is built. The step of 0.0004 turns is 0.144 degrees, which shifts a
  // corner of this size by about 5 units, far beyond the tolerance of 0.01.
  const D3DMATRIX corners = BuildAimMatrix(
      hole.Position, RotateMatrixX(RotateMatrixZ(QuadCorners, static_cast<Single>(hole.Phase * -360.0)), -30),
      Camera.Eye, Camera.Up);
  // At detail 1 there is no darkening batch, so batch 0 starts with the disc quad of half side
  // 1500.
  const D3DLVERTEX first = DrawCopies(log).at(0).litVertices.at(0);
  EXPECT_NEAR(first.x, hole.Position.x + 1500 * corners.m[0][0], 0.01);
  EXPECT_NEAR(first.y, hole.Position.y + 1500 * corners.m[0][1], 0.01);
  EXPECT_NEAR(first.z, hole.Position.z + 1500 * corners.m[0][2], 0.01);
  // Wrapped both ways: a phase below 0 comes back from 1.
  Scene.BlackHoles[1].Phase = 0.0001f;
  DrawBlackHoles();
  // 0.0001 - 0.0004 = -0.0003, and adding 1 gives 0.9997.
  EXPECT_NEAR(Scene.BlackHoles[1].Phase, 0.9997, 1e-6);
}

TEST_F(BodiesDrawTest, AsteroidsAreOneDrawEachUpToTheirDetailClass) {
  // Classes 0 to 3 stand at x -60, -20, 20 and 60, all well inside the view, so the detail class
  // alone decides which of them are drawn.
  for (Integer c = 0; c <= 3; ++c) AddTestAsteroid(D3DVECTOR{Single(c * 40 - 60), 0, 600}, c);
  // Its class 0 would pass at each detail, so one draw too many below would mean that the culling
  // let it through.
  AddTestAsteroid(D3DVECTOR{0, 0, -600}, 0);  // behind the eye
  const Model& rock = Models[Geometry[GeomAsteroid].Model1];
  SimulationHalted = true;
  for (const Integer detail : {1, 2, 3}) {
    TerrainDetail = detail;
    FarPass(51200);
    Draw3DLog log;
    DrawAsteroids();
    const std::vector<Draw3DCall> draws = DrawCopies(log);
    ASSERT_EQ(draws.size(), static_cast<size_t>(detail + 1)) << detail;
    for (size_t k = 0; k < draws.size(); ++k) {
      const Draw3DCall& d = draws[k];
      // The rocks were added in ascending class order and the list counts from 1, so draw k
      // belongs to asteroid k + 1. Detail 2, for example, draws asteroids 1, 2 and 3.
      const Asteroid& a = Scene.Asteroids[static_cast<Long>(k + 1)];
      EXPECT_EQ(d.count, static_cast<Long>(rock.Objects[1].Vertices.size()));
      EXPECT_TRUE(SameMatrix(d.state.World, BuildWorldMatrix(3, 3, 3, 0.5f * 360 + 10, 20, 30, a.Position.x,
                                                             a.Position.y, a.Position.z, 0, 0, 0)));
      EXPECT_FALSE(d.state.AlphaBlend);
      EXPECT_TRUE(d.state.Lighting);
      EXPECT_EQ(d.state.ZWrite, 1);
      EXPECT_EQ(d.state.Ambient, RGB24(0.2f, 0.2f, 0.2f).value);
      EXPECT_EQ(d.texture, Geometry[GeomAsteroid].Texture1);
      EXPECT_EQ(std::memcmp(&d.state.Material, &rock.Material, sizeof(D3DMATERIAL7)), 0);
    }
    EXPECT_TRUE(SameMatrix(WorldMatrix, draws.back().state.World));  // kept for the callers after
  }
  // The cull radius is the model's ScaleX times the asteroid's scale.
  InitTerrain(1);
  const Single halfWidth = static_cast<Single>(630 * std::tan(22.5 * M_PI / 180));
  // Two rocks straddle the limit by half a unit on either side, so the single expected draw pins
  // the cull radius to within that half unit.
  AddTestAsteroid(D3DVECTOR{halfWidth + rock.ScaleX * 3 - 0.5f, 0, 600}, 0);
  AddTestAsteroid(D3DVECTOR{halfWidth + rock.ScaleX * 3 + 0.5f, 0, 600}, 0);
  Draw3DLog log;
  DrawAsteroids();
  EXPECT_EQ(DrawCopies(log).size(), 1u);
}

TEST_F(BodiesDrawTest, BrightAndDarkCloudsAreTwoBatchesInTheirColours) {
  // DrawNebulae itself moves the blend and spin phases. Halting keeps them at 1, 0 and 0.25
  // through both rounds, which the exact colour checks rely on.
  SimulationHalted = true;
  AddTestCloud(D3DVECTOR{0, 0, 5000}, false, 0, 1);
  AddTestCloud(D3DVECTOR{300, 0, 5000}, false, 0, 0);
  AddTestCloud(D3DVECTOR{-300, 0, 5000}, true, 0, 0.25f);
  AddTestCloud(D3DVECTOR{0, 300, 5000}, true, 3, 0.25f);  // detail 3 only
  for (const Integer detail : {2, 3}) {
    TerrainDetail = detail;
    FarPass(51200);
    Draw3DLog log;
    DrawNebulae();
    const std::vector<Draw3DCall> draws = DrawCopies(log);
    ASSERT_EQ(draws.size(), 2u);
    const Draw3DCall& bright = draws[0];
    const Draw3DCall& dark = draws[1];
    EXPECT_EQ(bright.count, 12);
    // The fourth cloud has detail class 3, so it adds its 6 vertices in the second round and is
    // left out at detail 2.
    EXPECT_EQ(dark.count, detail == 3 ? 12 : 6);
    EXPECT_EQ(bright.state.SrcBlend, kSrcColour);
    EXPECT_EQ(bright.state.DestBlend, kOne);
    EXPECT_EQ(bright.state.CullMode, kCullNone);
    EXPECT_EQ(dark.state.SrcBlend, kZero);
    EXPECT_EQ(dark.state.DestBlend, kInvSrcColour);
    EXPECT_EQ(dark.state.CullMode, kCullCCW);
    for (const Draw3DCall* d : {&bright, &dark}) {
      EXPECT_EQ(d->state.ZWrite, 0);
      EXPECT_EQ(d->texture, Geometry[GeomNebulae].Texture1);
    }
    // Blend phase 1 shows Colour1 exactly, 0 Colour2.
    EXPECT_EQ(BillboardAt(bright.litVertices, 0).colour, RGB24(0.2f, 0.4f, 0.6f).value);
    EXPECT_EQ(BillboardAt(bright.litVertices, 1).colour, RGB24(0.9f, 0.7f, 0.1f).value);
    // A quarter of Colour1 and three quarters of Colour2: 0.05 + 0.675 = 0.725 red, 0.625 green
    // and 0.225 blue.
    EXPECT_EQ(BillboardAt(dark.litVertices, 0).colour,
              RGB24(0.25f * 0.2f + 0.75f * 0.9f, 0.25f * 0.4f + 0.75f * 0.7f, 0.25f * 0.6f + 0.75f * 0.1f).value);
    const Quad quad = BillboardAt(bright.litVertices, 0);
    EXPECT_NEAR(quad.HalfDiagonal(), 400 * std::sqrt(2.0), 0.01);
    EXPECT_EQ(quad.u0, 0);
    EXPECT_FLOAT_EQ(quad.u1, 0.5f);
  }
  // Clouds only of one kind: one batch.
  InitTerrain(1);
  // With no bright cloud in the list the bright batch must be left out altogether, not drawn
  // empty, so the dark blend is found in draw 0.
  AddTestCloud(D3DVECTOR{0, 0, 5000}, true, 0, 0.5f);
  Draw3DLog log;
  DrawNebulae();
  ASSERT_EQ(DrawCopies(log).size(), 1u);
  EXPECT_EQ(DrawCopies(log)[0].state.SrcBlend, kZero);
}

TEST_F(BodiesDrawTest, CloudColoursSwingAndTheCloudsTurn) {
  NebulaCloud& cloud = AddTestCloud(D3DVECTOR{0, 0, 5000}, false, 0, 0.999f);
  cloud.SpinPhase = 0.99999f;
  FrameMs = 20;
  FarPass(51200);
  DrawNebulae();
  // 0.999 + 0.0001 x 20 = 1.001, reflected; the spin 0.99999 + 0.0002 less 1.
  EXPECT_NEAR(Scene.NebulaClouds[1].BlendPhase, 0.999, 1e-6);
  // The reflection 2 - 1.001 lands on 0.999 again, the value the cloud started with, so the turned
  // direction is what proves that the phase moved at all.
  EXPECT_EQ(Scene.NebulaClouds[1].BlendDirection, -1);
  // The spin wraps around where the blend phase reflects. Its step over 20 ms is 0.0002, a tenth
  // of SpinSpeed x 20, while the blend phase moves by 0.002.
  EXPECT_NEAR(Scene.NebulaClouds[1].SpinPhase, 0.00019, 1e-6);
}

TEST_F(BodiesDrawTest, TheFarPassDrawsPlanetsAsteroidsNebulaeBlackHolesAndStarsInItsProjections) {
  ScriptedDraws draws;  // every draw 0
  AddStar(D3DVECTOR{-3000, 1000, 20000}, 4, 4, kTrue);
  AddPlanet(D3DVECTOR{0, 0, 1500}, 10, 2, D3DVECTOR{-3000, 1000, 20000}, 0, 1, kFalse, kTrue);
  AddTestAsteroid(D3DVECTOR{0, 0, 600}, 0);
  AddTestCloud(D3DVECTOR{0, 0, 5000}, false, 0, 0.5f);
  AddBlackHole(D3DVECTOR{0, 0, 30000}, 4, 30, 1);
  // Detail 2 keeps the list below at nine draws: the halo would only lengthen the atmosphere's
  // batch, but detail 3 would put a darkening batch before the black hole's glow.
  TerrainDetail = 2;
  Draw3DLog log;
  DrawFarTerrain(0, 0, 1024, 768);
  const std::vector<Draw3DCall> all = DrawCopies(log);
  // The expected matrices are made after the log has been copied, by the same calls a far pass
  // uses. Each has to be saved at once, since the next SetProjection overwrites ProjectionMatrix.
  SetProjection(0.01f, 2560, 45, 1.0f, false);
  const D3DMATRIX near2560 = ProjectionMatrix;
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  const D3DMATRIX far51200 = ProjectionMatrix;
  // Atmosphere, sphere, ring; asteroid; cloud; black hole glow and core; stars, flare.
  ASSERT_EQ(all.size(), 9u);
  // The textures stand in drawing order, so the table also fixes the sequence of the bodies. The
  // planet is of type 2, hence the sphere's row GeomPlanets + 2 between two uses of the shared
  // glow and ring texture.
  const Long textures[9] = {Geometry[GeomPlanets].Texture1,  Geometry[GeomPlanets + 2].Texture1,
                            Geometry[GeomPlanets].Texture1,  Geometry[GeomAsteroid].Texture1,
                            Geometry[GeomNebulae].Texture1,  Geometry[GeomBlackHole].Texture1,
                            Geometry[GeomBlackHole].Texture1, Geometry[GeomSuns].Texture1,
                            Geometry[GeomSuns].Texture1};
  for (size_t k = 0; k < all.size(); ++k) {
    EXPECT_EQ(all[k].texture, textures[k]) << k;
    // The planet's three draws use the far plane at 2560 and all later ones the plane at 51200,
    // even the asteroid, although it stands nearer than the planet.
    EXPECT_TRUE(SameMatrix(all[k].state.Projection, k < 3 ? near2560 : far51200)) << k;
  }
  // Stars and flare share a texture, so the vertex type is what identifies the last draw as the
  // flare, given in screen coordinates.
  EXPECT_EQ(all[8].record, Draw3DCall::ScreenVertex);
}
