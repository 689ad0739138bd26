// Surface textures of the models: the station and its modules, the hardpoint plates, the three
// races' hulls and glows, rock and debris, the nine planets and the shield shimmer.
//
// Hull textures tile (the models map them by box projection in world units), so every pattern
// here wraps at the edges. Glow textures are drawn additively over the hull: black adds nothing,
// so they hold only the lights.
#include <cmath>

#include "textures.h"

namespace {

// Distances from (x, y) to the nearest and the second-nearest centre of a grid of n x n
// hexagonal cells (one more ring around it, so that seams reach the edges).
void HexCellDistances(float x, float y, int n, float& best, float& second) {
  best = second = 1e9f;
  for (int j = -1; j <= n + 1; ++j)
    for (int i = -1; i <= n + 1; ++i) {
      float cx = i + (j % 2 ? 0.5f : 0.0f), cy = j * 1.0f;
      float d = std::hypot(x - cx, y - cy);
      if (d < best) second = best, best = d;
      else if (d < second) second = d;
    }
}

// A grid of hull panels: rows of plates of varying length, seams between them, a few darker
// plates and rivets; `tint` colours the metal.
Layer Panels(int size, int rows, Col light, Col dark, uint32_t seed, float seam) {
  Layer l = MakeLayer(size, size);
  const int rowH = size / rows;
  for (int r = 0; r < rows; ++r) {
    // Plates along the row: break points from the row's seed, wrapping at the edge.
    int x = static_cast<int>(Hash2(r, 0, seed) * size);
    const int start = x;
    int plate = 0;
    do {
      int length = rowH * (1 + static_cast<int>(Hash2(r, plate, seed + 7) * 3));
      float shade = 0.8f + 0.25f * Hash2(r, plate, seed + 13);
      bool darker = Hash2(r, plate, seed + 29) < 0.18f;
      for (int y = 0; y < rowH; ++y)
        for (int dx = 0; dx < length && (dx < size - (x - start)); ++dx) {
          int px = x + dx, py = r * rowH + y;
          float grain = Fbm(px * 0.05f, py * 0.05f, 3, static_cast<int>(size * 0.05f), seed + 3);
          Col c = Lerp(dark, light, shade * (darker ? 0.65f : 1.0f)) * (0.9f + 0.2f * grain);
          // Seams at the plate edges, rivets near the corners.
          bool edge = y < seam || dx < seam;
          if (edge) c = c * 0.55f;
          if ((y == 3 || y == rowH - 4) && (dx == 3 || dx == length - 4)) c = c * 0.7f;
          l.At(px, py) = c;
        }
      x += length;
      ++plate;
    } while (x - start < size);
  }
  return l;
}

// Lights of a glow texture: rows of windows on some plates, and a few running lights.
Layer Windows(int size, int rows, Col colour, float density, uint32_t seed, bool strips) {
  Layer l = MakeLayer(size, size);
  const int rowH = size / rows;
  for (int r = 0; r < rows; ++r) {
    if (Hash2(r, 1, seed) > density) continue;
    int y = r * rowH + rowH / 2 - 1;
    for (int x = 0; x < size; x += 6) {
      if (Hash2(x, r, seed + 5) < 0.35f) continue;
      float v = 0.6f + 0.4f * Hash2(x, r, seed + 9);
      Col c = colour * v;
      int w = strips ? 6 : 3;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < w; ++dx) l.At(x + dx, y + dy) = c;
    }
  }
  for (int k = 0; k < 6; ++k)
    AddBlob(l, Hash2(k, 3, seed) * size, Hash2(k, 4, seed) * size, 5, Col{1.0f, 0.35f, 0.2f}, 1.5f, true);
  return l;
}

}  // namespace

Layer StationHull() { return Panels(256, 8, {0.78f, 0.8f, 0.84f}, {0.35f, 0.38f, 0.44f}, 11, 2); }

