// Target lists: toggling with its sounds, removal keeping the order, renaming, absent ships.
#include "station_test_support.h"

using Ids = std::vector<Integer>;

// Targets are kept in one list for the station and one for each slot, and the tests drive both
// through the toggle, rename and remove functions. Three bare slots are enough, since no
// technology is looked up. A test creates its PlayedSounds recorder after its own preparation, so
// the ids it holds come from the calls under test alone.
class TargetListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    Station.Hardpoints.Resize(3);
  }
};

TEST_F(TargetListTest, TogglingAShipTwiceRestoresTheListWithBeepThenFail) {
  ToggleStationTarget(8);
  // Created after the first toggle, so the beep for ship 8 is not among the ids compared below.
  PlayedSounds sounds;
  ToggleStationTarget(5);
  ASSERT_EQ(TargetIds(Station.Targets), (Ids{8, 5}));
  const TargetCandidate& added = Station.Targets[2];
  EXPECT_EQ(added.Kind, 4);
  EXPECT_EQ(added.Score, 0);
  EXPECT_EQ(added.Distance, 0);
  ToggleStationTarget(5);
  EXPECT_EQ(TargetIds(Station.Targets), (Ids{8}));
  EXPECT_EQ(sounds.ids, (Ids{SoundBeep, SoundFail}));
}

TEST_F(TargetListTest, RemovingTheMiddleOfThreeKeepsTheOrder) {
  for (Integer ship : {4, 7, 2}) ToggleModuleTarget(ship, 2);
  PlayedSounds sounds;
  RemoveModuleTarget(7, 2);
  EXPECT_EQ(TargetIds(Station.Hardpoints[2].Targets), (Ids{4, 2}));
  RemoveModuleTarget(4, 2);
  RemoveModuleTarget(2, 2);
  EXPECT_TRUE(Station.Hardpoints[2].Targets.Empty());
  EXPECT_EQ(Station.Hardpoints[2].Targets.items.size(), 1u) << "element 0 stays";
  EXPECT_TRUE(sounds.ids.empty()) << "removal is silent";
}

TEST_F(TargetListTest, RenamingOrRemovingAnAbsentShipChangesNothingSilently) {
  for (Integer ship : {4, 7}) ToggleStationTarget(ship);
  PlayedSounds sounds;
  RenameStationTarget(9, 1);
  RemoveStationTarget(9);
  // The arguments are the old ship, the new ship and the slot. Slot 1 has no targets at all, so
  // this also covers an empty list.
  RenameModuleTarget(9, 1, 1);
  RemoveModuleTarget(9, 1);
  EXPECT_EQ(TargetIds(Station.Targets), (Ids{4, 7}));
  EXPECT_TRUE(Station.Hardpoints[1].Targets.Empty());
  EXPECT_TRUE(sounds.ids.empty());
}

TEST_F(TargetListTest, RenamingMovesTheShipInPlace) {
  for (Integer ship : {4, 7, 2}) ToggleStationTarget(ship);
  RenameStationTarget(7, 3);
  // The new index takes over the place of 7 in the middle and is not appended at the end.
  EXPECT_EQ(TargetIds(Station.Targets), (Ids{4, 3, 2}));
  for (Integer ship : {6, 1}) ToggleModuleTarget(ship, 3);
  RenameModuleTarget(6, 5, 3);
  EXPECT_EQ(TargetIds(Station.Hardpoints[3].Targets), (Ids{5, 1}));
  EXPECT_EQ(TargetIds(Station.Targets), (Ids{4, 3, 2})) << "the other list is untouched";
}

TEST_F(TargetListTest, ASlotOutsideTheStationChangesNothing) {
  PlayedSounds sounds;
  // The values just below and just above slots 1 to 3, and a negative one. Element 0 exists in the
  // list but does not count as a slot.
  for (Integer hp : {0, 4, -1}) {
    ToggleModuleTarget(3, hp);
    RenameModuleTarget(3, 4, hp);
    RemoveModuleTarget(3, hp);
  }
  EXPECT_TRUE(sounds.ids.empty());
  // Starts at 0 so that a write into the unused element would be noticed too.
  for (Long h = 0; h <= 3; ++h) EXPECT_TRUE(Station.Hardpoints[h].Targets.Empty());
}
