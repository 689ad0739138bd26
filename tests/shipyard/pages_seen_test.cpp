// The pages seen working: the performance chart's pixels painted offscreen, and a whole edit of a
// Carrier through scripted input frames (every page opened by its button, sliders dragged, an AI
// mode picked, squadrons added and removed) saved, left for another slot and loaded again.
#include <filesystem>

#include "platform/gl_images.h"
#include "tests/shipyard/pages_fixture.h"

namespace {
using PagesSeenTest = ShipyardPagesTest;

uint32_t WindowPixel(int x, int y) {
  std::vector<uint32_t> pixels;
  ReadImagePixels(Surfaces[GUIWindows[FindWindowIndex(100)].SurfaceSlot].Surface, x, y, 1, 1, pixels);
  return pixels.empty() ? 0xFFFFFFFFu : pixels[0] & 0xFFFFFFu;
}

// A hull-only chart of a design worth 100 at every level whose hull score is hull / 20 at level 1.
void ChartHull(Integer hull, Single rise) {
  CurrentDesign.Value = 100;
  CurrentDesign.ValueLvl = 0;
  CurrentDesign.Armour = 0;
  CurrentDesign.ArmrLvl = 0;
  CurrentDesign.Hull = hull;
  CurrentDesign.HullLvl = rise;
  SetButtonState(601, 2);
  SetButtonState(602, 0);
  SetButtonState(603, 0);
  RedrawWindow(kShipyardWindow);
}
}  // namespace

TEST_F(PagesSeenTest, TheChartIsPaintedGreenYellowAndRedByHeightInsideAWhiteFrame) {
  StartDisplay();
  StartWith(1, 1);
  ShowPerformancePage();
  // Hull 10 is a score of 0.5 at level 1 (the zero line), 20 and more from level 2 on (the top).
  ChartHull(10, 10);
  EXPECT_EQ(WindowPixel(251, 99), 0xFFFFFFu) << "the frame";
  EXPECT_EQ(WindowPixel(753, 401), 0xFFFFFFu) << "the box ends before its right and bottom edges";
  EXPECT_EQ(WindowPixel(500, 100), 0xFF0000u) << "red at the top";
  bool yellow = false;  // the segment rising from the zero line at level 1
  for (int x = 262; x <= 272; ++x) yellow |= WindowPixel(x, 175) == 0xFFFF00u;
  EXPECT_TRUE(yellow);
  // Hull 1: a score of 0.05, near the bottom.
  ChartHull(1, 0);
  const uint32_t green = WindowPixel(500, 385);
  EXPECT_EQ((green >> 8) & 0xFF, 255u) << std::hex << green;
  EXPECT_LT(green >> 16, 64u) << std::hex << green;
  EXPECT_EQ(green & 0xFF, 0u);
}

