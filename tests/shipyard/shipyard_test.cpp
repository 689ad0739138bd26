// The Shipyard's set-up, page removal, Design page, commands and change handlers, and its window
// close, through real clicks where a click says more than a call.
#include <filesystem>
#include <variant>

#include "core/mainloop.h"
#include "core/paths.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "shipyard/shipyard_internal.h"
#include "tests/shipyard/shipyard_fixture.h"

namespace fs = std::filesystem;

namespace {
using ShipyardPageTest = ShipyardTest;

// Looks the list up anew on each call, because rebuilding a page can replace it. Don't hold the
// reference across a click or a page change.
const GUIList& SlotList() { return GUILists[FindListIndex(100)]; }
std::string ItemText(Integer n) { return SlotList().Items[n].Text; }

// Checks the buttons for the other pages and Save (107) together. It fits only where the hangar
// button, 105, shares their state; with a named Fighter it stays at -1 while the others are at 0.
void ExpectPageButtons(Integer state) {
  for (Integer id = 102; id <= 107; ++id) EXPECT_EQ(GUIButtons[FindButtonIndex(id)].State, state) << id;
}
}  // namespace

TEST_F(ShipyardPageTest, AnEmptyFolderListsSixtyEmptySlotsAndOpensTheFormForSlotOne) {
  InitShipyard();
  const Integer w = FindWindowIndex(100);
  ASSERT_NE(w, 0);
  // Kind 2101 is the window with the form for a new design; a slot that holds a readable design
  // opens with 2100 instead.
  EXPECT_EQ(GUIWindows[w].Kind, 2101);
  EXPECT_EQ(GUIWindows[w].SurfaceSlot, 3);
  EXPECT_EQ(GUIWindows[w].X, 112);
  EXPECT_EQ(GUIWindows[w].Y, 134);
  EXPECT_EQ(GUIWindows[w].Width, 800);
  EXPECT_EQ(GUIWindows[w].Height, 500);
  const GUIList& list = SlotList();
  ASSERT_EQ(list.Items.Upper(), 60);
  EXPECT_EQ(ItemText(1), "001: Empty");
  EXPECT_EQ(ItemText(60), "060: Empty");
  // Value 0 marks an empty slot. A filled one carries its own slot number, as item 3 does in the
  // test of listed names.
  for (Integer n = 1; n <= 60; ++n) EXPECT_EQ(list.Items[n].Value, 0);
  EXPECT_EQ(list.SelectedItem, 1);
  EXPECT_EQ(SubMode, 1);
  // Button states in these tests: 2 is pressed, 0 is available, -1 is disabled.
  EXPECT_EQ(ButtonState(101), 2);
  EXPECT_EQ(ButtonState(111), 2);  // Terran
  EXPECT_EQ(ButtonState(121), 2);  // Fighter
  EXPECT_EQ(ButtonState(112), 0);
  EXPECT_EQ(ButtonState(108), -1);  // no copy of a design that has no name
  ExpectPageButtons(-1);
  EXPECT_EQ(ButtonState(110), -1);
  EXPECT_NE(FindTextBoxIndex(100), 0);
  EXPECT_EQ(CurrentDesign.Race, 1);
  EXPECT_EQ(CurrentDesign.Class, 1);
  EXPECT_EQ(CurrentDesign.Name, "");
  EXPECT_FALSE(DesignModified);
  EXPECT_FALSE(SimulationHalted);
  // The leave button holds Escape; the page column steps down from y 70.
  const GUIButton& leave = GUIButtons[FindButtonIndex(100)];
  EXPECT_EQ(leave.Command, 2);
  EXPECT_EQ(leave.Hotkey, 1);
  // With button 101 at y 70, an even step of 41 puts the seventh, 107, at 70 + 6 x 41 = 316.
  EXPECT_EQ(GUIButtons[FindButtonIndex(107)].Y, 316);
  EXPECT_EQ(GUIButtons[FindButtonIndex(110)].Tooltip, "Retire design");
}

