// The selection: toggling, the limit of five, removal keeping the order, the focus and the kind.
#include "hud/hud.h"
#include "station_test_support.h"

using Ids = std::vector<Integer>;

// The fixture needs no station, since the selection holds only ids. ResetAllState also puts
// CommandBarBuilds back to 0, so the tests can check exact counts. The sounds are recorded from
// the point where a test declares its PlayedSounds.
class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
};

// The last argument decides only whether the command bar is rebuilt; the sound comes either way.
// Two of the three calls pass true, hence two builds and three sounds.
TEST_F(SelectionTest, ToggleAddsWithBeepAndRemovesWithFail) {
  PlayedSounds sounds;
  ToggleSelection(3, 1, true);
  ToggleSelection(5, 1, false);
  EXPECT_EQ(SelectionIds(), (Ids{3, 5}));
  EXPECT_EQ(Selected().SelectionKind, 1);
  ToggleSelection(3, 1, true);
  EXPECT_EQ(SelectionIds(), (Ids{5}));
  EXPECT_EQ(sounds.ids, (Ids{SoundBeep, SoundBeep, SoundFail}));
  EXPECT_EQ(CommandBarBuilds, 2);
}

TEST_F(SelectionTest, ASixthEntryIsRefusedWithFail) {
  for (Integer h = 2; h <= 6; ++h) ToggleSelection(h, 1, false);
  // Set after the five entries so that the check below can see the refused call put it back to 0.
  Selected().SelectionFocus = 2;
  PlayedSounds sounds;
  ToggleSelection(7, 1, true);
  EXPECT_EQ(SelectionIds(), (Ids{2, 3, 4, 5, 6}));
  EXPECT_EQ(sounds.ids, (Ids{SoundFail}));
  EXPECT_EQ(Selected().SelectionFocus, 0);
  // A refused entry still rebuilds the bar when asked to, although the list has not changed.
  EXPECT_EQ(CommandBarBuilds, 1);
}

// Removal closes the gap without sorting: 4, 2, 9 becomes 4, 9. The kind lasts as long as one
// entry remains and returns to 0 with the last.
TEST_F(SelectionTest, DeselectKeepsTheOrderAndEmptyingResetsTheKind) {
  for (Integer h : {4, 2, 9}) ToggleSelection(h, 1, false);
  PlayedSounds sounds;
  Deselect(2, false);
  EXPECT_EQ(SelectionIds(), (Ids{4, 9}));
  Deselect(7, true);  // absent: nothing changes, but the bar is still rebuilt
  EXPECT_EQ(SelectionIds(), (Ids{4, 9}));
  EXPECT_EQ(CommandBarBuilds, 1);
  Deselect(4, false);
  Deselect(9, false);
  EXPECT_TRUE(Selected().Selection.Empty());
  EXPECT_EQ(Selected().SelectionKind, 0);
  EXPECT_TRUE(sounds.ids.empty()) << "Deselect is silent";
}

// The focus is a position in the list, not an id. After one of three entries goes, positions 1 and
// 2 are still valid and are kept, while 3 points past the end and becomes 0.
TEST_F(SelectionTest, AFocusLeftPastTheEndBecomesZero) {
  for (Integer h : {4, 2, 9}) ToggleSelection(h, 1, false);
  // (focus before, removed id, focus after)
  const struct { Integer focus, removed, expected; } cases[] = {{3, 4, 0}, {2, 9, 2}, {1, 2, 1}};
  for (const auto& c : cases) {
    ClearSelection(false);
    for (Integer h : {4, 2, 9}) ToggleSelection(h, 1, false);
    // This has to come after the toggles, because a toggle can put the focus back to 0.
    Selected().SelectionFocus = c.focus;
    Deselect(c.removed, false);
    EXPECT_EQ(Selected().SelectionFocus, c.expected) << "focus " << c.focus << " removing " << c.removed;
  }
}

// The kind is taken from the second argument of the call that fills the list, and it goes back to
// 0 when the only entry leaves.
TEST_F(SelectionTest, AShipSelectionHasKindFour) {
  ToggleSelection(12, 4, false);
  EXPECT_EQ(Selected().SelectionKind, 4);
  Deselect(12, true);
  EXPECT_EQ(Selected().SelectionKind, 0);
}

// The short form empties the list and resets focus and kind, but leaves the pulse and the bar
// alone. The full form does both as well, even when the list is already empty.
TEST_F(SelectionTest, ClearSelectionFullAlsoResetsThePulseAndRebuilds) {
  ToggleSelection(3, 1, false);
  Selected().SelectionFocus = 1;
  Selected().SelectionPulse = 0.5f;
  ClearSelection(false);
  EXPECT_TRUE(Selected().Selection.Empty());
  EXPECT_EQ(Selected().SelectionFocus, 0);
  EXPECT_EQ(Selected().SelectionKind, 0);
  EXPECT_FLOAT_EQ(Selected().SelectionPulse, 0.5f);
  EXPECT_EQ(CommandBarBuilds, 0);
  ClearSelection(true);
  EXPECT_FLOAT_EQ(Selected().SelectionPulse, 0);
  EXPECT_EQ(CommandBarBuilds, 1);
}
