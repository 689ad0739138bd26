// The end of a mission: the surrender and end-mission questions, the results window with its music,
// the sector's reward and the high-score update, and the results page as the 2D recorder sees it.
#include <algorithm>
#include <string>
#include <vector>

#include "core/highscores.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/settings.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
// Keyboard scan codes, the form in which InputFrame takes the keys held down in a frame.
constexpr int kY = 21, kN = 49;
// The window and its OK button share the number 20 without a clash, because windows and buttons
// are looked up by separate functions, FindWindowIndex and FindButtonIndex.
constexpr Integer kQuestion = 20, kOk = 20, kCancel = 25;
constexpr Integer kResultsSurface = 6;

// Each test starts in a running mission in sector 2, so HighScores[2] is the entry that the end of
// the mission may change. Conclude plays the whole ending by command; Played and PageText then
// read what the fixture recorded of music and 2D drawing.
class MissionEndTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    LaunchMissionFadedIn(2, 2);
    FrameMs = 50;
    InputFrame(512, 300);
    // Comes last, so that music and texts from the launch are gone: Played is compared as a whole
    // list and would otherwise hold the launch's tracks too.
    ClearRecords();
  }

  // The question's OK, as the dispatcher hands it over.
  void Conclude(Integer question = kSurrenderCommand) {
    RunCommand(question);
    // The index can be looked up only now, since the question opened by the command above brings
    // the button with it. ButtonEvent names the pressed button while the results command runs and
    // is set back to 0 afterwards.
    ButtonEvent = FindButtonIndex(kOk);
    RunCommand(kResultsCommand);
    ButtonEvent = 0;
  }

  // Keeps the started tracks in order and drops other calls such as volume changes. Comparing the
  // whole list therefore also shows that no second track was started.
  std::vector<std::string> Played() const {
    std::vector<std::string> files;
    for (const MusicCall& m : music)
      if (m.kind == MusicCall::Play) files.push_back(m.file);
    return files;
  }

  // Finds the first text on the results page that matches exactly, or null. The pointer leads into
  // calls2D, so it must not be used after the records are cleared or more is drawn.
  const Draw2DCall* PageText(const std::string& text) const {
    for (const Draw2DCall& c : calls2D)
      if (c.kind == Draw2DCall::Text && c.surface == kResultsSurface && c.text == text) return &c;
    return nullptr;
  }

  std::string HighScoresPath() const { return DataPath + "Highscores.dat"; }
};

// The command that opens a question, the text record its panel must show and the tooltip its OK
// button must carry.
struct QuestionCase {
  Integer code, record;
  const char* tooltip;
};

TEST_F(MissionEndTest, EitherQuestionHaltsTheBattleAndOffersTheResults) {
  for (const QuestionCase& c : {QuestionCase{kSurrenderCommand, 9, "Surrender"},
                                QuestionCase{kEndMissionCommand, 100, "End Mission"}}) {
    SCOPED_TRACE(c.tooltip);
    RunCommand(c.code);
    const Integer w = FindWindowIndex(kQuestion);
    // Index 0 means not found, so the test stops here before it reads a window that is not there.
    ASSERT_NE(w, 0);
    EXPECT_EQ(GUIWindows[w].X, 342);
    EXPECT_EQ(GUIWindows[w].Y, 329);
    // Starts at 0, which neither case expects, so a question without its text panel fails the
    // comparison below.
    Integer record = 0;
    for (const GUITextPanel& p : GUITextPanels.items)
      if (p.ID == kQuestion) record = p.RecordNo;
    EXPECT_EQ(record, c.record);
    const GUIButton& ok = GUIButtons[FindButtonIndex(kOk)];
    EXPECT_EQ(ok.Command, kResultsCommand);
    EXPECT_EQ(ok.Tooltip, c.tooltip);
    EXPECT_EQ(GUIButtons[FindButtonIndex(kCancel)].Command, kCloseMessageCommand);
    EXPECT_TRUE(SimulationHalted);
    // The floor is the question's own window, which keeps the controls in the windows beneath it
    // from answering.
    EXPECT_EQ(ModalFloor, w);

    // Cancel (its N key): the question goes and the battle runs on.
    InputFrame(512, 300, false, {kN});
    // A frame without the key, so that N is up again before the next round opens its question.
    InputFrame(512, 300);
    EXPECT_EQ(FindWindowIndex(kQuestion), 0);
    EXPECT_EQ(ModalFloor, 0);
    EXPECT_FALSE(SimulationHalted);
  }
}

