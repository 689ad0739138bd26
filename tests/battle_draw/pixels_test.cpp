// What only pixels show, drawn offscreen by the game's own pipeline: the additive glow's layers,
// the darkening smoke, the depth a solid chunk writes before the glows are drawn, a content ship
// lit and brightened by its glow pass, a content shield bubble that fades, and (on request, with
// KALVYN_WRITE_SHOTS set) a contact sheet of every graphic written to build/<preset>/battle_shots/.
#include <cstdlib>
#include <filesystem>

#include "backdrop/backdrop.h"
#include "core/log.h"
#include "core/paths.h"
#include "engine/projection.h"
#include "platform/gl_display.h"
#include "tests/battle_draw/battle_draw_support.h"
#include "tests/engine_graphics/display_fixture.h"

namespace fs = std::filesystem;

namespace {

double Brightness(uint32_t pixel) { return ((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255); }

// The frame pixel a world point lands on.
uint32_t PixelAt(const D3DVECTOR& point) {
  Single viewZ;
  const D3DVECTOR at = WorldToScreen(point, Viewport, ProjectionMatrix, ViewMatrix, IdentityMatrix(), viewZ);
  return FramePixel(static_cast<int>(at.x), static_cast<int>(at.y));
}

double FrameBrightness() {
  std::vector<uint32_t> pixels;
  ReadFramePixels(0, 0, 1024, 768, pixels);
  double sum = 0;
  for (uint32_t p : pixels) sum += Brightness(p & 0xFFFFFF);
  return sum;
}

void BeginPass() {
  InitQuadCorners();
  LookAt(D3DVECTOR{}, 0, 0, 20);
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 512, 45, 1.0f, false);
  ClearSpriteBatches();
}

// Three sheets of 256 x 256 whose every 64-pixel cell holds a white disc of radius 28 on black:
// each quad cut from them shows a disc filling 7/8 of its half-size.
class SyntheticSheets : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    InitTrigTables();
    for (const char* name : {"Sheet0", "Sheet1", "Sheet2"}) {
      Bitmap(name, 256, 256, [](int x, int y) {
        const int dx = x % 64 - 32, dy = y % 64 - 32;
        return dx * dx + dy * dy < 28 * 28 ? 0xFFFFFFu : 0u;
      });
      TextureFiles.Append(name);
    }
    GeomEffectsSpecial = AddRow(0, 0, kSheet0, 0);
    AddRow(0, 0, kSheet1, 0);
    AddRow(0, 0, kSheet2, 0);
    StartDisplay();
    BeginPass();
    EffectsDetail = 3;
  }
};

}  // namespace

TEST_F(SyntheticSheets, AGlowIsRedUnderItsOuterLayerWhiteUnderItsCoreAndBlackOutside) {
  ClearScreen(0, 1, 0);
  D3DVECTOR axis{};
  AddEffectSprite(D3DVECTOR{}, 12, 0, 4, 4, 4, 0, axis, D3DVECTOR{}, 1, 1, 0, 0);
  FlushSpriteBatches();
  // Layer A's disc reaches 3.5 units, the core's 0.75 x 3.5.
  EXPECT_EQ(PixelAt(D3DVECTOR{0, 0, 0}), Rgb(255, 255, 255));
  EXPECT_EQ(PixelAt(D3DVECTOR{3.0f, 0, 0}), Rgb(255, 0, 0));
  EXPECT_EQ(PixelAt(D3DVECTOR{0, -3.0f, 0}), Rgb(255, 0, 0));
  EXPECT_EQ(PixelAt(D3DVECTOR{3.8f, 3.8f, 0}), 0u);
  EXPECT_EQ(PixelAt(D3DVECTOR{-3.8f, -3.8f, 0}), 0u);
}

TEST_F(SyntheticSheets, ASmokePuffDarkensWhatLiesBehindIt) {
  ClearScreen(static_cast<Long>(0xFFFFFFFFu), 1, 0);
  D3DVECTOR axis{};
  AddEffectSprite(D3DVECTOR{}, 16, -1, 4, 4, 4, 0, axis, D3DVECTOR{}, 1, 0.6f, 0, 0);
  FlushSpriteBatches();
  // Half the size at phase 0: a disc of radius 1.75 taking away 0.6 of the light.
  const double centre = Brightness(PixelAt(D3DVECTOR{}));
  EXPECT_NEAR(centre, 3 * 102, 6);
  EXPECT_EQ(PixelAt(D3DVECTOR{1.95f, 1.95f, 0}), Rgb(255, 255, 255));
}

