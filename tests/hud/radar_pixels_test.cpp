// The radar drawn offscreen on the built content and read back: the station's wireframe drawn as
// the lines of its edges against the same wireframe drawn as polygons in line mode, the wireframe
// over a world drawn close to the camera, ships' marks past the radar's square drawn as runs
// against the same marks drawn as one list, the whole radar drawn without sampling its plain
// white texture against the same radar sampling it, the radar's depth clear owed until a
// draw can reach its square against the same clear done at once, the station's lines kept
// from frame to frame against the same lines built at every frame, the station without the
// lines that take no pixel against the station with every line, and the ships' marks drawn as
// points against the same marks drawn as triangles.
#include <algorithm>

#include "core/mainloop.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "hud_draw_support.h"
#include "platform/gl3d.h"
#include "platform/gl_device.h"
#include "platform/gl_display.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/screens/screens_fixture.h"

namespace {

constexpr int kX1 = 35, kY1 = 563, kSide = 170;

class RadarPixelTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    GameRunning = true;
    StartDisplay();
    LaunchBrightMission();
    EnemyShips.Resize(0);
    const Integer slot = Geometry[GeomStationModel].Model1;
    if (Models.Upper() < ModelFiles.Upper() + 5) Models.Resize(ModelFiles.Upper() + 5);
    ASSERT_GT(slot, 5);
    ASSERT_TRUE(LoadModelBinary(slot, ModelFiles[slot - 5])) << ModelFiles[slot - 5];
  }
  void TearDown() override {
    SetDeferredDepthClears(true);
    SetWireframeLines(true);
    SetClipRuns(true);
    SetWhiteTexturesUnsampled(true);
    SetWireframeLinesKept(true);
    SetOneColourListsFlat(true);
    SetUnseenWireLinesDropped(true);
    SetOneColourSquaresAsPoints(true);
    ScreensTest::TearDown();
  }
  static void AddShips() {
    for (int i = 0; i < 500; ++i) {
      EnemyShip& s = EnemyShips[EnemyShips.Append()];
      s.Position = D3DVECTOR{static_cast<Single>(i % 25 * 4 - 50), 0, static_cast<Single>(i / 25 * 5 - 50)};
      s.Info.Class = static_cast<Integer>(1 + i % 6);
      s.Info.Alive = kTrue;
    }
  }
  // Draws the radar over a grey frame with a platform switch off and then on, reading back the
  // whole frame each time; returns how many pixels differ, and the frame drawn with it on.
  static size_t PixelsDifferingBySwitch(void (*setSwitch)(bool), std::vector<uint32_t>& shown) {
    std::vector<uint32_t> off;
    for (std::vector<uint32_t>* frame : {&off, &shown}) {
      setSwitch(frame == &shown);
      ClearScreen(0x808080, 1, 0);
      DrawRadarPanel(kX1, kY1, kX1 + kSide, kY1 + kSide);
      ReadFramePixels(0, 0, 1024, 768, *frame);
    }
    size_t differing = 0;
    for (size_t i = 0; i < off.size(); ++i) differing += off[i] != shown[i];
    return differing;
  }
  // The radar's square after the radar drawn over a grey frame.
  static std::vector<uint32_t> Radar() {
    ClearScreen(0x808080, 1, 0);
    DrawRadarPanel(kX1, kY1, kX1 + kSide, kY1 + kSide);
    std::vector<uint32_t> pixels;
    ReadFramePixels(kX1, kY1, kSide, kSide, pixels);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }
};

// A wall of one colour across the whole screen, distance units in front of an eye at the origin,
// testing and writing depth.
void DrawWall(float distance, ColorARGBValue colour) {
  SetViewport(0, 0, 1024, 768);
  SetProjection(0.01f, 512, 45, 1.0f, false);
  SetRenderStates(IdentityMatrix(), 2, 1, false, false, ColorARGBValue{0}, D3DVECTOR{}, false, false, false, false, 1,
                  3, 1, false, true, true, 4, false, ColorARGBValue{0}, 0);
  LVertexList wall = NewVertexList<D3DLVERTEX>();
  AddBillboard(wall, QuadCorners, D3DVECTOR{0, 0, distance}, D3DVECTOR{distance, distance, 0}, colour, 0, 0, 0, 0);
  DrawLVertices(wall, VertexUpper(wall), 4, 0);
}

int Channel(uint32_t p, int shift) { return static_cast<int>(p >> shift & 255); }
// A pixel of the station's green wireframe (the dial, the rings and the pulses are grey or yellow).
bool Green(uint32_t p) { return Channel(p, 8) > Channel(p, 16) + 40 && Channel(p, 8) > Channel(p, 0) + 40; }
int GreenPixels(const std::vector<uint32_t>& pixels) {
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), Green));
}

}  // namespace