TEST_F(MissionEndTest, TheQuestionsYesShowsTheResultsWindowOverTheHaltedBattle) {
  // Any value but 0 will do: the check below then shows a reset and not a clock that stood at 0
  // anyway.
  EmblemClock = 0.7f;
  // Without this the later check that the file is gone would also pass if it had never been
  // written.
  ASSERT_TRUE(FileExists(SavesPath + "Recovery"));
  // Removed first, so that finding the file at the end proves that this run wrote it.
  RemoveFile(DataPath, "Highscores.dat");
  HighScores[2].BestRank = 15;  // nothing this game does changes the entry

  RunCommand(kSurrenderCommand);
  // Here the answer goes through the keyboard and the hotkey, where Conclude calls the command
  // directly.
  InputFrame(512, 300, false, {kY});
  InputFrame(512, 300);

  EXPECT_EQ(EmblemClock, 0);
  EXPECT_EQ(FindWindowIndex(kQuestion), 0);
  EXPECT_FALSE(FileExists(SavesPath + "Recovery")) << "the finished mission is no longer offered";
  const Integer w = FindWindowIndex(kResultsWindow);
  ASSERT_NE(w, 0);
  const GUIWindow& window = GUIWindows[w];
  EXPECT_EQ(window.X, 262);
  EXPECT_EQ(window.Y, 184);
  EXPECT_EQ(window.Width, 500);
  EXPECT_EQ(window.Height, 275);
  EXPECT_EQ(window.Kind, 1605);
  // The same slot as kResultsSurface, by which PageText picks out this window's texts.
  EXPECT_EQ(window.SurfaceSlot, 6);
  ExpectSprite(window.Frame, MakeSprite(GeomGUIMenu + 1, 1, 0, 0, 1, 0.5f, 0.75f, 0.3f, 0.5f, 0.8f), "frame");
  const Integer b = FindButtonIndex(600);
  ASSERT_NE(b, 0);
  const GUIButton& button = GUIButtons[b];
  EXPECT_EQ(button.ParentIndex, w);
  EXPECT_EQ(button.X, 393);
  EXPECT_EQ(button.Y, 230);
  EXPECT_EQ(button.Width, 80);
  EXPECT_EQ(button.Height, 35);
  EXPECT_EQ(button.Command, kMissionSelectCommand);
  EXPECT_EQ(button.Tooltip, "Close results window and return to main");
  ExpectSprite(button.SpriteDisabled, MakeSprite(GeomGUIMenu, 1, 0.5f, 0, 1, 0.125f, 1, 0.5f, 0.5f, 0.5f), "disabled");
  ExpectSprite(button.Icon, MakeSprite(GeomGUIBasic, 0, 0.125f, 0, 0.25f, 0.125f, 1, 1, 1, 1), "icon");
  EXPECT_TRUE(FileExists(HighScoresPath())) << "written even though nothing changed";
  EXPECT_EQ(ModalFloor, w);
  EXPECT_TRUE(SimulationHalted);
}

// The rank the mission began with, the rank it ends with and whether the station still stands
// decide the title and the track.
struct ResultCase {
  const char* what;
  Integer difficulty, startRank, rank;
  bool stationStands;
  const char* title;
  const char* music;
};

