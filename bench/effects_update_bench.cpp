// The effects walk of a busy battle: 20 000 animations and particles and 500 projectiles flying
// through cells that hold ship parts, with no removals. Each repetition times one frame of
// UpdateEffects; the p99 over the repetitions is reported. Target: p99 under 0.3 ms on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"

namespace {

// The cosmetic effects and projectiles add up to 20500, the number BM_UpdateEffects checks for
// after its frame.
constexpr int kCosmetic = 20000, kProjectiles = 500, kShips = 40;

void BuildBattle() {
  InitTrigTables();
  SeedRandom(7);
  FrameMs = 16;
  EffectsDetail = 1;
  Mission.Sector = 0;
  Models.Clear();
  Model shape;
  shape.ShieldExtents = D3DVECTOR{1, 1, 1};
  shape.HullExtents = D3DVECTOR{0.5f, 0.5f, 0.5f};
  Models.Append(shape);
  Geometry.Clear();
  GeometryRec row;
  row.Model1 = 1;
  Geometry.Append(row);
  Station.World = Station.InverseWorld = IdentityMatrix();
  Station.Exists = kTrue;
  InitTerrain(0);
  EnemyShips.Clear();
  ActiveEffects.Clear();
  // Ships in every cell the shots cross, a little above them: tested, never hit.
  for (Integer s = 1; s <= kShips; ++s) {
    EnemyShip ship;
    ship.Info.Alive = kTrue;
    ship.Info.Model = 1;
    ship.Shield = ship.ShieldMax = 100;
    ship.Hull = ship.HullMax = 100;
    // Eight columns, 5 apart, in rows 5 apart, all at height 6: ship 10 gets x = 2 * 5 - 20 = -10
    // and z = 1 * 5 - 10 = -5.
    ship.Position = D3DVECTOR{static_cast<Single>((s % 8) * 5 - 20), 6, static_cast<Single>((s / 8) * 5 - 10)};
    ship.World = BuildWorldMatrix(1, 1, 1, 0, 0, 0, ship.Position.x, ship.Position.y, ship.Position.z, 0, 0, 0);
    const Integer index = static_cast<Integer>(EnemyShips.Append(ship));
    // The grid calls are handed the cell and slot fields of the ship in the list, not those of the
    // local one, which is gone after this pass.
    EnemyShip& added = EnemyShips[index];
    for (Integer part = 1; part <= 4; ++part) {
      GridShipPart entry{part, index};
      AddToGrid<GridShipPart>(&GridCell::ShipParts, SnapToGrid(added.Position), entry, added.GridCells[part],
                              added.GridSlots[part]);
    }
  }
  const D3DVECTOR none{};
  for (int k = 0; k < kCosmetic; ++k) {
    const D3DVECTOR at{static_cast<Single>(k % 40 - 20), 1, static_cast<Single>(k % 30 - 15)};
    // Even k makes an explosion and odd k a particle, 10000 of each.
    if (k % 2 == 0) {
      SpawnExplosion(static_cast<Integer>(1 + k % 3), 50, 1, 1, 1, at, none, 1, none, 1, -1, 0, 0, 0, false, false);
    } else {
      SpawnParticle(7, 50, 1, 1, 0.5f, at, none, 1, none, 0.00001f, D3DVECTOR{0, 1, 0}, 0.001f,
                    D3DVECTOR{0, -1, 0}, 1, -1, 0, 0, 0);
    }
  }
  Weapon bolt;
  bolt.Type = WeaponEnergyBolt;
  bolt.Damage = 1;
  // The huge range and tiny speed keep the shots in flight, since all repetitions run on the same
  // battle.
  bolt.Range = 1e9f;
  bolt.Speed = 0.00001f;
  bolt.HP = -1;
  for (int k = 0; k < kProjectiles; ++k) {
    const D3DVECTOR at{static_cast<Single>(k % 40 - 20), 0, static_cast<Single>(k % 25 - 12)};
    SpawnProjectile(31, 0, 1, 1, 0.3f, at, 1, 1, none, 0, 0, D3DVECTOR{1, 0, 0}, bolt, none, 1, 1, false);
  }
}

void BM_UpdateEffects(benchmark::State& state) {
  // The function runs again for each repetition, so the static flag builds the battle once and
  // later repetitions carry on from the state the last frame left.
  static bool built = false;
  if (!built) {
    BuildBattle();
    built = true;
  }
  for (auto _ : state) UpdateEffects();
  if (ActiveEffects.Upper() != kCosmetic + kProjectiles) state.SkipWithError("an effect was removed");
}

// Sorts a copy and takes the element at the truncated index: for 500 times 0.99 * 499 = 494.01, so
// element 494, with five values above it. It needs at least one time.
double Percentile99(const std::vector<double>& times) {
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  return sorted[static_cast<size_t>(0.99 * double(sorted.size() - 1))];
}

}  // namespace

// One iteration per repetition makes each sample a single frame; with more, a sample would be a
// mean and hide the slow frames that the p99 looks for.
BENCHMARK(BM_UpdateEffects)
    ->Iterations(1)
    ->Repetitions(500)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", Percentile99)
    ->Unit(benchmark::kMicrosecond);
