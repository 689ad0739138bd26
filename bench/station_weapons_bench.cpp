// The station's weapons choosing targets: one UpdateStation on a campaign station with 24 idle
// weapons (8 turrets, 8 beam turrets, 8 launchers with stock, automatic choice on, the launchers
// on point defence as built), 500 live ships of every class spread over the grid and 100 incoming
// threats, on the compiled technology tree, designs and models. Every weapon has no target when
// the update starts, so each one walks every ship and threat.
//
// Targets: a median under 2 ms; no allocation per update (counter "allocations", counted through
// operator new); the aim-point search on a large ship never draws more than 50 points (counter
// "max_points", the most points one choice drew, from a separate pass of SelectModuleTarget).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "station/station.h"
#include "tests/support/allocation_counter.h"

namespace {

constexpr int kShips = 500, kThreats = 100;

std::vector<Integer> threats;

bool BuildBattle() {
  InitTrigTables();
  SeedRandom(11);
  BuildGamePaths(KALVYN_GAME_DIR);
  if (!LoadSettingsDat() || !LoadTechDat() || !LoadModels() || EnemyDesigns.Upper() < 1) return false;
  Mission = MissionRec{};
  Mission.Sector = 1;
  FrameMs = 16;
  EffectsDetail = 1;
  EnemyShips.Clear();
  ActiveEffects.Clear();
  CreateStation(D3DVECTOR{}, 1, 2, 0);
  Station.TechLevel = 12;
  // Slots 2 .. 25 in turns of turret, beam, launcher.
  const Integer families[3] = {720, 730, 740};
  for (Integer hp = 2; hp <= 25; ++hp) ApplyTech(hp, families[(hp - 2) % 3], false, false);
  for (Integer o = 1; o <= TechTables.OrdnanceTechs.Upper(); ++o) Station.OrdnanceStates[o].Stock = 5;

  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (int k = 0; k < kShips; ++k) {
    const Integer design = static_cast<Integer>(1 + k % EnemyDesigns.Upper());
    EnemyShip s;
    s.Info.Class = EnemyDesigns[design].Class;
    s.Info.Alive = kTrue;
    s.Info.Model = EnemyDesigns[design].Model;
    s.Info.IonTimer = static_cast<Single>(k % 4);
    s.Shield = static_cast<Single>(k % 3);
    for (Integer r = 1; r <= 10; ++r) s.NearCount[r] = static_cast<Integer>((k + r) % 5);
    s.Position = D3DVECTOR{unit(random) * 50, unit(random) * 8, unit(random) * 50};
    s.World = BuildWorldMatrix(1, 1, 1, 0, unit(random) * 180, 0, s.Position.x, s.Position.y, s.Position.z, 0, 0, 0);
    Single determinant;
    s.InverseWorld = InvertMatrix(s.World, determinant);
    s.AIState = AIStateHold;
    EnemyShips.Append(s);
  }
  threats.clear();
  for (int k = 0; k < kThreats; ++k) {
    EffectRec e;
    e.Kind = EffectProjectile;
    e.Active = kTrue;
    e.OwnerKind = ObjectShip;
    e.Weapon.Type = static_cast<Integer>(k % 3 == 0 ? WeaponMissile : (k % 3 == 1 ? WeaponTorpedo : WeaponDrone));
    e.Weapon.Damage = static_cast<Single>(1 + k % 7);
    e.Position = D3DVECTOR{unit(random) * 6, unit(random) * 2, unit(random) * 6};
    threats.push_back(static_cast<Integer>(ActiveEffects.Append(e)));
  }
  return true;
}

// Every weapon idle, unloaded and powered, the threats listed as the effects update lists them.
void Rearm() {
  for (Integer t : threats) {
    TargetCandidate c;
    c.Index = t;
    c.Kind = ObjectEffect;
    Station.IncomingThreats.Append(c);
  }
  for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) Station.Hardpoints[h].Target = TargetCandidate{};
  for (Long t = 1; t <= Station.Turrets.Upper(); ++t) Station.Turrets[t].Charge = 0;
  for (Long b = 1; b <= Station.Beams.Upper(); ++b) Station.Beams[b].Burst = 0;
  for (Long l = 1; l <= Station.Launchers.Upper(); ++l) Station.Launchers[l].Charge = 0;
  Station.Power.StoredEnergy = Station.Power.EnergyMax;
}

// The most aim points any one choice of any slot drew; largeChoices counts the choices that fell
// on a large ship (class 3 and above).
double MaxPointsPerChoice(long& largeChoices) {
  long draws = 0;
  std::mt19937 source(3);
  std::uniform_int_distribution<int> bits(0, (1 << 24) - 1);
  SetRandomSeam([&] {
    ++draws;
    return static_cast<Single>(bits(source) * (1.0 / (1 << 24)));
  });
  // Preferring the heaviest sends every choice to a large ship, whose hull points are searched.
  long most = 0;
  for (Long h = 2; h <= 25; ++h) {
    TargetingPrefs prefs = Station.Hardpoints[h].Prefs;
    prefs.PreferHeaviest = kTrue;
    prefs.PointDefence = kFalse;
    draws = 0;
    const TargetCandidate chosen = SelectModuleTarget(static_cast<Integer>(h), prefs, 75, 40, WeaponEnergyBolt, true, 2);
    if (chosen.Kind == ObjectShip) largeChoices += EnemyShips[chosen.Index].Info.Class >= 3 ? 1 : 0;
    most = std::max(most, draws);
  }
  SetRandomSeam(nullptr);
  return most / 3.0;  // three draws a point
}

void BM_StationWeaponsChoose(benchmark::State& state) {
  if (!BuildBattle()) {
    state.SkipWithError("the built game folder has no tables or models");
    return;
  }
  Rearm();
  UpdateStation();  // the lists reach their size once
  long allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Rearm();
    const long before = gAllocations;
    state.ResumeTiming();
    UpdateStation();
    state.PauseTiming();
    allocations += gAllocations - before;
    state.ResumeTiming();
    benchmark::DoNotOptimize(Station.PointDefenceRange);
  }
  long chosen = 0;
  for (Long h = 2; h <= 25; ++h) chosen += Station.Hardpoints[h].Target.Index != 0 ? 1 : 0;
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["weapons_with_target"] = static_cast<double>(chosen);
  long largeChoices = 0;
  state.counters["max_points"] = MaxPointsPerChoice(largeChoices);
  state.counters["large_ship_choices"] = static_cast<double>(largeChoices);
}
BENCHMARK(BM_StationWeaponsChoose)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
