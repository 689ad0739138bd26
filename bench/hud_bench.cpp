// The HUD on the built content, drawn offscreen into the llvmpipe frame every frame of a mission:
// - BM_FrameWithoutHud: the frame cleared and one pixel read back (the cost every frame has anyway).
// - BM_FrameWithHud: the same with the HUD texts, the radar with 500 ships and 6 jump points, and
//   the centre panel with a turret's preview.
// The HUD's share is the difference of the two medians; target under 2 ms.
// - BM_FrameWithEnemyPanel: the same HUD with the centre panel describing an enemy ship of 16
//   turrets, damaged (its preview's turrets, flares and damage fire); the same 2 ms target.
// - BM_HudText, BM_Radar, BM_CentrePanel: each pass alone, for where the time goes.
#include <benchmark/benchmark.h>

#include <memory>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "hud/hud.h"
#include "platform/gl_display.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/test_support.h"

namespace {

struct HudBenchGame {
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  bool ready = false;
  HudBenchGame() {
    ResetAllState();
    folder.CopyBuiltContent();
    DeveloperModeAtStart = false;
    if (!InitGame()) return;
    if (!CreateGameWindow("Kalvyn", "", true) || !InitGraphics(true)) return;
    Platform.windowHidden = false;
    GameRunning = true;
    Gamma.Current.Brightness = 0;
    LaunchMission(1, 2);
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
    // 500 ships over the radar and 6 jump points.
    EnemyShips.Resize(0);
    for (int i = 0; i < 500; ++i) {
      EnemyShip& s = EnemyShips[EnemyShips.Append()];
      s.Position = D3DVECTOR{static_cast<Single>(i % 25 * 4 - 50), 0, static_cast<Single>(i / 25 * 5 - 50)};
      s.Info.Class = static_cast<Integer>(1 + i % 6);
      s.Info.Alive = kTrue;
    }
    while (Scene.JumpPoints.Upper() < 6) Scene.JumpPoints.Append();
    Scene.JumpPoints.Resize(6);
    for (Long j = 1; j <= 6; ++j) Scene.JumpPoints[j].Position = AnglesToDirection(static_cast<Single>(60 * j), 0, 52.5f);
    ApplyTech(2, 720, false, false);
    ClearSelection(false);
    ToggleSelection(2, 1, false);
    ready = true;
  }
};

HudBenchGame& Game() {
  static std::unique_ptr<HudBenchGame> game = std::make_unique<HudBenchGame>();
  return *game;
}

void Finish() {
  std::vector<uint32_t> pixel;
  ReadFramePixels(0, 0, 1, 1, pixel);
}

void Hud() {
  DrawHudText();
  DrawRadarPanel(35, 563, 205, 733);
  DrawHudPanel();
  RestoreView(2);
}

void BM_FrameWithoutHud(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError("no display or content");
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    Finish();
  }
}
BENCHMARK(BM_FrameWithoutHud)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Selects a ship of the first design, hurt, with sixteen turrets (its own first mount repeated
// round the hull); the turret slot's selection comes back with SelectTurret.
void SelectArmedShip() {
  static Integer ship = 0;
  if (ship == 0) {
    SpawnEnemy(D3DVECTOR{0, 0, -20}, D3DVECTOR{}, 1, 1, 10, 1);
    ship = static_cast<Integer>(EnemyShips.Upper());
    EnemyShip& s = EnemyShips[ship];
    ShipWeapon mount = s.Weapons.Upper() >= 1 ? s.Weapons[1] : ShipWeapon{};
    if (s.Weapons.Upper() < 1) {
      mount.Model = GeomTerranGunx1;
      mount.Scale = 0.3f;
    }
    s.Weapons.Clear();
    for (int k = 0; k < 16; ++k) {
      mount.Position = AnglesToDirection(static_cast<Single>(22.5 * k), 0, 0.5f);
      mount.RestAngles = D3DVECTOR{0, static_cast<Single>(22.5 * k), 0};
      s.Weapons.Append(mount);
    }
    s.HullFraction = 0.3f;
  }
  ClearSelection(false);
  ToggleSelection(ship, 4, false);
}
void SelectTurret() {
  ClearSelection(false);
  ToggleSelection(2, 1, false);
}

void BM_FrameWithEnemyPanel(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError("no display or content");
  SelectArmedShip();
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    Hud();
    Finish();
  }
  SelectTurret();
}
BENCHMARK(BM_FrameWithEnemyPanel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FrameWithHud(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError("no display or content");
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    Hud();
    Finish();
  }
}
BENCHMARK(BM_FrameWithHud)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

template <void (*Pass)()>
void BM_Pass(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError("no display or content");
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    Pass();
    Finish();
  }
}
void TextPass() { DrawHudText(); }
void RadarPass() { DrawRadarPanel(35, 563, 205, 733); }
void PanelPass() {
  DrawRadarPanel(35, 563, 205, 733);  // the panel's previews draw with the radar's projection
  DrawHudPanel();
}
BENCHMARK_TEMPLATE(BM_Pass, TextPass)->Name("BM_HudText")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Pass, RadarPass)->Name("BM_Radar")->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Pass, PanelPass)->Name("BM_RadarAndCentrePanel")->Unit(benchmark::kMillisecond);

}  // namespace
