/*
 * Prepares a fully initialised game for each screen test and takes it down again, with input,
 * clock and the 2D, 3D and music output routed through seams the test controls. SetUp runs
 * InitGame and then installs the seams; the recorders append to the fixture's own vectors, which
 * the filters and the tests read. A test drives the game through InputFrame, and calls
 * StartDisplay first when it needs a real window. TearDown detaches the recorders before surfaces
 * are released and state is reset.
 */
#include "tests/screens/screens_fixture.h"

#include "core/log.h"
#include "core/mainloop.h"
#include "core/reset.h"
#include "core/startup.h"
#include "engine/input.h"
#include "engine/vertices.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "tests/support/game_driver.h"

void ScreensTest::SetUp() {
  ResetAllState();
  game.CopyBuiltContent();
  DeveloperModeAtStart = false;
  Startup.LoadModels = [] { return true; };  // no screen here draws a model; they take long to load
  // A failure here leaves SetUp at once, before the seams and recorders go in; gtest then skips
  // the test body but still runs TearDown.
  ASSERT_TRUE(InitGame()) << InitStep;
  InitQuadCorners();
  TestClockNow = 0;
  // One million ticks per second make a tick one microsecond, so a test moves game time by
  // assigning TestClockNow.
  SetClockSeam([] { return TestClockNow; }, [] { return uint64_t{1000000}; });
  MouseSpeed = 1;
  ScriptedInput = ScriptedInputDevices{};
  ScriptedInput.active = true;
  SetDraw2DRecorder([this](const Draw2DCall& call) { calls2D.push_back(call); });
  SetDraw3DRecorder([this](const Draw3DCall& call) { calls3D.push_back(call); });
  SetMusicRecorder([this](const MusicCall& call) { music.push_back(call); });
}

void ScreensTest::TearDown() {
  // The recorders hold the fixture's this pointer; left installed, they would write into a
  // destroyed object at the next recorded call.
  SetDraw2DRecorder(nullptr);
  SetDraw3DRecorder(nullptr);
  SetMusicRecorder(nullptr);
  // Windows built without a display still hold their surfaces' images.
  if (displayStarted) ShutdownGraphics();
  else
    for (Integer slot = 1; slot < kSurfaceSlots; ++slot) ReleaseSurface(slot);
  ScriptedInput = ScriptedInputDevices{};
  ResetAllState();
}

void ScreensTest::StartDisplay() {
  ASSERT_TRUE(CreateGameWindow("Kalvyn", "", true));
  ASSERT_TRUE(InitGraphics(true));
  // Set only after both steps succeed, because it picks TearDown's path: a failed ASSERT_TRUE
  // returns from here with the flag false, and TearDown then releases the surfaces one by one.
  displayStarted = true;
  // A hidden window reads as a lost display; this one stands for the shown game window.
  Platform.windowHidden = false;
}

void ScreensTest::InputFrame(int x, int y, bool left, const std::set<int>& keys, bool right) {
  ScriptFrame frame;
  frame.x = x;
  frame.y = y;
  frame.left = left;
  frame.right = right;
  frame.keys = keys;
  ScriptInputFrame(frame);
  HandleInput();
}

void ScreensTest::ClickAt(int x, int y) {
  InputFrame(x, y, true);
  InputFrame(x, y, false);
}

void ScreensTest::ClearRecords() {
  calls2D.clear();
  calls3D.clear();
  music.clear();
}

void ScreensTest::LaunchMissionFadedIn(Integer mission, Integer difficulty) {
  GameRunning = true;
  Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
  LaunchMission(mission, difficulty);
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  Gamma.Fading = Gamma.FadeFinished = kFalse;
}

std::vector<Draw3DCall> ScreensTest::ScreenDraws() const {
  std::vector<Draw3DCall> draws;
  for (const Draw3DCall& call : calls3D)
    if (call.kind == Draw3DCall::Draw && call.record == Draw3DCall::ScreenVertex) draws.push_back(call);
  return draws;
}

std::vector<Draw2DCall> ScreensTest::Texts(Integer surface) const {
  std::vector<Draw2DCall> texts;
  for (const Draw2DCall& call : calls2D)
    if (call.kind == Draw2DCall::Text && call.surface == surface) texts.push_back(call);
  return texts;
}

void ExpectSprite(const GUISprite& s, const GUISprite& expected, const std::string& what) {
  EXPECT_EQ(s.GeometryIndex, expected.GeometryIndex) << what;
  EXPECT_EQ(s.Mode, expected.Mode) << what;
  EXPECT_EQ(s.U0, expected.U0) << what;
  EXPECT_EQ(s.V0, expected.V0) << what;
  EXPECT_EQ(s.U1, expected.U1) << what;
  EXPECT_EQ(s.V1, expected.V1) << what;
  EXPECT_EQ(s.A, expected.A) << what;
  EXPECT_EQ(s.R, expected.R) << what;
  EXPECT_EQ(s.G, expected.G) << what;
  EXPECT_EQ(s.B, expected.B) << what;
}
