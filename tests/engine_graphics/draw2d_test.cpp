// 2D drawing read back from the frame and the surfaces: keyed blits, text, clipping, shapes.
#include <map>

#include "engine/graphics.h"
#include "engine/raster2d.h"
#include "platform/platform.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

constexpr uint32_t kBlue = 0x0000FF, kGreen = 0x00FF00, kRed = 0xFF0000, kWhite = 0xFFFFFF;
const SurfaceColor kWhiteText = RGB(255, 255, 255);

// In these tests slot 0 means the frame, and slots 3 to 5 take the bitmaps written here. Each test
// loads what it needs after the start-up.
class Draw2DTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Column x is (x, 0, 128): never black, and every column tells where it came from.
    Bitmap("Columns", 100, 20, [](int x, int) { return Rgb(x, 0, 128); });
    Bitmap("HalfBlack", 40, 20, [](int x, int) { return x < 20 ? 0u : kRed; });
    Bitmap("Black", 100, 30, [](int, int) { return 0u; });
    Bitmap("WideBlack", 420, 30, [](int, int) { return 0u; });
    StartDisplay();
  }
  // The alpha byte is set to 255 here, so callers pass a plain 0x00RRGGBB.
  void ClearFrame(uint32_t rgb) { ClearScreen(static_cast<Long>(0xFF000000u | rgb), 1, 0); }
  // Counts the colours of a frame rectangle.
  std::map<uint32_t, int> FrameColours(int x, int y, int width, int height) {
    std::vector<uint32_t> pixels;
    ReadFramePixels(x, y, width, height, pixels);
    std::map<uint32_t, int> counts;
    // The alpha byte is dropped, so pixels that differ only in alpha count as one colour.
    for (uint32_t pixel : pixels) ++counts[pixel & 0xFFFFFF];
    return counts;
  }
  // The columns where runs of the colour start on the frame rows y .. y + height - 1.
  std::vector<int> RunStarts(int x, int y, int width, int height, uint32_t colour) {
    std::vector<uint32_t> pixels;
    ReadFramePixels(x, y, width, height, pixels);
    std::vector<int> starts;
    bool previous = false;
    // A column counts as set when at least one of its rows has the colour, and a run starts where
    // a set column follows an unset one. Set columns 102, 103 and 110 give 102 and 110.
    for (int column = 0; column < width; ++column) {
      bool set = false;
      for (int row = 0; row < height; ++row) set |= (pixels[row * width + column] & 0xFFFFFF) == colour;
      if (set && !previous) starts.push_back(x + column);
      previous = set;
    }
    return starts;
  }
};

TEST_F(Draw2DTest, KeyedBlitLeavesBlackTransparent) {
  ASSERT_TRUE(LoadSurface(3, "HalfBlack", 0, 0));
  ClearFrame(kBlue);
  BlitSurface(0, 100, 100, 3, 0, 0, 40, 20, true);
  // Source columns 0 to 19 are black and 20 to 39 red. Frame column 105 shows source column 5,
  // which is skipped, and 125 shows column 25.
  EXPECT_EQ(FramePixel(105, 105), kBlue);
  EXPECT_EQ(FramePixel(125, 105), kRed);
  BlitSurface(0, 200, 100, 3, 0, 0, 40, 20, false);
  EXPECT_EQ(FramePixel(205, 105), 0u);
  EXPECT_EQ(FramePixel(225, 105), kRed);
}

TEST_F(Draw2DTest, TextShadowSurvivesAKeyedBlitWithoutFringes) {
  ASSERT_TRUE(LoadSurface(3, "Black", 0, 0));
  // The shadow is 6, 6, 6 and not pure black, so the colour key does not remove it along with the
  // background.
  DrawText2D(3, 10, 5, "Kalvyn", 0, 10, kWhiteText, true);
  ClearFrame(kBlue);
  BlitSurface(0, 300, 300, 3, 0, 0, 100, 30, true);
  std::map<uint32_t, int> colours = FrameColours(300, 300, 100, 30);
  EXPECT_GT(colours[kWhite], 20);
  EXPECT_GT(colours[Rgb(6, 6, 6)], 5);
  // Smoothed glyph edges would add in-between colours and raise this count.
  EXPECT_EQ(colours.size(), 3u);  // blue, white and the shadow only
}

