// Signed-distance painter and the stroke font of the art generator.
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Turns a distance into coverage, a gradient position into a mixing factor and a channel into byte
// range; Mix does not limit its factor itself, so the gradients rely on this.
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Source-over blending. The colour comes in with straight alpha and is multiplied here, because
// the canvas holds premultiplied channels. Half-opaque white at full coverage on an empty pixel
// gives 0.5 in all four channels; a second coat gives 0.75. There is no bounds check: x and y must
// lie on the canvas, as ForBox ensures.
void Blend(Canvas& c, int x, int y, const Colour& col, float coverage) {
  const float a = col.a * coverage;
  if (a <= 0) return;
  const size_t i = static_cast<size_t>(y) * c.width + x;
  c.r[i] = col.r * a + c.r[i] * (1 - a);
  c.g[i] = col.g * a + c.g[i] * (1 - a);
  c.b[i] = col.b * a + c.b[i] * (1 - a);
  c.a[i] = a + c.a[i] * (1 - a);
}

// Calls f with the signed distance at the centre of each pixel in the shape's box, widened by grow
// and clipped to the canvas. Grow must reach as far as f still paints, or the result is cut off
// along the box. A box wholly off the canvas, or inverted beyond the widening, runs no iterations.
template <typename F>
void ForBox(const Canvas& c, const Shape& s, float grow, F f) {
  const int x0 = std::max(0, static_cast<int>(std::floor(s.x0 - grow)));
  const int y0 = std::max(0, static_cast<int>(std::floor(s.y0 - grow)));
  const int x1 = std::min(c.width - 1, static_cast<int>(std::ceil(s.x1 + grow)));
  const int y1 = std::min(c.height - 1, static_cast<int>(std::ceil(s.y1 + grow)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) f(x, y, s.distance(x + 0.5f, y + 0.5f));
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float len2 = dx * dx + dy * dy;
  // The projection onto the line, clamped below so that points past an end measure to that end. A
  // segment of zero length keeps t at 0 and becomes a point.
  float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = Clamp01(t);
  const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

}  // namespace

Colour Rgb255(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
Colour Mix(const Colour& x, const Colour& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Colour Scaled(const Colour& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A new canvas is fully transparent. Pixels lie row by row, so (x, y) is at y * width + x in each
// of the four planes.
Canvas MakeCanvas(int width, int height) {
  Canvas c;
  c.width = width;
  c.height = height;
  const size_t n = static_cast<size_t>(width) * height;
  c.r.assign(n, 0);
  c.g.assign(n, 0);
  c.b.assign(n, 0);
  c.a.assign(n, 0);
  return c;
}

Shape Circle(float cx, float cy, float radius) {
  return {[=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; }, cx - radius, cy - radius,
          cx + radius, cy + radius};
}
Shape Ring(float cx, float cy, float radius, float width) {
  const float h = width / 2;
  return {[=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - radius) - h; }, cx - radius - h,
          cy - radius - h, cx + radius + h, cy + radius + h};
}
Shape RoundRect(float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Half extents of the inner box that is left when the radius is taken off each side; the radius
  // must not exceed half the shorter side. For a 10 x 10 square with radius 2 they are 3. The
  // middle of the right edge then has qx = 2 and qy = -3, so the distance is 2 + 0 - 2 = 0,
  // exactly on the edge.
  const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  return {[=](float x, float y) {
            const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
          },
          x0, y0, x1, y1};
}
Shape Segment(float ax, float ay, float bx, float by, float width) {
  const float h = width / 2;
  return {[=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) - h; }, std::min(ax, bx) - h,
          std::min(ay, by) - h, std::max(ax, bx) + h, std::max(ay, by) + h};
}
Shape Polygon(const std::vector<float>& xy) {
  // The box starts inverted, so an empty list leaves it inverted and nothing is painted.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) {
    x0 = std::min(x0, xy[i]);
    x1 = std::max(x1, xy[i]);
    y0 = std::min(y0, xy[i + 1]);
    y1 = std::max(y1, xy[i + 1]);
  }
  // The points are captured by value because the shape can outlive the caller's vector.
  return {[xy](float x, float y) {
            const size_t n = xy.size() / 2;
            float best = 1e9f;
            bool inside = false;
            // j trails i by one point and starts at the last, so the closing edge is included
            // without repeating the first point.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
              const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
              best = std::min(best, SegmentDistance(x, y, xi, yi, xj, yj));
              // Even-odd test: each edge crossed by a ray to the right flips the state, so where
              // an outline overlaps itself twice there is a hole. The first condition also rules
              // out horizontal edges, which keeps yj - yi from being zero.
              if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
            }
            return inside ? -best : best;
          },
          x0, y0, x1, y1};
}
Shape ArcBand(float cx, float cy, float radius, float width, float fromDeg, float toDeg) {
  const float h = width / 2;
  const float a0 = fromDeg * 3.14159265f / 180, a1 = toDeg * 3.14159265f / 180;
  return {[=](float x, float y) {
            // atan2 gives -180 to 180 degrees, and the loop below raises it to at least the start.
            // For an arc from 270 to 360, a point straight up has -90 and becomes 270, inside the
            // range. The angle is never lowered, so fromDeg has to be -180 or more, and toDeg not
            // below fromDeg.
            float ang = std::atan2(y - cy, x - cx);
            while (ang < a0) ang += 2 * 3.14159265f;
            const float band = std::fabs(std::hypot(x - cx, y - cy) - radius) - h;
            if (ang <= a1) return band;
            // Outside the angular range: distance to the nearer end cap.
            const float ex0 = cx + radius * std::cos(a0), ey0 = cy + radius * std::sin(a0);
            const float ex1 = cx + radius * std::cos(a1), ey1 = cy + radius * std::sin(a1);
            // The nearer end point less half the width gives the band round ends that reach
            // slightly past the two angles.
            return std::min(std::hypot(x - ex0, y - ey0), std::hypot(x - ex1, y - ey1)) - h;
          },
          cx - radius - h, cy - radius - h, cx + radius + h, cy + radius + h};
}
// The maximum of two distances has the right edge, but outside near a corner it can be less than
// the true distance, which makes a Glow there reach further. Cutting never enlarges p, so its box
// still holds.
Shape Subtract(const Shape& p, const Shape& q) {
  return {[p, q](float x, float y) { return std::max(p.distance(x, y), -q.distance(x, y)); }, p.x0, p.y0, p.x1, p.y1};
}
Shape Intersect(const Shape& p, const Shape& q) {
  return {[p, q](float x, float y) { return std::max(p.distance(x, y), q.distance(x, y)); }, std::max(p.x0, q.x0),
          std::max(p.y0, q.y0), std::min(p.x1, q.x1), std::min(p.y1, q.y1)};
}
// The absolute value folds the inside onto the outside, so the band runs half its width to either
// side of the old edge, and the box grows by that half.
Shape Outline(const Shape& s, float width) {
  const float h = width / 2;
  return {[s, h](float x, float y) { return std::fabs(s.distance(x, y)) - h; }, s.x0 - h, s.y0 - h, s.x1 + h,
          s.y1 + h};
}

