// What only pixels show, drawn offscreen by the game's own pipeline in a scene with one sun: the
// station's hull, window glow and module glow; the shield ring, its sector colours, boundaries and
// arc; the selection rings and a selected ship's bars; the target rings and the pick cursor; and,
// end to end, clicks at the screen points of two slots and a ship shown by the next frame's rings.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/gl_display.h"
#include "tests/engine_graphics/display_fixture.h"
#include "tests/station_view/view_support.h"

namespace {

int Brightness(uint32_t pixel) { return int((pixel >> 16) & 255) + int((pixel >> 8) & 255) + int(pixel & 255); }
int Red(uint32_t p) { return int((p >> 16) & 255); }
int Green(uint32_t p) { return int((p >> 8) & 255); }
int Blue(uint32_t p) { return int(p & 255); }

D3DVECTOR ScreenPoint(const D3DVECTOR& world) {
  Single viewZ;
  return WorldToScreen(world, Viewport, ProjectionMatrix, LastViewMatrix, IdentityMatrix(), viewZ);
}
uint32_t PixelAt(const D3DVECTOR& world) {
  const D3DVECTOR at = ScreenPoint(world);
  return FramePixel(static_cast<int>(at.x), static_cast<int>(at.y));
}

// A flat square of half-size h at height y, seen from both sides, normals up, texture whole.
ModelObject FlatSquare(Single h, Single y) {
  ModelObject part;
  const D3DVERTEX corners[4] = {{-h, y, -h, 0, 1, 0, 0, 0}, {-h, y, h, 0, 1, 0, 0, 1}, {h, y, -h, 0, 1, 0, 1, 0},
                                {h, y, h, 0, 1, 0, 1, 1}};
  for (int order : {0, 1, 2, 2, 1, 3, 0, 2, 1, 2, 3, 1}) part.Vertices.push_back(corners[order]);
  return part;
}

class StationPixels : public DisplayTest, public ViewFixture {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Textures 6 .. 16: fillers, then plate white, hull grey, windows (white left half), burnt,
    // null white, marker cells white, badge white. Module textures (101 ..) stay unloaded: white.
    for (int i = 6; i <= 16; ++i) {
      const std::string name = "T" + std::to_string(i);
      Bitmap(name, 64, 64, [i](int x, int) -> uint32_t {
        if (i == kHullTexture) return 0x808080;
        if (i == kWindowTexture) return x < 32 ? 0xFFFFFF : 0;
        if (i == kBurntTexture) return 0x202020;
        return i >= kPlateTexture ? 0xFFFFFF : 0;
      });
      TextureFiles.Append(name);
    }
    FlipMode = 8;
    StartDisplay();
    Build();
    Models[hullModel].Objects[1] = FlatSquare(3, 0);
    for (Integer n = 1; n <= 30; ++n) Models[moduleModel[n]].Objects[1] = FlatSquare(1, 0.5f);
    InitTerrain(1);
    AddLight(D3DVECTOR{0, 1000, 0}, 3, 1000, 1, 1, 1, 0.4f, 0, 0, 0, 0);
    LookAt(D3DVECTOR{}, 60, 0, 10);
    SetViewport(0, 0, 1024, 768);
    SetProjection(0.01f, 512, 45, 1.0f, false);
  }
  // The display station's layout in small: a row of slots across the hull.
  void MakeStation(Long count) {
    MakeRowStation(count);
    Station.Position = D3DVECTOR{};
  }
  void Frame(Long background = 0) {
    ClearScreen(background, 1, 0);
    ClearSpriteBatches();
  }
};

