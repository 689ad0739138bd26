// The sky: three skybox sets of six faces, the tiling star field, the sun sheet, the planets'
// glow sheet, the black-hole and jump-point sheet and the nebula cloud.
//
// Skybox faces are drawn as separate quads whose orientations differ from face to face, so a
// cloud may not run across an edge: each face holds its own nebula, which fades to the set's
// shared deep colour toward the edges, and all edges therefore meet seamlessly.
#include <cmath>

#include "textures.h"

namespace {

constexpr float kTwoPi = 6.2831853f;
float Radius(float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) * 2; }
float Angle(float u, float v) { return std::atan2(v - 0.5f, u - 0.5f); }

struct SkyStyle {
  Col deep, cloudA, cloudB;
};
const SkyStyle kSkies[3] = {
    {{0.012f, 0.014f, 0.035f}, {0.16f, 0.14f, 0.35f}, {0.05f, 0.2f, 0.35f}},   // Gemini: blue and violet
    {{0.01f, 0.025f, 0.03f}, {0.05f, 0.3f, 0.28f}, {0.2f, 0.35f, 0.2f}},       // Vela: teal
    {{0.03f, 0.012f, 0.015f}, {0.4f, 0.1f, 0.08f}, {0.35f, 0.22f, 0.06f}},     // Orion: red and amber
};

}  // namespace

Layer SkyFace(int set, int face) {
  const SkyStyle& s = kSkies[set - 1];
  Layer l = MakeLayer(512, 512);
  const uint32_t seed = 500 + set * 10 + face;
  // Top and bottom faces hold less cloud; the horizon faces carry the nebulae.
  const float amount = face >= 5 ? 0.45f : 1.0f;
  PaintRect(l, 0, 0, 512, 512, [&](float u, float v) {
    float edge = Smooth(0.0f, 0.3f, std::min(std::min(u, 1 - u), std::min(v, 1 - v)));
    float n = Fbm(u * 3 + face * 1.7f, v * 3, 6, 0, seed);
    float m = Fbm(u * 5 + 13, v * 5 + face, 5, 0, seed + 3);
    float cloud = Smooth(0.45f, 0.8f, n) * edge * amount;
    float dust = Smooth(0.55f, 0.75f, m) * cloud;
    Col c = s.deep + Lerp(s.cloudA, s.cloudB, m) * cloud;
    c = c * (1 - 0.6f * dust);  // dark lanes through the clouds
    return c;
  });
  // A few brighter stars of the face's own (the tiling field adds the rest).
  for (int k = 0; k < 40; ++k)
    AddBlob(l, Hash2(k, face, seed) * 512, Hash2(k, face + 9, seed) * 512, 1.5f + 2 * Hash2(k, 2, seed),
            Hsv(Hash2(k, 3, seed) < 0.5f ? 220 : 40, 0.2f, 0.8f), 1.5f);
  return l;
}

Layer StarField() {
  Layer l = MakeLayer(256, 256);
  for (int k = 0; k < 220; ++k) {
    float b = std::pow(Hash2(k, 1, 601), 3.0f);
    Col c = Hsv(Hash2(k, 2, 601) < 0.6f ? 220 : 45, 0.25f * Hash2(k, 3, 601), 0.3f + 0.7f * b);
    AddBlob(l, Hash2(k, 4, 601) * 256, Hash2(k, 5, 601) * 256, 1.0f + 1.5f * b, c, 1.2f, true);
  }
  return l;
}

Layer SunSheet() {
  Layer l = MakeLayer(256, 256);
  // (0, 0)-(.5, .5) glow; the right half of the top: four flare cells of 64.
  PaintRect(l, 0, 0, 128, 128, [](float u, float v) { return Grey(std::pow(Clamp01(1 - Radius(u, v)), 2.2f)); });
  PaintRect(l, 128, 0, 64, 64, [](float u, float v) {
    return Grey(std::pow(Clamp01(1 - Radius(u, v)), 1.2f) * 0.9f);
  });
  PaintRect(l, 192, 0, 64, 64, [](float u, float v) {
    float r = Radius(u, v);
    return Grey(0.5f * std::exp(-std::pow((r - 0.8f) / 0.08f, 2.0f)) + 0.15f * Clamp01(1 - r));
  });
  PaintRect(l, 128, 64, 64, 64, [](float u, float v) {
    // A hexagonal ghost of the iris.
    float a = Angle(u, v), r = Radius(u, v);
    float hex = std::cos(kTwoPi / 12) / std::cos(std::fmod(a + kTwoPi, kTwoPi / 6) - kTwoPi / 12);
    return Grey(Smooth(0.9f * hex, 0.8f * hex, r) * 0.5f);
  });
  PaintRect(l, 192, 64, 64, 64, [](float u, float v) {
    float r = Radius(u, v);
    return Grey(std::exp(-std::pow((r - 0.6f) / 0.15f, 2.0f)) * 0.6f);
  });
  // (0, .5)-(.5, 1) star: a point with four thin rays.
  PaintRect(l, 0, 128, 128, 128, [](float u, float v) {
    float r = Radius(u, v), dx = std::fabs(u - 0.5f), dy = std::fabs(v - 0.5f);
    float rays = (std::exp(-dx * 60) + std::exp(-dy * 60)) * Clamp01(1 - r) * 0.5f;
    return Grey(std::pow(Clamp01(1 - r * 1.8f), 2.0f) + rays);
  });
  // (.5, .5)-(1, 1) sun disc with a ragged corona.
  PaintRect(l, 128, 128, 128, 128, [](float u, float v) {
    float r = Radius(u, v), a = Angle(u, v);
    float corona = std::pow(Clamp01(1 - r), 1.5f) * (0.6f + 0.4f * std::pow(std::fabs(std::cos(a * 7)), 3.0f));
    return Grey(Smooth(0.42f, 0.38f, r) + corona * 0.8f);
  });
  return l;
}