TEST_F(SyntheticSheets, ASolidChunkWritesDepthAndHidesAGlowBehindIt) {
  ClearScreen(0, 1, 0);
  SimulationHalted = true;  // the chunk keeps its axis: upright, facing the camera
  D3DVECTOR upright{90, 0, 0}, none{};
  AddEffectSprite(D3DVECTOR{0, 0, 5}, 12, 0, 2, 2, 2, 0, none, D3DVECTOR{}, 0, 1, 0, 0);  // behind, added first
  AddEffectSprite(D3DVECTOR{}, 19, 0, 2, 2, 2, 0, upright, D3DVECTOR{}, 1, 1, 0, 0);
  AddEffectSprite(D3DVECTOR{-1.5f, 0, -5}, 12, 0, 1, 1, 1, 0, none, D3DVECTOR{}, 0, 1, 0, 0);  // in front
  FlushSpriteBatches();
  EXPECT_EQ(PixelAt(D3DVECTOR{}), Rgb(128, 128, 128));  // the chunk alone: white at 0.5
  EXPECT_EQ(PixelAt(D3DVECTOR{-1.125f, 0, -5}), Rgb(255, 255, 255));  // the glow in front adds to it
}

namespace {

// The built game: its tables, every texture and every model.
class BuiltContent : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    InitTrigTables();
    for (const char* file : {"Kalvyn.dat", "Enemies.dat"})
      fs::copy_file(fs::path(KALVYN_GAME_DIR) / "Data" / file, folder.Path(std::string("Data/") + file));
    for (const auto& entry : fs::directory_iterator(fs::path(KALVYN_GAME_DIR) / "Graphics"))
      if (entry.path().extension() == ".bmp")
        fs::copy_file(entry.path(), folder.Path("Graphics/" + entry.path().filename().string()),
                      fs::copy_options::overwrite_existing);
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ModelsPath = std::string(KALVYN_GAME_DIR) + "/Models";
    ASSERT_TRUE(LoadModels()) << InitStep;
    StartDisplay();
    BeginPass();
    EffectsDetail = 3;
    Screen = 6;
    Mission.Sector = 1;
    InitTerrain(1);
  }

  // A ship of a content hull row at the origin, turned to show its flank.
  static Integer AddContentShip(Integer row, Single yaw) {
    EnemyShip s;
    s.Info.Alive = kTrue;
    s.Info.Race = 1;
    s.Info.Class = 3;
    s.Info.Model = row;
    s.AIState = AIStateHold;
    s.HullFraction = 1;
    s.World = BuildWorldMatrix(1, 1, 1, 0, yaw, 0, 0, 0, 0, 0, 0, 0);
    s.Rotation = s.World;
    Single determinant;
    s.InverseWorld = InvertMatrix(s.World, determinant);
    s.Facing = AnglesToDirection(yaw, 0, 1);
    return static_cast<Integer>(EnemyShips.Append(s));
  }

  static void WriteShot(const std::string& name) {
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    ASSERT_EQ(pixels.size(), 1024u * 768u);
    fs::create_directories(std::string(KALVYN_BUILD_DIR) + "/battle_shots");
    WriteBitmap(std::string(KALVYN_BUILD_DIR) + "/battle_shots/" + name + ".bmp", 1024, 768,
                [&](int x, int y) { return pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFFu; });
  }
  static bool ShotsWanted() { return std::getenv("KALVYN_WRITE_SHOTS") != nullptr; }
};

}  // namespace

