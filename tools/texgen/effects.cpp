// The three effect sprite sheets. Every rectangle the effect graphics read holds its picture, at
// the place the effect drawing fixes (sheet coordinates are fractions of the 512-pixel sheet):
//
//   sheet 0 (additive glows; most pictures are white, the drawing tints them)
//     (0, 0)-(.25, .25)      explosion, 16 frames of 32 px        (.25, 0)-(.5, .25)  flash, 16 frames
//     (0, .25)-(.25, .5)     sparks, 16 frames                      (.25, .25)-(.5, .5) vortex, 16 frames
//     (.5, 0)-(1, .5)        burst, 16 frames of 64 px
//     (0, .375)-(.125, .5) flash  (.125, .375)-(.25, .5) ring  [inside the sparks block's lower half]
//     (0, .5)-(.25, .75)     round glow        (.25, .5)-(.375, .625) bolt, second look
//     (.375, .5)-(.5, .625)  four bolt frames  (.25, .625)-(.375, .75) bolt
//     (.375, .625)-(.5, .75) shock ring        (.5, .5)-(.625, .625) cloud glow
//     (.625, .5)-(.75, .625) spark             (.75, .5)-(.875, .625) pulsing glow
//     (.875, .5)-(1, .625)   launch flash      (.5, .625)-(.625, .75) swirl
//     (.625, .625)-(.75, .75) flicker glow     (.75, .625)-(.875, .75) spinning burst
//     (.875, .625)-(1, .75)  launch streak     (.75, .75)-(1, .875) streak, (.75, .875)-(1, 1) its core
//     (0, .765)-(.25, 1)     beam              (.25, .75)-(.5, 1) shearing beam
//     (.5, .75)-(.745, 1)    smoke ring and vortex swirl
//   sheet 1 (smoke darkens where it is bright; solids are cut out of black)
//     (0, 0)-(.5, .5) smoke cloud, 16 frames of 64 px; (.5, 0)-(.75, .25) and (.75, 0)-(1, .25)
//     scorch patches; (.5, .25)-(.75, .5) puff; (.75, .25)-(1, .5) swirl smoke;
//     (.25c, .5)-(.25c + .25, .751) four missile bodies (nose at the left, along u);
//     (.25c, .75)-(.25c + .25, 1) four debris chunks
//   sheet 2: four quarters, the frames of the drone weapon's flash
// Note the 0.0625 block at (0, .25) holds 16 spark frames of which the game reads the first 8,
// so its lower half is free for the flash and the ring.
#include <cmath>

#include "textures.h"

namespace {

constexpr float kTwoPi = 6.2831853f;

float Radius(float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) * 2; }
float Angle(float u, float v) { return std::atan2(v - 0.5f, u - 0.5f); }

// Paints a 4 x 4 animation block of cells of `cell` pixels at (x0, y0), frame k at row k / 4,
// column k % 4.
void Animation(Layer& l, int x0, int y0, int cell, const std::function<Col(float, float, float)>& frame) {
  for (int k = 0; k < 16; ++k) {
    const float t = k / 15.0f;
    PaintRect(l, x0 + (k % 4) * cell, y0 + (k / 4) * cell, cell, cell, [&](float u, float v) { return frame(u, v, t); });
  }
}

Col Glow(float u, float v, float power) { return Grey(std::pow(Clamp01(1 - Radius(u, v)), power)); }

Col Explosion(float u, float v, float t, uint32_t seed) {
  float r = Radius(u, v);
  float size = 0.35f + 0.6f * std::sqrt(t);
  float edge = size * (0.85f + 0.3f * Fbm(u * 6 + t * 3, v * 6, 3, 0, seed));
  if (r > edge) return {};
  float heat = (1 - t) * (1 - r / edge * 0.8f);
  Col hot = Lerp(Col{0.6f, 0.1f, 0.02f}, Col{1.0f, 0.75f, 0.3f}, Clamp01(heat * 1.4f));
  hot = Lerp(hot, Col{1, 1, 0.9f}, Clamp01(heat * 2 - 1));
  float fade = Smooth(0.0f, 0.15f, edge - r) * (1 - t * 0.85f);
  return hot * fade;
}

