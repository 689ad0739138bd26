// One frame of the main loop: its order, the halted simulation and the frame of the quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/reset.h"
#include "engine/input.h"
#include "platform/system.h"
#include "screens/screens.h"

namespace {
// Filled by the stub steps in the order MainLoop calls them, so one comparison checks both which
// steps ran and their sequence.
std::vector<std::string> Calls;
int Frame = 0;
int QuitInFrame = 1;
// SetUp leaves this and QuitInFrame as the previous test left them, so a test that uses the
// recording input step sets both before it calls MainLoop.
bool RunSimulation = false;
uint64_t Now = 0;

void Record(const char* name) { Calls.push_back(name); }

FrameSteps RecordingSteps() {
  return FrameSteps{
      [](Single restart, Single end) {
        // Both bounds are exact as floats, so == is reliable; any other pair records "music(?)"
        // and breaks the comparison with the expected frame.
        Record(restart == 0.0f && end == 1.0f ? "music(0,1)" : "music(?)");
        return true;
      },
      [] {
        ++Frame;
        Record("input");
        // Cleared during input, so the five updates of this same frame already run.
        if (RunSimulation) SimulationHalted = false;
        if (Frame == QuitInFrame) RunCommand(kQuitCommand);
      },
      [] { Record("terrain"); },
      [] { Record("station"); },
      [] { Record("enemies"); },
      [] { Record("effects"); },
      [] { Record("waves"); },
      [] {
        Record("render");
        Now += 20000;  // every frame lasts 20 ms of the 1 MHz clock
      }};
}

class MainLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    Calls.clear();
    Frame = 0;
    Now = 0;
    SetClockSeam([] { return Now; }, [] { return uint64_t{1000000}; });
    MainLoopSteps = RecordingSteps();
  }
  void TearDown() override { ResetAllState(); }
};
}  // namespace

TEST_F(MainLoopTest, AHaltedSimulationSkipsTheFiveUpdatesOnly) {
  struct Case { bool run; std::vector<std::string> frame; } cases[] = {
      {false, {"music(0,1)", "input", "render"}},
      {true, {"music(0,1)", "input", "terrain", "station", "enemies", "effects", "waves", "render"}},
  };
  for (const auto& c : cases) {
    Calls.clear();
    Frame = 0;
    RunSimulation = c.run;
    QuitInFrame = 2;
    MainLoop();
    // The quit comes in frame 2, so the expected list is the frame twice over, 6 or 16 entries;
    // the quitting frame must be as complete as the first.
    std::vector<std::string> expected = c.frame;
    expected.insert(expected.end(), c.frame.begin(), c.frame.end());
    EXPECT_EQ(Calls, expected) << "simulation running: " << c.run;
  }
}

TEST_F(MainLoopTest, TheFrameOfTheQuitIsStillDrawnAndTimed) {
  RunSimulation = true;
  QuitInFrame = 1;
  MainLoop();
  EXPECT_FALSE(GameRunning);
  EXPECT_EQ(Frame, 1);
  EXPECT_EQ(Calls.back(), "render");
  // The clock moves only in the render step, so timing the frame before rendering would give 0
  // here.
  EXPECT_DOUBLE_EQ(RawFrameMs, 20.0);  // the title screen started the timer; frame 1 was measured
  EXPECT_DOUBLE_EQ(FrameMs, 20.0);
}

TEST_F(MainLoopTest, TheLoopBuildsTheTitleScreenAndShowsThePlainPointerOnlyInSelectMode) {
  // Static, so that the lambda can use it without a capture.
  static Integer imageSeen[3];
  MainLoopSteps.HandleInput = [] {
    ++Frame;
    // Read before the writes below, so each entry holds the picture the loop left for this frame's
    // input.
    imageSeen[Frame - 1] = CursorImage;
    CursorMode = 1;  // a game screen asks for a target: it keeps its own cursor picture
    CursorImage = 4;
    if (Frame == 3) RunCommand(kQuitCommand);
  };
  // A stale picture: frame 1 must see it replaced by 1, while frames 2 and 3 keep the 4 set under
  // CursorMode 1.
  CursorImage = 9;
  MainLoop();
  EXPECT_EQ(Screen, -1);
  EXPECT_TRUE(SimulationHalted);
  EXPECT_EQ(imageSeen[0], 1);
  EXPECT_EQ(imageSeen[1], 4);
  EXPECT_EQ(imageSeen[2], 4);
}
