// GUI input tests: a fresh GUI in a temporary game folder, scripted input frames that fill the
// input record the way the engine's per-frame reading does, and a recorder of the GUI's sounds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "core/settings.h"
#include "tests/gui/gui_test_support_elements.h"
#include "tests/support/test_support.h"

class GUIInputTest : public ::testing::Test {
 protected:
  TempGameFolder folder;
  static inline std::vector<Integer> sounds;

  // Script state of the next frame: pointer, buttons and the keys held down.
  int x = 0, y = 0;
  bool left = false, right = false;
  std::set<int> keys;

  void SetUp() override {
    InitGUI();
    ResetInputState();
    MouseX = MouseY = 0;
    MouseXExact = MouseYExact = 0;
    FrameMs = 20;
    Gamma.FadeFinished = kFalse;
    MenuScroll = 1;
    sounds.clear();
    GUIPlaySound = [](Integer wave, Long, VBool) { sounds.push_back(wave); };
  }

  // One frame: the input record read from the script (held counts, releases, motion), then the
  // GUI's input step.
  void Frame() {
    MouseMoved = ToVBool(MouseX != x || MouseY != y);
    MouseDX = static_cast<Single>(x - MouseX);
    MouseDY = static_cast<Single>(y - MouseY);
    MouseX = static_cast<Integer>(x);
    MouseY = static_cast<Integer>(y);
    MouseXExact = static_cast<Single>(x);
    MouseYExact = static_cast<Single>(y);
    const bool down[3] = {false, left, right};
    for (int b = 1; b <= 2; ++b) {
      MouseReleaseFlags[b] = ToVBool(!down[b] && MouseHeldFrames[b] > 0);
      MouseHeldFrames[b] = down[b] ? MouseHeldFrames[b] + 1 : 0;
    }
    AnyKeyDown = kFalse;
    for (int k = 1; k <= kHighestKeyCode; ++k) {
      const bool isDown = keys.count(k) != 0;
      KeyHeldFrames[k] = isDown ? KeyHeldFrames[k] + 1 : 0;
      if (isDown) AnyKeyDown = kTrue;
    }
    UpdateGUIInput();
    // The GUI may have moved the pointer; the next frame starts from where it put it.
    x = MouseX;
    y = MouseY;
  }
  void At(int px, int py) {
    x = px;
    y = py;
  }
  void FrameAt(int px, int py) {
    At(px, py);
    Frame();
  }
  // Press and release at one place: two frames.
  void ClickAt(int px, int py) {
    At(px, py);
    left = true;
    Frame();
    left = false;
    Frame();
  }
  // One frame with the key going down, one with it up again.
  void Tap(int key) {
    keys.insert(key);
    Frame();
    keys.erase(key);
    Frame();
  }

  static long Count(Integer wave) { return std::count(sounds.begin(), sounds.end(), wave); }
  static long Clicks() { return Count(1); }
  static long Refusals() { return Count(2); }
};

// A window with its inner rectangle at (x, y), w x h, and a 10-pixel border.
inline void Window(Integer id, Integer x, Integer y, Integer w, Integer h, bool draggable = false,
                   Integer arrivalCommand = 0) {
  CreateWindow(3, id, x, y, w, h, StyleFrameWide, 10, 10, 0, draggable, 0, 0, 1, 1, arrivalCommand);
}

// A button with a hotkey, top level or in window parent.
inline void HotkeyButton(Integer id, Integer parent, Integer x, Integer y, Integer hotkey, Integer behaviour = 0,
                         Integer group = 0, bool enabled = true) {
  CreateButton(id, 1, parent, x, y, 100, 40, StyleButtonDisabled, StyleButtonNormal, StyleButtonHover,
               StyleButtonPressed, StyleNone, 0, 0, behaviour, group, hotkey, "", "tip", enabled);
}
