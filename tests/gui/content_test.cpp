// Content operations: slider values, items, scrolling, folder listings and panel reloads.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/paths.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/gui_test_support_elements.h"
#include "tests/support/test_support.h"

// Steps are counted from min, not from zero: in 5..10 by 2, value 8 lies 1.5 steps up, which
// rounds to 2 and gives 9. Halves go to the even step, so 55 in tens becomes 60 but 45 becomes 40.
// Value 11 by 3 snaps to 12 and is then cut to the maximum 10, while with step 0 a value of 12
// stays 12.
TEST(GUIContent, SetSliderValueSnapsToTheStepGrid) {
  struct Case {
    Single min, max, step, value, expect;
  };
  const Case cases[] = {
      {0, 10, 3, 10, 9},    {0, 10, 3, 11, 10},  {0, 10, 3, -2, -3},  {0, 10, 0, 7.3f, 7.3f},
      {0, 10, 0, 12, 12},   {0, 100, 10, 54, 50}, {0, 100, 10, 55, 60}, {0, 100, 10, 45, 40},
      {5, 10, 2, 8, 9},     {0, 1, 0.25f, 0.3f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " step " << c.step << " value " << c.value);
    InitGUI();
    Single start = c.min;
    MakeSlider(1, 0, c.min, c.max, start, c.step);
    GUISliders[1].DisplayValue = -99;
    SetSliderValue(1, c.value, false);
    EXPECT_FLOAT_EQ(GUISliders[1].Value, c.expect);
    EXPECT_FLOAT_EQ(GUISliders[1].DisplayValue, -99) << "SnapDisplay clear leaves DisplayValue";
    // Id 0 reaches the slider made last; with the flag now true the snapped value goes to
    // DisplayValue as well.
    SetSliderValue(0, c.value, true);
    EXPECT_FLOAT_EQ(GUISliders[1].DisplayValue, c.expect);
  }
}

// Sliders are found by id, not index: id 3 sits at index 1 and id 4 matches nothing. On an empty
// GUI, id 0 has no last slider to stand for.
TEST(GUIContent, SetSliderValueOnAMissingSliderDoesNothing) {
  InitGUI();
  SetSliderValue(0, 5, true);
  Single value = 1;
  MakeSlider(3, 0, 0, 10, value);
  SetSliderValue(4, 5, true);
  EXPECT_FLOAT_EQ(GUISliders[1].Value, 1);
}

// The scroll position stops at items - visible + 1, so item 18 of 20 with 8 rows gives 13, and a
// list shorter than its rows stays at 1. Item 21 of 20 is refused and changes nothing, whereas
// item 0 is accepted and scrolls to 1.
TEST(GUIContent, ScrollListToItem) {
  struct Case {
    int items, visible, item;
    Single expectPos;
    bool moved;
  };
  const Case cases[] = {
      {20, 8, 18, 13, true}, {20, 8, 3, 3, true}, {20, 8, 21, 4, false}, {20, 8, 20, 13, true},
      {5, 8, 4, 1, true},    {5, 8, 1, 1, true},  {20, 8, 0, 1, true},   {8, 8, 8, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.items << " items, " << c.visible << " rows, to " << c.item);
    InitGUI();
    MakeList(7, 0, static_cast<Integer>(c.visible));
    FillList(1, c.items);
    GUILists[1].ScrollPos = 4;
    ScrollListToItem(7, static_cast<Integer>(c.item), true);
    EXPECT_FLOAT_EQ(GUILists[1].ScrollPos, c.moved ? c.expectPos : 4);
    EXPECT_EQ(GUILists[1].SelectedItem, c.moved ? c.item : 0);
  }
}

// AddListItem takes the list's index, here 1, although its id is 7. Ten items in five rows put the
// last page at 10 - 5 + 1 = 6.
TEST(GUIContent, AddListItemWithSelectScrollsTheItemIntoView) {
  InitGUI();
  MakeList(7, 0, 5);
  FillList(1, 9);
  AddListItem(1, 10, StyleNone, 0, 0, "Ten", 0, 0, 0, 10, 0xFFFFFF, std::string("ten"), true);
  EXPECT_EQ(GUILists[1].SelectedItem, 10);
  EXPECT_FLOAT_EQ(GUILists[1].ScrollPos, 6);
  EXPECT_EQ(std::get<std::string>(GUILists[1].Items[10].Data), "ten");
}

