// Hits on the station: 1000 enemy energy bolts reach covered shield sectors in one effects update
// and are absorbed there (the drain, the flash of each stopped hit). Each repetition rebuilds the
// volley untimed and times one UpdateEffects. Target: median under 1 ms on one core.
#include <benchmark/benchmark.h>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

constexpr int kBolts = 1000;
constexpr int kGenerators = 4;

void BuildDefendedStation() {
  InitTrigTables();
  SeedRandom(11);
  FrameMs = 16;
  EffectsDetail = 1;
  Mission.Sector = 1;
  Screen = 6;
  Models.Clear();
  Model shape;
  shape.ShieldExtents = D3DVECTOR{4, 2, 4};
  shape.HullExtents = D3DVECTOR{2, 1, 2};
  Models.Append(shape);
  Geometry.Clear();
  GeometryRec row;
  row.Model1 = 1;
  GeomStationModel = static_cast<Integer>(Geometry.Append(row));
  InitTerrain(0);
  StationRec& s = Station;
  s = StationRec{};
  s.Exists = kTrue;
  s.World = s.InverseWorld = s.Rotation = IdentityMatrix();
  s.Hull = s.MaxHull = 1000;
  s.Hardpoints.Resize(kGenerators);
  for (Integer g = 1; g <= kGenerators; ++g) {
    s.Hardpoints[g].PowerLevel = 1;
    ShieldModule generator;
    generator.Hp = g;
    generator.Strength = 5;
    generator.Charge = 1e5f;
    generator.Capacity = 1e5f;
    s.Shielding.Shields.Append(generator);
  }
  for (Integer k = 1; k <= 36; ++k) s.Shielding.ShieldSector[k] = static_cast<Integer>((k - 1) / 9 + 1);
}

void FireVolley() {
  ActiveEffects.Clear();
  EnemyShips.Clear();
  Station.Shielding.ShieldTotal = 1e6f;
  Weapon bolt;
  bolt.Type = WeaponEnergyBolt;
  bolt.Damage = 1;
  bolt.Range = 100;
  bolt.Speed = 0.00001f;
  bolt.HP = -1;
  const D3DVECTOR none{};
  for (int k = 0; k < kBolts; ++k) {
    // Just inside the shield ellipsoid (radius 4.92 across), all the way round.
    const Single yaw = static_cast<Single>(k * 360.0 / kBolts);
    const D3DVECTOR at = AnglesToDirection(yaw, 0, 4.8f);
    const D3DVECTOR inward = AnglesToDirection(yaw, 0, -1);
    SpawnProjectile(31, 0, 1, 1, 0.3f, at, ObjectShip, 0, none, ObjectStation, 1, inward, bolt, none, 1, 1, false);
  }
}

void BM_StationShieldVolley(benchmark::State& state) {
  BuildDefendedStation();
  for (auto _ : state) {
    state.PauseTiming();
    FireVolley();
    state.ResumeTiming();
    UpdateEffects();
  }
  if (Station.Shielding.ShieldTotal != 1e6f - kBolts) state.SkipWithError("not every bolt was absorbed");
}

}  // namespace

BENCHMARK(BM_StationShieldVolley)
    ->Iterations(1)
    ->Repetitions(200)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
