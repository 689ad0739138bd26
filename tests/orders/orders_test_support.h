// Shared by the orders tests: the HUD tests' mission (the built game folder's technology on a
// campaign station, or the station tests' small tree on a bare station), buttons pressed the way the
// GUI leaves them before the dispatcher runs their command, and whole GUI input frames for the cases
// where the GUI itself decides whether a command comes.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/mainloop.h"
#include "engine/sound.h"
#include "gui/gui_input.h"
#include "tests/hud/hud_test_support.h"

inline std::vector<double> SpriteFields(const GUISprite& s) {
  return {double(s.GeometryIndex), double(s.Mode), s.U0, s.V0, s.U1, s.V1, s.A, s.R, s.G, s.B};
}
inline void ExpectSpriteEq(const GUISprite& s, const GUISprite& expected) {
  EXPECT_EQ(SpriteFields(s), SpriteFields(expected));
}

class OrdersTest : public HudTest {
 protected:
  std::vector<Integer> sounds;  // every sound played: the game's and the GUI's

  void SetUp() override {
    HudTest::SetUp();
    SetSoundRecorder([this](const SoundCall& call) {
      if (call.kind == SoundCall::Play) sounds.push_back(call.id);
    });
    GUIPlaySound = [](Integer wave, Long, VBool) { GuiSounds().push_back(wave); };
    GuiSounds().clear();
    FrameMs = 50;
  }
  void TearDown() override {
    SetSoundRecorder(nullptr);
    HudTest::TearDown();
  }
  static std::vector<Integer>& GuiSounds() {
    static std::vector<Integer> s;
    return s;
  }

  // The button with this ID pressed as the GUI does it (a toggle flips, a group button goes on and
  // releases its group), then its command through the dispatcher.
  static void Press(Integer id) {
    const Integer i = FindButtonIndex(id);
    ASSERT_NE(i, 0) << "no button " << id;
    Fire(i);
  }
  // The command bar's button carrying command.
  static void PressBar(Integer command) {
    GUIButton* b = BarButton(command);
    ASSERT_NE(b, nullptr) << "no bar button for " << command;
    Fire(static_cast<Integer>(b - &GUIButtons[0]));
  }
  static void Fire(Integer i) {
    GUIButton& b = GUIButtons[i];
    if (b.Behaviour == 3) b.State = b.State == 2 ? Integer{0} : Integer{2};
    if (b.Behaviour == 1) {
      for (Long k = 1; k <= GUIButtons.Upper(); ++k)
        if (GUIButtons[k].Group == b.Group && GUIButtons[k].ParentIndex == b.ParentIndex && GUIButtons[k].State == 2)
          GUIButtons[k].State = 0;
      b.State = 2;
    }
    WindowEvent = 0;
    ButtonEvent = i;
    ExecuteCommand();
    ButtonEvent = 0;
  }
  // A command with no button behind it (ButtonEvent 0).
  static void Run(Integer code) {
    ButtonEvent = 0;
    WindowEvent = 0;
    RunCommand(code);
  }

  // One frame of the GUI's own input with the pointer at (x, y), then the frame's command.
  static void GuiFrame(int x, int y, bool left, const std::set<int>& keys = {}) {
    MouseX = static_cast<Integer>(x);
    MouseY = static_cast<Integer>(y);
    MouseXExact = static_cast<Single>(x);
    MouseYExact = static_cast<Single>(y);
    MouseReleaseFlags[1] = ToVBool(!left && MouseHeldFrames[1] > 0);
    MouseHeldFrames[1] = left ? MouseHeldFrames[1] + 1 : 0;
    for (int k = 1; k <= kHighestKeyCode; ++k) KeyHeldFrames[k] = keys.count(k) ? KeyHeldFrames[k] + 1 : 0;
    AnyKeyDown = ToVBool(!keys.empty());
    WindowEvent = ButtonEvent = 0;
    UpdateGUIInput();
    ExecuteCommand();
  }
  // A click on the button with this ID: press and release over its centre.
  static void ClickButton(Integer id) {
    const GUIButton& b = GUIButtons[FindButtonIndex(id)];
    const GUIWindow& w = GUIWindows[b.ParentIndex];
    const int x = w.X + b.X + b.Width / 2, y = w.Y + b.Y + b.Height / 2;
    GuiFrame(x, y, true);
    GuiFrame(x, y, false);
  }
  // A key tapped: one frame down, one up, the pointer away from every control.
  static void Tap(int key) {
    GuiFrame(5, 5, false, {key});
    GuiFrame(5, 5, false);
  }

  static Integer StateOf(Integer id) {
    const Integer i = FindButtonIndex(id);
    return i == 0 ? Integer{-99} : GUIButtons[i].State;
  }
  static bool Exists(Integer id) { return FindButtonIndex(id) != 0; }
  static Hardpoint& Slot(Integer hp) { return Station.Hardpoints[hp]; }
  // The built content's station: a turret on slot 2, a second on slot 3.
  static void TwoTurrets() {
    Build(2, {720});
    Build(3, {720});
  }
};
