// The main menu on the built content, offscreen at 1024 x 768: a whole menu frame (the backdrop
// pass, the logo, the lines, the GUI, the cursor and the flip) against the backdrop pass alone, so
// the screen layer's own share is their difference; and entering the menu fresh (scene, display
// station, backdrop battle); the repaint of the options and mission select pages; and a mission
// select frame with and without the title overlay and the medals. Each frame ends with a
// one-pixel read so that the GL work is done inside the measured time.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/mainloop.h"
#include "core/settings.h"
#include "core/startup.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "platform/gl_display.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/support/test_support.h"
#include "offscreen_game.h"

namespace {
OffscreenGame& Game() {
  static std::unique_ptr<OffscreenGame> game = [] {
    auto started = std::make_unique<OffscreenGame>(kWithDesigns);
    if (started->ready) ShowMenuAtFullBrightness();
    return started;
  }();
  return *game;
}

void MainMenuFrame(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  FrameMs = 16;
  for (auto _ : state) {
    RenderFrame();
    ReadOnePixel();
  }
}
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void MenuBackdropPassOnly(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  FrameMs = 16;
  for (auto _ : state) {
    ClearScreen(0, 1.0f, 0);
    DrawMenuBackdrop(true);
    FlipDisplay();
    ReadOnePixel();
  }
}
BENCHMARK(MenuBackdropPassOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void EnterMainMenuFresh(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  for (auto _ : state) ShowMainMenu(true);
}
BENCHMARK(EnterMainMenuFresh)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A slider drag repaints its page on every frame: the options page and the mission select page.
void RepaintOptionsPage(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowOptionsMenu();
  for (auto _ : state) RedrawWindow(200);
}
BENCHMARK(RepaintOptionsPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void RepaintMissionSelectPage(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowMissionSelect(false);
  for (auto _ : state) RedrawWindow(300);
}
BENCHMARK(RepaintMissionSelectPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A mission select frame against the same frame without the title overlay and the medals: their
// share is the difference.
void MissionSelectFrame(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowMissionSelect(false);
  FrameMs = 16;
  for (auto _ : state) {
    ClearScreen(0, 1.0f, 0);
    DrawMissionSelectFrame();
    FlipDisplay();
    ReadOnePixel();
  }
}
BENCHMARK(MissionSelectFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void MissionSelectFrameWithoutOverlays(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowMissionSelect(false);
  FrameMs = 16;
  for (auto _ : state) {
    ClearScreen(0, 1.0f, 0);
    DrawMenuBackdrop(false);
    DrawGUI();
    FlipDisplay();
    ReadOnePixel();
  }
}
BENCHMARK(MissionSelectFrameWithoutOverlays)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

// The technology-unlocked screen's set-up, by reward: the reward's scene, the showcase station, its
// single wave, the window and the music, as command 106 builds them after the fade.
void EnterUnlockScreen(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  const Integer item = static_cast<Integer>(state.range(0));
  SelectedMission = item;
  for (auto _ : state) ShowTechnologyUnlocked(item);
}
BENCHMARK(EnterUnlockScreen)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
