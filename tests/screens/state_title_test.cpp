// The screen reset, the builders' prologue and the title screen with its timer.
#include <functional>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "shipyard/shipyard.h"
#include "tests/screens/screens_fixture.h"

namespace {
using StateTest = ScreensTest;

void AddTopButton(Integer id, Integer command) {
  CreateButton(id, command, 0, 10, 10, 100, 40, StyleButtonDisabled, StyleButtonNormal, StyleButtonHover,
               StyleButtonPressed, StyleNone, 0, 0, 0, 0, 0, "", "", true);
}

// One title frame as the renderer makes it: the fade step, then the title's own case.
void TitleFrame() {
  // The fade step comes first, so the frame that reaches full brightness already counts towards
  // the title's timer.
  UpdateFade();
  DrawTitleFrame();
}
}  // namespace

TEST_F(StateTest, ResetKeepsOrClearsTheBattleAndAlwaysBlanksTheCanvas) {
  for (bool clearGame : {false, true}) {
    ActiveEffects.Append();
    EnemyShips.Append();
    SetLight(1, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 0, 0, 0, 0, 0);
    AddTopButton(7, 110);
    ModalFloor = 3;
    // Drops whatever was recorded while the leftovers were made, so the single box checked below
    // can only come from ResetScreen.
    calls2D.clear();

    ResetScreen(clearGame);

    EXPECT_TRUE(GUIButtons.Empty()) << clearGame;
    EXPECT_EQ(ModalFloor, 0);
    EXPECT_EQ(ActiveEffects.Empty(), clearGame);
    EXPECT_EQ(EnemyShips.Empty(), clearGame);
    EXPECT_EQ(Lights.Empty(), clearGame);
    EXPECT_EQ(RenderState.LightOn[1], !clearGame) << "device light 1 switched off only with the battle";
    ASSERT_EQ(calls2D.size(), 1u);
    const Draw2DCall& box = calls2D[0];
    EXPECT_EQ(box.kind, Draw2DCall::Box);
    EXPECT_EQ(box.surface, 2);
    EXPECT_EQ(box.x1, 0);
    EXPECT_EQ(box.y1, 0);
    EXPECT_EQ(box.x2, 1024);
    EXPECT_EQ(box.y2, 768);
    EXPECT_EQ(box.colour.value, 0u);
    // The pass with clearGame false keeps both lists; emptied here, they let the next pass start
    // with its own entries only.
    ActiveEffects.Clear();
    EnemyShips.Clear();
  }
}

TEST_F(StateTest, EveryBuilderLeavesSelectModeAndBothClocksAtZero) {
  struct Builder {
    const char* name;
    std::function<void()> build;
    Integer screen;
    bool halted;
  } builders[] = {
      {"title", InitTitleScreen, -1, true},
      {"main menu, fresh", [] { ShowMainMenu(true); }, 0, false},
      {"main menu, back", [] { ShowMainMenu(false); }, 0, false},
  };
  for (const Builder& b : builders) {
    // The mode and the clocks start at values the builder must not leave, and SimulationHalted at
    // the opposite of the expected one, so a builder that skips one of them is caught.
    CursorMode = 2;
    ScreenClock = 5;
    ScreenClock2 = 7;
    SimulationHalted = !b.halted;
    b.build();
    EXPECT_EQ(CursorMode, 0) << b.name;
    EXPECT_EQ(ScreenClock, 0) << b.name;
    EXPECT_EQ(ScreenClock2, 0) << b.name;
    EXPECT_EQ(Screen, b.screen) << b.name;
    EXPECT_EQ(SimulationHalted, b.halted) << b.name;
  }
}

TEST_F(StateTest, TheTitleClearsTheBattleFadesInAndRestartsTheFrameTimer) {
  ActiveEffects.Append();
  // Current and target start equal, so the checks below can tell that the builder raises the
  // target alone.
  Gamma.Current.Brightness = 0.3f;
  Gamma.Target.Brightness = 0.3f;
  TestClockNow = 123456;
  FrameMs = 40;
  InitTitleScreen();
  EXPECT_TRUE(ActiveEffects.Empty());
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
  EXPECT_EQ(Gamma.Current.Brightness, 0.3f) << "fades in from the brightness it has";
  EXPECT_EQ(TimerLast, 123456) << "the loading time is no frame";
  EXPECT_EQ(FrameMs, kMinFrameMs);
}

// The timer counts only at full brightness with no fade-out asked for; it parks the main-menu
// command in the 40th frame after the frame that ended the fade-in, once, and then stops.
TEST_F(StateTest, TheTitleTimerParksTheMainMenuTwoSecondsAfterTheFadeIn) {
  InitTitleScreen();
  // The builder keeps the brightness it finds, so the start of the fade-in is set by hand; from 0,
  // with 50 ms frames, it takes ten frames.
  Gamma.Current.Brightness = 0;
  FrameMs = 50;
  int frame = 0, fadeEnded = 0, parkedAt = 0;
  // Runs far past the expected park in frame 50, so that the fade-out is over by the end and a
  // clock that kept running would show.
  while (frame < 200) {
    ++frame;
    Integer before = Gamma.PendingCommand;
    TitleFrame();
    if (!fadeEnded && Gamma.Current.Brightness == 1.0f) fadeEnded = frame;
    if (!fadeEnded) {
      EXPECT_EQ(ScreenClock, 0) << "no timer during the fade-in, frame " << frame;
    }
    if (before == 0 && Gamma.PendingCommand != 0) parkedAt = frame;
  }
  EXPECT_EQ(fadeEnded, 10);
  EXPECT_EQ(parkedAt, fadeEnded + 40);
  EXPECT_EQ(Gamma.PendingCommand, kMainMenuCommand);
  EXPECT_EQ(Gamma.Target.Brightness, 0);
  EXPECT_EQ(Gamma.Current.Brightness, 0) << "faded out";
  EXPECT_GE(ScreenClock, 1.0f);
  // 41 counted frames of 0.025, the fade-end frame included, leave the clock at 1.025; one more
  // would bring it to 1.05.
  EXPECT_LT(ScreenClock, 1.03f) << "the timer stopped once the fade-out was asked for";
}

