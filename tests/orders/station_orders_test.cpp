// The station's orders on the built game folder's technology: power on and off and its priority,
// salvage and cancel with their refunds, the station's target, the pick and shield-arc modes, the
// command tower's selection, and the science lab's device settings and discharge.
#include "orders_test_support.h"

#include "gui/gui_input.h"
#include "screens/screens_internal.h"

namespace {

// Tech 700 is the entry a hardpoint holds in PendingTech while it is being salvaged, so its Time
// is the normal length of a salvage. The first argument is required by the call but its value is
// not used here.
Single SalvageTime() {
  Integer unused = 0;
  return GetTechCommon(unused, 700).Time;
}

// The first priced button of the bar, by its index.
Integer FirstPricedButton() {
  // Returns the position in GUIButtons, which is what Fire expects, and not the button's ID. A
  // dollar sign in the tooltip is what marks a button as priced; 0 means that none of the IDs 601
  // to 612 has one.
  for (Integer id = 601; id <= 612; ++id) {
    const Integer i = FindButtonIndex(id);
    if (i != 0 && GUIButtons[i].Tooltip.find('$') != std::string::npos) return i;
  }
  return 0;
}

std::vector<Integer> TargetList() { return TargetIds(Station.Targets); }

}  // namespace

// The sign of PowerPriority says on or off and its size holds the priority, so switching off and
// on loses nothing. With 1 and -2 selected, the selection counts as active and the first press
// switches off: 1 becomes -1 and -2 stays. The second press switches both on, giving 1 and 2.
TEST_F(OrdersTest, ToggleActiveSwitchesTheTouchedModulesOffThenOn) {
  StartMission();
  TwoTurrets();
  Slot(3).PowerPriority = -2;
  SelectSlots({2, 3});
  ASSERT_TRUE(SelectionActive) << "one of them is on";
  PressBar(660);
  EXPECT_EQ(Slot(2).PowerPriority, -1);
  EXPECT_EQ(Slot(3).PowerPriority, -2);
  EXPECT_FALSE(SelectionActive);
  PressBar(660);
  EXPECT_EQ(Slot(2).PowerPriority, 1);
  EXPECT_EQ(Slot(3).PowerPriority, 2);
  // A hardpoint without power stays at 0 both ways.
  SelectSlots({2, 5});
  // Zero has no sign to flip, so this slot must come out of both directions unchanged while slot 2
  // beside it switches.
  ASSERT_EQ(Slot(5).PowerPriority, 0);
  Run(660);
  EXPECT_EQ(Slot(5).PowerPriority, 0);
  Run(660);
  EXPECT_EQ(Slot(5).PowerPriority, 0);
}

// The priority orders change the size and keep the sign: 662 turns -3 into -2, and 661 turns that
// into -1. A positive result would have switched the module on.
TEST_F(OrdersTest, APriorityOrderKeepsASwitchedOffModuleOff) {
  StartMission();
  TwoTurrets();
  Slot(2).PowerPriority = -3;
  SelectSlots({2});
  Run(662);
  EXPECT_EQ(Slot(2).PowerPriority, -2);
  Run(661);
  EXPECT_EQ(Slot(2).PowerPriority, -1);
}

// The stored numbers run 1 for high, 2 for medium and 3 for low, so starting from 1 three presses
// give 3, 2 and 1. The command rewrites its own button in place, and the test holds that button
// against a freshly built bar after each press.
TEST_F(OrdersTest, ThePowerButtonCyclesHighLowMediumAndOffersTheNextEachTime) {
  struct Case {
    const char* what;
    Integer tech;
    Integer hotkey;  // P, or none where the bar's production button holds P
  };
  for (const Case& c : {Case{"turret", 720, 25}, Case{"engineering module", 770, 0}}) {
    SCOPED_TRACE(c.what);
    StartMission();
    Build(2, {c.tech});
    SelectSlots({2});
    ASSERT_EQ(Slot(2).PowerPriority, 1);
    const GUIButton* button = BarButton(663);
    ASSERT_NE(button, nullptr);
    Integer index = static_cast<Integer>(button - &GUIButtons[0]);
    std::vector<Integer> priorities;
    for (int press = 1; press <= 3; ++press) {
      Fire(index);
      priorities.push_back(Slot(2).PowerPriority);
      // A copy, because BuildCommandBar on the next line builds the buttons anew and a reference
      // would then show the rebuilt button instead of the rewritten one.
      const GUIButton pressed = GUIButtons[index];
      // The rewritten button is the one the bar builds for the new priority.
      BuildCommandBar();
      const GUIButton* rebuilt = BarButton(pressed.Command);
      ASSERT_NE(rebuilt, nullptr) << press;
      EXPECT_EQ(pressed.Tooltip, rebuilt->Tooltip);
      EXPECT_EQ(pressed.Hotkey, c.hotkey);
      EXPECT_EQ(rebuilt->Hotkey, c.hotkey);
      ExpectSpriteEq(pressed.Icon, rebuilt->Icon);
      // Press the same button as the player would: the grid kept it in its cell.
      index = static_cast<Integer>(rebuilt - &GUIButtons[0]);
    }
    EXPECT_EQ(priorities, (std::vector<Integer>{3, 2, 1}));
  }
}

