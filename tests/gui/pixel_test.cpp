// The GUI drawn by the real display offscreen and read back from the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {
constexpr uint32_t kRed = 0xFF0000;

uint32_t FramePixel(int x, int y) {
  std::vector<uint32_t> pixels;
  ReadFramePixels(x, y, 1, 1, pixels);
  return pixels.empty() ? 0xFFFFFFFFu : pixels[0] & 0xFFFFFFu;
}

class GUIPixelTest : public testing::Test {
 protected:
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  GUISprite redFrame;
  void SetUp() override {
    folder.CopyBuiltContent();
    ASSERT_TRUE(CreateGameWindow("Kalvyn", "", true));
    FilterMode = 1;
    ASSERT_TRUE(InitGraphics(true));
    // A frame row whose texture is not loaded draws untextured: the tint itself.
    Geometry.Resize(1);
    Geometry[1].Texture1 = 99;
    redFrame = MakeSprite(1, 0, 0, 0, 1, 1, 1, 1, 0, 0);
    UseEngineDrawDevice();
    InitGUI();
    ClearScreen(static_cast<Long>(0xFF000000u), 1, 0);
  }
  // The window stays open: closing it unloads the GL driver before the leak report.
  void TearDown() override { ShutdownGraphics(); }
};

// A closed cube of model vertices of half size h about the origin, each face wound clockwise
// seen from outside, normals outward.
VertexList HandleCube(float h) {
  const D3DVECTOR normals[6] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  VertexList cube;
  for (const D3DVECTOR& n : normals) {
    const D3DVECTOR up = n.y == 0 ? D3DVECTOR{0, 1, 0} : D3DVECTOR{0, 0, 1};
    const D3DVECTOR right = VecCross(up, VecScale(n, -1));
    for (auto [su, sv] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}}) {
      const D3DVECTOR p = VecAdd(VecScale(n, h), VecAdd(VecScale(right, h * su), VecScale(up, h * sv)));
      cube.push_back(D3DVERTEX{p.x, p.y, p.z, n.x, n.y, n.z, 0, 0});
    }
  }
  return cube;
}
}  // namespace

TEST_F(GUIPixelTest, AWindowsKeyedSurfaceShowsItsFrameThroughTheBlack) {
  // Kind 5 paints a hatched rounded box from (0, 5) to (330, 80) into the black surface.
  CreateWindow(3, 1, 200, 200, 340, 110, redFrame, 10, 10, 5, false, 0, 0, 1, 1, 0);
  DrawGUI();
  EXPECT_EQ(FramePixel(150, 150), 0u) << "outside the frame";
  EXPECT_EQ(FramePixel(195, 250), kRed) << "the frame's border";
  EXPECT_EQ(FramePixel(300, 295), kRed) << "the black of the surface lets the frame through";
  EXPECT_EQ(FramePixel(200, 240), 0x224488u) << "the box's outline, 0x884422 as blue-green-red";
  EXPECT_EQ(FramePixel(545, 250), kRed) << "the right border";
}

TEST_F(GUIPixelTest, AWindowWhoseSurfaceWasReleasedShowsOnlyItsFrame) {
  CreateWindow(3, 1, 200, 200, 340, 110, redFrame, 10, 10, 5, false, 0, 0, 1, 1, 0);
  CreateWindow(3, 2, 600, 400, 100, 100, redFrame, 10, 10, 0, false, 0, 0, 1, 1, 0);
  CloseWindow(2);  // empties slot 3, which window 1 shares
  DrawGUI();
  EXPECT_EQ(FramePixel(200, 240), kRed);
  EXPECT_EQ(FramePixel(650, 450), 0u);
}

TEST_F(GUIPixelTest, AFullBarSliderRunsFromItsTintThroughYellowToRed) {
  Single value = 100;
  GUISprite greenFill = MakeSprite(1, 1, 0, 0, 1, 1, 1, 0, 1, 0);
  CreateSlider(1, 1, 0, 100, 500, 200, 20, StyleNone, StyleNone, StyleNone, StyleNone, greenFill, SliderColourLow,
               SliderColourHigh, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone, 0, 0, 100, value, 0, 20, 20,
               true);
  DrawGUI();
  auto channels = [](uint32_t p) { return std::vector<int>{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}; };
  std::vector<int> start = channels(FramePixel(100, 510)), middle = channels(FramePixel(200, 510)),
                   end = channels(FramePixel(299, 510));
  EXPECT_LE(start[0], 4);
  EXPECT_GE(start[1], 250);
  EXPECT_GE(middle[0], 250);
  EXPECT_GE(middle[1], 250);
  EXPECT_GE(end[0], 250);
  EXPECT_LE(end[1], 4);
  EXPECT_EQ(FramePixel(310, 510), 0u) << "nothing beyond the value";
  EXPECT_EQ(FramePixel(150, 495), 0u) << "nothing above the slider";
}