TEST_F(StateTest, TheTitleTimerWaitsItsOwnTwoSecondsWhateverTheFrameLength) {
  // The counts fit a clock that gains FrameMs / 2000 a frame and parks once it has passed 1: 41
  // frames of 0.025 give 1.025, 101 of 0.01 give 1.01 and 61 of 0.0165 give 1.0065, where 60 would
  // give only 0.99.
  struct Case {
    double frameMs;
    int frames;  // timer frames until the park, the fade-end frame included
  } cases[] = {{50, 41}, {20, 101}, {33, 61}};
  // Nothing here looks at the draws, and those of several hundred frames would only pile up in
  // calls3D.
  SetDraw3DRecorder(nullptr);
  for (const Case& c : cases) {
    InitTitleScreen();
    Gamma.Current.Brightness = 0.99f;  // the fade-in ends in the first frame, whatever its length
    Gamma.PendingCommand = 0;
    FrameMs = c.frameMs;
    int frames = 0;
    // The limit of 1000 frames makes a timer that never fires fail the count below instead of
    // looping for ever.
    while (Gamma.PendingCommand == 0 && frames < 1000) {
      TitleFrame();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.frameMs;
    EXPECT_EQ(Gamma.PendingCommand, kMainMenuCommand);
    // Emptying the slot makes a second park visible: the target brightness is still 0 from the
    // first one, so the timer must stand through the extra frames.
    Gamma.PendingCommand = 0;
    for (int i = 0; i < 50; ++i) TitleFrame();
    EXPECT_EQ(Gamma.PendingCommand, 0) << "parked once: " << c.frameMs;
  }
}

TEST_F(StateTest, TheTitleTimerStandsWhileTheScreenIsNotFullyBright) {
  InitTitleScreen();
  FrameMs = 50;
  struct Case {
    Single current, target;
  } cases[] = {{0.5f, 1.0f}, {1.0f, 0.0f}, {1.0f, 0.5f}};
  for (const Case& c : cases) {
    ScreenClock = 0.5f;
    Gamma.Current.Brightness = c.current;
    Gamma.Target.Brightness = c.target;
    // Called without UpdateFade, which would move the current brightness towards the target and
    // spoil the pair under test.
    DrawTitleFrame();
    EXPECT_EQ(ScreenClock, 0.5f) << c.current << " -> " << c.target;
    EXPECT_EQ(Gamma.PendingCommand, 0);
  }
}

TEST_F(StateTest, TheTitlePictureIsOneWhiteQuadWithTheTitleTextureAndItsPassState) {
  InitTitleScreen();
  ClearRecords();
  DrawTitleFrame();
  ASSERT_FALSE(calls3D.empty());
  EXPECT_EQ(calls3D[0].kind, Draw3DCall::Clear);
  EXPECT_TRUE(calls3D[0].clearZ);
  EXPECT_FALSE(calls3D[0].clearColour);
  std::vector<Draw3DCall> draws = ScreenDraws();
  ASSERT_EQ(draws.size(), 1u);
  const Draw3DCall& d = draws[0];
  EXPECT_EQ(d.primitiveType, 4);
  ASSERT_EQ(d.count, 6);
  Single minX = 9999, maxX = -1, minY = 9999, maxY = -1;
  for (const D3DTLVERTEX& v : d.screenVertices) {
    minX = std::min(minX, v.sx);
    maxX = std::max(maxX, v.sx);
    minY = std::min(minY, v.sy);
    maxY = std::max(maxY, v.sy);
    EXPECT_EQ(v.color.value, 0xFFFFFFFFu);
    EXPECT_TRUE((v.tu == 0 || v.tu == 1) && (v.tv == 0 || v.tv == 1));
  }
  // The picture is 512 by 512, centred on the 1024 by 768 screen: 256 is left on either side, 128
  // above and below.
  EXPECT_EQ(minX, 256);
  EXPECT_EQ(maxX, 768);
  EXPECT_EQ(minY, 128);
  EXPECT_EQ(maxY, 640);
  EXPECT_EQ(d.texture, Geometry[GeomGUIMenu + 3].Texture1);
  EXPECT_EQ(d.state.SrcBlend, 5);
  EXPECT_EQ(d.state.DestBlend, 6);
  EXPECT_FALSE(d.state.AlphaBlend);
  EXPECT_TRUE(d.state.ColorKey);
  EXPECT_FALSE(d.state.Lighting);
  EXPECT_EQ(d.state.ZEnable, 0);
  EXPECT_EQ(d.state.ZWrite, 0);
  EXPECT_EQ(d.state.CullMode, 1);
  EXPECT_EQ(d.state.FillMode, 3);
  EXPECT_EQ(d.state.TextureFactor, 0xFFFFFFFFu);
}

TEST_F(StateTest, TheShipyardResetsTheScreenButKeepsTheBattle) {
  ActiveEffects.Append();
  AddTopButton(7, 110);
  InitShipyard();
  // Index 0 means not found, as the control lists count from 1: the leftover button is gone, while
  // window 100 now exists.
  EXPECT_EQ(FindButtonIndex(7), 0);
  EXPECT_NE(FindWindowIndex(100), 0);
  EXPECT_FALSE(ActiveEffects.Empty());
}
