// The developer wave log, byte for byte: header, wave line, group lines with their class tags,
// the totals line with its rank, CR LF line ends; and a log that was never opened.
#include "core/paths.h"
#include "platform/files.h"
#include "tests/support/test_support.h"
#include "tests/waves/waves_test_support.h"

namespace {

class WaveLogTest : public WavesTest {
 protected:
  void SetUp() override {
    WavesTest::SetUp();
    BuildGamePaths(game.root);  // the reset above cleared the paths the folder had set
    Mission.ScoreMultiplier = 1;
    Mission.PointScale = 1;
    const Single kills[] = {20, 50, 100, 250, 500, 1000};
    for (size_t c = 1; c <= 6; ++c) Mission.KillPoints[c] = kills[c - 1];
  }
  TempGameFolder game;
};

DesignPick TaggedPick(Integer design, Integer shipClass, Single count) {
  DesignPick p;
  p.Design = design;
  p.Class = shipClass;
  p.Count = count;
  return p;
}

}  // namespace

TEST_F(WaveLogTest, TheFirstWaveOfANormalTerranMissionByteForByte) {
  const Integer bomber = AddFleetDesign(1, 1, 100, 1, 1, 1);
  AddFleetDesign(1, 2, 75);
  {
    ScriptedDraws quiet;
    AddJumpPoint(D3DVECTOR{0, 0, -52.5f}, 1);
  }
  ASSERT_EQ(bomber, 1);
  // Wave 1: one group of 275 through the jump point. Two bombers spend half of it and more, one
  // gunship the 75 left; the gunship leads.
  ScriptedDraws draws{0.5f, 0, DrawFor(1, 1, 6), 0.2f, 0, DrawFor(1, 1, 2), 0, DrawFor(1, 1, 2)};
  OpenWaveLog(1, 2);
  GenerateWave(1, 2, true);
  EXPECT_TRUE(CloseWaveLog());
  EXPECT_EQ(ReadTextFile(DataPath + "Logs/Terran.ini"),
            "Level: Terran\tMode: Normal\r\n"
            "\r\n"
            "Wave 1: Terran    Value: 275    Resources: 1275\r\n"
            "Group 1: G x 1  B x 2  \r\n"
            "Total Points: 119.9625\tRank: CDT\r\n");
}

TEST_F(WaveLogTest, EveryClassHasItsTag) {
  const Integer bomber = AddFleetDesign(1, 1, 10, 1, 1, 1);
  const Integer fighter = AddFleetDesign(1, 1, 10, 1, 1, 2);
  List<DesignPick> picks;
  picks.Append(TaggedPick(bomber, 1, 3));
  picks.Append(TaggedPick(fighter, 1, 12));
  for (Integer c = 2; c <= 6; ++c) picks.Append(TaggedPick(fighter, c, Single(c)));
  EXPECT_EQ(WaveLogGroupLine(4, picks), "Group 4: B x 3  F x 12  G x 2  D x 3  Cr x 4  Ca x 5  HC x 6  ");
}

TEST_F(WaveLogTest, TheTotalsSumEveryWaveSoFarAndGiveTheirRank) {
  AddFleetDesign(1, 4, 100);
  // Two waves of one group each: a cruiser worth 10000 and one worth 30000 at Normal.
  for (Single value : {10000.0f, 30000.0f}) {
    Wave wave;
    WaveGroup group;
    WaveShip ship;
    ship.Design = 1;
    ship.Value = value;
    group.Ships.Append(ship);
    wave.Groups.Append(group);
    Mission.WaveState.Waves.Append(wave);
  }
  // 235 + 250 + 705 + 250 = 1440: Cadet; at a point scale of 2, 2880 is Petty Officer.
  EXPECT_EQ(WaveLogTotalsLine(2), "Total Points: 1440\tRank: CDT");
  Mission.PointScale = 2;
  EXPECT_EQ(WaveLogTotalsLine(2), "Total Points: 1440\tRank: PO");
}

TEST_F(WaveLogTest, ALogNeverOpenedWritesNothing) {
  AddFullFixtureFleet();
  {
    ScriptedDraws draws;
    GenerateWave(1, 2, true);
  }
  EXPECT_TRUE(CloseWaveLog());
  EXPECT_FALSE(FileExists(DataPath + "Logs/Terran.ini"));
  // A folder that cannot take the log reports it.
  OpenWaveLog(2, 1);
  DataPath = game.Path("Missing") + "/";
  EXPECT_FALSE(CloseWaveLog());
}