// The rules in their order: a rank at the target completes the mission; a rank above the starting
// one is a promotion, even with the station lost. Of the two cases without a gain in rank, the one
// with the station standing is a surrender and the one without it a defeat.
TEST_F(MissionEndTest, TheResultTitleAndMusicFollowTheFirstRuleThatHolds) {
  const ResultCase cases[] = {
      {"practise", 0, 0, 0, true, "Result: Mission Complete!", "Victory.mp3"},
      {"target rank", 2, 3, 7, true, "Result: Mission Complete!", "Victory.mp3"},
      {"promotion", 2, 3, 5, true, "Result: Promotion!", "Victory.mp3"},
      {"promotion, station lost", 2, 3, 5, false, "Result: Promotion!", "Victory.mp3"},
      {"surrender", 2, 3, 3, true, "Result: Surrender!", "Defeat.mp3"},
      {"defeat", 2, 3, 2, false, "Result: Defeat!", "Defeat.mp3"},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The last round left its results window open, its music recorded and the battle halted. All
    // three are reset, or Played would return two tracks and the lookups could meet old controls.
    InitGUI();
    ClearRecords();
    SimulationHalted = false;
    Mission.Difficulty = c.difficulty;
    // Four ranks for each step of difficulty: 2 gives 7, which the second case reaches exactly,
    // and 4 would give 15. Difficulty 0 gives -1, which rank 0 already exceeds.
    Mission.TargetRank = static_cast<Integer>(c.difficulty * 4 - 1);
    Mission.StartRank = c.startRank;
    Mission.PlayerRank = c.rank;
    Station.Exists = ToVBool(c.stationStands);
    Conclude();
    EXPECT_NE(PageText(c.title), nullptr);
    EXPECT_EQ(Played(), std::vector<std::string>{c.music});
    EXPECT_EQ(GUIButtons[FindButtonIndex(600)].Command, kMissionSelectCommand);
    // The highest rank in the table is 7, short of the 15 that unlocks a sector.
    EXPECT_FALSE(HighScores[2].Unlocked);
  }
}

TEST_F(MissionEndTest, RankFifteenUnlocksTheSectorAndLeadsToItsReward) {
  // Difficulty 4 goes with target rank 15, as 4 * 4 - 1 in the table test above.
  Mission.Difficulty = 4;
  Mission.TargetRank = 15;
  Mission.PlayerRank = 15;
  Conclude(kEndMissionCommand);
  EXPECT_TRUE(HighScores[2].Unlocked);
  EXPECT_EQ(GUIButtons[FindButtonIndex(600)].Command, kUnlockedCommand);
  // Saved with the rest of the entry.
  HighScores[2].Unlocked = false;
  // The flag was cleared in memory just before, so it can come back only from the file that
  // Conclude wrote.
  ASSERT_TRUE(LoadHighScores());
  EXPECT_TRUE(HighScores[2].Unlocked);
}

// The first three numbers are the entry before the mission, the next three the mission's result,
// and the rest what the entry must hold afterwards.
struct HighScoreCase {
  const char* what;
  Integer bestRank;
  Long highScore, mostKills;
  Integer rank;
  Single points;
  Long kills;  // spread over the classes
  bool replaced;
  Integer expectedBest;
  Long expectedMostKills;
};

