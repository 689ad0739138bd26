// The shared rules of the GUI's input handlers: what counts as pressed, held and released,
// where a control lies on the screen, when it may take the pointer, and the two sounds. Private
// to the GUI's input files.
#pragma once

#include "core/mainloop.h"
#include "core/types.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "gui/gui_internal.h"

namespace gui_input {

// Left button: went down this frame, down, down since an earlier frame, came up this frame.
inline bool Pressed() { return MouseHeldFrames[1] == 1; }
inline bool Held() { return MouseHeldFrames[1] > 0; }
inline bool HeldLonger() { return MouseHeldFrames[1] > 1; }
inline bool Released() { return IsTrue(MouseReleaseFlags[1]); }

// Keys 1..211 only; any other code is no key.
inline bool KeyDown(Long key) { return key >= 1 && key <= kHighestKeyCode && KeyHeldFrames[key] > 0; }
inline bool KeyWentDown(Long key) { return key >= 1 && key <= kHighestKeyCode && KeyHeldFrames[key] == 1; }
// Down for longer than ms, counted as held frames times FrameMs.
inline bool KeyHeldOver(Long key, double ms) {
  return key >= 1 && key <= kHighestKeyCode && KeyHeldFrames[key] * FrameMs > ms;
}

struct ScreenRect {
  Long X = 0, Y = 0, W = 0, H = 0;
};

// The screen rectangle of a control: where the frame drawing places it (PlaceControl), so a
// click lands on what the player sees.
template <typename T>
ScreenRect ControlRect(const T& c) {
  Integer x, y;
  PlaceControl(ClampParentIndex(c.ParentIndex), c.X, c.Y, x, y);
  return ScreenRect{x, y, c.Width, c.Height};
}

// Strictly inside: a pointer on an edge pixel is outside.
inline bool PointerInside(const ScreenRect& r) {
  return MouseX > r.X && MouseX < r.X + r.W && MouseY > r.Y && MouseY < r.Y + r.H;
}

// A control takes the pointer only in the hit window, before anything used the frame, and at or
// above the modal floor.
inline bool Eligible(Integer parentIndex, Integer hitWindow) {
  return parentIndex == hitWindow && !IsTrue(GUIHandled) && ModalFloor <= parentIndex;
}

// Puts the pointer at (x, y), the exact position with it.
inline void MovePointer(Long x, Long y) {
  MouseX = ClampToInteger(x);
  MouseY = ClampToInteger(y);
  MouseXExact = MouseX;
  MouseYExact = MouseY;
}

inline void Click() { GUIPlaySound(1, 0, kFalse); }
inline void Refuse() { GUIPlaySound(2, 0, kFalse); }

// A capture index that no longer names an element of its list ends; true while it is good.
template <typename T>
bool CaptureValid(Integer& index, const List<T>& list) {
  if (list.Valid(index)) return true;
  index = 0;
  return false;
}

}  // namespace gui_input
