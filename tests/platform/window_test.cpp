// The event pump and the farewell window under SDL's offscreen driver: every way of closing the
// game (window close, SDL quit, SIGINT / SIGTERM / SIGHUP) becomes one quit request, the farewell
// window never outlives a quit, and the pump latches presses and reads the wheel's direction.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>

#include "core/reset.h"
#include "platform/input.h"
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
  struct Case { const char* name; void (*close)(); bool terminates; } cases[] = {
      {"window close", PushWindowClose, false},
      {"SDL quit", PushQuit, false},
      {"SIGINT", [] { std::raise(SIGINT); }, false},
      {"SIGTERM", [] { std::raise(SIGTERM); }, true},
      {"SIGHUP", [] { std::raise(SIGHUP); }, true},
  };
  for (const auto& c : cases) {
    Platform.quitRequested = Platform.quitPending = Platform.terminateRequested = false;
    PumpEvents();
    ASSERT_FALSE(Platform.quitRequested) << c.name;
    c.close();
    PumpEvents();
    EXPECT_TRUE(Platform.quitRequested) << c.name;
    EXPECT_TRUE(Platform.quitPending) << c.name;
    EXPECT_EQ(Platform.terminateRequested, c.terminates) << c.name;
    EXPECT_EQ(TerminationRequested(), c.terminates) << c.name;
  }
}

TEST_F(WindowTest, ATerminationSignalIsSeenBeforeAnyPump) {
  EXPECT_FALSE(TerminationRequested());
  std::raise(SIGTERM);
  EXPECT_TRUE(TerminationRequested());
  PumpEvents();  // the quit itself still reaches the pump
  EXPECT_TRUE(Platform.quitRequested);
}

// A hang here is the failure: each call must return without any event beyond the one named.
TEST_F(WindowTest, TheFarewellWindowEndsOnAQuitAndIsSkippedWithoutItsPicture) {
  TempGameFolder game;
  std::string picture = game.Path("Graphics/Farewell.bmp");
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 24, SDL_PIXELFORMAT_BGR24);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(SDL_SaveBMP(image, picture.c_str()), 0);
  SDL_FreeSurface(image);
  CloseGameWindow();

  RunFarewellWindow("Farewell", game.Path("Graphics/Missing.bmp"));  // no picture: no window
  std::raise(SIGINT);
  RunFarewellWindow("Farewell", picture);  // the signal closes it
  PushQuit();
  RunFarewellWindow("Farewell", picture);  // and so does a quit event
}

TEST_F(WindowTest, TheWheelFollowsAFlippedDirection) {
  struct Case { Uint32 direction; Sint32 y; int counts; } cases[] = {
      {SDL_MOUSEWHEEL_NORMAL, 1, 120},
      {SDL_MOUSEWHEEL_NORMAL, -2, -240},
      {SDL_MOUSEWHEEL_FLIPPED, 1, -120},
      {SDL_MOUSEWHEEL_FLIPPED, -2, 240},
  };
  for (const auto& c : cases) {
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.direction = c.direction;
    event.wheel.y = c.y;
    SDL_PushEvent(&event);
    PumpEvents();
    EXPECT_EQ(TakeWheelNotches(), c.counts) << c.direction << " " << c.y;
  }
}

// A click shorter than a frame: down and up again before the next read.
TEST_F(WindowTest, AButtonPressedAndReleasedBetweenTwoReadsIsReadOnce) {
  for (Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT}) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event = {};
      event.type = type;
      event.button.button = button;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&event);
    }
    PumpEvents();
    EXPECT_EQ(TakeButtonPresses(), SDL_BUTTON(button));
    PumpEvents();
    EXPECT_EQ(TakeButtonPresses(), 0u);
  }
}
