// DrawCursor: the mouse cursor from the cursor sheet (surface 11, a row of 38 x 38 cells whose
// centre is the hot spot) and the tooltip box beside it, drawn last in every frame.
#include "engine/graphics.h"
#include "engine/input.h"
#include "gui/gui.h"

void DrawCursor() {
  constexpr int kCell = 38, kHotSpot = 19;
  int left = MouseX - kHotSpot, top = MouseY - kHotSpot;
  // Cell 0 takes what lies under the cursor, so image 0 shows only that.
  BlitSurface(11, 0, 0, 0, ClampToInteger(left), ClampToInteger(top), kCell, kCell, false);
  BlitSurface(0, ClampToInteger(left), ClampToInteger(top), 11, ClampToInteger(kCell * CursorImage), 0, kCell, kCell,
              true);
  if (TooltipText.empty()) return;
  if (IsTrue(MouseMoved)) {
    // A tooltip goes as soon as the mouse moves and returns only after a new hover.
    for (Long i = 1; i <= GUIButtons.Upper(); ++i) GUIButtons[i].HoverMs = 0;
    TooltipText.clear();
    return;
  }
  int length = 7 * static_cast<int>(TooltipText.size());
  int ty = MouseY + 30 <= 768 ? MouseY : MouseY - 25;
  int boxLeft = MouseX + 6, boxRight = MouseX + length + 12, textX = MouseX + 9;
  if (MouseX + length + 9 > 984) {
    boxLeft = MouseX - length + 25;
    boxRight = MouseX + 31;
    textX = MouseX - length + 28;
  }
  DrawBox2D(0, ClampToInteger(boxLeft), ClampToInteger(ty + 12), ClampToInteger(boxRight), ClampToInteger(ty + 27),
            RGB(120, 120, 120), RGB(60, 60, 60), 1, 0);
  DrawText2D(0, ClampToInteger(textX), ClampToInteger(ty + 12), TooltipText, 0, 8, RGB(255, 255, 255), false);
}
