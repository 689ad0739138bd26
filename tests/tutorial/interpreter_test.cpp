// The tutorial's interpreter on a real tutorial station: the end step and the clicks past it, the
// progress a lesson's end records, the set-back of a failing check, money, and the calls that do
// nothing.
#include <filesystem>

#include "tests/support/test_support.h"
#include "tests/tutorial/tutorial_test_support.h"

namespace {

// The last step of a lesson.
Integer EndStep(Integer lesson) { return static_cast<Integer>(FindTutorialScript(lesson)->Steps.size()); }

}  // namespace

// On the end step "Click to proceed" keeps the end step with the failure sound, and so does every
// further click; the end message stays (213 after the last lesson).
TEST_F(TutorialTest, ClicksOnAndPastTheEndStepKeepTheEndStepWithTheFailureSound) {
  for (Integer lesson = 1; lesson <= kTutorialLessons; ++lesson) {
    SCOPED_TRACE(lesson);
    StartLesson(lesson, 8);
    RunStepsTo(EndStep(lesson));
    Proceed();
    EXPECT_EQ(Step(), EndStep(lesson));
    EXPECT_EQ(Message(), lesson == 8 ? 213 : 110);
    Mission.TutorialState.TutorialStep = static_cast<Integer>(EndStep(lesson) + 5);
    Proceed();
    EXPECT_EQ(Step(), EndStep(lesson));
    EXPECT_EQ(Failures(), 2);
    // The failure sound stops the selection's beep first.
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].kind, SoundCall::Stop);
    EXPECT_EQ(sounds[0].id, SoundBeep);
    EXPECT_EQ(sounds[1].pan, 0);
    EXPECT_EQ(sounds[1].looping, kFalse);
    EXPECT_EQ(SettingsWrites, 0);
  }
}

// Lesson 6's click past the end also fills ordnance 2, whose stock the lesson left spent.
TEST_F(TutorialTest, PastTheEndOfLessonSixOrdnanceTwoIsFull) {
  StartLesson(6, 8);
  RunStepsTo(18);
  Mission.Station.OrdnanceStates[2].Stock = 0;
  Proceed();
  EXPECT_EQ(Step(), 18);
  EXPECT_EQ(Mission.Station.OrdnanceStates[2].Stock, TechTables.OrdnanceTechs[2].Max);
  EXPECT_EQ(Failures(), 1);
}

TEST_F(TutorialTest, ALessonCompletedAgainChangesNoProgress) {
  StartLesson(3, 5);
  RunStepsTo(11);
  Proceed();
  EXPECT_EQ(Step(), 12);
  EXPECT_EQ(Message(), 110);
  EXPECT_EQ(Tutorial, 5);
  EXPECT_EQ(SettingsWrites, 0);
  for (Integer lesson = 1; lesson <= 6; ++lesson) EXPECT_EQ(LessonButtonState(lesson), 0) << lesson;
  for (Integer lesson = 7; lesson <= 8; ++lesson) EXPECT_EQ(LessonButtonState(lesson), -1) << lesson;
}

// The first lesson completed: the progress, the next lesson's button and the settings file on disk.
TEST_F(TutorialTest, TheFirstLessonCompletedOpensTheSecondAndWritesTheSettingsFile) {
  TempGameFolder folder;
  folder.CopyBuiltContent();
  BuildGamePaths(folder.root);
  Startup.SaveSettingsDat = SaveSettingsDat;
  const auto written = std::filesystem::last_write_time(folder.Path("Data/Kalvyn.dat"));
  StartLesson(1, 0);
  EXPECT_EQ(LessonButtonState(2), -1);
  RunStepsTo(9);
  for (Integer hp : {7, 2, 3}) Build(hp, {750, 700});
  Proceed();
  EXPECT_EQ(Step(), 10);
  EXPECT_EQ(Message(), 110);
  EXPECT_EQ(Tutorial, 1);
  EXPECT_EQ(LessonButtonState(2), 0);
  EXPECT_EQ(LessonButtonState(3), -1);
  EXPECT_NE(std::filesystem::last_write_time(folder.Path("Data/Kalvyn.dat")), written);
  Tutorial = 0;
  ASSERT_TRUE(LoadSettingsDat());
  EXPECT_EQ(Tutorial, 1);
}

