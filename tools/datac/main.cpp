// The data compiler: datac <content folder> <game folder>.
//
// Copies the text sources (content/data/*.ini and content/designs/*.nme) into the game folder's
// Data/Developer/, runs the developer-mode loaders on them exactly as the developer's game does
// at start-up, and writes the compiled files with the game's own writers, so the compiled data
// can never disagree with what the loaders accept.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/gamedata.h"
#include "core/log.h"
#include "core/paths.h"
#include "platform/files.h"

namespace fs = std::filesystem;

namespace {
int Fail(const std::string& what) {
  std::fprintf(stderr, "datac: %s\n", what.c_str());
  return 1;
}

// The developer folder mirrors content/: design files that content no longer has are removed.
bool CopyTextSources(const fs::path& content) {
  std::error_code error;
  fs::create_directories(DevPath, error);
  for (const std::string& name : ListFiles(DevPath, ".nme")) fs::remove(fs::path(DevPath) / name, error);
  for (const char* folder : {"data", "designs"}) {
    fs::path from = content / folder;
    for (const std::string& name : ListFiles(from.string(), "")) {
      fs::copy_file(from / name, fs::path(DevPath) / name, fs::copy_options::overwrite_existing, error);
      if (error) return false;
    }
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: datac <content folder> <game folder>");
  fs::path content = argv[1];
  BuildGamePaths(fs::absolute(argv[2]).string());
  if (!CopyTextSources(content)) return Fail("cannot copy the text sources into " + DevPath);

  // The loaders report their step in InitStep; the log itself goes nowhere here.
  ResetGameData();
  InitStep.clear();
  if (!LoadSettingsIni()) return Fail("Kalvyn.ini: " + (InitStep.empty() ? std::string("cannot read ") : InitStep) + "FAILED");
  InitStep = "loading technology data...";
  if (!LoadTechIni()) return Fail("KalvynTech.ini: " + InitStep + "FAILED");
  if (!SaveSettingsDat()) return Fail("cannot write " + DataPath + "Kalvyn.dat");
  if (!SaveTechDat()) return Fail("cannot write " + DataPath + "KalvynTech.dat");
  if (!SaveEnemiesDat()) return Fail("cannot write " + DataPath + "Enemies.dat");
  std::printf("datac: %d models, %d textures, %d geometry rows, %d designs\n", GameData.ModelFiles.Upper(),
              GameData.TextureFiles.Upper(), GameData.Geometry.Upper(), GameData.EnemyDesigns.Upper());
  return 0;
}
