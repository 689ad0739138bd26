// Drawing the battle on the built content:
// - BM_EffectsFrame: 20 000 live effects of mixed graphics at effects detail 3 built into the
//   sprite batches and flushed. Target: under 4 ms a frame on one core, in at most four draws.
// - BM_ShipsFrame: 500 ships with four turrets each (hull, turrets, engines, damage patches).
//   Target: under 8 ms, with no redundant state change between draws of the same preset.
// Both run first with no display open (nothing reaches GL): one frame through the 3D draw
// recorder counts the draws and state changes and checks them, then the timed frames run without
// it (the recorder copies every vertex drawn). The *_Offscreen variants draw the same frames into
// the llvmpipe frame, read back one pixel, for reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "platform/gl_display.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kEffects = 20000;
constexpr int kShips = 500;
constexpr int kTurretsPerShip = 4;

// The built game folder's tables and models, loaded once; the display opened on demand.
struct Content {
  std::unique_ptr<TempGameFolder> folder;
  bool loaded = false, display = false;

  bool Load() {
    if (loaded) return true;
    folder = std::make_unique<TempGameFolder>();
    folder->CopyBuiltContent();
    InitTrigTables();
    InitQuadCorners();
    if (!LoadSettingsDat() || !LoadModels()) return false;
    SeedRandom(1);
    EffectsDetail = 3;
    ShowTracks = false;  // no trail puffs: the list stays as built
    ShowDamage = true;
    Mission.Sector = 1;
    Screen = 6;
    FrameMs = RawFrameMs = 16;
    InitTerrain(1);
    AddLight(D3DVECTOR{-500, 400, -300}, 3, 1000, 1, 1, 0.95f, 1, 0, 0, 0, 1);
    loaded = true;
    return true;
  }
  bool OpenDisplay() {
    if (display) return true;
    CreateGameWindow("Kalvyn", "", true);
    FlipMode = 8;
    FilterMode = 2;
    if (!InitGraphics(true)) return false;
    SetGammaRamp(0, 0, 0, 1);
    ReapplySceneLights();
    display = true;
    return true;
  }
};

Content& Built() {
  static Content content;
  return content;
}

Single Uniform(Single lo, Single hi) { return RandomSingle(lo, hi); }

D3DVECTOR RandomUnit() {
  Single length;
  return VecNormalize(D3DVECTOR{Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)}, length);
}

void BuildEffects() {
  static constexpr Integer kMix[] = {1,  2,  3,  5,  6,  7,  9,  12, 15, 16, 19, 20, 21, 22, 23, 24, 25, 26,
                                     28, 31, 32, 33, 34, 35, 36, 37, 39, 40, 41, 42, 47, 48, 51, 52, 54, 55};
  ActiveEffects.Clear();
  EnemyShips.Clear();
  for (int i = 0; i < kEffects; ++i) {
    EffectRec e;
    e.Gfx = kMix[i % std::size(kMix)];
    e.Kind = e.Gfx >= 52 ? EffectBeam : (e.Gfx >= 31 && e.Gfx <= 35) || e.Gfx == 47 || e.Gfx == 48 ? EffectProjectile
                                                                                                  : EffectAnimation;
    e.Active = kTrue;
    e.Position = D3DVECTOR{Uniform(-25, 25), Uniform(-5, 5), Uniform(-25, 25)};
    e.Hue = static_cast<Integer>(i * 37 % 360);
    e.Saturation = 0.8f;
    e.Value = 1;
    e.Size = e.Kind == EffectBeam ? 0.2f : Uniform(0.2f, 1.5f);
    e.Angle = 1;
    e.AngleAxis = RandomUnit();
    e.Age = Uniform(0, 1);
    e.Axis = D3DVECTOR{Uniform(0, 360), Uniform(0, 360), 0};
    e.OwnerPoint = e.Position;
    e.AimPoint = VecAdd(e.Position, VecScale(RandomUnit(), 5));
    e.Weapon.Type = e.Gfx >= 47 ? WeaponMissile : WeaponEnergyBolt;
    e.Weapon.Range = 100;
    ActiveEffects.Append(e);
  }
  SetCameraMode(0, 0, 3);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{30, 20, 0}, D3DVECTOR{}, 60, 0, kFalse);
}

void BuildShips() {
  ActiveEffects.Clear();
  EnemyShips.Clear();
  Integer design = 0;
  for (int i = 0; i < kShips; ++i) {
    design = static_cast<Integer>(design % EnemyDesigns.Upper() + 1);
    const D3DVECTOR at{static_cast<Single>((i % 25 - 12) * 4), 0, static_cast<Single>((i / 25 - 10) * 4)};
    SpawnEnemy(at, D3DVECTOR{}, design, 20, 0, ArrivalFormation);
  }
  EnemyShips.Resize(kShips);  // any craft launched at once go
  // Four turrets each: the design's first, repeated along the hull where it has fewer.
  ShipWeapon fallback;
  for (Long s = 1; s <= EnemyShips.Upper() && fallback.Model == 0; ++s)
    if (EnemyShips[s].Weapons.Upper() >= 1) fallback = EnemyShips[s].Weapons[1];
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    EnemyShip& ship = EnemyShips[s];
    const ShipWeapon first = ship.Weapons.Upper() >= 1 ? ship.Weapons[1] : fallback;
    ship.Weapons.Resize(kTurretsPerShip);
    for (Long w = 1; w <= kTurretsPerShip; ++w) {
      if (ship.Weapons[w].Model != 0) continue;
      ship.Weapons[w] = first;
      ship.Weapons[w].MountMatrix.m[3][2] = static_cast<Single>(first.MountMatrix.m[3][2] + 0.2 * w);
    }
    ship.HullFraction = 0.5f;
  }
  SetCameraMode(0, 0, 3);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{35, 20, 0}, D3DVECTOR{}, 110, 0, kFalse);
}

