// Screens tests: the game initialised on a temporary copy of the built content (data tables, GUI,
// models), the 2D, 3D and music calls recorded, scripted input frames through the real per-frame
// input, and on request the real display, read back offscreen.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/music.h"
#include "engine/renderstate.h"
#include "gui/gui.h"
#include "tests/support/test_support.h"

class ScreensTest : public ::testing::Test {
 protected:
  TempGameFolder game;
  MessageBoxRecorder boxes;
  std::vector<Draw2DCall> calls2D;
  std::vector<Draw3DCall> calls3D;
  std::vector<MusicCall> music;

  void SetUp() override;
  void TearDown() override;

  // The display: the game window (hidden, but counted as shown) and the full graphics start-up.
  void StartDisplay();
  // One frame of input through HandleInput: the pointer brought to (x, y) at the current cursor
  // speed, the left button, the keys (DirectInput codes) and the right button as given.
  void InputFrame(int x, int y, bool left = false, const std::set<int>& keys = {}, bool right = false);
  // A press and its release at (x, y): two frames.
  void ClickAt(int x, int y);
  void ClearRecords();
  // The game running a mission launched from black at once faded in: the mission screen at full
  // brightness with no fade under way.
  void LaunchMissionFadedIn(Integer mission, Integer difficulty);

  // The recorded draws of screen vertices, and the texts drawn on surface slot.
  std::vector<Draw3DCall> ScreenDraws() const;
  std::vector<Draw2DCall> Texts(Integer surface) const;

  bool displayStarted = false;
};

// The screen point (dx, dy) from the corner of a control, whose place is relative to its window.
struct ScreenPoint {
  int x = 0, y = 0;
};
template <typename T>
ScreenPoint ControlPoint(const T& control, int dx, int dy) {
  const GUIWindow& w = GUIWindows[control.ParentIndex];  // element 0: a top-level control
  return ScreenPoint{w.X + control.X + dx, w.Y + control.Y + dy};
}
template <typename T>
ScreenPoint ControlCentre(const T& control) {
  return ControlPoint(control, control.Width / 2, control.Height / 2);
}

// Every field of sprite s equals the one of expected.
void ExpectSprite(const GUISprite& s, const GUISprite& expected, const std::string& what);

// Records whether the frame timer was restarted: the clock seam reads Now (microseconds).
inline uint64_t TestClockNow = 0;
