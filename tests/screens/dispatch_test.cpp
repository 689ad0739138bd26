// The frame's one command and the fade gate, over scripted input frames through the real
// per-frame input, and the front end's own codes.
#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/startup.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "platform/window.h"
#include "platform/input.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "shipyard/shipyard.h"
#include "tests/screens/screens_fixture.h"

namespace {
// These codes serve both as a button's hotkey and as the keys an InputFrame call holds down, so
// the two sides of a hotkey test share one constant.
constexpr int kEsc = 1;
constexpr int kF5 = 63;

class DispatchTest : public ScreensTest {
 protected:
  // The fade step depends on FrameMs. At 50 ms a full fade takes ten frames, which the exit test
  // below counts.
  void SetUp() override {
    ScreensTest::SetUp();
    GameRunning = true;
    FrameMs = 50;
  }

  // A sub-screen stand-in: Screen 3 with one top-level button (hotkey F5) carrying command.
  static void SubScreenWithButton(Integer command) {
    // Screen 3 differs from the main menu's 0, so a later Screen of 0 proves that the menu was
    // built, and a 3 that it was not.
    ResetScreen(false);
    Screen = 3;
    CreateButton(9, command, 0, 10, 10, 100, 40, StyleButtonDisabled, StyleButtonNormal, StyleButtonHover,
                 StyleButtonPressed, StyleNone, 0, 0, 0, 0, kF5, "", "", true);
  }

  // Renders (fade steps) until the frame in which a fade has just ended.
  static void FadeToItsEnd() {
    // The loop takes no step if FadeFinished is already set, so callers clear it first through
    // Bright or Dark. The cap of 100 turns a fade that never ends into a failure instead of a
    // hang.
    for (int i = 0; i < 100 && !IsTrue(Gamma.FadeFinished); ++i) UpdateFade();
    ASSERT_TRUE(IsTrue(Gamma.FadeFinished));
  }

  // Current and target are equal, so no fade is due until a command moves the target.
  // PendingCommand is left as it is.
  static void Bright() {
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
    Gamma.Fading = Gamma.FadeFinished = kFalse;
  }
  // In the dark a gated command runs at once instead of being parked.
  static void Dark() {
    Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
    Gamma.Fading = Gamma.FadeFinished = kFalse;
  }
};

// The two events differ in kind: window holds the command itself, while button holds an index into
// the button list. With SubScreenWithButton(110), a button value of 1 means the first button and
// so command 110. parked counts only when fadeFinished is true.
struct Slots {
  Integer window, button;
  bool fadeFinished;
  Integer parked;
};
}  // namespace

// ExecuteCommand's choice: the window event first, then the parked command of an ended fade
// (even 0), then the fired button's command. Command 1 marks "quit", 110 "main menu".
TEST_F(DispatchTest, TheFrameCommandIsTheWindowEventThenTheParkedCommandThenTheButton) {
  struct Case {
    const char* name;
    Slots slots;
    bool quits, menu;
  } cases[] = {
      {"window event beats the button", {1, 1, false, 0}, true, false},
      {"window event beats an ended fade", {1, 1, true, 110}, true, false},
      {"the parked command beats the button", {0, 1, true, 1}, true, false},
      {"an ended fade-in (parked 0) uses no button", {0, 1, true, 0}, false, false},
      {"the button alone", {0, 1, false, 1}, false, true},
      {"nothing", {0, 0, false, 0}, false, false},
  };
  for (const Case& c : cases) {
    // Rebuilt for every case, because an earlier case may have replaced the screen with the main
    // menu or stopped the game.
    SubScreenWithButton(110);
    GameRunning = true;
    // Command 110 is gated. On a bright screen it would only be parked, and Screen would stay 3
    // even where the button wins.
    Dark();
    WindowEvent = c.slots.window;
    ButtonEvent = c.slots.button;
    Gamma.FadeFinished = ToVBool(c.slots.fadeFinished);
    Gamma.PendingCommand = c.slots.parked;
    ExecuteCommand();
    EXPECT_EQ(!GameRunning, c.quits) << c.name;
    EXPECT_EQ(Screen == 0, c.menu) << c.name;
  }
}