// A replaced entry takes rank, points, wave and tech level from the mission, but MostKills keeps
// the larger count: 500 stands against 120, while 100 gives way to it. An entry that is not
// replaced keeps its 100 although the mission had 120.
TEST_F(MissionEndTest, ABetterRankOrMorePointsAtTheSameRankReplacesTheEntry) {
  const HighScoreCase cases[] = {
      {"better rank, fewer points", 3, 9000, 500, 5, 4000.5f, 120, true, 5, 500},
      {"better rank, more kills", 3, 9000, 100, 5, 4000.5f, 120, true, 5, 120},
      {"equal rank, more points", 5, 3000, 100, 5, 4000.5f, 120, true, 5, 120},
      {"equal rank and points", 5, 4000, 100, 5, 4000, 120, false, 5, 100},
      {"equal rank, fewer points", 5, 5000, 100, 5, 4000, 120, false, 5, 100},
      {"worse rank, more points", 6, 10, 100, 5, 4000, 120, false, 6, 100},
      {"forty thousand kills", 3, 0, 0, 5, 4000, 40000, true, 5, 40000},
  };
  for (const HighScoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    InitGUI();
    // A reference into the table, so the checks after Conclude see the entry as it was updated in
    // place.
    HighScore& entry = HighScores[2];
    entry = HighScore{};
    entry.BestRank = c.bestRank;
    entry.HighScore = c.highScore;
    entry.MostKills = c.mostKills;
    // These seeds differ from the mission's tech level 9 and wave 31, so each field tells whether
    // it was overwritten. GamesPlayed must stay 7 in both outcomes.
    entry.TechLevel = 1;
    entry.FinalWave = 4;
    entry.GamesPlayed = 7;
    Mission.PlayerRank = c.rank;
    Mission.Points = c.points;
    Mission.Kills = {};
    // The classes run from 1 to 6 and the first takes the remainder, so the sum is exact: 40000
    // gives 6666 each with 4 left over, hence 6670 + 5 * 6666.
    for (size_t k = 1; k <= 6; ++k) Mission.Kills[k] = static_cast<Single>(c.kills / 6 + (k == 1 ? c.kills % 6 : 0));
    Station.TechLevel = 9;
    Mission.WaveState.CurrentWave = 31;
    Conclude();
    EXPECT_EQ(entry.BestRank, c.expectedBest);
    EXPECT_EQ(entry.MostKills, c.expectedMostKills);
    EXPECT_EQ(entry.GamesPlayed, 7);
    if (c.replaced) {
      EXPECT_EQ(entry.TechLevel, 9);
      // 4000.5 lies halfway between two whole numbers; the expected value goes through RoundLong
      // as well, so the test does not fix which way it falls.
      EXPECT_EQ(entry.HighScore, RoundLong(c.points));
      EXPECT_EQ(entry.FinalWave, 31);
    } else {
      EXPECT_EQ(entry.TechLevel, 1);
      EXPECT_EQ(entry.HighScore, c.highScore);
      EXPECT_EQ(entry.FinalWave, 4);
    }
  }
}

// Practise stays at rank 0 with 0 points: even a fresh entry keeps what it holds.
TEST_F(MissionEndTest, APractiseGameLeavesTheHighScoresAsTheyWere) {
  // Replaces the fixture's mission with one in sector 1 at difficulty 0, whose launch has to be
  // cleared from the records again.
  LaunchMission(1, 0);
  ClearRecords();
  HighScores[1] = HighScore{};
  // Tech level, wave and kills are made nonzero, because a wrongly replaced entry would otherwise
  // look just like the fresh one.
  Station.TechLevel = 5;
  Mission.WaveState.CurrentWave = 3;
  Mission.Kills[1] = 4;
  Conclude();
  EXPECT_EQ(HighScores[1].TechLevel, 0);
  EXPECT_EQ(HighScores[1].FinalWave, 0);
  EXPECT_EQ(HighScores[1].MostKills, 0);
  EXPECT_EQ(Played(), std::vector<std::string>{"Victory.mp3"});
}

struct PlacedText {
  std::string text;
  Integer x, y;
};

