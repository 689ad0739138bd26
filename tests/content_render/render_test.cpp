// The battle content through the game's 3D pipeline, offscreen: models seen from outside show
// their lit outer faces under the game's culling, textures reach them, and a few pictures of the
// station, the hulls and the planets are written to build/<preset>/content_shots/ for a look.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/gamedata.h"
#include "core/log.h"
#include "core/paths.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "platform/gl_display.h"
#include "backdrop/backdrop.h"
#include "core/settings.h"
#include "core/tech.h"
#include "effects/effects.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/engine_graphics/display_fixture.h"
#include "tests/support/scripted_random.h"

namespace fs = std::filesystem;

namespace {

struct TablesEnvironment : ::testing::Environment {
  void SetUp() override { InitTrigTables(); }
};
const ::testing::Environment* const kTables = ::testing::AddGlobalTestEnvironment(new TablesEnvironment);

class ContentRender : public DisplayTest {
 protected:
  std::map<Integer, Model> models;

  void SetUp() override {
    DisplayTest::SetUp();
    // The compiled tables and every texture of the built folder; models are read from there.
    for (const char* file : {"Kalvyn.dat", "KalvynTech.dat", "Enemies.dat"})
      fs::copy_file(fs::path(KALVYN_GAME_DIR) / "Data" / file, folder.Path(std::string("Data/") + file));
    for (const auto& entry : fs::directory_iterator(fs::path(KALVYN_GAME_DIR) / "Graphics"))
      if (entry.path().extension() == ".bmp")
        fs::copy_file(entry.path(), folder.Path("Graphics/" + entry.path().filename().string()),
                      fs::copy_options::overwrite_existing);
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    StartDisplay();
  }
  Model& SlotModel(Integer slot) {
    auto found = models.find(slot);
    if (found != models.end()) return found->second;
    Model& m = models[slot];
    EXPECT_TRUE(ReadModelFile(m, std::string(KALVYN_GAME_DIR) + "/Models/" + GameData.ModelFiles[slot - 5] + ".m3d"));
    return m;
  }
  void Look(float pitch, float yaw, float distance, D3DVECTOR target = {}) {
    SetCameraView(target, D3DVECTOR{pitch, yaw, 0}, D3DVECTOR{}, distance, 0, kFalse);
    Lights.Clear();
    SetLight(1, D3DVECTOR{}, MakeVector(-0.4f, -0.8f, 0.45f), 3, 1, 1, 0.95f, 1000, 0, 0, 0, 1);
  }
  // The lit pass of the station and ship drawing, then the additive glow pass when there is a
  // glow texture.
  void DrawRowModel(const GeometryRec& row, Integer slot, const D3DMATRIX& world, Long cull = 3) {
    Model& m = SlotModel(slot);
    if (m.Objects.Upper() < 1) return;
    const Long count = static_cast<Long>(m.Objects[1].Vertices.size());
    SetRenderStates(LastViewMatrix, 5, 6, true, true, ColorARGB(0.25f, 0.25f, 0.25f, 1), D3DVECTOR{}, false, true, true,
                    true, 1, 3, cull, true, true, true, 4, false, ColorARGBValue{}, 0.004f);
    SetWorldTransform(world);
    D3DMATERIAL7 material = m.Material;
    material.diffuse.a = material.ambient.a = 1;
    SetMaterial(material);
    SetDeviceTexture(row.Texture1);
    DrawVertices(m.Objects[1], count, 4, 0);
    if (row.Texture2 > 0) {
      SetRenderStates(LastViewMatrix, 2, 2, true, false, ColorHSV(220, 0.4f, 0.8f, 1), D3DVECTOR{}, false, true, false,
                      false, 1, 3, cull, true, true, true, 4, false, ColorARGBValue{}, 0.004f);
      SetWorldTransform(world);
      SetDeviceTexture(row.Texture2);
      DrawVertices(m.Objects[1], count, 4, 0);
    }
  }
  static double Brightness(uint32_t pixel) {
    return ((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255);
  }
  // Writes the frame as build/<preset>/content_shots/<name>.bmp.
  static void Shot(const std::string& name) {
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    ASSERT_EQ(pixels.size(), 1024u * 768u);
    fs::create_directories(std::string(KALVYN_BUILD_DIR) + "/content_shots");
    WriteBitmap(std::string(KALVYN_BUILD_DIR) + "/content_shots/" + name + ".bmp", 1024, 768,
                [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFFu; });
  }
};

}  // namespace

TEST_F(ContentRender, TheStationShowsItsLitTopFromAbove) {
  const GeometryRec& row = GameData.Geometry[GeomStationModel];
  Look(80, 30, 14);
  double front = 0, back = 0;
  for (Long cull : {3, 2}) {
    ClearScreen(0, 1, 0);
    DrawRowModel(row, row.Model1, IdentityMatrix(), cull);
    (cull == 3 ? front : back) = Brightness(FramePixel(512, 384));
  }
  // Under "cull counter-clockwise" the hub's top faces the sun; the faces behind it do not.
  EXPECT_GT(front, back + 60);
  EXPECT_GT(front, 150);
}

TEST_F(ContentRender, EveryHullShowsItsLitTopFromAbove) {
  for (Integer first : {GeomTerranFighter, GeomVelariFighter, GeomArcalianFighter})
    for (int c = 0; c < 6; ++c) {
      const GeometryRec& row = GameData.Geometry[first + c];
      Look(89, 0, SlotModel(row.Model1).ScaleZ * 3.5f);
      // Count the drawn pixels that are lit from the front faces and from the back faces.
      auto litPixels = [&](Long cull) {
        ClearScreen(0, 1, 0);
        DrawRowModel(GeometryRec{row.Category, row.Group, row.Name, false, false, false, false, row.Model1, 0,
                                 row.Texture1, 0},
                     row.Model1, IdentityMatrix(), cull);
        std::vector<uint32_t> pixels;
        ReadFramePixels(0, 0, 1024, 768, pixels);
        double sum = 0;
        for (uint32_t p : pixels) sum += Brightness(p & 0xFFFFFF);
        return sum;
      };
      EXPECT_GT(litPixels(3), litPixels(2) * 1.3) << row.Group << " " << row.Name;
    }
}

TEST_F(ContentRender, PicturesOfTheStationHullsAndPlanets) {
  // The station with a module on every slot of the compact layout.
  const GeometryRec& station = GameData.Geometry[GeomStationModel];
  Look(30, 210, 13);
  ClearScreen(0x101018, 1, 0);
  DrawRowModel(station, station.Model1, IdentityMatrix());
  const Model& hull = SlotModel(station.Model1);
  const double layout[][3] = {{30, 0.18, 0.174},  {90, 0.18, 0.174},   {150, 0.18, 0.174}, {210, 0.18, 0.174},
                              {270, 0.18, 0.174}, {330, 0.18, 0.174},  {150, 0.55, 0.047}, {270, 0.55, 0.047},
                              {30, 0.55, 0.047},  {80, 0.562, 0.023},  {100, 0.562, 0.023}, {142, 0.92, -0.026},
                              {158, 0.92, -0.026}};
  const Integer bases[] = {2, 3, 4, 6, 7, 8, 9, 2, 3, 4, 6, 8, 9};
  const Integer heads[] = {12, 0, 0, 10, 29, 18, 22, 15, 0, 0, 0, 20, 24};
  for (size_t i = 0; i < std::size(layout); ++i) {
    const double a = layout[i][0] * M_PI / 180;
    const float s = hull.ScaleZ;
    D3DMATRIX place = BuildWorldMatrix(0.2f, 0.2f, 0.2f, 0, static_cast<Single>(layout[i][0]), 0,
                                       static_cast<Single>(std::sin(a) * layout[i][1] * s), static_cast<Single>(layout[i][2] * s),
                                       static_cast<Single>(-std::cos(a) * layout[i][1] * s), 0, 0, 0);
    const GeometryRec& base = GameData.Geometry[GeomHardpoints + bases[i]];
    DrawRowModel(base, base.Model1, place);
    if (heads[i] > 0) {
      const GeometryRec& head = GameData.Geometry[GeomHardpoints + heads[i]];
      const float h = heads[i] == 10 ? 1.15f : heads[i] <= 17 ? 1.0f : heads[i] <= 25 ? 0.8f : 0.6f;
      const float h2 = heads[i] == 10 ? 1.65f : heads[i] <= 17 ? 1.5f : (heads[i] == 22 || heads[i] == 23 || heads[i] == 25) ? 1.7f : 1.6f;
      GeometryRec look = head;
      look.Texture2 = base.Texture2;
      DrawRowModel(look, head.Model1, MatrixMultiply(BuildWorldMatrix(1, 1, 1, 0, 0, 0, 0, h, 0, 0, 0, 0), place));
      if (head.Model2 > 0)
        DrawRowModel(look, head.Model2, MatrixMultiply(BuildWorldMatrix(1, 1, 1, 0, 0, 0, 0, h2, 0, 0, 0, 0), place));
    }
  }
  Shot("station");
  // Each race's six hulls side by side, with their turret bases and barrels on a row below.
  for (Integer first : {GeomTerranFighter, GeomVelariFighter, GeomArcalianFighter}) {
    Look(35, 200, 16, MakeVector(0, -1.5f, 0));
    ClearScreen(0x101018, 1, 0);
    float x = -7;
    for (int c = 0; c < 6; ++c) {
      const GeometryRec& row = GameData.Geometry[first + c];
      const float half = SlotModel(row.Model1).ScaleX;
      x += half;
      DrawRowModel(row, row.Model1, BuildWorldMatrix(1, 1, 1, 0, 0, 0, x, 0, 0, 0, 0, 0));
      x += half + 0.4f;
    }
    const Integer guns = first == GeomTerranFighter ? GeomTerranGunx1 : first == GeomVelariFighter ? GeomVelariGunx1 : GeomArcalianGunx1;
    for (int k = 0; k < 16; ++k) {
      const GeometryRec& row = GameData.Geometry[guns + k];
      D3DMATRIX place = BuildWorldMatrix(0.5f, 0.5f, 0.5f, 0, 0, 0, -6.0f + k * 0.8f, -3.5f, 2, 0, 0, 0);
      DrawRowModel(row, row.Model1, place);
      const float lift = k < 5 ? 0 : k < 11 ? 0.5f : (k == 11 || k == 14) ? 0.8f : 0.9f;
      DrawRowModel(row, row.Model2, MatrixMultiply(BuildWorldMatrix(1, 1, 1, 0, 0, 0, 0, lift, 0, 0, 0, 0), place));
    }
    Shot(GameData.Geometry[first].Group);
  }
  // The nine planets.
  Look(10, 0, 9);
  ClearScreen(0x000004, 1, 0);
  for (int type = 1; type <= 9; ++type) {
    const GeometryRec& row = GameData.Geometry[GeomPlanets + type];
    DrawRowModel(row, row.Model2,
                 BuildWorldMatrix(0.02f, 0.02f, 0.02f, 0, 30, 0, ((type - 1) % 3 - 1) * 2.4f, (1 - (type - 1) / 3) * 2.4f, 0, 0, 0, 0));
  }
  Shot("planets");
}

namespace {

// The display station as the game draws it: the built models and technologies, a module of every
// kind on the compact layout, seen from above by a mission camera in a scene with one sun.
class DisplayStationRender : public ContentRender {
 protected:
  void SetUp() override {
    ContentRender::SetUp();
    ModelsPath = std::string(KALVYN_GAME_DIR) + "/Models";
    ASSERT_TRUE(LoadModels()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
    InitQuadCorners();
    InitTerrain(1);
    AddLight(D3DVECTOR{-500, 400, -300}, 3, 1000, 1, 1, 0.95f, 1, 0, 0, 0, 1);
    Screen = 6;
    CreateStation(D3DVECTOR{}, 0, 4, 0);
    const Integer modules[] = {720, 730, 740, 750, 760, 770, 780};
    for (Integer k = 0; k < 7; ++k) ApplyTech(static_cast<Integer>(k + 2), modules[k], false, false);
    ApplyTech(8, 784, false, false);  // the lab's EMP generator
    for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) Station.Hardpoints[hp].PowerPriority = 1;
    SetCameraView(D3DVECTOR{}, D3DVECTOR{40, 210, 0}, D3DVECTOR{}, 14, 0, kFalse);
    LastViewMatrix = ViewMatrix;
  }
  // The frame with or without the window pass (a hull row without its window texture skips it).
  std::vector<uint32_t> Draw(bool windows) {
    static const Integer windowTexture = GameData.Geometry[GeomStationModel].Texture2;
    GameData.Geometry[GeomStationModel].Texture2 = windows ? windowTexture : Integer{0};
    SimulationHalted = true;
    ScriptedDraws same{0.5f};
    ClearScreen(0x000000, 1, 0);
    ClearSpriteBatches();
    DrawStation(0, 0, 1024, 768);
    FlushSpriteBatches();
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
};

}  // namespace

TEST_F(DisplayStationRender, TheHullShowsAndItsWindowTextureLightsOnlyTheWindows) {
  ASSERT_GT(GameData.Geometry[GeomStationModel].Texture2, 0);
  const std::vector<uint32_t> dark = Draw(false), glowing = Draw(true);
  Shot("display_station");
  long hull = 0, windows = 0;
  for (size_t k = 0; k < dark.size(); ++k) {
    hull += Brightness(dark[k] & 0xFFFFFF) > 30;
    windows += Brightness(glowing[k] & 0xFFFFFF) > Brightness(dark[k] & 0xFFFFFF) + 30;
  }
  EXPECT_GT(hull, 20000);
  EXPECT_GT(windows, 50);
  EXPECT_LT(windows, hull / 4);  // the windows, not the whole hull
}