TEST_F(DispatchTest, AWindowEventAndAHotkeyInOneFrameRunTheWindowEvent) {
  ShowMainMenu(false);
  Bright();
  CreateWindow(3, 30, 100, 100, 200, 100, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, kQuitCommand);
  // The arrival command and the hotkey fall into the same frame, so only one of them can be the
  // frame's command.
  InputFrame(300, 300, false, {kEsc});  // Esc is "Exit Game", command 3
  EXPECT_FALSE(GameRunning) << "the window's arrival command 1 ran";
  // On a bright screen command 3 parks the quit code, so a zero here shows that it never ran.
  EXPECT_EQ(Gamma.PendingCommand, 0) << "the button's 3 did not";
}

TEST_F(DispatchTest, AButtonInTheFrameAfterAFadeToBlackLeavesTheParkedCommandToRun) {
  SubScreenWithButton(110);
  Bright();
  // On a bright screen this parks command 1 and starts the fade to black.
  RunCommand(kFadeAndQuitCommand);
  // Stops with FadeFinished still set, so the very next input frame is the one that must pick up
  // the parked command.
  FadeToItsEnd();
  // (60, 30) is the centre of the button: 10 + 100 / 2 and 10 + 40 / 2.
  InputFrame(60, 30, false, {kF5});
  EXPECT_FALSE(GameRunning) << "the parked 1 ran";
  EXPECT_EQ(Screen, 3) << "the button's 110 did not";
}

TEST_F(DispatchTest, TheFrameAfterAFadeInRunsNothing) {
  SubScreenWithButton(110);
  Dark();
  // Only the target moves, so the screen fades in with no command parked. The ended fade still
  // claims the next frame with its 0, and the button loses.
  Gamma.Target.Brightness = 1;
  FadeToItsEnd();
  InputFrame(60, 30, false, {kF5});
  EXPECT_TRUE(GameRunning);
  EXPECT_EQ(Screen, 3);
  // The frame after: the button works again.
  UpdateFade();
  // A frame without keys releases F5, so that the next frame holds a new press.
  InputFrame(60, 30, false, {});
  InputFrame(60, 30, false, {kF5});
  EXPECT_EQ(Screen, 0);
}

TEST_F(DispatchTest, AGatedCodeOnABrightScreenIsParkedAndFadesOutOnly) {
  SubScreenWithButton(110);
  // 0.25 shows that the gate asks for full darkness: any light left is enough to park the command.
  for (Single brightness : {1.0f, 0.25f}) {
    Gamma.Current.Brightness = Gamma.Target.Brightness = brightness;
    // Cleared so that the second round cannot pass on the value parked by the first.
    Gamma.PendingCommand = 0;
    // The main menu command ends the tutorial when it really runs, so a mode still set afterwards
    // shows that it has only been parked.
    Mission.TutorialState.TutorialMode = kTrue;
    RunCommand(kMainMenuCommand);
    EXPECT_EQ(Gamma.PendingCommand, kMainMenuCommand) << brightness;
    EXPECT_EQ(Gamma.Target.Brightness, 0) << brightness;
    EXPECT_EQ(Gamma.Current.Brightness, brightness) << "the fade does the darkening";
    EXPECT_EQ(Screen, 3) << "nothing else happens now";
    EXPECT_TRUE(IsTrue(Mission.TutorialState.TutorialMode));
    EXPECT_TRUE(music.empty());
  }
}

TEST_F(DispatchTest, AGatedCodeInTheDarkRunsAtOnceAndClearsTheParkedCommand) {
  SubScreenWithButton(110);
  Dark();
  // A stale code left here would run when the new menu's fade-in ends, and the game would quit by
  // itself.
  Gamma.PendingCommand = kQuitCommand;
  RunCommand(kMainMenuCommand);
  EXPECT_EQ(Gamma.PendingCommand, 0);
  EXPECT_EQ(Screen, 0);
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f) << "the fresh main menu fades in";
}

