// Start-up and shutdown on a temporary game folder, headless: the real window under SDL's
// offscreen driver, the real main loop ended by an SDL quit event, the data-table and platform
// start-up calls watched (or made to fail) through the start-up's call table.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/mainloop.h"
#include "core/paths.h"
#include "core/reset.h"
#include "core/startup.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {
std::vector<std::string> Calls;
std::vector<std::string> Farewells;
int Frames = 0;

void Record(const std::string& name) { Calls.push_back(name); }

// Records each call and then makes the real one, so that the start-up runs as in the game.
void RecordStartupCalls() {
  Startup.LoadSettingsDat = [] { Record("LoadSettingsDat"); return RealStartupCalls().LoadSettingsDat(); };
  Startup.LoadSettingsIni = [] { Record("LoadSettingsIni"); return RealStartupCalls().LoadSettingsIni(); };
  Startup.LoadHighScores = [] { Record("LoadHighScores"); return RealStartupCalls().LoadHighScores(); };
  Startup.LoadTechDat = [] { Record("LoadTechDat"); return RealStartupCalls().LoadTechDat(); };
  Startup.LoadTechIni = [] { Record("LoadTechIni"); return RealStartupCalls().LoadTechIni(); };
  Startup.LoadModels = [] { Record("LoadModels"); return RealStartupCalls().LoadModels(); };
  Startup.SaveSettingsIni = [] { Record("SaveSettingsIni"); return RealStartupCalls().SaveSettingsIni(); };
  Startup.SaveSettingsDat = [] {
    // The settings must be saved while the platform is still up.
    Record(Platform.windowOpen ? "SaveSettingsDat" : "SaveSettingsDat after the window closed");
    return RealStartupCalls().SaveSettingsDat();
  };
  Startup.SaveTechDat = [] { Record("SaveTechDat"); return RealStartupCalls().SaveTechDat(); };
  Startup.SaveEnemiesDat = [] { Record("SaveEnemiesDat"); return RealStartupCalls().SaveEnemiesDat(); };
  Startup.CloseMusic = [] { Record("CloseMusic"); RealStartupCalls().CloseMusic(); };
  Startup.InitSound = [] { Record("InitSound"); return RealStartupCalls().InitSound(); };
  Startup.InitInput = [] { Record("InitInput"); return RealStartupCalls().InitInput(); };
  Startup.InitGraphics = [](bool full) { Record(full ? "InitGraphics(full)" : "InitGraphics"); return RealStartupCalls().InitGraphics(full); };
  Startup.ShutdownGraphics = [] { Record("ShutdownGraphics"); RealStartupCalls().ShutdownGraphics(); };
  Startup.ShutdownInput = [] { Record("ShutdownInput"); RealStartupCalls().ShutdownInput(); };
  Startup.ShutdownSound = [] { Record("ShutdownSound"); RealStartupCalls().ShutdownSound(); };
}

