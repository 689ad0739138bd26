// The main loop and the frame timer.
#include "core/mainloop.h"

#include "backdrop/backdrop.h"
#include "core/waves.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/input.h"
#include "engine/music.h"
#include "platform/system.h"
#include "screens/screens.h"
#include "station/station.h"

bool GameRunning = false;
int64_t TimerFreq = 0;
int64_t TimerNow = 0;
int64_t TimerLast = 0;
Double FrameMs = kMinFrameMs;
Double RawFrameMs = kMinFrameMs;

FrameSteps RealFrameSteps() {
  return FrameSteps{::UpdateMusic, ::HandleInput, ::UpdateTerrain, ::UpdateStation,
                    ::UpdateEnemies, ::UpdateEffects, ::UpdateWaves, ::RenderFrame};
}
FrameSteps MainLoopSteps = RealFrameSteps();

namespace {
constexpr Integer kPlainPointer = 1;
}

void MainLoop() {
  InitTitleScreen();
  GameRunning = true;
  do {
    // A track that reaches its end starts again from its beginning.
    MainLoopSteps.UpdateMusic(0.0f, 1.0f);
    if (CursorMode == 0) CursorImage = kPlainPointer;
    MainLoopSteps.HandleInput();
    if (!SimulationHalted) {
      MainLoopSteps.UpdateTerrain();
      MainLoopSteps.UpdateStation();
      MainLoopSteps.UpdateEnemies();
      MainLoopSteps.UpdateEffects();
      MainLoopSteps.UpdateWaves();
    }
    MainLoopSteps.RenderFrame();
    UpdateFrameTimer();
  } while (GameRunning);
}

void InitFrameTimer() {
  TimerFreq = static_cast<int64_t>(PerformanceFrequency());
  TimerNow = static_cast<int64_t>(ReadPerformanceCounter());
  TimerLast = TimerNow;
  FrameMs = RawFrameMs = kMinFrameMs;
}

void UpdateFrameTimer() {
  TimerNow = static_cast<int64_t>(ReadPerformanceCounter());
  // The difference of two readings is exact; only the division is rounded.
  RawFrameMs = static_cast<Double>(TimerNow - TimerLast) / static_cast<Double>(TimerFreq) * 1000.0;
  FrameMs = RawFrameMs;
  if (RawFrameMs > kMaxFrameMs)
    FrameMs = kMaxFrameMs;
  else if (RawFrameMs <= 0)
    FrameMs = kMinFrameMs;
  // A fresh reading: the moment between the two readings is charged to no frame.
  TimerLast = static_cast<int64_t>(ReadPerformanceCounter());
}
