// The ships in the proximity grid, and the once-a-frame massing counts.
//
// Each live ship enters four parts into the ShipParts lists of a 2 x 2 block of cells: its own
// cell and the neighbours toward which it lies, so a projectile that looks only at its own cell
// still finds a ship near the cell's edge. The list rules (swap-removal, renaming the moved
// entry's slot) are the backdrop's; this file keeps the ships' records of them.
//
// The massing count compares every pair of live ships: quadratic, and kept as the reference a
// faster count must match.
#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/references.h"
#include "enemies/enemies.h"
#include "engine/math.h"

namespace {

constexpr GridListOf<GridShipPart> kShipParts = &GridCell::ShipParts;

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
    Single distance;
    SpheresOverlap(s.Position, 1, other.Position, 0, distance);
    for (Integer r = 1; r <= 10; ++r) {
      if (distance < r) {
        ++s.NearCount[r];
        ++other.NearCount[r];
      }
    }
  }
  Single distance;
  if (SpheresOverlap(s.Position, 0, D3DVECTOR{}, 40, distance)) {
    StationRec& station = Mission.Station;
    // A large fleet overflows 16 bits: add in 32 bits, rounding each step, and saturate.
    station.TargetsInEmpRange = ClampToInteger(Long{station.TargetsInEmpRange} + 1);
    station.ShieldsInEmpRange = RoundInt(double(station.ShieldsInEmpRange) + s.Shield);
  }
}
