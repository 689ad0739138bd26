// The HUD in real mission frames (the screens tests' fixture on the built content): what stands
// still while the simulation is halted, that drawing changes no game state, and, drawn offscreen
// and read back, the bars, the darkened squares, the radar's marks and the previews at their pixels.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/records.h"
#include "core/snapshots.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/math.h"
#include "hud/panel.h"
#include "hud_draw_support.h"
#include "platform/gl3d.h"
#include "platform/gl_display.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/armed_ship.h"
#include "tests/support/scripted_random.h"

namespace {

class HudFrameTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    GameRunning = true;
  }
  void Launch() {
    LaunchBrightMission();
    FrameMs = 50;
    InputFrame(512, 300);
    ClearRecords();
  }
  static void LoadTurretAndStation() {
    Integer family = 0;
    const TechCommon& t = GetTechCommon(family, 720);
    LoadRowModels({GeomStationModel, GeomStationModel + 1, GeomHardpoints, GeomHardpoints + t.BaseModel,
                   GeomHardpoints + t.AuxModel});
  }
  static std::string BattleImage() {
    RecordFile file;
    CreateRecordFile(file, "", 100);
    EXPECT_TRUE(BuildWaveSnapshotImage(file));
    return file.bytes;
  }
};

std::vector<uint32_t> Frame() {
  std::vector<uint32_t> pixels;
  ReadFramePixels(0, 0, 1024, 768, pixels);
  return pixels;
}
uint32_t At(const std::vector<uint32_t>& f, int x, int y) { return f[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF; }
int R(uint32_t p) { return static_cast<int>(p >> 16 & 255); }
int G(uint32_t p) { return static_cast<int>(p >> 8 & 255); }
int B(uint32_t p) { return static_cast<int>(p & 255); }

// Each channel within 2 of (r, g, b).
void ExpectColour(uint32_t p, int r, int g, int b, const std::string& what) {
  EXPECT_NEAR(R(p), r, 2) << what;
  EXPECT_NEAR(G(p), g, 2) << what;
  EXPECT_NEAR(B(p), b, 2) << what;
}

// With KALVYN_WRITE_SHOTS set, the frame goes to build/<preset>/hud_shots/<name>.ppm to be looked at.
void WriteShot(const std::vector<uint32_t>& f, const std::string& name) {
  if (std::getenv("KALVYN_WRITE_SHOTS") == nullptr) return;
  std::ofstream out(std::string(KALVYN_BUILD_DIR) + "/" + name + ".ppm", std::ios::binary);
  out << "P6\n1024 768\n255\n";
  for (uint32_t p : f) out << static_cast<char>(R(p)) << static_cast<char>(G(p)) << static_cast<char>(B(p));
}

constexpr uint32_t kGrey = 0x808080;

// The centre panel drawn over a grey frame, the whole frame read back.
std::vector<uint32_t> PanelFrame() {
  ClearScreen(kGrey, 1, 0);
  DrawHudPanel();
  return Frame();
}

}  // namespace

// Halted: the miniature stands still while its glow keeps flickering; the sweep and pulses stand.
TEST_F(HudFrameTest, WhileHaltedTheMiniatureStandsAndItsGlowFlickers) {
  Launch();
  SyntheticStationModels();
  SimulationHalted = true;
  auto frame = [this] {
    std::vector<Draw3DCall> draws;
    SetDraw3DRecorder([&draws](const Draw3DCall& c) {
      if (c.kind == Draw3DCall::Draw) draws.push_back(c);
    });
    DrawMissionFrame();
    SetDraw3DRecorder(nullptr);
    return draws;
  };
  auto panelModels = [](const std::vector<Draw3DCall>& d) {
    std::vector<Draw3DCall> out;
    for (const Draw3DCall& c : d)
      if (c.record == Draw3DCall::ModelVertex && c.state.Viewport.X == 257) out.push_back(c);
    return out;
  };
  auto radarLit = [](const std::vector<Draw3DCall>& d) {
    std::vector<Draw3DCall> out;
    for (const Draw3DCall& c : d)
      if (c.record == Draw3DCall::LitVertex && c.state.Viewport.X == 35) out.push_back(c);
    return out;
  };
  const std::vector<Draw3DCall> one = frame(), two = frame();
  const std::vector<Draw3DCall> m1 = panelModels(one), m2 = panelModels(two);
  ASSERT_EQ(m1.size(), 2u) << "hull and glow";
  ASSERT_EQ(m2.size(), 2u);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(m1[0].state.World.m[r][c], m2[0].state.World.m[r][c]);
  EXPECT_NE(m1[1].state.Ambient, m2[1].state.Ambient) << "the glow's brightness is drawn anew";
  const std::vector<Draw3DCall> r1 = radarLit(one), r2 = radarLit(two);
  ASSERT_EQ(r1.size(), r2.size());
  ASSERT_GE(r1.size(), 6u + Scene.JumpPoints.Upper());
  for (size_t v = 0; v < 3; ++v) EXPECT_EQ(r1[1].litVertices[v].x, r2[1].litVertices[v].x) << "the sweep";
  for (size_t k = 6; k < 6 + static_cast<size_t>(Scene.JumpPoints.Upper()); ++k)
    EXPECT_EQ(r1[k].state.World.m[0][0], r2[k].state.World.m[0][0]) << "a pulse";
}