TEST_F(Draw2DTest, TextAdvancesByTheFontSize) {
  // Each pair is a font size and the distance in pixels from one glyph to the next. The bar is a
  // narrow upright stroke, so the distance between the two strokes is that advance.
  for (auto [size, advance] : {std::pair{10, 8}, {8, 7}, {7, 5}, {12, 10}}) {
    ClearFrame(0);
    DrawText2D(0, 100, 100, "||", 0, static_cast<Integer>(size), kWhiteText, false);
    std::vector<int> starts = RunStarts(90, 100, 60, 25, kWhite);
    // Stops here unless exactly two strokes were found, as the next line reads both entries.
    ASSERT_EQ(starts.size(), 2u) << size;
    EXPECT_EQ(starts[1] - starts[0], advance) << size;
    // The same text on a surface lands on the same pixels.
    ASSERT_TRUE(LoadSurface(3, "Black", 0, 0));
    DrawText2D(3, 10, 0, "||", 0, static_cast<Integer>(size), kWhiteText, false);
    ClearFrame(0);
    // Text drawn at column 10 of the surface lands at 90 + 10 = 100, where the direct draw began.
    BlitSurface(0, 90, 100, 3, 0, 0, 60, 25, true);
    EXPECT_EQ(RunStarts(90, 100, 60, 25, kWhite), starts) << size;
  }
}

// The frame draws text glyph by glyph from atlases (each glyph's quad over its set pixels only,
// none for a blank); a surface gets the whole string rendered at once. Both land on the same
// pixels, in every face and size, spaces and descenders included.
TEST_F(Draw2DTest, FrameTextLandsOnThePixelsOfTheSameTextOnASurface) {
  const std::string text = "Hull:    +10 (Damage 50%) $1234 qgjy";
  for (Integer font : {0, 1, 2, 4})
    for (Integer size : {8, 10, 12}) {
      // The frame is black for both drawings, so the pixels around the glyphs agree and only the
      // glyphs can differ.
      ClearFrame(0);
      DrawText2D(0, 100, 100, text, font, size, kWhiteText, false);
      std::vector<uint32_t> onFrame, blitted;
      ReadFramePixels(100, 100, 420, 30, onFrame);
      // The bitmap is loaded anew on each pass, so the text of the previous font or size is not
      // left on the surface.
      ASSERT_TRUE(LoadSurface(3, "WideBlack", 0, 0));
      DrawText2D(3, 0, 0, text, font, size, kWhiteText, false);
      ClearFrame(0);
      BlitSurface(0, 100, 100, 3, 0, 0, 420, 30, true);
      ReadFramePixels(100, 100, 420, 30, blitted);
      ASSERT_EQ(onFrame.size(), blitted.size());
      int differing = 0, set = 0;
      for (size_t i = 0; i < onFrame.size(); ++i) {
        differing += (onFrame[i] & 0xFFFFFF) != (blitted[i] & 0xFFFFFF);
        // Counts the white pixels, because two blank pictures would also agree.
        set += (onFrame[i] & 0xFFFFFF) == kWhite;
      }
      EXPECT_EQ(differing, 0) << "font " << font << " size " << size;
      EXPECT_GT(set, 100) << "font " << font << " size " << size;
    }
}

TEST_F(Draw2DTest, FrameTextInBlackIsDrawnNotKeyed) {
  ClearFrame(kBlue);
  // Black is the colour that a keyed blit skips. Text drawn straight to the frame must not be
  // treated that way, so black pixels have to appear on the blue.
  DrawText2D(0, 10, 10, "MMMM", 1, 12, RGB(0, 0, 0), false);
  EXPECT_GT(FrameColours(10, 10, 50, 20)[0], 20);
}

TEST_F(Draw2DTest, EmptyTextChangesNothing) {
  // Sets a known size that differs from the 12 asked for below, so the check shows that an empty
  // text returns without touching the font.
  Fonts[0].Size = 10;
  ClearFrame(kBlue);
  DrawText2D(0, 10, 10, "", 0, 12, kWhiteText, true);
  EXPECT_EQ(Fonts[0].Size, 10);
  EXPECT_EQ(FrameColours(0, 0, 60, 40).size(), 1u);
}

