// The popups' common routines on fixture controls: ClosePopups removes what each popup lays and
// nothing of the bar, and SetTargetingToggles shows a set of preferences on the toggles. The
// controls themselves are laid by the commands that open the popups.
#include "hud_test_support.h"

#include "tests/gui/gui_test_support_elements.h"

namespace {

void PopupButton(Integer id) {
  CreateButton(id, id, kCentrePanelWindow, 10, 10, 32, 32, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone, 24,
               24, 3, 0, 0, "", "", true);
}

// Every control any popup may lay, all at once, so the test sees what each close leaves.
void LayEveryPopupControl() {
  for (Integer id = 621; id <= 629; ++id) PopupButton(id);
  for (Integer id = 631; id <= 635; ++id) PopupButton(id);
  for (Integer id = 640; id <= 651; ++id) PopupButton(id);
  static Single threshold = 10;
  MakeSlider(600, kCentrePanelWindow, 0, 50, threshold, 1, 0, 690);
  CreateCheckBox(600, 600, kCentrePanelWindow, 180, 120, 20, 20, StyleNone, StyleNone, StyleNone, StyleNone,
                 StyleNone, StyleNone, 0, 0, "", true, true);
}

std::vector<Integer> PopupButtonsLeft() {
  std::vector<Integer> ids;
  for (Integer id = 617; id <= 660; ++id)
    if (FindButtonIndex(id) != 0) ids.push_back(id);
  return ids;
}

std::vector<Integer> Range(Integer first, Integer last) {
  std::vector<Integer> ids;
  for (Integer id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

std::vector<Integer> Without(std::vector<Integer> all, const std::vector<Integer>& gone) {
  std::erase_if(all, [&](Integer id) { return std::find(gone.begin(), gone.end(), id) != gone.end(); });
  return all;
}

}  // namespace

TEST_F(HudTest, ClosingEachPopupRemovesItsControlsAndNothingOfTheBar) {
  std::vector<Integer> all = Range(621, 629);
  for (Integer id : Range(631, 635)) all.push_back(id);
  for (Integer id : Range(640, 651)) all.push_back(id);
  struct Case {
    Integer subMode;
    std::vector<Integer> removed;
    bool settingsRemoved;
  };
  const Case cases[] = {
      {0, {}, false},
      {1, Range(640, 651), false},
      {2, Range(640, 650), false},
      {3, Range(631, 635), false},
      {4, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subMode);
    StartMission();
    const std::vector<Cell> bar = Grid();
    LayEveryPopupControl();
    SubMode = c.subMode;
    const Long builds = CommandBarBuilds;
    ClosePopups(false);
    EXPECT_EQ(SubMode, 0);
    EXPECT_EQ(CommandBarBuilds, builds) << "no rebuild";
    std::vector<Integer> removed = Range(621, 629);
    removed.insert(removed.end(), c.removed.begin(), c.removed.end());
    EXPECT_EQ(PopupButtonsLeft(), Without(all, removed));
    EXPECT_EQ(FindSliderIndex(600) == 0, c.settingsRemoved);
    EXPECT_EQ(FindCheckBoxIndex(600) == 0, c.settingsRemoved);
    EXPECT_EQ(Grid(), bar) << "601 .. 616 untouched";
  }
}

TEST_F(HudTest, ClosingWithARebuildTurnsThePopupsBarToggleOffAndBringsTheStripBack) {
  StartMission();
  Build(2, {720, 721});
  SelectSlots({2});
  ASSERT_NE(FindButtonIndex(621), 0) << "the turret's strip";
  // The targeting popup opens as its command does: SubMode first, then the rebuild, then its
  // controls (which take the strip's IDs in the ordnance popup).
  ClosePopups(false);
  SubMode = 1;
  BuildCommandBar();
  ASSERT_EQ(BarButton(640)->State, 2);
  for (Integer id = 641; id <= 651; ++id) PopupButton(id);
  const Long builds = CommandBarBuilds;
  ClosePopups(true);
  EXPECT_EQ(CommandBarBuilds, builds + 1);
  EXPECT_EQ(BarButton(640)->State, 0);
  EXPECT_NE(FindButtonIndex(621), 0) << "the strip returns";
  EXPECT_EQ(FindButtonIndex(641), 0);
  EXPECT_EQ(FindButtonIndex(651), 0);
}

TEST_F(HudTest, TargetingTogglesShowThePreferences) {
  InitGUI();
  for (Integer id = 641; id <= 651; ++id) PopupButton(id);
  TargetingPrefs p;
  p.TargetClass = {kFalse, kTrue, kFalse, kTrue, kFalse, kFalse, kTrue};
  p.PreferShielded = kTrue;
  p.PreferHeaviest = kFalse;
  p.PreferMassed = kTrue;
  p.PointDefence = kTrue;
  p.AutoTarget = kTrue;
  auto state = [](Integer id) { return GUIButtons[FindButtonIndex(id)].State; };
  SetTargetingToggles(p, true);
  const Integer expected[] = {2, 0, 2, 0, 0, 2, 2, 0, 2, 2, 2};  // 641 .. 651
  for (Integer id = 641; id <= 651; ++id) EXPECT_EQ(state(id), expected[id - 641]) << id;

  // Without point defence 650 is disabled whatever the field holds; the others still follow.
  p.PreferHeaviest = kTrue;
  p.TargetClass[1] = kFalse;
  SetTargetingToggles(p, false);
  EXPECT_EQ(state(650), -1);
  EXPECT_EQ(state(648), 2);
  EXPECT_EQ(state(641), 0);
  p.PointDefence = kFalse;
  SetTargetingToggles(p, true);
  EXPECT_EQ(state(650), 0);

  // The ordnance popup has no 651: it is skipped and nothing else is touched.
  RemoveButton(651);
  const Long count = GUIButtons.Upper();
  p.AutoTarget = kTrue;
  p.PreferShielded = kFalse;
  SetTargetingToggles(p, true);
  EXPECT_EQ(GUIButtons.Upper(), count);
  EXPECT_EQ(FindButtonIndex(651), 0);
  EXPECT_EQ(state(647), 0);
}
