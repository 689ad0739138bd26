// One-colour squares drawn as a mask. A triangle list whose fragments all come out in one colour
// (unlit, unfogged, untextured, of one vertex colour of alpha 255) and replace the frame's pixel
// (no blend, no depth test, nothing culled) sets each pixel it covers to that colour, whatever the
// order of its triangles. The radar's ship marks are such a list: hundreds of squares of a few
// pixels, two triangles each, whose vertex stage, set-up and rasterising cost far more than their
// pixels.
//
// Two consecutive triangles that share a diagonal and form a rectangle on the frame, wholly inside
// the view volume, cover exactly the pixels whose centres lie inside the rectangle (the shared
// diagonal leaves no pixel out) wherever no pixel centre lies near one of its sides: the
// rasteriser's float transform and its snap to 1/256 of a pixel move a side by less than a
// hundredth of the margin kept here. Such rectangles are painted into a mask texture in the list's
// colour, and the mask goes to the screen batch as one quad on whole-pixel edges, texel for pixel,
// whose alpha test keeps only the painted texels: the same pixels take the same colour and alpha.
// The triangles that do not qualify are drawn as before, next to it (the order does not matter).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_display.h"
#include "platform/gl_internal.h"

namespace {

bool Masked = true;
constexpr int kMinSquares = 32;             // shorter lists go as they are
constexpr double kEdgeMargin = 1.0 / 64;    // pixels between a side and the nearest pixel centre
constexpr double kAligned = 1.0 / 1024;     // how far the corners of one side may lie apart
constexpr int kMaskSide = 256;              // the mask's texture; a larger box goes as before
constexpr int kMaskTextures = 4;            // used in turn, so that no upload waits for a draw
GLuint MaskTextures[kMaskTextures] = {};
int NextMask = 0;
long MaskedSquares = 0;
std::vector<uint32_t> Mask;   // the box's texels, row by row from its top
std::vector<uint8_t> Rest;    // the triangles drawn as before
struct PixelRect {
  int x0, y0, x1, y1;  // pixels x0 .. x1 - 1, y0 .. y1 - 1, frame rows from the top
};
std::vector<PixelRect> Rects;

struct WindowPoint {
  double x, y;  // frame pixels, rows from the top
  bool inside;  // inside the view volume, with a margin
};

WindowPoint ToWindow(const double m[4][4], const D3DVIEWPORT7& v, const uint8_t* vertex) {
  float p[3];
  std::memcpy(p, vertex, sizeof p);
  double c[4];
  for (int j = 0; j < 4; ++j) c[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
  const double x = c[0], y = c[1], z = c[2], w = c[3];
  const double margin = 1e-4 * (std::abs(x) + std::abs(y) + std::abs(z) + std::abs(w));
  WindowPoint out{0, 0, false};
  // Direct3D's depth runs 0 .. w.
  out.inside = w > 0 && std::abs(x) < w - margin && std::abs(y) < w - margin && z > margin && z < w - margin;
  if (!out.inside) return out;
  out.x = v.X + (x / w + 1) * 0.5 * v.Width;
  out.y = v.Y + (1 - y / w) * 0.5 * v.Height;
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

GLuint MaskTexture() {
  GLuint& texture = MaskTextures[NextMask];
  NextMask = (NextMask + 1) % kMaskTextures;
  if (!texture) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kMaskSide, kMaskSide, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  }
  return texture;
}

}  // namespace

const std::vector<uint8_t>* MaskOneColourSquares(const DeviceState& state, const uint8_t* base, int count) {
  if (!Masked || count / 6 < kMinSquares) return nullptr;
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
  int boxX0 = kFrameWidth, boxY0 = kFrameHeight, boxX1 = 0, boxY1 = 0;
  const int triangles = count / 3;
  for (int t = 0; t < triangles; t += 2) {
    const uint8_t* tri = base + static_cast<size_t>(t) * 3 * kWorldVertexBytes;
    PixelRect rect;
    if (t + 1 < triangles && PairRect(m, state.Viewport, tri, rect)) {
      if (rect.x1 > rect.x0 && rect.y1 > rect.y0) {
        Rects.push_back(rect);
        boxX0 = std::min(boxX0, rect.x0);
        boxY0 = std::min(boxY0, rect.y0);
        boxX1 = std::max(boxX1, rect.x1);
        boxY1 = std::max(boxY1, rect.y1);
      }
      continue;
    }
    const int kept = std::min(2, triangles - t) * 3 * kWorldVertexBytes;
    Rest.insert(Rest.end(), tri, tri + kept);
  }
  // The vertices past the last whole triangle drew nothing and still draw nothing.
  if (boxX1 - boxX0 > kMaskSide || boxY1 - boxY0 > kMaskSide) return nullptr;
  if (Rects.empty()) return &Rest;
  MaskedSquares += static_cast<long>(Rects.size());
  const int width = boxX1 - boxX0, height = boxY1 - boxY0;
  Mask.assign(static_cast<size_t>(width) * height, 0u);
  for (const PixelRect& r : Rects)
    for (int y = r.y0; y < r.y1; ++y)
      std::fill_n(&Mask[static_cast<size_t>(y - boxY0) * width + (r.x0 - boxX0)], r.x1 - r.x0, colour);
  FlushScreenBatch();
  glActiveTexture(GL_TEXTURE0);
  const GLuint texture = MaskTexture();
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Mask.data());
  // The upload bound the texture behind the shadows.
  InvalidateWorldState();
  InvalidateScreenBatchState();
  ScreenRun run;
  run.texture = texture;
  run.sampler = SamplerFor(1, 1);  // nearest
  run.textureAlpha = true;
  run.vertexAlpha = false;
  run.alphaRef = 0;  // painted texels only
  run.blend = false;
  run.dither = state.Dither;
  BeginScreenRun(run);
  const float scale = 1.0f / kMaskSide;  // a power of two: texel edges fall on pixel edges exactly
  AddScreenQuad(static_cast<float>(boxX0), static_cast<float>(boxY0), static_cast<float>(boxX1),
                static_cast<float>(boxY1), 0, 0, static_cast<float>(width) * scale, static_cast<float>(height) * scale,
                0xFFFFFFFFu);
  return &Rest;
}

void SetOneColourSquaresMasked(bool on) { Masked = on; }
long MaskedSquareCount() { return MaskedSquares; }

void DropSquareMasks() {
  if (DisplayContextExists())
    for (GLuint& texture : MaskTextures)
      if (texture) glDeleteTextures(1, &texture);
  for (GLuint& texture : MaskTextures) texture = 0;
  NextMask = 0;
}
