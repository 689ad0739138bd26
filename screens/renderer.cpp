// The frame renderer: the frame around every screen (the lost-display protocol, the clear, the
// camera and fade step, the cursor and the flip) and the backdrop pass the menu screens share.
//
// The renderer is the program's yield to the window system: the display wait pumps the events
// once a frame and blocks on them while the display is lost.
#include "core/mainloop.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/music.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr double kMenuCameraTurn = 0.002;  // degrees per ms: one turn in 180 s
constexpr double kPreviewTurn = 0.00005;   // preview clock per ms: one turn in 20 s

// Waits out a lost display and brings the graphics back. False when they could not be restarted:
// the restart has reported its failure, the game then quits and nothing more is drawn.
bool KeepDisplay() {
  // Once the quit has run there is nothing left to wait for.
  if (!GameRunning) return true;
  if (!WaitForDisplay()) return true;
  if (!RestartDisplay()) return false;
  InitFrameTimer();  // the time away is no frame
  ResumeMusic();
  return true;
}

void DrawScreen() {
  switch (Screen) {
    case -1: DrawTitleFrame(); break;
    case 0: DrawMainMenuFrame(); break;
    case 1: DrawOptionsFrame(); break;
    case 2: DrawMissionSelectFrame(); break;
    case 3: DrawEngineeringFrame(); break;
    case 4: DrawIntelligenceFrame(); break;
    case 5: DrawUnlockFrame(); break;
    case 6: DrawMissionFrame(); break;
    default: break;  // the other screens add their cases here
  }
}
}  // namespace

void RenderFrame() {
  if (!IsTrue(GraphicsReady)) return;
  if (!KeepDisplay()) return;
  ClearScreen(0, 1.0f, 0);
  UpdateCamera();
  UpdateFade();
  DrawScreen();
  if (Screen != -1) DrawCursor();
  FlipDisplay();
}

void DrawMenuBackdrop(bool respectUserControl) {
  TurnMenuCamera(respectUserControl);
  DrawBackdropLayers();
}

void TurnMenuCamera(bool respectUserControl) {
  bool turn = !SimulationHalted && !(respectUserControl && IsTrue(Camera.UserControl));
  if (turn) Camera.Angles.y = static_cast<Single>(Camera.Angles.y + kMenuCameraTurn * FrameMs);
  if (Camera.Angles.y < 0) Camera.Angles.y = static_cast<Single>(Camera.Angles.y + 360.0);
  const CameraRec camera = Camera;  // SetCameraView writes the very fields it is given
  SetCameraView(camera.Target, camera.Angles, camera.Offset, camera.Distance, camera.Turn, camera.SkyViewUpdate);
}

void AdvancePreviewClock() {
  ScreenClock = static_cast<Single>(ScreenClock + kPreviewTurn * FrameMs);
  if (ScreenClock > 1.0f) ScreenClock = 1.0f - ScreenClock;
}
