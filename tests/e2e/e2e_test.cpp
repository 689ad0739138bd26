// Starts the real game from a copy of the built game folder, headless, and ends it the ways a
// desktop does: SIGINT (Ctrl+C) counts as closing the window, so the game quits through its quit
// command, saves, shows and leaves the farewell window and exits with code 0; SIGTERM (a session
// or service manager ending the game) saves the same way and ends it without the farewell window.
//
// No wall-clock bound: a slow machine only makes the test slower, and a game that never ends is
// caught by the test's own time-out.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

ino_t InodeOf(const std::string& path) {
  struct stat info = {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Waits for the child to end within the pause given; true with its wait status when it did.
bool EndsWithin(pid_t pid, std::chrono::milliseconds pause, int& status) {
  for (auto slept = 0ms; slept < pause; slept += 20ms) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(20ms);
  }
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

class EndToEnd : public testing::Test {
 protected:
  TempGameFolder game;
  std::string settings;
  ino_t settingsBefore = 0;
  pid_t pid = -1;

  // Starts the game and waits until its start-up log is complete.
  void StartGame() {
    fs::copy(KALVYN_GAME_DIR, game.root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_TRUE(fs::exists(game.Path("Kalvyn")));
    fs::remove(game.Path("Data/Logs/InitLog.txt"));
    settings = game.Path("Data/Kalvyn.dat");
    settingsBefore = InodeOf(settings);
    ASSERT_NE(settingsBefore, 0u) << "the build ships no Kalvyn.dat";

    pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // LeakSanitizer's stop-the-world tracer crashes on the GL driver's threads of this child at
      // exit; the unit tests check our leaks, this run checks the game's behaviour.
      ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      if (::chdir(game.root.c_str()) == 0) ::execl(game.Path("Kalvyn").c_str(), "Kalvyn", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    while (!EndsWith(ReadTextFile(game.Path("Data/Logs/InitLog.txt")), "Game engine initialized OK\r\n")) {
      ASSERT_NE(::waitpid(pid, &status, WNOHANG), pid) << "the game ended on its own, status " << status;
      std::this_thread::sleep_for(20ms);
    }
  }

  // What every ending leaves: exit code 0, the whole start-up log, the settings saved.
  void ExpectSavedAndEndedNormally(int status) {
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string log = ReadTextFile(game.Path("Data/Logs/InitLog.txt"));
    EXPECT_EQ(log.rfind("***Initializing Kalvyn v1.01***\r\n", 0), 0u);
    EXPECT_TRUE(EndsWith(log, "\r\n\r\nGame engine initialized OK\r\n"));
    // The settings file is replaced through a renamed temporary file, so a saved one is a new file.
    EXPECT_NE(InodeOf(settings), settingsBefore);
    EXPECT_FALSE(fs::exists(game.Path("Data/KalvynTemp.dat")));
    for (const char* other : {"DDlog.txt", "DILog.txt", "DSLog.txt"})
      EXPECT_TRUE(fs::exists(game.Path(std::string("Data/Logs/") + other))) << other;
  }
};
}  // namespace

TEST_F(EndToEnd, TheGameStartsHeadlessAndQuitsWhenItsWindowIsClosed) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  int status = 0;
  ::kill(pid, SIGINT);
  if (KALVYN_DEVELOPER_BUILD) {
    // The developer's game has no farewell window: one signal must do, however slow the exit.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  } else {
    // The farewell window waits for its close: the game lives on after the first signal until a
    // later one closes that window. A slow exit only sends more signals than needed.
    int signals = 1;
    while (!EndsWithin(pid, 300ms, status)) {
      ::kill(pid, SIGINT);
      ++signals;
    }
    EXPECT_GE(signals, 2) << "the farewell window did not wait for its close";
  }
  ExpectSavedAndEndedNormally(status);
}

// One SIGTERM ends the game: it saves as on a quit and waits for nothing (a farewell window left
// open would hang this test until its time-out).
TEST_F(EndToEnd, OneTerminationSignalSavesAndEndsTheGameWithoutTheFarewellWindow) {
  ASSERT_NO_FATAL_FAILURE(StartGame());
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ExpectSavedAndEndedNormally(status);
}