TEST_F(StationPixels, TheStationsHullWindowsAndModuleGlow) {
  MakeStation(4);
  ApplyTech(2, 750, false, false);
  ApplyTech(3, 750, false, false);
  Station.Hardpoints[2].PowerPriority = 1;
  Station.Hardpoints[3].PowerPriority = -1;  // switched off
  auto draw = [&](Integer step) {
    Station.DeathStep = step;
    ScriptedDraws random{0.5f};
    Frame();
    DrawStation(0, 0, 1024, 768);
    FlushSpriteBatches();
  };
  draw(0);
  // The hull, lit grey, away from the slots; the windows only on the left half of its texture.
  const D3DVECTOR window{-2.5f, 0, 2.5f}, plain{2.5f, 0, 2.5f};
  const uint32_t windowLit = PixelAt(window), plainLit = PixelAt(plain);
  EXPECT_GT(Brightness(plainLit), 60);
  EXPECT_GT(Blue(windowLit), Blue(plainLit) + 60);
  // The powered module glows blue, the switched-off one does not.
  const uint32_t powered = PixelAt(VecAdd(Station.Hardpoints[2].Position, D3DVECTOR{0, 0.1f, 0}));
  const uint32_t off = PixelAt(VecAdd(Station.Hardpoints[3].Position, D3DVECTOR{0, 0.1f, 0}));
  EXPECT_EQ(Red(off), Blue(off));
  EXPECT_GT(Brightness(off), 60);
  EXPECT_GT(Blue(powered), Red(powered) + 20) << std::hex << powered;
  EXPECT_GT(Brightness(powered), Brightness(off) + 150);
  // No windows from step 11: the plain half is as before, the window half as plain.
  draw(11);
  EXPECT_EQ(PixelAt(plain), plainLit);
  EXPECT_EQ(PixelAt(window), PixelAt(plain));
}

// The ring of radius 6.25 in full view.
void LookAtTheRing() { ViewFixture::LookAt(D3DVECTOR{}, 60, 0, 25); }

TEST_F(StationPixels, OnlyTheShieldRingWithNothingSelectedNoTargetAndNoPick) {
  MakeStation(2);
  LookAtTheRing();
  Frame(0x808080);
  DrawTargetMarkers();
  DrawSelectionMarkers();
  DrawShieldArcs();
  // Darkened by half under the ring, with the faint uncovered tile added; nothing elsewhere.
  const D3DVECTOR ringPoint = VecRotateY(D3DVECTOR{0, 0, -6.25f}, 90);
  const D3DVECTOR seen = ScreenPoint(ringPoint);
  ASSERT_TRUE(seen.x > 0 && seen.x < 1024 && seen.y > 0 && seen.y < 768);
  const uint32_t onRing = PixelAt(ringPoint);
  EXPECT_LT(Brightness(onRing), 3 * 90);
  EXPECT_EQ(PixelAt(D3DVECTOR{}), Rgb(128, 128, 128));
  EXPECT_EQ(PixelAt(D3DVECTOR{0, 0, -3}), Rgb(128, 128, 128));
  EXPECT_EQ(PixelAt(D3DVECTOR{3, 0, 0}), Rgb(128, 128, 128));
}

TEST_F(StationPixels, SectorColoursBoundariesArcAndCollapse) {
  MakeStation(3);
  LookAtTheRing();
  ApplyTech(2, 760, false, false);
  ApplyTech(3, 760, false, false);
  auto& sector = Station.Shielding.ShieldSector;
  for (Integer k = 1; k <= 36; ++k) sector[k] = k <= 18 ? 1 : 2;
  Station.Shielding.Shields[1].Charge = Station.Shielding.Shields[2].Charge = 10;
  ToggleSelection(3, 1, false);
  auto tile = [](Integer k) { return PixelAt(VecRotateY(D3DVECTOR{0, 0, -6.25f}, static_cast<Single>(10 * k))); };
  Frame();
  DrawShieldArcs();
  const uint32_t pale = tile(25), blue = tile(9);
  EXPECT_NEAR(Red(pale), 204, 3);
  EXPECT_NEAR(Green(pale), 229, 3);
  EXPECT_NEAR(Red(blue), 76, 3);
  EXPECT_NEAR(Blue(blue), 255, 3);
  // Two boundary lines cross the circle of radius 5.5 inside the tiles.
  int segments = 0;
  bool inside = false;
  for (int a = 0; a < 7200; ++a) {
    const bool lit = Brightness(PixelAt(VecRotateY(D3DVECTOR{0, 0, -5.5f}, a * 0.05f))) > 20;
    if (lit && !inside) ++segments;
    inside = lit;
  }
  EXPECT_EQ(segments, 2);
  // An arc from sector 34 forward to sector 2.
  CursorMode = 2;
  ShieldArcStart = 34;
  ShieldArcEnd = 2;
  ShieldArcDirection = 1;
  Frame();
  DrawShieldArcs();
  for (Integer k = 1; k <= 36; ++k) {
    const bool arc = k >= 34 || k <= 2;
    const uint32_t p = tile(k);
    EXPECT_EQ(Red(p) > 250 && Green(p) < 140 && Blue(p) < 110, arc) << k << " " << std::hex << p;
  }
  // Collapsed: the selected generator's sectors red, the other's dark red.
  CursorMode = 0;
  Station.Shielding.Shields[1].Charge = Station.Shielding.Shields[2].Charge = 0;
  Frame();
  DrawShieldArcs();
  EXPECT_NEAR(Red(tile(25)), 204, 3);
  EXPECT_NEAR(Green(tile(25)), 51, 3);
  EXPECT_NEAR(Red(tile(9)), 64, 3);
  EXPECT_LT(Green(tile(9)), 10);
}

