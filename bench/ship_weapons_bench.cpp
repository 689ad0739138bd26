// The ship weapons of 500 ships with four turrets each (an attacking bolt turret, launcher and
// beam, and a defensive bolt turret) around a station: one frame of every turret's update.
// Half the ships face the station, half face away; a turret facing away must cost no aim tries,
// so the whole fleet facing away shows what the pre-test saves. Target: the mixed fleet under
// 0.4 ms per frame on one core.
#include <benchmark/benchmark.h>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/reset.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "screens/screens.h"

namespace {

constexpr int kShips = 500;
constexpr Long kEffectsKept = 4000;  // the battle's effects are dropped beyond this, outside the timing

Integer AddRow(const Model& first, const Model& second) {
  GeometryRec row;
  row.Model1 = static_cast<Integer>(Models.Append(first));
  row.Model2 = static_cast<Integer>(Models.Append(second));
  return static_cast<Integer>(Geometry.Append(row));
}

ShipWeapon MakeTurret(Integer row, Integer type, bool defend, const D3DVECTOR& at) {
  ShipWeapon w;
  w.Position = at;
  w.Scale = 0.08f;
  w.Model = row;
  w.Track = 20;
  w.Arc = 60;
  w.Sfx = 9;
  w.Graphic.GFX = type == WeaponBeam ? 52 : 31;
  w.Graphic.Size = 0.4f;
  w.Defend = ToVBool(defend);
  w.RestDirection = w.AimDirection = AnglesToDirection(0, 0, 1);
  w.BarrelDirection = AnglesToDirection(0, 30, 1);
  w.MountMatrix = BuildObjectMatrix(1, 1, 1, 0, 0, 0, at.x, at.y, at.z);
  Single determinant;
  w.InverseMount = InvertMatrix(w.MountMatrix, determinant);
  w.AimMatrix = BuildWorldMatrix(w.Scale, w.Scale, w.Scale, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  w.InverseAim = InvertMatrix(w.AimMatrix, determinant);
  w.Weapon.Type = type;
  w.Weapon.Damage = 3;
  w.Weapon.Range = 30;
  w.Weapon.Speed = type == WeaponBeam ? 0 : 0.01f;
  w.Weapon.HP = -1;
  w.Weapon.UpdateTime = -1;
  w.Barrel = 1;
  return w;
}

// facing: 1 every ship faces the station, 0 every other one does, -1 none.
void BuildArmedFleet(int facing) {
  ResetAllState();
  InitTrigTables();
  SeedRandom(4242);
  Mission.Sector = 1;
  Screen = 6;
  FrameMs = 16;
  EffectsDetail = 1;
  Models.Append(Model{});
  Model station;
  station.HullExtents = D3DVECTOR{3, 1.5f, 3};
  station.ShieldExtents = D3DVECTOR{4, 2, 4};
  GeomStationModel = AddRow(station, Model{});
  Station.Exists = kTrue;
  Station.World = Station.InverseWorld = Station.Rotation = IdentityMatrix();
  Station.Hull = Station.MaxHull = 1e9f;
  Model barrel;
  for (Single x : {-0.5f, 0.5f}) {
    ModelLight light;
    light.Position = D3DVECTOR{x, 0, -1};
    barrel.Points.Lights.Append(light);
  }
  const Integer row = AddRow(Model{}, barrel);
  for (int i = 0; i < kShips; ++i) {
    const Single bearing = RandomSingle(0, 360);
    const D3DVECTOR at = AnglesToDirection(bearing, 0, RandomSingle(8, 22));
    const bool faces = facing == 1 || (facing == 0 && i % 2 == 0);
    // Yaw 0 looks along -z: a ship at bearing b looks back at the station from yaw b + 180.
    const Single yaw = faces ? bearing + 180 : bearing;
    EnemyShip s;
    s.Info.Alive = kTrue;
    s.Info.Class = 2;
    s.Info.Level = 1;
    s.Hull = s.HullMax = 100;
    s.AIState = AIStateHold;
    s.Position = s.Waypoint = at;
    s.World = BuildWorldMatrix(1, 1, 1, 0, yaw, 0, at.x, at.y, at.z, 0, 0, 0);
    Single determinant;
    s.InverseWorld = InvertMatrix(s.World, determinant);
    s.Weapons.Append(MakeTurret(row, WeaponEnergyBolt, false, D3DVECTOR{0, 0.1f, -0.2f}));
    s.Weapons.Append(MakeTurret(row, WeaponMissile, false, D3DVECTOR{-0.2f, 0.1f, 0}));
    s.Weapons.Append(MakeTurret(row, WeaponBeam, false, D3DVECTOR{0.2f, 0.1f, 0}));
    s.Weapons.Append(MakeTurret(row, WeaponEnergyBolt, true, D3DVECTOR{0, -0.1f, 0.2f}));
    for (Long w = 1; w <= 4; ++w) s.Weapons[w].Charge = RandomSingle(0, 1);
    const Integer ship = static_cast<Integer>(EnemyShips.Append(s));
    EnemyShips[ship].GridDirty = kTrue;
    RegisterShipInGrid(ship);
  }
}

// The effects the turrets spawned, dropped together with every link to them.
void DropEffects() {
  for (int x = kGridLow; x <= kGridHigh; ++x)
    for (int z = kGridLow; z <= kGridHigh; ++z) {
      GridCell& cell = GridCellAt(D3DVECTOR{Single(x), 0, Single(z)});
      cell.PlayerShots.Clear();
      cell.EnemyShots.Clear();
    }
  ActiveEffects.Clear();
  for (Long s = 1; s <= EnemyShips.Upper(); ++s)
    for (Long w = 1; w <= EnemyShips[s].Weapons.Upper(); ++w) EnemyShips[s].Weapons[w].EffectLink = 0;
}

void UpdateWeapons() {
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    const Integer ship = static_cast<Integer>(s);
    for (Long w = 1; w <= EnemyShips[s].Weapons.Upper(); ++w) {
      const Integer weapon = static_cast<Integer>(w);
      switch (EnemyShips[s].Weapons[w].Weapon.Type) {
        case WeaponBeam: UpdateShipBeamWeapon(ship, weapon); break;
        case WeaponMissile: UpdateShipLauncher(ship, weapon); break;
        default: UpdateShipBoltWeapon(ship, weapon); break;
      }
    }
  }
}

void RunFleet(benchmark::State& state, int facing) {
  BuildArmedFleet(facing);
  for (auto _ : state) {
    UpdateWeapons();
    if (ActiveEffects.Upper() > kEffectsKept) {
      state.PauseTiming();
      DropEffects();
      state.ResumeTiming();
    }
  }
  state.counters["turrets"] = static_cast<double>(EnemyShips.Upper()) * 4;
}

void BM_ShipWeaponsHalfFacingAway(benchmark::State& state) { RunFleet(state, 0); }
BENCHMARK(BM_ShipWeaponsHalfFacingAway)->Unit(benchmark::kMillisecond);

void BM_ShipWeaponsAllFacingTheStation(benchmark::State& state) { RunFleet(state, 1); }
BENCHMARK(BM_ShipWeaponsAllFacingTheStation)->Unit(benchmark::kMillisecond);

void BM_ShipWeaponsAllFacingAway(benchmark::State& state) { RunFleet(state, -1); }
BENCHMARK(BM_ShipWeaponsAllFacingAway)->Unit(benchmark::kMillisecond);

}  // namespace
