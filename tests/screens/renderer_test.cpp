// The frame renderer on the real display, read back offscreen: the order of a main-menu frame,
// the menu camera's turn, the title frame, the lost display and its restart.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "core/mainloop.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/models.h"
#include "gui/gui.h"
#include "platform/gl_display.h"
#include "platform/gl_images.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
class RendererTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    StartDisplay();
    GameRunning = true;
    ClearRecords();
  }
};

// A timed window event, as the desktop sends it when the minimised game window comes back.
Uint32 RestoreWindow(Uint32, void*) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&event);
  return 0;
}

bool IsCursorBlit(const Draw2DCall& call) {
  return call.kind == Draw2DCall::Blit && call.surface == 0 && call.source == 11;
}
}  // namespace

// What a main-menu frame does, in order: the clear; the backdrop pass's Z clear between the far
// and the near layers; the logo's shadow and logo; the four lines; the GUI; the cursor; the flip.
TEST_F(RendererTest, AMainMenuFrameDrawsItsPartsInOrder) {
  ShowMainMenu(false);
  ClearRecords();
  const std::vector<std::string> lines = {"O R V A N T A   P R E S E N T S ", kCreditLines[0], kCreditLines[1],
                                          "Version 1.01"};
  // One timeline of both recorders.
  std::vector<std::string> order;
  auto step = [&order](const std::string& name) {
    if (order.empty() || order.back() != name || name != "gui") order.push_back(name);
  };
  SetDraw2DRecorder([&](const Draw2DCall& c) {
    if (c.kind == Draw2DCall::Text && c.surface == 0)
      step(std::find(lines.begin(), lines.end(), c.text) != lines.end() ? "text " + c.text : "gui");
    if (IsCursorBlit(c)) step("cursor");
  });
  int screenDraws = 0;
  SetDraw3DRecorder([&](const Draw3DCall& c) {
    if (c.kind == Draw3DCall::Clear) step(c.clearColour ? "clear" : "z clear");
    if (c.kind == Draw3DCall::Flip) step("flip");
    if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ScreenVertex) {
      ++screenDraws;
      step(screenDraws == 1 ? "logo shadow" : screenDraws == 2 ? "logo" : "gui");
    }
  });
  RenderFrame();
  const std::vector<std::string> expected = {
      "clear", "z clear", "logo shadow", "logo", "text " + lines[0], "text " + lines[1], "text " + lines[2],
      "text " + lines[3], "gui", "cursor", "flip"};
  EXPECT_EQ(order, expected);
}

// The backdrop's battle: a ship and an explosion where the menu camera looks are drawn after the
// depth clear (over the far layers) and before the menu's own screen quads.
TEST_F(RendererTest, TheMenuBackdropDrawsTheBattlesShipsAndEffectsAfterTheDepthClear) {
  ASSERT_TRUE(LoadModels());  // the fixture's start-up leaves them out
  ShowMainMenu(false);
  SpawnEnemy(Camera.Target, D3DVECTOR{}, 1, 1, 0, ArrivalFormation);
  ASSERT_EQ(EnemyShips.Upper(), 1);
  EffectRec blast;
  blast.Kind = EffectAnimation;
  blast.Active = kTrue;
  blast.Gfx = 12;
  blast.Position = Camera.Target;
  blast.Size = 2;
  blast.Value = blast.Saturation = 1;
  ActiveEffects.Append(blast);
  ClearRecords();
  std::vector<std::string> order;
  SetDraw3DRecorder([&order](const Draw3DCall& c) {
    if (c.kind == Draw3DCall::Clear && !c.clearColour) order.push_back("z clear");
    if (c.kind != Draw3DCall::Draw) return;
    const char* what = c.record == Draw3DCall::ModelVertex ? "model" : c.record == Draw3DCall::LitVertex ? "sprites"
                                                                                                       : "screen";
    if (order.empty() || order.back() != what) order.push_back(what);
  });
  RenderFrame();
  std::string seen;
  for (const std::string& s : order) seen += s + ", ";
  // The sky and the far bodies come before the depth clear, the near bodies just after it.
  auto next = [&order](size_t from, const char* what) {
    for (size_t k = from; k < order.size(); ++k)
      if (order[k] == what) return k;
    return order.size();
  };
  const size_t clear = next(0, "z clear");
  const size_t ship = next(clear, "model");
  const size_t sprites = next(ship, "sprites");
  const size_t screen = next(sprites, "screen");
  EXPECT_LT(clear, order.size()) << seen;
  EXPECT_LT(ship, order.size()) << "the ship's hull and turrets after the depth clear: " << seen;
  EXPECT_LT(sprites, order.size()) << "its engines and the explosion, in the sprite batches: " << seen;
  EXPECT_LT(screen, order.size()) << "the menu's screen quads last: " << seen;
}

TEST_F(RendererTest, TheMenuCameraTurnsSlowlyUnlessHaltedOrUnderTheMouse) {
  ShowMainMenu(true);
  FrameMs = 50;
  struct Case {
    const char* name;
    bool halted, userControl;
    Single from, to;
  } cases[] = {
      {"turns 0.002 degrees per ms", false, false, 45, 45.1f},
      {"halted", true, false, 45, 45},
      {"under the mouse", false, true, 45, 45},
      {"below 0 wraps", false, false, -0.5f, 359.6f},
      {"below 0 wraps while halted", true, false, -0.5f, 359.5f},
      {"below 0 wraps under the mouse", false, true, -0.5f, 359.5f},
  };
  for (const Case& c : cases) {
    SimulationHalted = c.halted;
    Camera.UserControl = ToVBool(c.userControl);
    Camera.Angles.y = c.from;
    ClearRecords();
    RenderFrame();
    EXPECT_NEAR(Camera.Angles.y, c.to, 1e-4) << c.name;
    // The view set from the camera's own fields.
    const D3DMATRIX expected = BuildViewMatrix(Camera.Eye, Camera.Angles, Camera.Offset);
    EXPECT_EQ(0, std::memcmp(&expected, &LastViewMatrix, sizeof expected)) << c.name;
  }
}

