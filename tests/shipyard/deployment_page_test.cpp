// The Deployment page: the AI mode combo by class, the value sliders by class against the class
// table, values outside a slider's range shown at its lower end with the design unchanged, the
// level viewer and the preview's view on every build, and the AI mode's combo row.
#include <algorithm>
#include <variant>

#include "engine/camera.h"
#include "tests/shipyard/pages_fixture.h"

namespace {
using DeploymentPageTest = ShipyardPagesTest;

const GUIComboBox& AIModeCombo() { return GUIComboBoxes[FindComboBoxIndex(200)]; }

struct ComboCase {
  Integer shipClass;
  bool blank;
  std::vector<Integer> allowed;
};

constexpr const char* kModeNames[6] = {"", "Bomber", "Fighter", "Lancer", "Assault", "Broadside"};
}  // namespace

TEST_F(DeploymentPageTest, TheAIModeComboByClass) {
  const ComboCase cases[] = {
      {1, true, {1, 2, 3}}, {2, true, {3, 4}},    {3, false, {4, 5}},
      {4, false, {4, 5}},   {5, false, {4, 5}}, {6, false, {4, 5}},
  };
  for (const ComboCase& c : cases) {
    SCOPED_TRACE(c.shipClass);
    StartWith(1, c.shipClass);
    ShowDeploymentPage();
    const GUIComboBox& combo = AIModeCombo();
    EXPECT_EQ(combo.X, 603);
    EXPECT_EQ(combo.Y, 142);
    EXPECT_EQ(combo.Width, 150);
    EXPECT_EQ(combo.DropDirection, 1);
    EXPECT_EQ(combo.MaxChars, 22);
    ASSERT_EQ(combo.Items.Upper(), 5);
    for (Integer mode = 1; mode <= 5; ++mode) {
      const GUIListItem& item = combo.Items[mode];
      const bool allowed = std::find(c.allowed.begin(), c.allowed.end(), mode) != c.allowed.end();
      EXPECT_EQ(item.Text, std::string(c.blank ? " " : "") + "AI: " + kModeNames[mode]) << mode;
      EXPECT_EQ(item.Colour, allowed ? 0xFFFFFF : 0x646464) << mode;
      EXPECT_EQ(item.Value, allowed ? 1 : 0) << mode;
      EXPECT_EQ(std::get<Double>(item.Data), allowed ? mode : 0) << mode;
      EXPECT_EQ(item.FontSize, 10);
      EXPECT_EQ(AIModeAllowed(c.shipClass, mode), allowed) << mode;
    }
    EXPECT_EQ(combo.SelectedItem, CurrentDesign.AIMode);
  }
  StartWith(1, 1);
  CurrentDesign.Class = 0;
  ShowDeploymentPage();
  EXPECT_EQ(AIModeCombo().Items.Upper(), 0) << "a class below 1 adds no items";
}

TEST_F(DeploymentPageTest, TheValueSlidersByClass) {
  struct Case {
    Integer shipClass;
    Single min, max, step, riseMin, riseMax;
  };
  const Case cases[] = {
      {1, 50, 150, 1, 0.18f, 0.22f},       {2, 100, 300, 1, 0.16f, 0.20f},    {3, 250, 750, 3, 0.135f, 0.165f},
      {4, 500, 1500, 6, 0.105f, 0.135f},   {5, 1250, 3750, 16, 0.075f, 0.105f}, {6, 2500, 7500, 33, 0.055f, 0.075f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shipClass);
    StartWith(2, c.shipClass);
    ShowDeploymentPage();
    const GUISlider& value = Slider(210);
    EXPECT_EQ(value.Min, c.min);
    EXPECT_EQ(value.Max, c.max);
    EXPECT_EQ(value.Step, c.step);
    EXPECT_EQ(value.X, 603);
    EXPECT_EQ(value.Y, 293);
    const GUISlider& rise = Slider(220);
    EXPECT_EQ(rise.Min, c.riseMin);
    EXPECT_EQ(rise.Max, c.riseMax);
    EXPECT_EQ(rise.Step, 0.0025f);
    EXPECT_EQ(rise.Y, 343);
    const GUISlider& wave = Slider(200);
    EXPECT_EQ(wave.Min, -2);
    EXPECT_EQ(wave.Max, 50);
    EXPECT_EQ(wave.Value, CurrentDesign.Wave);
    EXPECT_EQ(wave.Y, 203);
    for (Integer id : {200, 210, 220}) {
      EXPECT_EQ(Slider(id).Width, 150);
      EXPECT_EQ(Slider(id).Height, 50);
      EXPECT_EQ(Slider(id).KnobWidth, 5);
      EXPECT_EQ(Slider(id).State, 0);
    }
  }
}

