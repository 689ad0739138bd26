// The mission screen's share of the frame: the far backdrop from view 1, the world from view 2
// (near terrain, station, ships, effects and the world markers), then the HUD texts, the GUI and
// the live HUD panels over it.
//
// The steps run every frame of screen 6, also while the simulation is halted (pause, in-game
// options, questions, results): the world then stands still while the GUI and the HUD go on. Only
// ScreenClock, the HUD's animation phase, holds while halted.
#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
constexpr double kScreenClockRate = 0.00005;  // per ms: one cycle in 20 seconds
constexpr Integer kBackdropView = 1, kWorldView = 2;
}  // namespace

void DrawMissionFrame() {
  if (!SimulationHalted) ScreenClock = static_cast<Single>(ScreenClock + FrameMs * kScreenClockRate);
  // Wrapped to just below 0 rather than by a whole cycle, as every screen animating with it does.
  if (ScreenClock > 1.0f) ScreenClock = static_cast<Single>(1.0 - ScreenClock);

  ClearSpriteBatches();
  RestoreView(kBackdropView);
  DrawSkybox(0, 0, 1024, 768);
  DrawFarTerrain(0, 0, 1024, 768);
  ClearZBuffer();  // the far backdrop never hides the world

  RestoreView(kWorldView);
  DrawNearTerrain(0, 0, 1024, 768);
  DrawStation(0, 0, 1024, 768);
  DrawEnemies(0, 0, 1024, 768);
  DrawEffects(0, 0, 1024, 768);
  DrawTargetMarkers();
  DrawSelectionMarkers();
  DrawShieldArcs();

  DrawHudText();
  DrawGUI();
  DrawRadarPanel(35, 563, 205, 733);
  DrawHudPanel();
  RestoreView(kWorldView);
  if (FindWindowIndex(kResultsWindow) > 0) DrawRankEmblem();
}
