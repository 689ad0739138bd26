// Placeholder until the display provides the viewport record and SetViewport: remove together
// with engine/pending_display.h.
#include "engine/pending_display.h"

D3DVIEWPORT7 Viewport;
D3DMATRIX ProjectionMatrix;

void SetViewport(Integer x1, Integer y1, Integer x2, Integer y2) {
  if (y1 > y2 || x1 > x2) return;
  Viewport.X = x1;
  Viewport.Y = y1;
  Viewport.Width = static_cast<Integer>(x2 - x1);
  Viewport.Height = static_cast<Integer>(y2 - y1);
  Viewport.MinZ = 0;
  Viewport.MaxZ = 1;
}