TEST_F(Draw2DTest, BlitIsClippedAtTheLeftEdge) {
  ASSERT_TRUE(LoadSurface(3, "Columns", 0, 0));
  ClearFrame(kGreen);
  // Ten columns fall off the left, so source column 10 lands in frame column 0 and column 99 in
  // 89. Clipping must move the source start along with the destination, or the picture would
  // shift.
  BlitSurface(0, -10, 50, 3, 0, 0, 100, 20, false);
  EXPECT_EQ(FramePixel(0, 55), Rgb(10, 0, 128));
  EXPECT_EQ(FramePixel(89, 55), Rgb(99, 0, 128));
  EXPECT_EQ(FramePixel(90, 55), kGreen);
}

TEST_F(Draw2DTest, BlitIsClippedAtTheRightAndBottomEdges) {
  ASSERT_TRUE(LoadSurface(3, "Columns", 0, 0));
  ClearFrame(kGreen);
  // Of the 100 x 20 pixels only 24 columns and 8 rows fit in the 1024 x 768 frame, so the last
  // corner shows source column 23.
  BlitSurface(0, 1000, 760, 3, 0, 0, 100, 20, false);
  EXPECT_EQ(FramePixel(1000, 765), Rgb(0, 0, 128));
  EXPECT_EQ(FramePixel(1023, 767), Rgb(23, 0, 128));
  EXPECT_EQ(FramePixel(999, 765), kGreen);
}

TEST_F(Draw2DTest, SourceOutsideTheSourceSurfaceDrawsNothing) {
  ASSERT_TRUE(LoadSurface(3, "Columns", 0, 0));
  ClearFrame(kGreen);
  // The source is 100 wide, so only columns 90 to 99 exist and they fill 300 to 309.
  BlitSurface(0, 300, 300, 3, 90, 0, 20, 20, false);  // half of it lies beyond the source
  EXPECT_EQ(FramePixel(309, 305), Rgb(99, 0, 128));
  EXPECT_EQ(FramePixel(310, 305), kGreen);
  // Source columns -5 to -1 do not exist. Column 0 must still land at 405, its unclipped place,
  // and not slide to 400.
  BlitSurface(0, 400, 300, 3, -5, 0, 20, 20, false);
  EXPECT_EQ(FramePixel(404, 305), kGreen);
  EXPECT_EQ(FramePixel(405, 305), Rgb(0, 0, 128));
  // This source lies wholly beyond the surface, and the area around the target must keep its
  // single colour.
  BlitSurface(0, 500, 300, 3, 200, 50, 20, 20, false);
  EXPECT_EQ(FrameColours(480, 280, 60, 60).size(), 1u);
}

TEST_F(Draw2DTest, BlitsBetweenSurfacesAreClippedToo) {
  ASSERT_TRUE(LoadSurface(3, "Columns", 0, 0));
  ASSERT_TRUE(LoadSurface(4, "Black", 50, 30));
  // The target is 50 wide here, so its columns 0 to 49 receive source columns 10 to 59. The blit
  // is 20 rows high, which leaves row 25 black.
  BlitSurface(4, -10, 0, 3, 0, 0, 100, 20, false);
  EXPECT_EQ(SurfacePixel(4, 0, 5), Rgb(10, 0, 128));
  EXPECT_EQ(SurfacePixel(4, 49, 5), Rgb(59, 0, 128));
  EXPECT_EQ(SurfacePixel(4, 0, 25), 0u);
  ASSERT_TRUE(LoadSurface(5, "HalfBlack", 0, 0));
  // Drawn over the earlier blit: the black left half lets the old columns show, so target column 5
  // still holds 5 + 10 = 15, and the right half covers them with red.
  BlitSurface(4, 0, 0, 5, 0, 0, 40, 20, true);
  EXPECT_EQ(SurfacePixel(4, 5, 5), Rgb(15, 0, 128));  // black source pixels left it alone
  EXPECT_EQ(SurfacePixel(4, 25, 5), kRed);
}

