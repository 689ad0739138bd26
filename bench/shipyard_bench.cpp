// The Shipyard's frame on the built content, offscreen at 1024 x 768 over the menu's backdrop
// battle: a Design page frame with a 30-mount Terran Cruiser against the same frame without its
// preview and against a main-menu frame; the design preview alone in its view; and window 100's
// Design page painted on demand with its surface upload (budget 2 ms). Each frame ends with a
// one-pixel read so the GL work is measured; x_budget is the time against the budget.
//
// The preview's own work (budget 1 ms) is measured through the 3D recorder with no display open,
// so that no call reaches GL (DesignPreviewOf30MountsRecorded, also without the recorder); the
// same preview drawn with real GL (llvmpipe) is the reference figure beside it. These run first,
// before the display opens.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/mainloop.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/renderstate.h"
#include "gui/gui.h"
#include "platform/gl_display.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"
#include "tests/support/test_support.h"
#include "offscreen_game.h"

namespace {
// The Shipyard on a Terran Cruiser with 30 mounts of the race's first four turret models in a
// ring around the hull, all carried at the viewed level.
bool AddThirtyMounts() {
  InitShipyard();
  NewDesign("Bench", 1, 4);
  const Integer slot = DesignModelSlot();
  if (slot == 0) return false;
  const Single r = Models[slot].ScaleZ * 0.5f;
  for (int i = 0; i < 30; ++i) {
    EnemyTurret t;
    t.Model = static_cast<Integer>(MountGroupStart(1) + i % 4);
    const double a = 2 * M_PI * i / 30;
    t.Position = D3DVECTOR{static_cast<Single>(r * std::sin(a)), 0, static_cast<Single>(r * std::cos(a))};
    t.Rotation = D3DVECTOR{0, static_cast<Single>(i * 12), 0};
    t.Scale = 0.25f;
    t.LvlMin = 1;
    t.LvlMax = -1;
    CurrentDesign.Turrets.Append(t);
  }
  ShowDesignPage(false, false);
  return true;
}

// The preview's own work with no display: the same calls, none reaching GL. With the recorder
// (range 1) every call is reported to a recorder that counts them, as the tests watch the
// device; without it (range 0) the calls only set the render-state shadow.
void DesignPreviewOf30MountsRecorded(benchmark::State& state) {
  // A display opened by an earlier benchmark of this run would take the draws.
  if (DisplayContextExists()) return state.SkipWithError("a display is open: run this benchmark on its own");
  TempGameFolder folder;
  if (!StartBuiltGame(folder, kWithoutDesigns)) return state.SkipWithError("the built game folder did not load");
  ShowMainMenu(true);
  DeveloperMode = true;
  if (!AddThirtyMounts()) return state.SkipWithError("the design has no hull");
  RestoreView(1);
  CullMatrix = ViewMatrix;  // as the backdrop pass leaves it for the flares' visibility test
  FrameMs = 16;
  long draws = 0, states = 0;
  if (state.range(0) == 1)
    SetDraw3DRecorder([&](const Draw3DCall& c) {
      draws += c.kind == Draw3DCall::Draw;
      states += c.kind == Draw3DCall::State;
    });
  for (auto _ : state) {
    RestoreView(5);
    SetProjection(0.01f, 512, 45, 1.0f, false);
    DrawDesignPreview();
  }
  SetDraw3DRecorder(nullptr);
  RestoreView(1);
  const double frames = static_cast<double>(state.iterations());
  if (state.range(0) == 1) {
    state.counters["draws"] = static_cast<double>(draws) / frames;
    state.counters["states"] = static_cast<double>(states) / frames;
  }
  state.counters["x_budget"] =
      benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  ResetAllState();
}
BENCHMARK(DesignPreviewOf30MountsRecorded)
    ->ArgName("recorder")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

OffscreenGame& Game() {
  static std::unique_ptr<OffscreenGame> game = [] {
    auto started = std::make_unique<OffscreenGame>(kWithoutDesigns);
    if (started->ready) {
      ShowMenuAtFullBrightness();
      DeveloperMode = true;
    }
    return started;
  }();
  return *game;
}

bool OpenShipyard() { return Game().ready && AddThirtyMounts(); }

void ShipyardFrameOf30Mounts(benchmark::State& state) {
  if (!OpenShipyard()) return state.SkipWithError(kGameDidNotOpen);
  if (state.range(0) == 0) CurrentDesign.Model = 0;  // the same frame without the preview
  for (auto _ : state) {
    FrameMs = 16;
    RenderShipyardFrame();
    ReadOnePixel();
  }
}
BENCHMARK(ShipyardFrameOf30Mounts)
    ->ArgName("preview")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void MainMenuFrame(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowMainMenu(false);
  for (auto _ : state) {
    FrameMs = 16;
    RenderFrame();
    ReadOnePixel();
  }
}
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The preview drawn with real GL: the hull's two passes, 30 mounts and the flares in the preview
// view, llvmpipe's work on this thread included (the reference figure).
void DesignPreviewOf30Mounts(benchmark::State& state) {
  if (!OpenShipyard()) return state.SkipWithError(kGameDidNotOpen);
  FrameMs = 16;
  RenderShipyardFrame();  // the backdrop pass leaves the culling matrix the flares are tested with
  long draws = 0, states = 0;
  SetDraw3DRecorder([&](const Draw3DCall& c) {
    draws += c.kind == Draw3DCall::Draw;
    states += c.kind == Draw3DCall::State;
  });
  RestoreView(5);
  SetProjection(0.01f, 512, 45, 1.0f, false);
  DrawDesignPreview();
  SetDraw3DRecorder(nullptr);
  for (auto _ : state) {
    RestoreView(5);
    SetProjection(0.01f, 512, 45, 1.0f, false);
    DrawDesignPreview();
    ReadOnePixel();
  }
  RestoreView(1);
  state.counters["draws"] = static_cast<double>(draws);
  state.counters["states"] = static_cast<double>(states);
  state.counters["x_budget"] =
      benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(DesignPreviewOf30Mounts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Window 100's Design page painted again, its surface uploaded by drawing the window once.
void RepaintDesignPage(benchmark::State& state) {
  if (!OpenShipyard()) return state.SkipWithError(kGameDidNotOpen);
  const Integer window = FindWindowIndex(kShipyardWindow);
  for (auto _ : state) {
    RedrawWindow(kShipyardWindow);
    ClearScreen(0, 1.0f, 0);
    DrawWindow(window);
    ReadOnePixel();
  }
  state.counters["x_budget"] =
      benchmark::Counter(2e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RepaintDesignPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace
