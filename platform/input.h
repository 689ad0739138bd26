// Keyboard and mouse devices as the input module expects them: a 256-byte key state indexed by
// DirectInput key code (SDL scancodes are translated by one table; both are physical key
// positions) and the mouse as relative counts since the previous read (SDL's relative mode),
// with the wheel in whole notches of 120 and two button bytes. Each read first runs the event
// pump; a key or button that went down since the previous read reads as down even when it is
// already up again.
//
// The mouse is "acquired" while relative mode is on and the game window has the input focus;
// a read of a mouse that is not acquired fails, and the caller acquires it again.
#pragma once

#include <array>
#include <cstdint>

// One mouse read: movement and wheel since the previous read, buttons left, right, middle, x1.
struct DIMOUSESTATE {
  int32_t lX = 0;
  int32_t lY = 0;
  int32_t lZ = 0;
  uint8_t rgbButtons[4] = {};
};

// One keyboard read: byte k is non-zero while the key with DirectInput code k is down.
using KeyboardStateBytes = std::array<uint8_t, 256>;

// Tests drive both devices from this record instead of SDL: set active, then fill the keys and
// the mouse before each frame. A successful mouse read hands over the movement and wheel and
// clears them; the buttons stay as set.
struct ScriptedInputDevices {
  bool active = false;
  KeyboardStateBytes keys{};
  DIMOUSESTATE mouse;
  bool mouseLost = false;      // mouse reads fail until the mouse is acquired again
  bool acquireFails = false;   // acquiring the mouse fails (it stays lost)
};
extern ScriptedInputDevices ScriptedInput;

// Start-up steps, each false when it fails. The window steps need the game window.
bool OpenInputSystem();
bool OpenKeyboardDevice();
bool AttachKeyboardToWindow();   // shared, in the background
bool AcquireKeyboard();
bool OpenMouseDevice();
bool AttachMouseToWindow();      // exclusive, in the foreground
bool AcquireMouse();             // also the re-acquisition after a lost mouse

bool ReadKeyboardDevice(KeyboardStateBytes& state);
bool ReadMouseDevice(DIMOUSESTATE& state);  // false while the mouse is not acquired

void UnacquireKeyboard();
void UnacquireMouse();
void CloseInputSystem();

// Whole wheel notches (in counts of 120) taken from the event pump's sum; the rest stays.
int32_t TakeWheelNotches();
// The mouse buttons (an SDL button mask) the event pump saw go down since the last call, up
// again or not; a mouse read adds them to the buttons held, so a click shorter than a frame is
// read once.
uint32_t TakeButtonPresses();

// The DirectInput key code (1 .. 237) of an SDL scancode, 0 for keys the table does not know.
uint8_t DirectInputKeyCode(int sdlScancode);
