// The proximity grid's registration rules, once for ship parts and projectiles alike. An owner's
// stored slot is the index of its entry in its cell's list; a removal moves the list's last entry
// into the hole and reports it, so that the caller gives that entry's owner its new slot.
#include "backdrop/backdrop.h"

GridListOf<Integer> ShotListOf(Integer ownerKind) {
  if (ownerKind == 1) return &GridCell::PlayerShots;
  if (ownerKind == 4) return &GridCell::EnemyShots;
  return nullptr;
}

template <typename T>
void AddToGrid(GridListOf<T> list, const D3DVECTOR& cell, const T& entry, D3DVECTOR& ownerCell, Integer& ownerSlot) {
  if (!IsGridCellInside(cell)) return;
  const D3DVECTOR where = cell;  // the caller may pass its own stored cell
  Integer slot = 0;
  if (list != nullptr) {
    List<T>& entries = GridCellAt(where).*list;
    slot = ownerSlot;
    if (slot == 0) slot = static_cast<Integer>(entries.Append(entry));
    else entries[slot] = entry;
  }
  ownerCell = where;
  ownerSlot = slot;
}

template <typename T>
GridRename<T> RemoveFromGrid(GridListOf<T> list, D3DVECTOR& ownerCell, Integer& ownerSlot) {
  GridRename<T> moved;
  if (!IsGridCellInside(ownerCell) || ownerSlot == 0) return moved;
  if (list != nullptr) {
    List<T>& entries = GridCellAt(ownerCell).*list;
    if (entries.RemoveSwapLast(ownerSlot) != 0) {
      moved.Slot = ownerSlot;
      moved.Entry = entries[ownerSlot];
    }
  }
  ownerSlot = 0;
  ownerCell = D3DVECTOR{};
  return moved;
}

template <typename T>
GridRename<T> MoveInGrid(GridListOf<T> list, const D3DVECTOR& newCell, const T& entry, D3DVECTOR& ownerCell,
                         Integer& ownerSlot) {
  GridRename<T> moved;
  // Only y or the place inside the cell changed: nothing to do (a NaN cell always differs).
  if (newCell.x == ownerCell.x && newCell.z == ownerCell.z) return moved;
  const D3DVECTOR target = newCell;
  moved = RemoveFromGrid(list, ownerCell, ownerSlot);
  AddToGrid(list, target, entry, ownerCell, ownerSlot);
  return moved;
}

template void AddToGrid(GridListOf<GridShipPart>, const D3DVECTOR&, const GridShipPart&, D3DVECTOR&, Integer&);
template void AddToGrid(GridListOf<Integer>, const D3DVECTOR&, const Integer&, D3DVECTOR&, Integer&);
template GridRename<GridShipPart> RemoveFromGrid(GridListOf<GridShipPart>, D3DVECTOR&, Integer&);
template GridRename<Integer> RemoveFromGrid(GridListOf<Integer>, D3DVECTOR&, Integer&);
template GridRename<GridShipPart> MoveInGrid(GridListOf<GridShipPart>, const D3DVECTOR&, const GridShipPart&,
                                             D3DVECTOR&, Integer&);
template GridRename<Integer> MoveInGrid(GridListOf<Integer>, const D3DVECTOR&, const Integer&, D3DVECTOR&, Integer&);
