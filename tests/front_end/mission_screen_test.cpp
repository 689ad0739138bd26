// From the main menu into a Vela mission and into the tutorial, as a player clicks through them,
// in-process through the end-to-end driver: the scene, the HUD, the music, the camera drag, the
// pause and the in-game options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "tests/support/game_driver.h"

namespace {
constexpr int kEsc = 1, kPause = 197, kF10 = 68;

// An exact match of text and surface within this frame's 2D calls; what earlier frames drew is not
// seen.
bool SurfaceShows(const FrameCapture& f, Integer surface, const std::string& text) {
  return std::any_of(f.calls2D.begin(), f.calls2D.end(), [&](const Draw2DCall& c) {
    return c.kind == Draw2DCall::Text && c.surface == surface && c.text == text;
  });
}

// Reports a Play call made in this frame, not a track that is still running, so the tests latch
// the answer.
bool Played(const FrameCapture& f, const std::string& file) {
  return std::any_of(f.music.begin(), f.music.end(),
                     [&](const MusicCall& m) { return m.kind == MusicCall::Play && m.file == file; });
}

std::vector<long> JumpYaws() {
  std::vector<long> yaws;
  for (Integer j = 1; j <= Scene.JumpPoints.Upper(); ++j) {
    const D3DVECTOR& p = Scene.JumpPoints[j].Position;
    // Degrees measured from the negative z axis towards positive x. A point at x = 1, z = 1 gives
    // atan2(1, -1) = 135, and one at x = 0, z = 1 gives 180.
    double yaw = std::atan2(double(p.x), -double(p.z)) * 180.0 / M_PI;
    // Moves negative angles into the range up to 360, so -90 becomes 270. The margin keeps a
    // rounding error such as -0.005 near 0 instead of turning it into 360.
    if (yaw < -0.01) yaw += 360;
    yaws.push_back(std::lround(yaw));
  }
  return yaws;
}
}  // namespace

