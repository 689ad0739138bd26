// The backdrop drawn offscreen and read back, for what only pixels show: the skybox faces'
// orientation, a flare sprite under the stars' culling, a planet's lit side, a black hole's core
// and darkening disc, dark and bright nebulae, and the depth clear between the passes. Pictures of
// a sample scene at the three details are written to build/<preset>/backdrop_shots/ for a look.
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "core/log.h"
#include "engine/projection.h"
#include "platform/gl_display.h"
#include "tests/backdrop/draw_test_support.h"
#include "tests/engine_graphics/display_fixture.h"
#include "tests/support/scripted_random.h"

namespace fs = std::filesystem;

namespace {

double Brightness(uint32_t pixel) { return ((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255); }

class BackdropPixelTest : public DisplayTest {
 protected:
  // Texture names the test paints itself instead of copying them from the built game.
  std::map<std::string, std::function<uint32_t(int, int)>> painted;

  void SetUp() override {
    DisplayTest::SetUp();
    InitTrigTables();
    for (const char* file : {"Kalvyn.dat", "Enemies.dat"})
      fs::copy_file(fs::path(KALVYN_GAME_DIR) / "Data" / file, folder.Path(std::string("Data/") + file));
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    TerrainDetail = 3;
    FrameMs = 16;
    SimulationHalted = true;
  }
  // The backdrop's textures from the built game (or painted), every other texture a black texel;
  // the backdrop's models; then the display.
  void Start() {
    std::set<Integer> backdrop;
    for (Long row = GeomStars; row <= GeomStars + 18; ++row) backdrop.insert(Geometry[row].Texture1);
    for (Long row = GeomPlanets; row <= GeomPlanets + 9; ++row) backdrop.insert(Geometry[row].Texture1);
    for (Long row : {GeomSuns, GeomBlackHole, GeomAsteroid, GeomNebulae, GeomDebris})
      backdrop.insert(Geometry[row].Texture1);
    for (Long i = 1; i <= TextureFiles.Upper(); ++i) {
      const std::string& name = TextureFiles[i];
      if (painted.count(name)) {
        Bitmap(name, 64, 64, painted[name]);
      } else if (backdrop.count(static_cast<Integer>(i + 5))) {
        fs::copy_file(fs::path(KALVYN_GAME_DIR) / "Graphics" / (name + ".bmp"), folder.Path("Graphics/" + name + ".bmp"),
                      fs::copy_options::overwrite_existing);
      } else if (!fs::exists(folder.Path("Graphics/" + name + ".bmp"))) {
        Bitmap(name, 1, 1, [](int, int) { return 0u; });
      }
    }
    LoadBackdropModelsFrom(std::string(KALVYN_GAME_DIR) + "/Models/");
    StartDisplay();
    InitTerrain(1);
    LookFrom(0, 0, 30);
  }
  void Paint(Long row, std::function<uint32_t(int, int)> colour) { painted[TextureFiles[Geometry[row].Texture1 - 5]] = colour; }
  static uint32_t At(const D3DVECTOR& world, const D3DMATRIX& view) {
    Single depth = 0;
    const D3DVECTOR p = WorldToScreen(world, Viewport, ProjectionMatrix, view, IdentityMatrix(), depth);
    return FramePixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  static double FrameSum(int x, int y, int w, int h) {
    std::vector<uint32_t> pixels;
    ReadFramePixels(x, y, w, h, pixels);
    double sum = 0;
    for (uint32_t p : pixels) sum += Brightness(p & 0xFFFFFF);
    return sum;
  }
  static void Shot(const std::string& name) {
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    ASSERT_EQ(pixels.size(), 1024u * 768u);
    fs::create_directories(std::string(KALVYN_BUILD_DIR) + "/backdrop_shots");
    WriteBitmap(std::string(KALVYN_BUILD_DIR) + "/backdrop_shots/" + name + ".bmp", 1024, 768,
                [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFFu; });
  }
};

}  // namespace

TEST_F(BackdropPixelTest, EachSkyboxFaceShowsItsTextureTheWayTheFaceTableTurnsIt) {
  // Face k of set 1 in its own colour, its texture's top-left quarter white; a black star field.
  const uint32_t colours[7] = {0, Rgb(200, 0, 0), Rgb(0, 200, 0), Rgb(0, 0, 200), Rgb(200, 200, 0), Rgb(0, 200, 200),
                               Rgb(200, 0, 200)};
  for (Integer k = 1; k <= 6; ++k)
    Paint(GeomStars + k, [&, k](int x, int y) { return x < 32 && y < 32 ? Rgb(255, 255, 255) : colours[k]; });
  Paint(GeomStars, [](int, int) { return 0u; });
  Start();
  Scene.SkyboxSet = 1;
  // The face table: centre, size, corners and row; the texture's (U0, V0) corner is corner row 2.
  const D3DMATRIX side = RotateMatrixX(QuadCornersYZ, -90), bottom = RotateMatrixY(QuadCornersXZ, -90);
  struct Face { D3DVECTOR centre, size; const D3DMATRIX* corners; Integer k; };
  const Face faces[6] = {{{512, 0, 0}, {512, -512, 512}, &side, 1},       {{-512, 0, 0}, {512, -512, -512}, &side, 3},
                         {{0, 0, 512}, {-512, 512, 512}, &QuadCorners, 2}, {{0, 0, -512}, {512, 512, 512}, &QuadCorners, 4},
                         {{0, 512, 0}, {512, 512, 512}, &QuadCornersXZ, 5}, {{0, -512, 0}, {-512, 512, 512}, &bottom, 6}};
  const D3DVECTOR angles[6] = {{0, 90, 0}, {0, 270, 0}, {0, 0, 0}, {0, 180, 0}, {270, 0, 0}, {90, 0, 0}};
  for (const Face& face : faces) {
    SCOPED_TRACE(face.k);
    // The camera that looks at this face from the centre.
    const D3DVECTOR* look = nullptr;
    for (const D3DVECTOR& a : angles) {
      LookFrom(a.x, a.y, 30);
      if (VecDot(Camera.Forward, VecScale(face.centre, 1.0f / 512)) > 0.99f) {
        look = &a;
        break;
      }
    }
    ASSERT_NE(look, nullptr);
    ClearScreen(0, 1, 0);
    DrawSkybox(0, 0, 1024, 768);
    // The corner of texel (0, 0) and the corner across from it, a fifth of the way from the centre.
    const D3DMATRIX& c = *face.corners;
    const D3DVECTOR toMarker{face.size.x * c.m[1][0], face.size.y * c.m[1][1], face.size.z * c.m[1][2]};
    const D3DVECTOR toOther{face.size.x * c.m[2][0], face.size.y * c.m[2][1], face.size.z * c.m[2][2]};
    EXPECT_EQ(At(VecAdd(face.centre, VecScale(toMarker, 0.2f)), SkyViewMatrix), Rgb(255, 255, 255));
    EXPECT_EQ(At(VecAdd(face.centre, VecScale(toMarker, -0.2f)), SkyViewMatrix), colours[face.k]);
    EXPECT_EQ(At(VecAdd(face.centre, VecScale(toOther, 0.2f)), SkyViewMatrix), colours[face.k]);
  }
  // Seen from inside, the +Z face's marker is at the top right: its negative x size mirrors it.
  LookFrom(0, 0, 30);
  ClearScreen(0, 1, 0);
  DrawSkybox(0, 0, 1024, 768);
  EXPECT_EQ(FramePixel(612, 284), Rgb(255, 255, 255));
  EXPECT_EQ(FramePixel(412, 284), colours[2]);
}

TEST_F(BackdropPixelTest, AFlareSpriteShowsAtItsPlaceUnderTheStarsCulling) {
  Paint(GeomSuns, [](int, int) { return Rgb(255, 255, 255); });
  Start();
  // A sun up and to the left: the flare's mirror sprites lie down and to the right.
  const D3DVECTOR sunAt = InView(-0.2f, 0.15f, 5000);
  Star sun;
  sun.Class = 4;
  sun.Active = kTrue;
  sun.Size = 1;
  sun.Position = sunAt;
  sun.IsSun = kTrue;
  sun.SpinSpeed = 0.0002f;
  sun.TwinkleDirection = 1;
  Scene.Stars.Append(sun);
  ClearScreen(0, 1, 0);
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  CullMatrix = ViewMatrix;
  DrawStars();
  Single depth = 0;
  const D3DVECTOR s = WorldToScreen(sunAt, Viewport, ProjectionMatrix, LastViewMatrix, IdentityMatrix(), depth);
  // Sprite 14 at the mirror point (f = 1), 150 pixels across each way.
  const int mx = static_cast<int>(1024 - s.x), my = static_cast<int>(768 - s.y);
  EXPECT_GT(Brightness(FramePixel(mx, my)), 60);
  // Between the sprites along the line nothing is drawn far off it.
  EXPECT_EQ(FramePixel(mx, 20), 0u);
}

TEST_F(BackdropPixelTest, APlanetsSunSideIsBrighterThanItsFarSide) {
  Start();
  TerrainDetail = 1;
  AddStar(D3DVECTOR{50000, 0, 1000}, 10, 4, kTrue);  // the light comes from +x
  const D3DVECTOR at{0, 0, 300};
  AddPlanet(at, 10, 4, D3DVECTOR{50000, 0, 1000}, 0, 1, kFalse, kFalse);
  ClearScreen(0, 1, 0);
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 2560, 45, 1.0f, false);
  CullMatrix = ViewMatrix;
  DrawPlanets();
  const double r = 100;  // Scale 2 x 50
  const double sunSide = Brightness(At(D3DVECTOR{Single(0.6 * r), 0, Single(300 - 0.75 * r)}, LastViewMatrix));
  const double farSide = Brightness(At(D3DVECTOR{Single(-0.6 * r), 0, Single(300 - 0.75 * r)}, LastViewMatrix));
  EXPECT_GT(sunSide, 60);
  EXPECT_GT(sunSide, farSide * 3);
}

TEST_F(BackdropPixelTest, ABlackHolesCoreIsBlackAndAtDetailThreeItsDiscDarkens) {
  Start();
  const D3DVECTOR at = Ahead(30000);
  ScriptedDraws phase{0};
  AddBlackHole(at, 4, 0, 1);
  auto draw = [&](Integer detail, bool oddMaterial) {
    ClearScreen(static_cast<Long>(0xFFA0A0A0u), 1, 0);
    TerrainDetail = detail;
    SetViewport(0, 0, 1024, 768);
    SetProjection(0.01f, 51200, 45, 1.0f, false);
    CullMatrix = ViewMatrix;
    // A material left by an earlier pass must not change the darkening.
    if (oddMaterial) SetMaterial(MakeMaterial(1, 0, 0, 0, 1, 0, 0, 0, 1, 0.3f, 0.3f, 0.3f, 0, 0, 0, 0, 0));
    phase.Add(0.5f);  // the glow's flicker
    DrawBlackHoles();
  };
  for (const Integer detail : {1, 2, 3}) {
    draw(detail, false);
    EXPECT_LT(Brightness(FramePixel(512, 384)), 30) << detail;  // the core over the grey
  }
  // Disc size 3000 at 30030: the disc covers about 100 pixels each way.
  draw(2, false);
  const double withoutDarkening = FrameSum(412, 284, 200, 200);
  draw(3, false);
  const double darkened = FrameSum(412, 284, 200, 200);
  draw(3, true);
  const double darkenedAfterOddMaterial = FrameSum(412, 284, 200, 200);
  EXPECT_LT(darkened, withoutDarkening * 0.97);
  EXPECT_NEAR(darkenedAfterOddMaterial, darkened, darkened * 0.001);
  Shot("black_hole_detail3");
}

TEST_F(BackdropPixelTest, ADarkNebulaDarkensAndABrightOneLightens) {
  Start();
  const double grey = Brightness(0xA0A0A0);
  for (const bool dark : {true, false}) {
    InitTerrain(1);
    NebulaCloud cloud;
    cloud.Active = kTrue;
    cloud.Size = 2000;
    cloud.Position = Ahead(10000);
    cloud.Dark = ToVBool(dark);
    cloud.Colour1 = cloud.Colour2 = NebulaColour{0.6f, 0.6f, 0.6f, 0};
    cloud.BlendPhase = 0.5f;
    cloud.BlendDirection = 1;
    Scene.NebulaClouds.Append(cloud);
    ClearScreen(static_cast<Long>(0xFFA0A0A0u), 1, 0);
    SetViewport(0, 0, 1024, 768);
    SetProjection(0.01f, 51200, 45, 1.0f, false);
    CullMatrix = ViewMatrix;
    DrawNebulae();
    const double sum = FrameSum(462, 334, 100, 100) / 10000;
    if (dark) {
      EXPECT_LT(sum, grey - 20);
    } else {
      EXPECT_GT(sum, grey + 20);
    }
  }
}

TEST_F(BackdropPixelTest, TheDepthClearPutsDebrisBehindAPlanetOverIt) {
  Start();
  TerrainDetail = 1;
  AddStar(D3DVECTOR{-20000, 20000, -20000}, 10, 4, kTrue);
  // A planet of radius 100 at 230 from the eye (its face at 130), a piece of wreckage at 330.
  AddPlanet(Ahead(230), 10, 4, D3DVECTOR{-20000, 20000, -20000}, 0, 1, kFalse, kFalse);
  DebrisPiece piece;
  piece.Type = 3;
  piece.Active = kTrue;
  piece.Size = 40;
  Scene.Debris.Append(piece);
  auto frame = [](bool clearDepth, const D3DVECTOR& debrisAt) {
    Scene.Debris[1].Position = debrisAt;
    ClearScreen(0, 1, 0);
    DrawSkybox(0, 0, 1024, 768);
    DrawFarTerrain(0, 0, 1024, 768);
    if (clearDepth) ClearZBuffer();
    DrawNearTerrain(0, 0, 1024, 768);
    std::vector<uint32_t> pixels;
    ReadFramePixels(462, 334, 100, 100, pixels);
    return pixels;
  };
  const std::vector<uint32_t> planetOnly = frame(true, Ahead(-100));  // the wreckage behind the eye
  const std::vector<uint32_t> withoutClear = frame(false, Ahead(330));
  const std::vector<uint32_t> withClear = frame(true, Ahead(330));
  // Without the clear the planet hides the wreckage; with it the wreckage lies over the planet.
  EXPECT_EQ(withoutClear, planetOnly);
  size_t changed = 0;
  for (size_t i = 0; i < planetOnly.size(); ++i) changed += withClear[i] != planetOnly[i];
  EXPECT_GT(changed, planetOnly.size() / 10);
}

TEST_F(BackdropPixelTest, PicturesOfTheSampleSceneAtEveryDetail) {
  Start();
  BuildSampleScene();
  ClearScreen(0, 1, 0);
  DrawSkybox(0, 0, 1024, 768);
  Shot("sample_sky");
  for (const Integer detail : {1, 2, 3}) {
    TerrainDetail = detail;
    ClearScreen(0, 1, 0);
    DrawSkybox(0, 0, 1024, 768);
    DrawFarTerrain(0, 0, 1024, 768);
    Shot("sample_far_detail" + std::to_string(detail));
    ClearZBuffer();
    DrawNearTerrain(0, 0, 1024, 768);
    Shot("sample_detail" + std::to_string(detail));
    EXPECT_GT(FrameSum(0, 0, 1024, 768), 1024 * 768 * 10.0) << detail;
  }
}
