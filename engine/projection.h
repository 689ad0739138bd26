// Between the world and the screen: a world point carried to the pixel it lands on, a quick
// visibility test of a bounding sphere against the fixed 45-degree frustum, and the pick ray in
// world space through a mouse position inside a viewport. The field of view (45 degrees), near
// (0.01) and far (512) distances of the pick ray are fixed whatever the view was drawn with.
#pragma once

#include "core/types.h"
#include "engine/graphics.h"

// (x, -y, z) of the point after world, view and projection and the division by w; viewZ receives
// its view-space z.
D3DVECTOR ProjectPoint(const D3DVECTOR& point, const D3DMATRIX& proj, const D3DMATRIX& view,
                       const D3DMATRIX& world, Single& viewZ);
// The pixel position (x, y) and projected depth z; no clipping (a point behind the eye has a
// negative viewZ).
D3DVECTOR WorldToScreen(const D3DVECTOR& point, const D3DVIEWPORT7& viewport, const D3DMATRIX& proj,
                        const D3DMATRIX& view, const D3DMATRIX& world, Single& viewZ);
// False when the sphere is surely out of the square 45-degree frustum or beyond far.
bool SphereInView(const D3DVECTOR& centre, Single radius, const D3DMATRIX& view, Long far);
// True with the ray's origin and unit direction; false (origin and dir untouched) when the mouse
// lies outside the view or the view is empty.
bool GetPickRay(Integer mouseX, Integer mouseY, Integer x1, Integer y1, Integer x2, Integer y2,
                const D3DMATRIX& view, D3DVECTOR& origin, D3DVECTOR& dir, Single aspectBlend);
