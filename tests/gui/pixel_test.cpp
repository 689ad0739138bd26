// The GUI drawn by the real display offscreen and read back from the frame.
#include <gtest/gtest.h>

#include "engine/display_needs.h"
#include "engine/graphics.h"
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