TEST_F(PagesSeenTest, ACarrierEditedThroughTheMouseIsSavedAndLoadedWithEveryEdit) {
  std::string carrier = FighterFile("Warden");
  carrier.replace(carrier.find("Type\t\t= Fighter"), 15, "Type\t\t= Carrier");
  carrier.replace(carrier.find("AIMode\t\t= Fighter"), 17, "AIMode\t\t= Assault");
  WriteSlot(1, carrier);
  InitShipyard();
  ASSERT_EQ(CurrentDesign.Class, 5);
  ASSERT_EQ(ButtonState(105), 0);

  ClickButton(102);
  ASSERT_EQ(SubMode, 2);
  DragSliderThrough(200, {5, 17});
  DragSliderThrough(210, {3000});
  DragSliderThrough(220, {0.1f});
  // The AI mode: the list opens downward and the release picks Broadside, item 5.
  const GUIComboBox combo = GUIComboBoxes[FindComboBoxIndex(200)];
  const GUIWindow w = GUIWindows[combo.ParentIndex];
  const int comboX = w.X + combo.X + 20;
  InputFrame(comboX, w.Y + combo.Y + combo.Height / 2, true);
  InputFrame(comboX, w.Y + combo.Y + combo.Height * 5 + combo.Height / 2, true);
  InputFrame(comboX, w.Y + combo.Y + combo.Height * 5 + combo.Height / 2, false);
  EXPECT_EQ(CurrentDesign.AIMode, 5);
  EXPECT_EQ(CurrentDesign.Wave, 17);
  EXPECT_EQ(CurrentDesign.Value, Slider(210).Value);
  EXPECT_NEAR(CurrentDesign.ValueLvl, 250, 1e-3);

  ClickButton(103);
  ASSERT_EQ(SubMode, 3);
  DragSliderThrough(310, {200});
  DragSliderThrough(315, {-4});
  DragSliderThrough(340, {7});
  EXPECT_NEAR(CurrentDesign.Hull, 200, 2) << "a pixel is two hull points";
  EXPECT_EQ(CurrentDesign.Hull, Slider(310).Value);
  EXPECT_FLOAT_EQ(CurrentDesign.HullLvl, 1 / 6.f);
  EXPECT_EQ(CurrentDesign.ShldStr, 7);

  ClickButton(105);
  ASSERT_EQ(SubMode, 5);
  ClickButton(512);            // gunships
  DragSliderThrough(510, {3});  // wings of 3
  ClickButton(501);            // 10 wings of 3 gunships
  DragSliderThrough(520, {8000});
  ClickButton(501);            // another, as the first is now
  ASSERT_EQ(CurrentDesign.Hangar.Upper(), 2);
  DragSliderThrough(500, {4});  // the second: 4 wings
  const GUIList list = GUILists[FindListIndex(500)];
  ClickAt(w.X + list.X + 40, w.Y + list.Y + list.RowHeight / 2);  // row 1
  ASSERT_EQ(GUILists[FindListIndex(500)].SelectedItem, 1);
  ClickButton(502);
  ASSERT_EQ(CurrentDesign.Hangar.Upper(), 1);
  const HangarSquadron left = CurrentDesign.Hangar[1];
  EXPECT_EQ(left.Type, 2);
  EXPECT_EQ(left.Flight, 3);
  EXPECT_EQ(left.Squadron, 12);
  EXPECT_EQ(left.UpdateTime, 8000);

  ClickButton(106);
  ASSERT_EQ(SubMode, 6);
  ClickButton(603);
  EXPECT_EQ(ButtonState(603), 0);
  EXPECT_TRUE(DesignModified);

  const EnemyDesign edited = CurrentDesign;
  ClickButton(107);
  ASSERT_EQ(ShownMessage(), kMsgSaved);
  ClickButton(25);
  EXPECT_FALSE(DesignModified);
  ClickButton(101);
  PickSlot(2);
  EXPECT_EQ(CurrentDesign.Name, "");
  PickSlot(1);
  const EnemyDesign& d = CurrentDesign;
  EXPECT_EQ(d.Name, "Warden");
  EXPECT_EQ(d.AIMode, edited.AIMode);
  EXPECT_EQ(d.Wave, edited.Wave);
  EXPECT_FLOAT_EQ(d.Value, edited.Value);
  EXPECT_FLOAT_EQ(d.ValueLvl, edited.ValueLvl);
  EXPECT_EQ(d.Hull, edited.Hull);
  EXPECT_FLOAT_EQ(d.HullLvl, edited.HullLvl);
  EXPECT_EQ(d.ShldStr, edited.ShldStr);
  ASSERT_EQ(d.Hangar.Upper(), 1);
  EXPECT_EQ(d.Hangar[1].Type, left.Type);
  EXPECT_EQ(d.Hangar[1].Flight, left.Flight);
  EXPECT_EQ(d.Hangar[1].Squadron, left.Squadron);
  EXPECT_EQ(d.Hangar[1].UpdateTime, left.UpdateTime);
}