TEST_F(HudFrameTest, DrawingTheHudChangesNoGameState) {
  Launch();
  SyntheticStationModels();
  ApplyTech(2, 720, false, false);
  Station.Hardpoints[3].PendingTech = 750;
  Station.Hardpoints[3].BuildTimeLeft = 4;
  DrawMissionFrame();
  const std::string before = BattleImage();
  const Single clock = ScreenClock;
  const Double money = Mission.Resources;
  const std::vector<std::vector<Integer>> selections = {{}, {1}, {2}, {3}, {2, 3}};
  for (const std::vector<Integer>& slots : selections) {
    ClearSelection(false);
    for (Integer hp : slots) ToggleSelection(hp, 1, false);
    DrawHudText();
    DrawRadarPanel(35, 563, 205, 733);
    DrawHudPanel();
  }
  ClearSelection(false);
  EXPECT_EQ(BattleImage(), before);
  EXPECT_EQ(ScreenClock, clock);
  EXPECT_EQ(Mission.Resources, money);
}

// Over a known grey: the bar backs halve the picture, and the fills are added onto them from the left.
TEST_F(HudFrameTest, BarsReadBackOverAGreyPicture) {
  StartDisplay();
  Launch();
  Station.Hull = 1;
  Station.MaxHull = 1;
  Station.Shielding.ShieldMaxTotal = 1;
  Station.Shielding.ShieldTotal = 1;
  Station.Shielding.ShieldFraction = 1;
  Station.Power.EnergyFraction = 1;
  Station.Power.StoredEnergy = 1;
  struct Case {
    Single f;
    int filledTo;  // hull fill's right edge (x)
    int r, g, b;   // its colour added onto 64
  };
  for (const Case& c : {Case{0, 425, 0, 0, 0}, Case{0.25f, 475, 255, 128, 0}, Case{0.5f, 525, 255, 255, 0},
                        Case{1, 625, 0, 255, 0}}) {
    Station.HullFraction = c.f;
    ClearScreen(kGrey, 1, 0);
    DrawHudText();
    const std::vector<uint32_t> f = Frame();
    WriteShot(f, "hud_bars");
    const std::string what = "hull at " + std::to_string(c.f);
    for (int x : {430, 440, 470, 480, 500, 560, 600, 620}) {
      const uint32_t p = At(f, x, 33);
      if (x < c.filledTo) {
        ExpectColour(p, std::min(64 + c.r, 255), std::min(64 + c.g, 255), std::min(64 + c.b, 255), what + " x " + std::to_string(x));
      } else {
        ExpectColour(p, 64, 64, 64, what + ", the back alone at x " + std::to_string(x));
      }
    }
    ExpectColour(At(f, 522, 36), 128, 128, 128, "below the back");
  }
  // The shield fill (0.3, 0.5, 1) and the energy fill (1, 0.8, 0.3), full.
  ExpectColour(At(Frame(), 440, 68), 64 + 77, 64 + 128, 255, "the shield fill");
  ExpectColour(At(Frame(), 860, 33), 255, 255, 64 + 77, "the energy fill");
  Station.Shielding.ShieldFraction = 0;
  ClearScreen(kGrey, 1, 0);
  DrawHudText();
  ExpectColour(At(Frame(), 440, 68), 64, 64, 64, "an empty shield: its back alone");
}

TEST_F(HudFrameTest, TheRadarDarkensItsSquareAndMarksAShipWhereTheMappingSays) {
  StartDisplay();
  Launch();
  EnemyShips.Resize(0);
  EnemyShip& s = EnemyShips[EnemyShips.Append()];
  s.Position = D3DVECTOR{23.1f, 6, 11.55f};  // (0.2, 0.1) in radar space
  s.Info.Class = 6;
  Scene.JumpPoints.Resize(0);
  ScreenClock = 0;
  for (Single yaw : {0.0f, 90.0f}) {
    Camera.Angles.y = yaw;
    ClearScreen(kGrey, 1, 0);
    DrawRadarPanel(35, 563, 205, 733);
    const std::vector<uint32_t> f = Frame();
    WriteShot(f, "hud_radar");
    ExpectColour(At(f, 38, 566), 83, 83, 83, "the radar's corner: 0.65 of the grey");
    ExpectColour(At(f, 30, 566), 128, 128, 128, "outside the radar");
    // Radar point (x, z) lands at (120 + 170 x, 648 - 170 z); the quarter turn maps (x, z) to (-z, x).
    const int x = yaw == 0 ? 154 : 103, y = yaw == 0 ? 631 : 614;
    ExpectColour(At(f, x, y), 255, 0, 0, "the ship's mark at yaw " + std::to_string(yaw));
    const int ox = yaw == 0 ? 103 : 154, oy = yaw == 0 ? 614 : 631;
    EXPECT_NE(At(f, ox, oy), 0xFF0000u) << "nothing where the other yaw puts it";
  }
}

