/*
 * Runs the real Main() with its clock, random numbers, input, GUI drawing device and loop steps
 * swapped for scripted or recording ones. Run installs them, and the game's loops then call the
 * Driver functions below as their steps. An input step counts the frame and feeds it from the
 * script; a render step finishes in EndDriverFrame, which hands the calls gathered in Capture to
 * the hook and moves the clock on. These functions carry no object, so they share file-level state
 * and only one driver can run at a time.
 */
#include "tests/support/game_driver.h"

#include <random>

#include "core/mainloop.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "engine/input.h"
#include "engine/math.h"
#include "gui/gui.h"
#include "platform/gl_display.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"

namespace {
constexpr uint64_t kMicroseconds = 1000000;
constexpr uint64_t kFrameMicroseconds = 50000;  // 50 ms a frame
constexpr int kHangFrames = 200;                // frames a closed game may still run

// Set only for the length of Run; the step functions reach the driver's script, counters and hook
// through it.
GameDriver* Active = nullptr;
FrameCapture Capture;
uint64_t Now = 0;
GUIDrawDevice Forward;  // the engine's draw device, which the recording one calls on
std::mt19937_64 Generator;

void RecordGUI(const char* op, std::vector<double> args, const std::string& text = {}) {
  Capture.gui.push_back(GUIDrawRecord{op, std::move(args), text});
}

// The entries match GUIDrawDevice's members by position. Each records its call before passing it
// on with the same arguments.
const GUIDrawDevice kRecordingDevice = {
    [](Integer x, Integer y, Integer w, Integer h, Integer texture, Single u0, Single v0, Single u1, Single v1,
       Integer mode, Single a, Single r, Single g, Single b, Single rotation) {
      RecordGUI("Sprite", {double(x), double(y), double(w), double(h), double(texture), u0, v0, u1, v1, double(mode),
                           a, r, g, b, rotation});
      Forward.DrawSprite(x, y, w, h, texture, u0, v0, u1, v1, mode, a, r, g, b, rotation);
    },
    [](Integer surface, Integer x, Integer y, const std::string& text, Integer font, Integer size, SurfaceColor colour,
       Integer shadow) {
      RecordGUI("Text", {double(surface), double(x), double(y), double(font), double(size), double(colour.value),
                         double(shadow)},
                text);
      Forward.DrawText2D(surface, x, y, text, font, size, colour, shadow);
    },
    [](Integer surface, Integer x1, Integer y1, Integer x2, Integer y2, SurfaceColor line, SurfaceColor fill,
       Integer width, Integer style) {
      RecordGUI("Box", {double(surface), double(x1), double(y1), double(x2), double(y2), double(line.value),
                        double(fill.value), double(width), double(style)});
      Forward.DrawBox2D(surface, x1, y1, x2, y2, line, fill, width, style);
    },
    [](Integer surface, Integer x1, Integer y1, Integer x2, Integer y2, Integer cw, Integer ch, SurfaceColor line,
       SurfaceColor fill, Integer width, Integer style) {
      RecordGUI("RoundedBox", {double(surface), double(x1), double(y1), double(x2), double(y2), double(cw), double(ch),
                               double(line.value), double(fill.value), double(width), double(style)});
      Forward.DrawRoundedBox2D(surface, x1, y1, x2, y2, cw, ch, line, fill, width, style);
    },
    [](Integer dest, Integer x, Integer y, Integer src, Integer sx, Integer sy, Integer w, Integer h,
       Integer transparent) {
      RecordGUI("Blit", {double(dest), double(x), double(y), double(src), double(sx), double(sy), double(w), double(h),
                         double(transparent)});
      Forward.BlitSurface(dest, x, y, src, sx, sy, w, h, transparent);
    },
    [](Integer slot, const std::string& name, Long w, Long h) {
      RecordGUI("Load", {double(slot), double(w), double(h)}, name);
      Forward.LoadSurface(slot, name, w, h);
    },
    [](Integer slot) {
      RecordGUI("Release", {double(slot)});
      Forward.ReleaseSurface(slot);
    },
    [](Integer x1, Integer y1, Integer x2, Integer y2) {
      RecordGUI("Viewport", {double(x1), double(y1), double(x2), double(y2)});
      Forward.SetViewport(x1, y1, x2, y2);
    },
    [](Integer mode, Integer texture, const GUIScreenVertex* vertices, Long count) {
      RecordGUI("Bar", {double(mode), double(texture), double(count)});
      Forward.DrawBar(mode, texture, vertices, count);
    },
};

// The script entry in force in frame n: the last one starting at or before it.
const ScriptFrame* ScriptFor(int n) {
  const ScriptFrame* found = nullptr;
  // Entries may stand in any order. When two start at the same frame, >= lets the later one in the
  // list win, so an appended entry overrides an earlier one. Before the first entry the result is
  // null.
  for (const ScriptFrame& entry : Active->script)
    if (entry.from <= n && (!found || entry.from >= found->from)) found = &entry;
  return found;
}

// This frame's entry of the script, or the pointer held still without buttons or keys.
void FeedInput(int n) {
  ScriptFrame idle;
  idle.x = MouseX;
  idle.y = MouseY;
  const ScriptFrame* entry = ScriptFor(n);
  ScriptInputFrame(entry ? *entry : idle);
}

void DriverInput() {
  ++Active->frames;
  FeedInput(Active->frames);
  HandleInput();
}

// A frame drawn, by the main loop's renderer or the Shipyard's: the hook, the clock, the limit.
void EndDriverFrame() {
  Capture.frame = Active->frames;
  if (Active->onFrame) Active->onFrame(Capture);
  // Cleared only after the hook has run, so calls made between two frames go with the next one.
  Capture.Clear();
  Now += kFrameMicroseconds;
  // From the limit on, each frame asks for the close again. With the default limit of 400, a game
  // still running at frame 600 is marked hung and GameRunning is dropped.
  if (Active->frames >= Active->frameLimit) GameDriver::CloseWindow();
  if (Active->frames >= Active->frameLimit + kHangFrames) {
    Active->hung = true;
    GameRunning = false;
  }
}

void DriverRender() {
  // A frame without drawing must still be ended, because the clock moves and the frame limit is
  // checked only there.
  if (!Active->skipRender) RenderFrame();
  EndDriverFrame();
}

// The Shipyard's own loop runs its frames inside one main-loop frame; each counts as a frame.
void DriverShipyardInput() {
  ++Active->frames;
  FeedInput(Active->frames);
  ShipyardInput();
}

void DriverShipyardRender() {
  RenderShipyardFrame();
  EndDriverFrame();
  // The Shipyard's nested loop has a flag of its own, which must drop along with GameRunning.
  if (Active->hung) ShipyardRunning = false;
}
}  // namespace