TEST_F(ShipyardPageTest, PageRemovalTakesExactlyThePagesControls) {
  InitShipyard();
  ASSERT_EQ(SubMode, 1);
  // The removal goes by SubMode, which says whose controls are on screen, so it must still name
  // the old page when this is called.
  ClearPageControls(false);
  EXPECT_NE(FindListIndex(100), 0);  // the slot list stays unless asked
  EXPECT_EQ(FindTextBoxIndex(100), 0);
  for (Integer id : {108, 111, 112, 113, 121, 122, 123, 124, 125, 126}) EXPECT_EQ(FindButtonIndex(id), 0) << id;
  for (Integer id : {100, 101, 102, 103, 104, 105, 106, 107, 110}) EXPECT_NE(FindButtonIndex(id), 0) << id;
  ClearPageControls(true);
  EXPECT_EQ(FindListIndex(100), 0);
  // The Defenses page's sliders; another page's slider of the same kind stays.
  Single v = 1;
  // 100, 310 and 345 belong to the page cleared below; 500 does not and has to survive.
  for (Integer id : {100, 310, 345, 500})
    CreateSlider(id, id, 100, 10, 10, 50, 20, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone,
                 SliderColourLow, SliderColourHigh, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone, 0, 0, 10,
                 v, 1, 5, 5, true);
  // Set by hand, without building the page, so that only the four sliders made above matter here.
  SubMode = 3;
  ClearPageControls(true);
  EXPECT_EQ(FindSliderIndex(100), 0);
  EXPECT_EQ(FindSliderIndex(310), 0);
  EXPECT_EQ(FindSliderIndex(345), 0);
  EXPECT_NE(FindSliderIndex(500), 0);
  // Counted after the removals above, so that any button lost under a SubMode without a page, 0 or
  // 7, shows as a difference.
  const Long buttons = GUIButtons.Upper();
  SubMode = 0;
  ClearPageControls(true);
  SubMode = 7;
  ClearPageControls(true);
  EXPECT_EQ(GUIButtons.Upper(), buttons);
  EXPECT_NE(FindSliderIndex(500), 0);
}

TEST_F(ShipyardPageTest, ListedNamesAreCutAtTwentyOneCharacters) {
  WriteSlot(1, FighterFile("Elevenchars"));
  WriteSlot(2, FighterFile("Sixteen_chars_xx"));
  WriteSlot(3, FighterFile("Bee"));
  InitShipyard();
  EXPECT_EQ(ItemText(1), "001: Elevenchars Clas");
  EXPECT_EQ(ItemText(2), "002: Sixteen_chars_xx");
  EXPECT_EQ(ItemText(3), "003: Bee Class");
  EXPECT_EQ(SlotList().Items[3].Value, 3);
  // The item's Data keeps the bare name, without the number and the suffix.
  EXPECT_EQ(std::get<std::string>(SlotList().Items[3].Data), "Bee");
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2100);
  EXPECT_EQ(CurrentDesign.Name, "Elevenchars");
  for (Integer id : {102, 103, 104, 106, 107}) EXPECT_EQ(ButtonState(id), 0) << id;
  EXPECT_EQ(ButtonState(105), -1) << "a Fighter has no hangar";
  EXPECT_EQ(ButtonState(110), 0);
  EXPECT_EQ(ButtonState(108), 0);
}

TEST_F(ShipyardPageTest, AnUnreadableOrShortSlotFileListsAsEmptyOrNameless) {
  // A directory under the slot's file name exists but cannot be read as text, so the slot must
  // count as empty.
  fs::create_directory(SlotPath(1));
  WriteSlot(2, "[STATS]\r\n");
  InitShipyard();
  EXPECT_EQ(ItemText(1), "001: Empty");
  // The file can be read but gives no name, hence the two spaces: one after the colon and one
  // before the suffix.
  EXPECT_EQ(ItemText(2), "002:  Class");
  // Slot 1 cannot be read: it opens the form.
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2101);
}

