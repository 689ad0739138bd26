// The player's rank from the mission's points, and its titles; the fresh mission record.
#include <gtest/gtest.h>

#include <cmath>

#include "core/mission.h"
#include "core/reset.h"

namespace {

class RankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // With a scale of 1 the points in the tables are compared with the thresholds as they stand;
    // it follows the reset, which renews the record.
    Mission.PointScale = 1;
  }
  void TearDown() override { ResetAllState(); }
};

using MissionRecordTest = RankTest;

}  // namespace

TEST_F(RankTest, TheHighestRankWhoseThresholdTheScoreReaches) {
  // The pairs sit on either side of a threshold: at difficulty 2, 53999 gives rank 6 and 54000
  // gives 7. Difficulty also caps the rank, so 1e6 points still give 7 at difficulty 2, and 1e9
  // give 11 at difficulty 3. Difficulty 0, values outside 0 to 4, negative points and NaN all
  // yield rank 0.
  struct Case {
    Integer difficulty;
    Single points;
    Integer rank;
  } cases[] = {
      {2, 1499.9999f, 0}, {2, 1500, 1},      {2, 54000, 7},     {2, 1e6f, 7},    {2, 53999, 6},
      {4, 100000, 15},    {4, 99999, 14},    {4, 999, 0},       {3, 78000, 11},  {3, 1e9f, 11},
      {1, 26000, 3},      {1, 25999, 2},     {1, 7500, 2},      {0, 1e9f, 0},    {0, 0, 0},
      {5, 1e6f, 0},       {-1, 1e6f, 0},     {2, -5, 0},        {2, NAN, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CalcRank(c.points, c.difficulty), c.rank) << c.difficulty << " " << c.points;
}

TEST_F(RankTest, PointsAreScaledByTheParValue) {
  Mission.PointScale = 0.5f;  // ParValue 2
  // 3000 * 0.5 is 1500, exactly the first threshold; 2999 * 0.5 is 1499.5 and falls short.
  EXPECT_EQ(CalcRank(3000, 2), 1);
  EXPECT_EQ(CalcRank(2999, 2), 0);
}

TEST_F(RankTest, TitlesAndAbbreviations) {
  // Ranks run from 0 to 15; -1 and 16 lie just outside and must give empty text for both the title
  // and the abbreviation.
  struct Case {
    Integer rank;
    const char* title;
    const char* abbrev;
  } cases[] = {
      {0, "Cadet", "CDT"},          {1, "Petty Officer", "PO"},         {6, "Lieutenant Commander", "LCDR"},
      {8, "Lieutenant Captain", "LCAPT"}, {12, "Commodore", "CDRE"},    {15, "Admiral", "ADM"},
      {-1, "", ""},                 {16, "", ""},                       {-32768, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RankTitle(c.rank), c.title) << c.rank;
    EXPECT_EQ(RankAbbrev(c.rank), c.abbrev) << c.rank;
  }
  // Feeds a computed rank to the lookups: 100000 points at difficulty 4 reach 15, the last entry.
  EXPECT_EQ(RankTitle(CalcRank(100000, 4)), "Admiral");
  EXPECT_EQ(RankAbbrev(CalcRank(100000, 4)), "ADM");
}

TEST_F(MissionRecordTest, AResetLeavesAFreshRecordWithEmptyListsThatHoldElementZero) {
  // Changes a plain value, two lists and a nested flag first, so that the reset has something to
  // undo.
  Mission.Points = 5;
  Mission.WaveState.Waves.Append(Wave{});
  Mission.Station.Hardpoints.Append(Hardpoint{});
  Mission.TutorialState.TutorialMode = kTrue;
  ResetAllState();
  EXPECT_EQ(Mission.Points, 0);
  // Upper is the highest index, not a count: an empty list reports 0 and still has an element 0 to
  // read, which is why the nested lists below can be reached through [0].
  EXPECT_EQ(Mission.WaveState.Waves.Upper(), 0);
  EXPECT_EQ(Mission.WaveState.Waves[0].Groups.Upper(), 0);
  EXPECT_EQ(Mission.WaveState.Waves[0].Groups[0].Ships.Upper(), 0);
  EXPECT_EQ(Mission.Station.Hardpoints.Upper(), 0);
  EXPECT_EQ(Mission.TutorialState.TutorialMode, kFalse);
  EXPECT_EQ(Mission.PointerState.SelectionState.Selection.Upper(), 0);
}