Layer StationGlow() {
  Layer l = Windows(256, 8, {1.0f, 0.9f, 0.7f}, 0.7f, 12, false);
  // Cool edge lights along some seams.
  for (int x = 0; x < 256; ++x)
    if (x % 64 < 40) l.At(x, 64) = l.At(x, 64) + Col{0.2f, 0.6f, 0.9f};
  return l;
}

Layer StationWreck() {
  Layer l = Panels(256, 8, {0.35f, 0.32f, 0.3f}, {0.08f, 0.07f, 0.07f}, 11, 2);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float burn = Fbm(x / 32.0f, y / 32.0f, 4, 8, 41);
      Col& c = l.At(x, y);
      c = c * (0.35f + 0.8f * Smooth(0.35f, 0.75f, burn));
      // Glowing cracks where the burn is deepest.
      if (burn < 0.3f) c = c + Col{0.35f, 0.1f, 0.02f} * Smooth(0.3f, 0.18f, burn);
    }
  return l;
}

Layer ModuleHull() { return Panels(256, 16, {0.82f, 0.84f, 0.88f}, {0.3f, 0.33f, 0.4f}, 21, 1); }

Layer ModuleGlow() {
  Layer l = Windows(256, 16, {0.3f, 0.9f, 1.0f}, 0.35f, 22, true);
  for (int k = 0; k < 10; ++k)
    AddBlob(l, Hash2(k, 1, 23) * 256, Hash2(k, 2, 23) * 256, 6, Col{1.0f, 0.75f, 0.3f}, 1.5f, true);
  return l;
}

Layer HardpointSheet() {
  // Four quarters of 128: the slot plate (keyed: black is cut away), then the three frames of the
  // empty-slot marker's light chase, drawn additively.
  Layer l = MakeLayer(256, 256);
  PaintRect(l, 0, 0, 128, 128, [](float u, float v) {
    float dx = std::fabs(u - 0.5f) * 2, dy = std::fabs(v - 0.5f) * 2, d = std::max(dx, dy);
    if (d > 0.96f) return Col{};
    Col c = Grey(0.45f + 0.1f * Fbm(u * 8, v * 8, 3, 8, 5));
    if (d > 0.86f) c = Grey(0.75f);                                 // raised rim
    if (std::fabs(d - 0.6f) < 0.025f) c = Col{0.9f, 0.75f, 0.25f};  // mounting ring
    if ((dx < 0.05f || dy < 0.05f) && d < 0.5f) c = Grey(0.3f);     // cross seams
    return c;
  });
  const int quarters[3][2] = {{0, 128}, {128, 0}, {128, 128}};
  for (int f = 0; f < 3; ++f)
    PaintRect(l, quarters[f][0], quarters[f][1], 128, 128, [f](float u, float v) {
      float dx = std::fabs(u - 0.5f) * 2, dy = std::fabs(v - 0.5f) * 2, d = std::max(dx, dy);
      // Corner brackets, and a light that runs round the frame from frame to frame.
      bool bracket = d > 0.8f && d < 0.9f && (dx > 0.55f && dy > 0.55f);
      float angle = std::atan2(v - 0.5f, u - 0.5f) / 6.2831853f + 0.5f;
      float chase = std::fabs(std::fmod(angle - f / 3.0f + 1.0f, 1.0f) - 0.5f) * 2;
      float ring = std::exp(-std::pow((d - 0.85f) / 0.04f, 2.0f)) * Smooth(0.6f, 1.0f, chase);
      Col c = Col{0.35f, 0.85f, 1.0f} * (ring * 0.9f + (bracket ? 0.8f : 0));
      return c;
    });
  return l;
}

