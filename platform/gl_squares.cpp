// One-colour squares drawn as points. A triangle list whose fragments all come out in one colour
// (unlit, unfogged, untextured, of one vertex colour of alpha 255) and replace the frame's pixel
// (no blend, no depth test, nothing culled) sets each pixel it covers to that colour, whatever the
// order of its triangles. The radar's ship marks are such a list: hundreds of squares of a few
// pixels, two triangles each, whose vertex stage, clipping test, set-up and rasterising cost far
// more than their pixels.
//
// Two consecutive triangles that share a diagonal and form a rectangle on the frame, wholly inside
// the view volume, cover exactly the pixels whose centres lie inside the rectangle (the shared
// diagonal leaves no pixel out) wherever no pixel centre lies near one of its sides: the
// rasteriser's float transform and its snap to 1/256 of a pixel move a side by less than a
// hundredth of the margin kept here. Such a rectangle of pixels is drawn instead as square points
// of its shorter side through the screen batch, overlapping where it is not square: an unsmoothed
// point of whole size n centred on a square of n x n whole pixels covers exactly those pixels (for
// odd n the centre lies on a pixel centre, for even n on a pixel corner, as the point rules round
// it). One vertex and one primitive per mark instead of six and two. The triangles that do not
// qualify are drawn as before, next to them (the order does not matter).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_display.h"
#include "platform/gl_internal.h"

namespace {

bool AsPoints = true;
constexpr int kMinSquares = 32;             // shorter lists go as they are
constexpr double kEdgeMargin = 1.0 / 64;    // pixels between a side and the nearest pixel centre
constexpr double kAligned = 1.0 / 1024;     // how far the corners of one side may lie apart
constexpr int kMaxPointSize = 64;           // larger squares go as triangles
long PointedSquares = 0;
std::vector<uint8_t> Rest;    // the triangles drawn as before
struct PixelRect {
  int x0, y0, x1, y1;  // pixels x0 .. x1 - 1, y0 .. y1 - 1, frame rows from the top
};
std::vector<PixelRect> Rects;
std::vector<ScreenVertex> Points;

struct WindowPoint {
  double x, y;  // frame pixels, rows from the top
  bool inside;  // inside the view volume, with a margin
};

WindowPoint ToWindow(const double m[4][4], const D3DVIEWPORT7& v, const uint8_t* vertex) {
  double c[4];
  const double margin = ToClipSpace(m, vertex, c);
  WindowPoint out{0, 0, InsideViewVolume(c, margin)};
  if (!out.inside) return out;
  out.x = v.X + (c[0] / c[3] + 1) * 0.5 * v.Width;
  out.y = v.Y + (1 - c[1] / c[3]) * 0.5 * v.Height;
  return out;
}

// Whether a pixel centre (k + 0.5) lies within the margin of the band lo .. hi.
bool NearCentre(double lo, double hi) {
  return std::floor(hi + kEdgeMargin - 0.5) >= std::ceil(lo - kEdgeMargin - 0.5);
}

bool SamePosition(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 12) == 0; }

// The pixel span between two sides of a rectangle, each a band of the two coordinates of its
// corners (a0, a1 and b0, b1): false when a pixel centre lies near either side or the sides cross.
bool Span(double a0, double a1, double b0, double b1, int& first, int& end) {
  const double aLo = std::min(a0, a1), aHi = std::max(a0, a1), bLo = std::min(b0, b1), bHi = std::max(b0, b1);
  if (aHi - aLo > kAligned || bHi - bLo > kAligned || NearCentre(aLo, aHi) || NearCentre(bLo, bHi)) return false;
  double lowHi = aHi, highLo = bLo;
  if (bHi < aLo) {
    lowHi = bHi;
    highLo = aLo;
  } else if (!(aHi < bLo)) {
    return false;
  }
  first = static_cast<int>(std::floor(lowHi - 0.5)) + 1;  // the first centre past the low side
  end = static_cast<int>(std::ceil(highLo - 0.5));        // past the last centre before the high side
  if (end < first) end = first;                           // no pixel
  return true;
}