TEST_F(ShipyardPageTest, TheListScrollsToTheSelectedSlotOnlyWhenItIsOutOfView) {
  InitShipyard();
  ScrollListToItem(100, 20, false);
  SelectedSlot = 3;
  ShowDesignPage(true, false);
  // A slot out of view is brought in with up to five rows above it: slot 40 gives 40 - 5 = 35,
  // while slot 3 would give -2 and stops at the first row.
  EXPECT_EQ(SlotList().ScrollPos, 1);
  ScrollListToItem(100, 1, false);
  SelectedSlot = 40;
  ShowDesignPage(true, false);
  EXPECT_EQ(SlotList().ScrollPos, 35);
  EXPECT_EQ(SlotList().SelectedItem, 40);
  ScrollListToItem(100, 1, false);
  // With false as the first argument the list is left alone, so slot 40 stays selected but out of
  // view.
  ShowDesignPage(false, false);
  EXPECT_EQ(SlotList().ScrollPos, 1);
}

TEST_F(ShipyardPageTest, RetireIsOfferedOnlyWhenTheFilesNameIsTheDesigns) {
  WriteSlot(4, FighterFile("Wasp"));
  InitShipyard();
  PickSlot(4);
  EXPECT_EQ(ButtonState(110), 0);
  // Disabled by hand first: the page enables Retire when the names match but does not disable it
  // otherwise, so only a button that starts at -1 can show that it was not offered.
  SetButtonState(110, -1);
  CurrentDesign.Name = "Renamed";
  ShowDesignPage(true, false);
  EXPECT_EQ(ButtonState(110), -1);  // kept as it was
}

TEST_F(ShipyardPageTest, HangarIsOfferedFromTheDestroyerOn) {
  for (const char* type : {"Fighter", "Gunship", "Destroyer"}) {
    std::string text = FighterFile("Ship");
    // Only the first match is replaced, which is the Type line; AIMode stays Fighter. The 9 is the
    // length of "= Fighter".
    text.replace(text.find("= Fighter"), 9, std::string("= ") + type);
    WriteSlot(5, text);
    InitShipyard();
    PickSlot(5);
    EXPECT_EQ(ButtonState(105), std::string(type) == "Destroyer" ? 0 : -1) << type;
  }
}

TEST_F(ShipyardPageTest, ModelZeroTakesModelSlotZeroAndTheViewsAreSaved) {
  Models.Resize(5);
  Models[0].ScaleZ = 2;
  Models[3].ScaleZ = 4;
  Geometry[GeomTerranFighter].Model1 = 3;
  WriteSlot(1, FighterFile("Gnat"));
  InitShipyard();
  ASSERT_GE(SavedViews.size(), 8u);
  // The camera's limits follow the model's ScaleZ, here 4 from slot 3: the nearest distance is
  // half of it, 2, the farthest four times it, 16, and view 5 starts at 2.5 x 4 = 10.
  EXPECT_EQ(Camera.MinDistance, 2);
  EXPECT_EQ(Camera.MaxDistance, 16);
  EXPECT_EQ(SavedViews[5].Distance, 10);
  // This rectangle, 330 by 330 from (365, 200), is also how the renderer tests recognise preview
  // draws; change them together.
  EXPECT_EQ(SavedViews[5].X1, 365);
  EXPECT_EQ(SavedViews[5].Y1, 200);
  EXPECT_EQ(SavedViews[5].X2, 695);
  EXPECT_EQ(SavedViews[5].Y2, 530);
  EXPECT_EQ(SavedViews[5].Angles.x, 15);
  EXPECT_EQ(SavedViews[5].Angles.y, 330);
  EXPECT_EQ(SavedViews[7].X2, 1024);
  EXPECT_EQ(SavedViews[7].Y2, 768);
  EXPECT_EQ(SavedViews[7].Distance, 10);
  EXPECT_EQ(SavedViews[6].X1, 362);
  EXPECT_EQ(SavedViews[6].Y1, 482);
  EXPECT_EQ(SavedViews[6].X2, 462);
  EXPECT_EQ(SavedViews[6].Distance, 5);
  EXPECT_EQ(SavedViews[6].Angles.x, 25);
  EXPECT_EQ(SavedViews[6].Angles.y, 200);
  CurrentDesign.Model = 0;
  ShowDesignPage(false, false);
  EXPECT_EQ(SavedViews[5].Distance, 5);  // 2.5 x the ScaleZ of model slot 0
  EXPECT_EQ(Camera.MaxDistance, 8);
}