TEST_F(Draw2DTest, FrameRectanglesCopyIntoSurfacesAndBack) {
  ASSERT_TRUE(LoadSurface(3, "Columns", 0, 0));
  ASSERT_TRUE(LoadSurface(4, "Black", 0, 0));
  ClearFrame(0);
  BlitSurface(0, 100, 100, 3, 0, 0, 100, 20, false);
  // The copied rectangle starts 20 columns into the picture on the frame and 5 rows above it. Its
  // rows 0 to 4 are therefore black, and its columns run from 20 to 49.
  BlitSurface(4, 0, 0, 0, 120, 95, 30, 30, false);
  EXPECT_EQ(SurfacePixel(4, 0, 5), Rgb(20, 0, 128));
  EXPECT_EQ(SurfacePixel(4, 29, 24), Rgb(49, 0, 128));
  EXPECT_EQ(SurfacePixel(4, 0, 0), 0u);  // above the blit: the frame's black
  ClearFrame(kGreen);
  BlitSurface(0, 600, 600, 4, 0, 0, 30, 30, true);
  EXPECT_EQ(FramePixel(600, 600), kGreen);  // copied black stays keyed
  EXPECT_EQ(FramePixel(600, 605), Rgb(20, 0, 128));
  // Source columns 600 to 629 and target columns 700 to 729 do not overlap, so the order of
  // copying cannot matter.
  BlitSurface(0, 700, 600, 0, 600, 600, 30, 30, false);  // within the frame
  EXPECT_EQ(FramePixel(700, 605), Rgb(20, 0, 128));
}

TEST_F(Draw2DTest, BoxesLookTheSameOnSurfacesAndOnTheFrame) {
  ASSERT_TRUE(LoadSurface(3, "Black", 0, 0));
  ClearFrame(0);
  // The same three shapes go to the same coordinates on the surface and then on the frame, so the
  // two pictures can be compared pixel by pixel.
  DrawBox2D(3, 2, 2, 42, 22, RGB(255, 0, 0), RGB(0, 255, 0), 1, 0);
  DrawRoundedBox2D(3, 50, 2, 90, 28, 10, 10, RGB(255, 255, 255), RGB(0, 0, 255), 2, 6);
  DrawLine2D(3, 0, 29, 99, 0, RGB(255, 255, 0), 1);
  DrawBox2D(0, 2, 2, 42, 22, RGB(255, 0, 0), RGB(0, 255, 0), 1, 0);
  DrawRoundedBox2D(0, 50, 2, 90, 28, 10, 10, RGB(255, 255, 255), RGB(0, 0, 255), 2, 6);
  DrawLine2D(0, 0, 29, 99, 0, RGB(255, 255, 0), 1);
  std::vector<uint32_t> surface, frame;
  ReadImagePixels(Surfaces[3].Surface, 0, 0, 100, 30, surface);
  ReadFramePixels(0, 0, 100, 30, frame);
  // The frame is read with its alpha byte, which has to go before the comparison with the
  // surface's plain colours.
  for (uint32_t& pixel : frame) pixel &= 0xFFFFFF;
  EXPECT_EQ(surface, frame);
  EXPECT_EQ(SurfacePixel(3, 2, 2), kRed);
  EXPECT_EQ(SurfacePixel(3, 41, 21), kRed);
  EXPECT_EQ(SurfacePixel(3, 42, 22), 0u);  // right and bottom edges are left out
  EXPECT_EQ(SurfacePixel(3, 10, 10), kGreen);
  EXPECT_EQ(SurfacePixel(3, 50, 2), 0u);  // the rounded corner
  EXPECT_EQ(SurfacePixel(3, 70, 2), kWhite);
}