TEST_F(DispatchTest, ALaterGatedCodeReplacesTheParkedOneAndUngatedCodesRunDuringTheFade) {
  SubScreenWithButton(110);
  Bright();
  // False tells the caller to stop: the code is parked and will come back through ExecuteCommand.
  EXPECT_FALSE(PassFadeGate(105));
  EXPECT_EQ(Gamma.PendingCommand, 105);
  UpdateFade();  // the fade is under way
  EXPECT_FALSE(PassFadeGate(108));
  EXPECT_EQ(Gamma.PendingCommand, 108) << "the second replaces the first";

  const Single target = Gamma.Target.Brightness;
  RunCommand(104);  // ungated: not parked, whatever it does
  EXPECT_EQ(Gamma.PendingCommand, 108);
  EXPECT_EQ(Gamma.Target.Brightness, target);
  // Going back to the menu neither waits for the fade nor cancels it, so 108 stays parked.
  RunCommand(kBackToMenuCommand);
  EXPECT_EQ(Screen, 0) << "an ungated code runs at once";
  EXPECT_EQ(Gamma.PendingCommand, 108);

  RunCommand(kMainMenuCommand);  // through the one gate
  EXPECT_EQ(Gamma.PendingCommand, kMainMenuCommand);
}

TEST_F(DispatchTest, ExitFadesOutAtAnyBrightnessAndQuitsOnlyAfterTheFade) {
  for (Single brightness : {1.0f, 0.4f}) {
    ShowMainMenu(false);
    GameRunning = true;
    FrameMs = 50;
    Gamma.Current.Brightness = Gamma.Target.Brightness = brightness;
    Gamma.Fading = Gamma.FadeFinished = kFalse;
    Gamma.PendingCommand = 0;
    // The main loop's order: input, then the renderer's fade step.
    InputFrame(300, 300, false, {kEsc});
    EXPECT_EQ(Gamma.PendingCommand, kQuitCommand);
    EXPECT_EQ(Gamma.Target.Brightness, 0);
    // The input and fade step around this line make up frame 1. At full brightness steps 1 to 10
    // darken the screen, step 11 raises FadeFinished and the input of frame 12 quits.
    int frames = 1;
    UpdateFade();
    bool fadeEndedBeforeTheQuit = false;
    while (GameRunning && frames < 100) {
      // Read before the input, because what matters is the flag that the quitting frame found.
      const bool fadeEnded = IsTrue(Gamma.FadeFinished);
      InputFrame(300, 300, false, {});
      if (!GameRunning) fadeEndedBeforeTheQuit = fadeEnded;
      UpdateFade();
      ++frames;
    }
    EXPECT_FALSE(GameRunning) << brightness;
    EXPECT_TRUE(fadeEndedBeforeTheQuit) << brightness;
    EXPECT_EQ(Gamma.Current.Brightness, 0);
    // A fade from 0.4 has less to darken, so the count of 12 holds only for a start at full
    // brightness.
    if (brightness == 1.0f) {
      EXPECT_EQ(frames, 12) << "ten fade frames, the frame after them, the quit";
    }
  }
}

TEST_F(DispatchTest, QuitEndsTheLoopAndAClosedWindowQuitsThroughTheSameCommand) {
  // The quit code passes no gate. The fade before it comes from kFadeAndQuitCommand, which parks
  // this code.
  RunCommand(kQuitCommand);
  EXPECT_FALSE(GameRunning);

  GameRunning = true;
  ShowMainMenu(false);
  Platform.quitRequested = true;
  InputFrame(0, 0);
  EXPECT_FALSE(GameRunning);
  EXPECT_FALSE(Platform.quitRequested) << "the request is read once";
}

TEST_F(DispatchTest, CloseShutsTheMessageWindowReleasesTheFloorAndResumesTheSimulation) {
  ShowMainMenu(false);
  Bright();
  SimulationHalted = true;
  ShowMessageBox(342, 309, 109, "Kalvyn.Msg", false, false);
  const Integer box = FindWindowIndex(20);
  // Index 0 means not found, so the window must exist before GUIWindows is read with it.
  ASSERT_NE(box, 0);
  ASSERT_NE(ModalFloor, 0);
  // The click lands on the button's centre: 120 + 100 / 2 = 170 and 65 + 40 / 2 = 85, added to the
  // window's corner.
  const GUIWindow& w = GUIWindows[box];
  // The close button at (120, 65) inside the window, 100 x 40.
  ClickAt(w.X + 170, w.Y + 85);
  EXPECT_EQ(FindWindowIndex(20), 0);
  EXPECT_EQ(FindButtonIndex(25), 0);
  EXPECT_EQ(ModalFloor, 0);
  EXPECT_FALSE(SimulationHalted);
  EXPECT_NE(FindButtonIndex(101), 0) << "the menu stays";
}