// Drawn as the lines of its edges, the station's wireframe covers exactly the pixels it covered
// drawn as polygons in line mode. Where several of its lines cross one pixel (the radar shrinks
// the station to a few dozen pixels) the colour is that of the line drawn last, and the last one
// may differ: the culling of triangles seen edge-on is decided in double here and in float by
// the rasteriser. Tolerance: no pixel changes coverage; at most 12 pixels of a frame and 3 per
// cent of all the station's pixels change colour (seen: at most 10 of 30 to 110, 1.5 per cent).
TEST_F(RadarPixelTest, TheStationAsLinesCoversThePixelsItCoveredAsPolygons) {
  int green = 0, recoloured = 0;
  for (float tilt : {0.0f, 23.0f, 90.0f})
    for (float turn : {0.0f, 45.0f, 200.0f})
      for (float yaw : {0.0f, 77.0f, 300.0f}) {
        Station.Rotation = RotateMatrixY(RotateMatrixX(IdentityMatrix(), tilt), turn);
        Camera.Angles.y = yaw;
        SetWireframeLines(false);
        const std::vector<uint32_t> polygons = Radar();
        SetWireframeLines(true);
        const std::vector<uint32_t> lines = Radar();
        int changed = 0, covered = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
          EXPECT_EQ(Green(polygons[i]), Green(lines[i]))
              << "pixel (" << i % kSide << ", " << i / kSide << ") at tilt " << tilt << ", turn " << turn << ", yaw " << yaw;
          if (Green(polygons[i])) ++covered;
          if (polygons[i] != lines[i]) ++changed;
        }
        EXPECT_GT(covered, 20) << "the station shows";
        EXPECT_LE(changed, 12) << "tilt " << tilt << ", turn " << turn << ", yaw " << yaw;
        green += covered;
        recoloured += changed;
      }
  EXPECT_LE(recoloured * 100, green * 3) << recoloured << " of " << green;
}

// The radar's wireframe tests depth at the radar's depth (about 0.992); a world drawn closer than
// about 1.2 units to the camera over the radar's square leaves less there. The radar clears the
// depth of its square before the station, so the station shows over any world.
TEST_F(RadarPixelTest, TheWorldCloseToTheCameraDoesNotHideTheRadarStation) {
  Station.Rotation = IdentityMatrix();
  Camera.Angles.y = 0;
  const int alone = GreenPixels(Radar());
  ASSERT_GT(alone, 20);
  for (float distance : {0.5f, 1.1f}) {
    ClearScreen(0x808080, 1, 0);
    // A dark wall across the whole screen, distance units in front of an eye at the origin.
    SetViewport(0, 0, 1024, 768);
    SetProjection(0.01f, 512, 45, 1.0f, false);
    SetRenderStates(IdentityMatrix(), 2, 1, false, false, ColorARGBValue{0}, D3DVECTOR{}, false, false, false, false,
                    1, 3, 1, false, true, true, 4, false, ColorARGBValue{0}, 0);
    LVertexList wall = NewVertexList<D3DLVERTEX>();
    AddBillboard(wall, QuadCorners, D3DVECTOR{0, 0, distance}, D3DVECTOR{distance, distance, 0},
                 ColorARGB(0.1f, 0.1f, 0.3f, 1), 0, 0, 0, 0);
    DrawLVertices(wall, VertexUpper(wall), 4, 0);
    DrawRadarPanel(kX1, kY1, kX1 + kSide, kY1 + kSide);
    std::vector<uint32_t> pixels;
    ReadFramePixels(kX1, kY1, kSide, kSide, pixels);
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    EXPECT_GT(Channel(pixels[0], 0), Channel(pixels[0], 16) + 10) << "the blue wall shows behind the dial";
    EXPECT_EQ(GreenPixels(pixels), alone) << "a wall " << distance << " units from the eye";
  }
}