TEST_F(DeploymentPageTest, AValueOutsideTheRangeShowsTheLowerEndAndTheDesignKeepsIt) {
  StartWith(1, 4);
  CurrentDesign.Value = 2000;
  ShowDeploymentPage();
  EXPECT_EQ(Slider(210).Value, 500);
  EXPECT_EQ(CurrentDesign.Value, 2000);
  EXPECT_FALSE(DesignModified);
  StartWith(1, 5);
  CurrentDesign.ValueLvl = 225;
  ShowDeploymentPage();
  EXPECT_FLOAT_EQ(Slider(220).Value, 0.09f);
  EXPECT_EQ(CurrentDesign.ValueLvl, 225);
}

TEST_F(DeploymentPageTest, TheLevelViewerAndThePreviewStartOverOnEveryBuild) {
  StartWith(1, 3);
  ShowDefensesPage();
  StepSlider(100, 7);
  ASSERT_EQ(ViewLevel, 7);
  SavedViews[5].Distance = 99;
  SavedViews[5].Angles = D3DVECTOR{1, 2, 3};
  ShowDeploymentPage();
  EXPECT_EQ(ViewLevel, 1);
  EXPECT_EQ(SubMode, 2);
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2200);
  const GUISlider& viewer = Slider(100);
  EXPECT_EQ(viewer.X, 247);
  EXPECT_EQ(viewer.Y, 403);
  EXPECT_EQ(viewer.Width, 250);
  EXPECT_EQ(viewer.Min, -2);
  EXPECT_EQ(viewer.Max, 50);
  EXPECT_EQ(viewer.Value, 1);
  EXPECT_EQ(SavedViews[5].Distance, 2.5f * DesignModelScale());
  EXPECT_EQ(SavedViews[5].Angles.x, 15);
  EXPECT_EQ(SavedViews[5].Angles.y, 330);
  EXPECT_EQ(SavedViews[5].Angles.z, 0);
  // Again after a move on this page.
  StepSlider(100, 9);
  ShowDeploymentPage();
  EXPECT_EQ(ViewLevel, 1);
  EXPECT_EQ(Slider(100).Value, 1);
  // The Defenses page's sliders are gone; the page's own controls are there.
  EXPECT_EQ(FindSliderIndex(310), 0);
  EXPECT_NE(FindComboBoxIndex(200), 0);
}

// ---- The AI mode's combo row ---------------------------------------------------------------------

TEST_F(DeploymentPageTest, ARefusedModePutsTheSelectionBackAndAnAllowedOneIsStored) {
  StartWith(1, 4);  // a Cruiser: Assault and Broadside
  CurrentDesign.AIMode = 5;
  ShowDeploymentPage();
  calls2D.clear();
  PickComboItem(200, 1);  // Bomber
  EXPECT_EQ(CurrentDesign.AIMode, 5);
  EXPECT_EQ(AIModeCombo().SelectedItem, 5);
  EXPECT_FALSE(DesignModified);
  EXPECT_FALSE(Texts(3).empty()) << "the page repaints";
  calls2D.clear();
  PickComboItem(200, 4);  // Assault
  EXPECT_EQ(CurrentDesign.AIMode, 4);
  EXPECT_EQ(AIModeCombo().SelectedItem, 4);
  EXPECT_TRUE(DesignModified);
  EXPECT_EQ(TextAt(Texts(3), 250, 110), "Role: Heavy Assault");
  // A refused pick keeps DesignModified as it was, also when it was set.
  PickComboItem(200, 2);
  EXPECT_TRUE(DesignModified);
  EXPECT_EQ(CurrentDesign.AIMode, 4);
}

TEST_F(DeploymentPageTest, APickThroughTheOpenListReachesTheRow) {
  StartWith(1, 1);
  CurrentDesign.AIMode = 2;
  ShowDeploymentPage();
  const GUIComboBox& combo = AIModeCombo();
  const GUIWindow& w = GUIWindows[combo.ParentIndex];
  const int x = w.X + combo.X + 20;
  InputFrame(x, w.Y + combo.Y + combo.Height / 2, true);  // the press opens the list downward
  ASSERT_NE(OpenComboIndex, 0);
  // The rows lie below the box, one box height each; the release picks the row under the pointer.
  const int row3 = w.Y + combo.Y + combo.Height * 3 + combo.Height / 2;
  InputFrame(x, row3, true);
  InputFrame(x, row3, false);
  EXPECT_EQ(CurrentDesign.AIMode, 3);
  EXPECT_TRUE(DesignModified);
}