// ---- Commands and events ---------------------------------------------------------------------------

TEST_F(ShipyardPageTest, LeavingWithoutChangesLeavesAtOnceAndRestoresTheMenuCamera) {
  InitShipyard();
  // InitShipyard alone does not run the loop, so the flag is set by hand for the leave command to
  // clear.
  ShipyardRunning = true;
  ClickButton(100);
  EXPECT_FALSE(ShipyardRunning);
  EXPECT_EQ(ShownMessage(), 0);
  EXPECT_FALSE(IsTrue(Camera.UserControl));
  EXPECT_TRUE(IsTrue(Camera.SkyViewUpdate));
  EXPECT_EQ(Camera.MinDistance, 8);
  EXPECT_EQ(Camera.MaxDistance, 256);
}

TEST_F(ShipyardPageTest, LeavingWithChangesAsksAndBothAnswersAct) {
  InitShipyard();
  ShipyardRunning = true;
  TypeName("Moth");
  ASSERT_TRUE(DesignModified);
  // Code 1 is the leave button's hotkey, and the second frame lets the key go. With unsaved
  // changes the key must ask just as a click does.
  InputFrame(400, 400, false, {1});  // Escape
  InputFrame(400, 400, false);
  EXPECT_EQ(ShownMessage(), kMsgAskLeave);
  EXPECT_TRUE(ShipyardRunning);
  ClickButton(25);  // Cancel
  EXPECT_EQ(ShownMessage(), 0);
  // A ModalFloor left above 0 would still treat a box as open and hold back the controls under it,
  // such as the leave button clicked next.
  EXPECT_EQ(ModalFloor, 0);
  EXPECT_TRUE(ShipyardRunning);
  EXPECT_TRUE(DesignModified);
  ClickButton(100);
  ASSERT_EQ(ShownMessage(), kMsgAskLeave);
  ClickButton(20);  // OK
  EXPECT_FALSE(ShipyardRunning);
  EXPECT_FALSE(DesignModified);
  EXPECT_EQ(Camera.MinDistance, 8);
  EXPECT_EQ(Camera.MaxDistance, 256);
  // OK drops the changes: the name typed above never reached a file.
  EXPECT_FALSE(fs::exists(SlotPath(1)));
}

TEST_F(ShipyardPageTest, PickingASlotWithChangesAsksFirst) {
  WriteSlot(2, FighterFile("Drone"));
  InitShipyard();
  TypeName("Draft");
  PickSlot(2);
  // The click has already moved the list's own selection to slot 2, but SelectedSlot and the
  // design stay behind until the question is answered. Cancel therefore has to set the list back.
  EXPECT_EQ(ShownMessage(), kMsgAskLoad);
  EXPECT_EQ(SelectedSlot, 1);
  EXPECT_EQ(CurrentDesign.Name, "Draft");
  ClickButton(25);  // Cancel: the list goes back to the slot shown
  EXPECT_EQ(SlotList().SelectedItem, 1);
  EXPECT_EQ(ShownMessage(), 0);
  EXPECT_EQ(CurrentDesign.Name, "Draft");
  PickSlot(2);
  ASSERT_EQ(ShownMessage(), kMsgAskLoad);
  ClickButton(20);  // OK: loads
  EXPECT_EQ(SelectedSlot, 2);
  EXPECT_EQ(CurrentDesign.Name, "Drone");
  EXPECT_FALSE(DesignModified);
  EXPECT_EQ(ShownMessage(), 0);
}

