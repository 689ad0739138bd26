// The Shipyard's pages on the built content, offscreen at 1024 x 768, for what runs on every
// frame of a slider drag: window 100 painted again for the Deployment (200), Defenses (300),
// Hangar (500) and Performance (600, the chart) pages, each with the surface's upload (the window
// drawn once) and a one-pixel read so the GL work is measured. Targets: under 2 ms a page, 3 ms
// for the chart.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/settings.h"
#include "core/startup.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "platform/gl_display.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "tests/support/test_support.h"
#include "offscreen_game.h"

namespace {
// The game with empty design slots, in developer mode, the Shipyard set up.
OffscreenGame& Shipyard() {
  static std::unique_ptr<OffscreenGame> shipyard = [] {
    auto started = std::make_unique<OffscreenGame>(kWithoutDesigns);
    if (started->ready) {
      DeveloperMode = true;
      InitShipyard();
    }
    return started;
  }();
  return *shipyard;
}

// A Velari Carrier with five squadrons and three weapons, so every row of the pages and every
// term of the chart has work.
void ShowPage(Integer page) {
  NewDesign("Bench", 2, 5);
  for (int i = 1; i <= 5; ++i) CurrentDesign.Hangar.Append(HangarSquadron{Integer(1 + i % 2), 2, 8, 4000});
  for (int i = 1; i <= 3; ++i) {
    EnemyTurret t;
    t.Weapon.Type = static_cast<Integer>(i == 1 ? 0 : 3);
    t.Weapon.Damage = 2;
    t.Weapon.UpdateTime = 200;
    t.LvlMin = 1;
    t.LvlMax = -1;
    t.DMGLvl = 0.5f;
    CurrentDesign.Turrets.Append(t);
  }
  switch (page) {
    case 200: ShowDeploymentPage(); break;
    case 300: ShowDefensesPage(); break;
    case 500: ShowHangarPage(true); break;
    default: ShowPerformancePage(); break;
  }
}

void RepaintShipyardPage(benchmark::State& state) {
  if (!Shipyard().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowPage(static_cast<Integer>(state.range(0)));
  const Integer window = FindWindowIndex(kShipyardWindow);
  for (auto _ : state) {
    RedrawWindow(kShipyardWindow);
    ClearScreen(0, 1.0f, 0);
    DrawWindow(window);
    ReadOnePixel();
  }
}
BENCHMARK(RepaintShipyardPage)
    ->Arg(200)
    ->Arg(300)
    ->Arg(500)
    ->Arg(600)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same window drawn without painting it again: the share of the frame that is not the page's.
void DrawShipyardWindowOnly(benchmark::State& state) {
  if (!Shipyard().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowPage(200);
  const Integer window = FindWindowIndex(kShipyardWindow);
  for (auto _ : state) {
    ClearScreen(0, 1.0f, 0);
    DrawWindow(window);
    ReadOnePixel();
  }
}
BENCHMARK(DrawShipyardWindowOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace
