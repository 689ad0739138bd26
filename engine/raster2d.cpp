// Rasterising the 2D shapes into pixel runs (engine/raster2d.h).
#include "engine/raster2d.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Each row's covered pixels while a box is rasterised; kept between calls, as boxes are drawn
// every frame.
std::vector<int> RowLeft, RowRight;

bool HatchPixel(int style, int x, int y) {
  bool horizontal = (y & 7) == 0, vertical = (x & 7) == 0;
  bool upward = ((x + y) & 7) == 0, downward = ((x - y) & 7) == 0;
  switch (style) {
    case 0: return true;
    case 2: return horizontal;
    case 3: return vertical;
    case 4: return upward;
    case 5: return downward;
    case 6: return horizontal || vertical;
    case 7: return upward || downward;
    default: return false;
  }
}

void AddSpan(std::vector<PixelSpan>& out, int x0, int x1, int y) {
  if (x0 < x1) out.push_back(PixelSpan{x0, x1, y});
}

// The pixels x0 .. x1 - 1 of row y that the fill style covers.
void AddFill(std::vector<PixelSpan>& out, int x0, int x1, int y, int style) {
  if (style == 0) {
    AddSpan(out, x0, x1, y);
    return;
  }
  int start = -1;
  for (int x = x0; x <= x1; ++x) {
    bool set = x < x1 && HatchPixel(style, x, y);
    if (set && start < 0) start = x;
    if (!set && start >= 0) {
      AddSpan(out, start, x, y);
      start = -1;
    }
  }
}

}  // namespace

void LineSpans(int x1, int y1, int x2, int y2, int width, std::vector<PixelSpan>& out) {
  int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int steps = std::max(dx, dy);
  bool wide = width > 1;
  if (!wide && steps == 0) return;
  int before = (width - 1) / 2, after = width / 2;
  int x = x1, y = y1, error = dx - dy;
  int last = wide ? steps : steps - 1;  // a thin line leaves out its end point
  for (int i = 0; i <= last; ++i) {
    if (wide) {
      for (int row = y - before; row <= y + after; ++row) AddSpan(out, x - before, x + after + 1, row);
    } else if (!out.empty() && out.back().y == y && out.back().x1 == x) {
      out.back().x1 = x + 1;  // runs along a row become one span
    } else if (!out.empty() && out.back().y == y && out.back().x0 == x + 1) {
      out.back().x0 = x;
    } else {
      AddSpan(out, x, x + 1, y);
    }
    int doubled = 2 * error;
    if (doubled > -dy) {
      error -= dy;
      x += sx;
    }
    if (doubled < dx) {
      error += dx;
      y += sy;
    }
  }
}

void BoxSpans(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight, int lineWidth, int fillStyle,
              std::vector<PixelSpan>& outline, std::vector<PixelSpan>& fill) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  int height = y2 - y1;
  if (x2 <= x1 || height <= 0) return;
  double rx = std::min(std::abs(cornerWidth) / 2.0, (x2 - x1) / 2.0);
  double ry = std::min(std::abs(cornerHeight) / 2.0, height / 2.0);
  // The covered pixels of each row: those whose centres lie inside the rounded outline.
  std::vector<int>& left = RowLeft;
  std::vector<int>& right = RowRight;
  left.resize(height);
  right.resize(height);
  for (int row = 0; row < height; ++row) {
    double centre = y1 + row + 0.5, dy = 0;
    if (centre < y1 + ry) dy = y1 + ry - centre;
    else if (centre > y2 - ry) dy = centre - (y2 - ry);
    double inset = 0;
    if (ry > 0 && dy > 0) {
      double k = dy / ry;
      inset = rx - rx * std::sqrt(std::max(0.0, 1 - k * k));
    }
    left[row] = x1 + static_cast<int>(std::ceil(inset - 0.5));
    right[row] = static_cast<int>(std::floor(x2 - inset - 0.5)) + 1;
  }
  // The interior: pixels whose neighbours within the line width all lie inside the shape.
  int pen = std::max(lineWidth, 1);
  for (int row = 0; row < height; ++row) {
    int innerLeft = right[row], innerRight = right[row];
    if (row - pen >= 0 && row + pen < height) {
      innerLeft = left[row];
      innerRight = right[row];
      for (int near = row - pen; near <= row + pen; ++near) {
        innerLeft = std::max(innerLeft, left[near] + pen);
        innerRight = std::min(innerRight, right[near] - pen);
      }
      if (innerLeft >= innerRight) innerLeft = innerRight = right[row];
    }
    int y = y1 + row;
    if (innerLeft >= innerRight) {
      AddSpan(outline, left[row], right[row], y);
    } else {
      AddSpan(outline, left[row], innerLeft, y);
      AddSpan(outline, innerRight, right[row], y);
      if (fillStyle != 1) AddFill(fill, innerLeft, innerRight, y, fillStyle);
    }
  }
}