TEST_F(ShipyardPageTest, PickingASlotWithoutChangesLoadsItAtOnce) {
  WriteSlot(2, FighterFile("Drone"));
  InitShipyard();
  PickSlot(2);
  EXPECT_EQ(ShownMessage(), 0);
  EXPECT_EQ(SelectedSlot, 2);
  EXPECT_EQ(CurrentDesign.Name, "Drone");
  PickSlot(3);  // empty: a new design
  EXPECT_EQ(CurrentDesign.Name, "");
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2101);
}

TEST_F(ShipyardPageTest, CopyOverwritesThePickedSlotWithoutAsking) {
  WriteSlot(1, FighterFile("Origin"));
  WriteSlot(6, FighterFile("Victim"));
  InitShipyard();
  // Changed in memory only, so finding 77 in slot 6 proves that the copy writes the current design
  // and not the contents of slot 1's file.
  CurrentDesign.Hull = 77;
  DesignModified = true;
  // The button only switches copy mode on; the next slot picked is the target. That pick must skip
  // the question about unsaved changes, since the copy keeps them.
  ClickButton(108);
  ASSERT_EQ(ButtonState(108), 2);
  PickSlot(6);
  EXPECT_EQ(ShownMessage(), 0);
  EXPECT_EQ(SelectedSlot, 6);
  EXPECT_FALSE(DesignModified);
  EXPECT_EQ(ItemText(6), "006: Origin Class");
  EXPECT_EQ(CurrentDesign.Hull, 77);
  EXPECT_NE(ReadTextFile(SlotPath(6)).find("Hull\t\t= 77\r\n"), std::string::npos);
  EXPECT_EQ(ButtonState(108), 0);  // the page is built anew: copy mode ends
}

TEST_F(ShipyardPageTest, ACopyThatCannotBeWrittenChangesNothing) {
  WriteSlot(1, FighterFile("Origin"));
  InitShipyard();
  fs::create_directory(SlotPath(6));
  fs::create_directory(SlotPath(6) + "/inside");  // the rename over it fails
  DesignModified = true;
  ClickButton(108);
  PickSlot(6);
  // A failed copy has to leave the whole state as it was: the slot, the modified flag, the list's
  // selection and the listed names.
  EXPECT_EQ(ShownMessage(), kMsgSaveFailed);
  EXPECT_EQ(SelectedSlot, 1);
  EXPECT_TRUE(DesignModified);
  EXPECT_EQ(SlotList().SelectedItem, 1);
  EXPECT_EQ(ItemText(6), "006: Empty");
}