TEST(MissionScreen, AVelaMissionFromTheMainMenu) {
  GameDriver driver;
  const std::string settingsFile = driver.game.Path("Data/Kalvyn.dat");
  driver.record3D = false;
  driver.frameLimit = 240;
  driver.script = IntoVelaAtNormal();
  // The groups of input are spaced so that each check falls between them: the drag, the pause and
  // its release, then the options and Esc.
  driver.script.insert(driver.script.end(), {
      {170, 512, 300, false, true, {}},  // a right drag over the world
      {171, 560, 300, false, true, {}},
      {172, 600, 300, false, true, {}},
      {173, 600, 300, false, false, {}},
      {180, 600, 300, false, false, {kPause}},
      {181, 600, 300, false, false, {}},
      {205, 600, 300, false, false, {kPause}},
      {206, 600, 300, false, false, {}},
      {212, 600, 300, false, false, {kF10}},
      {213, 600, 300, false, false, {}},
      {220, 600, 300, false, false, {kEsc}},
      {221, 600, 300, false, false, {}},
  });
  int missionFrame = 0, brightFrame = 0, pausedFrame = 0, optionsFrame = 0;
  bool velari = false, hudSeen = false, turned = false, frozen = true, resumed = false, closed = false;
  std::vector<long> yaws;
  Single yawBefore = 0, timerAtPause = 0;
  driver.onFrame = [&](FrameCapture& f) {
    if (Played(f, "Velari.mp3")) velari = true;
    // The jump points are read once, in the mission's first frame.
    if (!missionFrame && Screen == 6) {
      missionFrame = f.frame;
      yaws = JumpYaws();
    }
    if (missionFrame && !brightFrame && Gamma.Current.Brightness == 1.0f) brightFrame = f.frame;
    if (f.frame == 160) {
      // Checks the position of the windows as well as their presence: 600, 601 and 602 must be the
      // first three, in that order.
      hudSeen = FindWindowIndex(600) == 1 && FindWindowIndex(601) == 2 && FindWindowIndex(602) == 3 &&
                FindButtonIndex(614) != 0;
      yawBefore = SavedViews[2].Angles.y;
    }
    // The drag ends with the release at 173, so this compares the view from before it with the one
    // after it.
    if (f.frame == 174) turned = SavedViews[2].Angles.y != yawBefore;
    if (f.frame == 180 && FindWindowIndex(20) != 0 && SimulationHalted) {
      pausedFrame = f.frame;
      timerAtPause = Mission.WaveState.WaveTimer;
    }
    // Covers frames 181 to 204. The second press at 205 is left out, because the clock may run
    // again from there.
    if (pausedFrame && f.frame > 180 && f.frame < 205 && Mission.WaveState.WaveTimer != timerAtPause) frozen = false;
    // Resuming must undo all of it: the simulation runs, the window is gone and no modal floor is
    // left behind.
    if (f.frame == 206) resumed = !SimulationHalted && FindWindowIndex(20) == 0 && ModalFloor == 0;
    if (!optionsFrame && SurfaceShows(f, 8, "IN-GAME OPTIONS")) {
      optionsFrame = f.frame;
      // Removed while the options are open, so finding the file again at 221 means it was written
      // after this point and is not left over from an earlier write.
      RemoveFile(driver.game.Path("Data"), "Kalvyn.dat");
    }
    if (f.frame == 221) closed = FindWindowIndex(200) == 0 && !SimulationHalted && FileExists(settingsFile);
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  EXPECT_GT(missionFrame, 124);
  EXPECT_GT(brightFrame, missionFrame);
  // The fade must be over before the drag begins at 170.
  EXPECT_LT(brightFrame, 170);
  EXPECT_TRUE(velari);
  EXPECT_EQ(yaws, (std::vector<long>{135, 255, 15}));
  EXPECT_TRUE(hudSeen);
  EXPECT_TRUE(turned) << "the right drag turned the camera";
  EXPECT_EQ(pausedFrame, 180);
  EXPECT_TRUE(frozen) << "the wave clock stood still while paused";
  EXPECT_TRUE(resumed);
  EXPECT_EQ(optionsFrame, 212);
  EXPECT_TRUE(closed) << "Esc closed the options and wrote the settings";
}

TEST(MissionScreen, TheTutorialFromTheMainMenu) {
  GameDriver driver;
  driver.record3D = false;
  driver.frameLimit = 150;
  driver.script = {
      {1, 0, 0, false, false, {}},
      {102, 512, 527, true, false, {}},  // "Tutorial"
      {103, 512, 527, false, false, {}},
  };
  int lessonFrame = 0;
  bool terran = false, titled = false;
  // Filled once, when the lesson is first seen; both lists stay empty and fail their comparisons
  // if it never starts.
  std::vector<Integer> states;
  std::vector<long> yaws;
  driver.onFrame = [&](FrameCapture& f) {
    if (Screen == 6 && Played(f, "Terran.mp3")) terran = true;
    if (!lessonFrame && Screen == 6 && IsTrue(Mission.TutorialState.TutorialMode)) {
      lessonFrame = f.frame;
      yaws = JumpYaws();
      // Collects the states of buttons 801 to 808 in order, so the expected list reads as one
      // entry for each button.
      for (Integer i = 1; i <= 8; ++i) states.push_back(GUIButtons[FindButtonIndex(static_cast<Integer>(800 + i))].State);
    }
    // Latched apart from the lesson's first frame, as the title may be drawn in another one.
    if (SurfaceShows(f, 6, "Lesson 01: Interface Basics")) titled = true;
  };
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  ASSERT_GT(lessonFrame, 103);
  EXPECT_TRUE(terran);
  EXPECT_TRUE(titled);
  // A single jump point, straight along positive z from the origin.
  EXPECT_EQ(yaws, std::vector<long>{180});
  EXPECT_EQ(states, (std::vector<Integer>{2, -1, -1, -1, -1, -1, -1, -1}));
}