TEST(Raster2D, BoxOutlineFillAndHatching) {
  std::vector<PixelSpan> outline, fill;
  // The frame of the box has two rows of 5 and two sides of 2, which makes 14 pixels; 3 x 2 = 6
  // remain inside.
  BoxSpans(0, 0, 5, 4, 0, 0, 1, 0, outline, fill);
  auto covered = [](const std::vector<PixelSpan>& spans) {
    int count = 0;
    // A span runs from x0 up to but not including x1, so the difference is its pixel count.
    for (const PixelSpan& span : spans) count += span.x1 - span.x0;
    return count;
  };
  EXPECT_EQ(covered(outline), 14);  // the frame of a 5 x 4 box
  EXPECT_EQ(covered(fill), 6);
  // Both lists are emptied between boxes so that each count covers a single box.
  outline.clear();
  fill.clear();
  BoxSpans(5, 4, 0, 0, 0, 0, 1, 1, outline, fill);  // reversed corners, no fill
  EXPECT_EQ(covered(outline), 14);
  EXPECT_TRUE(fill.empty());
  outline.clear();
  fill.clear();
  BoxSpans(0, 0, 18, 18, 0, 0, 1, 6, outline, fill);  // cross hatching every 8 pixels
  // The inside runs from 1 to 16 both ways. Rows 8 and 16 are hatch lines and give one span of the
  // full 16 pixels; the other rows hold only the single pixels of the upright lines.
  for (const PixelSpan& span : fill) {
    if ((span.y & 7) == 0) { EXPECT_EQ(span.x1 - span.x0, 16); }
    else EXPECT_EQ(span.x1 - span.x0, 1);
  }
}

TEST(Raster2D, ThinLinesLeaveOutTheirEndPoint) {
  std::vector<PixelSpan> spans;
  // The four pixels 0 to 3 come as one span whose open end is 4.
  LineSpans(0, 0, 4, 0, 1, spans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].x0, 0);
  EXPECT_EQ(spans[0].x1, 4);
  spans.clear();
  // Start and end are the same point, and the end point is left out, so nothing remains.
  LineSpans(3, 3, 3, 3, 1, spans);
  EXPECT_TRUE(spans.empty());
  // The list is still empty here, so the count is this line's alone: four points, y 0 to 3, at
  // three spans each make 12.
  LineSpans(0, 0, 0, 3, 3, spans);  // a wide line keeps both ends
  EXPECT_EQ(spans.size(), 12u);
}

}  // namespace

// Runs without the display fixture: no window is opened and nothing is loaded, yet the calls must
// reach the recorder with their arguments intact.
TEST(Draw2DRecorder, TextsCarryTheirFontAndBlitsTheirSource) {
  std::vector<Draw2DCall> calls;
  // The recorder keeps a reference to the local list, so it has to be removed before the test
  // ends.
  SetDraw2DRecorder([&](const Draw2DCall& call) { calls.push_back(call); });
  DrawText2D(3, 40, 50, "Hull", 2, 12, RGB(255, 255, 0), true);
  DrawText2D(0, 1, 2, "Shield", 0, 7, RGB(1, 2, 3), false);
  BlitSurface(0, 100, 200, 11, 76, 4, 38, 30, true);
  SetDraw2DRecorder(nullptr);
  // Made after the recorder is removed, so it must not raise the count of three.
  DrawText2D(3, 40, 50, "unheard", 2, 12, RGB(255, 255, 0), true);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Draw2DCall::Text);
  EXPECT_EQ(calls[0].text, "Hull");
  EXPECT_EQ(calls[0].font, 2);
  EXPECT_EQ(calls[0].size, 12);
  EXPECT_TRUE(calls[0].shadow);
  EXPECT_EQ(calls[0].x1, 40);
  EXPECT_EQ(calls[0].y1, 50);
  EXPECT_EQ(calls[1].font, 0);
  EXPECT_EQ(calls[1].size, 7);
  EXPECT_FALSE(calls[1].shadow);
  const Draw2DCall& blit = calls[2];
  EXPECT_EQ(blit.kind, Draw2DCall::Blit);
  EXPECT_EQ(blit.surface, 0);
  EXPECT_EQ(blit.x1, 100);
  EXPECT_EQ(blit.y1, 200);
  // The far corner is the start plus the size, 100 + 38 and 200 + 30, one past the last pixel
  // drawn.
  EXPECT_EQ(blit.x2, 138);
  EXPECT_EQ(blit.y2, 230);
  EXPECT_EQ(blit.source, 11);
  EXPECT_EQ(blit.sourceX, 76);
  EXPECT_EQ(blit.sourceY, 4);
  EXPECT_EQ(blit.width, 38);
  EXPECT_EQ(blit.height, 30);
  EXPECT_TRUE(blit.transparent);
}