TEST_F(ShipyardPageTest, RaceAndClassButtonsResetTheDesignAndThePreview) {
  Models.Resize(12);
  Models[11].ScaleZ = 2;
  // The geometry row is the race's Fighter row plus the class number less one, so class 4 of this
  // race is row + 3.
  Geometry[GeomVelariFighter + 3].Model1 = 11;
  InitShipyard();
  TypeName("Keeper");
  CurrentDesign.Hull = 999;
  ClickButton(112);  // Velari
  EXPECT_EQ(CurrentDesign.Race, 2);
  // A race or class click loads that combination's default values over the edited ones, so 999 is
  // gone; the name alone is checked to survive.
  EXPECT_EQ(CurrentDesign.Hull, 8);
  EXPECT_EQ(CurrentDesign.Name, "Keeper");
  ClickButton(124);  // Cruiser
  EXPECT_EQ(CurrentDesign.Class, 4);
  EXPECT_EQ(CurrentDesign.Model, GeomVelariFighter + 3);
  EXPECT_EQ(CurrentDesign.Hull, 150);
  EXPECT_EQ(ButtonState(105), 0);
  // The limits come from the new model's ScaleZ of 2: 2.5 x 2 = 5 here, then 2 / 2 = 1 and 4 x 2 =
  // 8 below.
  EXPECT_EQ(SavedViews[5].Distance, 5);
  EXPECT_EQ(SavedViews[5].Angles.x, 15);
  EXPECT_EQ(SavedViews[5].Angles.y, 330);
  EXPECT_EQ(SavedViews[5].Angles.z, 0);
  EXPECT_EQ(Camera.MinDistance, 1);
  EXPECT_EQ(Camera.MaxDistance, 8);
  ClickButton(122);  // Gunship: no hangar
  EXPECT_EQ(ButtonState(105), -1);
}

TEST_F(ShipyardPageTest, TheDestroyerOpensTheHangarOnlyForANamedDesign) {
  InitShipyard();
  ClickButton(123);
  EXPECT_EQ(ButtonState(105), -1);
  TypeName("Named");
  // Going to the Gunship and back repeats the class click, this time with a name, which is the
  // only difference from the first Destroyer click.
  ClickButton(122);
  EXPECT_EQ(ButtonState(105), -1);
  ClickButton(123);
  EXPECT_EQ(ButtonState(105), 0);
}

TEST_F(ShipyardPageTest, TheNameCheck) {
  WriteSlot(9, FighterFile("Hornet"));
  InitShipyard();
  struct Case {
    const char* name;
    bool accepted;
  };
  // "hornet" collides with slot 9 although the case differs, and both "Embrace" and "RACER"
  // contain "race". The accepted name comes last, so the refused ones are checked against buttons
  // that have not been enabled yet.
  for (const Case& c : {Case{"", false}, Case{"hornet", false}, Case{"Embrace", false}, Case{"RACER", false},
                        Case{"Firefly", true}}) {
    SCOPED_TRACE(c.name);
    TypeName(c.name);
    // A refused name is not kept: the design's name ends up empty, and the page buttons stay
    // disabled.
    EXPECT_EQ(CurrentDesign.Name, c.accepted ? c.name : "");
    for (Integer id : {102, 103, 104, 106, 107}) EXPECT_EQ(ButtonState(id), c.accepted ? 0 : -1) << id;
    EXPECT_EQ(ButtonState(105), -1);  // a Fighter has no hangar either way
  }
  // The check returns the text of the problem, and an empty string for a name it accepts.
  EXPECT_EQ(DesignNameCheck(""), "Select Class Name");
  EXPECT_EQ(DesignNameCheck("hORNET"), "Unique Name Required!");
  EXPECT_EQ(DesignNameCheck("Terrace"), "Name may not contain RACE");
  EXPECT_EQ(DesignNameCheck("Firefly"), "");
}

TEST_F(ShipyardPageTest, SavingOnTheDesignPageRebuildsTheListAndElsewhereOffersRetire) {
  InitShipyard();
  TypeName("Firefly");
  ClickButton(107);
  EXPECT_EQ(ShownMessage(), kMsgSaved);
  EXPECT_FALSE(DesignModified);
  EXPECT_EQ(ItemText(1), "001: Firefly Class");
  EXPECT_EQ(ButtonState(110), 0);
  EXPECT_TRUE(fs::exists(SlotPath(1)));
  ClickButton(25);  // Close
  // Set directly, so the same design is now saved to a second slot without a load in between.
  SelectedSlot = 2;
  ShowDeploymentPage();
  // Disabled by hand so that the 0 expected below can come only from the save.
  SetButtonState(110, -1);
  DesignModified = true;
  ClickButton(107);
  EXPECT_EQ(ShownMessage(), kMsgSaved);
  EXPECT_EQ(ButtonState(110), 0);
  EXPECT_TRUE(fs::exists(SlotPath(2)));
}

