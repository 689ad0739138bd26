// Stand-ins for the display's frame set-up (viewport and projection records) that the camera and
// the projection helpers read, until the display module provides them.
#pragma once

#include "core/types.h"

struct D3DVIEWPORT7 {
  Long X = 0, Y = 0, Width = 0, Height = 0;
  Single MinZ = 0, MaxZ = 1;
};
extern D3DVIEWPORT7 Viewport;       // the viewport last set by SetViewport
extern D3DMATRIX ProjectionMatrix;  // the projection last built by SetProjection
void SetViewport(Integer x1, Integer y1, Integer x2, Integer y2);
