// The Shipyard's frame: the menu's backdrop battle seen through a slowly turning camera, the
// title banner, the GUI, the design preview over it (pages 1 to 5), the message or question box
// once more so that it lies over the preview, the cursor; then the flip.
//
// The renderer is the Shipyard's yield to the window system: the display wait pumps the events
// once a frame and blocks on them while the display is lost.
#include "core/mainloop.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/music.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
constexpr double kBackdropTurn = 0.002;  // degrees per ms: the menus' own turn

// Waits out a lost display and brings the graphics and the window surfaces back. False when the
// graphics could not be restarted: the restart has reported it; the Shipyard is left and the
// game quits.
bool KeepDisplay() {
  if (!WaitForDisplay()) return true;
  if (!RestartGraphics()) {
    ShipyardQuitPending = true;
    ShipyardRunning = false;
    return false;
  }
  RestoreWindowSurfaces();
  InitFrameTimer();  // the time away is no frame
  ResumeMusic();
  return true;
}

// The backdrop battle through the turning camera, which saved view 1 then holds.
void DrawBackdropPass() {
  if (!SimulationHalted) Camera.Angles.y = static_cast<Single>(Camera.Angles.y + kBackdropTurn * FrameMs);
  if (Camera.Angles.y < 0) Camera.Angles.y = static_cast<Single>(Camera.Angles.y + 360.0);
  const CameraRec camera = Camera;  // SetCameraView writes the very fields it is given
  SetCameraView(camera.Target, camera.Angles, camera.Offset, camera.Distance, camera.Turn, camera.SkyViewUpdate);
  SaveView(1);
  DrawBackdropLayers();
}

void DrawPreviewSteps() {
  RestoreView(5);
  SetProjection(0.01f, 512, 45, 1.0f, false);
  if (CurrentDesign.Model > 0 && DesignModelSlot() != 0) {
    DrawDesignPreview();
    if (SubMode == 4) {
      if (PlacementHit) DrawPlacementGhost();
      else DrawMountMarker();
      if (IsTrue(Manipulator.Active)) DrawManipulatorReadout();
    }
  }
  RestoreView(1);
}

void ComposePage() {
  if (SubMode < 1 || SubMode > 6) return;
  DrawBackdropPass();
  DrawMenuTitleOverlay();
  DrawGUI();
  if (SubMode != 6) DrawPreviewSteps();
  if (SubMode == 4) {
    if (WeaponTab == 1) DrawTurretPreviewBox();
    else if (WeaponTab == 2) DrawProjectilePreviewBox();
  }
  if (Integer box = FindWindowIndex(20)) DrawWindow(box);
}
}  // namespace

void RenderShipyardFrame() {
  if (!IsTrue(GraphicsReady)) return;
  if (!KeepDisplay()) return;
  RestoreView(1);
  ClearScreen(0, 1.0f, 0);
  UpdateCamera();
  UpdateFade();
  ComposePage();
  DrawCursor();
  FlipDisplay();
}