TEST_F(ShipyardPageTest, ASaveThatCannotBeWrittenChangesNothing) {
  InitShipyard();
  TypeName("Firefly");
  // The folder goes only after the name is accepted, so the save itself is the step that fails.
  fs::remove_all(DevPath);  // a missing developer folder
  ClickButton(107);
  EXPECT_EQ(ShownMessage(), kMsgSaveFailed);
  EXPECT_TRUE(DesignModified);
  EXPECT_EQ(SelectedSlot, 1);
  EXPECT_EQ(ItemText(1), "001: Empty");
  EXPECT_EQ(ButtonState(110), -1);
}

TEST_F(ShipyardPageTest, RetireDeletesTheFileAndStartsAFreshDesignOnTheSlot) {
  WriteSlot(3, FighterFile("Doomed"));
  InitShipyard();
  PickSlot(3);
  ASSERT_EQ(ButtonState(110), 0);
  ClickButton(110);
  ASSERT_EQ(ShownMessage(), kMsgAskRetire);
  // The question gives way to the result's message. The slot stays selected and gets the form,
  // with race and class back at 1.
  ClickButton(20);
  EXPECT_FALSE(fs::exists(SlotPath(3)));
  EXPECT_EQ(ShownMessage(), kMsgRetired);
  EXPECT_EQ(SelectedSlot, 3);
  EXPECT_EQ(CurrentDesign.Name, "");
  EXPECT_EQ(CurrentDesign.Race, 1);
  EXPECT_EQ(CurrentDesign.Class, 1);
  EXPECT_EQ(ItemText(3), "003: Empty");
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2101);
}

TEST_F(ShipyardPageTest, ARetireThatCannotDeleteKeepsTheSlot) {
  WriteSlot(3, FighterFile("Stubborn"));
  InitShipyard();
  PickSlot(3);
  // Swapped after the pick: the design had to load from a real file first for Retire to be
  // offered.
  fs::remove(SlotPath(3));
  fs::create_directory(SlotPath(3));  // cannot be unlinked
  ClickButton(110);
  ClickButton(20);
  EXPECT_EQ(ShownMessage(), kMsgRetireFailed);
  EXPECT_EQ(CurrentDesign.Name, "Stubborn");
  EXPECT_TRUE(fs::exists(SlotPath(3)));
}

TEST_F(ShipyardPageTest, TheLevelViewerOnlyChangesTheView) {
  InitShipyard();
  Single v = 5;
  CreateSlider(100, 100, 100, 10, 10, 50, 20, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone, SliderColourLow,
               SliderColourHigh, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone, 0, -2, 50, v, 1, 5, 5, true);
  // The handler takes its slider from SliderEvent, which is set here in place of a drag.
  SliderEvent = FindSliderIndex(100);
  ShipyardSliderStepped();
  EXPECT_EQ(ViewLevel, 5);
  EXPECT_FALSE(DesignModified);
  // The slider's range starts at -2, but levels start at 1. The handler raises the value to 1 and
  // writes it back, so the slider agrees with ViewLevel.
  GUISliders[SliderEvent].Value = -2;
  ShipyardSliderStepped();
  EXPECT_EQ(ViewLevel, 1);
  EXPECT_EQ(GUISliders[SliderEvent].Value, 1);
  // A slider not in the table does nothing.
  GUISliders[SliderEvent].ID = 999;
  GUISliders[SliderEvent].Value = 9;
  ShipyardSliderStepped();
  // 9 would be a valid level, so ViewLevel staying at 1 shows that the unknown ID was ignored.
  EXPECT_EQ(ViewLevel, 1);
}

// ---- The window's close ----------------------------------------------------------------------------