Paint Solid(const Colour& c) {
  return [c](float, float) { return c; };
}
// Positions are canvas pixels, not relative to the shape, and the end colours continue beyond y0
// and y1. The two must differ, since their difference is the divisor.
Paint VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom) {
  return [=](float, float y) { return Mix(top, bottom, Clamp01((y - y0) / (y1 - y0))); };
}
Paint RadialGradient(float cx, float cy, float radius, const Colour& centre, const Colour& edge) {
  return [=](float x, float y) { return Mix(centre, edge, Clamp01(std::hypot(x - cx, y - cy) / radius)); };
}

void Fill(Canvas& c, const Shape& s, const Paint& paint) {
  ForBox(c, s, 1, [&](int x, int y, float d) {
    // Coverage falls from 1 at half a pixel inside to 0.5 on the edge and 0 at half a pixel
    // outside, so widening the box by one pixel is enough.
    const float cov = Clamp01(0.5f - d);
    if (cov > 0) Blend(c, x, y, paint(x + 0.5f, y + 0.5f), cov);
  });
}
void Fill(Canvas& c, const Shape& s, const Colour& colour) { Fill(c, s, Solid(colour)); }

// The inside counts as distance 0 and takes the full colour, so a shape with its own paint has to
// be filled after its glow. At 2.5 x spread the strength is exp(-6.25), about 0.0019, just under
// the cutoff of 0.002, so the box edge never shows.
void Glow(Canvas& c, const Shape& s, const Colour& colour, float spread) {
  ForBox(c, s, spread * 2.5f, [&](int x, int y, float d) {
    if (d < 0) d = 0;
    const float k = std::exp(-(d * d) / (spread * spread));
    if (k > 0.002f) Blend(c, x, y, colour, k);
  });
}

void AddLight(Canvas& c, const Shape& s, const Paint& paint) {
  ForBox(c, s, 1, [&](int x, int y, float d) {
    const float cov = Clamp01(0.5f - d);
    if (cov <= 0) return;
    const Colour col = paint(x + 0.5f, y + 0.5f);
    const float k = cov * col.a;
    const size_t i = static_cast<size_t>(y) * c.width + x;
    c.r[i] = std::min(1.0f, c.r[i] + col.r * k);
    c.g[i] = std::min(1.0f, c.g[i] + col.g * k);
    c.b[i] = std::min(1.0f, c.b[i] + col.b * k);
    // Alpha rises with the light, because Flatten turns pixels with alpha below 0.1 black; fainter
    // light on an empty canvas is therefore lost.
    c.a[i] = std::min(1.0f, c.a[i] + k);
  });
}

