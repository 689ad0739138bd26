// The mission screen's builders: a campaign launch and the tutorial's first entry and lesson
// change; the HUD windows, the tutorial window and its lesson lock; the tutorial command.
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/models.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
class MissionStartTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // Both brightness values start at zero, so a target of 1 after a launch can come from the
    // builder alone.
    Gamma.Current.Brightness = Gamma.Target.Brightness = 0;  // the builders run in the dark
    FrameMs = 50;
  }


  // Keeps the Play entries of the recorded music calls, in call order. Calls of another kind are
  // dropped, so a test can compare the result with a plain list of file names.
  std::vector<std::string> PlayedMusic() const {
    std::vector<std::string> files;
    for (const MusicCall& m : music)
      if (m.kind == MusicCall::Play) files.push_back(m.file);
    return files;
  }
};

// The Valid checks stand before the indexing, and && stops at the first false, so a model that was
// not built gives false and is never read.
bool GridsBuilt() {
  return Models.Valid(1) && Models.Valid(2) && Models[1].Objects.Valid(1) && Models[2].Objects.Valid(1) &&
         Models[1].Objects[1].Vertices.size() > 1 && Models[2].Objects[1].Vertices.size() > 1;
}

GUISprite SidePanel() { return MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1.0f, 0.5f, 0.3f, 0.5f, 0.8f); }

struct WindowCase {
  Integer id, x, y, w, h, slot, kind;
  GUISprite frame;
};

// Expects windows 600 to 602 at indexes 1 to 3. An ASSERT that fails here leaves this helper but
// not the calling test, which runs on with its next line.
void ExpectHudWindows() {
  const WindowCase cases[] = {
      {600, 240, 589, 544, 160, 3, 1600, StyleFrameWide},
      {601, 10, 538, 220, 220, 4, 1601, SidePanel()},
      {602, 794, 538, 220, 220, 5, 1601, SidePanel()},
  };
  Long index = 0;
  for (const WindowCase& c : cases) {
    // GUIWindows counts from 1, so the index is raised before its first use: row 0 of the table is
    // compared with GUIWindows[1].
    ++index;
    const std::string what = "window " + std::to_string(c.id);
    ASSERT_TRUE(GUIWindows.Valid(index)) << what;
    const GUIWindow& w = GUIWindows[index];
    EXPECT_EQ(w.ID, c.id) << what << " in creation order";
    EXPECT_EQ(w.X, c.x) << what;
    EXPECT_EQ(w.Y, c.y) << what;
    EXPECT_EQ(w.Width, c.w) << what;
    EXPECT_EQ(w.Height, c.h) << what;
    EXPECT_EQ(w.SurfaceSlot, c.slot) << what;
    EXPECT_EQ(w.Kind, c.kind) << what;
    EXPECT_FALSE(IsTrue(w.Draggable)) << what;
    EXPECT_EQ(w.ArrivalCommand, 0) << what;
    ExpectSprite(w.Frame, c.frame, what);
  }
  // The command bar filled window 602.
  const Integer cell = FindButtonIndex(614);
  ASSERT_NE(cell, 0) << "the bar's options button";
  // ParentIndex is a position in GUIWindows and not a window ID, so the ID has to be read through
  // the array.
  EXPECT_EQ(GUIWindows[GUIButtons[cell].ParentIndex].ID, 602);
}
}  // namespace

TEST_F(MissionStartTest, LaunchBuildsTheSectorTheHudAndFadesIn) {
  struct Case {
    Integer mission, difficulty;
    const char* music;
    Integer gamesAdded;
  };
  // Difficulty 0 adds nothing to GamesPlayed: sector 2 is launched once at difficulty 0 (0 added)
  // and once at 2 (1 added). The other rows cover the music of the remaining sectors.
  const Case cases[] = {{2, 0, "Velari.mp3", 0}, {2, 2, "Velari.mp3", 1}, {4, 4, "Omega.mp3", 1},
                        {1, 1, "Terran.mp3", 1}, {3, 3, "Arcalian.mp3", 1}};
  for (const Case& c : cases) {
    const std::string what = "sector " + std::to_string(c.mission) + " difficulty " + std::to_string(c.difficulty);
    ClearModels();
    ClearRecords();
    FrameMs = 50;
    // These three start away from the values expected after the launch (0, 0 and false), so a
    // reset that is left out fails the checks.
    SubMode = 3;
    CursorMode = 2;
    SimulationHalted = true;
    // Both counters are read before the launch because they carry over from row to row; the checks
    // below compare the growth and not a total.
    const Integer played = HighScores[static_cast<size_t>(c.mission)].GamesPlayed;
    const Long builds = CommandBarBuilds;
    SelectedMission = c.mission;
    LaunchMission(c.mission, c.difficulty);

    EXPECT_EQ(Screen, 6) << what;
    EXPECT_EQ(SubMode, 0) << what;
    EXPECT_EQ(CursorMode, 0) << what;
    EXPECT_FALSE(SimulationHalted) << what;
    EXPECT_EQ(SelectedMission, c.mission) << what << " left as the caller set it";
    EXPECT_EQ(Mission.Sector, c.mission) << what;
    EXPECT_EQ(Mission.Difficulty, c.difficulty) << what;
    EXPECT_EQ(HighScores[static_cast<size_t>(c.mission)].GamesPlayed, played + c.gamesAdded) << what;
    EXPECT_TRUE(GridsBuilt()) << what;
    EXPECT_EQ(PlayedMusic(), std::vector<std::string>{c.music}) << what;
    ASSERT_EQ(GUIWindows.Upper(), 3) << what;
    ExpectHudWindows();
    EXPECT_EQ(CommandBarBuilds, builds + 1) << what;
    EXPECT_EQ(Gamma.Target.Brightness, 1.0f) << what;
    EXPECT_EQ(FrameMs, kMinFrameMs) << what << " the frame timer restarted";
  }
}

