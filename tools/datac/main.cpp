// The data compiler: datac <content folder> <game folder>.
//
// Copies the text sources (content/data/*.ini and content/designs/*.nme) into the game folder's
// Data/Developer/ (keeping the design slots the developer has edited or created in the Shipyard),
// runs the developer-mode loaders on content's sources exactly as the developer's game does at
// start-up, and writes the compiled files with the game's own writers, so the compiled data can
// never disagree with what the loaders accept.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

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

// The record of the design slots datac last copied into the developer folder: one line per slot,
// its file name and the FNV-1a hash of the text copied. A slot whose text still has that hash is
// datac's own; any other is the developer's Shipyard work and is left alone.
constexpr const char* kCopyRecord = "ContentCopies.txt";

uint64_t HashText(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

bool ReadBytes(const fs::path& path, std::string& bytes) { return ReadWholeFile(path.string(), bytes, FileKind::TextSource); }

std::map<std::string, uint64_t> ReadCopyRecord(const fs::path& folder) {
  std::map<std::string, uint64_t> record;
  std::ifstream in(folder / kCopyRecord);
  std::string name;
  uint64_t hash = 0;
  while (in >> name >> hash) record[name] = hash;
  return record;
}

// The developer folder gets content's text sources; a design slot only when it is missing or
// still holds what datac copied there last. Slots the developer edited or created stay, and
// slots content no longer has are removed only when unedited.
bool SyncDeveloperFolder(const fs::path& content) {
  std::error_code error;
  const fs::path dev = DevPath;
  fs::create_directories(dev, error);
  for (const std::string& name : ListFiles((content / "data").string(), "")) {
    fs::copy_file(content / "data" / name, dev / name, fs::copy_options::overwrite_existing, error);
    if (error) return false;
  }
  const std::map<std::string, uint64_t> last = ReadCopyRecord(dev);
  std::map<std::string, uint64_t> record;
  const fs::path designs = content / "designs";
  std::vector<std::string> contentNames = ListFiles(designs.string(), ".nme");
  for (const std::string& name : contentNames) {
    std::string source, present;
    if (!ReadBytes(designs / name, source)) return false;
    const bool exists = ReadBytes(dev / name, present);
    auto copied = last.find(name);
    const bool ours = !exists || present == source || (copied != last.end() && copied->second == HashText(present));
    if (!ours) {
      std::printf("datac: kept the developer's edited slot %s\n", name.c_str());
      continue;
    }
    if (present != source) {
      fs::copy_file(designs / name, dev / name, fs::copy_options::overwrite_existing, error);
      if (error) return false;
    }
    record[name] = HashText(source);
  }
  for (const std::string& name : ListFiles(dev.string(), ".nme")) {
    if (std::find(contentNames.begin(), contentNames.end(), name) != contentNames.end()) continue;
    std::string present;
    auto copied = last.find(name);
    if (copied != last.end() && ReadBytes(dev / name, present) && copied->second == HashText(present)) {
      fs::remove(dev / name, error);
    } else {
      std::printf("datac: kept the developer's new slot %s\n", name.c_str());
    }
  }
  std::string text;
  for (const auto& [name, hash] : record) text += name + " " + std::to_string(hash) + "\n";
  return WriteFileAtomically((dev / kCopyRecord).string(), text);
}

// The compiled files come from content alone: its text sources are staged in a folder of their
// own and loaded from there, so the developer's Shipyard work never reaches the build's data.
bool StageContent(const fs::path& content, const fs::path& stage) {
  std::error_code error;
  fs::remove_all(stage, error);
  fs::create_directories(stage, error);
  if (error) return false;
  for (const char* folder : {"data", "designs"}) {
    fs::path from = content / folder;
    for (const std::string& name : ListFiles(from.string(), "")) {
      fs::copy_file(from / name, stage / name, fs::copy_options::overwrite_existing, error);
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
  if (!SyncDeveloperFolder(content)) return Fail("cannot copy the text sources into " + DevPath);
  const std::string developerPath = DevPath;
  const fs::path stage = fs::path(DataPath) / "ContentStage";
  if (!StageContent(content, stage)) return Fail("cannot stage the text sources in " + stage.string());
  DevPath = stage.string() + "/";

  // The loaders report their step in InitStep; the log itself goes nowhere here.
  ResetGameData();
  InitStep.clear();
  if (!LoadSettingsIni()) return Fail("Kalvyn.ini: " + (InitStep.empty() ? std::string("cannot read ") : InitStep) + "FAILED");
  InitStep = "loading technology data...";
  if (!LoadTechIni()) return Fail("KalvynTech.ini: " + InitStep + "FAILED");
  if (!SaveSettingsDat()) return Fail("cannot write " + DataPath + "Kalvyn.dat");
  if (!SaveTechDat()) return Fail("cannot write " + DataPath + "KalvynTech.dat");
  if (!SaveEnemiesDat()) return Fail("cannot write " + DataPath + "Enemies.dat");
  std::error_code error;
  fs::remove_all(stage, error);
  DevPath = developerPath;
  std::printf("datac: %d models, %d textures, %d geometry rows, %d designs\n", GameData.ModelFiles.Upper(),
              GameData.TextureFiles.Upper(), GameData.Geometry.Upper(), GameData.EnemyDesigns.Upper());
  return 0;
}
