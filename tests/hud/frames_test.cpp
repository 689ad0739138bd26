// The bar through input frames: the money written between frames and the keys of a script, each
// frame running the GUI's input step and then the affordability check, as the mission's per-frame
// input does. What reaches the dispatcher is the command of the button the frame fired.
#include <algorithm>
#include <set>

#include "core/mainloop.h"
#include "gui/gui_input.h"
#include "hud_test_support.h"

namespace {

constexpr int kKeyE = 18, kKeyT = 20, kKeyP = 25, kKeyD = 32;

std::vector<Integer> sounds;

class BarFramesTest : public HudTest {
 protected:
  std::set<int> keys;

  void SetUp() override {
    HudTest::SetUp();
    ResetInputState();
    MouseX = MouseY = 0;  // over no window
    FrameMs = 20;
    sounds.clear();
    GUIPlaySound = [](Integer wave, Long, VBool) { sounds.push_back(wave); };
  }

  // One frame; the command it hands to the dispatcher, 0 none.
  Integer Frame() {
    MouseMoved = kFalse;
    MouseDX = MouseDY = 0;
    for (int b = 1; b <= 2; ++b) MouseReleaseFlags[b] = kFalse;
    AnyKeyDown = kFalse;
    for (int k = 1; k <= kHighestKeyCode; ++k) {
      const bool down = keys.count(k) != 0;
      KeyHeldFrames[k] = down ? KeyHeldFrames[k] + 1 : 0;
      if (down) AnyKeyDown = kTrue;
    }
    UpdateGUIInput();
    const Integer command =
        IsTrue(GUIHandled) && GUIButtons.Valid(ButtonEvent) ? GUIButtons[ButtonEvent].Command : Integer{0};
    if (Screen == 6) UpdateCommandAffordability();
    return command;
  }
  // A key pressed in one frame and released in the next: the command of the press.
  Integer Press(int key) {
    keys.insert(key);
    const Integer command = Frame();
    keys.erase(key);
    Frame();
    return command;
  }
  static long Refusals() { return std::count(sounds.begin(), sounds.end(), Integer{2}); }
};

}  // namespace

TEST_F(BarFramesTest, APricedButtonFollowsTheMoneyFromTheNextFrame) {
  StartMission();
  SelectSlots({2});
  GUIButton* lab = BarButton(780);
  ASSERT_EQ(lab->Tooltip, "Build Science Lab: $600");
  Mission.Resources = 600;
  Frame();
  EXPECT_EQ(lab->State, 0) << "money = price";
  Mission.Resources = 599;
  Frame();
  EXPECT_EQ(lab->State, -1);
  EXPECT_EQ(BarButton(750)->State, 0) << "the cheaper ones stay";
  Mission.Resources = 600;
  Frame();
  EXPECT_EQ(lab->State, 0) << "back in the first frame the money covers it";
  // The unpriced buttons of the bar are never touched.
  Mission.Resources = 0;
  Frame();
  EXPECT_EQ(BarButton(720)->State, -1);
  EXPECT_EQ(BarButton(210)->State, 0);
  EXPECT_EQ(BarButton(600)->State, 0);
}

TEST_F(BarFramesTest, ABuildButtonWithAReasonStaysDisabledWhateverTheMoney) {
  StartMission();
  Build(3, {780});
  SelectSlots({2});
  Mission.Resources = 1e9;
  Frame();
  EXPECT_EQ(BarButton(780)->State, -1);
}

TEST_F(BarFramesTest, TheTutorialNeedsBothItsPermissionAndTheMoneyButNeverInRowFour) {
  StartFixtureMission(3);
  Mission.TutorialState.TutorialMode = kTrue;
  Mission.TutorialState.TutorialAllowed.Append(750);
  Mission.TutorialState.TutorialAllowed.Append(770);
  // One module on row 4's free cell: the tutorial leaves it to the money alone.
  TechTables.EngineeringTechs[0].Common.LinePref = 4;
  SelectSlots({2});
  GUIButton& fourThree = GUIButtons[FindButtonIndex(CommandCellId(4, 3))];
  ASSERT_EQ(fourThree.Command, 770);
  Mission.Resources = 179;  // the reactor costs 180, the turret 200, the shield 200, works 150
  Frame();
  EXPECT_EQ(BarButton(750)->State, -1) << "allowed but too expensive";
  EXPECT_EQ(BarButton(720)->State, -1);
  EXPECT_EQ(fourThree.State, 0) << "row 4: affordable, the tutorial's list not asked";
  Mission.Resources = 1000;
  Frame();
  EXPECT_EQ(BarButton(750)->State, 0);
  EXPECT_EQ(BarButton(720)->State, -1) << "affordable but not allowed";
  EXPECT_EQ(BarButton(760)->State, -1);
  EXPECT_EQ(fourThree.State, 0);
  Mission.Resources = 100;
  Frame();
  EXPECT_EQ(fourThree.State, -1) << "row 4 still follows the money";
  EXPECT_EQ(BarButton(210)->State, 0) << "row 4's commands are never disabled by the list";
}

TEST_F(BarFramesTest, DischargeKeysWithNothingSelectedAndWithTheLabSelected) {
  StartMission();
  Build(5, {780, 784});
  Station.DeviceCharge = 1;
  BuildCommandBar();
  EXPECT_EQ(Press(kKeyE), 691) << "nothing selected: E discharges";
  EXPECT_EQ(Press(kKeyD), 0);
  SelectSlots({5});
  EXPECT_EQ(Press(kKeyD), 691) << "the lab's own bar: D";

  Station.DeviceCharge = 0.5f;
  ClearSelection(true);
  BuildCommandBar();
  long refused = Refusals();
  EXPECT_EQ(Press(kKeyE), 0);
  EXPECT_EQ(Refusals(), refused + 1);
  SelectSlots({5});
  refused = Refusals();
  EXPECT_EQ(Press(kKeyD), 0);
  EXPECT_EQ(Refusals(), refused + 1);
}

TEST_F(BarFramesTest, POpensProductionOnEngineeringAndCyclesThePriorityElsewhere) {
  StartMission();
  Build(2, {770});
  Build(3, {720});
  SelectSlots({2});
  EXPECT_EQ(Press(kKeyP), 630);
  SelectSlots({3});
  ASSERT_EQ(Station.Hardpoints[3].PowerPriority, 1);
  EXPECT_EQ(Press(kKeyP), 663);
}

TEST_F(BarFramesTest, TheTargetingToggleHandsOverEveryPress) {
  StartMission();
  Build(3, {720});
  SelectSlots({3});
  EXPECT_EQ(Press(kKeyT), 640);
  EXPECT_EQ(BarButton(640)->State, 2);
  EXPECT_EQ(Press(kKeyT), 640) << "turned off by its key, it still reaches the dispatcher";
  EXPECT_EQ(BarButton(640)->State, 0);
}
