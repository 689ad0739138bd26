// The in-process end-to-end driver: runs the real Main() on a copy of the built game folder under
// SDL's offscreen and dummy drivers, one frame at a time on a clock that advances exactly 50 ms a
// frame, fed by a script of input frames, with a hook that sees every frame as it was drawn.
//
// Frames are numbered from 1, the first pass of the main loop. Frame n runs its input (the script
// entry in force from n), the simulation and the renderer; the hook then gets every 2D, GUI, 3D,
// sound and music call of the frame (the start-up's calls go with frame 1) and may read the frame
// back. A run ends through the game's own quit or the window's close (CloseWindow, or the driver
// at its frame limit); a game that does not end after that counts as hung and is stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics.h"
#include "engine/music.h"
#include "engine/renderstate.h"
#include "engine/sound.h"
#include "tests/support/test_support.h"

// The input of the frames from `from` on, until the next entry's.
struct ScriptFrame {
  int from = 1;
  int x = 0, y = 0;            // pointer in 1024 x 768, reached through relative mouse counts
  bool left = false, right = false;
  std::set<int> keys;          // DirectInput key codes held down
  int wheel = 0;               // wheel counts (120 a notch, forward positive) in each frame of the entry
};

// Fills the scripted devices so that the next reading brings the pointer to (in.x, in.y) at the
// current mouse speed, with in's buttons and keys down (in.from is not read).
void ScriptInputFrame(const ScriptFrame& in);

// The menu's way into a Vela mission at Normal, as a player clicks through it: "Play Game" at
// frame 102, the tutorial's question answered with Y, Vela picked and "Accept Mission" pressed at
// frame 123 (the mission screen follows once the fade is dark). A test appends its own frames.
std::vector<ScriptFrame> IntoVelaAtNormal();

// One call of the GUI's draw device (the toolkit's sprites, texts, boxes and blits).
struct GUIDrawRecord {
  std::string op;  // Sprite, Text, Box, RoundedBox, Blit, Load, Release, Viewport, Bar
  std::vector<double> args;
  std::string text;
};

struct FrameCapture {
  int frame = 0;
  std::vector<Draw2DCall> calls2D;
  std::vector<GUIDrawRecord> gui;
  std::vector<Draw3DCall> calls3D;
  std::vector<SoundCall> sounds;
  std::vector<MusicCall> music;
  // The 1024 x 768 frame as drawn, before the gamma ramp: 0x00RRGGBB, rows from the top. Read
  // back on the first call of the frame.
  const std::vector<uint32_t>& Pixels();
  uint32_t Pixel(int x, int y) { return Pixels()[static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)]; }
  void Clear();

 private:
  std::vector<uint32_t> pixels;
  bool pixelsRead = false;
};

struct GameDriver {
  TempGameFolder game;
  MessageBoxRecorder boxes;
  std::vector<ScriptFrame> script;
  std::function<void(FrameCapture&)> onFrame;
  int frameLimit = 400;           // the window is closed after this frame
  bool developerMode = false;
  bool record3D = true;           // the 3D recorder copies every vertex list: off for long runs
  uint64_t seed = 12345;          // of the random numbers
  // While set, the frames run their input and simulation but not the renderer (the hook still
  // sees them, with nothing drawn): long waits for the battle cost no drawing. Fades and the
  // camera move only in drawn frames.
  bool skipRender = false;

  // Filled by Run.
  int frames = 0;                 // frames run
  bool hung = false;              // the game did not end after its window was closed
  std::vector<std::string> farewells;

  GameDriver();  // copies the built content into the game folder
  ~GameDriver();
  int Run();     // Main()'s exit code
  static void CloseWindow();      // the desktop closes the game window (at the next input)
};
