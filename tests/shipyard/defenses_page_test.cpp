// The Defenses page: the hull and shield ranges by class, the rise positions its sliders show,
// values outside a range shown at its lower end with the design unchanged, and the level viewer.
#include "tests/shipyard/pages_fixture.h"

namespace {
using DefensesPageTest = ShipyardPagesTest;
}  // namespace

TEST_F(DefensesPageTest, HullAndShieldRangesByClass) {
  struct Case {
    Integer shipClass;
    Single hullMin, hullMax, shieldMin, shieldMax;
  };
  // Both ends rise with the class and neighbouring ranges overlap: a hull of 20 fits class 2 (6 to
  // 56) as well as class 3 (16 to 146).
  const Case cases[] = {{1, 1, 11, 1, 11},     {2, 6, 56, 2, 22},       {3, 16, 146, 8, 78},
                        {4, 25, 225, 12, 112}, {5, 37, 337, 25, 225}, {6, 62, 562, 37, 337}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shipClass);
    StartWith(1, c.shipClass);
    ShowDefensesPage();
    EXPECT_EQ(Slider(310).Min, c.hullMin);
    EXPECT_EQ(Slider(310).Max, c.hullMax);
    EXPECT_EQ(Slider(330).Min, c.shieldMin);
    EXPECT_EQ(Slider(330).Max, c.shieldMax);
    for (Integer id : {310, 330}) EXPECT_EQ(Slider(id).Step, 1) << id;
    for (Integer id : {320, 340}) {
      EXPECT_EQ(Slider(id).Min, 0);
      EXPECT_EQ(Slider(id).Max, 15);
    }
    // These four hold a position, not the rise itself, so their range is the same for every class.
    for (Integer id : {315, 325, 335, 345}) {
      EXPECT_EQ(Slider(id).Min, -14);
      EXPECT_EQ(Slider(id).Max, 15);
      EXPECT_EQ(Slider(id).Step, 1);
    }
  }
}

TEST_F(DefensesPageTest, TheSlidersStandWhereThePageSays) {
  StartWith(1, 1);
  ShowDefensesPage();
  struct Case {
    Integer id, x, y, width;
  };
  // Each rise slider lies 25 below its value slider, and the pairs are 90 apart: 310 at 88 with
  // 315 at 113, then 320 at 178.
  for (const Case& c : {Case{100, 247, 113, 250}, Case{310, 603, 88, 150}, Case{315, 603, 113, 150},
                        Case{320, 603, 178, 150}, Case{325, 603, 203, 150}, Case{330, 603, 268, 150},
                        Case{335, 603, 293, 150}, Case{340, 603, 358, 150}, Case{345, 603, 383, 150}}) {
    EXPECT_EQ(Slider(c.id).X, c.x) << c.id;
    EXPECT_EQ(Slider(c.id).Y, c.y) << c.id;
    EXPECT_EQ(Slider(c.id).Width, c.width) << c.id;
    EXPECT_EQ(Slider(c.id).Height, 50) << c.id;
  }
  EXPECT_EQ(Slider(100).Value, 1);
  EXPECT_EQ(SubMode, 3);
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2300);
}

TEST_F(DefensesPageTest, RisesShowAtTheirPositions) {
  struct Case {
    Single rise;
    Integer slider;
    Single shown;
  };
  // From 1 to 15 a whole rise is its own position. Below 1 the expected position is 2 - 1/rise,
  // rounded: 0.25 gives 2 - 4 = -2, and 0.75 gives 0.67, shown as 1. A rise of 0 takes the lowest
  // position, and 20 is past the top, so it shows at -14 too.
  const Case cases[] = {
      {0.25f, 315, -2}, {0, 345, -14}, {0.75f, 325, 1}, {1 / 16.f, 325, -14}, {20, 335, -14},
      {1 / 3.f, 315, -1}, {0.5f, 335, 0}, {0.125f, 345, -6}, {3, 315, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rise);
    StartWith(1, 1);
    // All four rises get the same value, so a case need only name the slider it reads.
    CurrentDesign.HullLvl = CurrentDesign.ArmrLvl = CurrentDesign.ShldLvl = CurrentDesign.ShldStrLvl = c.rise;
    ShowDefensesPage();
    EXPECT_EQ(Slider(c.slider).Value, c.shown);
    EXPECT_FALSE(DesignModified);
  }
}

TEST_F(DefensesPageTest, AMoveStoresTheRiseOfTheNewPosition) {
  StartWith(1, 1);
  CurrentDesign.HullLvl = 0.25f;
  CurrentDesign.ArmrLvl = 1 / 16.f;
  ShowDefensesPage();
  StepSlider(315, -1);  // one step right of -2
  EXPECT_FLOAT_EQ(CurrentDesign.HullLvl, 1 / 3.f);
  EXPECT_EQ(Slider(315).Value, -1) << "the rise shows again where it came from";
  StepSlider(325, -14);  // shown at -14 already: the move stores that position's rise
  EXPECT_EQ(CurrentDesign.ArmrLvl, 0);
  StepSlider(325, 1);
  EXPECT_EQ(CurrentDesign.ArmrLvl, 1);
  // Every position decodes and shows again at itself.
  for (int p = -14; p <= 15; ++p) {
    // Building the page again takes the slider's value from the stored rise, so the loop checks
    // the conversion in both directions.
    StepSlider(335, Single(p));
    ShowDefensesPage();
    EXPECT_EQ(Slider(335).Value, p);
  }
}

TEST_F(DefensesPageTest, AHullOutsideTheRangeShowsTheLowerEndAndTheDesignKeepsIt) {
  StartWith(1, 3);
  // For class 3 the hull runs from 16 to 146 and the shield from 8 to 78. 10 is too low and 500
  // too high, yet both show the minimum: a value that is too high is not clamped to the maximum.
  CurrentDesign.Hull = 10;
  CurrentDesign.Shield = 500;
  ShowDefensesPage();
  EXPECT_EQ(Slider(310).Value, 16);
  EXPECT_EQ(Slider(330).Value, 8);
  EXPECT_EQ(CurrentDesign.Hull, 10);
  EXPECT_EQ(CurrentDesign.Shield, 500);
  EXPECT_FALSE(DesignModified);
}
