// What the HUD's own files (and its tests) share: the command grid's cells and the cell search.
#pragma once

#include <array>

#include "core/types.h"

// The cells of one build of the command bar that already hold a command button; rows and columns
// 1 .. 4 (index 0 unused).
struct CommandGrid {
  std::array<std::array<bool, 5>, 5> Used = {};
};

// The button ID of cell (row, column).
constexpr Integer CommandCellId(Integer row, Integer column) {
  return static_cast<Integer>(600 + 4 * (row - 1) + column);
}

// The cell a button asking for row request goes to: (request, 1) when free, else the first free
// cell of that row, else of the following rows (each scanned from column 4 down, row 4 only after
// row 3, rows 1 to 3 wrapping), else (request, 1) itself, whose button is then replaced. A request
// outside 1 .. 4 counts as row 1. False (no button) for a request of row 4 whose only free cell
// (4, 3) is taken: the fixed row is never overwritten.
bool FindFreeCell(const CommandGrid& grid, Integer request, Integer& row, Integer& column);