Layer RaceHull(int race) {
  if (race == 1) {
    Layer l = Panels(256, 8, {0.72f, 0.75f, 0.8f}, {0.3f, 0.33f, 0.4f}, 31, 2);
    // Imperial stripes: a red band along some rows.
    for (int x = 0; x < 256; ++x)
      for (int y = 100; y < 106; ++y) l.At(x, y) = Col{0.55f, 0.12f, 0.1f};
    return l;
  }
  if (race == 2) {
    // Velari pearl: smooth lilac with flowing lighter streams.
    Layer l = MakeLayer(256, 256);
    PaintRect(l, 0, 0, 256, 256, [](float u, float v) {
      float flow = Fbm(u * 4 + 2 * std::sin(v * 6.2831853f), v * 4, 4, 4, 51);
      float lines = 0.5f + 0.5f * std::sin((v * 8 + flow * 3) * 6.2831853f);
      Col base = Lerp(Col{0.55f, 0.5f, 0.7f}, Col{0.85f, 0.82f, 0.95f}, flow);
      return base * (0.85f + 0.15f * lines);
    });
    return l;
  }
  // Arcalian bronze: hexagonal plates with dark seams and oxidised patches.
  Layer l = MakeLayer(256, 256);
  PaintRect(l, 0, 0, 256, 256, [](float u, float v) {
    // Hex cells on a tiling lattice of 8 x 8 cells (the pattern wraps at 256).
    float x = u * 8, y = v * 8 * 0.8660254f * 2 / 1.7320508f;
    float best, second;
    HexCellDistances(x, y, 8, best, second);
    float seam = Smooth(0.0f, 0.08f, second - best);
    float rust = Fbm(u * 6, v * 6, 4, 6, 61);
    Col base = Lerp(Col{0.45f, 0.3f, 0.18f}, Col{0.8f, 0.6f, 0.38f}, rust);
    base = Lerp(base, Col{0.35f, 0.45f, 0.38f}, Smooth(0.65f, 0.8f, rust) * 0.6f);
    return base * (0.35f + 0.65f * seam);
  });
  return l;
}

Layer RaceGlow(int race) {
  if (race == 1) return Windows(256, 8, {1.0f, 0.85f, 0.55f}, 0.6f, 71, false);
  Layer l = MakeLayer(256, 256);
  if (race == 2) {
    PaintRect(l, 0, 0, 256, 256, [](float u, float v) {
      float flow = Fbm(u * 4 + 2 * std::sin(v * 6.2831853f), v * 4, 4, 4, 51);
      float line = std::exp(-std::pow((std::fmod(v * 8 + flow * 3, 1.0f) - 0.5f) / 0.04f, 2.0f));
      return Col{0.4f, 0.8f, 1.0f} * (line * 0.8f * Smooth(0.45f, 0.6f, flow));
    });
    return l;
  }
  PaintRect(l, 0, 0, 256, 256, [](float u, float v) {
    float x = u * 8, y = v * 8;
    float best, second;
    HexCellDistances(x, y, 8, best, second);
    float seam = 1 - Smooth(0.0f, 0.1f, second - best);
    float pulse = Smooth(0.4f, 0.65f, Fbm(u * 3, v * 3, 3, 3, 81));
    return Col{1.0f, 0.5f, 0.12f} * (seam * pulse * 1.2f);
  });
  return l;
}

Layer RockTexture(uint32_t seed, Col light, Col dark) {
  Layer l = MakeLayer(256, 256);
  PaintRect(l, 0, 0, 256, 256, [&](float u, float v) {
    float n = Fbm(u * 8, v * 8, 5, 8, seed);
    float crater = Fbm(u * 16, v * 16, 2, 16, seed + 9);
    Col c = Lerp(dark, light, n);
    if (crater > 0.72f) c = c * 0.7f;
    return c;
  });
  return l;
}

Layer DebrisTexture() {
  // Half rock and ice for the comet chunks, half scorched metal for the wreckage: the models map
  // the whole texture, so both looks mix on every chunk and scrap.
  Layer l = RockTexture(91, {0.85f, 0.88f, 0.92f}, {0.3f, 0.32f, 0.36f});
  Layer metal = Panels(256, 8, {0.6f, 0.58f, 0.55f}, {0.15f, 0.14f, 0.13f}, 93, 2);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float m = Smooth(0.4f, 0.6f, Fbm(x / 64.0f, y / 64.0f, 3, 4, 95));
      l.At(x, y) = Lerp(l.At(x, y), metal.At(x, y), m);
    }
  return l;
}

