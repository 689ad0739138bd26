// A campaign mission on the built content, headless: three wave starts leave their snapshots and
// the pointer on the last, and a rewind to wave 2 restores that battle, which then runs on.
#include "core/mainloop.h"
#include "core/waves.h"
#include "tests/snapshots/snapshots_test_support.h"
#include "tests/support/battle_checker.h"

namespace {

class SnapshotEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    game.CopyBuiltContent();
    BuildGamePaths(game.root);
    InitTrigTables();
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
    ASSERT_TRUE(LoadModels()) << InitStep;
    InitTerrain(1);
    for (Integer i = 0; i < 4; ++i)
      AddJumpPoint(AnglesToDirection(Single(90 * i + 20), 0, 52.5f), i < 3 ? Long{1} : Long{2});
    Screen = 6;
  }
  void TearDown() override { ResetAllState(); }
  static void Frame() {
    UpdateTerrain();
    UpdateStation();
    UpdateEnemies();
    UpdateEffects();
    UpdateWaves();
  }
  TempGameFolder game;
};

}  // namespace

TEST_F(SnapshotEndToEndTest, ThreeWaveStartsThenARewindToWaveTwoThatRunsOn) {
  SeedRandom(31);
  StartMission(D3DVECTOR{}, 1, 2, 180);
  FrameMs = 50;
  long frames = 0;
  while (Mission.WaveState.CurrentWave < 3 || Mission.WaveState.WaveTimer < 2000) {
    Frame();
    ASSERT_LT(++frames, 5000);
  }
  ASSERT_GT(EnemyShips.Upper(), 0) << "the waves' ships spawned";
  EXPECT_EQ(ListFiles(SavesPath, ""), (std::vector<std::string>{"Recovery", "Wave 0", "Wave 1", "Wave 2", "Wave 3"}));
  Integer sector = 0, difficulty = 0, wave = 0;
  ASSERT_TRUE(ReadRecoveryPointer(sector, difficulty, wave));
  EXPECT_EQ(sector, 1);
  EXPECT_EQ(difficulty, 2);
  EXPECT_EQ(wave, 3);

  // The rewind of the command: one more reload, then the load.
  const std::string waveTwo = ReadTextFile(WaveSnapshotPath(2));
  ASSERT_TRUE(CheckWaveSnapshot(2));
  Mission.Reloads = static_cast<Integer>(Mission.Reloads + 1);
  ASSERT_TRUE(LoadWaveSnapshot(2));
  EXPECT_EQ(Mission.WaveState.CurrentWave, 2);
  EXPECT_EQ(Mission.Reloads, 1);
  // The battle is wave 2's: its bytes after the mission values are the file's.
  const size_t missionValues = 19 * kSnapshotRecordLength;
  EXPECT_EQ(BattleBytes().substr(missionValues), waveTwo.substr(missionValues));
  EXPECT_TRUE(BattleReferencesHold());
  ASSERT_TRUE(ReadRecoveryPointer(sector, difficulty, wave));
  EXPECT_EQ(wave, 2);

  for (int f = 0; f < 300; ++f) {
    Frame();
    ASSERT_TRUE(BattleReferencesHold()) << "frame " << f;
  }
}
