// The HUD on the built content, drawn offscreen into the llvmpipe frame every frame of a mission:
// - BM_FrameWithoutHud: the frame cleared and one pixel read back (the cost every frame has anyway).
// - BM_FrameWithHud: the same with the HUD texts, the radar with 500 ships and 6 jump points, and
//   the centre panel with a turret's preview.
// The HUD's share is the difference of the two medians; target under 2 ms.
// - BM_FrameWithEnemyPanel: the same HUD with the centre panel describing an enemy ship of 16
//   turrets, damaged (its preview's turrets, flares and damage fire); the same 2 ms target.
// - BM_HudText, BM_Radar, BM_CentrePanel: each pass alone, for where the time goes.
// The frames with the HUD report what one HUD frame asks of the device: 3D draws, 3D state calls,
// clears and 2D calls as the recorders see them, "passes" (3D draws whose pass-wide states differ
// from the draw before: each makes GL take a new fragment state), and the GL calls and draws.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "backdrop/backdrop.h"
#include "bench/gl_counter.h"
#include "bench/hud_scene.h"
#include "bench/offscreen_game.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "hud/hud.h"
#include "platform/gl_display.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/armed_ship.h"
#include "tests/support/test_support.h"

namespace {

struct HudBenchGame {
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  bool ready = false;
  HudBenchGame() {
    folder.CopyBuiltContent();
    ready = StartHudScene();
  }
};

HudBenchGame& Game() {
  static std::unique_ptr<HudBenchGame> game = std::make_unique<HudBenchGame>();
  return *game;
}

void Finish() { ReadOnePixel(); }

void Hud() {
  DrawHudText();
  DrawRadarPanel(35, 563, 205, 733);
  DrawHudPanel();
  RestoreView(2);
}

// Pass-wide: everything but the world matrix, the material and the texture.
bool SamePass(DeviceState a, const DeviceState& b) {
  a.World = b.World;
  a.Material = b.Material;
  a.Texture = b.Texture;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Counts the second HUD frame: the first also loads textures and model buffers.
void CountHudFrame(benchmark::State& state) {
  ClearScreen(0, 1, 0);
  Hud();
  Finish();
  long draws = 0, states = 0, clears = 0, passes = 0, calls2d = 0, vertices = 0;
  bool first = true;
  DeviceState last;
  SetDraw3DRecorder(
      [&](const Draw3DCall& call) {
        if (call.kind == Draw3DCall::State) ++states;
        if (call.kind == Draw3DCall::Clear) ++clears;
        if (call.kind != Draw3DCall::Draw) return;
        ++draws;
        vertices += call.count;
        if (first || !SamePass(last, call.state)) ++passes;
        first = false;
        last = call.state;
      },
      false);
  SetDraw2DRecorder([&](const Draw2DCall&) { ++calls2d; });
  ClearScreen(0, 1, 0);
  const GlCounts before = ReadGlCounts();
  Hud();
  const GlCounts after = ReadGlCounts();
  Finish();
  SetDraw3DRecorder(nullptr);
  SetDraw2DRecorder(nullptr);
  state.counters["draws3d"] = static_cast<double>(draws);
  state.counters["states3d"] = static_cast<double>(states);
  state.counters["passes3d"] = static_cast<double>(passes);
  state.counters["vertices3d"] = static_cast<double>(vertices);
  state.counters["clears"] = static_cast<double>(clears);
  state.counters["calls2d"] = static_cast<double>(calls2d);
  state.counters["gl_calls"] = static_cast<double>(after.calls - before.calls);
  state.counters["gl_draws"] = static_cast<double>(after.draws - before.draws);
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
  if (ship == 0) ship = SpawnShipWithSixteenTurrets();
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
  CountHudFrame(state);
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
  CountHudFrame(state);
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