Layer PlanetGlowSheet() {
  Layer l = MakeLayer(256, 256);
  // (0, 0)-(.5, .5) the ring: banded annulus, seen flat.
  PaintRect(l, 0, 0, 128, 128, [](float u, float v) {
    float r = Radius(u, v);
    if (r < 0.5f || r > 0.98f) return Col{};
    float bands = 0.55f + 0.45f * std::sin(r * 60) * std::sin(r * 23);
    float gap = std::fabs(r - 0.78f) < 0.025f ? 0.15f : 1.0f;
    return Grey(bands * gap * Smooth(0.5f, 0.56f, r) * Smooth(0.98f, 0.92f, r));
  });
  // (.5, 0)-(1, .5) the atmosphere: brightest at the planet's rim.
  PaintRect(l, 128, 0, 128, 128, [](float u, float v) {
    float r = Radius(u, v);
    return Grey(std::exp(-std::pow((r - 0.93f) / (r < 0.93f ? 0.12f : 0.04f), 2.0f)));
  });
  // (.5, .5)-(1, 1) the sun-side halo: a soft crescent.
  PaintRect(l, 128, 128, 128, 128, [](float u, float v) {
    float r = Radius(u, v);
    float side = Clamp01(0.5f + (0.5f - v) * 1.5f);
    return Grey(std::pow(Clamp01(1 - r), 1.5f) * side);
  });
  return l;
}

Layer BlackHoleSheet() {
  Layer l = MakeLayer(256, 256);
  // Jump-point swirl: 16 frames of 32 px in (0, 0)-(.5, .5).
  for (int k = 0; k < 16; ++k) {
    float t = k / 16.0f;
    PaintRect(l, (k % 4) * 32, (k / 4) * 32, 32, 32, [t](float u, float v) {
      float r = Radius(u, v), a = Angle(u, v);
      float arms = 0.5f + 0.5f * std::sin(a * 3 - r * 10 + t * kTwoPi);
      return Grey(Clamp01(1 - r) * (0.3f + 0.7f * arms) + std::pow(Clamp01(1 - r * 2.5f), 2.0f));
    });
  }
  // Jump-point rings: (0, .5)-(.25, .75) a thin ring, (.5, 0)-(.75, .25) a broken ring.
  PaintRect(l, 0, 128, 64, 64, [](float u, float v) {
    float r = Radius(u, v);
    return Grey(std::exp(-std::pow((r - 0.8f) / 0.07f, 2.0f)));
  });
  PaintRect(l, 128, 0, 64, 64, [](float u, float v) {
    float r = Radius(u, v), a = Angle(u, v);
    return Grey(std::exp(-std::pow((r - 0.75f) / 0.1f, 2.0f)) * (std::sin(a * 4) > -0.3f ? 1.0f : 0.2f));
  });
  // (.875, 0)-(1, .125) jump-point glow.
  PaintRect(l, 224, 0, 32, 32, [](float u, float v) { return Grey(std::pow(Clamp01(1 - Radius(u, v)), 2.0f)); });
  // Black hole: (.75, .25)-(1, .5) accretion disc, (.5, .25)-(.75, .5) glow,
  // (.75, .125)-(.875, .25) ring, (.875, .125)-(1, .25) core.
  PaintRect(l, 192, 64, 64, 64, [](float u, float v) {
    float r = Radius(u, v), a = Angle(u, v);
    float swirl = 0.6f + 0.4f * Fbm(a / kTwoPi * 8 + r * 3, r * 6, 3, 8, 701);
    return Grey(Smooth(0.2f, 0.35f, r) * Smooth(1.0f, 0.6f, r) * swirl);
  });
  PaintRect(l, 128, 64, 64, 64, [](float u, float v) { return Grey(std::pow(Clamp01(1 - Radius(u, v)), 1.6f)); });
  PaintRect(l, 192, 32, 32, 32, [](float u, float v) {
    float r = Radius(u, v);
    return Grey(std::exp(-std::pow((r - 0.85f) / 0.08f, 2.0f)));
  });
  PaintRect(l, 224, 32, 32, 32, [](float u, float v) { return Grey(Smooth(0.95f, 0.75f, Radius(u, v))); });
  return l;
}

Layer NebulaSheet() {
  Layer l = MakeLayer(256, 256);
  PaintRect(l, 0, 0, 128, 128, [](float u, float v) {
    float r = Radius(u, v);
    float n = Fbm(u * 4, v * 4, 5, 0, 801);
    return Grey(Clamp01(1 - r) * Smooth(0.3f, 0.75f, n + 0.3f * (1 - r)));
  });
  return l;
}
