// The texture generator's painter (see paint.h).
#include "paint.h"

#include <algorithm>
#include <cmath>

// Paints float colour layers from shape functions, soft blobs and seeded noise, then turns them
// into 8-bit images. Hash2 feeds ValueNoise, which Fbm sums in octaves; there is no random state,
// so equal arguments give equal pictures. Colours may pass 1 while light is added up, since only
// ToImage clamps them.
Col Lerp(Col a, Col b, float t) { return a + (b + a * -1) * t; }

Col Hsv(float hue, float s, float v) {
  // A negative hue means grey: saturation is ignored.
  if (hue < 0) return {v, v, v};
  float h = std::fmod(hue, 360.0f) / 60.0f;
  int i = static_cast<int>(h);
  float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

Col Grey(float v) { return {v, v, v}; }

Layer MakeLayer(int w, int h, Col fill) {
  Layer l;
  l.w = w;
  l.h = h;
  l.px.assign(static_cast<size_t>(w) * h, fill);
  return l;
}

float Hash2(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^ static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
  return static_cast<float>(h >> 8) * (1.0f / 16777216.0f);
}

float Smooth(float e0, float e1, float x) {
  // The edges may be given in falling order: Smooth(0.42, 0.38, r) is 1 below 0.38 and 0 above
  // 0.42. Equal edges would divide by zero.
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float ValueNoise(float x, float y, int period, uint32_t seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // The second modulo brings negative cells into range: with period 8, -1 becomes 7.
  auto wrap = [&](int v) { return period > 0 ? ((v % period) + period) % period : v; };
  float a = Hash2(wrap(x0), wrap(y0), seed), b = Hash2(wrap(x0 + 1), wrap(y0), seed);
  float c = Hash2(wrap(x0), wrap(y0 + 1), seed), d = Hash2(wrap(x0 + 1), wrap(y0 + 1), seed);
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float Fbm(float x, float y, int octaves, int period, uint32_t seed) {
  float sum = 0, amplitude = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, period, seed + o * 131) * amplitude;
    total += amplitude;
    // The period doubles with the coordinates, so every octave repeats over the same original
    // span.
    x *= 2, y *= 2, period *= 2, amplitude *= 0.5f;
  }
  // Dividing by the summed weights keeps the range whatever the octave count, which must be at
  // least 1.
  return sum / total;
}

void PaintRect(Layer& l, int x0, int y0, int w, int h, const std::function<Col(float, float)>& f, bool add) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Col c = f((x + 0.5f) / w, (y + 0.5f) / h);
      Col& p = l.At(x0 + x, y0 + y);
      p = add ? p + c : c;
    }
}

void AddBlob(Layer& l, float cx, float cy, float r, Col c, float power, bool wrap) {
  int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
  int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // At folds coordinates round the layer, so without this test a clipped blob would reappear
      // at the opposite edge.
      if (!wrap && (x < 0 || y < 0 || x >= l.w || y >= l.h)) continue;
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
      if (d >= 1) continue;
      l.At(x, y) = l.At(x, y) + c * std::pow(1 - d, power);
    }
}

Image ToImage(const Layer& l, bool lift) {
  Image img = MakeImage(l.w, l.h);
  for (int y = 0; y < l.h; ++y)
    for (int x = 0; x < l.w; ++x) {
      const Col& c = l.px[static_cast<size_t>(y) * l.w + x];
      auto channel = [&](float v) {
        int i = static_cast<int>(std::lrint(Clamp01(v) * 255.0f));
        return static_cast<uint8_t>(i);
      };
      Rgb& p = PixelAt(img, x, y);
      p = {channel(c.r), channel(c.g), channel(c.b)};
      // Tested after rounding, so a faint colour such as 0.001 (0.255 of a step) is lifted too.
      if (lift && p.r == 0 && p.g == 0 && p.b == 0) p = {1, 1, 1};
    }
  return img;
}