TEST_F(BuiltContent, AShipsHullIsLitAndItsGlowPassBrightensIt) {
  // A Terran frigate of the fleet with its turrets, placed in formation at the origin.
  Integer design = 0;
  for (Long d = 1; d <= EnemyDesigns.Upper() && design == 0; ++d)
    if (EnemyDesigns[d].Race == 1 && EnemyDesigns[d].Class == 3) design = static_cast<Integer>(d);
  ASSERT_GT(design, 0);
  SpawnEnemy(D3DVECTOR{}, D3DVECTOR{}, design, 20, 0, ArrivalFormation);
  ASSERT_EQ(EnemyShips.Upper(), 1);
  const Integer row = EnemyShips[1].Info.Model;
  const Integer glowTexture = Geometry[row].Texture2;
  ASSERT_GT(glowTexture, 0);
  EXPECT_GE(EnemyShips[1].Weapons.Upper(), 1);
  LookAt(EnemyShips[1].Position, 25, 200, Models[Geometry[row].Model1].ScaleZ * 3.5f);
  auto drawn = [&](bool sun, bool glow) {
    InitTerrain(1);
    if (sun) AddLight(VecScale(Camera.Eye, 100), 3, 1000, 1, 1, 0.95f, 1, 0, 0, 0, 1);  // from behind the eye
    Geometry[row].Texture2 = glow ? glowTexture : 0;
    ScriptedDraws same{0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};  // the same flicker and flares
    ClearScreen(0, 1, 0);
    ClearSpriteBatches();
    DrawEnemies(0, 0, 1024, 768);
    FlushSpriteBatches();
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  };
  auto sum = [](const std::vector<uint32_t>& pixels) {
    double total = 0;
    for (uint32_t p : pixels) total += Brightness(p & 0xFFFFFF);
    return total;
  };
  const std::vector<uint32_t> dark = drawn(false, false), lit = drawn(true, false), glowing = drawn(true, true);
  EXPECT_GT(sum(lit), sum(dark) * 2);
  // The glow pass only adds: its lights show where the hull's glow texture has them.
  int brighter = 0, darker = 0;
  for (size_t k = 0; k < lit.size(); ++k) {
    brighter += Brightness(glowing[k] & 0xFFFFFF) > Brightness(lit[k] & 0xFFFFFF) + 60;
    darker += Brightness(glowing[k] & 0xFFFFFF) < Brightness(lit[k] & 0xFFFFFF);
  }
  EXPECT_GT(brighter, 200);
  EXPECT_EQ(darker, 0);
  if (ShotsWanted()) WriteShot("ship");
}

TEST_F(BuiltContent, AShieldBubbleShowsAfterAHitAndIsGoneAfter1250Milliseconds) {
  const Integer row = static_cast<Integer>(GeomTerranFighter + 3);
  const Integer ship = AddContentShip(row, 30);
  LookAt(D3DVECTOR{}, 20, 0, Models[Geometry[row].Model1].ShieldExtents.z * 4);
  EnemyShips[ship].ShieldGlow = 1;  // what a hit on the shield does
  FrameMs = 50;
  std::vector<double> frames;
  for (int frame = 0; frame < 26; ++frame) {
    ClearScreen(0, 1, 0);
    DrawShieldHits();
    frames.push_back(FrameBrightness());
    if (frame == 0 && ShotsWanted()) WriteShot("bubble");
  }
  EXPECT_GT(frames[0], 1e5);
  EXPECT_GT(frames[0], frames[12] * 1.5);  // fading
  EXPECT_EQ(frames[25], 0);
}

TEST_F(BuiltContent, EveryGraphicShowsOnTheContactSheet) {
  // 55 graphics on an 11 x 5 grid over grey, at phases 0, 0.5 and 0.9 (one picture each), seen
  // from a little above, as the battle is, so that the flat rings show.
  LookAt(D3DVECTOR{}, 25, 0, 30);
  ShowTracks = false;
  SimulationHalted = true;
  for (Single phase : {0.0f, 0.5f, 0.9f}) {
    ActiveEffects.Clear();
    std::vector<D3DVECTOR> cells;
    for (Integer gfx = 1; gfx <= 55; ++gfx) {
      const D3DVECTOR at{static_cast<Single>(((gfx - 1) % 11 - 5) * 2.2), static_cast<Single>((2 - (gfx - 1) / 11) * 2.6),
                         0};
      cells.push_back(at);
      EffectRec e;
      e.Kind = gfx >= 52 ? EffectBeam : EffectAnimation;
      e.Active = kTrue;
      e.Gfx = gfx;
      e.Hue = 30;
      e.Saturation = 0.8f;
      e.Value = 1;
      e.Size = gfx >= 52 ? 0.3f : 0.8f;
      e.Angle = gfx == 14 ? 6.0f : 1.0f;  // a streak's length
      e.Age = phase;
      e.Position = at;
      e.Axis = gfx >= 19 && gfx <= 22 ? D3DVECTOR{60, 30, 0} : D3DVECTOR{};
      e.AngleAxis = D3DVECTOR{0.6f, 0.8f, 0};
      e.OwnerPoint = VecAdd(at, D3DVECTOR{-0.8f, -0.8f, 0});
      e.AimPoint = VecAdd(at, D3DVECTOR{0.8f, 0.8f, 0});
      ActiveEffects.Append(e);
    }
    ClearScreen(0x404040, 1, 0);
    ClearSpriteBatches();
    DrawEffects(0, 0, 1024, 768);
    if (ShotsWanted()) WriteShot("contact_sheet_" + std::to_string(static_cast<int>(phase * 10)));
    if (phase != 0.5f) continue;
    for (Integer gfx = 1; gfx <= 55; ++gfx) {
      // Somewhere within half a cell of its place the graphic changed the grey.
      Single viewZ;
      const D3DVECTOR centre =
          WorldToScreen(cells[static_cast<size_t>(gfx - 1)], Viewport, ProjectionMatrix, ViewMatrix, IdentityMatrix(), viewZ);
      std::vector<uint32_t> pixels;
      ReadFramePixels(static_cast<int>(centre.x) - 20, static_cast<int>(centre.y) - 20, 40, 40, pixels);
      int changed = 0;
      for (uint32_t p : pixels) changed += (p & 0xFFFFFF) != 0x404040u;
      EXPECT_GT(changed, 20) << "graphic " << gfx;
    }
  }
}