// The radar's depth clear is owed until a draw that tests depth can reach its square: the
// station's lines clear only their box before they draw, a later world draw its viewport, a
// later screen draw that tests depth the whole frame. Over a near wall, and with a far wall or a
// depth-tested screen quad drawn after the radar (each showing only where the radar's square was
// cleared and the station left no nearer depth), the frame reads back the same to the bit, alpha
// included, as with the clear done at once.
TEST_F(RadarPixelTest, TheRadarsOwedDepthClearLeavesTheSamePixels) {
  AddShips();
  std::vector<D3DTLVERTEX> quad(6);
  const float corners[6][2] = {{0, 0}, {1024, 0}, {0, 768}, {1024, 0}, {1024, 768}, {0, 768}};
  for (int k = 0; k < 6; ++k) {
    quad[k] = D3DTLVERTEX{};
    quad[k].sx = corners[k][0];
    quad[k].sy = corners[k][1];
    quad[k].sz = 0.999f;
    quad[k].rhw = 1;
    quad[k].color = ColorARGB(1, 0.5f, 0, 1);
  }
  for (int after = 0; after < 3; ++after)
    for (float yaw : {0.0f, 77.0f, 200.0f}) {
      Camera.Angles.y = yaw;
      Station.Rotation = RotateMatrixY(RotateMatrixX(IdentityMatrix(), yaw / 3), yaw);
      std::vector<uint32_t> frames[2];
      for (int owed = 0; owed < 2; ++owed) {
        SetDeferredDepthClears(owed == 1);
        ClearScreen(0x808080, 1, 0);
        DrawWall(0.5f, ColorARGB(0.1f, 0.1f, 0.3f, 1));
        DrawRadarPanel(kX1, kY1, kX1 + kSide, kY1 + kSide);
        if (after == 1) DrawWall(3, ColorARGB(0.9f, 0.2f, 0.9f, 1));
        if (after == 2) {
          SetRenderStates(IdentityMatrix(), 2, 1, false, false, ColorARGBValue{0}, D3DVECTOR{}, false, false, false,
                          false, 1, 3, 1, false, true, true, 4, false, ColorARGBValue{0}, 0);
          DrawTLVertices(quad, 6, 4, 0);
        }
        ReadFramePixels(0, 0, 1024, 768, frames[owed]);
      }
      size_t differing = 0, green = 0, behind = 0;
      for (size_t i = 0; i < frames[0].size(); ++i) {
        differing += frames[0][i] != frames[1][i];
        green += Green(frames[1][i] & 0xFFFFFF);
        behind += Channel(frames[1][i], 16) > 200;
      }
      EXPECT_EQ(differing, 0u) << "drawn after: " << after << ", yaw " << yaw;
      EXPECT_GT(green, 20u) << "the station shows; drawn after: " << after << ", yaw " << yaw;
      if (after > 0) {
        EXPECT_GT(behind, 20000u) << "the later draw shows in the radar's square: " << after;
      }
    }
}

// Five hundred ships in a grid wider than the radar's square, as the HUD benchmark has them: their
// marks go as runs (inside the square apart from those across its border) and read back, alpha
// included, the same to the bit as the marks drawn as one list.
TEST_F(RadarPixelTest, MarksPastTheSquareDrawnAsRunsShowTheSamePixels) {
  AddShips();
  Station.Rotation = IdentityMatrix();
  for (float yaw : {0.0f, 33.0f, 200.0f}) {
    Camera.Angles.y = yaw;
    std::vector<uint32_t> shown;
    EXPECT_EQ(PixelsDifferingBySwitch(SetClipRuns, shown), 0u) << "yaw " << yaw;
    size_t red = 0;
    for (uint32_t p : shown) red += Channel(p, 16) > 200 && Channel(p, 8) < 60;
    EXPECT_GT(red, 500u) << "the marks show at yaw " << yaw;
  }
}

// Every part of the radar (the dial, sweep, rings, pulses, marks and the lit, keyed wireframe) is
// drawn with the plain white texture; drawn without sampling it, the frame reads back the same to
// the bit, alpha included.
TEST_F(RadarPixelTest, TheRadarWithItsWhiteTextureUnsampledShowsTheSamePixels) {
  AddShips();
  for (float yaw : {0.0f, 33.0f, 200.0f}) {
    Camera.Angles.y = yaw;
    Station.Rotation = RotateMatrixY(RotateMatrixX(IdentityMatrix(), yaw / 4), yaw);
    std::vector<uint32_t> shown;
    EXPECT_EQ(PixelsDifferingBySwitch(SetWhiteTexturesUnsampled, shown), 0u) << "yaw " << yaw;
    size_t green = 0;
    for (uint32_t p : shown) green += Green(p & 0xFFFFFF);
    EXPECT_GT(green, 20u) << "the station shows at yaw " << yaw;
  }
}

