// A started input module on scripted devices: a temporary game folder, a hidden game window and
// the input start-up done, so the cursor starts off screen at (1024, 768).
#pragma once

#include <gtest/gtest.h>

#include "engine/input.h"
#include "platform/input.h"
#include "platform/window.h"
#include "tests/support/test_support.h"

class InputTest : public ::testing::Test {
 protected:
  TempGameFolder folder;
  MessageBoxRecorder boxes;

  void SetUp() override {
    ScriptedInput = ScriptedInputDevices{};
    ScriptedInput.active = true;
    MouseSpeed = 1.0f;
    ASSERT_TRUE(CreateGameWindow("Kalvyn", "", true));
    ASSERT_TRUE(InitInput());
  }
  // The window stays until the process ends: closing it unloads the GL driver, whose
  // remaining allocations LeakSanitizer then cannot trace to a suppressed library.
  void TearDown() override { ShutdownInput(); }

  // One frame of input as the screens read it.
  void Frame() {
    ReadMouse();
    ReadKeyboard();
  }
  void Move(int32_t dx, int32_t dy) {
    ScriptedInput.mouse.lX = dx;
    ScriptedInput.mouse.lY = dy;
    Frame();
  }
  static void SetKey(int code, bool down) { ScriptedInput.keys[static_cast<size_t>(code)] = down ? 0x80 : 0; }
  static void SetButton(int button, bool down) { ScriptedInput.mouse.rgbButtons[button - 1] = down ? 0x80 : 0; }
};