// A damaged recovery file may name a sector that does not exist: the screen is still built, but
// no scene, no music and no high-score entry.
TEST_F(MissionStartTest, AnUnknownSectorBuildsNoSceneAndPlaysNothing) {
  // A copy of the whole table taken before the launch, since sector 7 has no entry of its own to
  // look at: no entry at all may change.
  const auto before = HighScores;
  LaunchMission(7, 2);
  EXPECT_EQ(Screen, 6);
  EXPECT_TRUE(PlayedMusic().empty());
  for (size_t m = 0; m < before.size(); ++m) EXPECT_EQ(HighScores[m].GamesPlayed, before[m].GamesPlayed);
  EXPECT_EQ(GUIWindows.Upper(), 3);
}

TEST_F(MissionStartTest, TheTutorialStartsLessonOneInTheGeminiField) {
  Tutorial = 0;
  // A leftover entry in the allowed list. The start of the lesson has to empty the list, which is
  // checked below.
  Mission.TutorialState.TutorialAllowed.Append(660);
  ClearModels();
  // Lesson 0 means entering the tutorial without naming a lesson; the state then shows lesson 1.
  StartTutorial(0);
  const TutorialState& t = Mission.TutorialState;
  EXPECT_TRUE(IsTrue(t.TutorialMode));
  EXPECT_EQ(t.TutorialLesson, 1);
  EXPECT_EQ(t.TutorialStep, 1);
  EXPECT_TRUE(t.TutorialAllowed.Empty());
  EXPECT_EQ(SelectedMission, 1);
  EXPECT_EQ(Mission.Sector, 1);
  EXPECT_EQ(Mission.Difficulty, 0);
  EXPECT_EQ(Screen, 6);
  EXPECT_TRUE(GridsBuilt());
  EXPECT_EQ(PlayedMusic(), std::vector<std::string>{"Terran.mp3"});
  // The lesson's first step has run: it set the step and its message.
  EXPECT_EQ(Mission.TutorialState.TutorialStep, 1);
  // The message number itself is left open here; the test asks just that the first step has set
  // one.
  EXPECT_GT(Mission.TutorialState.TutorialMessage, 0);
  // Three HUD windows plus the tutorial window. The count is asserted because GUIWindows[4] is
  // read below.
  ASSERT_EQ(GUIWindows.Upper(), 4);
  ExpectHudWindows();
  EXPECT_EQ(GUIWindows[4].ID, 800) << "the tutorial window lies above the panels";
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
}

