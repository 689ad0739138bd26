// The enemy update for 500 flying ships without weapons (Bombers, Fighters and Lancers on their
// patterns around the station): the per-ship steps alone (timers, shield, AI and flight, grid
// registration; target under 0.3 ms per frame on one core), the quadratic massing count alone,
// and the whole UpdateEnemies.
#include <benchmark/benchmark.h>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/reset.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "screens/screens.h"

namespace {

constexpr int kShips = 500;

void BuildFleet() {
  ResetAllState();
  InitTrigTables();
  SeedRandom(12345);
  Mission.Sector = 1;
  Mission.Difficulty = 2;
  Mission.Station.Exists = kTrue;
  Screen = 6;
  FrameMs = 16;
  for (Integer mode = AIModeBomber; mode <= AIModeLancer; ++mode) {
    Model model;
    model.ScaleZ = 0.2f * mode;
    GeometryRec row;
    row.Model1 = static_cast<Integer>(Models.Append(model));
    EnemyDesign d;
    d.Class = mode;
    d.Race = 1;
    d.AIMode = mode;
    d.Wave = 1;
    d.Model = static_cast<Integer>(Geometry.Append(row));
    d.Hull = 50;
    d.Shield = 20;
    d.Speed = 0.006f;
    d.RotSpeed = 0.3f;
    EnemyDesigns.Append(d);
  }
  for (int i = 0; i < kShips; ++i) {
    const D3DVECTOR group = AnglesToDirection(RandomSingle(0, 360), 0, RandomSingle(15, 50));
    SpawnEnemy(group, D3DVECTOR{RandomSingle(-2, 2), 0, RandomSingle(-2, 2)}, static_cast<Integer>(1 + i % 3), 1, 0,
               ArrivalCarrier);
  }
  // Fly a while so that the patterns spread out.
  for (int f = 0; f < 500; ++f) UpdateEnemies();
}

// UpdateEnemies' walk without the massing count: every ship is alive and stays so.
void UpdateShips() {
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const Integer ship = static_cast<Integer>(i);
    DecayShipStatus(ship);
    RegenShipShield(ship);
    UpdateShipAI(ship);
    RegisterShipInGrid(ship);
    EnemyShips[i].Candidates.Clear();
  }
}

void CountMassing() {
  Mission.Station.ShieldsInEmpRange = 0;
  Mission.Station.TargetsInEmpRange = 0;
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) CountShipMassing(static_cast<Integer>(i));
}

void BM_FlightWithoutMassing(benchmark::State& state) {
  BuildFleet();
  for (auto _ : state) UpdateShips();
  state.counters["ships"] = static_cast<double>(EnemyShips.Upper());
}
BENCHMARK(BM_FlightWithoutMassing)->Unit(benchmark::kMillisecond);

void BM_MassingCount(benchmark::State& state) {
  BuildFleet();
  for (auto _ : state) CountMassing();
  state.counters["ships"] = static_cast<double>(EnemyShips.Upper());
}
BENCHMARK(BM_MassingCount)->Unit(benchmark::kMillisecond);

void BM_UpdateEnemies(benchmark::State& state) {
  BuildFleet();
  for (auto _ : state) UpdateEnemies();
  state.counters["ships"] = static_cast<double>(EnemyShips.Upper());
}
BENCHMARK(BM_UpdateEnemies)->Unit(benchmark::kMillisecond);

}  // namespace
