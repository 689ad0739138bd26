// The Hangar page: the squadron list, the add and remove buttons, the type buttons and the three
// sliders with and without a selected squadron, and the commands and list row that edit the hangar.
#include "engine/camera.h"
#include "tests/shipyard/pages_fixture.h"

namespace {
using HangarPageTest = ShipyardPagesTest;

// Looks the list up again at each call, so a test that calls it after a click reads the list as it
// then stands. The list and the first slider both have the id 500, but they are found through
// separate lookups.
const GUIList& SquadronList() { return GUILists[FindListIndex(500)]; }

// Wings is the number of wings, strength the craft in each wing, and interval the launch time in
// milliseconds.
void ExpectSliders(Single wings, Single strength, Single interval) {
  EXPECT_EQ(Slider(500).Value, wings);
  EXPECT_EQ(Slider(510).Value, strength);
  EXPECT_EQ(Slider(520).Value, interval);
}
}  // namespace

// Class 5 matters here: StartWith shuts button 105 for classes below 3, and the page is opened by
// clicking it. In the button states, -1 is closed, 0 is open and 2 is the chosen type.
TEST_F(HangarPageTest, AnEmptyHangarOffersTenFightersInWingsOfOneEveryFiveSeconds) {
  StartWith(1, 5);
  ClickButton(105);
  ASSERT_EQ(SubMode, 5);
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2500);
  const GUIList& list = SquadronList();
  // The empty hangar still has one row, which is a notice and not a squadron. That is why the list
  // must not be selectable: a selected row 1 would point at a squadron that does not exist.
  ASSERT_EQ(list.Items.Upper(), 1);
  EXPECT_EQ(list.Items[1].Text, "Hangar Empty");
  EXPECT_EQ(list.Items[1].FontSize, 8);
  EXPECT_FALSE(IsTrue(list.Selectable));
  EXPECT_EQ(list.SelectedItem, 0);
  EXPECT_EQ(list.VisibleRows, 5);
  EXPECT_EQ(list.X, 600);
  EXPECT_EQ(list.Y, 70);
  EXPECT_EQ(ButtonState(501), 0);
  EXPECT_EQ(ButtonState(502), -1);
  EXPECT_EQ(ButtonState(511), 2);
  EXPECT_EQ(ButtonState(512), 0);
  ExpectSliders(10, 1, 5000);
  // A click on the list's row selects nothing.
  const GUIWindow& w = GUIWindows[list.ParentIndex];
  // List positions are relative to the window, so the window's corner is added to get screen
  // coordinates.
  ClickAt(w.X + list.X + 40, w.Y + list.Y + 8);
  EXPECT_EQ(SquadronList().SelectedItem, 0);
}

// With nothing selected the controls hold the settings for the next squadron. Changing one must
// neither reset the others nor mark the design as modified, since no squadron has changed yet.
TEST_F(HangarPageTest, WithoutASelectionThePlayersChoiceStays) {
  StartWith(1, 5);
  ShowHangarPage(true);
  StepSlider(510, 3);
  ExpectSliders(10, 3, 5000);
  ClickButton(512);
  EXPECT_EQ(ButtonState(512), 2);
  EXPECT_EQ(ButtonState(511), 0);
  StepSlider(520, 8000);
  ExpectSliders(10, 3, 8000);
  EXPECT_EQ(ButtonState(512), 2) << "the gunship type stays after a slider move";
  EXPECT_FALSE(DesignModified);
  // Add takes the controls' settings.
  ClickButton(501);
  ASSERT_EQ(CurrentDesign.Hangar.Upper(), 1);
  const HangarSquadron& q = CurrentDesign.Hangar[1];
  EXPECT_EQ(q.Type, 2);
  EXPECT_EQ(q.Flight, 3);
  // The craft count is stored, not the wings: 10 wings of 3 make 30.
  EXPECT_EQ(q.Squadron, 30);
  EXPECT_EQ(q.UpdateTime, 8000);
  EXPECT_TRUE(DesignModified);
  EXPECT_EQ(SquadronList().SelectedItem, 1);
  EXPECT_TRUE(IsTrue(SquadronList().Selectable));
  EXPECT_EQ(SquadronList().Items[1].Text, "Squadron 01");
  EXPECT_EQ(ButtonState(502), 0);
}

