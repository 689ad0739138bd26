// Starts the real game from a copy of the built game folder, headless, and closes it the way a
// desktop would: SIGINT (Ctrl+C) counts as closing the window. The game must quit through its
// quit command, save, show and leave the farewell window, and exit with code 0.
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
constexpr auto kPatience = 60s;

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

ino_t InodeOf(const std::string& path) {
  struct stat info = {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Waits for the child to end; true with its wait status when it did within the time given.
bool WaitForExit(pid_t pid, std::chrono::milliseconds patience, int& status) {
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}
}  // namespace

TEST(EndToEnd, TheGameStartsHeadlessAndQuitsWhenItsWindowIsClosed) {
  TempGameFolder game;
  fs::copy(KALVYN_GAME_DIR, game.root, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  ASSERT_TRUE(fs::exists(game.Path("Kalvyn")));
  fs::remove(game.Path("Data/Logs/InitLog.txt"));
  std::string settings = game.Path("Data/Kalvyn.dat");
  ino_t settingsBefore = InodeOf(settings);
  ASSERT_NE(settingsBefore, 0u) << "the build ships no Kalvyn.dat";

  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // LeakSanitizer's stop-the-world tracer crashes on the GL driver's threads of this child at
    // exit; the unit tests check our leaks, this run checks the game's behaviour.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    if (::chdir(game.root.c_str()) == 0) ::execl(game.Path("Kalvyn").c_str(), "Kalvyn", static_cast<char*>(nullptr));
    ::_exit(127);
  }

  // Up and running once the start-up log is complete.
  int status = 0;
  bool exited = false;
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!exited && !EndsWith(ReadTextFile(game.Path("Data/Logs/InitLog.txt")), "Game engine initialized OK\r\n")) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the start-up did not finish";
    exited = ::waitpid(pid, &status, WNOHANG) == pid;
    std::this_thread::sleep_for(20ms);
  }
  ASSERT_FALSE(exited) << "the game ended on its own, status " << status;

  // The first signal closes the game window; the farewell window then waits for the next one.
  int signals = 0;
  while (!exited) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the game did not quit";
    ::kill(pid, SIGINT);
    ++signals;
    // The developer's game has no farewell window: one signal must do, however slow the exit.
    exited = WaitForExit(pid, KALVYN_DEVELOPER_BUILD ? std::chrono::milliseconds(kPatience) : 300ms, status);
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  if (KALVYN_DEVELOPER_BUILD) {
    EXPECT_EQ(signals, 1) << "the developer's game ends without the farewell window";
  } else {
    EXPECT_GE(signals, 2) << "the farewell window did not wait for its close";
  }

  std::string log = ReadTextFile(game.Path("Data/Logs/InitLog.txt"));
  EXPECT_EQ(log.rfind("***Initializing Kalvyn v1.01***\r\n", 0), 0u);
  EXPECT_TRUE(EndsWith(log, "\r\n\r\nGame engine initialized OK\r\n"));
  // The settings file is replaced through a renamed temporary file, so a saved one is a new file.
  EXPECT_NE(InodeOf(settings), settingsBefore);
  EXPECT_FALSE(fs::exists(game.Path("Data/KalvynTemp.dat")));
  for (const char* other : {"DDlog.txt", "DILog.txt", "DSLog.txt"})
    EXPECT_TRUE(fs::exists(game.Path(std::string("Data/Logs/") + other))) << other;
}