TEST_F(StationPixels, TheFocusedSlotsRingIsBrighter) {
  MakeStation(5);
  for (Integer hp : {2, 3, 4}) {
    ApplyTech(hp, 720, false, false);
    ToggleSelection(hp, 1, false);
  }
  Mission.PointerState.SelectionState.SelectionFocus = 2;
  SimulationHalted = true;
  Frame();
  DrawSelectionMarkers();
  // Just inside each ring's edge, along x (the ring is not turned at pulse 0).
  auto ring = [](Integer hp) { return PixelAt(VecAdd(Station.Hardpoints[hp].Position, D3DVECTOR{0, 0.05f, 0.6f})); };
  EXPECT_GT(Brightness(ring(3)), Brightness(ring(2)) + 100);
  EXPECT_EQ(Brightness(ring(2)), Brightness(ring(4)));
  EXPECT_GT(Brightness(ring(2)), 60);
}

TEST_F(StationPixels, ASelectedShipsBarsInTheTacticalView) {
  MakeStation(2);
  const Integer ship = AddShip(D3DVECTOR{0, 0, 0}, 2);
  EnemyShips[ship].HullFraction = 0.25f;
  EnemyShips[ship].ShieldMax = 50;
  EnemyShips[ship].ShieldFraction = 1;
  ToggleSelection(ship, 4, false);
  SimulationHalted = true;
  // In the bars' square (size 0.6 x 4 = 2.4), a point (x, y) lies at the ship + (x, y) x 2.4 in
  // billboard space.
  auto at = [&](Single x, Single y) { return PixelAt(VecTransform(D3DVECTOR{x * 2.4f, y * 2.4f, 0}, BillboardMatrix)); };
  const D3DVECTOR points[3] = {{-0.75f, -0.8f, 0}, {0.5f, -0.8f, 0}, {0.5f, -1.1f, 0}};
  uint32_t rings[3], bars[3];
  for (bool tactical : {false, true}) {
    TacticalMode = tactical;
    Frame(0x808080);
    DrawSelectionMarkers();
    for (int k = 0; k < 3; ++k) (tactical ? bars : rings)[k] = at(points[k].x, points[k].y);
  }
  // The backgrounds halve what lies behind them (the rings over the grey); the bars add to that.
  auto half = [](uint32_t p, int shift) { return int((p >> shift) & 255) / 2; };
  const uint32_t hull = bars[0], past = bars[1], shield = bars[2];
  EXPECT_NEAR(Red(hull), std::min(255, half(rings[0], 16) + 255), 2);
  EXPECT_NEAR(Green(hull), std::min(255, half(rings[0], 8) + 128), 2);
  EXPECT_NEAR(Blue(hull), half(rings[0], 0), 2);
  EXPECT_NEAR(Red(past), half(rings[1], 16), 2);
  EXPECT_NEAR(Blue(past), half(rings[1], 0), 2);
  EXPECT_NEAR(Red(shield), std::min(255, half(rings[2], 16) + 77), 2);
  EXPECT_NEAR(Blue(shield), 255, 2);
}