TEST_F(HudFrameTest, ThePreviewSquareAndTheModuleDrawnInIt) {
  StartDisplay();
  Launch();
  LoadTurretAndStation();
  ClearSelection(false);
  ClearScreen(kGrey, 1, 0);
  DrawHudPanel();
  std::vector<uint32_t> f = Frame();
  ExpectColour(At(f, 259, 602), 64, 64, 64, "the square at half brightness");
  ExpectColour(At(f, 255, 602), 128, 128, 128, "left of the square");

  // A station drawn nearer than anything (depth 0 everywhere) does not hide the preview.
  ApplyTech(2, 720, false, false);
  ClearSelection(false);
  ToggleSelection(2, 1, false);
  ClearScreen(kGrey, 0, 0);
  DrawHudPanel();
  f = Frame();
  WriteShot(f, "hud_preview");
  int drawn = 0;
  for (int y = 600; y < 740; ++y)
    for (int x = 257; x < 397; ++x)
      if (At(f, x, y) != 0x404040u) ++drawn;
  EXPECT_GT(drawn, 200) << "the turret shows in the square";
  int outside = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 400; ++x) {
      const bool square = x >= 257 && x < 397 && y >= 600 && y < 740;
      if (!square && At(f, x, y) != kGrey) ++outside;
    }
  EXPECT_EQ(outside, 0) << "nothing left of the text column changes outside the square";
}

// A real mission with one module selected: texts, radar and panel at their places.
TEST_F(HudFrameTest, AMissionFrameWithOneModuleSelected) {
  StartDisplay();
  Launch();
  LoadTurretAndStation();
  ApplyTech(2, 720, false, false);
  ClearSelection(false);
  ToggleSelection(2, 1, true);
  DrawMissionFrame();
  const std::vector<uint32_t> f = Frame();
  WriteShot(f, "hud_mission");
  auto text = [this](const std::string& prefix) {
    for (const Draw2DCall& c : calls2D)
      if (c.kind == Draw2DCall::Text && c.surface == 0 && c.text.rfind(prefix, 0) == 0) return c;
    ADD_FAILURE() << "no text " << prefix;
    return Draw2DCall{};
  };
  Integer family = 0;
  const Draw2DCall title = text(GetTechCommon(family, 720).MdleName + " Level I");
  EXPECT_EQ(title.x1, 420);
  EXPECT_EQ(title.y1, 610);
  EXPECT_EQ(text("Points: ").y1, 25);
  EXPECT_EQ(text("Next Wave: ").y1, 550);
  EXPECT_EQ(text("ACTIVE - ").y1, 635);
  // Bright glyph pixels where the texts stand.
  auto brightIn = [&f](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (R(At(f, x, y)) > 200 && G(At(f, x, y)) > 200 && B(At(f, x, y)) > 200) ++n;
    return n;
  };
  EXPECT_GT(brightIn(420, 610, 560, 628), 20) << "the panel's title";
  EXPECT_GT(brightIn(75, 25, 180, 42), 20) << "the points";
  // The station's green wireframe at the radar's centre.
  int green = 0;
  for (int y = 638; y < 658; ++y)
    for (int x = 110; x < 130; ++x)
      if (G(At(f, x, y)) > R(At(f, x, y)) + 40 && G(At(f, x, y)) > B(At(f, x, y)) + 40) ++green;
  EXPECT_GT(green, 5) << "the station on the radar";
  int drawn = 0;
  for (int y = 610; y < 730; ++y)
    for (int x = 267; x < 387; ++x)
      if (R(At(f, x, y)) + G(At(f, x, y)) + B(At(f, x, y)) > 150) ++drawn;
  EXPECT_GT(drawn, 100) << "the turning turret in the preview square";
}

