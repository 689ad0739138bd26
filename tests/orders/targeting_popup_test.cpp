// The targeting popup on the built game folder's technology: its eleven switches, what they show
// for one or several modules and for the focus, point defence, the pick it ends, and the switch
// commands on the modules or, in the ordnance popup, on the chosen ordnance type.
#include "orders_test_support.h"

namespace {

// The States of 641 .. 651.
std::vector<Integer> SwitchStates() {
  // Element 0 stands for button 641 and element 10 for 651. A missing button gives -99, a value no
  // expected list here contains, so it cannot pass for a switch that is off.
  std::vector<Integer> states;
  for (Integer id = 641; id <= 651; ++id) {
    const Integer i = FindButtonIndex(id);
    states.push_back(i == 0 ? Integer{-99} : GUIButtons[i].State);
  }
  return states;
}

// Point defence, button 650, is the tenth element and is passed in because it can be disabled (-1)
// where the others are merely off (0).
std::vector<Integer> AllOff(Integer pointDefence) { return {0, 0, 0, 0, 0, 0, 0, 0, 0, pointDefence, 0}; }

}  // namespace

TEST_F(OrdersTest, TTwiceOpensTheSwitchesThenClosesThem) {
  StartMission();
  Build(2, {720});
  SelectSlots({2});
  // Clearing the preferences first makes the expected list exact: class 3 turns on element 2,
  // button 643, and auto-targeting turns on element 10, button 651.
  Slot(2).Prefs = TargetingPrefs{};
  Slot(2).Prefs.AutoTarget = kTrue;
  Slot(2).Prefs.TargetClass[3] = kTrue;
  Long builds = CommandBarBuilds;
  PressBar(640);
  EXPECT_EQ(SubMode, 1);
  EXPECT_EQ(CommandBarBuilds, builds + 1);
  EXPECT_EQ(BarButton(640)->State, 2);
  // Whether this turret has point defence depends on the loaded technology, so the expected State
  // is taken from the turret and not fixed.
  const Integer pd = Station.Turrets[Slot(2).FamilyIndex].PointDefence ? Integer{0} : Integer{-1};
  std::vector<Integer> shown = AllOff(pd);
  shown[2] = 2;
  shown[10] = 2;
  EXPECT_EQ(SwitchStates(), shown);
  // Their places, looks and words.
  const GUIButton& autoTarget = GUIButtons[FindButtonIndex(651)];
  EXPECT_EQ((std::vector<Integer>{autoTarget.X, autoTarget.Y, autoTarget.Width, autoTarget.IconW, autoTarget.Behaviour,
                                  autoTarget.Hotkey}),
            (std::vector<Integer>{179, 42, 42, 32, 3, 0}));
  EXPECT_EQ(autoTarget.Tooltip, "Enable auto-targeting");
  EXPECT_EQ(autoTarget.ParentIndex, FindWindowIndex(kCentrePanelWindow));
  const GUIButton& carriers = GUIButtons[FindButtonIndex(645)];
  EXPECT_EQ((std::vector<Integer>{carriers.X, carriers.Y}), (std::vector<Integer>{359, 87}));
  EXPECT_EQ(carriers.Tooltip, "Target carriers");
  ExpectSpriteEq(carriers.Icon, MakeSprite(GeomGUIBasic, 1, 0.5f, 0.5f, 0.625f, 0.625f, 1, 1, 1, 1));
  ExpectSpriteEq(carriers.SpriteNormal, MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1.0f, 1, 0.3f, 0.5f, 0.8f));
  ExpectSpriteEq(carriers.SpriteDisabled, MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f));
  builds = CommandBarBuilds;
  PressBar(640);
  EXPECT_EQ(SubMode, 0);
  EXPECT_EQ(CommandBarBuilds, builds + 1);
  for (Integer id = 641; id <= 651; ++id) EXPECT_FALSE(Exists(id)) << id;
}

// A mixed selection shows the switch as on. A press flips the button first, and the command then
// gives the button's new state to both modules: on becomes off for both, then on for both.
// Flipping each module separately would keep them different.
TEST_F(OrdersTest, ASwitchOnForOneOfTwoShowsOnAndThenSetsBoth) {
  StartMission();
  TwoTurrets();
  Slot(2).Prefs.PreferShielded = kTrue;
  Slot(3).Prefs.PreferShielded = kFalse;
  SelectSlots({2, 3});
  PressBar(640);
  EXPECT_EQ(StateOf(647), 2);
  Press(647);
  EXPECT_FALSE(IsTrue(Slot(2).Prefs.PreferShielded));
  EXPECT_FALSE(IsTrue(Slot(3).Prefs.PreferShielded));
  Press(647);
  EXPECT_TRUE(IsTrue(Slot(2).Prefs.PreferShielded));
  EXPECT_TRUE(IsTrue(Slot(3).Prefs.PreferShielded));
}

