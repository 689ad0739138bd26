// The main loop and the frame timer. One pass of the loop is one frame of the whole game: music
// upkeep, input, the five simulation updates unless the simulation is halted, drawing, timing.
// Nothing sleeps: the frame rate is whatever the display's flip allows, and FrameMs, the clamped
// duration of the previous frame, scales every rate of the game (all of them per millisecond).
#pragma once

#include <cstdint>

#include "core/types.h"

extern bool GameRunning;   // the loop repeats while true; only the quit command clears it
extern int64_t TimerFreq;  // ticks per second of the high-resolution counter
extern int64_t TimerNow;   // the counter reading of the current update
extern int64_t TimerLast;  // the counter reading that ended the previous measurement
extern Double FrameMs;     // milliseconds of the previous frame, clamped to 0.01 .. 50
extern Double RawFrameMs;  // the same before clamping (the effects thin smoke trails on it)

constexpr Double kMinFrameMs = 0.01;
constexpr Double kMaxFrameMs = 50.0;

// Builds the title screen, then runs frames until the quit command clears GameRunning. The flag
// is tested only at the end of a frame, so the frame of the quit is still drawn and timed.
void MainLoop();
// Restarts the measurement (after a screen build or a display restart): both values 0.01.
void InitFrameTimer();
// Measures the frame that has just ended.
void UpdateFrameTimer();

// The procedures one frame calls, in the order it calls them. Tests replace entries to watch or
// steer a frame; ResetAllState restores the real ones.
struct FrameSteps {
  bool (*UpdateMusic)(Single restartFraction, Single endFraction);
  void (*HandleInput)();
  void (*UpdateTerrain)();
  void (*UpdateStation)();
  void (*UpdateEnemies)();
  void (*UpdateEffects)();
  void (*UpdateWaves)();
  void (*RenderFrame)();
};
FrameSteps RealFrameSteps();
extern FrameSteps MainLoopSteps;
