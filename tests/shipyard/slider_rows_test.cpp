// The slider rows of the Deployment, Defenses and Hangar pages: each row's floor, field,
// conversion (whole numbers half to even, rise positions decoded, the value rise as a ratio of
// the class's base value), DesignModified and refresh; then real drags through scripted input.
#include <functional>

#include "tests/shipyard/pages_fixture.h"

namespace {
using SliderRowsTest = ShipyardPagesTest;

// A Terran Cruiser (base value 1000) with two squadrons; the second selected on the Hangar page.
void ShowPageOf(Integer id) {
  // Ids below 300 belong to the Deployment page, 300 to 499 to Defenses, and the rest to the
  // Hangar.
  if (id < 300) ShowDeploymentPage();
  else if (id < 500) ShowDefensesPage();
  else {
    // The list must exist before item 2 can be chosen in it, so the page is shown once with true.
    // That call makes its own selection, which is then replaced, and the call with false shows the
    // page again for the new one.
    ShowHangarPage(true);
    GUILists[FindListIndex(500)].SelectedItem = 2;
    ShowHangarPage(false);
  }
}

struct RowCase {
  Integer id;
  Single moved;                  // the slider's value as reported
  double expected;               // the field afterwards
  std::function<double()> field;
  // NAN is unequal even to itself, so the test asks std::isnan instead of comparing.
  Single floor;                  // the knob's value afterwards when the row has a floor, else NAN
};

// The array counts from 1. The element is looked up at each call, so the lambdas in the table read
// the squadron of the current case, not one from an earlier fill.
const HangarSquadron& Second() { return CurrentDesign.Hangar[2]; }
}  // namespace

TEST_F(SliderRowsTest, EveryRowWritesItsFieldMarksTheDesignAndRefreshes) {
  // Pairs such as 2.5 to 2 and 3.5 to 4 tell half-to-even from plain rounding up. Row 220 stores
  // 0.12 x 1000 = 120. Row 500 counts wings, so its floor of 1 wing stores 1 x Flight 3 = 3 craft.
  const RowCase cases[] = {
      {200, -2, 1, [] { return CurrentDesign.Wave; }, 1},
      {200, 2.5f, 2, [] { return CurrentDesign.Wave; }, NAN},
      {200, 3.5f, 4, [] { return CurrentDesign.Wave; }, NAN},
      {210, 1234.5f, 1234.5, [] { return CurrentDesign.Value; }, NAN},
      {220, 0.12f, 120, [] { return CurrentDesign.ValueLvl; }, NAN},
      {310, 40.5f, 40, [] { return CurrentDesign.Hull; }, NAN},
      {315, -1, 1 / 3.0, [] { return CurrentDesign.HullLvl; }, NAN},
      {320, 3.5f, 4, [] { return CurrentDesign.Armour; }, NAN},
      {325, 0, 0.5, [] { return CurrentDesign.ArmrLvl; }, NAN},
      {330, 20.5f, 20, [] { return CurrentDesign.Shield; }, NAN},
      {335, 3, 3, [] { return CurrentDesign.ShldLvl; }, NAN},
      {340, 4.5f, 4, [] { return CurrentDesign.ShldStr; }, NAN},
      {345, -14, 0, [] { return CurrentDesign.ShldStrLvl; }, NAN},
      {500, 2.5f, 8, [] { return Second().Squadron; }, NAN},  // Flight 3 x 2.5 = 7.5
      {500, 0, 3, [] { return Second().Squadron; }, 1},
      {510, 2.5f, 2, [] { return Second().Flight; }, NAN},
      {510, 0, 1, [] { return Second().Flight; }, 1},
      {520, 7500, 7500, [] { return Second().UpdateTime; }, NAN},
      {520, 0, 1000, [] { return Second().UpdateTime; }, 1000},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " moved to " << c.moved);
    StartWith(1, 4);
    AddTestSquadron(1, 2, 10, 3000);
    AddTestSquadron(2, 3, 12, 5000);
    ShowPageOf(c.id);
    // A level other than 1 is planted here, so a page rebuild shows up as a reset to 1 and a mere
    // repaint leaves the 7.
    ViewLevel = 7;
    DesignModified = false;
    // Showing the page has already drawn texts; clearing them leaves only what the slider step
    // repaints.
    calls2D.clear();
    StepSlider(c.id, c.moved);
    EXPECT_NEAR(c.field(), c.expected, 1e-6);
    EXPECT_TRUE(DesignModified);
    EXPECT_FALSE(Texts(3).empty()) << "window 100 repainted";
    // The Hangar rows rebuild the page, which starts the level viewer over.
    EXPECT_EQ(ViewLevel, c.id >= 500 ? 1 : 7);
    if (!std::isnan(c.floor)) {
      EXPECT_EQ(Slider(c.id).Value, c.floor) << "the knob moved back";
      EXPECT_EQ(Slider(c.id).DisplayValue, c.floor);
    }
  }
}

