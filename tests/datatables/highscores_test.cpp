/*
 * Checks the high-score file by saving the four sectors, changing the memory and loading again.
 * The tests rely on its fixed layout of 28 records of 128 bytes, seven fields for each sector in
 * turn. They also cover the first start without a file and developer mode, which changes the
 * loaded table but not the file.
 */
#include "tests/datatables/fixtures.h"

namespace {
// Values differ by sector and stay within what the load accepts: ranks run from 11 to 14, below
// the limit of 15. Scores such as 100007 need more than 16 bits. Sectors 1 and 3 are unlocked, 2
// and 4 locked.
void FillHighScores() {
  for (int s = 1; s <= 4; ++s) {
    HighScore& h = GameData.HighScores[static_cast<size_t>(s)];
    h.BestRank = static_cast<Integer>(s + 10);
    h.TechLevel = static_cast<Integer>(s);
    h.HighScore = 100000 * s + 7;
    h.FinalWave = static_cast<Integer>(40 + s);
    h.MostKills = 70000 * s;
    h.GamesPlayed = static_cast<Integer>(3 * s);
    h.Unlocked = s % 2 == 1;
  }
}
}  // namespace

TEST(HighScores, AFreshStartHasZerosAndTheFirstSaveWrites28Records) {
  TempGameFolder game;
  // Filled first so that the zeros below prove the load clears old values when there is no file.
  FillHighScores();
  ASSERT_TRUE(LoadHighScores());
  for (const HighScore& h : GameData.HighScores) {
    EXPECT_EQ(h.BestRank, 0);
    EXPECT_EQ(h.HighScore, 0);
    EXPECT_FALSE(h.Unlocked);
  }
  EXPECT_TRUE(FileExists(game.Path("Data/Highscores.dat")));  // created empty by the load
  EXPECT_EQ(ReadTextFile(game.Path("Data/Highscores.dat")).size(), 0u);
  ASSERT_TRUE(SaveHighScores());
  EXPECT_EQ(ReadTextFile(game.Path("Data/Highscores.dat")).size(), 28u * 128u);
}

TEST(HighScores, EveryFieldOfEverySectorRoundTrips) {
  TempGameFolder game;
  FillHighScores();
  ASSERT_TRUE(SaveHighScores());
  ClearHighScores();
  ASSERT_TRUE(LoadHighScores());
  for (int s = 1; s <= 4; ++s) {
    const HighScore& h = GameData.HighScores[static_cast<size_t>(s)];
    EXPECT_EQ(h.BestRank, s + 10);
    EXPECT_EQ(h.TechLevel, s);
    EXPECT_EQ(h.HighScore, 100000 * s + 7);
    EXPECT_EQ(h.FinalWave, 40 + s);
    EXPECT_EQ(h.MostKills, 70000 * s);
    EXPECT_EQ(h.GamesPlayed, 3 * s);
    EXPECT_EQ(h.Unlocked, s % 2 == 1);
  }
  // Sector 2 begins at record 8: its best rank.
  std::string bytes = ReadTextFile(game.Path("Data/Highscores.dat"));
  // Seven records come before it, so the rank's low byte is at 896 and holds 2 + 10 = 12.
  EXPECT_EQ(bytes[7 * 128], 12);
}

TEST(HighScores, ResetWritesZeros) {
  TempGameFolder game;
  FillHighScores();
  ASSERT_TRUE(SaveHighScores());
  ClearHighScores();
  ASSERT_TRUE(SaveHighScores());
  std::string bytes = ReadTextFile(game.Path("Data/Highscores.dat"));
  ASSERT_EQ(bytes.size(), 28u * 128u);
  for (size_t record = 0; record < 28; ++record)
    for (size_t b = 0; b < 4; ++b) EXPECT_EQ(bytes[record * 128 + b], 0) << record;
}

TEST(HighScores, DeveloperModeUnlocksEverySectorInMemoryOnly) {
  TempGameFolder game;
  FillHighScores();
  ASSERT_TRUE(SaveHighScores());
  std::string before = ReadTextFile(game.Path("Data/Highscores.dat"));
  DeveloperMode = true;
  ASSERT_TRUE(LoadHighScores());
  for (int s = 1; s <= 4; ++s) EXPECT_TRUE(GameData.HighScores[static_cast<size_t>(s)].Unlocked) << s;
  EXPECT_EQ(GameData.HighScores[2].BestRank, 12);
  // Sectors 2 and 4 were saved locked, so an unlock that reached the file would change these
  // bytes.
  EXPECT_EQ(ReadTextFile(game.Path("Data/Highscores.dat")), before);
}