TEST(GUIContent, ItemsTakeTheirRectanglesFromTheOwner) {
  InitGUI();
  MakeComboBox(1, 0, 1, true, 4);  // 150 x 24, MaxChars 4
  AddComboItem(1, 3, StyleNone, 0, 0, "Combo item", 5, 2, 1, 12, 0x123456, Double{7}, false);
  AddComboItem(1, 4, StyleNone, 16, 16, "Two", 0, 0, 0, 10, 0, Double{0}, true);
  const GUIComboBox& c = GUIComboBoxes[1];
  ASSERT_EQ(c.Items.Upper(), 2);
  EXPECT_EQ(c.SelectedItem, 2);
  // An icon size of 0 x 0 makes the icon rectangle cover the whole box.
  const GUIListItem& whole = c.Items[1];
  EXPECT_EQ(whole.Text, "Comb");
  EXPECT_EQ(whole.TextX, 15);
  EXPECT_EQ(whole.TextY, 6);
  EXPECT_EQ(whole.IconX, 0);
  EXPECT_EQ(whole.IconY, 0);
  EXPECT_EQ(whole.IconW, 150);
  EXPECT_EQ(whole.IconH, 24);
  EXPECT_EQ(whole.Colour, 0x123456);
  // The 16 pixel icon is centred in the 24 pixel height: (24 - 16) / 2 = 4, so it ends at 20.
  const GUIListItem& small = c.Items[2];
  EXPECT_EQ(small.IconX, 10);
  EXPECT_EQ(small.IconY, 4);
  EXPECT_EQ(small.IconRight, 26);
  EXPECT_EQ(small.IconBottom, 20);

  MakeList(1, 0, 5, 20, 1, true, 0);  // MaxChars 0
  AddListItem(1, 1, StyleNone, 0, 0, "Text", 0, 0, 0, 10, 0, Double{0}, false);
  EXPECT_EQ(GUILists[1].Items[1].Text, "");
  EXPECT_EQ(GUILists[1].Items[1].IconW, 200);
  EXPECT_EQ(GUILists[1].Items[1].IconH, 20);
  // Index 0 does not mean the last list here, and index 2 does not exist, so neither call may add
  // an item.
  AddListItem(0, 1, StyleNone, 0, 0, "x", 0, 0, 0, 10, 0, Double{0}, false);
  AddListItem(2, 1, StyleNone, 0, 0, "x", 0, 0, 0, 10, 0, Double{0}, false);
  EXPECT_EQ(GUILists[1].Items.Upper(), 1);
}

TEST(GUIContent, FillFileListListsFoldersThenFiles) {
  TempGameFolder game;
  namespace fs = std::filesystem;
  std::string folder = SavesPath;
  fs::create_directory(folder + "Saves2");
  // Wave 3 is a plain file without an extension, and the listing below expects it among the
  // folders, with their icon and a Data of 1. Other.txt must not appear.
  WriteTextFile(folder + "Wave 3", "x");
  WriteTextFile(folder + "Test.nme", "x");
  WriteTextFile(folder + "Other.txt", "x");
  GeomGUIBasic = 6;
  InitGUI();
  MakeList(9, 0);
  FillList(1, 3);
  GUILists[1].SelectedItem = 2;

  FillFileList(9, folder, ".nme", true, false);
  const GUIList& l = GUILists[1];
  ASSERT_EQ(l.Items.Upper(), 4);
  EXPECT_EQ(l.Items[1].Text, "..");
  EXPECT_EQ(l.Items[2].Text, "Saves2");
  EXPECT_EQ(l.Items[3].Text, "Wave 3");
  EXPECT_EQ(l.Items[4].Text, "Test");
  for (Long k = 1; k <= 4; ++k) {
    EXPECT_EQ(l.Items[k].Value, k);
    EXPECT_EQ(std::get<Double>(l.Items[k].Data), k < 4 ? 1 : 2);
    EXPECT_EQ(l.Items[k].TextX, 35);
    EXPECT_EQ(l.Items[k].IconW, 22);
    EXPECT_EQ(l.Items[k].Icon.GeometryIndex, 6);
    EXPECT_FLOAT_EQ(l.Items[k].Icon.U0, k < 4 ? 0.5f : 0.625f);
  }
  EXPECT_EQ(l.SelectedItem, 2) << "the selection is left as it was";

  FillFileList(9, folder, ".nme", false, true);
  ASSERT_EQ(GUILists[1].Items.Upper(), 1);
  EXPECT_EQ(GUILists[1].Items[1].Text, "Test.nme");

  // A missing folder empties the list, without even the .. entry that the same flags gave above.
  FillFileList(9, folder + "Missing/", ".nme", true, false);
  EXPECT_EQ(GUILists[1].Items.Upper(), 0);
}

TEST(GUIContent, ReloadTextPanel) {
  TempGameFolder game;
  WriteMessageFile("Kalvyn.msg", {"First record", "Second record, which is long"});
  InitGUI();
  MakeTextPanel(1, 0, 2, 10, 1, "Kalvyn.msg");
  MakeTextPanel(2, 0, 2, 10, 0, "");
  EXPECT_EQ(GUITextPanels[1].Lines[1], "First reco");
  ReloadTextPanel(1, 2);
  EXPECT_EQ(GUITextPanels[1].RecordNo, 2);
  // Records are cut every 10 characters, even inside a word; what exceeds the panel's two lines is
  // dropped.
  EXPECT_EQ(GUITextPanels[1].Lines[1], "Second rec");
  EXPECT_EQ(GUITextPanels[1].Lines[2], "ord, which");
  ReloadTextPanel(1, 9);
  EXPECT_EQ(GUITextPanels[1].Lines[1], "") << "a record beyond the end is blank";

  GUITextPanels[2].Lines[1] = "stale";
  ReloadTextPanel(0, 1);  // the last panel, which has no file name
  EXPECT_EQ(GUITextPanels[2].Lines[1], "");
  EXPECT_EQ(GUITextPanels[2].RecordNo, 1);
  size_t files = 0;
  // Each regular file adds 1, so the count is still 1 only if the failed reads left the message
  // file alone in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(DataPath)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u) << "reading creates no file";
}