TEST_F(OrdersTest, PowerTooltipsNameTheNextSetting) {
  StartMission();
  Build(2, {720});
  SelectSlots({2});
  Integer index = static_cast<Integer>(BarButton(663) - &GUIButtons[0]);
  std::vector<std::string> tooltips;
  for (int press = 1; press <= 3; ++press) {
    Fire(index);
    tooltips.push_back(GUIButtons[index].Tooltip);
  }
  // The words name the setting that the next press gives, not the present one: after the first
  // press the priority is 3, low, and the button offers medium.
  EXPECT_EQ(tooltips, (std::vector<std::string>{"Set power priority to medium [P]", "Set power priority to high [P]",
                                                "Set power priority to low [P]"}));
  EXPECT_EQ(GUIButtons[index].Command, 663);
  EXPECT_EQ(GUIButtons[index].Icon.GeometryIndex, GeomGUIBasic + 1);
  EXPECT_EQ(GUIButtons[index].Icon.U0, 0.875f);
  EXPECT_EQ(GUIButtons[index].Icon.V0, 0.375f);
  EXPECT_EQ(GUIButtons[index].Icon.V1, 0.5f);
}

TEST_F(OrdersTest, SalvageRefundsAPendingUpgradeAndStartsTheSalvage) {
  for (bool lesson : {false, true}) {
    SCOPED_TRACE(lesson ? "lesson" : "mission");
    StartMission(lesson ? 0 : 2, lesson);
    Build(2, {720});
    Mission.Resources = 100000;
    SelectSlots({2});
    const Integer upgrade = FirstPricedButton();
    ASSERT_NE(upgrade, 0);
    Fire(upgrade);
    ASSERT_NE(Slot(2).PendingTech, 0);
    ASSERT_LT(Mission.Resources, 100000);
    // Cursor mode and click action are both set beforehand, so the test can tell them apart: the
    // salvage order resets the cursor mode to 0 and leaves the click action at 1.
    CursorMode = 2;
    Mission.PointerState.ClickAction = 1;
    Run(665);
    // The upgrade's whole price comes back before the salvage takes its place, so the money
    // returns to exactly 100000. The salvage itself costs nothing, hence a PendingCost of 0.
    EXPECT_EQ(Mission.Resources, 100000);
    EXPECT_EQ(Slot(2).PendingTech, 700);
    EXPECT_EQ(Slot(2).PendingCost, 0);
    // In a lesson the salvage takes a fixed 2, otherwise the Time of tech 700.
    EXPECT_EQ(Slot(2).BuildTimeLeft, lesson ? 2.0f : SalvageTime());
    EXPECT_EQ(CursorMode, 0);
    EXPECT_EQ(Mission.PointerState.ClickAction, 1) << "the salvage leaves the click action";
    ASSERT_NE(BarButton(666), nullptr);
    EXPECT_EQ(BarButton(666)->Tooltip, "Cancel salvage [C]");
  }
}

// A second salvage order must not restart the clock: 1.5 stays 1.5 and is not set back to the full
// salvage time. Nothing is refunded either.
TEST_F(OrdersTest, SalvageLeavesASalvageUnderWayAlone) {
  StartMission();
  Build(2, {720});
  Slot(2).PendingTech = 700;
  Slot(2).BuildTimeLeft = 1.5f;
  SelectSlots({2});
  const Double money = Mission.Resources;
  Run(665);
  EXPECT_EQ(Slot(2).PendingTech, 700);
  EXPECT_EQ(Slot(2).BuildTimeLeft, 1.5f);
  EXPECT_EQ(Mission.Resources, money);
}

