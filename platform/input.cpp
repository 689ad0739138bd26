// The keyboard and mouse devices on SDL: the scancode table, relative mouse mode, wheel notches
// and the scripted devices of the tests.
#include "platform/input.h"

#include <SDL.h>

#include "platform/window.h"
#include "platform/window_internal.h"

// The one shared record that tests fill. While its active flag is set, AcquireMouse and the two
// device reads answer from it and return before they touch SDL or the event pump.
ScriptedInputDevices ScriptedInput;

namespace {
// SDL scancode -> DirectInput key code. Both name physical key positions; several SDL codes
// can share one DirectInput code (the ISO key beside Return, the two mute keys).
struct KeyPair {
  SDL_Scancode scancode;
  uint8_t code;
};
// Read in both directions: DirectInputKeyCode stops at the first row with its scancode, while
// ReadKeyboardDevice walks every row. A scancode therefore belongs in one row only, though a code
// may repeat. No row may use code 0, which stands for an unknown key.
constexpr KeyPair kKeyTable[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4}, {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8}, {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13}, {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_LEFTBRACKET, 26}, {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40}, {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43}, {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51}, {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_RSHIFT, 54}, {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57}, {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76}, {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79}, {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_0, 82}, {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_F13, 100}, {SDL_SCANCODE_F14, 101}, {SDL_SCANCODE_F15, 102},
    {SDL_SCANCODE_INTERNATIONAL2, 112},  // kana
    {SDL_SCANCODE_INTERNATIONAL1, 115},  // ro
    {SDL_SCANCODE_INTERNATIONAL4, 121},  // convert
    {SDL_SCANCODE_INTERNATIONAL5, 123},  // no convert
    {SDL_SCANCODE_INTERNATIONAL3, 125},  // yen
    {SDL_SCANCODE_KP_COMMA, 126},
    {SDL_SCANCODE_KP_EQUALS, 141},
    {SDL_SCANCODE_AUDIOPREV, 144}, {SDL_SCANCODE_AUDIONEXT, 153},
    {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_MUTE, 160}, {SDL_SCANCODE_AUDIOMUTE, 160}, {SDL_SCANCODE_CALCULATOR, 161},
    {SDL_SCANCODE_AUDIOPLAY, 162}, {SDL_SCANCODE_AUDIOSTOP, 164},
    {SDL_SCANCODE_VOLUMEDOWN, 174}, {SDL_SCANCODE_VOLUMEUP, 176}, {SDL_SCANCODE_AC_HOME, 178},
    {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},
    {SDL_SCANCODE_HOME, 199}, {SDL_SCANCODE_UP, 200}, {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203}, {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_END, 207},
    {SDL_SCANCODE_DOWN, 208}, {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},
    // Codes above 211 exist on the device but the game never counts them.
    {SDL_SCANCODE_LGUI, 219}, {SDL_SCANCODE_RGUI, 220}, {SDL_SCANCODE_APPLICATION, 221},
    {SDL_SCANCODE_MENU, 221}, {SDL_SCANCODE_POWER, 222}, {SDL_SCANCODE_SLEEP, 223},
    {SDL_SCANCODE_AC_SEARCH, 229}, {SDL_SCANCODE_AC_BOOKMARKS, 230},
    {SDL_SCANCODE_AC_REFRESH, 231}, {SDL_SCANCODE_AC_STOP, 232}, {SDL_SCANCODE_STOP, 232},
    {SDL_SCANCODE_AC_FORWARD, 233}, {SDL_SCANCODE_AC_BACK, 234}, {SDL_SCANCODE_COMPUTER, 235},
    {SDL_SCANCODE_MAIL, 236}, {SDL_SCANCODE_MEDIASELECT, 237},
};

// Becomes true only at the end of a successful AcquireMouse on the SDL path. A read that finds the
// focus or relative mode gone clears it, as does UnacquireMouse. The scripted path leaves it
// alone.
bool mouseAcquired = false;

// Without a window this is false, so the mouse can be neither acquired nor read before the game
// window exists.
bool GameWindowHasFocus() {
  SDL_Window* window = GameWindowHandle();
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}
}  // namespace

// The event pump relies on the 0 for unknown keys: it notes a press only for a non-zero code.
uint8_t DirectInputKeyCode(int sdlScancode) {
  for (const KeyPair& pair : kKeyTable)
    if (pair.scancode == sdlScancode) return pair.code;
  return 0;
}

int32_t TakeWheelNotches() {
  // A sum of 300 gives 240 and leaves 60; a sum of -150 gives -120 and leaves -30.
  int32_t counts = Platform.wheelAccumulated / 120 * 120;  // toward zero: a part notch waits
  Platform.wheelAccumulated -= counts;
  return counts;
}