TEST_F(DispatchTest, MainMenuCommandEndsTheTutorialAndBuildsAFreshMenu) {
  // Without darkness the command would only be parked and none of the effects checked below would
  // show.
  Dark();
  Mission.TutorialState.TutorialMode = kTrue;
  Mission.TutorialState.TutorialAllowed.Append(720);
  Mission.TutorialState.TutorialAllowed.Append(640);
  ActiveEffects.Append();
  RunCommand(kMainMenuCommand);
  EXPECT_FALSE(IsTrue(Mission.TutorialState.TutorialMode));
  EXPECT_TRUE(Mission.TutorialState.TutorialAllowed.Empty());
  EXPECT_EQ(Screen, 0);
  EXPECT_TRUE(ActiveEffects.Empty()) << "a new backdrop battle";
  EXPECT_EQ(Scene.Stars.Upper(), 24);
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music[0].kind, MusicCall::Play);
  EXPECT_EQ(music[0].file, "Intro.mp3");
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
}

TEST_F(DispatchTest, ShipyardRunsThenTheMenuReturnsOverTheSameBattle) {
  DeveloperMode = true;
  ShowMainMenu(true);
  Bright();
  ActiveEffects.Append();
  Scene.Stars[1].Size = 77;  // a mark a rebuilt scene would lose
  const Single yaw = Camera.Angles.y = 123;
  // Drops what building the menu recorded, so the music and drawing checks see only the Shipyard
  // round trip.
  ClearRecords();
  // One Shipyard frame with Escape down (its leave button's key) and a quiet battle.
  ShipyardSteps.Input = [] {
    // RunCommand returns only after the Shipyard's own loop has ended, so Escape must be down or
    // the test would hang.
    ScriptedInput.keys[1] = 0x80;
    ShipyardInput();
  };
  // The empty steps keep the battle from changing while the Shipyard runs, so the one effect added
  // above must still be there afterwards.
  for (auto* update : {&MainLoopSteps.UpdateTerrain, &MainLoopSteps.UpdateStation, &MainLoopSteps.UpdateEnemies,
                       &MainLoopSteps.UpdateEffects, &MainLoopSteps.UpdateWaves})
    *update = [] {};
  RunCommand(kShipyardCommand);
  EXPECT_FALSE(ShipyardRunning);
  EXPECT_EQ(Screen, 0);
  EXPECT_NE(FindButtonIndex(107), 0);
  EXPECT_EQ(ActiveEffects.Upper(), 1) << "the battle runs on";
  EXPECT_EQ(Scene.Stars[1].Size, 77);
  EXPECT_EQ(Camera.Angles.y, yaw);
  EXPECT_TRUE(music.empty()) << "the music plays on";
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
  EXPECT_EQ(Gamma.PendingCommand, 0);
  int canvasResets = 0;
  for (const Draw2DCall& call : calls2D)
    if (call.kind == Draw2DCall::Box && call.surface == 2) ++canvasResets;
  EXPECT_EQ(canvasResets, 3) << "the Shipyard's two set-ups (the command's and its loop's), then the menu's";
}

TEST_F(DispatchTest, BackToMenuKeepsTheBattleAndZeroAndUnknownCodesDoNothing) {
  ShowMainMenu(true);
  Bright();
  SubScreenWithButton(110);
  ActiveEffects.Append();
  ClearRecords();
  RunCommand(kBackToMenuCommand);
  EXPECT_EQ(Screen, 0);
  EXPECT_EQ(ActiveEffects.Upper(), 1);
  EXPECT_NE(FindButtonIndex(101), 0);
  EXPECT_TRUE(music.empty());

  // 0 is also what an ended fade-in hands over, so it has to be harmless. Each round starts from a
  // new sub-screen on a bright screen.
  for (Integer code : {0, 2, 51, 99, 111, 999, -5}) {
    SubScreenWithButton(110);
    Bright();
    RunCommand(code);
    EXPECT_EQ(Screen, 3) << code;
    EXPECT_TRUE(GameRunning) << code;
    EXPECT_EQ(Gamma.PendingCommand, 0) << code;
    EXPECT_EQ(Gamma.Target.Brightness, 1.0f) << code;
    // Index 1 shows that the button list was neither rebuilt nor shifted.
    EXPECT_EQ(FindButtonIndex(9), 1) << code;
  }
}