TEST_F(GUIPixelTest, TheManipulatorDrawsOnlyInsideItsRectangleAndClearsOnlyItsDepth) {
  // Rows 2 and 3 (move and centre handle) share one cube lit by the start-up's light and the ambient colour.
  Geometry.Resize(3);
  GeomGUINull = 1;
  GeomGUI3DHandle = 2;
  Models.Resize(6);
  Models[6].Material = MakeMaterial(1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  Models[6].Objects.Resize(1);
  Models[6].ObjectCount = 1;
  Models[6].Objects[1].Vertices = HandleCube(0.25f);
  Geometry[2].Model1 = Geometry[3].Model1 = 6;
  // A square projection for the 300 x 300 rectangle; the scene's depth is 0 everywhere.
  SetViewport(100, 100, 400, 400);
  SetProjection(1, 100, 45, 1, false);
  SetViewport(0, 0, 1024, 768);
  const uint32_t grey = 0x404040;
  ClearScreen(static_cast<Long>(0xFF000000u | grey), 0, 0);

  // Drawn at scale 4 the x handle (red) straddles the right edge, the y handle (green) the top.
  CreateManipulator(0, 0, MakeVector(401, 402, 0), MakeVector(0, 0, 10), MakeVector(0, 0, 0), MakeVector(1, 1, 1),
                    100, 100, 400, 400, 1, IdentityMatrix(), ProjectionMatrix, 1, 1);
  DrawManipulator(4, true, true, false);
  EXPECT_EQ(Viewport.Width, 1024);
  // The start-up's white light adds the same to every channel; the ambient colour (0.3 of the
  // white material) is what stands out above the weakest channel.
  auto tinted = [](uint32_t pixel, std::array<int, 3> expected) {
    const int c[3] = {int(pixel >> 16 & 255), int(pixel >> 8 & 255), int(pixel & 255)};
    const int least = std::min({c[0], c[1], c[2]});
    for (int i = 0; i < 3; ++i)
      if (std::abs(c[i] - least - expected[i]) > 4) return false;
    return true;
  };
  using Tint = std::array<int, 3>;
  EXPECT_PRED2(tinted, FramePixel(390, 250), (Tint{77, 0, 0})) << "x handle, inside";
  EXPECT_PRED2(tinted, FramePixel(250, 110), (Tint{0, 77, 0})) << "y handle, inside";
  // The z handle's ghost (lit grey, ambient black) lies blended over the whole centre handle: the
  // yellow shows through, weakened.
  const uint32_t centre = FramePixel(250, 250);
  const int r = int(centre >> 16 & 255), g = int(centre >> 8 & 255), b = int(centre & 255);
  EXPECT_NEAR(r, g, 4);
  EXPECT_GT(r - b, 15);
  EXPECT_LT(r - b, 60);
  for (auto [x, y] : {std::pair{410, 250}, {250, 90}, {50, 50}, {700, 500}})
    EXPECT_EQ(FramePixel(x, y), grey) << x << "," << y << " outside";

  // Only the rectangle's depth was cleared: a far white quad over the whole frame shows there only.
  InitQuadCorners();
  LVertexList quad = NewVertexList<D3DLVERTEX>();
  AddBillboard(quad, QuadCorners, MakeVector(0, 0, 50), MakeVector(100, 100, 1), ColorARGBValue{0xFFFFFFFFu}, 0, 0,
               1, 1);
  SetRenderStates(IdentityMatrix(), 2, 1, false, false, ColorARGBValue{0}, MakeVector(0, 0, 0), false, false, false,
                  false, 1, 3, 1, false, true, true, 4, false, ColorARGBValue{0}, 0);
  DrawLVertices(quad, VertexUpper(quad), 4, 0);
  EXPECT_EQ(FramePixel(150, 350), 0xFFFFFFu);
  EXPECT_EQ(FramePixel(50, 50), grey);
  EXPECT_EQ(FramePixel(700, 500), grey);
  ClearModels();
}