TEST_F(MissionStartTest, TheTutorialWindowHoldsItsButtonPanelAndLessonsInOrder) {
  Tutorial = 8;
  // Cleared so that a record number found in the text panel later has to come from this start and
  // not from an earlier message.
  Mission.TutorialState.TutorialMessage = 0;
  StartTutorial(0);
  ASSERT_EQ(GUIWindows.Upper(), 4);
  const GUIWindow& w = GUIWindows[4];
  EXPECT_EQ(w.ID, 800);
  EXPECT_EQ(w.X, 20);
  EXPECT_EQ(w.Y, 90);
  EXPECT_EQ(w.Width, 440);
  EXPECT_EQ(w.Height, 190);
  EXPECT_EQ(w.SurfaceSlot, 6);
  EXPECT_EQ(w.Kind, 1800);
  ExpectSprite(w.Frame, StyleFrameWide, "tutorial frame");

  // The lookup gives 0 when no button has the ID, hence the assertion before the index is used.
  // The lesson buttons below are counted from this position.
  const Integer proceed = FindButtonIndex(800);
  ASSERT_NE(proceed, 0);
  const GUIButton& p = GUIButtons[proceed];
  EXPECT_EQ(p.ParentIndex, 4);
  EXPECT_EQ(p.Command, 800);
  EXPECT_EQ(p.X, 350);
  EXPECT_EQ(p.Width, 75);
  EXPECT_EQ(p.Height, 32);
  EXPECT_EQ(p.Tooltip, "Click to proceed");
  ExpectSprite(p.Icon, MakeSprite(GeomGUIBasic, 0, 0.5f, 0.125f, 0.625f, 0.25f, 1, 1, 1, 1), "proceed icon");

  ASSERT_EQ(GUITextPanels.Upper(), 1);
  const GUITextPanel& panel = GUITextPanels[1];
  EXPECT_EQ(panel.ID, 800);
  EXPECT_EQ(panel.ParentIndex, 4);
  EXPECT_EQ(panel.Width, 410);
  EXPECT_EQ(panel.Height, 117);
  EXPECT_EQ(panel.RecordNo, Mission.TutorialState.TutorialMessage);

  const char* titles[] = {"Lesson 01: Interface Basics",     "Lesson 02: Upgrading Towers",
                          "Lesson 03: Power Management",     "Lesson 04: Targeting & Weapons",
                          "Lesson 05: Missile-Based Weapons", "Lesson 06: Shields & Defenses",
                          "Lesson 07: Salvage & Engineering", "Lesson 08: A Sample Game"};
  for (Integer i = 1; i <= 8; ++i) {
    const Integer index = FindButtonIndex(static_cast<Integer>(800 + i));
    // The lesson buttons follow the proceed button without a gap: lesson 3 has ID 803 and sits at
    // index proceed + 3.
    ASSERT_EQ(index, proceed + i) << "lesson " << i << " in order";
    const GUIButton& b = GUIButtons[index];
    EXPECT_EQ(b.Command, 800 + i);
    // A row with a pitch of 33: lesson 1 at 14, lesson 2 at 47, lesson 8 at 245.
    EXPECT_EQ(b.X, 33 * i - 19);
    EXPECT_EQ(b.Y, 150);
    EXPECT_EQ(b.Behaviour, 1);
    EXPECT_EQ(b.Group, 5);
    EXPECT_EQ(b.Tooltip, titles[i - 1]);
    // Lessons 1 to 7 take their icon from the sheet after GeomGUIBasic, while lesson 8 takes it
    // from GeomGUIBasic itself.
    EXPECT_EQ(b.Icon.GeometryIndex, i == 8 ? GeomGUIBasic : GeomGUIBasic + 1) << "lesson " << i;
  }
}

// Lesson i stays open while i <= Tutorial + 1; the running lesson is shown on.
TEST_F(MissionStartTest, TheLessonLockFollowsTheLessonsDone) {
  struct Case {
    Integer done, lesson, lastOpen;
  };
  // With all 8 lessons done the rule would give 9, but there are eight buttons, so lastOpen is 8
  // in that row.
  for (const Case& c : {Case{0, 0, 1}, Case{3, 0, 4}, Case{8, 0, 8}, Case{3, 3, 4}}) {
    Tutorial = c.done;
    StartTutorial(c.lesson);
    const Integer running = c.lesson == 0 ? Integer{1} : c.lesson;
    for (Integer i = 1; i <= 8; ++i) {
      const Integer state = GUIButtons[FindButtonIndex(static_cast<Integer>(800 + i))].State;
      // The running lesson is tested first, as it also lies in the open range. With 3 done and
      // lesson 3 running, button 803 has state 2, buttons 801, 802 and 804 have 0, and 805 to 808
      // have -1.
      const Integer expected = i == running ? 2 : i <= c.lastOpen ? 0 : -1;
      EXPECT_EQ(state, expected) << "done " << c.done << " lesson " << c.lesson << " button " << 800 + i;
    }
  }
}

// A lesson chosen inside the tutorial rebuilds the screen but keeps the grids and the music.
TEST_F(MissionStartTest, ALessonChosenInsideKeepsTheGridsAndTheMusic) {
  Tutorial = 8;
  StartTutorial(0);
  Models[1].ObjectCount = 77;  // marks the grid of the first entry
  // Forgets the music of the first entry, so the empty list expected below speaks for the second
  // start alone.
  ClearRecords();
  StartTutorial(3);
  EXPECT_EQ(Models[1].ObjectCount, 77) << "grid models untouched";
  EXPECT_TRUE(PlayedMusic().empty());
  EXPECT_EQ(Mission.TutorialState.TutorialLesson, 3);
  EXPECT_EQ(Mission.TutorialState.TutorialStep, 1);
  EXPECT_EQ(GUIWindows.Upper(), 4);
}

// The main menu's "Tutorial" waits for the fade to black like every command building a scene.
TEST_F(MissionStartTest, TheTutorialCommandStartsTheFirstLessonInTheDark) {
  // At full brightness the command is just stored in PendingCommand and the screen stays as it is.
  // The second run, with the current brightness at 0, builds the tutorial and clears the stored
  // command.
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  RunCommand(kTutorialCommand);
  EXPECT_EQ(Gamma.PendingCommand, kTutorialCommand);
  EXPECT_NE(Screen, 6);
  Gamma.Current.Brightness = 0;
  RunCommand(kTutorialCommand);
  EXPECT_EQ(Screen, 6);
  EXPECT_TRUE(IsTrue(Mission.TutorialState.TutorialMode));
  EXPECT_EQ(Mission.TutorialState.TutorialLesson, 1);
  EXPECT_EQ(Gamma.PendingCommand, 0);
}
