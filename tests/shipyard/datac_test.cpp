// The data compiler keeps the developer's Shipyard work: a rebuild copies a content design only
// into a slot that is missing or still holds what the compiler copied there last.
#include <cstdio>
#include <filesystem>

#include "tests/shipyard/shipyard_fixture.h"

namespace fs = std::filesystem;

namespace {
// Runs the data compiler on the game folder; its output lines.
std::string RunDatac(const std::string& gameFolder) {
  const std::string command = std::string(KALVYN_BUILD_DIR) + "/tools/datac/datac " + KALVYN_SOURCE_DIR +
                              "/content " + gameFolder + " 2>&1";
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
  }
  return output;
}
}  // namespace

TEST(DataCompiler, ARebuildKeepsEditedAndNewSlots) {
  TempGameFolder game;
  const std::string dev = game.Path("Data/Developer/");
  const std::string content = std::string(KALVYN_SOURCE_DIR) + "/content/designs/";
  RunDatac(game.root);
  ASSERT_EQ(ReadTextFile(dev + "001.nme"), ReadTextFile(content + "001.nme"));
  ASSERT_FALSE(fs::exists(dev + "060.nme"));
  WriteTextFile(dev + "001.nme", FighterFile("Edited"));
  WriteTextFile(dev + "060.nme", FighterFile("Brand New"));
  fs::remove(dev + "003.nme");
  const std::string output = RunDatac(game.root);
  EXPECT_EQ(ReadTextFile(dev + "001.nme"), FighterFile("Edited"));
  EXPECT_EQ(ReadTextFile(dev + "060.nme"), FighterFile("Brand New"));
  EXPECT_EQ(ReadTextFile(dev + "003.nme"), ReadTextFile(content + "003.nme"));  // missing: copied again
  EXPECT_NE(output.find("001.nme"), std::string::npos) << output;
  EXPECT_NE(output.find("060.nme"), std::string::npos) << output;
  // The compiled designs come from content alone.
  EXPECT_FALSE(fs::exists(game.Path("Data/ContentStage")));
}
