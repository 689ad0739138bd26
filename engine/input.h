// Keyboard and mouse: the input records every screen, the GUI and the Shipyard read directly.
//
// ReadMouse and ReadKeyboard fill them once per frame (in that order); nothing is queued.
// Keys are counted by DirectInput key code 1 .. 211 (the scan code: 1 Esc .. 211 Delete); a
// count is the number of consecutive frames the key or button has been down (1 in the frame it
// went down, 0 while up). The mouse position is kept in 1024 x 768 screen coordinates.
#pragma once

#include <array>

#include "core/settings.h"
#include "core/types.h"

constexpr Integer kHighestKeyCode = 211;

// Keyboard record.
extern std::array<Long, kHighestKeyCode + 1> KeyHeldFrames;  // by key code; element 0 unused
extern VBool AnyKeyDown;                                     // some key 1 .. 211 is down

// Mouse record.
extern Single MouseXExact, MouseYExact;  // exact cursor position, 0 .. 1023 and 0 .. 767
extern Integer MouseX, MouseY;           // the exact position rounded half to even
extern Single MouseDX, MouseDY;          // change of MouseX / MouseY since the previous frame
extern Single MouseWheel;                // this frame's wheel counts (120 a notch) x MouseSpeed
extern VBool MouseMoved;                 // MouseX or MouseY changed this frame
extern std::array<Long, 3> MouseHeldFrames;     // 1 left, 2 right; element 0 unused
extern std::array<VBool, 3> MouseReleaseFlags;  // 1 left, 2 right: came up this frame

extern Integer CursorImage;  // the cursor picture drawn this frame
extern Integer CursorMode;   // world-click mode of the game screens: 0 select, 1 target, 2 shield arc

// Settings read here (MouseSpeed: device counts -> cursor movement and wheel factor;
// DblClickSpd: stored only, double clicks are not detected) are declared with the settings.

bool InitInput();            // writes "DILog.txt"; false after its failure report (the caller ends)
void ShutdownInput();
void ReadMouse();
void ReadKeyboard();

// A key (1 .. 211) that went down this frame while a Ctrl key had been down since an earlier one.
bool CtrlKeyPressed(Integer key);
// A button (1 left, 2 right) that went down this frame while a Shift key had been down before.
bool ShiftClickPressed(Integer button);
// Wheel zoom and right-button drag of the camera; true when the camera was changed this frame.
bool MouseCameraControl();

// Tests: every input record back to its start value and the real devices instead of scripted ones.
void ResetInputState();