// Points is set apart from the other figures on purpose: the page must print it as it stands,
// 1234, and not work it out from the subtotal and the penalty, which would give 1140 - 375 = 765.
TEST_F(MissionEndTest, TheResultsPageListsTheKillsSalvageReloadsAndFinalScore) {
  Mission.Difficulty = 2;
  Mission.PlayerRank = 3;
  Mission.StartRank = 3;
  Mission.TargetRank = 7;
  // Slot 0 is unused; slots 1 to 6 fill rows 15 pixels apart from y 65 to 140. With the multiplier
  // at 1 a row scores count times value: 12 * 10 = 120, 3 * 25 = 75, 2 * 400 = 800.
  Mission.Kills = {0, 12, 3, 0, 1, 0, 2};
  Mission.KillPoints = {0, 10, 25, 60, 120, 200, 400};
  Mission.ScoreMultiplier = 1;
  Mission.TotalSalvage = 2500;
  Mission.Reloads = 4;
  Mission.ReloadPenalty = 375;
  Mission.Points = 1234;
  Conclude();

  const Draw2DCall* title = PageText("Result: Surrender!");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->font, 1);
  EXPECT_EQ(title->size, 15);
  EXPECT_EQ(title->x1, 20);
  EXPECT_EQ(title->y1, 15);

  const std::string rank = RankTitle(3);
  // The difficulty and the rank are centred on x 392 at 4 pixels per character to each side, so
  // the 17 characters of the first start at 392 - 68 = 324. Salvage counts a hundredth of its
  // amount, 2500 giving 25.
  const PlacedText placed[] = {
      {"Kills", 35, 50},
      {"Value", 160, 50},
      {"Score", 250, 50},
      {"Normal Difficulty", static_cast<Integer>(392 - 4 * 17), 50},
      {rank, static_cast<Integer>(392 - 4 * static_cast<Integer>(rank.size())), 210},
      {" Fighters", 35, 65},
      {"12", 168, 65},
      {"120", 258, 65},
      {" Gunships", 35, 80},
      {"75", 258, 80},
      {" Command Ships", 35, 140},
      {"800", 258, 140},
      {"x10", 192, 65},  // a two-digit count moves the value column on
      {"x400", 192, 140},
      {"Total Salvage:", 35, 165},
      {"2500", 168, 165},
      {"25", 258, 165},
      {"SUBTOTAL", 35, 185},
      {"1140", 258, 185},  // 120 + 75 + 120 + 800 kills, 25 salvage
      {"Total Reloads:", 35, 210},
      {"4", 168, 210},
      {"-375", 250, 210},
      {"FINAL SCORE", 35, 230},
      {"1234", 258, 230},
  };
  for (const PlacedText& p : placed) {
    // The lookup takes the first match. "120" is the score of the first class and of the fourth (1
    // * 120), and the place expected here is the first one's.
    const Draw2DCall* c = PageText(p.text);
    ASSERT_NE(c, nullptr) << p.text;
    EXPECT_EQ(c->x1, p.x) << p.text;
    EXPECT_EQ(c->y1, p.y) << p.text;
    EXPECT_EQ(c->font, 0) << p.text;
    EXPECT_EQ(c->size, 10) << p.text;
    EXPECT_TRUE(c->shadow) << p.text;
  }

  // With single-digit counts the value column stands one place further left.
  InitGUI();
  ClearRecords();
  // Only the first count changes, from 12 to 9, which leaves no count with two digits.
  Mission.Kills = {0, 9, 3, 0, 1, 0, 2};
  Conclude();
  const Draw2DCall* value = PageText("x10");
  ASSERT_NE(value, nullptr);
  // The column follows the widest count at 8 pixels a character: 168 + 2 * 8 = 184 here, and 168 +
  // 3 * 8 = 192 above, where even the row with a count of 2 stood at 192.
  EXPECT_EQ(value->x1, 184);
}

TEST_F(MissionEndTest, TheKillTotalIsSummedWithoutWrapping) {
  // The sum lies above 32767, the top of a signed 16-bit number, though each count fits below it.
  Mission.Kills = {0, 20000, 20000, 0, 0, 0, 0};
  EXPECT_EQ(TotalKills(), 40000);
}

// The results button leaves through the fade: mission select (105) keeps the sector chosen, the
// unlock screen (106) shows its reward.
TEST_F(MissionEndTest, TheResultsButtonFadesToMissionSelectWithTheSectorStillChosen) {
  SelectedMission = 2;
  Conclude();
  // Set after Conclude, which leaves ButtonEvent at 0.
  ButtonEvent = FindButtonIndex(600);
  RunCommand(GUIButtons[ButtonEvent].Command);
  ButtonEvent = 0;
  EXPECT_EQ(Screen, 6) << "not before the fade";
  EXPECT_EQ(Gamma.PendingCommand, kMissionSelectCommand);
  EXPECT_EQ(Gamma.Target.Brightness, 0);
  // Stands in for the fade: the screen counts as dark at once, and the same command, run a second
  // time, now gets through.
  Gamma.Current.Brightness = 0;
  RunCommand(Gamma.PendingCommand);
  EXPECT_EQ(Screen, 2);
  EXPECT_EQ(SelectedMission, 2);
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
}
}  // namespace