// Stroke font: each glyph is polylines on a 4 x 6 grid (x right, y down), separated by -1.
namespace {
const std::map<char, std::vector<float>>& Glyphs() {
  static const std::map<char, std::vector<float>> g = {
      {'A', {0, 6, 0, 2, 2, 0, 4, 2, 4, 6, -1, 0, 3.5f, 4, 3.5f}},
      {'B', {0, 6, 0, 0, 3, 0, 4, 1, 4, 2, 3, 3, 0, 3, -1, 3, 3, 4, 4, 4, 5, 3, 6, 0, 6}},
      {'C', {4, 0, 1, 0, 0, 1, 0, 5, 1, 6, 4, 6}},
      {'D', {0, 0, 0, 6, 3, 6, 4, 5, 4, 1, 3, 0, 0, 0}},
      {'E', {4, 0, 0, 0, 0, 6, 4, 6, -1, 0, 3, 3, 3}},
      {'F', {4, 0, 0, 0, 0, 6, -1, 0, 3, 3, 3}},
      {'G', {4, 1, 3, 0, 1, 0, 0, 1, 0, 5, 1, 6, 3, 6, 4, 5, 4, 3, 2, 3}},
      {'H', {0, 0, 0, 6, -1, 4, 0, 4, 6, -1, 0, 3, 4, 3}},
      {'I', {1, 0, 3, 0, -1, 2, 0, 2, 6, -1, 1, 6, 3, 6}},
      {'J', {4, 0, 4, 5, 3, 6, 1, 6, 0, 5}},
      {'K', {0, 0, 0, 6, -1, 4, 0, 0.5f, 3.5f, -1, 1.5f, 2.6f, 4, 6}},
      {'L', {0, 0, 0, 6, 4, 6}},
      {'M', {0, 6, 0, 0, 2, 3, 4, 0, 4, 6}},
      {'N', {0, 6, 0, 0, 4, 6, 4, 0}},
      {'O', {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0}},
      {'P', {0, 6, 0, 0, 3, 0, 4, 1, 4, 2, 3, 3, 0, 3}},
      {'Q', {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0, -1, 2.5f, 4.5f, 4, 6}},
      {'R', {0, 6, 0, 0, 3, 0, 4, 1, 4, 2, 3, 3, 0, 3, -1, 2, 3, 4, 6}},
      {'S', {4, 0, 1, 0, 0, 1, 0, 2, 1, 3, 3, 3, 4, 4, 4, 5, 3, 6, 0, 6}},
      {'T', {0, 0, 4, 0, -1, 2, 0, 2, 6}},
      {'U', {0, 0, 0, 5, 1, 6, 3, 6, 4, 5, 4, 0}},
      {'V', {0, 0, 2, 6, 4, 0}},
      {'W', {0, 0, 1, 6, 2, 3, 3, 6, 4, 0}},
      {'X', {0, 0, 4, 6, -1, 4, 0, 0, 6}},
      {'Y', {0, 0, 2, 3, 4, 0, -1, 2, 3, 2, 6}},
      {'Z', {0, 0, 4, 0, 0, 6, 4, 6}},
      {'0', {1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 1, 6, 0, 5, 0, 1, 1, 0}},
      {'1', {1, 1, 2, 0, 2, 6, -1, 1, 6, 3, 6}},
      {'2', {0, 1, 1, 0, 3, 0, 4, 1, 4, 2, 0, 6, 4, 6}},
      {'3', {0, 0, 4, 0, 2, 2.5f, 3, 2.5f, 4, 3.5f, 4, 5, 3, 6, 0, 6}},
      {'4', {3, 6, 3, 0, 0, 4, 4, 4}},
      {'5', {4, 0, 0, 0, 0, 3, 3, 3, 4, 4, 4, 5, 3, 6, 0, 6}},
      {'6', {4, 0, 1, 0, 0, 1, 0, 5, 1, 6, 3, 6, 4, 5, 4, 4, 3, 3, 0, 3}},
      {'7', {0, 0, 4, 0, 1, 6}},
      {'8', {1, 0, 3, 0, 4, 1, 4, 2, 3, 3, 1, 3, 0, 4, 0, 5, 1, 6, 3, 6, 4, 5, 4, 4, 3, 3, -1, 1, 3, 0, 2, 0, 1, 1, 0}},
      {'9', {4, 3, 1, 3, 0, 2, 0, 1, 1, 0, 3, 0, 4, 1, 4, 5, 3, 6, 0, 6}},
      {'.', {2, 5.8f, 2, 6}},
      {'-', {1, 3, 3, 3}},
      {':', {2, 1.5f, 2, 1.7f, -1, 2, 4.5f, 2, 4.7f}},
  };
  return g;
}
}  // namespace