TEST_F(SliderRowsTest, RisePositionsDecode) {
  StartWith(1, 1);
  ShowDefensesPage();
  struct Case {
    Single position;
    double rise;
  };
  // Positions above 0 are the rise itself. From 0 down to -13 the rise is 1 / (2 - position), so
  // -1 gives 1/3 and -13 gives 1/15. The bottom position, -14, means no rise at all.
  for (const Case& c : {Case{-14, 0}, Case{-1, 1 / 3.0}, Case{0, 0.5}, Case{3, 3}, Case{-13, 1 / 15.0}, Case{15, 15}}) {
    StepSlider(315, c.position);
    // The exact comparison needs the expected value narrowed to Single first, because 1/3 as a
    // double differs from 1/3 as a Single.
    EXPECT_EQ(CurrentDesign.HullLvl, static_cast<Single>(c.rise)) << c.position;
  }
}

TEST_F(SliderRowsTest, ACarriersRatioStoresItsValueRise) {
  StartWith(1, 5);
  ShowDeploymentPage();
  // The base value here is 2500, so 0.09 x 2500 = 225.
  StepSlider(220, 0.09f);
  EXPECT_FLOAT_EQ(CurrentDesign.ValueLvl, 225);
}

TEST_F(SliderRowsTest, WingStrengthKeepsTheWingsAndSetsTheCraft) {
  StartWith(1, 5);
  AddTestSquadron(1, 2, 10, 3000);
  AddTestSquadron(2, 3, 12, 5000);
  ShowPageOf(510);
  // 12 craft in flights of 3 make 4 wings. Changing the flight to 2 holds those 4 wings and stores
  // 4 x 2 = 8 craft.
  ASSERT_EQ(Slider(500).Value, 4);
  StepSlider(510, 2);
  EXPECT_EQ(Second().Flight, 2);
  EXPECT_EQ(Second().Squadron, 8);
  EXPECT_EQ(Slider(500).Value, 4);
  EXPECT_EQ(CurrentDesign.Hangar[1].Squadron, 10) << "the other squadron is untouched";
}

TEST_F(SliderRowsTest, WithNoSquadronSelectedTheHangarRowsWriteNothing) {
  StartWith(1, 5);
  ShowHangarPage(true);
  for (Integer id : {500, 510, 520}) {
    // Both values lie above their rows' floors, so the knobs can be expected to stay exactly where
    // they were put.
    StepSlider(id, id == 520 ? 2500.f : 3.f);
    EXPECT_EQ(CurrentDesign.Hangar.Upper(), 0);
    EXPECT_FALSE(DesignModified) << id;
  }
  // The sliders keep the next squadron's settings.
  EXPECT_EQ(Slider(500).Value, 3);
  EXPECT_EQ(Slider(510).Value, 3);
  EXPECT_EQ(Slider(520).Value, 2500);
}

TEST_F(SliderRowsTest, TheValueRiseOfAClassOutsideTheTableWritesNothing) {
  StartWith(1, 4);
  ShowDeploymentPage();
  // The class changes only after the page is built, so row 220 still exists and the step itself
  // has to cope with a class that has no base value.
  CurrentDesign.Class = 7;
  CurrentDesign.ValueLvl = 33;
  StepSlider(220, 0.12f);
  EXPECT_EQ(CurrentDesign.ValueLvl, 33);
}

// ---- Real drags ----------------------------------------------------------------------------------

TEST_F(SliderRowsTest, ADragEditsTheDesignEveryFrameAndTheReleaseOnceMore) {
  StartWith(1, 4);
  CurrentDesign.Wave = 20;
  ShowDeploymentPage();
  // The callback gets the position dragged to, before the floor: at -2 the field must hold 1.
  DragSliderThrough(200, {10, 30, -2, 12}, [](Single v) {
    EXPECT_EQ(CurrentDesign.Wave, v < 1 ? 1 : v) << "live while dragged";
    EXPECT_TRUE(DesignModified);
    // Cleared here, the release must write again.
    CurrentDesign.Wave = 99;
    DesignModified = false;
  });
  EXPECT_EQ(DragSliderIndex, 0);
  EXPECT_EQ(CurrentDesign.Wave, 12);
  EXPECT_TRUE(DesignModified);
  EXPECT_EQ(Slider(200).Value, 12);
}

TEST_F(SliderRowsTest, ADragOnTheHangarSurvivesThePagesRebuildEachFrame) {
  StartWith(1, 5);
  AddTestSquadron(2, 3, 12, 5000);
  ShowHangarPage(true);
  ASSERT_EQ(GUILists[FindListIndex(500)].SelectedItem, 1);
  // A static local needs no capture, so the lambda below can read it.
  static Integer dragged = 0;
  dragged = FindSliderIndex(500);
  DragSliderThrough(500, {6, 9, 15, 2}, [](Single wings) {
    // The drag is held by slider index. If a rebuild put the row in another slot, the next frame
    // would move a different slider.
    EXPECT_EQ(DragSliderIndex, dragged) << "still dragged after the rebuild";
    EXPECT_EQ(FindSliderIndex(500), dragged) << "rebuilt in place";
    EXPECT_EQ(CurrentDesign.Hangar[1].Squadron, 3 * wings);
  });
  EXPECT_EQ(DragSliderIndex, 0);
  EXPECT_EQ(CurrentDesign.Hangar[1].Squadron, 6);
  EXPECT_EQ(Slider(500).Value, 2);
}