// The radar's one-colour lists (the dial, rings, pulses and marks) drawn flat beside its
// two-colour sweep and its lit wireframe: the frame reads back the same to the bit, alpha
// included, at several turns of the sweep and the view.
TEST_F(RadarPixelTest, TheRadarWithItsOneColourListsFlatShowsTheSamePixels) {
  AddShips();
  for (float yaw : {0.0f, 33.0f, 200.0f}) {
    Camera.Angles.y = yaw;
    ScreenClock = yaw / 1000;
    Station.Rotation = RotateMatrixY(RotateMatrixX(IdentityMatrix(), yaw / 4), yaw);
    std::vector<uint32_t> shown;
    EXPECT_EQ(PixelsDifferingBySwitch(SetOneColourListsFlat, shown), 0u) << "yaw " << yaw;
    size_t red = 0;
    for (uint32_t p : shown) red += Channel(p, 16) > 200 && Channel(p, 8) < 60;
    EXPECT_GT(red, 500u) << "the marks show at yaw " << yaw;
  }
}

// The station's lines are kept with the transform they were built for. Frames of the radar whose
// view repeats, turns and comes back, each followed by the first half of the station's part drawn
// in wireframe (another range, whose lines take the line index buffer over), read back, alpha
// included, the same to the bit as the same frames with the lines built and sent at every draw.
TEST_F(RadarPixelTest, TheStationsLinesKeptFromFrameToFrameShowTheSamePixels) {
  AddShips();
  Model& m = Models[Geometry[GeomStationModel].Model1];
  ModelObject& part = m.Objects[1];
  const Long half = static_cast<Long>(part.Vertices.size()) / 6 * 3;
  ASSERT_GT(half, 30);
  const float views[][2] = {{0, 0}, {0, 0}, {77, 10}, {77, 10}, {0, 0}, {200, 40}, {200, 40}, {77, 10}};
  std::vector<uint32_t> frames[2];
  size_t green = 0;
  for (int kept = 0; kept < 2; ++kept) {
    SetWireframeLinesKept(kept == 1);
    frames[kept].clear();
    for (int k = 0; k < 8; ++k) {
      Camera.Angles.y = views[k][0];
      Station.Rotation = RotateMatrixY(RotateMatrixX(IdentityMatrix(), views[k][1]), views[k][0]);
      ClearScreen(0x808080, 1, 0);
      DrawRadarPanel(kX1, kY1, kX1 + kSide, kY1 + kSide);
      if (k % 2 == 1) {
        // The radar's wireframe state, the part turned another way, a little to the side.
        SetViewport(kX1, kY1, kX1 + kSide, kY1 + kSide);
        SetRenderStates(PlaneMatrices[1], 5, 6, true, true, ColorHSV(200, 1, 1, 1), Station.Position, false, true, true,
                        true, 1.0f, 2, 3, true, true, true, 4, false, ColorARGBValue{0}, 0.004f);
        SetWorldTransform(BuildWorldMatrix(0.0075f, 0.0075f, 0.0075f, 0, 30.0f * k, 0, 0.2f, 0, 0.1f, 0, 0, 0));
        SetMaterial(m.Material);
        DrawVertices(part, half, 4, 0);
        SetViewport(0, 0, 1024, 768);
      }
      std::vector<uint32_t> pixels;
      ReadFramePixels(0, 0, 1024, 768, pixels);
      if (kept == 1)
        for (uint32_t p : pixels) green += Green(p & 0xFFFFFF);
      frames[kept].insert(frames[kept].end(), pixels.begin(), pixels.end());
    }
  }
  ASSERT_EQ(frames[0].size(), frames[1].size());
  size_t differing = 0;
  for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(green, 8u * 20u) << "the station shows";
}

// Most of the station's edges come out shorter than a pixel on the radar, and the rasteriser
// drops many of them before binning as taking no pixel. Left out beforehand, at many turns and
// tilts of the station and of the view, the frame reads back the same to the bit, alpha included,
// as with every line drawn.
TEST_F(RadarPixelTest, TheStationWithoutItsLinesThatTakeNoPixelShowsTheSamePixels) {
  int views = 0;
  for (float tilt : {0.0f, 0.7f, 23.0f, 90.0f, 141.0f})
    for (float turn : {0.0f, 13.0f, 45.0f, 200.0f})
      for (float yaw : {0.0f, 1.5f, 77.0f, 300.0f}) {
        Station.Rotation = RotateMatrixY(RotateMatrixX(IdentityMatrix(), tilt), turn);
        Camera.Angles.y = yaw;
        std::vector<uint32_t> fewer;
        EXPECT_EQ(PixelsDifferingBySwitch(SetUnseenWireLinesDropped, fewer), 0u)
            << "tilt " << tilt << ", turn " << turn << ", yaw " << yaw;
        EXPECT_GT(GreenPixels(fewer), 20) << "the station shows";
        ++views;
      }
  EXPECT_EQ(views, 80);
}