// Taking the mask also clears it, so a second call with no event pumped in between returns 0.
uint32_t TakeButtonPresses() {
  uint32_t pressed = Platform.buttonsPressed;
  Platform.buttonsPressed = 0;
  return pressed;
}

// SDL counts the users of a subsystem, so each successful call here needs one CloseInputSystem.
bool OpenInputSystem() { return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0; }

bool OpenKeyboardDevice() { return SDL_GetKeyboardState(nullptr) != nullptr; }

bool AttachKeyboardToWindow() { return GameWindowHandle() != nullptr; }

// SDL's keyboard state needs no acquisition; keys are read whatever window has the focus.
bool AcquireKeyboard() { return true; }

// Opens nothing itself; it holds only once the event subsystem is running, so OpenInputSystem or
// InitPlatform must come first.
bool OpenMouseDevice() { return SDL_WasInit(SDL_INIT_EVENTS) != 0; }

bool AttachMouseToWindow() { return GameWindowHandle() != nullptr; }

bool AcquireMouse() {
  if (ScriptedInput.active) {
    if (ScriptedInput.acquireFails) return false;
    ScriptedInput.mouseLost = false;
    // Movement scripted before the acquisition is dropped, as on the real device; the scripted
    // buttons keep their state.
    ScriptedInput.mouse.lX = ScriptedInput.mouse.lY = ScriptedInput.mouse.lZ = 0;
    return true;
  }
  // Cleared before the attempt, so that a failure at either test below leaves the mouse
  // unacquired.
  mouseAcquired = false;
  // The focus is tested first, so relative mode is not switched on while another window has the
  // input.
  if (!GameWindowHasFocus() || SDL_SetRelativeMouseMode(SDL_TRUE) != 0) return false;
  // Counts start afresh, as a newly acquired device reports nothing from before.
  SDL_GetRelativeMouseState(nullptr, nullptr);
  // The pump gathers wheel turns and clicks even while the mouse is not acquired. Left in place,
  // they would show up in the first read.
  Platform.wheelAccumulated = 0;
  Platform.buttonsPressed = 0;
  mouseAcquired = true;
  return true;
}

bool ReadKeyboardDevice(KeyboardStateBytes& state) {
  if (ScriptedInput.active) {
    state = ScriptedInput.keys;
    return true;
  }
  // Must precede the lookup: pumping updates SDL's key array and also fills Platform.keysPressed.
  PumpEvents();
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  if (!keys) return false;
  // The loop only ever sets bytes, so the released keys have to be zeroed here. Writing 0 from the
  // loop instead would go wrong for shared codes: with BACKSLASH held, the NONUSHASH row after it
  // would erase byte 43.
  state.fill(0);
  for (const KeyPair& pair : kKeyTable)
    if ((pair.scancode < count && keys[pair.scancode]) || Platform.keysPressed[pair.code]) state[pair.code] = 0x80;
  // Cleared after the whole loop, not row by row, because rows that share a code look at the same
  // entry.
  Platform.keysPressed.fill(0);
  return true;
}

bool ReadMouseDevice(DIMOUSESTATE& state) {
  if (ScriptedInput.active) {
    if (ScriptedInput.mouseLost) return false;
    state = ScriptedInput.mouse;
    ScriptedInput.mouse.lX = ScriptedInput.mouse.lY = ScriptedInput.mouse.lZ = 0;
    return true;
  }
  PumpEvents();
  // Clearing the flag makes the loss last: even if the focus comes back, reads fail until
  // AcquireMouse succeeds, and that discards whatever piled up meanwhile. The caller's state is
  // left unwritten.
  if (!mouseAcquired || !GameWindowHasFocus() || !SDL_GetRelativeMouseMode()) {
    mouseAcquired = false;
    return false;
  }
  int dx = 0, dy = 0;
  // SDL returns the buttons held now and resets its movement counts. For a left click that began
  // and ended since the last read, the held mask lacks the button but the press mask has it, so
  // byte 0 is 0x80 in this read and 0 in the next.
  Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy) | TakeButtonPresses();
  state.lX = dx;
  state.lY = dy;
  state.lZ = TakeWheelNotches();
  state.rgbButtons[0] = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? 0x80 : 0;
  state.rgbButtons[1] = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) ? 0x80 : 0;
  state.rgbButtons[2] = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) ? 0x80 : 0;
  state.rgbButtons[3] = (buttons & SDL_BUTTON(SDL_BUTTON_X1)) ? 0x80 : 0;
  return true;
}

void UnacquireKeyboard() {}

// Can be called repeatedly or without an acquired mouse; SDL's mode is then not touched.
void UnacquireMouse() {
  if (mouseAcquired) SDL_SetRelativeMouseMode(SDL_FALSE);
  mouseAcquired = false;
}

void CloseInputSystem() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