// Letters advance by 0.9 x height but are 0.62 wide, so the gap of 0.28 after the last one is
// taken off. Two letters at height 10 give 18 - 2.8 = 15.2. The stroke's own thickness is not
// counted.
float TextWidth(const std::string& text, float height) { return text.size() * height * 0.9f - height * 0.28f; }

void DrawText(Canvas& c, const std::string& text, float x, float y, float height, float stroke, const Paint& paint) {
  const float unit = height / 6;
  for (size_t k = 0; k < text.size(); ++k) {
    const auto it = Glyphs().find(text[k]);
    const float ox = x + k * height * 0.9f;
    // A space, a lower-case letter or another character without a glyph draws nothing but keeps
    // its place, since ox depends on the index alone.
    if (it == Glyphs().end()) continue;
    const std::vector<float>& p = it->second;
    const float xs = height * 0.62f / 4;
    // Polylines: x, y pairs; a single -1 starts a new polyline.
    bool havePoint = false;
    float px = 0, py = 0;
    for (size_t i = 0; i < p.size();) {
      // Grid coordinates are never negative, so the sign alone marks a separator. It takes one
      // entry where a point takes two; a glyph with an odd number of coordinates in a polyline
      // would shift all that follow.
      if (p[i] < 0) {
        havePoint = false;
        ++i;
        continue;
      }
      const float nx = ox + p[i] * xs, ny = y + p[i + 1] * unit;
      // Each stroke is filled on its own and the round ends close the corners. With a translucent
      // paint the overlaps at the joints are blended twice and come out denser.
      if (havePoint) Fill(c, Segment(px, py, nx, ny, stroke), paint);
      px = nx;
      py = ny;
      havePoint = true;
      i += 2;
    }
  }
}

// The channels are premultiplied, so they already are the colour over black and alpha only decides
// whether a pixel counts as covered. A covered pixel that rounds to black becomes 1, 1, 1 so that
// it is not taken for the transparent colour.
Image Flatten(const Canvas& c) {
  Image img = MakeImage(c.width, c.height);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    auto q = [](float v) { return static_cast<uint8_t>(std::lrint(Clamp01(v) * 255)); };
    Rgb p{q(c.r[i]), q(c.g[i]), q(c.b[i])};
    if (c.a[i] < 0.1f) p = Rgb{};  // faint fringes vanish with the key colour
    else if (p.r == 0 && p.g == 0 && p.b == 0) p = Rgb{1, 1, 1};
    img.pixels[i] = p;
  }
  return img;
}

// Replaces all four channels without blending, so transparent source pixels erase what was there.
// Parts that fall outside the target are dropped.
void Blit(Canvas& dst, const Canvas& src, int x, int y) {
  for (int j = 0; j < src.height; ++j)
    for (int i = 0; i < src.width; ++i) {
      const int dx = x + i, dy = y + j;
      if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
      const size_t s = static_cast<size_t>(j) * src.width + i, d = static_cast<size_t>(dy) * dst.width + dx;
      dst.r[d] = src.r[s];
      dst.g[d] = src.g[s];
      dst.b[d] = src.b[s];
      dst.a[d] = src.a[s];
    }
}

Canvas Resample(const Canvas& src, int width, int height) {
  Canvas out = MakeCanvas(width, height);
  const float sx = static_cast<float>(src.width) / width, sy = static_cast<float>(src.height) / height;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The source range is cut to whole pixels and holds at least one, so enlarging repeats
      // pixels. Going from 100 to 40 wide, sx is 2.5: column 0 averages source columns 0 and 1,
      // column 1 averages 2 to 4.
      const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int j = y0; j < y1 && j < src.height; ++j)
        for (int i = x0; i < x1 && i < src.width; ++i) {
          const size_t k = static_cast<size_t>(j) * src.width + i;
          // Averaging premultiplied values keeps transparent pixels from tinting the edges with a
          // colour of their own.
          r += src.r[k];
          g += src.g[k];
          b += src.b[k];
          a += src.a[k];
          ++n;
        }
      const size_t d = static_cast<size_t>(y) * width + x;
      // When no source pixel falls in the range, the output stays transparent instead of dividing
      // by zero.
      if (n) {
        out.r[d] = r / n;
        out.g[d] = g / n;
        out.b[d] = b / n;
        out.a[d] = a / n;
      }
    }
  return out;
}
