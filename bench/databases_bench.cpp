// The databases on the built content, offscreen at 1024 x 768, for what runs on every frame of a
// slider drag: the engineering page repainted for each of its sheets, the intelligence page for a
// design with 20 mounts and 4 squadrons, the record list built over 60 designs, and an
// intelligence frame with its design preview against the same frame without it (the preview's
// share is the difference). Each frame ends with a one-pixel read so the GL work is measured.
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

// A design of the first listed hull with 20 mounts of 5 names and 4 squadrons, shown at level 25.
void ShowBigDesign() {
  ShowIntelligenceDatabase();
  if (IntelRecord == 0) return;
  EnemyDesign d = EnemyDesigns[IntelRecord];
  const EnemyTurret mount = d.Turrets.Upper() >= 1 ? d.Turrets[1] : EnemyTurret{};
  d.Turrets.Clear();
  for (int i = 0; i < 20; ++i) {
    EnemyTurret t = mount;
    t.Name = "Mount " + std::to_string(i % 5);
    t.LvlMin = 1;
    t.LvlMax = -1;
    d.Turrets.Append(t);
  }
  d.Hangar.Clear();
  for (int i = 0; i < 4; ++i) d.Hangar.Append(HangarSquadron{1, 2, 6, 1000});
  EnemyDesigns.Append(d);
  IntelRecord = static_cast<Integer>(EnemyDesigns.Upper());
  IntelLevel = 25;
}

void RepaintEngineeringPage(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowEngineeringDatabase();
  RunCommand(static_cast<Integer>(400 + state.range(0)));
  for (auto _ : state) RedrawWindow(400);
}
BENCHMARK(RepaintEngineeringPage)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

void RepaintIntelligencePage(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowBigDesign();
  for (auto _ : state) RedrawWindow(500);
}
BENCHMARK(RepaintIntelligencePage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BuildRecordListOf60(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowIntelligenceDatabase();
  // Sixty designs, all Terran fighters, so every one is listed.
  const List<EnemyDesign> kept = EnemyDesigns;
  EnemyDesigns.Clear();
  for (int i = 0; i < 60; ++i) {
    EnemyDesign d = kept[1 + i % kept.Upper()];
    d.Race = d.Class = 1;
    d.Wave = 1;
    EnemyDesigns.Append(d);
  }
  // range 0: the list alone (the window's kind switched to a page that paints nothing); 1: with
  // the page's repaint that ends every build.
  const Integer w = FindWindowIndex(500);
  if (state.range(0) == 0) GUIWindows[w].Kind = 1501;
  for (auto _ : state) BuildEnemyRecordList();
  GUIWindows[w].Kind = 1500;
  EnemyDesigns = kept;
}
BENCHMARK(BuildRecordListOf60)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void IntelligenceFrame(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowBigDesign();
  FrameMs = 16;
  for (auto _ : state) {
    ClearScreen(0, 1.0f, 0);
    DrawIntelligenceFrame();
    FlipDisplay();
    ReadOnePixel();
  }
}
BENCHMARK(IntelligenceFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void IntelligenceFrameWithoutPreview(benchmark::State& state) {
  if (!Game().ready) return state.SkipWithError(kGameDidNotOpen);
  ShowBigDesign();
  IntelRecord = 0;
  RedrawWindow(500);
  FrameMs = 16;
  for (auto _ : state) {
    ClearScreen(0, 1.0f, 0);
    DrawIntelligenceFrame();
    FlipDisplay();
    ReadOnePixel();
  }
}
BENCHMARK(IntelligenceFrameWithoutPreview)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace
