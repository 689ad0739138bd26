// A damaged game folder: each file the start-up reads (a data table, a model, an image, a sound,
// a font and the high scores) replaced in turn by a link to /dev/zero, a FIFO, a folder, a file
// over the cap of its kind and, for the image, a header whose size lies. Each must end the
// start-up in its own step: that step's FAILED line, the one message box, exit code 1, and no
// more read than the start-up reads anyway (the damaged file itself is not read through).
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/mainloop.h"
#include "core/reset.h"
#include "core/startup.h"
#include "platform/files.h"
#include "platform/window.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kGraphicsBox = "Unable to initialize graphics library, See DDlog.txt in data folder for more details";
constexpr const char* kSoundBox = "Unable to initialize DirectSound playback, See DSLog.txt in data folder for more details";

int64_t FolderBytes(const std::string& folder) {
  int64_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) total += static_cast<int64_t>(entry.file_size());
  return total;
}

// The log's last step line: its lines up to the first FAILED one (the graphics log follows it
// with the error's report), or its last line.
std::string LastStepLine(const std::string& text) {
  std::string last;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty()) last = line;
    if (line.size() >= 6 && line.compare(line.size() - 6, 6, "FAILED") == 0) break;
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return last;
}

// One file of the start-up and how its failure shows.
struct Target {
  const char* file;       // in the game folder
  FileKind kind;
  const char* log;        // the log its step writes
  const char* failedLine;
  const char* box;
};

struct Damage {
  const char* name;
  // Puts the damage at path; original is the file's good content (empty when there is none).
  std::function<void(const std::string& path, const std::string& original, int64_t overCap)> make;
};

std::vector<Damage> Damages() {
  return {
      {"a link to /dev/zero", [](const std::string& path, const std::string&, int64_t) {
         fs::create_symlink("/dev/zero", path);
       }},
      {"a FIFO", [](const std::string& path, const std::string&, int64_t) {
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       }},
      {"a folder", [](const std::string& path, const std::string&, int64_t) { fs::create_directory(path); }},
      {"a file over its cap", [](const std::string& path, const std::string& original, int64_t overCap) {
         WriteTextFile(path, original);  // its own header first, zeros after
         fs::resize_file(path, static_cast<uintmax_t>(overCap));
       }},
  };
}

// A bitmap's width made larger than its rows can hold, and its height beyond the side limit.
std::vector<Damage> LyingHeaders() {
  auto patch = [](std::string bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 255);
    return bytes;
  };
  return {
      {"a width the file cannot hold", [patch](const std::string& path, const std::string& original, int64_t) {
         WriteTextFile(path, patch(original, 18, 4000));
       }},
      {"a height beyond the side limit", [patch](const std::string& path, const std::string& original, int64_t) {
         WriteTextFile(path, patch(original, 22, 60000));
       }},
  };
}

class DamagedFolderTest : public testing::Test {
 protected:
  TempGameFolder game;
  MessageBoxRecorder boxes;

  void SetUp() override {
    ResetAllState();
    game.CopyBuiltContent();
    ASSERT_GE(BytesReadByProcess(), 0) << "the kernel does not count this process's reads";
  }
  void TearDown() override { ResetAllState(); }

  void Prepare(const Target& target) {
    ResetAllState();
    // Past the data tables the models are not what a row damages, and loading every one of them
    // for each row would only slow the table down.
    if (std::string(target.log) != "Data/Logs/InitLog.txt") Startup.LoadModels = [] { return true; };
    DeveloperModeAtStart = false;
    SetFarewellWindowSeam([](const std::string&, const std::string&) {});
    // Should the start-up get through, the main loop ends at once.
    MainLoopSteps.RenderFrame = [] {
      SDL_Event quit = {};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    };
    boxes.boxes.clear();
  }

  void Run(const Target& target, const std::vector<Damage>& damages) {
    const std::string path = game.Path(target.file);
    const std::string kept = path + ".good";
    const bool existed = fs::exists(path);
    const std::string original = existed ? ReadTextFile(path) : "";
    if (existed) fs::rename(path, kept);
    // Whatever the start-up reads, it reads each file at most twice (one bitmap fills two
    // surfaces); a file over its cap larger than that shows whether it was read through.
    const int64_t readBound = 2 * FolderBytes(game.root) + FileCap(target.kind);
    const int64_t overCap = readBound + 1;
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(target.file) + " as " + damage.name);
      Prepare(target);
      damage.make(path, original, overCap);
      int64_t before = BytesReadByProcess();
      testing::internal::CaptureStderr();
      int exitCode = Main();
      testing::internal::GetCapturedStderr();
      int64_t read = BytesReadByProcess() - before;

      EXPECT_EQ(exitCode, 1);
      EXPECT_EQ(LastStepLine(ReadTextFile(game.Path(target.log))), target.failedLine);
      ASSERT_EQ(boxes.boxes.size(), 1u);
      EXPECT_EQ(boxes.boxes[0].caption, "Kalvyn");
      EXPECT_EQ(boxes.boxes[0].text, target.box);
      EXPECT_LE(read, readBound);
      EXPECT_FALSE(Platform.windowOpen);
      fs::remove_all(path);
    }
    if (existed) fs::rename(kept, path);
  }
};
}  // namespace

TEST_F(DamagedFolderTest, ADataTable) {
  Run({"Data/Kalvyn.dat", FileKind::Table, "Data/Logs/InitLog.txt", "loading game settings...FAILED",
       kInitGameFailedText},
      Damages());
}

TEST_F(DamagedFolderTest, TheHighScores) {
  // The file is optional (a fresh game has none), but something else at its name is not.
  Run({"Data/Highscores.dat", FileKind::Table, "Data/Logs/InitLog.txt", "loading high scores...FAILED",
       kInitGameFailedText},
      Damages());
}

TEST_F(DamagedFolderTest, AModel) {
  std::vector<Damage> damages = Damages();
  damages.push_back({"missing", [](const std::string&, const std::string&, int64_t) {}});
  damages.push_back({"empty", [](const std::string& path, const std::string&, int64_t) { WriteTextFile(path, ""); }});
  Run({"Models/Station.m3d", FileKind::Model, "Data/Logs/InitLog.txt", "loading model Station...FAILED",
       kInitGameFailedText},
      damages);
}

TEST_F(DamagedFolderTest, AnImage) {
  std::vector<Damage> damages = Damages();
  for (const Damage& lie : LyingHeaders()) damages.push_back(lie);
  Run({"Graphics/Cursors.bmp", FileKind::Image, "Data/Logs/DDlog.txt", "loading image Cursors...FAILED", kGraphicsBox},
      damages);
}

TEST_F(DamagedFolderTest, ASound) {
  Run({"Sound/Beep.wav", FileKind::Sound, "Data/Logs/DSLog.txt", "loading wav Beep...FAILED", kSoundBox}, Damages());
}

TEST_F(DamagedFolderTest, AFont) {
  Run({"Graphics/LiberationMono-Bold.ttf", FileKind::Font, "Data/Logs/DDlog.txt", "initializing fonts...FAILED",
       kGraphicsBox},
      Damages());
}
