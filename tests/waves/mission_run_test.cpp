// A campaign mission end to end, headless, on the built content: the start writes its wave log,
// and the battle runs frame by frame through the five simulation updates until wave 2 has
// launched. Wave 1's ships arrive as their group gave them: design, level, salvage value and
// formation anchor, at the group's jump point.
#include <cmath>

#include "backdrop/backdrop.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/snapshots.h"
#include "core/startup.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "platform/files.h"
#include "station/station.h"
#include "tests/support/battle_checker.h"
#include "tests/support/test_support.h"
#include "tests/waves/waves_test_support.h"

namespace {

class MissionRunTest : public WavesTest {
 protected:
  void SetUp() override {
    WavesTest::SetUp();
    game.CopyBuiltContent();
    BuildGamePaths(game.root);  // the reset above cleared the paths the folder had set
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
    ASSERT_TRUE(LoadModels()) << InitStep;
    InitTerrain(1);
    for (Integer i = 0; i < 4; ++i)
      AddJumpPoint(AnglesToDirection(Single(90 * i + 20), 0, 52.5f), i < 3 ? Long{1} : Long{2});
  }
  static void Frame() {
    UpdateTerrain();
    UpdateStation();
    UpdateEnemies();
    UpdateEffects();
    UpdateWaves();
  }
  TempGameFolder game;
};

// The offset as SpawnEnemy turns it: about the vertical axis, to face the station from the
// group's point.
D3DVECTOR Turned(const D3DVECTOR& offset, const D3DVECTOR& point) {
  Single length, yaw, pitch;
  DirectionToAngles(yaw, pitch, VecScale(VecNormalize(point, length), -1));
  return VecRotateY(offset, yaw);
}

}  // namespace

TEST_F(MissionRunTest, ACampaignAtNormalLaunchesItsFirstTwoWavesAsGenerated) {
  DeveloperMode = true;
  Screen = 6;
  SeedRandom(23);
  StartMission(D3DVECTOR{}, 1, 2, 180);
  EXPECT_EQ(ReadTextFile(DataPath + "Logs/Terran.ini").rfind("Level: Terran\tMode: Normal\r\n\r\nWave 1: Terran", 0), 0u);
  ASSERT_EQ(Mission.WaveState.Waves.Upper(), 100);
  EXPECT_EQ(SavedSnapshotWaves(), std::vector<Long>{0});

  FrameMs = 20;
  long frame = 0;
  // Wave 1 starts after 30 s; its single group launches in the next frame.
  while (Mission.WaveState.CurrentWave < 1) {
    Frame();
    ++frame;
    ASSERT_LT(frame, 2000);
  }
  EXPECT_EQ(frame, 1500);
  EXPECT_EQ(EnemyShips.Upper(), 0) << "the starting frame launches nothing";
  Frame();
  ++frame;
  const WaveGroup& group = GroupOf(1, 1);
  ASSERT_EQ(Mission.WaveState.Waves[1].Groups.Upper(), 1);
  EXPECT_FALSE(IsTrue(group.Pending));
  ASSERT_GE(group.Ships.Upper(), 1);
  ASSERT_GE(EnemyShips.Upper(), group.Ships.Upper());
  EXPECT_EQ(group.ArrivalMode, ArrivalJumpPoint);
  ASSERT_GT(group.JumpPoint, 0);
  EXPECT_TRUE(IsTrue(Scene.JumpPoints[group.JumpPoint].Active));
  EXPECT_LE(Scene.JumpPoints[group.JumpPoint].Type, 1) << "sector 1 uses the ordinary jump points";
  for (Long s = 1; s <= group.Ships.Upper(); ++s) {
    const WaveShip& planned = group.Ships[s];
    const EnemyShip& ship = EnemyShips[s];
    const EnemyDesign& design = EnemyDesigns[planned.Design];
    EXPECT_EQ(ship.Info.Name, design.Name) << s;
    EXPECT_EQ(ship.Info.Model, design.Model) << s;
    EXPECT_EQ(ship.Info.Level, 1 - design.Wave + 1) << s;
    EXPECT_EQ(ship.Info.Value, planned.Value) << s;
    ExpectVectorNear(ship.Anchor, Turned(planned.Offset, group.Position));
    ExpectVectorNear(ship.Position, group.Position);
  }

  // Wave 2 starts 30.2 s after wave 1 and launches in the frame after.
  while (Mission.WaveState.CurrentWave < 2) {
    Frame();
    ++frame;
    ASSERT_LT(frame, 4000);
    ASSERT_TRUE(BattleReferencesHold()) << "frame " << frame;
  }
  EXPECT_EQ(frame, 1500 + 1510);
  Frame();
  EXPECT_FALSE(IsTrue(GroupOf(2, 1).Pending));
  EXPECT_GE(EnemyShips.Upper(), GroupOf(2, 1).Ships.Upper());
  EXPECT_TRUE(IsTrue(Station.Exists));
  EXPECT_EQ(SavedSnapshotWaves(), (std::vector<Long>{0, 1, 2}));
  Integer sector = 0, difficulty = 0, wave = 0;
  ASSERT_TRUE(ReadRecoveryPointer(sector, difficulty, wave)) << "a real battle's snapshot passes its checks";
  EXPECT_EQ(sector, 1);
  EXPECT_EQ(difficulty, 2);
  EXPECT_EQ(wave, 2);
}