// The squadrons go straight into the design, so the page has to be shown after them to list them.
// It opens with the first one selected.
TEST_F(HangarPageTest, FiveSquadronsFillTheListAndCloseAdd) {
  StartWith(1, 6);
  for (int i = 1; i <= 5; ++i) AddTestSquadron(1, 2, 10, 5000);
  ShowHangarPage(true);
  EXPECT_EQ(ButtonState(501), -1);
  EXPECT_EQ(ButtonState(502), 0);
  const GUIList& list = SquadronList();
  ASSERT_EQ(list.Items.Upper(), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(list.Items[i].Text, "Squadron 0" + std::to_string(i));
  EXPECT_EQ(list.SelectedItem, 1);
}

// The test removes the last row and then the first, the two ends where the selection could go
// wrong. Taking row 3 of 3 moves the selection back to 2, while taking row 1 leaves it at 1, now
// on the squadron that moved up.
TEST_F(HangarPageTest, RemovingKeepsTheOrderAndTheSelectionInRange) {
  StartWith(1, 5);
  AddTestSquadron(1, 1, 5, 1000);
  AddTestSquadron(2, 2, 6, 2000);
  AddTestSquadron(1, 3, 9, 3000);
  ShowHangarPage(true);
  PickListRow(500, 3);
  ClickButton(502);
  ASSERT_EQ(CurrentDesign.Hangar.Upper(), 2);
  EXPECT_EQ(SquadronList().SelectedItem, 2);
  EXPECT_EQ(SquadronList().Items.Upper(), 2);
  EXPECT_TRUE(DesignModified);
  // Brings the hangar back to three, with intervals 1000, 2000 and 3000, for the removal at the
  // front.
  AddTestSquadron(1, 3, 9, 3000);
  ShowHangarPage(true);
  PickListRow(500, 1);
  ClickButton(502);
  ASSERT_EQ(CurrentDesign.Hangar.Upper(), 2);
  EXPECT_EQ(SquadronList().SelectedItem, 1);
  EXPECT_EQ(CurrentDesign.Hangar[1].UpdateTime, 2000) << "the former second";
  EXPECT_EQ(CurrentDesign.Hangar[2].UpdateTime, 3000);
  // The sliders follow the squadron that moved up: 6 craft in wings of 2 are 3 wings.
  ExpectSliders(3, 2, 2000);
  // Down to none: the list says so and Remove closes.
  ClickButton(502);
  ClickButton(502);
  EXPECT_EQ(CurrentDesign.Hangar.Upper(), 0);
  EXPECT_EQ(SquadronList().Items[1].Text, "Hangar Empty");
  EXPECT_EQ(ButtonState(502), -1);
}

TEST_F(HangarPageTest, RemoveWithNoSquadronSelectedDoesNothing) {
  StartWith(1, 5);
  AddTestSquadron(1, 1, 5, 1000);
  ShowHangarPage(true);
  // Opening the page selects a squadron when there is one, so the empty selection has to be
  // forced.
  GUILists[FindListIndex(500)].SelectedItem = 0;
  DesignModified = false;
  // The command is run directly, so its own check of the selection is tested whatever state the
  // button is in.
  RunShipyardCommand(502);
  EXPECT_EQ(CurrentDesign.Hangar.Upper(), 1);
  EXPECT_FALSE(DesignModified);
}

// The design stores craft and wing strength, so the wings shown are a whole-number division: 10
// craft in wings of 4 show 2, and the 2 left over are not seen. StartWith in each round empties
// the hangar, so the case's squadron is the one selected.
TEST_F(HangarPageTest, TotalWingsAreTheCraftOverTheWingStrengthTruncated) {
  struct Case {
    Integer flight, craft;
    Single wings;
  };
  // A wing strength of 0 (only a file holds one) shows no wings rather than failing.
  for (const Case& c : {Case{4, 12, 3}, Case{4, 10, 2}, Case{1, 15, 15}, Case{0, 12, 0}}) {
    StartWith(1, 5);
    AddTestSquadron(2, c.flight, c.craft, 4000);
    ShowHangarPage(true);
    EXPECT_EQ(Slider(500).Value, c.wings) << c.craft << " in wings of " << c.flight;
    EXPECT_EQ(Slider(510).Value, c.flight);
  }
}

// Here a squadron is selected, so the same controls write to it at once. Two squadrons with
// different values show that only the selected one changes.
TEST_F(HangarPageTest, TheTypeButtonsAndSlidersEditTheSelectedSquadron) {
  StartWith(1, 5);
  AddTestSquadron(1, 2, 10, 3000);
  AddTestSquadron(1, 1, 4, 6000);
  ShowHangarPage(true);
  PickListRow(500, 2);
  ExpectSliders(4, 1, 6000);
  EXPECT_EQ(ButtonState(511), 2);
  ClickButton(512);
  EXPECT_EQ(CurrentDesign.Hangar[2].Type, 2);
  EXPECT_EQ(CurrentDesign.Hangar[1].Type, 1);
  EXPECT_EQ(ButtonState(512), 2);
  EXPECT_TRUE(DesignModified);
  StepSlider(520, 9000);
  EXPECT_EQ(CurrentDesign.Hangar[2].UpdateTime, 9000);
  PickListRow(500, 1);
  // 10 craft in wings of 2 are 5 wings. The type button goes back to fighters, as the edit to
  // gunships touched only the second squadron.
  ExpectSliders(5, 2, 3000);
  EXPECT_EQ(ButtonState(511), 2);
  // A type neither fighters nor gunships turns neither button on.
  CurrentDesign.Hangar[1].Type = 0;
  ShowHangarPage(false);
  EXPECT_EQ(ButtonState(511), 0);
  EXPECT_EQ(ButtonState(512), 0);
}

TEST_F(HangarPageTest, ThePageLooksAsDesigned) {
  StartWith(1, 5);
  ShowHangarPage(true);
  struct Case {
    Integer id, x, y, behaviour, group;
    const char* tooltip;
    Single u0, v0;
  };
  // The two type buttons share group 2 and behaviour 1, unlike Add and Remove, because choosing
  // one type has to release the other.
  for (const Case& c : {Case{501, 687, 185, 0, 0, "Add Squadron", 0.875f, 0.25f},
                        Case{502, 722, 185, 0, 0, "Remove Squadron", 0.75f, 0.25f},
                        Case{511, 603, 185, 1, 2, "Fighter squadron", 0, 0.5f},
                        Case{512, 638, 185, 1, 2, "Gunship squadron", 0.125f, 0.5f}}) {
    const GUIButton& b = GUIButtons[FindButtonIndex(c.id)];
    EXPECT_EQ(b.X, c.x) << c.id;
    EXPECT_EQ(b.Y, c.y) << c.id;
    EXPECT_EQ(b.Width, 32);
    EXPECT_EQ(b.Behaviour, c.behaviour) << c.id;
    EXPECT_EQ(b.Group, c.group) << c.id;
    EXPECT_EQ(b.Tooltip, c.tooltip);
    EXPECT_EQ(b.Icon.GeometryIndex, GeomGUIBasic);
    EXPECT_EQ(b.Icon.U0, c.u0) << c.id;
    EXPECT_EQ(b.Icon.V0, c.v0) << c.id;
    // Each icon is an eighth of the texture wide. Eighths are exact in a Single, so the sum can be
    // compared for equality.
    EXPECT_EQ(b.Icon.U1, c.u0 + 0.125f) << c.id;
    EXPECT_EQ(b.IconW, 26);
    EXPECT_EQ(b.SpriteNormal.GeometryIndex, GeomGUIMenu);
    EXPECT_EQ(b.SpriteNormal.R, 0.3f);
  }
  struct SliderCase {
    Integer id, y;
    Single max, step;
  };
  for (const SliderCase& c : {SliderCase{500, 238, 15, 1}, SliderCase{510, 263, 4, 1}, SliderCase{520, 355, 10000, 500}}) {
    EXPECT_EQ(Slider(c.id).Y, c.y);
    EXPECT_EQ(Slider(c.id).Min, 0);
    EXPECT_EQ(Slider(c.id).Max, c.max);
    EXPECT_EQ(Slider(c.id).Step, c.step);
  }
}

// The slider and the saved angles are moved away from their starting values first, so the 1, 15
// and 330 found after the click can only come from opening the page.
TEST_F(HangarPageTest, ThePageStartsTheLevelViewerAndThePreviewOver) {
  StartWith(1, 5);
  ShowDefensesPage();
  StepSlider(100, 12);
  SavedViews[5].Angles = D3DVECTOR{1, 2, 3};
  ClickButton(105);
  EXPECT_EQ(ViewLevel, 1);
  EXPECT_EQ(SavedViews[5].Angles.x, 15);
  EXPECT_EQ(SavedViews[5].Angles.y, 330);
  // An index of 0 means that no control has this id.
  EXPECT_EQ(FindSliderIndex(310), 0) << "the Defenses page's controls are gone";
}