TEST_F(StationPixels, TargetRingsAndThePickCursor) {
  MakeStation(3);
  ApplyTech(2, 720, false, false);
  ApplyTech(3, 780, false, false);
  const Integer a = AddShip(D3DVECTOR{-3, 0, 2}), b = AddShip(D3DVECTOR{3, 0, 2});
  ToggleStationTarget(a);
  ToggleStationTarget(b);
  Station.RotationPhase = 0.5f;  // pulse 1
  Mission.PointerState.CursorPoint = D3DVECTOR{0, 0, -2};
  CursorMode = 1;
  auto draw = [&](Integer hp) {
    ClearSelection(false);
    ToggleSelection(hp, 1, false);
    Frame();
    DrawTargetMarkers();
  };
  draw(2);  // a turret: the small ring at the cursor (size 0.5)
  for (Integer s : {a, b}) {
    const uint32_t p = PixelAt(VecAdd(EnemyShips[s].Position, D3DVECTOR{0, -0.25f, 0}));
    EXPECT_GT(Red(p), 200);
    EXPECT_LT(Green(p), 40);
  }
  EXPECT_GT(Brightness(PixelAt(D3DVECTOR{0, 0, -2})), 600);
  EXPECT_EQ(PixelAt(D3DVECTOR{2, 0, -2}), 0u);
  draw(3);  // the lab: the square of size 3
  EXPECT_GT(Brightness(PixelAt(D3DVECTOR{2, 0, -2})), 600);
}

TEST_F(StationPixels, ClicksAtTwoSlotsAndAShipShowTheirRingsInTheNextFrame) {
  MakeStation(4);
  ApplyTech(2, 720, false, false);
  ApplyTech(3, 720, false, false);
  const Integer ship = AddShip(D3DVECTOR{0, 0, 4.5f});  // beyond the hull's edge (z = 3)
  Geometry[GeomStationModel].Texture2 = 0;            // no windows: both rings over plain hull
  PlayedSounds sounds;
  // Draw a frame (the view the mouse sees), then the input: mouse records at the screen points.
  Frame();
  DrawStation(0, 0, 1024, 768);
  LastViewMatrix = ViewMatrix;
  auto click = [](const D3DVECTOR& world, Integer button, bool shift) {
    const D3DVECTOR at = ScreenPoint(world);
    MouseX = RoundInt(at.x);
    MouseY = RoundInt(at.y);
    MouseHeldFrames[button] = 1;
    KeyHeldFrames[42] = shift ? 3 : 0;
    PointerState& p = Mission.PointerState;
    ASSERT_TRUE(GetPickRay(MouseX, MouseY, 0, 0, 1024, 768, LastViewMatrix, p.PickOrigin, p.PickDirection, 1.0f));
    HandleWorldClick(button == 1 ? p.ClickAction : Integer{1});
    MouseHeldFrames[button] = 0;
  };
  click(Station.Hardpoints[2].Position, 1, false);
  click(Station.Hardpoints[3].Position, 1, true);
  click(EnemyShips[ship].Position, 2, false);
  EXPECT_EQ(SelectionIds(), (std::vector<Integer>{2, 3}));
  // The command bar built for two turrets offers module targeting: the ship is their target.
  EXPECT_EQ(TargetIds(Station.Hardpoints[2].Targets), std::vector<Integer>{ship});
  EXPECT_EQ(TargetIds(Station.Hardpoints[3].Targets), std::vector<Integer>{ship});
  // The next frame: the two selection rings and the red target ring at those places.
  SimulationHalted = true;
  Station.RotationPhase = 0.5f;
  Frame();
  DrawStation(0, 0, 1024, 768);
  FlushSpriteBatches();
  const uint32_t before2 = PixelAt(VecAdd(Station.Hardpoints[2].Position, D3DVECTOR{0, 0.05f, 0.6f}));
  DrawTargetMarkers();
  DrawSelectionMarkers();
  const uint32_t ring2 = PixelAt(VecAdd(Station.Hardpoints[2].Position, D3DVECTOR{0, 0.05f, 0.6f}));
  const uint32_t ring3 = PixelAt(VecAdd(Station.Hardpoints[3].Position, D3DVECTOR{0, 0.05f, 0.6f}));
  EXPECT_GT(Brightness(ring2), Brightness(before2) + 60);
  EXPECT_EQ(Brightness(ring2), Brightness(ring3));
  const uint32_t target = PixelAt(VecAdd(EnemyShips[ship].Position, D3DVECTOR{0, -0.25f, 0}));
  EXPECT_GT(Red(target), 200);
  EXPECT_LT(Green(target), Red(target) / 2);
}

}  // namespace
