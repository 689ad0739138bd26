// The backdrop's three passes (skybox, far pass, near pass) over a dense scene: 2000 stars, 4 suns,
// 6 ringed planets, two belts of 1500 asteroids, two nebulae of density 1, 4 jump points, 2 comets
// and 500 debris pieces, at details 1 and 3.
// - BackdropPasses: no display, so nothing reaches GL: the passes' own cost. Target under 2 ms at
//   detail 3. Counters: heap allocations per frame once warm (target 0) and draw calls per frame.
// - BackdropPassesRecorded: the same through the 3D draw recorder (each draw's record is built).
// - BackdropOffscreen: the real thing on the offscreen display, ended by a one-pixel read.
// Every asteroid, planet, ring, nucleus and debris piece is one draw; stars, flares, black holes,
// clouds and jump points are batched.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/paths.h"
#include "core/reset.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "platform/gl_display.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "tests/support/test_support.h"
#include "bench/gl_counter.h"
#include "tests/support/allocation_counter.h"


namespace {

// The backdrop's models of the asset table, read from folder into their slots.
bool LoadBackdropModels(const std::string& folder) {
  Models.Clear();
  Models.Resize(ModelFiles.Upper() + 5);
  std::vector<Long> rows = {GeomAsteroid};
  for (Long k = 1; k <= 9; ++k) rows.push_back(GeomPlanets + k);
  for (Long k = 0; k <= 3; ++k) rows.push_back(GeomDebris + k);
  for (Long row : rows)
    for (Integer slot : {Geometry[row].Model1, Geometry[row].Model2})
      if (slot > 5 && Models[slot].Objects.Upper() < 1 &&
          !ReadModelFile(Models[slot], folder + ModelFiles[slot - 5] + ".m3d"))
        return false;
  return true;
}

D3DVECTOR InView(Single across, Single up, Single distance) {
  D3DVECTOR p = VecAdd(Camera.Eye, VecScale(Camera.Forward, distance));
  p = VecAdd(p, VecScale(Camera.Right, across * distance));
  return VecAdd(p, VecScale(Camera.Up, up * distance));
}

// A belt of about count asteroids round centre (the generator's own density rule, inverted).
void AddBelt(const D3DVECTOR& centre, Single radius, int count) {
  const double arcLength = radius * 6.28318530717958 / 5;
  const double density = count / ((radius / 1000.0 * 9 + 1) * arcLength);
  AddAsteroidBelt(centre, 0, 360, 8, radius, 20, static_cast<Single>(density), 8);
}

void BuildDenseScene() {
  SeedRandom(3);
  InitTerrain(1);
  SunLightIntensity = 1.0f;
  SetCameraMode(0, 0, 3);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{10, 45, 0}, D3DVECTOR{}, 40, 0, kTrue);
  for (int i = 0; i < 2000; ++i)
    AddStar(AnglesToDirection(RandomSingle(0, 360), RandomSingle(-80, 80), 512), RandomInteger(4, 14),
            RandomInteger(1, 7), kFalse);
  const D3DVECTOR suns[4] = {InView(-0.3f, 0.2f, 5000), InView(0.35f, 0.25f, 6000), InView(0.1f, -0.3f, 7000),
                             InView(-2, 0.5f, 5000)};
  for (const D3DVECTOR& s : suns) AddStar(s, 10, 4, kTrue);
  for (int p = 0; p < 6; ++p)
    AddPlanet(InView(-0.35f + 0.14f * p, p % 2 ? 0.15f : -0.15f, 250.0f + 60 * p), 3 + p % 3, 1 + p, suns[0], 10, 1,
              kFalse, kTrue);
  AddBelt(Scene.Planets[1].Position, 300, 1500);
  AddBelt(Scene.Planets[4].Position, 300, 1500);
  AddNebula(InView(-0.1f, 0.2f, 25000), 4000, 1, 1);
  AddNebula(InView(0.2f, 0.05f, 24000), 3000, 0, 1);
  for (int j = 0; j < 4; ++j) {
    AddJumpPoint(AnglesToDirection(45.0f + 90 * j, 0, 52.5f), 1 + j % 2);
    Scene.JumpPoints[j + 1].Active = ToVBool(j < 2);
  }
  for (Integer c = 0; c <= 1; ++c) {
    AddComet(D3DVECTOR{}, suns[0], c, 1, 100, 80, 0.5f, 0, 0);
    Scene.Comets[c + 1].Position = InView(c ? -0.2f : 0.2f, 0.1f, 60);
  }
  for (int d = 0; d < 500; ++d)
    AddDebris(D3DVECTOR{RandomSingle(-30, 30), RandomSingle(-5, 5), RandomSingle(-30, 30)}, D3DVECTOR{}, d % 4, 100, 2);
}