TEST_F(ShipyardPageTest, AWindowCloseLeavesLikeTheLeaveButton) {
  InitShipyard();
  ShipyardRunning = true;
  Platform.quitRequested = true;
  InputFrame(400, 400);
  // The input step takes the request over: it clears the platform's flag and keeps the wish to
  // quit in ShipyardQuitPending until the menu is back.
  EXPECT_FALSE(Platform.quitRequested);
  EXPECT_FALSE(ShipyardRunning);
  EXPECT_TRUE(ShipyardQuitPending);
}

TEST_F(ShipyardPageTest, AWindowCloseWithChangesAsksAndCancelDropsTheQuit) {
  InitShipyard();
  ShipyardRunning = true;
  TypeName("Unsaved");
  Platform.quitRequested = true;
  InputFrame(400, 400);
  EXPECT_EQ(ShownMessage(), kMsgAskLeave);
  EXPECT_TRUE(ShipyardRunning);
  ClickButton(25);
  EXPECT_TRUE(ShipyardRunning);
  // If the flag survived Cancel, a later ordinary leave would end the game instead of returning to
  // the menu.
  EXPECT_FALSE(ShipyardQuitPending);
}

TEST_F(ShipyardPageTest, AfterAWindowCloseTheMenuReturnsAndTheGameQuits) {
  GameRunning = true;
  // No display is started here, so drawing is replaced by nothing. The real input step still runs,
  // with the close requested in its first frame.
  ShipyardSteps.Render = [] {};
  ShipyardSteps.Input = [] {
    Platform.quitRequested = true;
    ShipyardInput();
  };
  MainLoopSteps.UpdateMusic = [](Single, Single) { return true; };
  // Returns only after the loop has ended, so the checks below see the state after the return to
  // the menu.
  RunCommand(kShipyardCommand);
  EXPECT_FALSE(ShipyardRunning);
  EXPECT_FALSE(GameRunning);
  EXPECT_EQ(Screen, 0);
  // The Shipyard's own Save button has the ID 107 too; that window 100 is gone, checked next,
  // rules it out.
  EXPECT_NE(FindButtonIndex(107), 0);  // the main menu's Shipyards button is back
  EXPECT_EQ(FindWindowIndex(100), 0);
  EXPECT_FALSE(ShipyardQuitPending);
}

TEST_F(ShipyardPageTest, TheLoopRunsTheFiveUpdatesAndEndsAfterTheFrameThatLeft) {
  // Static because the steps below are lambdas without captures. It is cleared since a static
  // outlives one run of the test.
  static std::vector<std::string> order;
  order.clear();
  MainLoopSteps.UpdateMusic = [](Single, Single) { order.push_back("music"); return true; };
  MainLoopSteps.UpdateTerrain = [] { order.push_back("terrain"); };
  MainLoopSteps.UpdateStation = [] { order.push_back("station"); };
  MainLoopSteps.UpdateEnemies = [] { order.push_back("enemies"); };
  MainLoopSteps.UpdateEffects = [] { order.push_back("effects"); };
  MainLoopSteps.UpdateWaves = [] { order.push_back("waves"); };
  static int frames = 0;
  frames = 0;
  ShipyardSteps.Input = [] {
    order.push_back("input");
    // 2 is the command the leave button carries. It comes in the middle of the second frame, and
    // the updates and the drawing after it must still run.
    if (++frames == 2) RunShipyardCommand(2);
  };
  ShipyardSteps.Render = [] { order.push_back("render"); };
  RunShipyard();
  const std::vector<std::string> frame = {"music", "input", "terrain", "station", "enemies", "effects", "waves", "render"};
  // Two whole frames of eight steps, 16 entries: leaving stops the loop at the end of a frame, not
  // inside it.
  std::vector<std::string> expected = frame;
  expected.insert(expected.end(), frame.begin(), frame.end());
  EXPECT_EQ(order, expected);
  EXPECT_EQ(frames, 2);
}
