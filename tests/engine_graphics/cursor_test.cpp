// DrawCursor: the cursor cell over the frame and the tooltip's placement.
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "platform/platform.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

// Starts each test with a blue frame and the cursor sheet in surface 11, and keeps the 2D calls
// made after that, so a test can check both the pixels and the calls behind them.
class CursorTest : public DisplayTest {
 protected:
  std::vector<Draw2DCall> calls;
  void SetUp() override {
    DisplayTest::SetUp();
    // Three cells: cell 1 has a red 10 x 10 square at its centre, black around it.
    Bitmap("Cursors", 114, 38, [](int x, int y) {
      // The sheet is 3 * 38 pixels wide, so cell 1 begins at column 38. Its square covers 14 to 23
      // both ways, around the cell's centre at 19.
      int cx = x - 38, cy = y;
      return cx >= 14 && cx < 24 && cy >= 14 && cy < 24 ? Rgb(255, 0, 0) : 0u;
    });
    DefineSurface(11, "Cursors", 0, 0);
    StartDisplay();
    ClearScreen(static_cast<Long>(0xFF0000FFu), 1, 0);
    // Installed after the start-up and the clear, so the list holds only what the test itself
    // draws.
    SetDraw2DRecorder([this](const Draw2DCall& call) { calls.push_back(call); });
  }
  void TearDown() override {
    // The recorder holds a pointer to this fixture, so it has to go before the fixture does.
    SetDraw2DRecorder(nullptr);
    DisplayTest::TearDown();
  }
  // Gives the first call of that kind, or null when there is none. The pointer leads into the
  // vector, so another recorded call may invalidate it.
  const Draw2DCall* Find(Draw2DCall::Kind kind) const {
    for (const Draw2DCall& call : calls)
      if (call.kind == kind) return &call;
    return nullptr;
  }
};

TEST_F(CursorTest, TheCellsCentreIsTheHotSpot) {
  MouseX = 500;
  MouseY = 400;
  CursorImage = 1;
  DrawCursor();
  // With the mouse at 500, 400 the cell starts at 481, 381. Frame column 500 is then cell column
  // 19, 495 is 14, the first red one, and 490 is 9, still black.
  EXPECT_EQ(FramePixel(500, 400), Rgb(255, 0, 0));
  EXPECT_EQ(FramePixel(495, 395), Rgb(255, 0, 0));
  EXPECT_EQ(FramePixel(490, 400), Rgb(0, 0, 255));  // the cell's black is keyed out
  EXPECT_EQ(SurfacePixel(11, 0, 0), Rgb(0, 0, 255));  // cell 0 took the frame under the cursor
}

TEST_F(CursorTest, ImageZeroShowsWhatLiesUnderItAlsoAtTheEdge) {
  // The cell would start at -16, -16, so both the copy from the frame and the draw back onto it
  // are cut at the edge. The pixels still inside must come back blue.
  MouseX = 3;
  MouseY = 3;
  CursorImage = 0;
  DrawCursor();
  EXPECT_EQ(FramePixel(0, 0), Rgb(0, 0, 255));
  EXPECT_EQ(FramePixel(20, 20), Rgb(0, 0, 255));
}

TEST_F(CursorTest, TooltipBesideTheCursor) {
  MouseX = 100;
  MouseY = 100;
  TooltipText = "Hello";  // 35 pixels
  DrawCursor();
  const Draw2DCall* box = Find(Draw2DCall::Box);
  const Draw2DCall* text = Find(Draw2DCall::Text);
  ASSERT_TRUE(box && text);
  // The box starts 6 right of and 12 below the mouse. Its width is the text's 35 plus 6, so 106 +
  // 41 = 147, and it is 15 high; the text is inset by 3.
  EXPECT_EQ(std::vector<int>({box->x1, box->y1, box->x2, box->y2}), std::vector<int>({106, 112, 147, 127}));
  EXPECT_EQ(text->x1, 109);
  EXPECT_EQ(text->y1, 112);
  EXPECT_EQ(FramePixel(106, 112), Rgb(120, 120, 120));
  // Row 126 is the last one drawn, since the bottom edge 127 is left out.
  EXPECT_EQ(FramePixel(107, 126), Rgb(120, 120, 120));
}

TEST_F(CursorTest, TooltipNearTheBottomRightCornerMovesLeftAndUp) {
  MouseX = 1000;
  MouseY = 760;
  TooltipText = "Hello";
  DrawCursor();
  const Draw2DCall* box = Find(Draw2DCall::Box);
  const Draw2DCall* text = Find(Draw2DCall::Text);
  ASSERT_TRUE(box && text);
  // The usual offsets would put the box at 1006, 772, below the 768 rows of the frame. It goes to
  // 10 left of and 13 above the mouse instead and keeps its size of 41 x 15.
  EXPECT_EQ(std::vector<int>({box->x1, box->y1, box->x2, box->y2}), std::vector<int>({990, 747, 1031, 762}));
  EXPECT_EQ(text->x1, 993);
  EXPECT_EQ(text->y1, 747);
  EXPECT_EQ(FramePixel(990, 747), Rgb(120, 120, 120));
  EXPECT_EQ(FramePixel(990, 761), Rgb(120, 120, 120));
  // The first row under the box, still the blue of the cleared frame.
  EXPECT_EQ(FramePixel(990, 762), Rgb(0, 0, 255));
}

TEST_F(CursorTest, AMovingMouseDropsTheTooltip) {
  MouseX = 100;
  MouseY = 100;
  MouseMoved = kTrue;
  TooltipText = "Hello";
  DrawCursor();
  // The text itself is emptied, not just left undrawn, so it has to be set again before a tooltip
  // can show.
  EXPECT_TRUE(TooltipText.empty());
  EXPECT_EQ(Find(Draw2DCall::Box), nullptr);
}

}  // namespace