TEST_F(RendererTest, TheTitleShowsItsPictureAndNoCursorAndIgnoresClicksAndKeys) {
  InitTitleScreen();
  Gamma.Current.Brightness = 1;
  ClearRecords();
  for (int frame = 0; frame < 4; ++frame) {
    InputFrame(400 + frame, 300, frame % 2 == 0, {1, 28, 57});
    RenderFrame();
  }
  EXPECT_EQ(Screen, -1);
  EXPECT_TRUE(GameRunning);
  EXPECT_EQ(Gamma.PendingCommand, 0);
  EXPECT_TRUE(GUIButtons.Empty());
  EXPECT_TRUE(std::none_of(calls2D.begin(), calls2D.end(), IsCursorBlit)) << "no cursor on the title";
  EXPECT_EQ(ScreenDraws().size(), 4u) << "the title quad only";
  // The picture covers 256..768 x 128..640 and nothing outside it.
  std::vector<uint32_t> pixels;
  ReadFramePixels(0, 0, 1024, 768, pixels);
  auto lit = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += (pixels[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFFu) != 0;
    return n;
  };
  EXPECT_GT(lit(256, 128, 768, 640), 512 * 512 / 20);
  EXPECT_EQ(lit(0, 0, 1024, 128) + lit(0, 640, 1024, 768) + lit(0, 128, 256, 640) + lit(768, 128, 1024, 640), 0);
}

TEST_F(RendererTest, ALostDisplayPausesRestartsRepaintsAndResumes) {
  ShowMainMenu(false);
  // A window of the game screens with a painted page, and something drawn over its surface.
  CreateWindow(3, 200, 112, 134, 800, 500, StyleFrameWide, 10, 10, 1200, false, 0, 0, 1, 1, 0);
  const Integer slot = 3;
  std::vector<uint32_t> before;
  ReadImagePixels(Surfaces[slot].Surface, 0, 0, 64, 64, before);
  ClearRecords();
  TestClockNow = 5000000;
  FrameMs = 37;
  Platform.windowMinimized = true;
  SDL_AddTimer(200, RestoreWindow, nullptr);
  RenderFrame();

  ASSERT_GE(music.size(), 2u);
  EXPECT_EQ(music.front().kind, MusicCall::Pause);
  EXPECT_EQ(music.back().kind, MusicCall::Resume);
  EXPECT_FALSE(IsTrue(DisplayLost));
  EXPECT_EQ(FrameMs, kMinFrameMs) << "the frame timer restarted";
  EXPECT_EQ(TimerLast, 5000000);
  // The page was painted again: its black clear over the whole window surface.
  int repaints = 0;
  for (const Draw2DCall& call : calls2D)
    if (call.kind == Draw2DCall::Box && call.surface == slot && call.x1 == 0 && call.y1 == 0) ++repaints;
  EXPECT_EQ(repaints, 1);
  std::vector<uint32_t> after;
  ReadImagePixels(Surfaces[slot].Surface, 0, 0, 64, 64, after);
  EXPECT_EQ(after, before) << "the same page again";
  // And the frame after the restart was drawn and shown.
  EXPECT_EQ(std::count_if(calls3D.begin(), calls3D.end(), [](const Draw3DCall& c) { return c.kind == Draw3DCall::Flip; }),
            1);
}

TEST_F(RendererTest, AWindowClosedDuringALostDisplayEndsTheWaitAndQuits) {
  ShowMainMenu(false);
  Platform.windowMinimized = true;
  SDL_AddTimer(200,
               [](Uint32, void*) -> Uint32 {
                 SDL_Event quit{};
                 quit.type = SDL_QUIT;
                 SDL_PushEvent(&quit);
                 return 0;
               },
               nullptr);
  RenderFrame();
  EXPECT_TRUE(Platform.quitRequested);
  InputFrame(0, 0);
  EXPECT_FALSE(GameRunning) << "the quit command ran";
  // The quit's own frame needs no display to come back.
  RenderFrame();
}

// The restart after a lost display can fail; it has then reported its failure, and the game
// quits (saving its settings) without drawing on the dead display.
TEST_F(RendererTest, AFailedRestartQuitsAndDrawsNothingMore) {
  ShowMainMenu(false);
  GraphicsFaults.failingStep = "creating the 3D device...";
  GraphicsFaults.failingError = kErrGeneric;
  Platform.windowMinimized = true;
  SDL_AddTimer(100, RestoreWindow, nullptr);
  ClearRecords();
  RenderFrame();
  EXPECT_FALSE(GameRunning);
  EXPECT_EQ(boxes.boxes.size(), 1u) << "the restart's own report";
  EXPECT_TRUE(std::none_of(calls3D.begin(), calls3D.end(), [](const Draw3DCall& c) {
    return c.kind == Draw3DCall::Flip || c.kind == Draw3DCall::Draw || c.kind == Draw3DCall::Clear;
  }));
  GraphicsFaults = GraphicsFaultSeam{};
}

TEST_F(RendererTest, NothingIsDrawnBeforeTheGraphicsStarted) {
  GraphicsReady = kFalse;
  ShowMainMenu(false);
  ClearRecords();
  RenderFrame();
  EXPECT_TRUE(calls3D.empty());
  EXPECT_TRUE(calls2D.empty());
  GraphicsReady = kTrue;
}
