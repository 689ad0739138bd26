// Stand-in until the screens land: remove when screens/*.cpp provide these. The real screens keep
// two things from it: a closed window issues the quit command, and a quit ends the wait for a
// lost display (a minimised window can be closed from the taskbar).
#include "screens/screens.h"

#include "core/mainloop.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/music.h"
#include "gui/gui.h"
#include "platform/window.h"

Integer Screen = -1;
Integer SubMode = 0;
bool SimulationHalted = false;

namespace {
}

void InitTitleScreen() {
  SimulationHalted = true;
  Screen = -1;
  CursorMode = 0;
  InitFrameTimer();
  UpdateFrameTimer();
}

void HandleInput() {
  ReadMouse();
  ReadKeyboard();
  if (Platform.quitRequested) {
    Platform.quitRequested = false;
    RunCommand(kQuitCommand);
  }
}

void RunCommand(Integer command) {
  if (command == kQuitCommand) GameRunning = false;
}

void RenderFrame() {
  if (IsTrue(GraphicsReady) && WaitForDisplay()) {
    RestartGraphics();
    RestoreWindowSurfaces();
    InitFrameTimer();
    ResumeMusic();
  }
  ClearScreen(0, 1.0f, 0);
  FlipDisplay();
}