// After three frames the window is closed the way the desktop closes it: an SDL quit event.
void CloseTheWindowAfterThreeFrames() {
  MainLoopSteps.RenderFrame = [] {
    RealFrameSteps().RenderFrame();
    if (++Frames == 3) {
      SDL_Event quit = {};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
}

// The per-design and per-model rows repeat with the content; only the fixed rows are compared.
std::vector<std::string> FixedRows(const std::vector<std::string>& lines) {
  std::vector<std::string> fixed;
  for (const auto& line : lines)
    if (line.rfind("loading enemy ", 0) != 0 &&
        (line.rfind("loading model ", 0) != 0 || line == "loading model settings...OK"))
      fixed.push_back(line);
  return fixed;
}

std::vector<std::string> ExpectedInitLog(bool developer) {
  std::vector<std::string> lines = {"***Initializing Kalvyn v1.01***"};
  if (developer) lines.push_back("development mode active...OK");
  for (const char* line : {"initializing graphics constants...OK", "initializing dynamic arrays...OK",
                           "initializing mathematics engine...OK", "", "***Initializing Game Engine***",
                           "loading game settings...OK", "loading model settings...OK", "loading texture settings...OK",
                           "initializing geometry manager...OK", "loading geometry data...OK", "",
                           "***Initializing Enemies***", "", "***Initializing Technology Data***",
                           "loading high scores...OK", "loading technology data...OK", "",
                           "***Initializing GUI Engine***", "creating graphical user interface...OK",
                           "loading GUI surfaces...OK", "", "***Initializing 3D Models***",
                           "initializing model buffer...OK", "", "Game engine initialized OK"})
    lines.push_back(line);
  return lines;
}

class StartupTest : public testing::Test {
 protected:
  TempGameFolder game;
  MessageBoxRecorder boxes;

  void SetUp() override {
    ResetAllState();
    DeveloperModeAtStart = false;  // whatever the build: each test names the mode it runs
    game.CopyBuiltContent();
    Calls.clear();
    Farewells.clear();
    Frames = 0;
    SetFarewellWindowSeam([](const std::string& caption, const std::string& picture) {
      Farewells.push_back(caption + " | " + picture);
    });
    RecordStartupCalls();
    CloseTheWindowAfterThreeFrames();
  }
  void TearDown() override { ResetAllState(); }

  std::string InitLogText() const { return ReadTextFile(game.Path("Data/Logs/InitLog.txt")); }
};
}  // namespace

TEST_F(StartupTest, MainRunsToTheMainLoopAndBackInEitherMode) {
  struct Case {
    bool developer;
    std::vector<std::string> calls;
    size_t farewells;
  } cases[] = {
      {false,
       {"LoadSettingsDat", "LoadHighScores", "LoadTechDat", "LoadModels", "InitSound", "InitInput",
        "InitGraphics(full)", "SaveSettingsDat", "CloseMusic", "ShutdownGraphics", "ShutdownInput", "ShutdownSound"},
       1},
      {true,
       {"LoadSettingsIni", "LoadHighScores", "LoadTechIni", "LoadModels", "InitSound", "InitInput",
        "InitGraphics(full)", "SaveSettingsIni", "SaveSettingsDat", "SaveTechDat", "SaveEnemiesDat", "CloseMusic",
        "ShutdownGraphics", "ShutdownInput", "ShutdownSound"},
       0},  // the developer's game ends without the farewell window
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.developer ? "developer mode" : "normal mode");
    Calls.clear();
    Farewells.clear();
    Frames = 0;
    DeveloperModeAtStart = c.developer;

    EXPECT_EQ(Main(), 0);

    EXPECT_EQ(DeveloperMode, c.developer);
    EXPECT_GE(Frames, 3);
    EXPECT_FALSE(GameRunning);
    EXPECT_FALSE(Platform.windowOpen);
    EXPECT_EQ(Calls, c.calls);
    EXPECT_TRUE(boxes.boxes.empty());
    ASSERT_EQ(Farewells.size(), c.farewells);
    if (c.farewells) {
      EXPECT_EQ(Farewells[0], std::string(kFarewellCaption) + " | " + game.Path("Graphics/Farewell.bmp"));
    }
    EXPECT_EQ(FixedRows(SplitCrLfLines(InitLogText())), ExpectedInitLog(c.developer));
  }
}

TEST_F(StartupTest, InitGameBuildsThePathsAndReplacesAnOldLog) {
  WriteTextFile(game.Path("Data/Logs/InitLog.txt"), std::string(100000, 'x') + "\r\nGame engine initialized OK\r\n");
  ASSERT_TRUE(InitGame());
  EXPECT_EQ(Version, "1.01");
  EXPECT_EQ(DataPath, game.root + "/Data/");
  EXPECT_EQ(DevPath, game.root + "/Data/Developer/");
  EXPECT_EQ(SavesPath, game.root + "/Saves/");
  std::string log = InitLogText();
  EXPECT_EQ(log.rfind("***Initializing Kalvyn v1.01***\r\n", 0), 0u);
  EXPECT_EQ(log.find("xxxx"), std::string::npos);
  EXPECT_EQ(InitLog.file, nullptr);  // closed after the start-up
}

namespace {
// Loader failures as the data tables report them: InitStep names the step under way.
bool FailInModelSettings() {
  InitStep = "loading game settings...";
  WriteLogLine(InitLog, InitStep + "OK");
  InitStep = "loading model settings...";
  return false;
}
bool FailQuietly() { return false; }
bool FailInAModel() {
  InitStep = "loading model Station.m3d...";
  return false;
}
}  // namespace