// The ships' marks are one-colour squares: those that lie inside the square and away from pixel
// centres go as square points of whole pixels, the rest as triangles. The benchmark's grid, and a
// dense cluster of marks overlapping one another at steps of about half a pixel (their sides fall
// on every fraction of a pixel), at several turns of the view: the frame reads back the same to
// the bit, alpha included, as with every mark drawn as its two triangles, and most marks go as
// points.
TEST_F(RadarPixelTest, TheMarksDrawnAsPointsShowTheSamePixels) {
  for (int layout = 0; layout < 2; ++layout) {
    EnemyShips.Resize(0);
    if (layout == 0) {
      AddShips();
    } else {
      for (int i = 0; i < 600; ++i) {
        EnemyShip& s = EnemyShips[EnemyShips.Append()];
        s.Position = D3DVECTOR{static_cast<Single>(i % 30 * 0.37 - 5), 0, static_cast<Single>(i / 30 * 0.41 - 4)};
        s.Info.Class = static_cast<Integer>(1 + i * 7 % 6);
        s.Info.Alive = kTrue;
      }
    }
    for (float yaw : {0.0f, 1.3f, 33.0f, 200.0f}) {
      Camera.Angles.y = yaw;
      ScreenClock = yaw / 1000;
      Station.Rotation = RotateMatrixY(IdentityMatrix(), yaw);
      const long before = SquaresDrawnAsPoints();
      std::vector<uint32_t> shown;
      EXPECT_EQ(PixelsDifferingBySwitch(SetOneColourSquaresAsPoints, shown), 0u) << "layout " << layout << ", yaw " << yaw;
      EXPECT_GT(SquaresDrawnAsPoints() - before, layout == 0 ? 350 : 400) << "layout " << layout << ", yaw " << yaw;
      size_t red = 0;
      for (uint32_t p : shown) red += Channel(p, 16) > 200 && Channel(p, 8) < 60;
      EXPECT_GT(red, layout == 0 ? 500u : 100u) << "the marks show at yaw " << yaw;
    }
  }
}

// One-colour squares that are not whole rectangles on the frame (turned a little or a lot), of
// every size from under a pixel to several, some across the border of the view, drawn opaque
// without depth like the marks: those that qualify go as points, the rest as triangles, and the
// frame reads back the same to the bit, alpha included, as with all drawn as triangles.
TEST_F(RadarPixelTest, TurnedAndClippedSquaresShowTheSamePixels) {
  const float turns[] = {0.0f, 0.004f, 30.0f};
  for (float turn : turns) {
    std::vector<uint32_t> frames[2];
    long pointed = 0;
    for (int on = 0; on < 2; ++on) {
      SetOneColourSquaresAsPoints(on == 1);
      const long before = SquaresDrawnAsPoints();
      ClearScreen(0x808080, 1, 0);
      SetViewport(kX1, kY1, kX1 + kSide, kY1 + kSide);
      SetProjection(0.01f, 51.2f, 45, 1.0f, false);
      SetRenderStates(PlaneMatrices[1], 5, 6, false, false, ColorARGBValue{0}, D3DVECTOR{}, false, false, false, false,
                      1.0f, 3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
      SetWorldTransform(RotateMatrixY(IdentityMatrix(), turn));
      LVertexList squares = NewVertexList<D3DLVERTEX>();
      for (int i = 0; i < 400; ++i) {
        const Single s = static_cast<Single>(0.0013 * (1 + i % 17));
        const D3DVECTOR at{static_cast<Single>(i % 20 * 0.057 - 0.55), 0, static_cast<Single>(i / 20 * 0.053 - 0.52)};
        AddBillboard(squares, QuadCornersXZ, at, D3DVECTOR{s, s, s}, ColorARGB(0.2f, 0.9f, 0.4f, 1), 0, 0, 0, 0);
      }
      DrawLVertices(squares, VertexUpper(squares), 4, 0);
      SetViewport(0, 0, 1024, 768);
      ReadFramePixels(0, 0, 1024, 768, frames[on]);
      pointed = SquaresDrawnAsPoints() - before;
    }
    size_t differing = 0, drawn = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
      differing += frames[0][i] != frames[1][i];
      drawn += (frames[1][i] & 0xFFFFFF) != 0x808080;
    }
    EXPECT_EQ(differing, 0u) << "turn " << turn;
    EXPECT_GT(drawn, 1000u) << "turn " << turn;
    if (turn == 0) { EXPECT_GT(pointed, 200) << "square on the frame"; }
    if (turn == 30.0f) { EXPECT_EQ(pointed, 0) << "turned squares are not rectangles on the frame"; }
  }
}
