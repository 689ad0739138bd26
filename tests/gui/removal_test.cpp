// Lookups, removal of single controls and CloseWindow's re-pointing.
#include <gtest/gtest.h>

#include "gui/gui.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/gui_test_support_elements.h"

namespace {
// One control of every kind in window parentID, IDs base + kind.
void MakeOneOfEach(Integer parentID, Integer base) {
  Single value = 0;
  MakeButton(static_cast<Integer>(base + 1), parentID);
  MakeCheckBox(static_cast<Integer>(base + 2), parentID);
  MakeOptionButton(static_cast<Integer>(base + 3), parentID);
  MakeComboBox(static_cast<Integer>(base + 4), parentID);
  MakeSlider(static_cast<Integer>(base + 5), parentID, 0, 1, value);
  MakeTextPanel(static_cast<Integer>(base + 6), parentID);
  MakeTextBox(static_cast<Integer>(base + 7), parentID);
  MakeList(static_cast<Integer>(base + 8), parentID);
}

// The parent index of the control of each kind with ID base + kind, 0 when it is gone; -1 for
// a missing control.
std::vector<int> ParentsOf(Integer base) {
  // Generic because each kind has its own list type. The int{} gives both returns the same type,
  // which the deduced return type requires.
  auto parentOf = [](const auto& list, Integer id) {
    for (Long i = 1; i <= list.Upper(); ++i)
      if (list[i].ID == id) return int{list[i].ParentIndex};
    // Reached when no control has the ID. A control that belongs to no window returns 0 above.
    return -1;
  };
  // The order follows the IDs in MakeOneOfEach, so one vector comparison covers the eight kinds.
  return {parentOf(GUIButtons, static_cast<Integer>(base + 1)), parentOf(GUICheckBoxes, static_cast<Integer>(base + 2)),
          parentOf(GUIOptionButtons, static_cast<Integer>(base + 3)),
          parentOf(GUIComboBoxes, static_cast<Integer>(base + 4)), parentOf(GUISliders, static_cast<Integer>(base + 5)),
          parentOf(GUITextPanels, static_cast<Integer>(base + 6)), parentOf(GUITextBoxes, static_cast<Integer>(base + 7)),
          parentOf(GUILists, static_cast<Integer>(base + 8))};
}
}  // namespace

// The IDs run 1 2 3 4 5, then 1 5 3 4 once 2 is removed. Removing ID 0 takes the last one, 4, and
// leaves 1 5 3. An index kept from before a removal may therefore mean another control.
TEST(GUIRemoval, RemovingMovesTheLastElementIntoTheHole) {
  InitGUI();
  for (Integer id = 1; id <= 5; ++id) MakeButton(id, 0);
  MakeList(1, 0);
  MakeList(2, 0);
  RemoveButton(2);
  ASSERT_EQ(GUIButtons.Upper(), 4);
  EXPECT_EQ(GUIButtons[2].ID, 5);
  EXPECT_EQ(FindButtonIndex(5), 2);
  EXPECT_EQ(FindListIndex(2), 2) << "other kinds keep their indexes";
  RemoveButton(0);
  ASSERT_EQ(GUIButtons.Upper(), 3);
  EXPECT_EQ(FindButtonIndex(4), 0) << "ID 0 removes the last button";
  // An unknown ID changes nothing.
  RemoveButton(7);
  EXPECT_EQ(GUIButtons.Upper(), 3);
  EXPECT_EQ(FindButtonIndex(0), 0);
}

TEST(GUIRemoval, RemovingTheOnlyElementEmptiesTheListForEveryKind) {
  InitGUI();
  // Each list gets exactly one element, so removing with ID 0 takes the last and only one, with
  // nothing to move into its place.
  MakeOneOfEach(0, 10);
  for (auto remove : {RemoveButton, RemoveCheckBox, RemoveOptionButton, RemoveComboBox, RemoveSlider, RemoveTextPanel,
                      RemoveTextBox, RemoveList})
    remove(0);
  EXPECT_EQ(ParentsOf(10), std::vector<int>(8, -1));
  RemoveList(0);  // on an empty list: nothing
  EXPECT_EQ(GUILists.Upper(), 0);
}

TEST(GUIRemoval, ClosingTheMiddleOfThreeWindowsRepointsTheControlsOfAllEightKinds) {
  InitGUI();
  RecordingDrawDevice device;
  MakeWindow(101, 3);
  MakeWindow(102, 4);
  MakeWindow(103, 5);
  // Bases ten apart keep the IDs distinct: 11 to 18 belong to window 101, 21 to 28 to window 102,
  // and so on. The fourth set has no window.
  MakeOneOfEach(101, 10);
  MakeOneOfEach(102, 20);
  MakeOneOfEach(103, 30);
  MakeOneOfEach(0, 40);
  // Drops the calls made while opening the windows, so that only those of CloseWindow are counted.
  device.Calls.clear();

  CloseWindow(102);
  ASSERT_EQ(GUIWindows.Upper(), 2);
  // Window 103 moves from index 3 into the gap at 2, so its controls must change their parent from
  // 3 to 2. Those of window 101 stay at 1, those without a window at 0, and those of 102 are gone.
  EXPECT_EQ(GUIWindows[2].ID, 103);
  EXPECT_EQ(ParentsOf(10), std::vector<int>(8, 1));
  EXPECT_EQ(ParentsOf(20), std::vector<int>(8, -1));
  EXPECT_EQ(ParentsOf(30), std::vector<int>(8, 2));
  EXPECT_EQ(ParentsOf(40), std::vector<int>(8, 0));
  // Only the closed window's surface, slot 4, is released; the window that moved keeps its own.
  ASSERT_EQ(device.Calls.size(), 1u);
  EXPECT_EQ(device.Calls[0].Op, "Release");
  EXPECT_EQ(device.Calls[0].Args[0], 4);
}

TEST(GUIRemoval, CloseWindowZeroClosesTheTopmostAndTheOnlyWindowLeavesNone) {
  InitGUI();
  MakeWindow(1);
  MakeWindow(2);
  // Two buttons of the closing window lie before the one that stays, so removing them has to bring
  // 7 to index 1 without losing it.
  MakeButton(5, 2);
  MakeButton(6, 2);
  MakeButton(7, 1);
  CloseWindow(0);
  ASSERT_EQ(GUIWindows.Upper(), 1);
  EXPECT_EQ(GUIWindows[1].ID, 1);
  ASSERT_EQ(GUIButtons.Upper(), 1);
  EXPECT_EQ(GUIButtons[1].ID, 7);
  CloseWindow(9);
  EXPECT_EQ(GUIWindows.Upper(), 1);
  // Closing the last window takes its button 7 along.
  CloseWindow(1);
  EXPECT_EQ(GUIWindows.Upper(), 0);
  EXPECT_EQ(GUIButtons.Upper(), 0);
  CloseWindow(0);  // no window: nothing
  EXPECT_EQ(GUIWindows.Upper(), 0);
}

// The floor stays at 2 although one window is left, so code that closes a modal window this way
// has to set the floor itself.
TEST(GUIRemoval, CloseWindowLeavesTheModalFloorAlone) {
  InitGUI();
  MakeWindow(1);
  MakeWindow(2);
  ModalFloor = 2;
  CloseWindow(2);
  EXPECT_EQ(ModalFloor, 2);
}