TEST_F(StartupTest, AFailingStepEndsTheStartUpWithItsFailedLineAndOneMessageBox) {
  struct Case {
    const char* name;
    bool developer;
    void (*inject)();
    const char* lastLine;
  } cases[] = {
      {"settings", false, [] { Startup.LoadSettingsDat = FailInModelSettings; }, "loading model settings...FAILED"},
      {"settings source", true, [] { Startup.LoadSettingsIni = FailInModelSettings; }, "loading model settings...FAILED"},
      {"high scores", false, [] { Startup.LoadHighScores = FailQuietly; }, "loading high scores...FAILED"},
      {"technology", false, [] { Startup.LoadTechDat = FailQuietly; }, "loading technology data...FAILED"},
      {"technology source", true, [] { Startup.LoadTechIni = FailQuietly; }, "loading technology data...FAILED"},
      {"models", false, [] { Startup.LoadModels = FailInAModel; }, "loading model Station.m3d...FAILED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeveloperModeAtStart = c.developer;
    RecordStartupCalls();
    Calls.clear();
    Farewells.clear();
    boxes.boxes.clear();
    c.inject();

    EXPECT_NE(Main(), 0);

    std::vector<std::string> lines = SplitCrLfLines(InitLogText());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.lastLine);
    for (const auto& line : lines) EXPECT_NE(line, "Game engine initialized OK");
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Kalvyn");
    EXPECT_EQ(boxes.boxes[0].text, "Unable to initialize game, See InitLog.txt in data folder for more details");
    EXPECT_EQ(InitLog.file, nullptr);
    EXPECT_FALSE(Platform.windowOpen);
    EXPECT_TRUE(Farewells.empty());
    for (const auto& call : Calls) {
      EXPECT_NE(call, "InitSound");
      EXPECT_NE(call, "SaveSettingsDat");
    }
  }
}

TEST_F(StartupTest, AMissingLogsFolderIsReportedOnStderrWithTheStartUpMessageBox) {
  fs::remove_all(game.Path("Data/Logs"));
  testing::internal::CaptureStderr();
  int exitCode = Main();
  std::string stderrText = testing::internal::GetCapturedStderr();

  EXPECT_NE(exitCode, 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Unable to initialize game, See InitLog.txt in data folder for more details");
  EXPECT_NE(stderrText.find(game.Path("Data/Logs/InitLog.txt")), std::string::npos) << stderrText;
  EXPECT_NE(stderrText.find("No such file or directory"), std::string::npos) << stderrText;
  EXPECT_FALSE(fs::exists(game.Path("Data/Logs")));  // the game creates no folder
  EXPECT_TRUE(Calls.empty());
}

TEST_F(StartupTest, AFailingPlatformStartUpReleasesWhatWasStartedAndExitsNonZero) {
  struct Case {
    const char* name;
    void (*inject)();
    std::vector<std::string> calls;
  } cases[] = {
      // The failed start-up is shut down too: it may have done part of its work.
      {"sound", [] { Startup.InitSound = [] { Record("InitSound"); return false; }; }, {"InitSound", "ShutdownSound"}},
      {"input", [] { Startup.InitInput = [] { Record("InitInput"); return false; }; },
       {"InitSound", "InitInput", "ShutdownInput", "ShutdownSound"}},
      {"graphics", [] { Startup.InitGraphics = [](bool) { Record("InitGraphics"); return false; }; },
       {"InitSound", "InitInput", "InitGraphics", "ShutdownGraphics", "ShutdownInput", "ShutdownSound"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordStartupCalls();
    c.inject();
    Calls.clear();
    Frames = 0;

    EXPECT_NE(Main(), 0);

    std::vector<std::string> platformCalls;
    for (const auto& call : Calls)
      if (call.rfind("Load", 0) != 0) platformCalls.push_back(call);
    EXPECT_EQ(platformCalls, c.calls);
    EXPECT_EQ(Frames, 0);
    EXPECT_FALSE(Platform.windowOpen);
    EXPECT_TRUE(Farewells.empty());
  }
}

TEST_F(StartupTest, AFailedSaveAtExitStillShutsDownAndExitsNonZero) {
  Startup.SaveSettingsDat = [] { Record("SaveSettingsDat"); return false; };
  testing::internal::CaptureStderr();
  int exitCode = Main();
  testing::internal::GetCapturedStderr();
  EXPECT_NE(exitCode, 0);
  std::vector<std::string> tail(Calls.end() - 5, Calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"SaveSettingsDat", "CloseMusic", "ShutdownGraphics", "ShutdownInput",
                                            "ShutdownSound"}));
  EXPECT_EQ(boxes.boxes.size(), 1u);  // the player is told, even without the reason
  EXPECT_EQ(Farewells.size(), 1u);
}

namespace {
// During the main loop the settings files become folders, which no file can be renamed over.
void BlockTheSettingsFilesAfterThreeFrames() {
  MainLoopSteps.RenderFrame = [] {
    RealFrameSteps().RenderFrame();
    if (++Frames == 3) {
      for (const std::string& settings : {DataPath + "Kalvyn.dat", DevPath + "Kalvyn.ini"}) {
        fs::remove(settings);
        fs::create_directory(settings);
        WriteTextFile(settings + "/keep", "x");
      }
      SDL_Event quit = {};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };
}
}  // namespace

TEST_F(StartupTest, AFailedSaveAtExitNamesTheFileAndTheReasonInOneMessageBox) {
  BlockTheSettingsFilesAfterThreeFrames();
  testing::internal::CaptureStderr();
  int exitCode = Main();
  std::string stderrText = testing::internal::GetCapturedStderr();

  EXPECT_NE(exitCode, 0);
  std::string expected = "Unable to save " + game.Path("Data/Kalvyn.dat") + ": Is a directory";
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "Kalvyn");
  EXPECT_EQ(boxes.boxes[0].text, expected);
  EXPECT_NE(stderrText.find(expected), std::string::npos) << stderrText;
  EXPECT_FALSE(fs::exists(game.Path("Data/KalvynTemp.dat")));
  EXPECT_EQ(Farewells.size(), 1u);  // after the box, as on any quit
}

TEST_F(StartupTest, InDeveloperModeEveryFailedSaveHasItsLine) {
  DeveloperModeAtStart = true;
  BlockTheSettingsFilesAfterThreeFrames();
  testing::internal::CaptureStderr();
  EXPECT_NE(Main(), 0);
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Unable to save " + game.Path("Data/Developer/Kalvyn.ini") + ": Is a directory\n" +
                                     "Unable to save " + game.Path("Data/Kalvyn.dat") + ": Is a directory");
}

