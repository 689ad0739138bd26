/*
 * Starts the game, its window and its graphics, launches a mission, then replaces the mission's
 * ships and jump points with positions computed from loop indices, so the radar's load is fixed.
 */
#include "bench/hud_scene.h"

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "enemies/enemies.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "platform/gl_display.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "station/station.h"

bool StartHudScene() {
  ResetAllState();
  DeveloperModeAtStart = false;
  if (!InitGame()) return false;
  // Graphics start only once the window exists: the test stops at the first failure.
  if (!CreateGameWindow("Kalvyn", "", true) || !InitGraphics(true)) return false;
  Platform.windowHidden = false;
  GameRunning = true;
  Gamma.Current.Brightness = 0;
  LaunchMission(1, 2);
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  // 500 ships over the radar and 6 jump points.
  EnemyShips.Resize(0);
  for (int i = 0; i < 500; ++i) {
    EnemyShip& s = EnemyShips[EnemyShips.Append()];
    // A grid 25 wide and 20 deep: ship 0 is at x = z = -50, ship 499 at x = 24 * 4 - 50 = 46, z =
    // 19 * 5 - 50 = 45.
    s.Position = D3DVECTOR{static_cast<Single>(i % 25 * 4 - 50), 0, static_cast<Single>(i / 25 * 5 - 50)};
    s.Info.Class = static_cast<Integer>(1 + i % 6);
    s.Info.Alive = kTrue;
  }
  while (Scene.JumpPoints.Upper() < 6) Scene.JumpPoints.Append();
  // The loop above only adds; this trims a mission that has more than 6.
  Scene.JumpPoints.Resize(6);
  for (Long j = 1; j <= 6; ++j) Scene.JumpPoints[j].Position = AnglesToDirection(static_cast<Single>(60 * j), 0, 52.5f);
  ApplyTech(2, 720, false, false);
  ClearSelection(false);
  ToggleSelection(2, 1, false);
  return true;
}
