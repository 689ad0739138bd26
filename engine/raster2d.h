// The pixels of the 2D shapes, as runs of pixels per row, so that a shape looks the same on a
// surface and on the frame. Shapes follow the Windows drawing rules the game was drawn with:
// a box from (x1, y1) to (x2, y2) covers x1 .. x2 - 1 and y1 .. y2 - 1; a thin line leaves out
// its end point; hatching is aligned to the surface's origin.
#pragma once

#include <vector>

#include "platform/gl_images.h"

// A line of the given width (1 or less: one pixel wide, without its end point).
void LineSpans(int x1, int y1, int x2, int y2, int width, std::vector<PixelSpan>& out);
// A box with corners rounded by ellipses of cornerWidth x cornerHeight (0 for square corners):
// its outline of lineWidth pixels inside the box, and its interior filled by the fill style
// (0 solid, 1 none, 2 horizontal, 3 vertical, 4 upward diagonal, 5 downward diagonal, 6 cross,
// 7 diagonal cross).
void BoxSpans(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight, int lineWidth, int fillStyle,
              std::vector<PixelSpan>& outline, std::vector<PixelSpan>& fill);
