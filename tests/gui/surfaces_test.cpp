// Window surfaces: the toolkit's own painters, the hand-over to the screens' and the Shipyard's
// painters, and the repaint after a lost display.
#include <gtest/gtest.h>

#include "core/paths.h"
#include "gui/gui.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/gui_test_support_elements.h"

namespace {
// Shared by the two recorders below and kept for the whole program, so a test must clear it first.
// Each row starts with 1 for the menu painter or 2 for the Shipyard painter, followed by the six
// arguments in call order.
std::vector<std::vector<double>> painted;
void RecordMenuPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Page, Integer Slot) {
  painted.push_back({1, double(X1), double(Y1), double(X2), double(Y2), double(Page), double(Slot)});
}
void RecordShipyardPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Page, Integer Slot) {
  painted.push_back({2, double(X1), double(Y1), double(X2), double(Y2), double(Page), double(Slot)});
}
}  // namespace

TEST(GUISurfaces, SavesFolderIsShortenedToFitTheWindow) {
  struct Case {
    Integer kind;
    std::string path, expect;
  };
  // These lengths sit on both sides of each limit: kind 1 shows up to 24 characters whole, kind 2
  // up to 22. A longer path is cut back to exactly the limit, for example 10 leading characters,
  // three dots and 11 trailing ones for p25, or 9 + 3 + 10 for p23.
  const std::string p24 = "/home/player/kalvynSave/";  // 24 characters
  const std::string p25 = "/home/player/kalvynSaves/";
  const std::string p22 = "/home/player/kalvynSa/";
  const std::string p23 = "/home/player/kalvynSav/";
  ASSERT_EQ(p24.size(), 24u);
  ASSERT_EQ(p22.size(), 22u);
  const Case cases[] = {
      {1, p24, "Save to: " + p24},
      {1, p25, "Save to: /home/play...alvynSaves/"},
      {2, p22, "Load from: " + p22},
      {2, p23, "Load from: /home/pla...kalvynSav/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SavesPath = c.path;
    // A new recorder for each case, so the indexes into Calls start at 0 again.
    RecordingDrawDevice device;
    PaintWindowSurface(0, 0, 300, 40, c.kind, 6);
    ASSERT_EQ(device.Calls.size(), 2u);
    EXPECT_EQ(device.Calls[0].Op, "Box");
    EXPECT_EQ(device.Calls[0].Args, (std::vector<double>{6, 0, 0, 300, 40, 0, 0, 1, 0}));
    EXPECT_EQ(device.Calls[1].Op, "Text");
    EXPECT_EQ(device.Calls[1].Text, c.expect);
    EXPECT_EQ(device.Calls[1].Args, (std::vector<double>{6, 10, 12, 0, 10, 0xFFFFFF, 0}));
  }
}

TEST(GUISurfaces, KindFiveDrawsAHatchedRoundedBox) {
  RecordingDrawDevice device;
  InitGUI();
  MakeWindow(1, 7, 0, 0, 340, 110, 5);
  std::vector<DrawCall> boxes = device.Only("RoundedBox");
  ASSERT_EQ(boxes.size(), 1u);
  // The box is inset from the 340 x 110 surface: 330 is 340 - 10, 80 is 110 - 30, and the top edge
  // moves down by 5. The leading 7 is the surface slot, not the window's ID.
  EXPECT_EQ(boxes[0].Args, (std::vector<double>{7, 0, 5, 330, 80, 2, 2, 0x884422, 0x663311, 1, 6}));
}

TEST(GUISurfaces, PageKindsGoToTheirPainters) {
  painted.clear();
  RecordingDrawDevice device;
  PaintMenuWindow = nullptr;
  PaintShipyardWindow = nullptr;
  PaintWindowSurface(0, 0, 10, 10, 1000, 3);  // no painter yet: nothing
  PaintMenuWindow = RecordMenuPage;
  PaintShipyardWindow = RecordShipyardPage;
  // Both ends of each range: 1000..1999 goes to the menu painter and 2000..2999 to the Shipyard's,
  // with the range's start subtracted, so 1999 arrives as page 999. The other six kinds must draw
  // nothing and reach neither painter.
  for (Integer kind : {Integer{0}, Integer{3}, Integer{99}, Integer{999}, Integer{1000}, Integer{1999},
                       Integer{2000}, Integer{2999}, Integer{3000}, Integer{-5}})
    PaintWindowSurface(1, 2, 30, 40, kind, 4);
  // The hooks are global, so they are cleared before the first ASSERT can leave the test early.
  PaintMenuWindow = nullptr;
  PaintShipyardWindow = nullptr;
  EXPECT_TRUE(device.Calls.empty());
  ASSERT_EQ(painted.size(), 4u);
  EXPECT_EQ(painted[0], (std::vector<double>{1, 1, 2, 30, 40, 0, 4}));
  EXPECT_EQ(painted[1], (std::vector<double>{1, 1, 2, 30, 40, 999, 4}));
  EXPECT_EQ(painted[2], (std::vector<double>{2, 1, 2, 30, 40, 0, 4}));
  EXPECT_EQ(painted[3], (std::vector<double>{2, 1, 2, 30, 40, 999, 4}));
}

TEST(GUISurfaces, RestoreWindowSurfacesReloadsAndRepaintsInIndexOrder) {
  SavesPath = "/saves/";
  InitGUI();
  MakeWindow(1, 3, 0, 0, 200, 50, 1);
  MakeWindow(2, 4, 0, 0, 100, 60, 0);
  MakeWindow(3, 5, 0, 0, 340, 110, 5);
  GUIPanels.Append();
  // Created after the windows, so that it records only the restore and not the drawing done while
  // they were made.
  RecordingDrawDevice device;
  RestoreWindowSurfaces();
  std::vector<std::string> ops;
  for (const DrawCall& call : device.Calls) ops.push_back(call.Op + " " + std::to_string(int(call.Args[0])));
  // Kind 0 has its surface loaded but nothing painted on it. The panel causes no call here; it is
  // only marked dirty, which leaves its painting to RepaintDirtyPanels.
  EXPECT_EQ(ops, (std::vector<std::string>{"Load 3", "Box 3", "Text 3", "Load 4", "Load 5", "RoundedBox 5"}));
  EXPECT_EQ(device.Calls[0].Text, "BaseBlack");
  EXPECT_EQ(device.Calls[3].Args, (std::vector<double>{4, 100, 60}));
  EXPECT_EQ(GUIPanels[1].Dirty, kTrue);
}

TEST(GUISurfaces, RedrawWindowPaintsOverTheSurfaceWithoutReloadingIt) {
  SavesPath = "/first/";
  InitGUI();
  MakeWindow(8, 6, 0, 0, 200, 50, 2);
  SavesPath = "/second/";
  RecordingDrawDevice device;
  RedrawWindow(8);
  // No window has ID 9, so this must add no call to the two from window 8.
  RedrawWindow(9);
  ASSERT_EQ(device.Calls.size(), 2u);
  EXPECT_EQ(device.Calls[1].Text, "Load from: /second/");
}

TEST(GUISurfaces, RepaintDirtyPanelsPaintsAndClearsTheFlag) {
  InitGUI();
  GUIPanel panel;
  panel.X = 1;
  panel.Y = 2;
  panel.X2 = 340;
  panel.Y2 = 110;
  panel.Kind = 5;
  panel.SurfaceSlot = 2;
  panel.Dirty = kTrue;
  GUIPanels.Append(panel);
  GUIPanels.Append();
  RecordingDrawDevice device;
  RepaintDirtyPanels();
  // The second pass must draw nothing, because the first one cleared the flag.
  RepaintDirtyPanels();
  ASSERT_EQ(device.Calls.size(), 1u);
  // X and Y shift only the box's corner, to 1 and 2 + 5 = 7; 330 and 80 still come from X2 and Y2
  // alone.
  EXPECT_EQ(device.Calls[0].Args, (std::vector<double>{2, 1, 7, 330, 80, 2, 2, 0x884422, 0x663311, 1, 6}));
  EXPECT_EQ(GUIPanels[1].Dirty, kFalse);
}