Col Bolt(float u, float v, float width, float core) {
  // A bolt along v: bright head at the top, tapering tail.
  float across = std::fabs(u - 0.5f) * 2 / width;
  float along = Clamp01(1 - v);
  float body = std::pow(Clamp01(1 - across), 1.5f) * Smooth(0.0f, 0.25f, along) * Smooth(1.0f, 0.8f, along);
  return Grey(body + core * std::pow(Clamp01(1 - across * 2.5f), 2.0f) * Smooth(0.4f, 0.85f, along));
}

Col Streak(float u, float v, float width) {
  // Along u: head at the left, fading to the right.
  float across = std::fabs(v - 0.5f) * 2 / width;
  return Grey(std::pow(Clamp01(1 - across), 1.8f) * std::pow(Clamp01(1 - u), 1.2f));
}

Col RingAt(float u, float v, float radius, float width) {
  float r = Radius(u, v);
  return Grey(std::exp(-std::pow((r - radius) / width, 2.0f)) * Smooth(1.0f, 0.95f, r));
}

}  // namespace

Layer EffectSheet0() {
  Layer l = MakeLayer(512, 512);
  Animation(l, 0, 0, 32, [](float u, float v, float t) { return Explosion(u, v, t, 301); });
  Animation(l, 128, 0, 32, [](float u, float v, float t) {
    float r = Radius(u, v);
    return Grey(std::pow(Clamp01(1 - r), 1.5f) * (1 - t * 0.7f) + 0.6f * std::exp(-std::pow((r - 0.3f - 0.6f * t) / 0.08f, 2.0f)));
  });
  Animation(l, 0, 128, 32, [](float u, float v, float t) {
    // Sparks fly out from the centre (the game shows the first eight frames).
    Col c;
    float spread = std::min(1.0f, t * 2);
    for (int s = 0; s < 9; ++s) {
      float a = Hash2(s, 0, 311) * kTwoPi, d = (0.15f + 0.7f * Hash2(s, 1, 311)) * spread * 0.9f;
      float sx = 0.5f + std::cos(a) * d * 0.5f, sy = 0.5f + std::sin(a) * d * 0.5f;
      float dist = std::hypot(u - sx, v - sy);
      c = c + Grey(std::pow(Clamp01(1 - dist / 0.07f), 2.0f) * (1 - spread * 0.6f));
    }
    return c + Glow(u, v, 3) * (1 - spread) * 0.6f;
  });
  Animation(l, 128, 128, 32, [](float u, float v, float t) {
    float r = Radius(u, v), a = Angle(u, v);
    float arms = 0.5f + 0.5f * std::sin(a * 3 + r * 9 - t * kTwoPi);
    return Grey(std::pow(Clamp01(1 - r), 1.2f) * (0.35f + 0.65f * arms));
  });
  Animation(l, 256, 0, 64, [](float u, float v, float t) {
    float r = Radius(u, v), a = Angle(u, v);
    float rays = std::pow(0.5f + 0.5f * std::cos(a * 8), 4.0f) * Clamp01(1 - r) * (1 - t);
    float ring = std::exp(-std::pow((r - 0.2f - 0.7f * t) / 0.1f, 2.0f)) * (1 - t * 0.7f);
    return Grey(rays + ring + std::pow(Clamp01(1 - r / (0.6f * (1 - t) + 0.05f)), 2.0f));
  });
  // The lower half of the sparks block is never read as sparks: the flash and the gravity ring.
  PaintRect(l, 0, 192, 64, 64, [](float u, float v) {
    float r = Radius(u, v), a = Angle(u, v);
    return Grey(std::pow(Clamp01(1 - r), 2.5f) + 0.5f * std::pow(0.5f + 0.5f * std::cos(a * 4), 8.0f) * Clamp01(1 - r));
  });
  PaintRect(l, 64, 192, 64, 64, [](float u, float v) { return RingAt(u, v, 0.75f, 0.12f); });
  // Single pictures of the lower half.
  PaintRect(l, 0, 256, 128, 128, [](float u, float v) { return Glow(u, v, 2.2f); });
  PaintRect(l, 128, 256, 64, 64, [](float u, float v) { return Bolt(u, v, 0.6f, 0.8f); });
  for (int f = 0; f < 4; ++f) {
    // Four frames of the animated bolt: squares of 32 px at (.375, .5625), (.375, .5), (.4375, .5), (.4375, .5625).
    const int at[4][2] = {{192, 288}, {192, 256}, {224, 256}, {224, 288}};
    PaintRect(l, at[f][0], at[f][1], 32, 32, [f](float u, float v) {
      float wobble = 0.08f * std::sin(v * 12 + f * 1.6f);
      return Bolt(u + wobble, v, 0.7f, 1.0f);
    });
  }
  PaintRect(l, 128, 320, 64, 64, [](float u, float v) { return Bolt(u, v, 0.45f, 1.0f); });
  PaintRect(l, 192, 320, 64, 64, [](float u, float v) { return RingAt(u, v, 0.8f, 0.1f); });
  PaintRect(l, 256, 256, 64, 64, [](float u, float v) {
    return Grey(std::pow(Clamp01(1 - Radius(u, v)), 1.5f) * (0.6f + 0.4f * Fbm(u * 5, v * 5, 3, 0, 321)));
  });
  PaintRect(l, 320, 256, 64, 64, [](float u, float v) { return Glow(u, v, 4); });
  PaintRect(l, 384, 256, 64, 64, [](float u, float v) { return Glow(u, v, 1.5f) + RingAt(u, v, 0.6f, 0.1f) * 0.4f; });
  PaintRect(l, 448, 256, 64, 64, [](float u, float v) {
    float r = Radius(u, v), a = Angle(u, v);
    return Grey(std::pow(Clamp01(1 - r), 2.0f) + 0.6f * std::pow(0.5f + 0.5f * std::cos(a * 6), 6.0f) * Clamp01(1 - r));
  });
  PaintRect(l, 256, 320, 64, 64, [](float u, float v) {
    float r = Radius(u, v), a = Angle(u, v);
    return Grey(std::pow(Clamp01(1 - r), 1.3f) * (0.5f + 0.5f * std::sin(a * 2 + r * 10)));
  });
  PaintRect(l, 320, 320, 64, 64, [](float u, float v) {
    return Grey(std::pow(Clamp01(1 - Radius(u, v)), 1.8f) * (0.7f + 0.3f * Fbm(u * 7, v * 7, 2, 0, 331)));
  });
  PaintRect(l, 384, 320, 64, 64, [](float u, float v) {
    float r = Radius(u, v), a = Angle(u, v);
    return Grey(std::pow(Clamp01(1 - r), 2.0f) * (0.4f + 0.6f * std::pow(std::fabs(std::cos(a * 2)), 3.0f)));
  });
  PaintRect(l, 448, 320, 64, 64, [](float u, float v) { return Bolt(v, u, 0.5f, 0.6f); });
  PaintRect(l, 384, 384, 128, 64, [](float u, float v) { return Streak(u, v, 0.9f); });
  PaintRect(l, 384, 448, 128, 64, [](float u, float v) { return Streak(u, v, 0.4f) * 1.2f; });
  // Beams: bright along their length (v), a core line in the middle.
  PaintRect(l, 0, 392, 128, 120, [](float u, float v) {
    float across = std::fabs(u - 0.5f) * 2;
    return Grey(std::pow(Clamp01(1 - across), 2.0f) + 0.8f * std::pow(Clamp01(1 - across * 3), 2.0f));
  });
  PaintRect(l, 128, 384, 128, 128, [](float u, float v) {
    float across = std::fabs(u - 0.5f) * 2;
    float ripple = 0.7f + 0.3f * std::sin(v * kTwoPi * 4 + across * 3);
    return Grey(std::pow(Clamp01(1 - across), 1.5f) * ripple);
  });
  PaintRect(l, 256, 384, 125, 128, [](float u, float v) {
    float r = Radius(u, v), a = Angle(u, v);
    float swirl = 0.5f + 0.5f * std::sin(a * 2 + r * 8);
    return Grey(RingAt(u, v, 0.55f, 0.25f).r * (0.5f + 0.5f * swirl));
  });
  return l;
}

