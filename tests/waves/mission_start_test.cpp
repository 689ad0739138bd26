// Mission start: the scoring constants of each difficulty, the money and the wave clock, the
// opening waves of each kind of scene, what a start keeps, and what it calls.
#include "core/paths.h"
#include "core/startup.h"
#include "platform/files.h"
#include "station/station.h"
#include "tests/support/test_support.h"
#include "tests/waves/waves_test_support.h"

namespace {

// Runs StartMission on a fixture fleet with four jump points and checks what it leaves in the
// globals: Mission, Station, the saved snapshots, the recovery record and the log files. Start
// wraps the call in scripted draws, so the outcome does not hang on chance. What a start does also
// depends on Screen, DeveloperMode and TutorialMode, which must be set before it is called. Many
// tests first put values in the globals that a start would not leave there, so that a reset can be
// told from a field that was never touched, and clear the saves when an earlier start has written
// some.
class MissionStartTest : public WavesTest {
 protected:
  // The base class resets the globals, so it must run before the fleet and the jump points are
  // added.
  void SetUp() override {
    WavesTest::SetUp();
    AddFullFixtureFleet();
    // Prices rise with the wave, as the real fleet's do, so that late groups stay small.
    for (Long d = 1; d <= EnemyDesigns.Upper(); ++d) EnemyDesigns[d].ValueLvl = EnemyDesigns[d].Value;
    AddFourJumpPoints(1, 1, 2, 2);
    // The start makes one ordnance state per technology, so this size is what the station's nine
    // OrdnanceStates come from.
    TechTables.OrdnanceTechs.Resize(9);
  }
  // The script lives just for this call. The height of -1.25 and the default turn of 180 are the
  // values the station's position and matrix are checked against; the backdrop tests pass -30
  // instead.
  void Start(Integer sector, Integer difficulty, Single rotation = 180) {
    ScriptedDraws draws;
    StartMission(D3DVECTOR{0, -1.25f, 0}, sector, difficulty, rotation);
  }
};

}  // namespace

// The constants follow from the difficulty d: the multiplier is d / 2, the target rank 4 * d - 1,
// and the kill points are the Normal row times the multiplier. For d = 3 that is 1.5, 11 and 20 *
// 1.5 = 30 for the first class.
TEST_F(MissionStartTest, ScoringConstantsOfEachDifficulty) {
  struct Case {
    Integer difficulty;
    Single multiplier;
    Integer targetRank;
    Single killPoints[6];
  } cases[] = {
      {0, 0, -1, {0, 0, 0, 0, 0, 0}},
      {1, 0.5f, 3, {10, 25, 50, 125, 250, 500}},
      {2, 1, 7, {20, 50, 100, 250, 500, 1000}},
      {3, 1.5f, 11, {30, 75, 150, 375, 750, 1500}},
      {4, 2, 15, {40, 100, 200, 500, 1000, 2000}},
  };
  for (const Case& c : cases) {
    Start(3, c.difficulty);
    EXPECT_EQ(Mission.ScoreMultiplier, c.multiplier) << c.difficulty;
    EXPECT_EQ(Mission.TargetRank, c.targetRank) << c.difficulty;
    // KillPoints is indexed by ship class from 1, the table row from 0.
    for (size_t k = 1; k <= 6; ++k) EXPECT_EQ(Mission.KillPoints[k], c.killPoints[k - 1]) << c.difficulty << " " << k;
  }
}

TEST_F(MissionStartTest, ACampaignStartsWithAHundredWavesItsMoneyAndItsClock) {
  // The start rank is read from the high score of the sector being started, so entry 2 belongs to
  // the Start(2, ...) below.
  HighScores[2].BestRank = 6;
  ParValue = 1.25f;
  // These are values a start does not leave behind, so the checks at the end of the test prove a
  // reset and not a default that was there before.
  Mission.PointerState.ClickAction = -1;
  Mission.PointerState.WorldInputEnabled = kFalse;
  Mission.PointerState.CursorPoint = D3DVECTOR{1, 2, 3};
  Mission.PointerState.PickDirection = D3DVECTOR{0, 1, 0};
  Start(2, 2, 180);
  const WaveState& clock = Mission.WaveState;
  EXPECT_EQ(clock.Waves.Upper(), 100);
  for (Long w = 1; w <= 100; ++w) {
    EXPECT_EQ(clock.Waves[w].Race, 2) << w;
    EXPECT_GE(clock.Waves[w].Groups.Upper(), 1) << w;
  }
  // Slot 0 of a List can be read although Upper does not count it. It has to stay an empty wave,
  // since CurrentWave is 0 until the first wave starts.
  EXPECT_EQ(clock.Waves[0].Groups.Upper(), 0);
  EXPECT_EQ(clock.Waves[0].Groups[0].Ships.Upper(), 0);
  EXPECT_EQ(clock.CurrentWave, 0);
  EXPECT_EQ(clock.WaveTimer, 0);
  EXPECT_EQ(clock.WaveInterval, 30000);
  EXPECT_EQ(Mission.Resources, 3500);
  EXPECT_EQ(Mission.StartRank, 6);
  // The scale is the inverse of ParValue: 1 / 1.25 = 0.8.
  EXPECT_EQ(Mission.PointScale, 1 / 1.25f);
  EXPECT_EQ(Mission.Sector, 2);
  EXPECT_EQ(Mission.Difficulty, 2);
  const PointerState& p = Mission.PointerState;
  EXPECT_EQ(p.ClickAction, 0);
  EXPECT_TRUE(IsTrue(p.WorldInputEnabled));
  ExpectVectorNear(p.CursorPoint, D3DVECTOR{}, 0);
  ExpectVectorNear(p.PickOrigin, D3DVECTOR{}, 0);
  ExpectVectorNear(p.PickDirection, D3DVECTOR{}, 0);
}