Layer PlanetTexture(int type) {
  // Spherical maps: u round the equator (tiling), v from pole to pole.
  Layer l = MakeLayer(256, 256);
  const uint32_t seed = 100 + type * 17;
  PaintRect(l, 0, 0, 256, 256, [&](float u, float v) {
    float lat = std::fabs(v - 0.5f) * 2;  // 0 at the equator, 1 at the poles
    float n = Fbm(u * 8, v * 8, 6, 8, seed);
    float bands = 0.5f + 0.5f * std::sin((v * 14 + Fbm(u * 4, v * 4, 3, 4, seed + 3) * 2.5f) * 3.14159f);
    switch (type) {
      case 1: {  // ocean world with continents and polar caps
        Col c = n > 0.52f ? Lerp(Col{0.25f, 0.45f, 0.2f}, Col{0.6f, 0.55f, 0.35f}, Smooth(0.52f, 0.7f, n))
                          : Lerp(Col{0.05f, 0.15f, 0.4f}, Col{0.1f, 0.3f, 0.6f}, n * 1.8f);
        float cloud = Smooth(0.55f, 0.75f, Fbm(u * 6 + 11, v * 12, 5, 6, seed + 5));
        c = Lerp(c, Grey(0.95f), std::max(cloud * 0.8f, Smooth(0.8f, 0.9f, lat)));
        return c;
      }
      case 2: return Lerp(Col{0.6f, 0.7f, 0.85f}, Col{0.95f, 0.97f, 1.0f}, n);                   // ice
      case 3: return Grey(0.3f + 0.45f * n) * (Fbm(u * 24, v * 24, 2, 24, seed + 1) > 0.7f ? 0.75f : 1);  // barren moon
      case 4: return Lerp(Col{0.3f, 0.22f, 0.15f}, Col{0.62f, 0.52f, 0.38f}, n);                 // brown rock
      case 5: {  // desert and lava
        Col c = Lerp(Col{0.55f, 0.3f, 0.12f}, Col{0.95f, 0.7f, 0.4f}, n);
        if (n < 0.36f) c = Lerp(Col{1.0f, 0.4f, 0.05f}, c, n / 0.36f);
        return c;
      }
      case 6: return Lerp(Col{0.55f, 0.42f, 0.28f}, Col{0.9f, 0.8f, 0.6f}, bands * 0.7f + n * 0.3f);  // tan giant
      case 7: return Lerp(Col{0.75f, 0.6f, 0.3f}, Col{1.0f, 0.92f, 0.65f}, bands * 0.7f + n * 0.3f);  // yellow giant
      case 8: {  // toxic jungle
        Col c = Lerp(Col{0.1f, 0.3f, 0.15f}, Col{0.45f, 0.75f, 0.35f}, n);
        return Lerp(c, Col{0.7f, 0.85f, 0.5f}, Smooth(0.6f, 0.8f, Fbm(u * 6, v * 10, 4, 6, seed + 7)) * 0.6f);
      }
      default: return Lerp(Col{0.3f, 0.4f, 0.8f}, Col{0.7f, 0.8f, 1.0f}, bands * 0.6f + n * 0.4f);  // ice giant
    }
  });
  return l;
}

Layer ShieldTexture(int look) {
  // A hexagonal mesh with a shimmer: each look shifts the shimmer, so the four looks shown in
  // turn make the bubble crawl. The bubble's emissive colour tints it blue.
  Layer l = MakeLayer(256, 256);
  PaintRect(l, 0, 0, 256, 256, [look](float u, float v) {
    float x = u * 12, y = v * 12;
    float best, second;
    HexCellDistances(x, y, 12, best, second);
    float edge = 1 - Smooth(0.0f, 0.1f, second - best);
    float shimmer = Fbm(u * 4 + look * 0.31f, v * 4 + look * 0.17f, 4, 4, 201);
    return Grey(0.25f + 0.55f * edge * (0.5f + shimmer) + 0.2f * shimmer);
  });
  return l;
}