const std::vector<uint32_t>& FrameCapture::Pixels() {
  if (!pixelsRead) {
    ReadFramePixels(0, 0, 1024, 768, pixels);
    for (uint32_t& p : pixels) p &= 0xFFFFFFu;
    // Keeps Pixel's index in range for all 786432 pixels if the read gave fewer; added ones are 0,
    // black.
    pixels.resize(1024 * 768);
    pixelsRead = true;
  }
  return pixels;
}

void FrameCapture::Clear() {
  frame = 0;
  calls2D.clear();
  gui.clear();
  calls3D.clear();
  sounds.clear();
  music.clear();
  pixels.clear();
  pixelsRead = false;
}

GameDriver::GameDriver() {
  ResetAllState();
  game.CopyBuiltContent();
}

// The body runs before the members are destroyed, so the state is reset while the temporary folder
// still exists. Run leaves the random seam and the scripted devices in place, and they are put
// back here.
GameDriver::~GameDriver() {
  Active = nullptr;
  ResetAllState();
  SetRandomSeam(nullptr);
  ScriptedInput = ScriptedInputDevices{};
  UseEngineDrawDevice();
}

void GameDriver::CloseWindow() { Platform.quitRequested = true; }

int GameDriver::Run() {
  Active = this;
  frames = 0;
  hung = false;
  Capture.Clear();
  Now = 0;
  DeveloperModeAtStart = developerMode;
  SetClockSeam([] { return Now; }, [] { return kMicroseconds; });
  Generator.seed(seed);
  // The top 24 bits of the draw, scaled by 2 to the power -24. A Single holds 24 bits exactly, so
  // the largest result is 16777215 / 16777216 and 1 is never reached.
  SetRandomSeam([] { return static_cast<Single>(Generator() >> 40) * (1.0f / 16777216.0f); });
  SetFarewellWindowSeam([this](const std::string& caption, const std::string&) { farewells.push_back(caption); });
  ScriptedInput = ScriptedInputDevices{};
  ScriptedInput.active = true;
  SetDraw2DRecorder([](const Draw2DCall& call) { Capture.calls2D.push_back(call); });
  if (record3D) SetDraw3DRecorder([](const Draw3DCall& call) { Capture.calls3D.push_back(call); });
  SetSoundRecorder([](const SoundCall& call) { Capture.sounds.push_back(call); });
  SetMusicRecorder([](const MusicCall& call) { Capture.music.push_back(call); });
  // The device in force has to be saved before it is replaced, or the recording device would
  // forward to itself without end.
  Forward = GUIDraw;
  GUIDraw = kRecordingDevice;
  MainLoopSteps.HandleInput = DriverInput;
  MainLoopSteps.RenderFrame = DriverRender;
  ShipyardSteps.Input = DriverShipyardInput;
  ShipyardSteps.Render = DriverShipyardRender;

  int exitCode = Main();

  GUIDraw = Forward;
  SetDraw2DRecorder(nullptr);
  SetDraw3DRecorder(nullptr);
  SetSoundRecorder(nullptr);
  SetMusicRecorder(nullptr);
  MainLoopSteps = RealFrameSteps();
  ShipyardSteps = RealShipyardSteps();
  Active = nullptr;
  return exitCode;
}