// All three rows start sector 0, and Screen alone decides between them. The showcase's timer
// begins at the full interval of 30000, so its single wave starts in the first frame, while the
// menu waits a whole interval.
TEST_F(MissionStartTest, TheMenuBackdropAndTheShowcase) {
  struct Case {
    Integer screen;
    Long waves;
    Single timer;
    Integer race;
  } cases[] = {{0, 5, 0, 2}, {1, 5, 0, 2}, {5, 1, 30000, 1}};
  for (const Case& c : cases) {
    Screen = c.screen;
    Start(0, 4, -30);
    EXPECT_EQ(Mission.WaveState.Waves.Upper(), c.waves) << c.screen;
    EXPECT_EQ(Mission.WaveState.WaveTimer, c.timer) << c.screen;
    EXPECT_EQ(Mission.WaveState.WaveInterval, 30000);
    for (Long w = 1; w <= c.waves; ++w) EXPECT_EQ(Mission.WaveState.Waves[w].Race, c.race) << c.screen;
    EXPECT_EQ(Station.Hardpoints.Upper(), kCompactSlotCount);
  }
}

TEST_F(MissionStartTest, ALessonStartsWithoutWavesLogOrSnapshot) {
  TempGameFolder game;
  // Developer mode is on so that the missing log is due to the lesson and not to the mode.
  DeveloperMode = true;
  Mission.TutorialState.TutorialMode = kTrue;
  Start(1, 2);
  EXPECT_EQ(Mission.WaveState.Waves.Upper(), 0);
  EXPECT_EQ(Mission.WaveState.Waves[0].Groups.Upper(), 0);
  EXPECT_TRUE(SavedSnapshotWaves().empty());
  EXPECT_TRUE(RecoveryRecords().empty());
  EXPECT_FALSE(FileExists(DataPath + "Logs/Terran.ini"));
  EXPECT_TRUE(IsTrue(Station.Exists));
  EXPECT_EQ(Station.Hardpoints.Upper(), kCompactSlotCount);
  EXPECT_EQ(Mission.Resources, 3500);
}

// A sector 0 start leaves StartRank alone. The high score is lowered to 2 in between, so that a
// rank read again would show up as 2 instead of 9.
TEST_F(MissionStartTest, TheBackdropKeepsTheStartRankOfTheLastCampaign) {
  HighScores[3].BestRank = 9;
  Start(3, 2);
  EXPECT_EQ(Mission.StartRank, 9);
  HighScores[3].BestRank = 2;
  Screen = 0;
  Start(0, 4, -30);
  EXPECT_EQ(Mission.StartRank, 9);
}

TEST_F(MissionStartTest, TwoStartsInARowGiveTheSameMoneyScoreAndClock) {
  Start(1, 3);
  Mission.Resources = 12;
  Mission.Points = 5000;
  Mission.PlayerRank = 9;
  Mission.TotalSalvage = 777;
  Mission.Reloads = 3;
  Mission.ReloadPenalty = 40;
  Mission.Kills[2] = 14;
  Mission.WaveState.CurrentWave = 37;
  Mission.WaveState.WaveTimer = 1234;
  // The interval a campaign has reached at wave 37: 30000 + 37 * 200.
  Mission.WaveState.WaveInterval = 37400;
  Start(1, 3);
  EXPECT_EQ(Mission.Resources, 3500);
  EXPECT_EQ(Mission.Points, 0);
  EXPECT_EQ(Mission.PlayerRank, 0);
  EXPECT_EQ(Mission.TotalSalvage, 0);
  EXPECT_EQ(Mission.Reloads, 0);
  EXPECT_EQ(Mission.ReloadPenalty, 0);
  for (size_t c = 1; c <= 6; ++c) EXPECT_EQ(Mission.Kills[c], 0);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 0);
  EXPECT_EQ(Mission.WaveState.WaveTimer, 0);
  EXPECT_EQ(Mission.WaveState.WaveInterval, 30000);
  // The second start replaces the opening waves; appending them would give 200.
  EXPECT_EQ(Mission.WaveState.Waves.Upper(), 100);
}