// The refund is the full PendingCost: 0 for the salvage, 250 for the upgrade, 900 for the lab. A
// module that was already there keeps its kind, while the lab's slot, which had nothing built on
// it, ends up empty.
TEST_F(OrdersTest, CancelTakesBackWhatWasPaid) {
  struct Case {
    const char* what;
    Integer pending;
    Single cost;
    bool lab;
    Integer kindAfter;
  };
  const Case cases[] = {
      {"salvage", 700, 0, false, ModuleTurret},
      {"upgrade", 791, 250, false, ModuleTurret},
      {"lab under construction", 780, 900, true, ModuleEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMission();
    if (!c.lab) Build(2, {720});
    Slot(2).PendingTech = c.pending;
    Slot(2).PendingCost = c.cost;
    Slot(2).BuildTimeLeft = 3;
    // ScienceLabHp names the hardpoint that holds the lab. Cancelling its construction has to
    // clear it to 0 along with the pending order.
    if (c.lab) Station.ScienceLabHp = 2;
    SelectSlots({2});
    const Double money = Mission.Resources;
    PressBar(666);
    EXPECT_EQ(Mission.Resources, money + c.cost);
    EXPECT_EQ(Slot(2).PendingTech, 0);
    EXPECT_EQ(Slot(2).PendingCost, 0);
    EXPECT_EQ(Slot(2).BuildTimeLeft, 0);
    EXPECT_EQ(Slot(2).Kind, c.kindAfter);
    EXPECT_EQ(Station.ScienceLabHp, 0);
    EXPECT_EQ(BarButton(666), nullptr) << "the bar shows the hardpoint without an order";
  }
}

// The order replaces the target list with the selection, so ship 3 drops out. It does not toggle,
// so the second press leaves ship 7 in the list.
TEST_F(OrdersTest, AttackTwiceKeepsExactlyTheSelectedShip) {
  StartMission();
  Station.Targets.Append(TargetCandidate{3, 4, 0, 0, {}});
  Station.Targets.Append(TargetCandidate{7, 4, 0, 0, {}});
  ClearSelection(false);
  ToggleSelection(7, 4, true);
  // Drops the sounds made while setting up, so that only the two beeps of each press are counted.
  sounds.clear();
  PressBar(670);
  EXPECT_EQ(TargetList(), std::vector<Integer>{7});
  PressBar(670);
  EXPECT_EQ(TargetList(), std::vector<Integer>{7});
  EXPECT_EQ(sounds, (std::vector<Integer>{SoundBeep, SoundBeep, SoundBeep, SoundBeep})) << "the toggle's and the order's";
}

TEST_F(OrdersTest, ThePickButtonsArmAndEndThePickAndClosePopups) {
  struct Case {
    const char* what;
    std::vector<Integer> selection;
    Integer command;
  };
  const Case cases[] = {{"station target", {}, 671}, {"module target", {2}, 672}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMission();
    Build(2, {720});
    ClearSelection(false);
    for (Integer hp : c.selection) ToggleSelection(hp, 1, false);
    // The selection is made through direct calls, so the bar is built here for it: with nothing
    // selected it offers 671, with a module selected 672.
    BuildCommandBar();
    // A popup is opened first so that the pick has something to close. Closing it and showing the
    // pick button as on must together cost one rebuild, as must ending the pick.
    Run(620);
    ASSERT_EQ(SubMode, 2);
    Long builds = CommandBarBuilds;
    PressBar(c.command);
    EXPECT_EQ(CursorMode, 1);
    EXPECT_EQ(Mission.PointerState.ClickAction, 1);
    EXPECT_EQ(SubMode, 0);
    EXPECT_FALSE(Exists(621));
    EXPECT_EQ(CommandBarBuilds, builds + 1);
    EXPECT_EQ(BarButton(c.command)->State, 2) << "shown on while picking";
    builds = CommandBarBuilds;
    PressBar(c.command);
    EXPECT_EQ(CursorMode, 0);
    EXPECT_EQ(Mission.PointerState.ClickAction, 0);
    EXPECT_EQ(CommandBarBuilds, builds + 1);
    EXPECT_EQ(BarButton(c.command)->State, 0);
  }
}

// Unlike the pick orders, this mode leaves the ordnance popup open and does not rebuild the bar.
// The arc values start as leftovers of a placement in progress, and the press has to clear all
// four to 0 before the player draws a new arc.
TEST_F(OrdersTest, TheShieldArcButtonStartsAFreshPlacementAndKeepsThePopups) {
  StartMission();
  Build(2, {760});
  SelectSlots({2});
  Run(620);
  ShieldArcPhase = 1;
  ShieldArcDirection = -1;
  ShieldArcStart = 5;
  ShieldArcEnd = 9;
  Mission.PointerState.ClickAction = 1;
  const Long builds = CommandBarBuilds;
  PressBar(675);
  EXPECT_EQ(CursorMode, 2);
  EXPECT_EQ(Mission.PointerState.ClickAction, 0);
  EXPECT_EQ((std::vector<Integer>{ShieldArcPhase, ShieldArcDirection, ShieldArcStart, ShieldArcEnd}),
            (std::vector<Integer>{0, 0, 0, 0}));
  EXPECT_EQ(SubMode, 2);
  EXPECT_TRUE(Exists(621));
  EXPECT_EQ(CommandBarBuilds, builds);
  // The second press only leaves the mode; the popup opened before it is still there.
  PressBar(675);
  EXPECT_EQ(CursorMode, 0);
  EXPECT_EQ(Mission.PointerState.ClickAction, 0);
  EXPECT_EQ(SubMode, 2);
}

TEST_F(OrdersTest, SelectCommandTowerSelectsItAlone) {
  StartMission();
  TwoTurrets();
  SelectSlots({2, 3});
  // The targeting popup is open for two turrets, so selecting the tower also has to close it and
  // remove its switches.
  Run(640);
  ASSERT_EQ(SubMode, 1);
  Run(680);
  EXPECT_EQ(SelectionIds(), std::vector<Integer>{1});
  EXPECT_EQ(Selected().SelectionKind, 1);
  EXPECT_EQ(SubMode, 0);
  EXPECT_FALSE(Exists(641));
  EXPECT_EQ(BarButton(680), nullptr) << "the tower's own bar";
}

// The popup was opened for the turret on slot 2 and stays open when the selection moves to the
// lab, so the order has to remove its switches before adding its own controls. Cursor mode 1 is
// set to show that the order ends a pick as well.
TEST_F(OrdersTest, TheDeviceSettingsReplaceTheTargetingPopupAndCloseAgain) {
  StartMission();
  Build(5, {780, 784});
  ASSERT_EQ(Slot(5).Kind, ModuleEmpGenerator);
  Build(2, {720});
  SelectSlots({2});
  Run(640);
  ASSERT_EQ(SubMode, 1);
  SelectSlots({5});
  CursorMode = 1;
  PressBar(690);
  EXPECT_EQ(SubMode, 4);
  EXPECT_EQ(CursorMode, 0);
  EXPECT_FALSE(Exists(641));
  EXPECT_FALSE(Exists(651));
  // The slider and the check box share the ID 600 but are found through separate lookups. The
  // slider carries the device's own command, 690 here, which later decides where its value is
  // stored.
  const Integer slider = FindSliderIndex(600);
  ASSERT_NE(slider, 0);
  const GUISlider& s = GUISliders[slider];
  EXPECT_EQ(s.Command, 690);
  EXPECT_EQ(s.ParentIndex, FindWindowIndex(kCentrePanelWindow));
  EXPECT_EQ((std::vector<Integer>{s.X, s.Y, s.Width, s.Height, s.KnobWidth, s.KnobHeight}),
            (std::vector<Integer>{180, 55, 250, 50, 5, 5}));
  EXPECT_EQ((std::vector<Single>{s.Min, s.Max, s.Step, s.Value}), (std::vector<Single>{0, 50, 1, 10}));
  EXPECT_EQ(s.State, 0);
  ExpectSpriteEq(s.Fill, StyleSliderFill);
  const Integer box = FindCheckBoxIndex(600);
  ASSERT_NE(box, 0);
  EXPECT_EQ(GUICheckBoxes[box].State, 2) << "automatic discharge";
  EXPECT_EQ(GUICheckBoxes[box].Command, 600);
  EXPECT_EQ(BarButton(690)->State, 2);
  PressBar(690);
  EXPECT_EQ(SubMode, 0);
  EXPECT_EQ(FindSliderIndex(600), 0);
  EXPECT_EQ(FindCheckBoxIndex(600), 0);
  EXPECT_EQ(BarButton(690)->State, 0);
}

TEST_F(OrdersTest, WithManualDischargeTheSliderStartsDisabledAndTheBoxSwitchesIt) {
  StartMission();
  Build(5, {780, 786});
  ASSERT_EQ(Slot(5).Kind, ModuleTesseract);
  // Set before the settings open, since building the controls is what reads it: the box comes up
  // unticked and the slider disabled.
  Station.ManualDischarge = kTrue;
  SelectSlots({5});
  PressBar(693);
  const Integer slider = FindSliderIndex(600), box = FindCheckBoxIndex(600);
  ASSERT_NE(slider, 0);
  ASSERT_NE(box, 0);
  EXPECT_EQ(GUISliders[slider].Command, 693);
  // The tesseract's threshold is a fraction, so the slider ends at 1 in steps of 0.05, where the
  // EMP generator's runs to 50 in whole steps.
  EXPECT_EQ((std::vector<Single>{GUISliders[slider].Max, GUISliders[slider].Step, GUISliders[slider].Value}),
            (std::vector<Single>{1, 0.05f, 0.5f}));
  EXPECT_EQ(GUISliders[slider].Fill.GeometryIndex, GeomGUIMenu);
  EXPECT_EQ(GUISliders[slider].Fill.V0, 0.625f);
  EXPECT_EQ(GUISliders[slider].State, -1);
  EXPECT_EQ(GUICheckBoxes[box].State, 0);
  // The box: ticked is automatic discharge with the slider enabled (the change handler of 600).
  for (Integer ticked : {2, 0, 2}) {
    // The GUI would set the box's State and name it in CheckBoxEvent before the handler runs, so
    // the test does both by hand. Going 2, 0, 2 shows that the slider is enabled again and not
    // only disabled.
    GUICheckBoxes[box].State = ticked;
    CheckBoxEvent = box;
    OnCheckboxChanged();
    EXPECT_EQ(IsTrue(Station.ManualDischarge), ticked == 0);
    EXPECT_EQ(GUISliders[slider].State, ticked == 2 ? 0 : -1);
  }
}

// A threshold of 0 is never stored: the EMP generator's is raised to 1 and the tesseract's to 0.1.
// For the EMP generator the raised value is also checked on the slider, so the player sees what
// was kept.
TEST_F(OrdersTest, TheThresholdSlidersAtTheirLowestStoreOneAndATenth) {
  StartMission();
  Build(5, {780, 784});
  SelectSlots({5});
  Run(690);
  Integer slider = FindSliderIndex(600);
  GUISliders[slider].Value = 0;
  SliderEvent = slider;
  OnSliderReleased();
  EXPECT_EQ(Station.EmpTargetThreshold, 1);
  EXPECT_EQ(GUISliders[slider].Value, 1);
  // Closes the EMP settings, so that the next command opens the other device's. The slider is then
  // a new one and has to be looked up again.
  Run(690);
  Run(693);
  slider = FindSliderIndex(600);
  EXPECT_EQ(GUISliders[slider].Command, 693);
  GUISliders[slider].Value = 0;
  SliderEvent = slider;
  OnSliderReleased();
  EXPECT_EQ(Station.TesseractHullThreshold, 0.1f);
}

// Each code is paired with its device: 691 with the one built by 784, 694 with the one built by
// 786. The turrets are selected with their popup open, so the order has to find the lab on slot 5
// by itself, select it alone and close the popup.
TEST_F(OrdersTest, DischargeSelectsTheLabAloneAndAsksForTheDischarge) {
  for (Integer code : {691, 694}) {
    SCOPED_TRACE(code);
    StartMission();
    Build(5, {780, static_cast<Integer>(code == 691 ? 784 : 786)});
    TwoTurrets();
    SelectSlots({2, 3});
    Run(640);
    Run(code);
    EXPECT_EQ(SelectionIds(), std::vector<Integer>{5});
    EXPECT_TRUE(IsTrue(Station.DischargeRequest));
    EXPECT_EQ(SubMode, 0);
    EXPECT_FALSE(Exists(641));
  }
}

// This device needs a target, so besides raising the request the order arms the pick, as button
// 672 would. Nothing selects the lab beforehand; the order does it, and the bar then shows the
// lab's pick button already on.
TEST_F(OrdersTest, TheGravityWellOrderArmsThePickOnTheSelectedLab) {
  StartMission();
  Build(5, {780, 785});
  ASSERT_EQ(Slot(5).Kind, ModuleGravityWell);
  BuildCommandBar();
  Run(620);
  PressBar(692);
  EXPECT_TRUE(IsTrue(Station.DischargeRequest));
  EXPECT_EQ(CursorMode, 1);
  EXPECT_EQ(Mission.PointerState.ClickAction, 1);
  EXPECT_EQ(SubMode, 0);
  EXPECT_EQ(SelectionIds(), std::vector<Integer>{5});
  const GUIButton* pick = BarButton(672);
  ASSERT_NE(pick, nullptr);
  EXPECT_EQ(pick->Tooltip, "Target gravity well [G]");
  EXPECT_EQ(pick->State, 2);
}