// An entry stays in force until the next one, so each press needs an entry one frame later that
// lets go. The last one leaves the pointer at (750, 591) with nothing pressed.
std::vector<ScriptFrame> IntoVelaAtNormal() {
  constexpr int kY = 21;
  return {
      {1, 0, 0, false, false, {}},
      {102, 512, 404, true, false, {}},  // "Play Game"
      {103, 512, 404, false, false, {}},
      {107, 512, 404, false, false, {kY}},  // skip the tutorial
      {108, 512, 404, false, false, {}},
      {112, 417, 284, true, false, {}},  // Vela
      {113, 417, 284, false, false, {}},
      {123, 750, 591, true, false, {}},  // "Accept Mission" at Normal
      {124, 750, 591, false, false, {}},
  };
}

void ScriptInputFrame(const ScriptFrame& in) {
  // The mouse reports relative counts, so the distance still to go is divided by the speed: from
  // 100 to 512 at speed 2 gives 206 counts. Measuring from the exact position each time keeps
  // rounding errors from adding up. A speed of 0 is taken as 1 to avoid dividing by it.
  const double speed = MouseSpeed != 0 ? double(MouseSpeed) : 1.0;
  ScriptedInput.mouse.lX = static_cast<int32_t>(RoundLong((in.x - double(MouseXExact)) / speed));
  ScriptedInput.mouse.lY = static_cast<int32_t>(RoundLong((in.y - double(MouseYExact)) / speed));
  ScriptedInput.mouse.lZ = in.wheel;
  ScriptedInput.mouse.rgbButtons[0] = in.left ? 0x80 : 0;
  ScriptedInput.mouse.rgbButtons[1] = in.right ? 0x80 : 0;
  // Emptied first, so that a key missing from the entry counts as released. Codes outside 1 to 255
  // are ignored.
  ScriptedInput.keys.fill(0);
  for (int key : in.keys)
    if (key >= 1 && key < 256) ScriptedInput.keys[static_cast<size_t>(key)] = 0x80;
}