TEST_F(MissionStartTest, ASectorOrDifficultyOutsideTheTablesChangesNothing) {
  Start(2, 1);
  // A start that went through would set 3500, wave 0 and a new hull, so these marks show that
  // nothing ran. The wave count alone could not, being 100 either way.
  Mission.Resources = 42;
  Mission.WaveState.CurrentWave = 5;
  Station.Hull = 77;
  ClearSaves();
  // Both tables run from 0 to 4, and each row steps just outside one end of one of them.
  for (auto [sector, difficulty] : {std::pair<Integer, Integer>{5, 2}, {-1, 2}, {1, -1}, {1, 5}}) {
    Start(sector, difficulty);
    EXPECT_EQ(Mission.Sector, 2);
    EXPECT_EQ(Mission.Difficulty, 1);
    EXPECT_EQ(Mission.Resources, 42);
    EXPECT_EQ(Mission.WaveState.CurrentWave, 5);
    EXPECT_EQ(Mission.WaveState.Waves.Upper(), 100);
    EXPECT_EQ(Station.Hull, 77);
    EXPECT_TRUE(SavedSnapshotWaves().empty());
  }
}

TEST_F(MissionStartTest, ItClearsTheSelectionBuildsTheStationAndSavesWaveZero) {
  Start(1, 2);
  // The selection is made after the first start, because the next one clears it; the assertion
  // makes sure there is something to clear.
  ToggleSelection(1, 1, false);
  ASSERT_EQ(Mission.PointerState.SelectionState.Selection.Upper(), 1);
  ClearSaves();
  Start(4, 1, 180);
  EXPECT_EQ(Mission.PointerState.SelectionState.Selection.Upper(), 0);
  EXPECT_EQ(Mission.PointerState.SelectionState.SelectionKind, 0);
  EXPECT_TRUE(IsTrue(Station.Exists));
  ExpectVectorNear(Station.Position, D3DVECTOR{0, -1.25f, 0}, 0);
  // The matrix is built from the same turn and height that Start passes, so the elements can be
  // compared exactly.
  const D3DMATRIX turned = BuildWorldMatrix(1, 1, 1, 0, 180, 0, 0, -1.25f, 0, 0, 0, 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Station.World.m[r][c], turned.m[r][c]);
  EXPECT_EQ(Station.Hardpoints.Upper(), kFullSlotCount);
  EXPECT_EQ(Station.OrdnanceStates.Upper(), 9);
  EXPECT_EQ(SavedSnapshotWaves(), std::vector<Long>{0});
  // The record holds sector, difficulty and wave, in that order.
  EXPECT_EQ(RecoveryRecords(), (std::vector<Integer>{4, 1, 0}));

  // The menu backdrop writes neither file: its wave 0 would replace the campaign's.
  ClearSaves();
  Screen = 0;
  Start(0, 4, -30);
  EXPECT_TRUE(SavedSnapshotWaves().empty());
  EXPECT_TRUE(RecoveryRecords().empty());
}

// The sector picks the file and the level name. The Omega header stops before the race, since that
// sector draws its first one.
TEST_F(MissionStartTest, DeveloperModeWritesTheSectorsWaveLog) {
  TempGameFolder game;
  struct Case {
    Integer sector, difficulty, screen;
    const char* file;
    const char* header;
  } cases[] = {
      {0, 4, 0, "Menu.ini", "Level: Menu\tMode: Very Hard\r\n\r\nWave 1: Velari"},
      {1, 0, 6, "Terran.ini", "Level: Terran\tMode: Practise\r\n\r\nWave 1: Terran"},
      {2, 1, 6, "Velari.ini", "Level: Velari\tMode: Easy\r\n\r\nWave 1: Velari"},
      {3, 3, 6, "Arcalian.ini", "Level: Arcalian\tMode: Hard\r\n\r\nWave 1: Arcalian"},
      {4, 2, 6, "Omega.ini", "Level: Omega\tMode: Normal\r\n\r\nWave 1: "},
  };
  DeveloperMode = true;
  for (const Case& c : cases) {
    Screen = c.screen;
    Start(c.sector, c.difficulty);
    const std::string text = ReadTextFile(DataPath + "Logs/" + c.file);
    // rfind with position 0 can match only at the very start, so this tests that the text begins
    // with the header.
    EXPECT_EQ(text.rfind(c.header, 0), 0u) << c.file;
    // One wave line per opening wave.
    size_t waves = 0;
    // The first wave line is counted too, because the blank line after the header ends in the same
    // line break.
    for (size_t at = text.find("\r\nWave "); at != std::string::npos; at = text.find("\r\nWave ", at + 1)) ++waves;
    EXPECT_EQ(waves, c.sector == 0 ? 5u : 100u) << c.file;
  }
  DeveloperMode = false;
  // The loop above left this file behind; it must go, or its presence would say nothing about the
  // start that follows.
  RemoveFile(DataPath + "Logs/", "Terran.ini");
  Start(1, 2);
  EXPECT_FALSE(FileExists(DataPath + "Logs/Terran.ini")) << "only in developer mode";
}