// A failing check returns to the step before it, every time, with the failure sound and nothing
// else changed.
TEST_F(TutorialTest, ACheckFailingTwiceKeepsTheStepBeforeIt) {
  StartLesson(1);
  RunStepsTo(4);
  const Double money = Mission.Resources;
  for (int click = 1; click <= 2; ++click) {
    Proceed();
    EXPECT_EQ(Step(), 4) << click;
    EXPECT_EQ(Message(), 114) << click;
    EXPECT_EQ(Failures(), click);
  }
  EXPECT_EQ(Mission.Resources, money);
  for (Integer hp : {7, 2, 3}) Build(hp, {750});
  Proceed();
  EXPECT_EQ(Step(), 5);
  EXPECT_EQ(Message(), 115);
  EXPECT_EQ(Failures(), 2);
}

// A step's money replaces the money; "at least" raises it only when it is below.
TEST_F(TutorialTest, MoneyIsReplacedOrRaisedToAFloor) {
  struct Case {
    Integer lesson, step;
    Double before, after;
  };
  const Case cases[] = {
      {1, 4, 99999, 600}, {1, 4, 0, 600},     {2, 6, 12, 3000},    {7, 8, 200, 1500},
      {7, 8, 4000, 4000}, {5, 15, 100, 350},  {5, 15, 351, 351},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "lesson " << c.lesson << " step " << c.step << " from " << c.before);
    StartLesson(c.lesson, 8);
    RunStepsTo(static_cast<Integer>(c.step - 1));
    if (c.lesson == 1) ToggleSelection(1, 1, false);
    Mission.Resources = c.before;
    Proceed();
    ASSERT_EQ(Step(), c.step);
    EXPECT_EQ(Mission.Resources, c.after);
  }
}

TEST_F(TutorialTest, AnotherLessonOrAStepBelowOneDoesNothing) {
  StartLesson(1);
  RunStepsTo(4);
  Mission.Resources = 123;
  for (auto [lesson, step] : {std::pair<Integer, Integer>{0, 1}, {9, 1}, {-1, 3}, {1, 0}, {1, -4}}) {
    const Integer askedLesson = lesson, askedStep = step;
    RunTutorialStep(lesson, step);
    EXPECT_EQ(lesson, askedLesson);
    EXPECT_EQ(step, askedStep);
  }
  EXPECT_EQ(Message(), 114);
  EXPECT_EQ(Mission.Resources, 123);
  EXPECT_EQ(Mission.TutorialState.TutorialAllowed.Upper(), 1);
  EXPECT_TRUE(sounds.empty());
}

// Step 1 of every lesson hides every slot but the ones its task needs, and the set-up runs as if
// one millisecond had passed.
TEST_F(TutorialTest, EveryLessonStartsWithItsSlotsHiddenAndOneMillisecond) {
  const std::vector<std::vector<Integer>> shown = {{}, {}, {1}, {}, {}, {}, {}, {}, {}};
  for (Integer lesson = 1; lesson <= kTutorialLessons; ++lesson) {
    SCOPED_TRACE(lesson);
    FrameMs = 20;
    StartLesson(lesson);
    EXPECT_EQ(FrameMs, 1.0);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(Message(), FindTutorialScript(lesson)->Steps[0].Message);
    std::vector<Integer> visible;
    for (Long hp = 1; hp <= Mission.Station.Hardpoints.Upper(); ++hp)
      if (IsTrue(Slot(static_cast<Integer>(hp)).Exists)) visible.push_back(static_cast<Integer>(hp));
    EXPECT_EQ(visible, shown[static_cast<size_t>(lesson)]);
  }
}
