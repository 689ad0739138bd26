// The ships in the proximity grid, and the once-a-frame massing counts.
//
// Each live ship enters four parts into the ShipParts lists of a 2 x 2 block of cells: its own
// cell and the neighbours toward which it lies, so a projectile that looks only at its own cell
// still finds a ship near the cell's edge. The list rules (swap-removal, renaming the moved
// entry's slot) are the backdrop's; this file keeps the ships' records of them.
//
// The massing count of one ship compares it with every later live ship: quadratic over the fleet,
// and kept as the reference of CountFleetMassing, which finds the same pairs through a spatial
// hash of the fleet and counts them with the same distance, so the counts come out identical.
#include <algorithm>
#include <cmath>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/fast_paths.h"
#include "core/mission.h"
#include "core/references.h"
#include "enemies/enemies.h"
#include "engine/math.h"

namespace {

constexpr GridListOf<GridShipPart> kShipParts = &GridCell::ShipParts;

// Cells of the massing hash, wider than the 10-unit reach, so that every pair closer than 10 units
// lies in the same or in neighbouring cells whatever the rounding of the coordinates.
constexpr double kMassCell = 12;
constexpr long long kMassCellLimit = 1 << 20;  // farther ships share the border cells
constexpr long long kMassRow = 4 * kMassCellLimit;

// A live ship in the hash: its cell key (row by row on z, then x) and its index.
struct MassEntry {
  long long key;
  Integer ship;
};
std::vector<MassEntry> massHash;  // kept between frames: the fleet's frames allocate nothing

long long MassCell(Single value) {
  const double c = std::floor(double(value) / kMassCell);
  return static_cast<long long>(std::clamp(c, double(-kMassCellLimit), double(kMassCellLimit)));
}

long long MassKey(long long cx, long long cz) { return cz * kMassRow + cx; }

// The pair (ship, other), ship < other: the literal count's distance and its ten radii.
void CountPair(EnemyShip& s, EnemyShip& other) {
  ++WorkCounts.MassingPairs;
  Single distance;
  SpheresOverlap(s.Position, 1, other.Position, 0, distance);
  for (Integer r = 1; r <= 10; ++r) {
    if (distance < r) {
      ++s.NearCount[r];
      ++other.NearCount[r];
    }
  }
}

// The same pair on the fast path: SpheresOverlap's distance (the difference stored as Singles, its
// length in double stored as a Single) written out, and a pair 10 units or more apart left at
// once, since a distance whose square is at least 100 rounds to at least 10 and counts for no r.
inline void CountNearPair(EnemyShip& s, EnemyShip& other) {
  ++WorkCounts.MassingPairs;
  const Single dx = static_cast<Single>(double(s.Position.x) - other.Position.x);
  const Single dy = static_cast<Single>(double(s.Position.y) - other.Position.y);
  const Single dz = static_cast<Single>(double(s.Position.z) - other.Position.z);
  const double square = double(dx) * dx + double(dy) * dy + double(dz) * dz;
  if (!(square < 100)) return;
  const Single distance = static_cast<Single>(std::sqrt(square));
  for (Integer r = 10; r >= 1 && distance < r; --r) {
    ++s.NearCount[r];
    ++other.NearCount[r];
  }
}

// The EMP counters take the ships in index order: they round at every step.
void CountEmpRange(const EnemyShip& s) {
  Single distance;
  if (SpheresOverlap(s.Position, 0, D3DVECTOR{}, 40, distance)) {
    StationRec& station = Mission.Station;
    // A large fleet overflows 16 bits: add in 32 bits, rounding each step, and saturate.
    station.TargetsInEmpRange = ClampToInteger(Long{station.TargetsInEmpRange} + 1);
    station.ShieldsInEmpRange = RoundInt(double(station.ShieldsInEmpRange) + s.Shield);
  }
}

bool Finite(const D3DVECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The sign of a coordinate against its cell centre.
Single SideOf(Single value, Single centre) { return value > centre ? 1.0f : (value < centre ? -1.0f : 0.0f); }

}  // namespace

void RegisterShipInGrid(Integer ship) {
  EnemyShip& s = EnemyShips[ship];
  s.NearCount = {};
  if (!IsTrue(s.GridDirty)) return;
  const D3DVECTOR c = SnapToGrid(s.Position);
  const Single cx = static_cast<Single>(RoundHalfEven(double(c.x) * 5));
  const Single cz = static_cast<Single>(RoundHalfEven(double(c.z) * 5));
  const Single dx = SideOf(s.Position.x, cx);
  const Single dz = SideOf(s.Position.z, cz);
  const D3DVECTOR cells[5] = {
      {}, c, D3DVECTOR{c.x + dx, 0, c.z}, D3DVECTOR{c.x, 0, c.z + dz}, D3DVECTOR{c.x + dx, 0, c.z + dz}};
  for (Integer part = 1; part <= 4; ++part) MoveShipPartInGrid(ship, part, cells[part]);
  EnemyShips[ship].GridDirty = kFalse;
}

void MoveShipPartInGrid(Integer ship, Integer part, const D3DVECTOR& newCell) {
  const D3DVECTOR old = EnemyShips[ship].GridCells[part];
  if (old.x == newCell.x && old.z == newCell.z) return;
  const D3DVECTOR target = newCell;  // the caller may pass a field of the ship
  RemoveShipPartFromGrid(ship, part);
  AddShipPartToGrid(ship, target, part);
}

void AddShipPartToGrid(Integer ship, const D3DVECTOR& cell, Integer part) {
  EnemyShip& s = EnemyShips[ship];
  AddToGrid(kShipParts, cell, GridShipPart{part, ship}, s.GridCells[part], s.GridSlots[part]);
}

void RemoveShipPartFromGrid(Integer ship, Integer part) {
  EnemyShip& s = EnemyShips[ship];
  const GridRename<GridShipPart> moved = RemoveFromGrid(kShipParts, s.GridCells[part], s.GridSlots[part]);
  if (moved.Slot != 0) EnemyShips[moved.Entry.Ship].GridSlots[moved.Entry.Part] = moved.Slot;
}

void CountShipMassing(Integer ship) {
  EnemyShip& s = EnemyShips[ship];
  if (!IsTrue(s.Info.Alive)) return;
  for (Long j = ship + 1; j <= EnemyShips.Upper(); ++j) {
    EnemyShip& other = EnemyShips[j];
    if (!IsTrue(other.Info.Alive)) continue;
    CountPair(s, other);
  }
  CountEmpRange(s);
}

void CountFleetMassing() {
  if (!FastPaths.Massing) {
    for (Long j = 1; j <= EnemyShips.Upper(); ++j) CountShipMassing(static_cast<Integer>(j));
    return;
  }
  // A ship off every finite position is never closer than anything: the literal count's
  // distance is NaN or infinite for it, so it stays out of the hash.
  massHash.clear();
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const EnemyShip& s = EnemyShips[i];
    if (IsTrue(s.Info.Alive) && Finite(s.Position))
      massHash.push_back(MassEntry{MassKey(MassCell(s.Position.x), MassCell(s.Position.z)), static_cast<Integer>(i)});
  }
  std::sort(massHash.begin(), massHash.end(), [](const MassEntry& a, const MassEntry& b) {
    return a.key != b.key ? a.key < b.key : a.ship < b.ship;
  });
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    EnemyShip& s = EnemyShips[i];
    if (!IsTrue(s.Info.Alive)) continue;
    if (Finite(s.Position)) {
      const long long cx = MassCell(s.Position.x), cz = MassCell(s.Position.z);
      for (long long dz = -1; dz <= 1; ++dz) {
        const long long from = MassKey(cx - 1, cz + dz), to = MassKey(cx + 1, cz + dz);
        auto k = std::lower_bound(massHash.begin(), massHash.end(), from,
                                  [](const MassEntry& e, long long key) { return e.key < key; });
        for (; k != massHash.end() && k->key <= to; ++k)
          if (k->ship > i) CountNearPair(s, EnemyShips[k->ship]);
      }
    }
    CountEmpRange(s);
  }
}
