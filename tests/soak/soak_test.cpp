// The battle soak in CI: a campaign's early waves with a rewind and the station's loss, a block of
// mid-game waves, and the menu's backdrop waves, each checked after every frame. The seed and the
// report are printed; a failure names the frame, the broken invariants and their records.
#include <gtest/gtest.h>

#include <iostream>

#include "tests/support/battle_soak.h"

namespace {

constexpr long kFrameLimit = 30000;  // a run that has not ended by then hangs

void ExpectBattle(const SoakReport& report, bool underFire) {
  std::cout << report.Text();
  ASSERT_TRUE(report.Passed()) << report.failure;
  EXPECT_LT(report.frames, kFrameLimit) << "the run came to its end";
  EXPECT_GT(report.kills, 0) << "the station fought back";
  EXPECT_GT(report.draws, report.frames) << "every frame was drawn";
  // The early waves' craft and the menu's ships die before they come within their reach of the
  // strong stations; the mid-game waves fight their way in.
  if (underFire) {
    EXPECT_GT(report.shipShots, 0) << "the ships fought";
    EXPECT_GT(report.stationHits, 0) << "their shots reached the station";
    EXPECT_GT(report.peakDebris, 0) << "wrecks were left";
  }
}

TEST(Soak, ACampaignsEarlyWavesWithARewindAndTheStationsLoss) {
  SoakOptions options;
  options.sector = 1;
  options.difficulty = 4;
  options.seed = 20261;
  options.waves = 2;
  options.rewinds = 1;
  options.loseStation = true;
  options.maxFrames = kFrameLimit;
  const SoakReport report = RunBattleSoak(options);
  ExpectBattle(report, false);
  EXPECT_GT(report.peakDebris, 0) << "wrecks were left";
  EXPECT_EQ(report.rewinds, 1);
  EXPECT_TRUE(report.stationLost);
}

TEST(Soak, ABlockOfMidGameWaves) {
  SoakOptions options;
  options.sector = 3;
  options.difficulty = 3;
  options.seed = 35003;
  options.firstWave = 35;
  options.waves = 1;
  options.rewinds = 1;
  // About 40 s of battle, a rewind included: the wave's groups arrive, fire on the station and
  // lose ships. Whole waves from here on run through tools/soak.sh (this station falls a few
  // hundred frames later).
  options.maxFrames = 1500;
  const SoakReport report = RunBattleSoak(options);
  std::cout << report.Text();
  ASSERT_TRUE(report.Passed()) << report.failure;
  EXPECT_GT(report.shipShots, 0) << "the ships fought";
  EXPECT_GT(report.stationHits, 0) << "their shots reached the station";
  EXPECT_GT(report.kills, 0) << "the station fought back";
  EXPECT_GT(report.peakDebris, 0) << "wrecks were left";
  EXPECT_GT(report.draws, report.frames) << "every frame was drawn";
  EXPECT_EQ(report.firstWave, 35);
  EXPECT_FALSE(report.stationLost);
}

TEST(Soak, TheMenusBackdropWaves) {
  SoakOptions options;
  options.sector = 0;
  options.difficulty = 4;
  options.seed = 7;
  options.waves = 20;  // the five backdrop waves four times over, at ten times the campaign's pace
  options.maxFrames = kFrameLimit;
  const SoakReport report = RunBattleSoak(options);
  ExpectBattle(report, false);
}

}  // namespace