Layer EffectSheet1() {
  Layer l = MakeLayer(512, 512);
  Animation(l, 0, 0, 64, [](float u, float v, float t) {
    float r = Radius(u, v) / (0.5f + 0.5f * std::sqrt(t));
    float n = Fbm(u * 5 + t, v * 5, 4, 0, 401);
    return Grey(Clamp01(1 - r) * (0.6f + 0.6f * n) * (1 - t * 0.8f));
  });
  for (int p = 0; p < 2; ++p)
    PaintRect(l, 256 + p * 128, 0, 128, 128, [p](float u, float v) {
      float n = Fbm(u * 4, v * 4, 5, 0, 411 + p);
      float r = Radius(u, v);
      return Grey(Smooth(0.5f, 0.72f, n + 0.2f * (1 - r)) * Clamp01((1 - r) * 2) * 0.85f);
    });
  PaintRect(l, 256, 128, 128, 128, [](float u, float v) {
    return Grey(Clamp01(1 - Radius(u, v)) * (0.5f + 0.5f * Fbm(u * 5, v * 5, 4, 0, 421)));
  });
  PaintRect(l, 384, 128, 128, 128, [](float u, float v) {
    float r = Radius(u, v), a = Angle(u, v);
    return Grey(Clamp01(1 - r) * (0.4f + 0.6f * (0.5f + 0.5f * std::sin(a * 3 + r * 8))) * 0.8f);
  });
  // Missile bodies (nose at the left): dark hulls with bands, cut out of black.
  for (int c = 0; c < 4; ++c)
    PaintRect(l, c * 128, 256, 128, 128, [c](float u, float v) {
      float across = std::fabs(v - 0.5f) * 2;
      float radius = (c == 1 ? 0.3f : 0.22f) * Smooth(0.0f, 0.2f + 0.05f * c, u);
      bool fin = u > 0.75f && across < 0.45f && across > radius;
      if (across > radius && !fin) return Col{};
      Col body = c == 3 ? Col{0.85f, 0.3f, 0.2f} : Grey(0.8f - 0.15f * c);
      if (std::fmod(u * 10, 1.0f) < 0.1f) body = body * 0.6f;
      return fin ? Grey(0.55f) : body * (1 - across * 0.5f);
    });
  // Debris chunks: irregular metal and rock, cut out of black.
  for (int c = 0; c < 4; ++c)
    PaintRect(l, c * 128, 384, 128, 128, [c](float u, float v) {
      float a = Angle(u, v), r = Radius(u, v);
      float edge = 0.55f + 0.3f * Fbm(std::cos(a) * 2 + 5, std::sin(a) * 2 + c * 3, 3, 0, 431 + c);
      if (r > edge) return Col{};
      float n = Fbm(u * 6, v * 6, 3, 0, 441 + c);
      return Grey(0.35f + 0.5f * n) * (c % 2 ? Col{1.0f, 0.92f, 0.85f} : Col{0.85f, 0.9f, 1.0f});
    });
  return l;
}

Layer EffectSheet2() {
  Layer l = MakeLayer(256, 256);
  const int quarters[4][2] = {{0, 0}, {128, 0}, {128, 128}, {0, 128}};
  for (int q = 0; q < 4; ++q)
    PaintRect(l, quarters[q][0], quarters[q][1], 128, 128, [q](float u, float v) {
      float r = Radius(u, v), a = Angle(u, v) + q * 0.4f;
      float spikes = std::pow(0.5f + 0.5f * std::cos(a * 5), 6.0f) * Clamp01(1 - r);
      float ring = std::exp(-std::pow((r - 0.25f - 0.15f * q) / 0.08f, 2.0f));
      return Col{0.6f, 0.85f, 1.0f} * (spikes + ring * 0.8f + std::pow(Clamp01(1 - r * 2), 2.0f));
    });
  return l;
}