// A minimised or hidden window can still be closed (from the taskbar, or by the session): one
// quit must end the game although the frame's input step takes its request before the renderer
// waits for the display (a hang here is the failure).
TEST_F(StartupTest, OneQuitEndsTheGameWhileItsWindowIsHidden) {
  MainLoopSteps.RenderFrame = [] {
    RealFrameSteps().RenderFrame();
    if (++Frames == 3) {
      SDL_HideWindow(SDL_GL_GetCurrentWindow());  // the game window, which holds the GL context
      SDL_Event quit = {};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  };

  EXPECT_EQ(Main(), 0);  // which includes a successful save

  EXPECT_TRUE(Platform.windowHidden);
  EXPECT_FALSE(GameRunning);
  EXPECT_NE(std::find(Calls.begin(), Calls.end(), "SaveSettingsDat"), Calls.end());
  EXPECT_EQ(Farewells.size(), 1u);
}

// SIGTERM and SIGHUP come from a session or a service manager that waits for the game to end:
// it saves as on a quit and ends without the farewell window, even when the save fails (whose
// report then goes to stderr only). Ctrl+C keeps the farewell window.
TEST_F(StartupTest, ATerminationSignalSavesAndEndsWithoutTheFarewellWindow) {
  static int signal = 0;
  struct Case {
    const char* name;
    int signal;
    bool saveFails;
    size_t farewells;
    size_t boxes;
  } cases[] = {
      {"SIGTERM", SIGTERM, false, 0, 0},
      {"SIGHUP, failed save", SIGHUP, true, 0, 0},
      {"SIGINT, failed save", SIGINT, true, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordStartupCalls();
    if (c.saveFails) Startup.SaveSettingsDat = [] { Record("SaveSettingsDat"); return false; };
    Calls.clear();
    Farewells.clear();
    boxes.boxes.clear();
    Frames = 0;
    signal = c.signal;
    MainLoopSteps.RenderFrame = [] {
      RealFrameSteps().RenderFrame();
      if (++Frames == 3) std::raise(signal);
    };

    testing::internal::CaptureStderr();
    int exitCode = Main();
    testing::internal::GetCapturedStderr();

    EXPECT_EQ(exitCode, c.saveFails ? 1 : 0);  // 0: the real save succeeded
    EXPECT_NE(std::find(Calls.begin(), Calls.end(), "SaveSettingsDat"), Calls.end());
    EXPECT_EQ(Farewells.size(), c.farewells);
    EXPECT_EQ(boxes.boxes.size(), c.boxes);
  }
}
