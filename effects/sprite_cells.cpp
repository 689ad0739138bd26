// Cells of the sprite sheets' 4 x 4 animation blocks. A block is 16 square cells numbered row by
// row from its top-left corner; an animation shows cell 0 at phase 0 and reaches cell 15 only at
// phase 1 exactly, so a looping animation spends its cycle on cells 0 .. 14.
#include "effects/effects.h"

void GetSpriteSheetCell(Single phase, Single& u0, Single& v0, Single& u1, Single& v1, Integer cell,
                        Single cellSize, Single originU, Single originV) {
  if (cell == -1) cell = TruncInt(double(phase) * 15);
  // A cell outside the block leaves the caller's rectangle as it was.
  if (cell < 0 || cell > 15) return;
  const Integer column = static_cast<Integer>(cell % 4);
  const Integer row = static_cast<Integer>(cell / 4);
  u0 = static_cast<Single>(double(originU) + column * double(cellSize));
  v0 = static_cast<Single>(double(originV) + row * double(cellSize));
  u1 = static_cast<Single>(double(u0) + cellSize);
  v1 = static_cast<Single>(double(v0) + cellSize);
}