// The enemy panel's preview switches between the lit and the glow pass at every turret part, and
// the device then sets only the GL state in which the two differ: the frame is the same to the
// bit as when it sets every piece of its state at every draw.
TEST_F(HudFrameTest, TheEnemyPanelDrawsTheSamePixelsWhenTheDeviceSetsOnlyWhatChanges) {
  StartDisplay();
  Launch();
  ScriptedDraws draws;  // every random draw 0: the glow's flicker and the fire alike in both frames
  SelectShipWithSixteenTurrets();
  if (HasFatalFailure()) return;
  SetWorldStateShadows(false);
  const std::vector<uint32_t> literal = PanelFrame();
  SetWorldStateShadows(true);
  const std::vector<uint32_t> shadowed = PanelFrame();
  WriteShot(shadowed, "hud_enemy_panel");
  ASSERT_EQ(literal.size(), shadowed.size());
  size_t differing = 0;
  for (size_t i = 0; i < literal.size(); ++i) differing += literal[i] != shadowed[i];
  EXPECT_EQ(differing, 0u);
  int drawn = 0;
  for (int y = 610; y < 730; ++y)
    for (int x = 267; x < 387; ++x)
      if (R(At(shadowed, x, y)) + G(At(shadowed, x, y)) + B(At(shadowed, x, y)) > 150) ++drawn;
  EXPECT_GT(drawn, 300) << "the ship and its turrets in the preview square";
}

// The enemy panel's turrets are held and drawn pass by pass where their boxes on the screen
// cannot meet: at every turn of the preview the frame is the same to the bit as the turrets drawn
// one after the other in call order. (Held runs merged into one draw round otherwise: the next
// test bounds that.)
TEST_F(HudFrameTest, TheEnemyPanelDrawsTheSamePixelsWhenItsTurretsAreDrawnPassByPass) {
  StartDisplay();
  Launch();
  ScriptedDraws draws;
  SelectShipWithSixteenTurrets();
  if (HasFatalFailure()) return;
  SetModelRunsMerged(false);
  for (Single turn : {0.0f, 0.07f, 0.19f, 0.3f, 0.46f, 0.62f, 0.81f}) {
    ScreenClock = turn;
    SetModelDrawsHeld(false);
    const std::vector<uint32_t> inOrder = PanelFrame();
    SetModelDrawsHeld(true);
    const std::vector<uint32_t> held = PanelFrame();
    ASSERT_EQ(inOrder.size(), held.size());
    size_t differing = 0;
    for (size_t i = 0; i < inOrder.size(); ++i) differing += inOrder[i] != held[i];
    EXPECT_EQ(differing, 0u) << "turn " << turn;
  }
  SetModelRunsMerged(true);
}

// The enemy panel's runs of turret parts that differ only in their world go as one draw each,
// their vertices carried through their worlds on our side instead of by GL through world x view.
// Positions and lighting then round differently: at every turn of the preview the frame may
// differ from the parts drawn one by one in a few pixels of the preview square, by a level, and
// at an edge a pixel may change hands. Tolerance per turn: at most 12 pixels, at most 2 of them by
// more than 2 levels (seen: at most 4, and 1 edge pixel by 13 levels in 8 turns).
TEST_F(HudFrameTest, TheEnemyPanelsMergedTurretRunsDrawNearlyTheSamePixels) {
  StartDisplay();
  Launch();
  ScriptedDraws draws;
  SelectShipWithSixteenTurrets();
  if (HasFatalFailure()) return;
  RestoreView(3);  // the preview's
  const D3DVIEWPORT7 view = Viewport;
  RestoreView(2);
  size_t allDiffering = 0;
  for (Single turn : {0.0f, 0.07f, 0.19f, 0.3f, 0.46f, 0.62f, 0.81f, 0.93f}) {
    ScreenClock = turn;
    SetModelRunsMerged(false);
    const std::vector<uint32_t> apart = PanelFrame();
    SetModelRunsMerged(true);
    const std::vector<uint32_t> merged = PanelFrame();
    ASSERT_EQ(apart.size(), merged.size());
    size_t differing = 0, outside = 0, far = 0;
    int most = 0;
    for (size_t i = 0; i < apart.size(); ++i) {
      if (apart[i] == merged[i]) continue;
      ++differing;
      const int x = static_cast<int>(i % 1024), y = static_cast<int>(i / 1024);
      if (x < view.X || x >= view.X + view.Width || y < view.Y || y >= view.Y + view.Height) ++outside;
      int by = 0;
      for (int shift : {0, 8, 16, 24})
        by = std::max(by, std::abs(static_cast<int>(apart[i] >> shift & 255) - static_cast<int>(merged[i] >> shift & 255)));
      far += by > 2;
      most = std::max(most, by);
    }
    std::printf("turn %.2f: %zu pixels differ, %zu by more than 2 levels, by at most %d\n", turn, differing, far, most);
    EXPECT_EQ(outside, 0u) << "turn " << turn << ": only the preview square may change";
    EXPECT_LE(differing, 12u) << "turn " << turn;
    EXPECT_LE(far, 2u) << "turn " << turn;
    allDiffering += differing;
  }
  EXPECT_GT(allDiffering, 0u) << "the runs were merged (else the same to the bit)";
  SetModelRunsMerged(true);
}
