// Projectiles in the proximity grid: each cell lists the station's projectiles (PlayerShots) and
// the enemy ships' (EnemyShots). A projectile keeps its cell and its slot in that cell's list;
// slot 0 means it is in no list (outside the grid, or not yet entered). The registration rules
// themselves are the backdrop's (AddToGrid and its kin); these calls keep the effect's own fields.
#include "backdrop/backdrop.h"
#include "effects/effects_internal.h"

void AddEffectToGrid(Integer effectIndex, Integer kind, const D3DVECTOR& cell, Integer slot) {
  if (!IsGridCellInside(cell)) return;
  EffectRec& e = ActiveEffects[effectIndex];
  e.GridSlot = slot;
  AddToGrid<Integer>(ShotListOf(kind), cell, effectIndex, e.GridCell, e.GridSlot);
}

void RemoveEffectFromGrid(Integer effectIndex, Integer kind, const D3DVECTOR& cell) {
  EffectRec& e = ActiveEffects[effectIndex];
  if (!IsGridCellInside(cell) || e.GridSlot == 0) return;
  D3DVECTOR where = cell;
  const GridRename<Integer> moved = RemoveFromGrid<Integer>(ShotListOf(kind), where, e.GridSlot);
  e.GridCell = where;
  if (moved.Slot != 0) ActiveEffects[moved.Entry].GridSlot = moved.Slot;
}

void MoveEffectInGrid(Integer effectIndex, Integer kind, const D3DVECTOR& cell, Integer slot,
                      const D3DVECTOR& newCell) {
  // Only y or the place inside the cell changed (a NaN cell always differs).
  if (cell.x == newCell.x && cell.z == newCell.z) return;
  const D3DVECTOR target = newCell;
  RemoveEffectFromGrid(effectIndex, kind, cell);
  AddEffectToGrid(effectIndex, kind, target, ActiveEffects[effectIndex].GridSlot);
}
