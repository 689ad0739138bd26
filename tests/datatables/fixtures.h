// Helpers of the data-table tests: the repository's content in a temporary game folder, the
// start-up log as the start-up writes it, and (from the shared design checks) field-by-field
// comparisons.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/gamedata.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/startup.h"
#include "platform/files.h"
#include "tests/support/design_checks.h"
#include "tests/support/test_support.h"

// Copies content/data/*.ini and content/designs/*.nme into the folder's Data/Developer/.
inline void InstallContentSources(const TempGameFolder& game) {
  namespace fs = std::filesystem;
  for (const char* folder : {"content/data", "content/designs"}) {
    fs::path from = fs::path(KALVYN_SOURCE_DIR) / folder;
    for (const auto& entry : fs::directory_iterator(from))
      fs::copy_file(entry.path(), fs::path(game.Path("Data/Developer")) / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
  }
}

inline std::string ContentFile(const std::string& relative) {
  return ReadTextFile(std::string(KALVYN_SOURCE_DIR) + "/content/" + relative);
}

inline void OpenTestLog(const TempGameFolder& game) { ASSERT_TRUE(OpenStartupLog(InitLog, game.Path("Data/Logs/InitLog.txt"))); }

// The log's lines (CR LF line ends).
inline std::vector<std::string> LogLines(const TempGameFolder& game) {
  CloseStartupLog(InitLog);
  return SplitCrLfLines(ReadTextFile(game.Path("Data/Logs/InitLog.txt")));
}

// A start-up step as the start-up runs it: its step text (when it sets one), the call, then the
// step's OK line or, on failure, InitStep followed by "FAILED".
inline bool RunStartupStep(const std::string& step, bool (*loader)()) {
  if (!step.empty()) InitStep = step;
  bool ok = loader();
  WriteLogLine(InitLog, InitStep + (ok ? "OK" : "FAILED"));
  return ok;
}
