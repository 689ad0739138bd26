// The larger pictures: logo, title picture, mission pictures, unlock emblems, program icon and
// farewell picture. Space scenes share a seeded star field and a value-noise nebula so the same
// commit always draws the same sky.
#include <cmath>
#include <string>
#include <vector>

#include "dsp.h"
#include "icons.h"
#include "sheets.h"

namespace {

using namespace palette;

// Seeded lattice noise in 0..1, smooth between lattice points.
float Lattice(int x, int y, uint32_t seed) {
  // The casts to unsigned make negative coordinates well defined and let the products wrap without
  // undefined behaviour. The same x, y and seed therefore give the same value on each run.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Keeps the low 16 bits, so the result takes one of 65536 steps, with 0 and 1 both possible.
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}
// Blends the four surrounding lattice values, first along x and then along y. Using floor instead
// of a plain cast keeps the fractions in 0 to 1 for negative coordinates as well. The fractions
// are eased, 0.25 becoming about 0.156, so the slope is zero at lattice lines and no creases show
// there.
float Noise(float x, float y, uint32_t seed) {
  const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  const float fx = x - xi, fy = y - yi;
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(xi, yi, seed), b = Lattice(xi + 1, yi, seed);
  const float c = Lattice(xi, yi + 1, seed), d = Lattice(xi + 1, yi + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
// Adds five layers of noise, each about twice as fine and half as strong as the one before. The
// weights sum to 0.96875, so the result stays below 1. The factor 2.03 keeps the layers' lattices
// from lining up as they would with 2. Layers use seed to seed + 4.
float Fbm(float x, float y, uint32_t seed) {
  float sum = 0, amp = 0.5f;
  for (int o = 0; o < 5; ++o) {
    sum += Noise(x, y, seed + o) * amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum;
}

// Covers its whole region, so scenes call it before stars, nebula and bodies.
void Sky(Canvas& c, float x0, float y0, float x1, float y1, const Colour& top, const Colour& bottom) {
  Fill(c, RoundRect(x0, y0, x1, y1, 0), VerticalGradient(y0, top, y1, bottom));
}

// Each star takes five numbers from the generator in a fixed order. Adding, removing or moving a
// draw changes the stars that follow, and so the picture, even with the same seed.
void Stars(Canvas& c, float x0, float y0, float x1, float y1, int count, uint64_t seed) {
  NoiseSource n = MakeNoise(seed);
  for (int i = 0; i < count; ++i) {
    const float x = x0 + static_cast<float>(NextUnit(n)) * (x1 - x0);
    const float y = y0 + static_cast<float>(NextUnit(n)) * (y1 - y0);
    // Multiplying two draws favours small values, so most stars are dim and few are bright. The
    // order in which the two calls run does not matter to the product.
    const float b = 0.35f + 0.65f * static_cast<float>(NextUnit(n) * NextUnit(n));
    const float tint = static_cast<float>(NextUnit(n));
    const Colour col = Mix(Rgb255(170, 200, 255), Rgb255(255, 230, 190), tint);
    // The radius grows with the square of brightness, from about 0.63 at b = 0.35 to 1.6 at b = 1.
    const float r = 0.5f + 1.1f * b * b;
    AddLight(c, Circle(x, y, r), Solid(Scaled(col, b)));
  }
}

// Adds coloured light straight into the canvas planes, so it brightens what is there instead of
// replacing it. The region is clipped to the canvas, and scale is the size in pixels of one cell
// of the coarsest noise layer.
void Nebula(Canvas& c, float x0, float y0, float x1, float y1, const Colour& a, const Colour& b, float scale, uint32_t seed,
            float strength) {
  for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
    for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
      if (x < 0 || y < 0 || x >= c.width || y >= c.height) continue;
      const float v = Fbm(x / scale, y / scale, seed);
      // The second noise picks the colour mix independently of the density. Its offset of 11 keeps
      // clear of the five seeds that Fbm uses for the first.
      const float w = Fbm(x / scale + 7.3f, y / scale - 3.1f, seed + 11);
      // Fade out over the last quarter of the region so it never ends in a hard edge.
      const float edge = std::min(1.0f, (y1 - y) / ((y1 - y0) * 0.25f));
      // Density of 0.45 or less leaves the sky clear. For v = 0.6, strength 0.5 and edge 1 the
      // added light is 0.15 * 2.2 * 0.5 = 0.165.
      const float k = std::max(0.0f, v - 0.45f) * 2.2f * strength * edge;
      const Colour col = Mix(a, b, w);
      const size_t i = static_cast<size_t>(y) * c.width + x;
      c.r[i] = std::min(1.0f, c.r[i] + col.r * k);
      c.g[i] = std::min(1.0f, c.g[i] + col.g * k);
      c.b[i] = std::min(1.0f, c.b[i] + col.b * k);
      // Coverage is raised to the strength of the light where that is higher, and is not lowered.
      c.a[i] = std::max(c.a[i], std::min(1.0f, k));
    }
}

// Shades a disc as a sphere. The light vector points from the planet towards the light; with y
// downwards a negative lightY lights it from above. The centre may lie outside the canvas, which
// the title uses to show just a horizon.
void Planet(Canvas& c, float cx, float cy, float r, const Colour& lit, const Colour& dark, const Colour& air, float lightX,
            float lightY) {
  Glow(c, Circle(cx, cy, r), Scaled(air, 0.9f), r * 0.08f);
  Fill(c, Circle(cx, cy, r), [=](float x, float y) {
    const float nx = (x - cx) / r, ny = (y - cy) / r;
    // Height of the sphere towards the viewer. The max guards the square root for points at or
    // just beyond the edge.
    const float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
    const float l = std::max(0.0f, nx * lightX + ny * lightY + nz * 0.35f);
    const float bands = 0.85f + 0.15f * std::sin(ny * 18 + std::sin(nx * 5));
    Colour col = Mix(dark, lit, std::min(1.0f, l * bands));
    // Zero at the centre and one at the edge. The cube keeps the air to a narrow band: at nz = 0.5
    // it is only 0.125. The floor of 0.2 in the next step leaves a faint rim on the dark side.
    const float rim = std::pow(1 - nz, 3.0f);
    return Mix(col, air, rim * 0.7f * std::max(0.2f, l));
  });
}

void Sun(Canvas& c, float cx, float cy, float r, const Colour& col) {
  Glow(c, Circle(cx, cy, r), Scaled(col, 0.8f), r * 1.6f);
  Fill(c, Circle(cx, cy, r), RadialGradient(cx, cy, r, Rgb255(255, 255, 245), col));
  // A horizontal flare four radii to either side. It is added as light after the disc, so it
  // brightens the disc instead of painting over it.
  AddLight(c, Segment(cx - r * 4, cy, cx + r * 4, cy, r * 0.12f), Solid(Scaled(col, 0.5f)));
}

// A ring station in silhouette with lit windows.
void Station(Canvas& c, float cx, float cy, float r) {
  Fill(c, Ring(cx, cy, r, r * 0.22f), VerticalGradient(cy - r, Rgb255(150, 170, 190), cy + r, Rgb255(40, 50, 64)));
  // Four spokes at right angles, turned by 0.4 radians so that they lie off the axes. The hub
  // drawn afterwards hides where they meet.
  for (int k = 0; k < 4; ++k) {
    const float a = k * 3.14159265f / 2 + 0.4f;
    Fill(c, Segment(cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, r * 0.07f), Rgb255(90, 105, 120));
  }
  Fill(c, Circle(cx, cy, r * 0.28f), RadialGradient(cx - r * 0.08f, cy - r * 0.08f, r * 0.3f, Rgb255(180, 200, 220), Rgb255(50, 60, 75)));
  Glow(c, Circle(cx, cy, r * 0.1f), Rgb255(70, 200, 255, 0.9f), r * 0.12f);
  for (int k = 0; k < 16; ++k) {
    const float a = k * 3.14159265f / 8;
    AddLight(c, Circle(cx + std::cos(a) * r, cy + std::sin(a) * r, r * 0.025f), Solid(kAmber));
  }
}

void Logo(Canvas& c, float x, float y, float height) {
  const std::string word = "KALVYN";
  const float stroke = height * 0.16f;
  const float w = TextWidth(word, height);
  // Amber orbit swoosh behind the letters.
  Fill(c, ArcBand(x + w * 0.5f, y + height * 0.5f, w * 0.56f, height * 0.05f, 160, 200), Scaled(kAmber, 0.9f));
  Fill(c, ArcBand(x + w * 0.5f, y + height * 0.5f, w * 0.56f, height * 0.05f, 340, 380), Scaled(kAmber, 0.9f));
  // Shadowed, cyan-to-white letters.
  DrawText(c, word, x + stroke * 0.25f, y + stroke * 0.3f, height, stroke * 1.25f, Solid(Rgb255(10, 30, 60)));
  DrawText(c, word, x, y, height, stroke, VerticalGradient(y, Rgb255(240, 252, 255), y + height, Rgb255(60, 180, 240)));
  Fill(c, Segment(x, y + height * 1.25f, x + w, y + height * 1.25f, stroke * 0.3f), kAmber);
}

}  // namespace

Canvas DrawLogoSheet() {
  // The logo at twice its main-menu size (915 x 170 on screen), cut into the two overlapping
  // halves the game draws: screen x 0-500 into the upper half, 415-915 into the lower half.
  Canvas full = MakeCanvas(1830, 340);
  Logo(full, (1830 - TextWidth("KALVYN", 210)) / 2, 45, 210);
  Canvas sheet = MakeCanvas(512, 512);
  Canvas left = MakeCanvas(1000, 340), right = MakeCanvas(1000, 340);
  Blit(left, full, 0, 0);
  // The shift of -830 brings column 830, screen x 415 at double size, to the left edge. Columns
  // 830 to 999 thus appear in both halves.
  Blit(right, full, -830, 0);
  // Each half is squeezed from 1000 x 340 to 512 x 256, which alters its proportions. The game's
  // drawing size has to stretch it back.
  Blit(sheet, Resample(left, 512, 256), 0, 0);
  Blit(sheet, Resample(right, 512, 256), 0, 256);
  return sheet;
}

Canvas DrawTitlePicture() {
  // A near-black sky rather than the key colour, so the nebula fades without hard edges; on the
  // black title screen the square is invisible.
  Canvas big = MakeCanvas(1024, 1024);
  Sky(big, 0, 0, 1024, 1024, Rgb255(2, 3, 8), Rgb255(2, 3, 8));
  Stars(big, 0, 0, 1024, 1024, 500, 11);
  Nebula(big, 0, 0, 1024, 700, Rgb255(40, 90, 200), Rgb255(140, 60, 200), 260, 5, 0.55f);
  Sun(big, 800, 190, 40, Rgb255(255, 180, 70));
  // With its centre at y = 1500 and radius 760 the planet's top is at y = 740, so only a curved
  // horizon shows at the bottom, below the station.
  Planet(big, 512, 1500, 760, Rgb255(70, 140, 210), Rgb255(6, 14, 30), Rgb255(120, 220, 255), 0.3f, -0.9f);
  Station(big, 512, 520, 150);
  Logo(big, 512 - TextWidth("KALVYN", 120) / 2, 70, 120);
  return Resample(big, 512, 512);
}

Canvas DrawMissionSheet() {
  // Four portrait pictures in the cells u 0.1-0.5 / 0.5-0.9 and v 0-0.5 / 0.5-1. Their skies are
  // deep blue, not black, so the picture stays whole under the colour key.
  Canvas c = MakeCanvas(512, 512);
  struct Place {
    float x0, y0;
    const char* name;
  };
  // The order must match the cases of the switch below, since m selects both the place and the
  // scene. The values come from the cell fractions: 0.1 * 512 is about 51 and 0.5 * 512 is 256.
  const Place places[4] = {{51, 0, "GEMINI"}, {256, 0, "VELA"}, {51, 256, "ORION"}, {256, 256, "OMEGA"}};
  for (int m = 0; m < 4; ++m) {
    Canvas p = MakeCanvas(410, 512);  // drawn at twice the size, shrunk to 205 x 256
    Sky(p, 0, 0, 410, 512, Rgb255(6, 10, 26), Rgb255(14, 20, 44));
    Stars(p, 0, 0, 410, 512, 160, 100 + m);
    switch (m) {
      case 0:
        Nebula(p, 0, 0, 410, 512, Rgb255(40, 80, 200), Rgb255(80, 160, 255), 150, 21, 0.5f);
        Sun(p, 120, 120, 26, Rgb255(170, 210, 255));
        Sun(p, 190, 95, 18, Rgb255(200, 225, 255));
        Planet(p, 250, 380, 120, Rgb255(80, 150, 230), Rgb255(8, 16, 40), Rgb255(140, 220, 255), -0.6f, -0.7f);
        DrawIcon(p, "terran", 300, 150, 90);
        break;
      case 1:
        Nebula(p, 0, 0, 410, 512, Rgb255(40, 200, 180), Rgb255(150, 80, 230), 120, 33, 0.9f);
        Planet(p, 130, 340, 95, Rgb255(120, 220, 200), Rgb255(8, 24, 30), Rgb255(160, 255, 230), 0.8f, -0.4f);
        Sun(p, 320, 110, 14, Rgb255(200, 255, 240));
        DrawIcon(p, "velari", 290, 300, 90);
        break;
      case 2:
        Sun(p, 280, 140, 70, Rgb255(255, 90, 50));
        // Scatters 90 rocks along a flattened ring. The angle step of 0.37 goes round more than
        // five times, while the distance wavers between 120 and 180, so the rocks form a band and
        // not a single line.
        for (int k = 0; k < 90; ++k) {
          const float a = k * 0.37f, rr = 150 + 30 * std::sin(k * 1.7f);
          const float x = 200 + std::cos(a) * rr * 1.3f, y = 380 + std::sin(a) * rr * 0.25f;
          Fill(p, Circle(x, y, 3 + (k % 4)), Mix(Rgb255(120, 90, 80), Rgb255(200, 150, 110), (k % 5) / 5.0f));
        }
        DrawIcon(p, "arcalian", 40, 200, 90);
        break;
      default:
        Nebula(p, 0, 0, 410, 512, Rgb255(120, 60, 20), Rgb255(60, 20, 80), 140, 44, 0.6f);
        Fill(p, Ring(205, 240, 120, 34), [](float x, float y) {
          const float t = (std::atan2(y - 240, x - 205) + 3.14159f) / 6.28318f;
          return Mix(Rgb255(255, 200, 90), Rgb255(255, 120, 40), 0.5f + 0.5f * std::sin(t * 40));
        });
        Glow(p, Ring(205, 240, 120, 30), Rgb255(255, 170, 60, 0.7f), 14);
        // Covers the inner part of the glow, so it must follow it; the thin bright ring then edges
        // the dark disc.
        Fill(p, Circle(205, 240, 82), Rgb255(2, 2, 4));
        Fill(p, Ring(205, 240, 86, 4), Rgb255(255, 240, 200));
        break;
    }
    const float tw = TextWidth(places[m].name, 34);
    // Drawn after the scene and before the text. It is partly transparent, so the picture shows
    // faintly behind the name.
    Fill(p, RoundRect(0, 440, 410, 512, 0), Rgb255(10, 16, 30, 0.75f));
    Fill(p, Segment(20, 444, 390, 444, 3), kAmber);
    DrawText(p, places[m].name, 205 - tw / 2, 458, 34, 6, Solid(kLine));
    Blit(c, Resample(p, 205, 256), static_cast<int>(places[m].x0), static_cast<int>(places[m].y0));
  }
  return c;
}

Canvas DrawEmblemSheet() {
  // 2 x 2 cells of 256, drawn additively by the game: black stays invisible, light glows.
  Canvas c = MakeCanvas(512, 512);
  // EMP: rings of discharge around a lightning bolt.
  Glow(c, Ring(128, 128, 90, 8), Rgb255(70, 200, 255, 0.7f), 12);
  Fill(c, Ring(128, 128, 90, 6), kCyan);
  Fill(c, Ring(128, 128, 62, 3), Scaled(kCyan, 0.7f));
  Fill(c, Polygon({150, 40, 95, 135, 125, 135, 105, 216, 165, 115, 133, 115}), kLine);
  Glow(c, Polygon({150, 40, 95, 135, 125, 135, 105, 216, 165, 115, 133, 115}), Rgb255(255, 200, 90, 0.6f), 10);
  // Gravity well: a spiral falling into a violet core.
  for (int k = 0; k < 120; ++k) {
    // Each step joins the point at k to the point at k + 1, so the segments connect. The radius
    // falls from 100 to 10 over about 2.3 turns, while the line thickens and shifts from violet to
    // pale. The three arms are 2.0944 radians, a third of a turn, apart.
    const float a0 = k * 0.12f, a1 = (k + 1) * 0.12f, r0 = 100 - k * 0.75f, r1 = 100 - (k + 1) * 0.75f;
    for (int arm = 0; arm < 3; ++arm) {
      const float o = arm * 2.0944f;
      Fill(c, Segment(384 + std::cos(a0 + o) * r0, 128 + std::sin(a0 + o) * r0, 384 + std::cos(a1 + o) * r1,
                      128 + std::sin(a1 + o) * r1, 3 + k * 0.03f),
           Mix(kViolet, kLine, k / 120.0f));
    }
  }
  Glow(c, Circle(384, 128, 18), Rgb255(190, 120, 255, 0.9f), 16);
  // Tesseract: two nested cubes joined at the corners.
  const float in = 45, out = 95;
  Fill(c, Outline(RoundRect(128 - out, 384 - out, 128 + out, 384 + out, 4), 5), kCyan);
  Fill(c, Outline(RoundRect(128 - in, 384 - in, 128 + in, 384 + in, 2), 5), kAmber);
  for (int q = 0; q < 4; ++q) {
    // The two bits of q choose the signs, so q = 0 to 3 visits the four corners: q = 1 is right
    // and up, q = 2 left and down.
    const float sx = (q & 1) ? 1 : -1, sy = (q & 2) ? 1 : -1;
    Fill(c, Segment(128 + sx * in, 384 + sy * in, 128 + sx * out, 384 + sy * out, 4), kLine);
  }
  Glow(c, Circle(128, 384, 20), Rgb255(255, 178, 56, 0.8f), 18);
  // Ancient drone: an amber triangle with a watching eye.
  std::vector<float> tri = {384, 290, 470, 450, 298, 450};
  Glow(c, Outline(Polygon(tri), 6), Rgb255(255, 178, 56, 0.7f), 12);
  Fill(c, Outline(Polygon(tri), 6), kAmber);
  Fill(c, Polygon({384, 360, 420, 415, 348, 415}), Rgb255(120, 70, 20));
  Fill(c, Circle(384, 398, 10), kLine);
  Glow(c, Circle(384, 398, 10), Rgb255(255, 230, 180, 0.9f), 8);
  return c;
}

// Drawn at four times the final size and then reduced, so the 8 pixel ring ends up about 2 pixels
// wide.
Canvas DrawProgramIcon() {
  Canvas big = MakeCanvas(256, 256);
  Fill(big, Circle(128, 128, 120), RadialGradient(100, 90, 170, Rgb255(40, 70, 110), Rgb255(8, 14, 28)));
  Fill(big, Ring(128, 128, 116, 8), kCyan);
  Fill(big, ArcBand(128, 128, 92, 10, 200, 340), kAmber);
  DrawText(big, "K", 96, 70, 116, 20, VerticalGradient(70, Rgb255(240, 252, 255), 186, Rgb255(70, 190, 250)));
  return Resample(big, 64, 64);
}

// Painted at its final size, with no shrinking step at the end. Sky, stars and nebula come first,
// then the planet, sun and station, and the lettering last so that nothing covers it.
Canvas DrawFarewellPicture() {
  Canvas c = MakeCanvas(1024, 768);
  Sky(c, 0, 0, 1024, 768, Rgb255(4, 6, 16), Rgb255(10, 16, 36));
  Stars(c, 0, 0, 1024, 768, 700, 77);
  Nebula(c, 0, 0, 1024, 600, Rgb255(30, 80, 190), Rgb255(150, 70, 200), 240, 9, 0.5f);
  Planet(c, 200, 1050, 560, Rgb255(70, 140, 210), Rgb255(6, 14, 30), Rgb255(120, 220, 255), 0.5f, -0.85f);
  Sun(c, 860, 150, 30, Rgb255(255, 180, 70));
  Station(c, 760, 470, 90);
  Logo(c, 512 - TextWidth("KALVYN", 110) / 2, 130, 110);
  const std::string thanks = "THANK YOU FOR PLAYING";
  DrawText(c, thanks, 512 - TextWidth(thanks, 30) / 2, 330, 30, 5, Solid(kLine));
  const std::string click = "CLICK TO CLOSE";
  DrawText(c, click, 512 - TextWidth(click, 18) / 2, 700, 18, 3, Solid(Scaled(kLine, 0.7f)));
  return c;
}
