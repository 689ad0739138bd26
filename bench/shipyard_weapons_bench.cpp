// The Shipyard's per-frame work on the Weapons page: the hull pick, which tests every triangle of
// the hull each frame while "Add weapon" is on (budget 1 ms on a 10 000-triangle hull), and the
// projectile preview box's sprite list with its flush, offscreen on the built content (budget
// 0.2 ms). Each reports its time against its budget as the counter x_budget.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/mainloop.h"
#include "core/settings.h"
#include "core/tech.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/vertices.h"
#include "gui/gui.h"
#include "platform/platform.h"
#include "shipyard/shipyard.h"
#include "shipyard/weapons_internal.h"
#include "tests/support/test_support.h"
#include "offscreen_game.h"

namespace {
constexpr Integer kHullSlot = 6;

// A sphere of 100 segments and 50 rings: 10 000 triangles facing outward.
void BuildSphereHull(ModelObject& part) {
  const int segments = 100, rings = 50;
  auto vertex = [&](int s, int r) {
    const double yaw = 2 * M_PI * s / segments, pitch = M_PI * r / rings - M_PI / 2;
    D3DVERTEX v;
    v.x = static_cast<Single>(std::cos(pitch) * std::sin(yaw) * 3);
    v.y = static_cast<Single>(std::sin(pitch) * 3);
    v.z = static_cast<Single>(-std::cos(pitch) * std::cos(yaw) * 3);
    return v;
  };
  part.Vertices.clear();
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s)
      for (auto [ds, dr] : {std::pair{0, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}})
        part.Vertices.push_back(vertex(s + ds, r + dr));
}

void SetPreviewView() {
  SetViewport(365, 200, 695, 530);
  SetProjection(0.01f, 512, 45, 1, false);
  SetCameraMode(0, 0, 3);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{30, 40, 0}, D3DVECTOR{}, 10, 0, kFalse);
  SaveView(5);
}

void BM_HullPick(benchmark::State& state) {
  InitTrigTables();
  InitQuadCorners();
  Geometry.Resize(1);
  Geometry[1].Model1 = kHullSlot;
  Models.Resize(kHullSlot);
  Models[kHullSlot].Objects.Clear();
  BuildSphereHull(Models[kHullSlot].Objects[Models[kHullSlot].Objects.Append()]);
  CurrentDesign.Model = 1;
  SetPreviewView();
  MouseX = 530;
  MouseY = 365;
  Long hits = 0;
  for (auto _ : state) {
    PlacementHit = false;
    PickHull();
    hits += PlacementHit ? 1 : 0;
    benchmark::DoNotOptimize(PlacementPoint);
  }
  if (hits != static_cast<Long>(state.iterations())) state.SkipWithError("the ray missed the hull");
  state.counters["triangles"] = static_cast<double>(Models[kHullSlot].Objects[1].Vertices.size() / 3);
  state.counters["x_budget"] = benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_HullPick)->Unit(benchmark::kMicrosecond);

// The missile's three sprites (the largest list) played and flushed in the box's view.
void BM_ProjectilePreviewSprites(benchmark::State& state) {
  static BuiltContent content;
  if (!OpenBuiltContent(content)) return state.SkipWithError(kGameDidNotOpen);
  SetPreviewView();
  SetViewport(362, 482, 462, 582);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{25, 200, 0}, D3DVECTOR{}, 5, 0, kTrue);
  SaveView(6);
  CullMatrix = ViewMatrix;  // the sprites' visibility test sees the box's camera
  const Graphic g{48, 30, 1, 0.5f};
  std::array<PreviewSprite, 3> sprites;
  for (auto _ : state) {
    ClearSpriteBatches();
    RestoreView(6);
    const Integer n = ProjectilePreviewSprites(g, sprites);
    for (Integer i = 0; i < n; ++i) {
      const PreviewSprite& p = sprites[static_cast<size_t>(i)];
      D3DVECTOR axis{};
      AddEffectSprite(p.Position, p.GFX, p.Hue, p.Size.x, p.Size.y, p.Size.z, 0.5f, axis, p.Stretch, g.Saturation, 1, 0,
                      0);
    }
    FlushSpriteBatches();
  }
  ReadOnePixel();  // the GL work queued by the last flush is done
  state.counters["x_budget"] = benchmark::Counter(0.2e-3, benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProjectilePreviewSprites)->Unit(benchmark::kMicrosecond);
}  // namespace