void EffectsFrame() {
  ClearSpriteBatches();
  DrawEffects(0, 0, 1024, 768);
}

void ShipsFrame() {
  ActiveEffects.Clear();  // the puffs and sparks of the last frame
  ClearSpriteBatches();
  DrawEnemies(0, 0, 1024, 768);
  FlushSpriteBatches();
}

// What one recorded frame did: draws, state records, and the state records between two draws
// of the same preset (their states equal but for world, material and texture) that set a state
// other than those three, or set one of them to what it already was.
struct FrameCount {
  long draws = 0, states = 0, redundant = 0, quads = 0;
};

bool SamePreset(DeviceState a, DeviceState b) {
  a.World = b.World;
  a.Material = b.Material;
  a.Texture = b.Texture;
  return std::memcmp(&a.Viewport, &b.Viewport, sizeof a.Viewport) == 0 && a.SrcBlend == b.SrcBlend &&
         a.DestBlend == b.DestBlend && a.AlphaBlend == b.AlphaBlend && a.ColorKey == b.ColorKey &&
         a.ZWrite == b.ZWrite && a.CullMode == b.CullMode && a.Lighting == b.Lighting && a.Specular == b.Specular &&
         a.Ambient == b.Ambient && a.Fog == b.Fog && std::memcmp(a.LightOn, b.LightOn, sizeof a.LightOn) == 0 &&
         std::memcmp(&a.View, &b.View, sizeof a.View) == 0;
}

FrameCount CountFrame(void (*frame)()) {
  std::vector<Draw3DCall> calls;
  SetDraw3DRecorder([&calls](const Draw3DCall& call) {
    Draw3DCall light = call;
    light.litVertices.clear();  // keep the records small: only the counts matter here
    light.modelVertices.clear();
    calls.push_back(std::move(light));
  });
  frame();
  SetDraw3DRecorder(nullptr);
  FrameCount count;
  size_t lastDraw = calls.size();
  Integer texture = -1;
  for (size_t k = 0; k < calls.size(); ++k) {
    const Draw3DCall& c = calls[k];
    if (c.kind == Draw3DCall::State) {
      ++count.states;
      continue;
    }
    if (c.kind != Draw3DCall::Draw) continue;
    ++count.draws;
    if (c.record == Draw3DCall::LitVertex) count.quads += c.count / 6;
    if (lastDraw < calls.size() && SamePreset(calls[lastDraw].state, c.state)) {
      DeviceState before = calls[lastDraw].state;
      for (size_t s = lastDraw + 1; s < k; ++s) {
        const Draw3DCall& set = calls[s];
        if (set.kind != Draw3DCall::State) continue;
        bool changed = false;
        if (set.which == RenderStateId::World)
          changed = std::memcmp(&set.state.World, &before.World, sizeof before.World) != 0;
        else if (set.which == RenderStateId::Material)
          changed = std::memcmp(&set.state.Material, &before.Material, sizeof before.Material) != 0;
        else if (set.which == RenderStateId::Texture)
          changed = static_cast<Integer>(set.value) != texture;
        count.redundant += changed ? 0 : 1;
        before = set.state;
        if (set.which == RenderStateId::Texture) texture = static_cast<Integer>(set.value);
      }
    }
    texture = c.texture;
    lastDraw = k;
  }
  return count;
}

void Report(benchmark::State& state, const FrameCount& count) {
  state.counters["draws"] = static_cast<double>(count.draws);
  state.counters["states"] = static_cast<double>(count.states);
  state.counters["redundant"] = static_cast<double>(count.redundant);
  state.counters["sprite_quads"] = static_cast<double>(count.quads);
}

void FinishOffscreen() {
  std::vector<uint32_t> pixel;
  ReadFramePixels(0, 0, 1, 1, pixel);
}

void BM_EffectsFrame(benchmark::State& state) {
  if (!Built().Load()) return state.SkipWithError("the built game folder did not load");
  BuildEffects();
  const FrameCount count = CountFrame(EffectsFrame);
  Report(state, count);
  if (count.draws > 4) return state.SkipWithError("more than four draws");
  for (auto _ : state) EffectsFrame();
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_ShipsFrame(benchmark::State& state) {
  if (!Built().Load()) return state.SkipWithError("the built game folder did not load");
  BuildShips();
  const FrameCount count = CountFrame(ShipsFrame);
  Report(state, count);
  if (count.redundant > 0) return state.SkipWithError("redundant state changes between draws of one preset");
  for (auto _ : state) ShipsFrame();
}
BENCHMARK(BM_ShipsFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_EffectsFrame_Offscreen(benchmark::State& state) {
  if (!Built().Load() || !Built().OpenDisplay()) return state.SkipWithError("no display");
  BuildEffects();
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    EffectsFrame();
    FinishOffscreen();
  }
}
BENCHMARK(BM_EffectsFrame_Offscreen)->Unit(benchmark::kMillisecond)->Repetitions(3);

void BM_ShipsFrame_Offscreen(benchmark::State& state) {
  if (!Built().Load() || !Built().OpenDisplay()) return state.SkipWithError("no display");
  BuildShips();
  for (auto _ : state) {
    ClearScreen(0, 1, 0);
    ShipsFrame();
    FinishOffscreen();
  }
}
BENCHMARK(BM_ShipsFrame_Offscreen)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
