// The event pump and the farewell window under SDL's offscreen driver: every way of closing the
// game (window close, SDL quit, SIGINT / SIGTERM) becomes one quit request, and the farewell
// window never outlives a quit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <csignal>

#include "core/reset.h"
#include "platform/window.h"
#include "tests/support/test_support.h"

namespace {
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    CatchQuitSignals();
    ASSERT_TRUE(CreateGameWindow("Kalvyn", "missing-icon.bmp", true));
  }
  void TearDown() override {
    CloseGameWindow();
    ShutdownPlatform();
    ResetAllState();
  }
};

void PushWindowClose() {
  SDL_Event event = {};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&event);
}

void PushQuit() {
  SDL_Event event = {};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
}
}  // namespace

TEST_F(WindowTest, EveryWayOfClosingTheGameBecomesAQuitRequest) {
  struct Case { const char* name; void (*close)(); } cases[] = {
      {"window close", PushWindowClose},
      {"SDL quit", PushQuit},
      {"SIGINT", [] { std::raise(SIGINT); }},
      {"SIGTERM", [] { std::raise(SIGTERM); }},
  };
  for (const auto& c : cases) {
    Platform.quitRequested = false;
    PumpEvents();
    ASSERT_FALSE(Platform.quitRequested) << c.name;
    c.close();
    PumpEvents();
    EXPECT_TRUE(Platform.quitRequested) << c.name;
  }
}

TEST_F(WindowTest, TheFarewellWindowEndsOnAQuitAndIsSkippedWithoutItsPicture) {
  TempGameFolder game;
  std::string picture = game.Path("Graphics/Farewell.bmp");
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 24, SDL_PIXELFORMAT_BGR24);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(SDL_SaveBMP(image, picture.c_str()), 0);
  SDL_FreeSurface(image);
  CloseGameWindow();

  auto start = std::chrono::steady_clock::now();
  RunFarewellWindow("Farewell", game.Path("Graphics/Missing.bmp"));  // no picture: no window
  std::raise(SIGINT);
  RunFarewellWindow("Farewell", picture);  // the signal closes it
  PushQuit();
  RunFarewellWindow("Farewell", picture);  // and so does a quit event
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