TEST_F(OrdersTest, WithTheFocusOnTheSecondTurretOnlyItsSwitchesAreShownAndChanged) {
  StartMission();
  TwoTurrets();
  Slot(2).Prefs = TargetingPrefs{};
  Slot(3).Prefs = TargetingPrefs{};
  Slot(2).Prefs.TargetClass[1] = kTrue;
  Slot(3).Prefs.PreferMassed = kTrue;
  // The focus is a position in the selection, not a hardpoint number: 2 means the second entry,
  // slot 3.
  SelectSlots({2, 3}, 2);
  PressBar(640);
  EXPECT_EQ(StateOf(641), 0);
  EXPECT_EQ(StateOf(649), 2);
  Press(642);
  EXPECT_TRUE(IsTrue(Slot(3).Prefs.TargetClass[2]));
  EXPECT_FALSE(IsTrue(Slot(2).Prefs.TargetClass[2]));
}

TEST_F(OrdersTest, PointDefenceIsOfferedOnlyByModulesThatHaveIt) {
  StartMission();
  Build(2, {730});
  Build(5, {780, 785});
  ASSERT_EQ(Slot(2).Kind, ModuleBeam);
  ASSERT_EQ(Slot(5).Kind, ModuleGravityWell);
  Station.Beams[Slot(2).FamilyIndex].PointDefence = kFalse;
  // Both preferences are on, so a State of -1 can only come from the module not offering point
  // defence. Once the beam gets it, the same preference shows as 2.
  Slot(2).Prefs.PointDefence = kTrue;
  Slot(5).Prefs.PointDefence = kTrue;
  for (Integer hp : {2, 5}) {
    SCOPED_TRACE(hp);
    SelectSlots({hp});
    Run(640);
    EXPECT_EQ(StateOf(650), -1);
    Run(640);
  }
  Station.Beams[Slot(2).FamilyIndex].PointDefence = kTrue;
  SelectSlots({2});
  Run(640);
  EXPECT_EQ(StateOf(650), 2);
  // The gravity well's other ten switches work.
  SelectSlots({5});
  // The popup is still open from the beam, so the first command closes it and the second opens it
  // for the gravity well.
  Run(640);
  Run(640);
  ASSERT_EQ(SubMode, 1);
  const bool before = IsTrue(Slot(5).Prefs.TargetClass[6]);
  Press(646);
  EXPECT_NE(IsTrue(Slot(5).Prefs.TargetClass[6]), before);
}

// The switch buttons are the same in both popups; the open one decides what they edit. With type 3
// chosen, button 644 changes class 4 of that type alone, even though two turrets are selected.
TEST_F(OrdersTest, InTheOrdnancePopupAClassSwitchSetsTheChosenTypeOnly) {
  StartMission();
  TwoTurrets();
  SelectSlots({2, 3});
  const TargetingPrefs two = Slot(2).Prefs, three = Slot(3).Prefs;
  Run(620);
  Press(623);  // the third type
  ASSERT_EQ(SubSelection, 3);
  const bool before = IsTrue(Station.OrdnanceStates[3].Prefs.TargetClass[4]);
  Press(644);
  EXPECT_NE(IsTrue(Station.OrdnanceStates[3].Prefs.TargetClass[4]), before);
  EXPECT_EQ(IsTrue(Station.OrdnanceStates[1].Prefs.TargetClass[4]), true) << "type 1 untouched";
  EXPECT_EQ(Slot(2).Prefs.TargetClass, two.TargetClass);
  EXPECT_EQ(Slot(3).Prefs.TargetClass, three.TargetClass);
}

// A pick and the popup exclude each other: opening the switches resets both cursor mode and click
// action, and the pick button in the bar goes back to off.
TEST_F(OrdersTest, OpeningTheTargetingPopupEndsAPick) {
  StartMission();
  Build(2, {720});
  SelectSlots({2});
  PressBar(672);
  ASSERT_EQ(CursorMode, 1);
  PressBar(640);
  EXPECT_EQ(CursorMode, 0);
  EXPECT_EQ(Mission.PointerState.ClickAction, 0);
  EXPECT_EQ(BarButton(672)->State, 0);
}

// With nothing selected, or a focus of 4 among two modules, there is no hardpoint to read. The
// switches then show off and point defence disabled, although both turrets have auto-targeting and
// class 1 on.
TEST_F(OrdersTest, WithoutAHardpointToEditTheSwitchesShowOffAndChangeNothing) {
  struct Case {
    const char* what;
    std::vector<Integer> selection;
    Integer focus;
  };
  const Case cases[] = {{"empty selection", {}, 0}, {"focus past the end", {2, 3}, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMission();
    TwoTurrets();
    for (Integer hp : {2, 3}) {
      Slot(hp).Prefs.AutoTarget = kTrue;
      Slot(hp).Prefs.TargetClass[1] = kTrue;
    }
    const TargetingPrefs before = Slot(2).Prefs;
    ClearSelection(false);
    for (Integer hp : c.selection) ToggleSelection(hp, 1, false);
    Selected().SelectionFocus = c.focus;
    Run(640);
    EXPECT_EQ(SubMode, 1);
    EXPECT_EQ(SwitchStates(), AllOff(-1));
    // Press still flips the button and runs its command, so this checks the command itself: with
    // no hardpoint to edit it must not fall back on the turrets.
    Press(651);
    Press(641);
    for (Integer hp : {2, 3}) {
      EXPECT_TRUE(IsTrue(Slot(hp).Prefs.AutoTarget));
      EXPECT_EQ(Slot(hp).Prefs.TargetClass, before.TargetClass);
    }
  }
}
