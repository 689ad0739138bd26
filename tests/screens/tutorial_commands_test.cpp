// The tutorial window's commands on a real lesson: "Click to proceed" runs the next step and shows
// the message the script left, also when the step's check sent the player back; a lesson button
// waits for the fade to black before its lesson starts.
#include <string>

#include "core/mainloop.h"
#include "core/mission.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "hud/hud_internal.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/screens/screens_fixture.h"

namespace {
class TutorialCommandsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
    FrameMs = 50;
    Tutorial = 8;  // every lesson button open
    StartTutorial(0);
  }
  static const GUITextPanel& TutorialPanel() {
    for (Long i = 1; i <= GUITextPanels.Upper(); ++i)
      if (GUITextPanels[i].ID == 800) return GUITextPanels[i];
    return GUITextPanels[0];
  }
  static void Press(Integer id) {
    WindowEvent = 0;
    ButtonEvent = FindButtonIndex(id);
    ExecuteCommand();
    ButtonEvent = 0;
  }
};
}  // namespace

TEST_F(TutorialCommandsTest, ProceedRunsTheNextStepAndShowsItsMessage) {
  const TutorialState& t = Mission.TutorialState;
  const TutorialScript* script = FindTutorialScript(1);
  ASSERT_NE(script, nullptr);
  ASSERT_EQ(t.TutorialStep, 1);
  Press(800);
  EXPECT_EQ(t.TutorialStep, 2);
  EXPECT_EQ(t.TutorialMessage, script->Steps[1].Message);
  EXPECT_EQ(TutorialPanel().RecordNo, t.TutorialMessage);
  EXPECT_FALSE(TutorialPanel().Lines.Empty());
}

TEST_F(TutorialCommandsTest, ProceedShowsTheMessageTheScriptLeftWhenItSetTheStepBack) {
  const TutorialState& t = Mission.TutorialState;
  Press(800);
  Press(800);
  ASSERT_EQ(t.TutorialStep, 3);
  // Step 4 asks for one selected hardpoint; nothing is selected.
  ClearSelection(false);
  Press(800);
  EXPECT_EQ(t.TutorialStep, 3);
  EXPECT_EQ(TutorialPanel().RecordNo, t.TutorialMessage);
  EXPECT_GT(t.TutorialMessage, 0);
}

TEST_F(TutorialCommandsTest, ALessonButtonWaitsForTheFadeToBlack) {
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  Press(803);
  EXPECT_EQ(Gamma.PendingCommand, 803);
  EXPECT_EQ(Gamma.Target.Brightness, 0);
  EXPECT_EQ(Mission.TutorialState.TutorialLesson, 1) << "the lesson waits for the dark";
  // The fade ends: the dispatcher runs the parked code in the next frame.
  Gamma.Current.Brightness = 0;
  Gamma.FadeFinished = kTrue;
  WindowEvent = 0;
  ButtonEvent = 0;
  ExecuteCommand();
  Gamma.FadeFinished = kFalse;
  EXPECT_EQ(Mission.TutorialState.TutorialLesson, 3);
  EXPECT_EQ(Mission.TutorialState.TutorialStep, 1);
  EXPECT_EQ(Gamma.PendingCommand, 0);
  EXPECT_EQ(Screen, 6);
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f) << "the lesson fades in";
}