// The pixels of triangles t and t + 1 (vertices at tri, three each) when they form a rectangle as
// above.
bool PairRect(const double m[4][4], const D3DVIEWPORT7& v, const uint8_t* tri, PixelRect& rect) {
  const uint8_t* first[3];
  const uint8_t* second[3];
  for (int i = 0; i < 3; ++i) {
    first[i] = tri + static_cast<size_t>(i) * kWorldVertexBytes;
    second[i] = tri + static_cast<size_t>(i + 3) * kWorldVertexBytes;
  }
  // The shared diagonal a-b, the first triangle's other corner c, the second's d.
  int sharedFirst[2], sharedSecond[2], shared = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (SamePosition(first[i], second[j])) {
        if (shared == 2) return false;
        sharedFirst[shared] = i;
        sharedSecond[shared] = j;
        ++shared;
      }
  if (shared != 2 || sharedFirst[0] == sharedFirst[1] || sharedSecond[0] == sharedSecond[1]) return false;
  const uint8_t* a = first[sharedFirst[0]];
  const uint8_t* b = first[sharedFirst[1]];
  if (SamePosition(a, b)) return false;
  const uint8_t* c = first[3 - sharedFirst[0] - sharedFirst[1]];
  const uint8_t* d = second[3 - sharedSecond[0] - sharedSecond[1]];
  const WindowPoint pa = ToWindow(m, v, a), pb = ToWindow(m, v, b), pc = ToWindow(m, v, c), pd = ToWindow(m, v, d);
  if (!pa.inside || !pb.inside || !pc.inside || !pd.inside) return false;
  // c lies on a's column and b's row, d on b's column and a's row; or the other way round.
  const WindowPoint& onA = std::abs(pc.x - pa.x) <= std::abs(pd.x - pa.x) ? pc : pd;
  const WindowPoint& onB = &onA == &pc ? pd : pc;
  if (!Span(pa.x, onA.x, pb.x, onB.x, rect.x0, rect.x1)) return false;
  if (!Span(pb.y, onA.y, pa.y, onB.y, rect.y0, rect.y1)) return false;
  return rect.x0 >= 0 && rect.y0 >= 0 && rect.x1 <= kFrameWidth && rect.y1 <= kFrameHeight;
}

}  // namespace

const std::vector<uint8_t>* OneColourSquaresAsPoints(const DeviceState& state, const uint8_t* base, int count) {
  if (!AsPoints || count / 6 < kMinSquares) return nullptr;
  uint32_t colour;  // B, G, R, A
  std::memcpy(&colour, base + 16, sizeof colour);
  if (colour >> 24 != 0xFFu) return nullptr;
  for (int i = 1; i < count; ++i)
    if (std::memcmp(base + static_cast<size_t>(i) * kWorldVertexBytes + 16, &colour, sizeof colour) != 0)
      return nullptr;
  double m[4][4];
  WorldViewProjection(state, m);
  Rects.clear();
  Rest.clear();
  const int triangles = count / 3;
  for (int t = 0; t < triangles; t += 2) {
    const uint8_t* tri = base + static_cast<size_t>(t) * 3 * kWorldVertexBytes;
    PixelRect rect;
    if (t + 1 < triangles && PairRect(m, state.Viewport, tri, rect) &&
        std::min(rect.x1 - rect.x0, rect.y1 - rect.y0) <= kMaxPointSize) {
      if (rect.x1 > rect.x0 && rect.y1 > rect.y0) Rects.push_back(rect);
      continue;
    }
    const int kept = std::min(2, triangles - t) * 3 * kWorldVertexBytes;
    Rest.insert(Rest.end(), tri, tri + kept);
  }
  // The vertices past the last whole triangle drew nothing and still draw nothing.
  if (Rects.empty()) return &Rest;
  PointedSquares += static_cast<long>(Rects.size());
  FlushScreenBatch();
  ScreenRun run;  // untextured, unblended, no depth test, nothing culled
  run.dither = state.Dither;
  BeginScreenRun(run);
  // One draw per point size.
  std::sort(Rects.begin(), Rects.end(), [](const PixelRect& a, const PixelRect& b) {
    return std::min(a.x1 - a.x0, a.y1 - a.y0) < std::min(b.x1 - b.x0, b.y1 - b.y0);
  });
  Points.clear();
  int size = 0;
  auto drawPoints = [&size]() {
    if (Points.empty()) return;
    glPointSize(static_cast<float>(size));
    AddScreenPrimitives(Points.data(), static_cast<int>(Points.size()), 1);
    glPointSize(1);
    Points.clear();
  };
  for (const PixelRect& r : Rects) {
    const int w = r.x1 - r.x0, h = r.y1 - r.y0, n = std::min(w, h), length = std::max(w, h);
    if (n != size) {
      drawPoints();
      size = n;
    }
    for (int k = 0; k < length; k += n) {
      const int along = std::min(k, length - n);  // the last square ends at the rectangle's end
      ScreenVertex p{};
      p.x = static_cast<float>(r.x0 + (w > h ? along : 0)) + 0.5f * static_cast<float>(n);
      p.y = static_cast<float>(r.y0 + (w > h ? 0 : along)) + 0.5f * static_cast<float>(n);
      p.colour = colour;
      Points.push_back(p);
    }
  }
  drawPoints();
  return &Rest;
}

void SetOneColourSquaresAsPoints(bool on) { AsPoints = on; }
long SquaresDrawnAsPoints() { return PointedSquares; }
