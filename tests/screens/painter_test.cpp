// The game screens' window painter: which window kinds reach it, the black clear of a known page,
// and a repaint that leaves nothing of the old content.
#include "core/reset.h"
#include "core/startup.h"
#include "gui/gui.h"
#include "platform/gl_images.h"
#include "screens/screens.h"
#include "tests/screens/screens_fixture.h"

namespace {
using PainterTest = ScreensTest;

// RecordPage has to be a plain function to fit the painter's pointer, so its record lives at file
// level. Nothing here empties it: a second test that records pages must clear it first.
std::vector<Integer> PagesPainted;

void RecordPage(Integer, Integer, Integer, Integer, Integer page, Integer) { PagesPainted.push_back(page); }

// Boxes drawn on the slot at its corner: the page's black clear.
int Clears(const std::vector<Draw2DCall>& calls, Integer slot, Integer w, Integer h) {
  // Only a black box from 0,0 to exactly w,h counts, so a smaller black box drawn as part of a
  // page is not taken for the clear.
  int n = 0;
  for (const Draw2DCall& c : calls)
    if (c.kind == Draw2DCall::Box && c.surface == slot && c.x1 == 0 && c.y1 == 0 && c.x2 == w && c.y2 == h &&
        c.colour.value == 0)
      ++n;
  return n;
}
}  // namespace

TEST_F(PainterTest, TheGameStartsWithThePainterInstalledAndTheResetKeepsIt) {
  // Nulled before the start and again before the reset, so each check proves that the call just
  // made installed the painter.
  PaintMenuWindow = nullptr;
  ASSERT_TRUE(InitGame());
  EXPECT_EQ(PaintMenuWindow, PaintMenuPage);
  PaintMenuWindow = nullptr;
  ResetAllState();
  EXPECT_EQ(PaintMenuWindow, PaintMenuPage);
}

TEST_F(PainterTest, WindowKinds1000To1999ReachThePainterWithTheirPage) {
  PaintMenuWindow = RecordPage;
  // The page is the kind less 1000: 1000 gives 0, 1601 gives 601, 1999 gives 999. Kinds 999, 2000
  // and 5 fall outside and record nothing.
  for (Integer kind : {999, 1000, 1200, 1601, 1999, 2000, 5}) PaintWindowSurface(0, 0, 100, 50, kind, 4);
  EXPECT_EQ(PagesPainted, (std::vector<Integer>{0, 200, 601, 999}));
}

TEST_F(PainterTest, KnownPagesStartWithABlackClearAndOthersPaintNothing) {
  struct Case {
    Integer page;
    bool known;
  } cases[] = {{200, true}, {201, true}, {300, true}, {400, true}, {500, true}, {600, true}, {605, true},
               {610, true}, {700, true}, {800, true}, {0, false},  {100, false}, {250, false}, {601, false},
               {602, false}, {999, false}};
  for (const Case& c : cases) {
    calls2D.clear();
    PaintMenuPage(3, 4, 200, 150, c.page, 6);
    if (!c.known) {
      EXPECT_TRUE(calls2D.empty()) << c.page;
      continue;
    }
    ASSERT_FALSE(calls2D.empty()) << c.page;
    const Draw2DCall& box = calls2D[0];
    EXPECT_EQ(box.kind, Draw2DCall::Box) << c.page;
    EXPECT_EQ(box.surface, 6) << c.page;
    // The third and fourth arguments arrive unchanged as the box's far corner; they are not a size
    // added to 3,4, which would give 203,154.
    EXPECT_EQ(box.x1, 3);
    EXPECT_EQ(box.y1, 4);
    EXPECT_EQ(box.x2, 200);
    EXPECT_EQ(box.y2, 150);
    EXPECT_EQ(box.colour.value, 0u);
  }
}

TEST_F(PainterTest, ARepaintLeavesNoOldTextAndTheSideWindowsKeepTheirSurface) {
  StartDisplay();
  CreateWindow(3, 300, 112, 134, 800, 500, StyleFrameWide, 10, 10, 1300, false, 0, 0, 1, 1, 0);
  // Kind 1601 does reach the painter, but page 601 is not a known one, so this surface is never
  // cleared by it.
  CreateWindow(4, 601, 10, 538, 220, 220, StyleFrameWide, 10, 10, 1601, false, 0, 0, 1, 1, 0);
  auto pixels = [](Integer slot) {
    std::vector<uint32_t> read;
    ReadImagePixels(Surfaces[slot].Surface, 0, 0, 200, 60, read);
    // The top byte is dropped, so only the colour counts in the comparisons.
    for (uint32_t& p : read) p &= 0xFFFFFFu;
    return read;
  };
  auto litPixels = [&](Integer slot) {
    long n = 0;
    for (uint32_t p : pixels(slot)) n += p != 0;
    return n;
  };
  const std::vector<uint32_t> painted = pixels(3);
  ASSERT_EQ(litPixels(4), 0);
  calls2D.clear();
  for (Integer slot : {3, 4}) DrawText2D(slot, 20, 20, "OLD TEXT", 1, 12, RGB(255, 255, 255), false);
  // Proves that the text landed inside the 200 x 60 pixels read; otherwise the comparison after
  // the repaint would pass without showing anything.
  ASSERT_NE(pixels(3), painted);
  ASSERT_GT(litPixels(4), 0);
  RedrawWindow(300);
  RedrawWindow(601);
  EXPECT_EQ(pixels(3), painted) << "the page's clear leaves no old text";
  EXPECT_GT(litPixels(4), 0) << "a side window's surface is not painted";
  EXPECT_EQ(Clears(calls2D, 3, GUIWindows[FindWindowIndex(300)].Width, GUIWindows[FindWindowIndex(300)].Height), 1);
}