void DrawPasses() {
  ActiveEffects.Clear();  // the tails' particles live in the effects update, which does not run here
  DrawSkybox(0, 0, 1024, 768);
  DrawFarTerrain(0, 0, 1024, 768);
  ClearZBuffer();
  DrawNearTerrain(0, 0, 1024, 768);
}

// The draw calls of one frame, counted through the recorder.
Long CountDraws() {
  Long draws = 0;
  SetDraw3DRecorder([&draws](const Draw3DCall& call) { draws += call.kind == Draw3DCall::Draw; });
  DrawPasses();
  SetDraw3DRecorder(nullptr);
  return draws;
}

bool PrepareWithoutDisplay() {
  static bool ready = [] {
    ResetAllState();
    InitTrigTables();
    InitQuadCorners();
    BuildGamePaths(KALVYN_GAME_DIR);
    if (!LoadSettingsDat() || !LoadBackdropModels(ModelsPath)) return false;
    FrameMs = 16;
    BuildDenseScene();
    return true;
  }();
  return ready;
}

void BackdropPasses(benchmark::State& state) {
  if (!PrepareWithoutDisplay()) {
    state.SkipWithError("the built game folder has no backdrop content");
    return;
  }
  TerrainDetail = static_cast<Integer>(state.range(0));
  for (int warm = 0; warm < 3; ++warm) DrawPasses();
  const Long draws = CountDraws();
  DrawPasses();
  const uint64_t before = gAllocations.load();
  uint64_t frames = 0;
  for (auto _ : state) {
    DrawPasses();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(gAllocations.load() - before) / frames : 0;
  state.counters["draws"] = draws;
  state.counters["asteroids"] = Scene.Asteroids.Upper();
}
BENCHMARK(BackdropPasses)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BackdropPassesRecorded(benchmark::State& state) {
  if (!PrepareWithoutDisplay()) {
    state.SkipWithError("the built game folder has no backdrop content");
    return;
  }
  TerrainDetail = static_cast<Integer>(state.range(0));
  Long draws = 0;
  SetDraw3DRecorder([&draws](const Draw3DCall& call) { draws += call.kind == Draw3DCall::Draw; });
  for (auto _ : state) DrawPasses();
  SetDraw3DRecorder(nullptr);
  state.counters["draws"] = benchmark::Counter(double(draws), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BackdropPassesRecorded)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

struct DisplayedScene {
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  bool ready = false;
  DisplayedScene() {
    ResetAllState();
    folder.CopyBuiltContent();
    BuildGamePaths(folder.root);
    InitTrigTables();
    InitQuadCorners();
    if (!LoadSettingsDat() || !LoadBackdropModels(ModelsPath)) return;
    CreateGameWindow("Kalvyn", "", true);
    FlipMode = 8;
    FilterMode = 2;
    if (!InitGraphics(true)) return;
    FrameMs = 16;
    BuildDenseScene();
    ready = true;
  }
};

void BackdropOffscreen(benchmark::State& state) {
  static std::unique_ptr<DisplayedScene> scene = std::make_unique<DisplayedScene>();
  if (!scene->ready) {
    state.SkipWithError("no offscreen display or no built content");
    return;
  }
  TerrainDetail = static_cast<Integer>(state.range(0));
  std::vector<uint32_t> pixel;
  for (int warm = 0; warm < 3; ++warm) DrawPasses();
  const GlCounts before = ReadGlCounts();
  uint64_t frames = 0;
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    DrawPasses();
    ReadFramePixels(0, 0, 1, 1, pixel);
    ++frames;
  }
  const GlCounts after = ReadGlCounts();
  state.counters["gl_draws"] = frames ? double(after.draws - before.draws) / frames : 0;
}
BENCHMARK(BackdropOffscreen)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