TEST_F(BuiltContent, ABattleFrameForReview) {
  // Ships of the three races in formation, hurt and shielded, amid explosions, bolts and beams.
  const D3DVECTOR places[] = {{-6, 0, 0}, {0, 0, 2}, {6, 0, -1}};
  Integer race = 1;
  for (const D3DVECTOR& at : places) {
    for (Long d = 1; d <= EnemyDesigns.Upper(); ++d) {
      if (EnemyDesigns[d].Race != race || EnemyDesigns[d].Class != 3) continue;
      SpawnEnemy(at, D3DVECTOR{}, static_cast<Integer>(d), 20, 0, ArrivalFormation);
      break;
    }
    ++race;
  }
  ASSERT_GE(EnemyShips.Upper(), 3);
  EnemyShips[1].HullFraction = 0.15f;
  EnemyShips[2].ShieldGlow = 0.8f;
  EnemyShips[3].Info.IonTimer = 5;
  LookAt(D3DVECTOR{0, 0, 1}, 30, 160, 22);
  AddLight(VecScale(Camera.Eye, 100), 3, 1000, 1, 1, 0.95f, 1, 0, 0, 0, 1);
  const D3DVECTOR none{};
  SpawnExplosion(1, -1, 1, 1, 2.5f, D3DVECTOR{-3, 1, -2}, none, 1, none, 1, 0, 0, 0, 0, true, true);
  SpawnExplosion(36, 20, 1, 1, 1.5f, D3DVECTOR{3, 2, 3}, none, 1, none, 1, 0, 0, 0, 0, true, false);
  FrameMs = RawFrameMs = 40;
  for (int frame = 0; frame < 8; ++frame) {
    // The ships' own drawing refreshes their aim frames and emitters between the updates.
    ClearSpriteBatches();
    DrawEnemies(0, 0, 1024, 768);
    UpdateEffects();
  }
  Weapon bolt;
  bolt.Type = WeaponEnergyBolt;
  bolt.Range = 100;
  bolt.Speed = 0.02f;
  for (int k = 0; k < 4; ++k)
    SpawnProjectile(static_cast<Integer>(31 + k % 3), 200, 1, 1, 1.2f, D3DVECTOR{static_cast<Single>(k) - 4, 0.5f, 6},
                    0, 0, D3DVECTOR{}, 0, 0, D3DVECTOR{0.2f, 0, -1}, bolt, D3DVECTOR{}, 1, 1, false);
  Weapon beam;
  beam.Type = WeaponBeam;
  beam.Range = 100;
  SpawnBeam(52, 120, 1, 1, 0.25f, D3DVECTOR{}, ObjectShip, 2, 0, D3DVECTOR{4, -1, 8}, 0, 0, 0, beam, 1, -1);
  SpawnBeam(55, 0, 1, 1, 0.3f, D3DVECTOR{0, -2, 10}, 0, 0, 0, D3DVECTOR{-6, 0, 0}, 0, 0, 0, beam, 1, -1);
  ClearScreen(0x050508, 1, 0);
  ClearSpriteBatches();
  DrawEnemies(0, 0, 1024, 768);
  DrawEffects(0, 0, 1024, 768);
  EXPECT_GT(FrameBrightness(), 1e6);
  if (ShotsWanted()) WriteShot("battle");
}
