// Object references are resolved for every effect, weapon and target every frame: a million mixed
// references of kinds 1 to 10, each way, over a battle of 30 slots, 60 ships with 4 weapons each,
// and the scene's jump points, comets, debris and effects. Target: under 100 ms each way.
#include <benchmark/benchmark.h>

#include <vector>

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"

namespace {

// Times three hot calls over shared global state: ObjectPosition and WorldToObject on a prepared
// list of references, and MoveInGrid on a set of shots. BuildBattle refills the global station,
// ship, scene and effect lists, then returns references whose indexes fit those lists, so it has
// to run before either lookup loop. The lookups only feed a running sum, while the grid benchmark
// resets the scene itself and carries each shot's cell and slot from one move to the next.
struct Reference {
  Integer kind, index, sub;
  D3DVECTOR point;
};

constexpr int kReferences = 1000000;
// These counts both size the lists and bound the random indexes, so a reference cannot point past
// the end of its list.
constexpr Integer kSlots = 30, kShips = 60, kWeapons = 4, kOthers = 20;

// Drops the determinant, so callers must pass an invertible matrix; those built here all have
// nonzero scale.
D3DMATRIX Inverse(const D3DMATRIX& m) {
  Single determinant;
  return InvertMatrix(m, determinant);
}

// The battle, and a fixed mix of references into it (a small congruential generator, so every run
// resolves the same list).
std::vector<Reference> BuildBattle() {
  InitTrigTables();
  StationRec& station = Mission.Station;
  station.World = BuildWorldMatrix(1, 1, 1, 0, -30, 0, 0, 0, 0, 0, 0, 0);
  station.InverseWorld = Inverse(station.World);
  // The lists are global and outlive a run; without clearing, each further call would append
  // another 30 slots.
  station.Hardpoints.Clear();
  for (Integer h = 1; h <= kSlots; ++h) {
    Hardpoint slot;
    slot.World = BuildWorldMatrix(1, 1, 1, 0, h * 12.0f, 0, h * 0.1f, 0.2f, -h * 0.05f, 0, 0, 0);
    slot.InverseWorld = Inverse(slot.World);
    slot.TurretWorld = BuildWorldMatrix(1.2f, 1.2f, 1.2f, 15, h * 7.0f, 0, 0, 1, 0, 0, 0, 0);
    slot.TurretInverse = Inverse(slot.TurretWorld);
    station.Hardpoints.Append(slot);
  }
  EnemyShips.Clear();
  for (Integer s = 1; s <= kShips; ++s) {
    EnemyShip ship;
    ship.Position = D3DVECTOR{s * 0.7f, 0, 40.0f - s};
    ship.Waypoint = D3DVECTOR{0, 0, 0};
    // Cycles through the values -2 to 13: ship 1 gets -1, ship 15 gets 13 and ship 16 gets -2.
    ship.AIState = static_cast<Integer>(s % 16 - 2);
    ship.Speed = 0.01f;
    ship.World = BuildWorldMatrix(1.5f, 1.5f, 1.5f, 5, s * 6.0f, 2, ship.Position.x, 0, ship.Position.z, 0, 0, 0);
    ship.InverseWorld = Inverse(ship.World);
    for (Integer w = 1; w <= kWeapons; ++w) {
      ShipWeapon weapon;
      weapon.Scale = 0.5f;
      weapon.MountMatrix = BuildObjectMatrix(1, 1, 1, 0, w * 40.0f, 0, w * 0.3f, 0.2f, -0.5f);
      weapon.InverseMount = Inverse(weapon.MountMatrix);
      weapon.AimMatrix = BuildWorldMatrix(0.5f, 0.5f, 0.5f, -10, w * 15.0f, 0, 0, 0, 0, 0, 0, 0);
      weapon.InverseAim = Inverse(weapon.AimMatrix);
      ship.Weapons.Append(weapon);
    }
    EnemyShips.Append(ship);
  }
  Scene = SceneRec{};
  ActiveEffects.Clear();
  for (Integer i = 1; i <= kOthers; ++i) {
    JumpPoint point;
    point.Position = D3DVECTOR{i * 2.0f, 0, 52.5f};
    Scene.JumpPoints.Append(point);
    Comet comet;
    comet.Position = D3DVECTOR{30, 5, i * 3.0f};
    Scene.Comets.Append(comet);
    DebrisPiece piece;
    piece.Position = D3DVECTOR{-3, 0, i * 1.0f};
    Scene.Debris.Append(piece);
    EffectRec effect;
    effect.Position = D3DVECTOR{4, i * 0.5f, 4};
    ActiveEffects.Append(effect);
  }

  std::vector<Reference> refs(kReferences);
  uint32_t state = 12345;
  // The multiplication wraps modulo 2^32, which leaves the low bits with short cycles; the shift
  // discards the lowest eight before the remainder is taken.
  auto next = [&state](uint32_t range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<Integer>((state >> 8) % range);
  };
  for (Reference& r : refs) {
    r.kind = static_cast<Integer>(1 + next(10));
    const Integer count = r.kind == 2 || r.kind == 3 ? kSlots : r.kind >= 4 && r.kind <= 6 ? kShips : kOthers;
    r.index = static_cast<Integer>(1 + next(static_cast<uint32_t>(count)));
    // Kinds 5 and 6 draw one extra number, so changing this condition shifts every later reference
    // in the list.
    r.sub = r.kind == 5 || r.kind == 6 ? static_cast<Integer>(1 + next(kWeapons)) : 0;
    // Coordinates run from -10 to 9.9 in steps of 0.1. Braces fix the draw order as x, y, z.
    r.point = D3DVECTOR{next(200) * 0.1f - 10, next(200) * 0.1f - 10, next(200) * 0.1f - 10};
  }
  return refs;
}

void BM_ObjectPositionMillion(benchmark::State& state) {
  const std::vector<Reference> refs = BuildBattle();
  for (auto _ : state) {
    D3DVECTOR sum{};
    for (const Reference& r : refs) {
      const D3DVECTOR p = ObjectPosition(r.point, r.kind, r.index, r.sub);
      // Summing one component makes the loop's result depend on every call, so the work can't be
      // dropped as unused.
      sum.x += p.x;
    }
    benchmark::DoNotOptimize(sum);
  }
}
// One iteration is a million lookups, so the milliseconds reported equal nanoseconds per lookup.
BENCHMARK(BM_ObjectPositionMillion)->Unit(benchmark::kMillisecond);

void BM_WorldToObjectMillion(benchmark::State& state) {
  const std::vector<Reference> refs = BuildBattle();
  for (auto _ : state) {
    D3DVECTOR sum{};
    for (const Reference& r : refs) {
      const D3DVECTOR p = WorldToObject(r.point, r.kind, r.index, r.sub);
      sum.x += p.x;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_WorldToObjectMillion)->Unit(benchmark::kMillisecond);

// The grid calls every projectile makes each frame: a move that changes the cell, and back.
void BM_GridMoveMillion(benchmark::State& state) {
  Scene = SceneRec{};
  std::vector<D3DVECTOR> cells(1000);
  std::vector<Integer> slots(1000);
  for (size_t i = 0; i < cells.size(); ++i)
    AddToGrid(&GridCell::PlayerShots, D3DVECTOR{static_cast<Single>(i % 21) - 10, 0, 0}, static_cast<Integer>(i + 1),
              cells[i], slots[i]);
  for (auto _ : state) {
    for (int round = 0; round < 1000; ++round)
      for (size_t i = 0; i < cells.size(); ++i) {
        // Shots start at z 0; round 0 sends them to 1 and round 1 back to 0. The round count is
        // even, so every timed iteration starts from the same layout.
        const D3DVECTOR to{cells[i].x, 0, static_cast<Single>((round + 1) % 2)};
        const Integer shot = static_cast<Integer>(i + 1);
        GridRename<Integer> moved = MoveInGrid(&GridCell::PlayerShots, to, shot, cells[i], slots[i]);
        // A move can give another entry a new slot. Entries are numbered from 1, hence the
        // subtraction, and slot 0 means nothing was renumbered. Without this write that shot's
        // next move would pass a stale slot.
        if (moved.Slot != 0) slots[static_cast<size_t>(moved.Entry - 1)] = moved.Slot;
      }
  }
}
BENCHMARK(BM_GridMoveMillion)->Unit(benchmark::kMillisecond);

}  // namespace
