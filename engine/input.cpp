// The input start-up with its log "DILog.txt", the per-frame keyboard and mouse reads, and the
// Ctrl and Shift queries.
//
// A mouse that cannot be read (lost to another window, or never acquired) is acquired again and
// the frame reports no movement and no release; held counts survive, so a release that happened
// meanwhile shows on the next good read.
#include "engine/input.h"

#include "core/log.h"
#include "core/paths.h"
#include "platform/input.h"
#include "platform/system.h"

std::array<Long, kHighestKeyCode + 1> KeyHeldFrames{};
VBool AnyKeyDown = kFalse;

Single MouseXExact = 0, MouseYExact = 0;
Integer MouseX = 0, MouseY = 0;
Single MouseDX = 0, MouseDY = 0;
Single MouseWheel = 0;
VBool MouseMoved = kFalse;
std::array<Long, 3> MouseHeldFrames{};
std::array<VBool, 3> MouseReleaseFlags{};

Integer CursorImage = 1;
Integer CursorMode = 0;

namespace {
constexpr Integer kLeftCtrl = 29, kRightCtrl = 157, kLeftShift = 42, kRightShift = 54;
constexpr Single kRightEdge = 1023.0f, kBottomEdge = 767.0f;

KeyboardStateBytes KeyboardState{};
DIMOUSESTATE MouseDeviceState;
StartupLog inputLog;
std::string InputStep;

// Writes the step's line: its text and "OK" or "FAILED".
bool RunStep(const std::string& text, bool (*work)()) {
  InputStep = text;
  bool ok = work();
  WriteLogLine(inputLog, InputStep + (ok ? "OK" : "FAILED"));
  return ok;
}

bool ReportInputFailure() {
  ShowMessageBox("Kalvyn", "Unable to initialize DirectInput, See DILog.txt in data folder for more details");
  CloseStartupLog(inputLog);
  return false;
}

Single ClampToEdge(double value, Single edge) {
  if (value < 0) return 0.0f;
  if (value > edge) return edge;
  return static_cast<Single>(value);
}

// The frame after a failed read: no movement, no release, the cursor where it was.
void ReacquireMouse() {
  AcquireMouse();  // a second failure is left to the next frame's read
  MouseXExact = ClampToEdge(MouseXExact, kRightEdge);
  MouseYExact = ClampToEdge(MouseYExact, kBottomEdge);
  MouseX = RoundInt(MouseXExact);
  MouseY = RoundInt(MouseYExact);
  MouseMoved = kFalse;
  MouseDX = MouseDY = MouseWheel = 0;
  MouseReleaseFlags[1] = MouseReleaseFlags[2] = kFalse;
}
}  // namespace

bool InitInput() {
  OpenStartupLog(inputLog, DataPath + "Logs/DILog.txt");
  WriteLogLine(inputLog, "***Initializing Direct Input***");
  if (!RunStep("create direct input object...", OpenInputSystem)) return ReportInputFailure();
  if (!RunStep("create keyboard device...", OpenKeyboardDevice)) return ReportInputFailure();
  if (!RunStep("set co-operative level...", AttachKeyboardToWindow)) return ReportInputFailure();
  if (!RunStep("acquiring keyboard...", AcquireKeyboard)) return ReportInputFailure();
  WriteLogLine(inputLog, "");
  if (!RunStep("create mouse device...", OpenMouseDevice)) return ReportInputFailure();
  if (!RunStep("set co-operative level...", AttachMouseToWindow)) return ReportInputFailure();
  // A mouse that cannot be taken now is taken by the first read.
  RunStep("acquiring mouse...", [] { AcquireMouse(); return true; });
  RunStep("initializing mouse control...", [] {
    // Off the screen on purpose: the first read clamps the cursor into the bottom right corner.
    MouseXExact = 1024.0f;
    MouseYExact = 768.0f;
    MouseX = 1024;
    MouseY = 768;
    CursorImage = 1;
    MouseMoved = kFalse;
    MouseHeldFrames[1] = MouseHeldFrames[2] = 0;
    MouseReleaseFlags[1] = MouseReleaseFlags[2] = kFalse;
    return true;
  });
  WriteLogLine(inputLog, "");
  WriteLogLine(inputLog, "Input engine initialized OK");
  CloseStartupLog(inputLog);
  return true;
}

void ShutdownInput() {
  UnacquireKeyboard();
  UnacquireMouse();
  CloseInputSystem();
}

void ReadKeyboard() {
  AnyKeyDown = kFalse;
  ReadKeyboardDevice(KeyboardState);
  for (Integer code = 1; code <= kHighestKeyCode; ++code) {
    if (KeyboardState[code] != 0) {
      AnyKeyDown = kTrue;
      KeyHeldFrames[code] += 1;
    } else {
      KeyHeldFrames[code] = 0;
    }
  }
}

void ReadMouse() {
  MouseMoved = kFalse;
  Integer oldX = MouseX, oldY = MouseY;
  if (!ReadMouseDevice(MouseDeviceState)) {
    ReacquireMouse();
    return;
  }
  MouseXExact = ClampToEdge(static_cast<double>(MouseSpeed) * MouseDeviceState.lX + MouseXExact, kRightEdge);
  MouseX = RoundInt(MouseXExact);
  MouseYExact = ClampToEdge(static_cast<double>(MouseSpeed) * MouseDeviceState.lY + MouseYExact, kBottomEdge);
  MouseY = RoundInt(MouseYExact);
  MouseDX = 0;
  MouseDY = 0;
  MouseWheel = static_cast<Single>(static_cast<double>(MouseSpeed) * MouseDeviceState.lZ);
  if (MouseX != oldX || MouseY != oldY) {
    MouseMoved = kTrue;
    MouseDX = static_cast<Integer>(MouseX - oldX);
    MouseDY = static_cast<Integer>(MouseY - oldY);
  }
  for (int button = 1; button <= 2; ++button) {
    MouseReleaseFlags[button] = kFalse;
    if (MouseDeviceState.rgbButtons[button - 1] != 0) {
      MouseHeldFrames[button] += 1;
    } else {
      if (MouseHeldFrames[button] != 0) MouseReleaseFlags[button] = kTrue;
      MouseHeldFrames[button] = 0;
    }
  }
}

void ResetInputState() {
  KeyHeldFrames.fill(0);
  AnyKeyDown = kFalse;
  MouseXExact = MouseYExact = 0;
  MouseX = MouseY = 0;
  MouseDX = MouseDY = MouseWheel = 0;
  MouseMoved = kFalse;
  MouseHeldFrames.fill(0);
  MouseReleaseFlags.fill(kFalse);
  CursorImage = 1;
  CursorMode = 0;
  KeyboardState.fill(0);
  MouseDeviceState = DIMOUSESTATE{};
  ScriptedInput = ScriptedInputDevices{};
}

bool CtrlKeyPressed(Integer key) {
  if (key < 1 || key > kHighestKeyCode) return false;
  Long count = KeyHeldFrames[key];
  return count == 1 && (KeyHeldFrames[kLeftCtrl] > 1 || KeyHeldFrames[kRightCtrl] > count);
}

bool ShiftClickPressed(Integer button) {
  if (button < 1 || button > 2) return false;
  Long count = MouseHeldFrames[button];
  return count == 1 && (KeyHeldFrames[kLeftShift] > 1 || KeyHeldFrames[kRightShift] > count);
}
